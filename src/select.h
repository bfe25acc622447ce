// switchwhy's choice of rows: the windows a user names.
#pragma once

#include <windows.h>

#include "rows.h"

// Marks the rows of the windows named: by a handle ("0x" or "0X" and 1 to
// 8 hexadecimal digits, or decimal digits that are some window's handle),
// or by text found in the title, the class or the process name as the
// window manager holds them, as the platform's linguistic search of the
// user's locale finds it, ignoring case by the locale's own rules and the
// difference between composed and decomposed characters, from a whole
// character to a whole character; with no name, every row. A row marked
// before stays marked. Sets rgfMatched[i] when name i marked some row. The
// number of rows marked.
int SelectRows(DESKTOPROWS *prows, WCHAR **rgwzWindow, int cwzWindow, BOOL *rgfMatched);

// Says on standard error which names match no window: "switchwhy: no
// window matches 'a', 'b' or 'c'" in one line when none of them matches,
// else a line for each that matches none. With fAwaited, each line says
// that the watch waits for them.
void SayNamesUnmatched(WCHAR *const *rgwzWindow, int cwzWindow, const BOOL *rgfMatched, BOOL fAwaited);

// Whether the name is a handle in hexadecimal as switchwhy writes one ("0x"
// and 1 to 8 digits, "0X" too), which names a window whatever the desktop
// holds, and which; any other name may be text.
BOOL FNamesHandle(const WCHAR *wzWindow, HWND *phwnd);
