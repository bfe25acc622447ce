// switchwhy --watch --foreground: each change of the foreground window as
// it happens, whichever window takes it, and how long the window before
// held it.
#pragma once

#include <windows.h>

#include "lines.h"

struct SELECTION;

// The system's announcements of a new foreground window since they were
// last taken (EVENT_SYSTEM_FOREGROUND), in the order they came, each with
// its time as GetTickCount gives it. A burst of more than there is room for
// keeps the first and the last, the last in the place of the one before.
const int cforegroundNewsMax = 256;

struct FOREGROUNDNEWS {
    int cnews;
    HWND rghwnd[cforegroundNewsMax];
    DWORD rgmsEvent[cforegroundNewsMax];
};

void AddForegroundNews(FOREGROUNDNEWS *pnews, HWND hwnd, DWORD msEvent);

// How the foreground watch waits: until msUntil, or sooner when a message
// comes (the hooks' events, taken into the news); FALSE once the watch is
// to stop (Ctrl+C, Ctrl+Break, the console closing).
typedef BOOL (*PFNWAITFOR)(ULONGLONG msUntil);

// Watches the foreground until stopped, for msFor (0: until stopped), or
// until the output fails: a line for the window that has it as the watch
// begins, then one for each change of a window psel selects, in the order
// they came; the output probed for a reader gone every msInterval, which
// bounds how seldom the foreground is asked. FALSE when memory ran out.
BOOL FWatchForeground(SELECTION *psel, DWORD msInterval, DWORD msFor, WATCHLINES *plines, FOREGROUNDNEWS *pnews,
                      PFNWAITFOR pfnWait);
