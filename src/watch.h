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
    // Where a program waits for a window: after each census and look, the
    // watch ends once pfnDone, given the rows as they stand, says so.
    BOOL (*pfnDone)(const DESKTOPROWS *prows, void *pv);
    void *pvDone;
    const char *szProgram;  // whose messages they are; null for switchwhy's
};

// Watches the list, or with fForeground the foreground window, until
// stopped (Ctrl+C, Ctrl+Break, the console closing), for msFor or until
// pfnDone says it is done, every
// line written as it comes; the exit status: 0, or 1, said in one line on
// standard error, when the output could not be written or memory ran out.
int Watch(const WATCHOPTIONS *poptions);
