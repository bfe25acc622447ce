// bare: the least a lister can do, built as switchlist.exe is: enumerate
// the top-level windows and print how many there are. The baseline against
// which wine_bench times switchlist.exe.
#include <windows.h>

#include <stdio.h>

static int cWindows;

static BOOL CALLBACK CountWindowProc(HWND hwnd, LPARAM lParam)
{
    (void)hwnd;
    (void)lParam;
    cWindows++;
    return TRUE;
}

int main()
{
    EnumWindows(CountWindowProc, 0);
    printf("cWindows: %d\n", cWindows);
    return 0;
}
