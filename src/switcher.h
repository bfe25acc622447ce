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

// Runs the test once on hwnd and says how it decided; 1 when listed, else 0.
int ExplainSwitcherWindow(HWND hwnd, SWITCHERVERDICT *pverdict);
