// switchlist: prints the top-level windows that the task switcher offers,
// as a count line and then one line per window with its position and title.
// A census of the windows is taken first; titles are read for the report,
// which goes out through one full buffer, written once at the end: as the
// bytes of the ANSI code page that the titles are in, or to a console as the
// characters they mean, escaped as switchwhy escapes text for people, so
// that no title can act on the console or break its line.
#include <windows.h>

#include <limits.h>
#include <stdint.h>
#include <stdlib.h>

#include "escape.h"
#include "output.h"
#include "switcher.h"

// The census: the switcher's windows in enumeration order.
static int cWindows;
static HWND *rghwndWindows;

static const int chwndFirst = 261;
static BOOL fOutOfMemory;

// Appends hwnd to the table, growing it as the census needs; FALSE when no
// more memory could be had.
static BOOL FKeepWindow(HWND hwnd)
{
    static int chwndRoom;
    if (cWindows == chwndRoom) {
        if (chwndRoom > INT_MAX / 2 || (size_t)chwndRoom > SIZE_MAX / 2 / sizeof(HWND))
            return FALSE;
        int chwndNew = chwndRoom ? 2 * chwndRoom : chwndFirst;
        HWND *rghwndNew = (HWND *)realloc(rghwndWindows, (size_t)chwndNew * sizeof(HWND));
        if (!rghwndNew)
            return FALSE;
        rghwndWindows = rghwndNew;
        chwndRoom = chwndNew;
    }
    rghwndWindows[cWindows++] = hwnd;
    return TRUE;
}

// Keeps each switcher window in enumeration order. It stops the enumeration
// only when the table cannot grow, so that the report covers what was kept.
static BOOL CALLBACK CollectWindowProc(HWND hwnd, LPARAM lParam)
{
    (void)lParam;
    if (IsSwitcherWindow(hwnd) && !FKeepWindow(hwnd)) {
        fOutOfMemory = TRUE;
        return FALSE;
    }
    return TRUE;
}

// The exit status: 0 when the whole report reached standard output, 1 (with
// one line on standard error) when it could not be written or is incomplete.
static int FinishReport(void)
{
    if (FReportOutputFailure("switchlist"))
        return 1;
    if (fOutOfMemory) {
        ErrPrintf("switchlist: out of memory: the report lists only the first %d windows\n", cWindows);
        return 1;
    }
    return 0;
}

// A window line: its title's bytes as they are, or on a console the
// characters they mean, escaped.
static void PrintWindowLine(int i, const char *szTitle)
{
    if (!FOutputIsConsole()) {
        OutPrintf("%d: %s\n", i, szTitle);
        return;
    }
    WCHAR wzTitle[256];
    if (MultiByteToWideChar(CP_ACP, 0, szTitle, -1, wzTitle, sizeof wzTitle / sizeof(WCHAR)) == 0)
        wzTitle[0] = 0;
    char szShown[6 * 256 + 1];
    EscapeWide(wzTitle, szShown, sizeof szShown);
    OutPrintf("%d: %s\n", i, szShown);
}

int main()
{
    char szTitle[256];

    cWindows = 0;
    fOutOfMemory = FALSE;
    BeginOutput(CP_ACP);
    if (FOutputIsConsole())
        SetOutputCodePage(CP_UTF8);
    EnumWindows(CollectWindowProc, 0);

    OutPrintf("cWindows: %d\n", cWindows);
    for (int i = 0; i < cWindows; i++) {
        // A window gone since the census has no title: show it untitled,
        // whatever the failed call left in the buffer (Wine leaves bytes
        // of no meaning there), by the length the call gives.
        int cch = GetWindowTextA(rghwndWindows[i], szTitle, sizeof szTitle);
        szTitle[cch > 0 && cch < (int)sizeof szTitle ? cch : 0] = '\0';
        PrintWindowLine(i, szTitle);
    }
    return FinishReport();
}
