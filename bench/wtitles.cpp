// wtitles: what switchwhy's extra query of a window costs, the title as the
// window manager holds it: enumerates the windows, reads each one's
// GetWindowTextW, and prints how many. Built as the programs are.
#include <windows.h>

#include <stdio.h>

static BOOL CALLBACK ReadTitleProc(HWND hwnd, LPARAM lParam)
{
    WCHAR wzTitle[256];
    wzTitle[0] = 0;
    GetWindowTextW(hwnd, wzTitle, 256);
    ++*(int *)lParam;
    return TRUE;
}

int main()
{
    int cWindow = 0;
    EnumWindows(ReadTitleProc, (LPARAM)&cWindow);
    printf("%d\n", cWindow);
    return 0;
}
