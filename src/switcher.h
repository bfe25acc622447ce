// Which top-level windows the desktop's task switcher offers as entries.
#pragma once

#include <windows.h>

// The window that stands for hwnd's owner family: hwnd itself or one of its
// owners, found by climbing through visible, non-tool owners until a window
// with WS_EX_APPWINDOW.
HWND GetSwitcherOwner(HWND hwnd);

// 1 when the task switcher shows hwnd as an entry of its own, else 0.
int IsSwitcherWindow(HWND hwnd);
