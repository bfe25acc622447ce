// Which top-level windows the desktop's task switcher offers as entries,
// and why.
#pragma once

#include <windows.h>

// The window that stands for hwnd's owner family: hwnd itself or one of its
// owners, found by climbing through visible, non-tool owners until a window
// with WS_EX_APPWINDOW.
HWND GetSwitcherOwner(HWND hwnd);

// 1 when the task switcher shows hwnd as an entry of its own, else 0.
int IsSwitcherWindow(HWND hwnd);

// The step of the test that decided.
enum {
    whyListed,  // the window is the entry of its family
    whyHidden,  // not visible
    whyTool,    // WS_EX_TOOLWINDOW
    whyEmpty,   // its rectangle has no area or could not be read
    whyFamily,  // the walk down from its family ends on another window
};

// How one pass of the test decided, with the same queries in the same order
// as IsSwitcherWindow makes.
struct SWITCHERVERDICT {
    int why;
    HWND hwndOwner;  // where the owner walk stopped; null before the walks
    HWND hwndEntry;  // where the pop-up walk ended; null before the walks
};

// The queries of one pass, in the order the test makes them: the window's
// own tests, then for each window the owner walk stands on, then for each
// pass of the pop-up walk.
enum {
    queryVisible,       // IsWindowVisible(hwnd)
    queryExStyle,       // GetWindowLongA(hwnd, GWL_EXSTYLE)
    queryRect,          // GetWindowRect(hwnd, &rect)
    queryRectEmpty,     // IsRectEmpty(&rect)
    queryClimbExStyle,  // GetWindowLongA(current, GWL_EXSTYLE)
    queryOwner,         // GetWindow(current, GW_OWNER)
    queryOwnerExStyle,  // GetWindowLongA(owner, GWL_EXSTYLE)
    queryOwnerVisible,  // IsWindowVisible(owner)
    queryPopup,         // GetLastActivePopup(current)
    queryPopupExStyle,  // GetWindowLongA(popup, GWL_EXSTYLE)
    queryPopupVisible,  // IsWindowVisible(popup)
};

// What the test did on a query's answer.
enum {
    thenGoOn,             // made the next query of its step
    thenHidden,           // not visible: the window is not listed
    thenTool,             // a tool window: not listed
    thenEmpty,            // no area: not listed
    thenStopAppWindow,    // the owner walk stops at current: WS_EX_APPWINDOW
    thenStopOwnerHidden,  // it stops at current: the owner is not visible
    thenStopOwnerTool,    // it stops at current: the owner is a tool window
    thenClimb,            // it climbs to the owner
    thenEndSelf,          // the pop-up walk ends: current is its own pop-up
    thenEndShown,         // it ends on the pop-up: visible, not a tool window
    thenPassHidden,       // it goes on through the pop-up: not visible
    thenPassTool,         // it goes on through the pop-up: a tool window
};

// One query of a pass, with its answer, noted as the test makes it.
struct SWITCHERSTEP {
    int query;
    int then;
    HWND hwndCurrent;  // where the walk stands (the window itself for its own tests)
    HWND hwnd;         // the window asked about
    DWORD dwAnswer;    // the visibility, the extended style, GetWindowRect's
                       // result or IsRectEmpty's
    HWND hwndAnswer;   // the owner or the last active pop-up
    RECT rect;         // the rectangle as GetWindowRect left it, and as tested
};

// Where a pass notes its steps: the first cstepMax of them are kept in
// rgstep; cstep counts every query the pass made.
struct SWITCHERLOG {
    SWITCHERSTEP *rgstep;
    int cstepMax;
    int cstep;
};

// Runs the test once on hwnd and says how it decided; 1 when listed, else 0.
// With plog, also notes every query it makes there (cstep starts at 0).
int ExplainSwitcherWindow(HWND hwnd, SWITCHERVERDICT *pverdict, SWITCHERLOG *plog);
