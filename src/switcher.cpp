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

// The test itself, noting at each step that can decide which one did.
int ExplainSwitcherWindow(HWND hwnd, SWITCHERVERDICT *pverdict)
{
    pverdict->hwndOwner = NULL;
    pverdict->hwndEntry = NULL;
    pverdict->why = whyHidden;
    if (!IsWindowVisible(hwnd))
        return 0;
    pverdict->why = whyTool;
    if (GetExStyle(hwnd) & WS_EX_TOOLWINDOW)
        return 0;

    // A window destroyed since the tests above leaves the rectangle unfilled;
    // it then reads as empty, so no decision rests on an unset rectangle.
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(hwnd, &rect);
    pverdict->why = whyEmpty;
    if (IsRectEmpty(&rect))
        return 0;

    // Walk down the family's last active pop-ups, through hidden and tool
    // pop-ups, to the one member that represents the family.
    HWND hwndCurrent = GetSwitcherOwner(hwnd);
    pverdict->hwndOwner = hwndCurrent;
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
    pverdict->hwndEntry = hwndPopup;
    pverdict->why = hwndPopup == hwnd ? whyListed : whyFamily;
    return pverdict->why == whyListed;
}

int IsSwitcherWindow(HWND hwnd)
{
    SWITCHERVERDICT verdict;
    return ExplainSwitcherWindow(hwnd, &verdict);
}
