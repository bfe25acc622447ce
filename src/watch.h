// switchwhy --watch: the switcher's list as it stands, then a line for each
// change as it happens.
#pragma once

#include <windows.h>

#include "lines.h"

struct SELECTION;

struct WATCHOPTIONS {
    int output;
    SELECTION *psel;     // the windows named and selected: when there are any, only theirs are watched
    DWORD msInterval;    // between censuses that no event asked for
    DWORD msFor;         // how long to watch; 0 until stopped
    BOOL fForeground;    // --foreground: the changes of the foreground window, not of the list
};

// Watches the list, or with fForeground the foreground window, until
// stopped (Ctrl+C, Ctrl+Break, the console closing) or for msFor, every
// line written as it comes; the exit status: 0, or 1, said in one line on
// standard error, when the output could not be written or memory ran out.
int Watch(const WATCHOPTIONS *poptions);
