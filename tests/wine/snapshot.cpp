// snapshot: writes the live desktop as a simwm desktop file on standard
// output, one line per top-level window in enumeration order, each fact being
// what the window manager answers to the query switchlist makes for it.
#include <windows.h>

#include <stdio.h>

static void PrintTitle(const char *sz)
{
    putchar('"');
    for (const unsigned char *pch = (const unsigned char *)sz; *pch; pch++) {
        if (*pch == '"' || *pch == '\\')
            printf("\\%c", *pch);
        else if (*pch < 0x20 || *pch >= 0x7f)
            printf("\\x%02x", *pch);
        else
            putchar(*pch);
    }
    putchar('"');
}

static BOOL CALLBACK PrintWindowProc(HWND hwnd, LPARAM lParam)
{
    (void)lParam;
    static char szTitle[65536];
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(hwnd, &rect);
    szTitle[0] = '\0';
    GetWindowTextA(hwnd, szTitle, sizeof szTitle);
    printf("window 0x%lx %s exstyle=0x%08lx owner=0x%lx popup=0x%lx rect=%ld,%ld,%ld,%ld title=",
           (unsigned long)(UINT_PTR)hwnd, IsWindowVisible(hwnd) ? "visible" : "hidden",
           (unsigned long)GetWindowLongA(hwnd, GWL_EXSTYLE), (unsigned long)(UINT_PTR)GetWindow(hwnd, GW_OWNER),
           (unsigned long)(UINT_PTR)GetLastActivePopup(hwnd), rect.left, rect.top, rect.right, rect.bottom);
    PrintTitle(szTitle);
    putchar('\n');
    return TRUE;
}

int main()
{
    printf("# a snapshot of the live desktop\n");
    EnumWindows(PrintWindowProc, 0);
    return fflush(stdout) == 0 ? 0 : 1;
}
