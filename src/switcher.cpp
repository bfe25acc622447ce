// The task switcher's eligibility test. Every step asks the window manager
// anew and nothing is kept between calls, since other processes change
// windows at any moment. A pass can note each query it makes, with its
// answer and what the test did on it, for switchwhy to show.
#include "switcher.h"

// Notes a query just made; what the test does on its answer is noted after.
static void NoteStep(SWITCHERLOG *plog, int query, HWND hwndCurrent, HWND hwnd, DWORD dwAnswer,
                     HWND hwndAnswer = NULL, const RECT *prect = NULL)
{
    if (!plog)
        return;
    if (plog->cstep < plog->cstepMax) {
        SWITCHERSTEP *pstep = &plog->rgstep[plog->cstep];
        pstep->query = query;
        pstep->then = thenGoOn;
        pstep->hwndCurrent = hwndCurrent;
        pstep->hwnd = hwnd;
        pstep->dwAnswer = dwAnswer;
        pstep->hwndAnswer = hwndAnswer;
        pstep->rect = prect ? *prect : RECT{0, 0, 0, 0};
    }
    plog->cstep++;
}

// Notes what the test did on the answer of the query noted last.
static void NoteThen(SWITCHERLOG *plog, int then)
{
    if (plog && plog->cstep <= plog->cstepMax)
        plog->rgstep[plog->cstep - 1].then = then;
}

static DWORD GetExStyle(HWND hwnd, int query, HWND hwndCurrent, SWITCHERLOG *plog)
{
    DWORD exstyle = (DWORD)GetWindowLongA(hwnd, GWL_EXSTYLE);
    NoteStep(plog, query, hwndCurrent, hwnd, exstyle);
    return exstyle;
}

static BOOL FVisible(HWND hwnd, int query, HWND hwndCurrent, SWITCHERLOG *plog)
{
    BOOL fVisible = IsWindowVisible(hwnd);
    NoteStep(plog, query, hwndCurrent, hwnd, (DWORD)fVisible);
    return fVisible;
}

static HWND WalkOwners(HWND hwnd, SWITCHERLOG *plog)
{
    HWND hwndCurrent = hwnd;
    for (;;) {
        if (GetExStyle(hwndCurrent, queryClimbExStyle, hwndCurrent, plog) & WS_EX_APPWINDOW) {
            NoteThen(plog, thenStopAppWindow);
            return hwndCurrent;
        }
        HWND hwndOwner = GetWindow(hwndCurrent, GW_OWNER);
        NoteStep(plog, queryOwner, hwndCurrent, hwndCurrent, 0, hwndOwner);
        DWORD exstyleOwner = GetExStyle(hwndOwner, queryOwnerExStyle, hwndCurrent, plog);
        if (!FVisible(hwndOwner, queryOwnerVisible, hwndCurrent, plog)) {
            NoteThen(plog, thenStopOwnerHidden);
            return hwndCurrent;
        }
        if (exstyleOwner & WS_EX_TOOLWINDOW) {
            NoteThen(plog, thenStopOwnerTool);
            return hwndCurrent;
        }
        NoteThen(plog, thenClimb);
        hwndCurrent = hwndOwner;
    }
}

HWND GetSwitcherOwner(HWND hwnd)
{
    return WalkOwners(hwnd, NULL);
}

// Walks down the family's last active pop-ups from hwndCurrent, through
// hidden and tool pop-ups, to the one member that represents the family.
static HWND WalkPopups(HWND hwndCurrent, SWITCHERLOG *plog)
{
    for (;;) {
        HWND hwndPopup = GetLastActivePopup(hwndCurrent);
        NoteStep(plog, queryPopup, hwndCurrent, hwndCurrent, 0, hwndPopup);
        if (hwndPopup == hwndCurrent) {
            NoteThen(plog, thenEndSelf);
            return hwndPopup;
        }
        DWORD exstylePopup = GetExStyle(hwndPopup, queryPopupExStyle, hwndCurrent, plog);
        BOOL fVisible = FVisible(hwndPopup, queryPopupVisible, hwndCurrent, plog);
        if (fVisible && !(exstylePopup & WS_EX_TOOLWINDOW)) {
            NoteThen(plog, thenEndShown);
            return hwndPopup;
        }
        NoteThen(plog, fVisible ? thenPassTool : thenPassHidden);
        hwndCurrent = hwndPopup;
    }
}

// The test itself, noting at each step that can decide which one did.
int ExplainSwitcherWindow(HWND hwnd, SWITCHERVERDICT *pverdict, SWITCHERLOG *plog)
{
    pverdict->hwndOwner = NULL;
    pverdict->hwndEntry = NULL;
    pverdict->why = whyHidden;
    if (!FVisible(hwnd, queryVisible, hwnd, plog)) {
        NoteThen(plog, thenHidden);
        return 0;
    }
    pverdict->why = whyTool;
    if (GetExStyle(hwnd, queryExStyle, hwnd, plog) & WS_EX_TOOLWINDOW) {
        NoteThen(plog, thenTool);
        return 0;
    }

    // A window destroyed since the tests above leaves the rectangle unfilled;
    // it then reads as empty, so no decision rests on an unset rectangle.
    RECT rect = {0, 0, 0, 0};
    BOOL fRect = GetWindowRect(hwnd, &rect);
    NoteStep(plog, queryRect, hwnd, hwnd, (DWORD)fRect, NULL, &rect);
    pverdict->why = whyEmpty;
    BOOL fEmpty = IsRectEmpty(&rect);
    NoteStep(plog, queryRectEmpty, hwnd, hwnd, (DWORD)fEmpty, NULL, &rect);
    if (fEmpty) {
        NoteThen(plog, thenEmpty);
        return 0;
    }

    pverdict->hwndOwner = WalkOwners(hwnd, plog);
    pverdict->hwndEntry = WalkPopups(pverdict->hwndOwner, plog);
    pverdict->why = pverdict->hwndEntry == hwnd ? whyListed : whyFamily;
    return pverdict->why == whyListed;
}

int IsSwitcherWindow(HWND hwnd)
{
    SWITCHERVERDICT verdict;
    return ExplainSwitcherWindow(hwnd, &verdict, NULL);
}
