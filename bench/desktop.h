// The benchmarks' desktop of real windows under Wine.
#pragma once

#include <windows.h>

// Makes cWindow windows (1,000 unless said) in families of the kinds the
// rules tell apart: plain, hidden, tool, empty, an owner with its active
// dialog, an owner with an app window, a chain of three; how many.
int MakeDesktop(int cWindow = 1000);

// A window of the benchmarks' class, titled "Bench window I".
HWND MakeBenchWindow(int i, HWND hwndOwner, DWORD exstyle, bool fShow, int cx);
