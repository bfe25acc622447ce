// switchwhy's choice of rows: the windows a user names, and the selectors
// that each window shown must meet.
#pragma once

#include <windows.h>

#include "rows.h"

// The fields that text is found in: a name's text in any of them, a
// selector's in its own.
enum { fieldTitle, fieldClass, fieldProcess, fieldMax };

// What the command line asks for: windows that match one of the names (when
// there are any) and meet every selector given.
struct SELECTORS {
    WCHAR **rgwzName;  // as typed, in their order
    int cwzName;
    const WCHAR *rgwzField[fieldMax];  // --title, --class, --process; null when not given
    BOOL fPid;                         // --pid
    DWORD pid;
    BOOL fExact;  // --exact: text is the whole field, not a part of it
};

// The selection made of them, with each name and text prepared once.
struct SELECTION;

// Prepares the selection; null when memory ran out. FreeSelection lets it go.
SELECTION *PselectionMake(const SELECTORS *pselectors);
void FreeSelection(SELECTION *psel);

// Whether anything is asked for: a name or a selector.
BOOL FSelecting(const SELECTION *psel);

// Whether only names of handles select windows, so that which windows are
// selected is known before anything else of them is read.
BOOL FSelectsByHandleAlone(const SELECTION *psel);

// Whether a name is the window's handle, which selects it whatever its text.
BOOL FNamedByHandle(const SELECTION *psel, HWND hwnd);

// Marks the rows of the windows selected: a name is a handle ("0x" or "0X"
// and 1 to 8 hexadecimal digits; decimal digits that are the handle of a
// window of the rows, and from then on) or text found in the title as the
// platform's linguistic search of the user's locale finds it, ignoring
// case by the locale's own rules and the difference between composed and
// decomposed characters, or in the class or the process's image name as
// Windows compares those names (ordinal, in any case, the same in every
// locale); from a whole character to a whole character (or, with --exact,
// the whole field as the platform compares it); a selector's text is found
// in its own field so.
// With no name and no selector, every row. A row marked before stays
// marked. What a row's match rests on is decided again only when its title
// changed (WINDOWROW's match), but with fEachName, which decides every name
// of every row, for SayUnmatched. The number of rows marked.
int SelectRows(DESKTOPROWS *prows, SELECTION *psel, BOOL fEachName);

// Says on standard error what the last SelectRows with fEachName found no
// window for: "PROGRAM: no window matches 'a', 'b' or 'c'" in one line
// when no name matches, else a line for each that matches none, each with
// the selectors beside the names ("with --class 'Edit'"), or the
// selectors alone when there is no name. With fAwaited, each line says
// that the watch waits for them.
void SayUnmatched(const char *szProgram, const SELECTION *psel, BOOL fAwaited);

// Whether the name is a handle in hexadecimal as switchwhy writes one ("0x"
// and 1 to 8 digits, "0X" too), which names a window whatever the desktop
// holds, and which; any other name may be text.
BOOL FNamesHandle(const WCHAR *wzWindow, HWND *phwnd);

// Reads a process id as --pid takes it: decimal, or "0x" and hexadecimal
// digits, up to 32 bits; FALSE for anything else.
BOOL FReadPid(const WCHAR *wz, DWORD *ppid);
