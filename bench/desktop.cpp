// The benchmarks' desktop: 1,000 real windows of mixed kinds, or as many as
// asked.
#include "desktop.h"

#include <stdio.h>

#include "child.h"

// MakeDesktop registers this class, so it has to run before anyone else calls MakeBenchWindow.
static const char szClass[] = "SwitchlistBench";

HWND MakeBenchWindow(int i, HWND hwndOwner, DWORD exstyle, bool fShow, int cx)
{
    char szTitle[32];
    snprintf(szTitle, sizeof szTitle, "Bench window %d", i);
    HWND hwnd = CreateWindowExA(exstyle, szClass, szTitle, WS_POPUP, 20, 20, cx, 100, hwndOwner, NULL,
                                GetModuleHandleA(NULL), NULL);
    // SW_SHOWNA shows the window without activating it, so activation is left to the callers that
    // use SetActiveWindow.
    if (hwnd && fShow)
        ShowWindow(hwnd, SW_SHOWNA);
    return hwnd;
}

int MakeDesktop(int cWindow)
{
    RegisterPlainClass(szClass);
    int cMade = 0;
    // Seven families make 11 windows, and the count is tested only between families, so the last
    // may overshoot by up to two: for 1,000, 90 rounds make 990 and the next ends at 1,001.
    for (int iFamily = 0; cMade < cWindow; iFamily++) {
        switch (iFamily % 7) {
        case 0: MakeBenchWindow(cMade++, NULL, 0, true, 200); break;
        case 1: MakeBenchWindow(cMade++, NULL, 0, false, 200); break;
        case 2: MakeBenchWindow(cMade++, NULL, WS_EX_TOOLWINDOW, true, 200); break;
        case 3: MakeBenchWindow(cMade++, NULL, 0, true, 0); break;
        case 4: {
            HWND hwnd = MakeBenchWindow(cMade++, NULL, 0, true, 200);
            // Activating the dialog makes it its owner's last active pop-up; showing it would not.
            SetActiveWindow(MakeBenchWindow(cMade++, hwnd, 0, true, 200));
            break;
        }
        case 5: {
            HWND hwnd = MakeBenchWindow(cMade++, NULL, 0, true, 200);
            MakeBenchWindow(cMade++, hwnd, WS_EX_APPWINDOW, true, 200);
            break;
        }
        // Each window owns the next, and only the last is activated.
        default: {
            HWND hwndTop = MakeBenchWindow(cMade++, NULL, 0, true, 200);
            HWND hwnd = MakeBenchWindow(cMade++, hwndTop, 0, true, 200);
            SetActiveWindow(MakeBenchWindow(cMade++, hwnd, 0, true, 200));
            break;
        }
        }
    }
    return cMade;
}
