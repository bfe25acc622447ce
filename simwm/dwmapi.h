// simwm's stand-in for the desktop window manager's header: the one window
// attribute that switchwhy asks for.
#pragma once

#include "windows.h"

enum DWMWINDOWATTRIBUTE {
    DWMWA_CLOAKED = 14,  // a DWORD: nonzero when the window is cloaked
};

extern "C" HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD dwAttribute, PVOID pvAttribute, DWORD cbAttribute);
