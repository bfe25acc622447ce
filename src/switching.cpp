// switchto's switch: the entry the windows asked for stand for, by the
// rules every output follows, and the foreground given to it as the
// switcher gives it, with no more than the platform lets any program do
// (no synthetic input, no attaching to another thread's input, no change
// of the system's settings). A switch is said only once GetForegroundWindow
// shows it.
#include "switching.h"

#include <stdlib.h>
#include <string.h>

#include "output.h"
#include "rows.h"
#include "select.h"
#include "switcher.h"
#include "text.h"

// How many windows not offered are named, one line each, before the rest
// are counted.
static const int cNotOfferedSaid = 5;

// An owner chain is never longer than this on any desktop a user has; the
// climb stops there all the same, whatever a program of the desktop did.
static const int cOwnerMost = 64;

// How often the foreground is asked for while the switch is awaited.
static const DWORD msForegroundPoll = 10;

// The row of the entry that the row stands for, or -1 when the switcher
// offers none for it.
static int IrowEntryOf(const DESKTOPROWS *prows, int irow)
{
    const WINDOWROW *prow = &prows->rgrow[irow];
    if (prow->verdict.why == whyListed)
        return irow;
    if (prow->verdict.why == whyFamily && prow->fEntryListed)
        return IrowOfHwnd(prows, prow->verdict.hwndEntry);
    return -1;
}

BOOL FSomeSelectedOffered(const DESKTOPROWS *prows)
{
    for (int irow = 0; irow < prows->crow; irow++) {
        if (prows->rgrow[irow].fSelected && IrowEntryOf(prows, irow) >= 0)
            return TRUE;
    }
    return FALSE;
}

// The handle and the title as the table writes them, in quotes, after
// szBefore, on standard error.
static void SayWindow(const char *szBefore, const WINDOWROW *prow)
{
    static const WCHAR wzNone[1] = {0};
    char szHwnd[16];
    FormatHwnd(prow->hwnd, szHwnd, sizeof szHwnd);
    ErrPrintf("%s%s ", szBefore, szHwnd);
    PrintArgument(prow->wzTitle ? prow->wzTitle : wzNone);
}

// A line for each window selected (a few, then how many more): why the
// switcher does not offer it, in the table's words.
static void SayNotOffered(const DESKTOPROWS *prows)
{
    int cSaid = 0, cMore = 0;
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prow = &prows->rgrow[irow];
        if (!prow->fSelected)
            continue;
        if (cSaid == cNotOfferedSaid) {
            cMore++;
            continue;
        }
        char szWhy[64];
        FormatWhyWords(prow, szWhy, sizeof szWhy);
        SayWindow("switchto: ", prow);
        ErrPrintf(" is not in the switcher: %s\n", szWhy);
        cSaid++;
    }
    if (cMore > 0)
        ErrPrintf("switchto: and %d more window%s that match%s, not in the switcher either\n", cMore,
                  cMore == 1 ? "" : "s", cMore == 1 ? "es" : "");
}

int FindEntry(SELECTION *psel, BOOL fSay, HWND *phwndEntry)
{
    DESKTOPROWS rows;
    if (!FReadRows(readVerdicts, placesNone, &rows)) {
        FreeRows(&rows);
        ErrPrintf("switchto: out of memory: no window is switched to\n");
        return 1;
    }
    int status = 3;
    if (SelectRows(&rows, psel, TRUE) > 0) {
        // The switcher's order is the order of the listed rows.
        int irowFirst = -1;
        for (int irow = 0; irow < rows.crow; irow++) {
            int irowEntry = rows.rgrow[irow].fSelected ? IrowEntryOf(&rows, irow) : -1;
            if (irowEntry >= 0 && (irowFirst < 0 || rows.rgrow[irowEntry].iPosition < rows.rgrow[irowFirst].iPosition))
                irowFirst = irowEntry;
        }
        status = irowFirst >= 0 ? 0 : 4;
        if (irowFirst >= 0)
            *phwndEntry = rows.rgrow[irowFirst].hwnd;
        else if (fSay)
            SayNotOffered(&rows);
    } else if (fSay) {
        SayUnmatched("switchto", psel, FALSE);
    }
    FreeRows(&rows);
    return status;
}

// The window at the top of the window's owner chain.
static HWND HwndTopOwner(HWND hwnd)
{
    for (int cOwner = 0; cOwner < cOwnerMost; cOwner++) {
        HWND hwndOwner = GetWindow(hwnd, GW_OWNER);
        if (!hwndOwner)
            break;
        hwnd = hwndOwner;
    }
    return hwnd;
}

// Whether the window is of the entry's family: the same top owner.
static BOOL FOfFamily(HWND hwnd, HWND hwndEntry)
{
    return hwnd && (hwnd == hwndEntry || HwndTopOwner(hwnd) == HwndTopOwner(hwndEntry));
}

// The family's entry as the rules find it now, from a window that was its
// entry; null when the switcher offers none.
static HWND HwndEntryNow(HWND hwnd)
{
    SWITCHERVERDICT verdict;
    if (ExplainSwitcherWindow(hwnd, &verdict, NULL))
        return hwnd;
    if (verdict.why == whyFamily && verdict.hwndEntry && IsSwitcherWindow(verdict.hwndEntry))
        return verdict.hwndEntry;
    return NULL;
}

// Restores what is minimized of the entry's family, the top owner first;
// whether anything was.
static BOOL FRestoreFamily(HWND hwndEntry)
{
    BOOL fRestored = FALSE;
    HWND hwndTop = HwndTopOwner(hwndEntry);
    if (hwndTop != hwndEntry && IsIconic(hwndTop)) {
        ShowWindow(hwndTop, SW_RESTORE);
        fRestored = TRUE;
    }
    if (IsIconic(hwndEntry)) {
        ShowWindow(hwndEntry, SW_RESTORE);
        fRestored = TRUE;
    }
    return fRestored;
}

// Waits until a window of the entry's family has the foreground, or the
// time is up; the window that has it then (null for none).
static HWND HwndAwaitForeground(HWND hwndEntry)
{
    ULONGLONG msEnd = GetTickCount64() + msSwitchMost;
    HWND hwndForeground = GetForegroundWindow();
    while (!FOfFamily(hwndForeground, hwndEntry) && GetTickCount64() < msEnd) {
        Sleep(msForegroundPoll);
        hwndForeground = GetForegroundWindow();
    }
    return hwndForeground;
}

// Reads the window's row for what is said of it; FALSE when memory ran
// out, said.
static BOOL FReadSaid(HWND hwnd, WINDOWROW *prow)
{
    if (FReadRowOfWindow(hwnd, placesNone, prow))
        return TRUE;
    free(prow->wzTitle);
    ErrPrintf("switchto: out of memory: the switch is not reported\n");
    return FALSE;
}

// The line of the window switched to, on standard output: its handle and
// title as the table writes them.
static int PrintSwitched(HWND hwnd)
{
    WINDOWROW row;
    if (!FReadSaid(hwnd, &row))
        return 1;
    char szHwnd[16];
    FormatHwnd(hwnd, szHwnd, sizeof szHwnd);
    OutPrintf("%s", szHwnd);
    PrintTitleAfter(&row);
    OutPrintf("\n");
    free(row.wzTitle);
    return FReportOutputFailure("switchto") ? 1 : 0;
}

// The line of a switch that the system did not let through: the window
// asked for, the one with the foreground, and what lets a switch through.
static int SayRefused(HWND hwndEntry, HWND hwndForeground)
{
    WINDOWROW row, rowForeground;
    if (!FReadSaid(hwndEntry, &row))
        return 1;
    SayWindow("switchto: ", &row);
    free(row.wzTitle);
    if (!hwndForeground) {
        ErrPrintf(" did not take the foreground, and no window has it");
    } else if (FReadSaid(hwndForeground, &rowForeground)) {
        SayWindow(" did not take the foreground, which stays with ", &rowForeground);
        free(rowForeground.wzTitle);
    }
    ErrPrintf(": the system lets a program take the foreground only when the user's last input went to it or to "
              "the program in front, so run switchto from the window in front, from a shortcut key, or from a "
              "program the user just used\n");
    return 5;
}

int SwitchTo(HWND hwndEntry)
{
    if (FRestoreFamily(hwndEntry)) {
        hwndEntry = HwndEntryNow(hwndEntry);
        if (!hwndEntry) {
            ErrPrintf("switchto: restored, the window's family has no entry in the switcher\n");
            return 4;
        }
    }
    HWND hwndForeground = GetForegroundWindow();
    if (hwndForeground != hwndEntry) {
        if (SetForegroundWindow(hwndEntry))
            hwndForeground = HwndAwaitForeground(hwndEntry);
        else
            hwndForeground = GetForegroundWindow();
    }
    if (!FOfFamily(hwndForeground, hwndEntry))
        return SayRefused(hwndEntry, hwndForeground);
    return PrintSwitched(hwndForeground);
}
