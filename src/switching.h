// switchto's jobs: which entry of the switcher the windows asked for stand
// for, and the switch to it, as the switcher makes it and verified.
#pragma once

#include <windows.h>

struct SELECTION;
struct DESKTOPROWS;

// Takes a census and finds the entry that the windows selected stand for
// first in the switcher's order (a listed window for itself, a window
// shown as another for that one): the status, 0 with *phwndEntry; 3 when
// no window matches, 4 when windows match but the switcher offers none of
// them, each said on standard error with fSay; 1 when memory ran out,
// said.
int FindEntry(SELECTION *psel, BOOL fSay, HWND *phwndEntry);

// Whether the switcher offers an entry for any of the rows selected, as
// they stand.
BOOL FSomeSelectedOffered(const DESKTOPROWS *prows);

// Switches to the entry as the switcher does: restores it, or its
// family's top owner, where minimized, and takes the family's entry as
// the rules then find it; asks for the foreground and waits, up to
// msSwitchMost, until a window of the family has it. Prints the line of
// the window that took it and returns 0; else says why on standard error
// and returns 4 (restored, the family has no entry), or 5 (the foreground
// stayed elsewhere).
const DWORD msSwitchMost = 2000;
int SwitchTo(HWND hwndEntry);
