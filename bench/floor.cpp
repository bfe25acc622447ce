// floor: switchlist without its report, built as switchlist.exe is: the same
// census by the same rules, making exactly the queries they prescribe, and
// the title of each window listed read, as the report reads it; but only
// the count line is written. What switchlist.exe costs beyond this is the
// writing of its report.
#include <windows.h>

#include <stdio.h>

#include "switcher.h"

// Room for every window of the benchmark's desktops; the census stops at a
// window that no longer fits.
static const int chwndMax = 1 << 16;
static HWND rghwndWindows[chwndMax];
static int cWindows;

static BOOL CALLBACK CollectWindowProc(HWND hwnd, LPARAM lParam)
{
    (void)lParam;
    if (!IsSwitcherWindow(hwnd))
        return TRUE;
    if (cWindows == chwndMax)
        return FALSE;
    rghwndWindows[cWindows++] = hwnd;
    return TRUE;
}

int main()
{
    char szTitle[256];
    EnumWindows(CollectWindowProc, 0);
    for (int i = 0; i < cWindows; i++)
        GetWindowTextA(rghwndWindows[i], szTitle, sizeof szTitle);
    printf("cWindows: %d\n", cWindows);
    return 0;
}
