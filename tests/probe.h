// What the tests ask of the simulated window manager beside the programs:
// the windows it enumerates, and the image of a process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The windows that EnumWindows offers now, in its order.
std::vector<HWND> EnumerateWindows();

// The image that QueryFullProcessImageNameW names for the process, in UTF-8,
// the handle closed again; "(closed)" when the process cannot be opened,
// "(failed)" when it cannot be named.
std::string ProcessImage(DWORD pid);
