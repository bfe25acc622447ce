// The task switcher's eligibility test. Every step asks the window manager
// anew and nothing is kept between calls, since other processes change
// windows at any moment.
#include "switcher.h"

static DWORD GetExStyle(HWND hwnd)
{
    return (DWORD)GetWindowLongA(hwnd, GWL_EXSTYLE);
}

HWND GetSwitcherOwner(HWND hwnd)
{
    HWND hwndCurrent = hwnd;
    for (;;) {
        if (GetExStyle(hwndCurrent) & WS_EX_APPWINDOW)
            return hwndCurrent;
        HWND hwndOwner = GetWindow(hwndCurrent, GW_OWNER);
        DWORD exstyleOwner = GetExStyle(hwndOwner);
        if (!IsWindowVisible(hwndOwner) || (exstyleOwner & WS_EX_TOOLWINDOW))
            return hwndCurrent;
        hwndCurrent = hwndOwner;
    }
}

int IsSwitcherWindow(HWND hwnd)
{
    if (!IsWindowVisible(hwnd))
        return 0;
    if (GetExStyle(hwnd) & WS_EX_TOOLWINDOW)
        return 0;

    // A window destroyed since the tests above leaves the rectangle unfilled;
    // it then reads as empty, so no decision rests on an unset rectangle.
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(hwnd, &rect);
    if (IsRectEmpty(&rect))
        return 0;

    // Walk down the family's last active pop-ups, through hidden and tool
    // pop-ups, to the one member that represents the family.
    HWND hwndCurrent = GetSwitcherOwner(hwnd);
    HWND hwndPopup;
    for (;;) {
        hwndPopup = GetLastActivePopup(hwndCurrent);
        if (hwndPopup == hwndCurrent)
            break;
        DWORD exstylePopup = GetExStyle(hwndPopup);
        if (IsWindowVisible(hwndPopup) && !(exstylePopup & WS_EX_TOOLWINDOW))
            break;
        hwndCurrent = hwndPopup;
    }
    return hwndPopup == hwnd;
}
