// switchwhy --watch --foreground: each change of the foreground window, from
// the system's news of it (EVENT_SYSTEM_FOREGROUND, with its time) and from
// asking GetForegroundWindow often, which catches what no event announces
// (Wine 8 sends none). A change is said with the row of the window that
// took it, read as the change is taken; one said by the news that the
// window no longer held when looked at is said all the same, its row's
// foreground field no. Nothing of the other windows is read but, at a
// change, those before the window, for its line in switchlist's report.
#include "foreground.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "output.h"
#include "places.h"
#include "rows.h"
#include "select.h"
#include "switcher.h"
#include "table.h"
#include "text.h"

// How often the foreground window is asked: often enough that a window that
// holds it for 50 ms is always seen, where nothing announces it.
static const DWORD msAsk = 25;

// How long a change found by asking waits for the system's news of it,
// which carries its time, so that news that comes a little late is said
// before it, in the order the changes came.
static const DWORD msNewsGrace = 5;

void AddForegroundNews(FOREGROUNDNEWS *pnews, HWND hwnd, DWORD msEvent)
{
    int inews = pnews->cnews < cforegroundNewsMax ? pnews->cnews++ : cforegroundNewsMax - 1;
    pnews->rghwnd[inews] = hwnd;
    pnews->rgmsEvent[inews] = msEvent;
}

// The foreground as the watch last said it (or, for a window not selected,
// took it): the window, or none; since when, on GetTickCount64's clock;
// and whether it is a window selected.
struct FOREGROUND {
    BOOL fBegun;
    HWND hwnd;
    ULONGLONG msSince;
    BOOL fSelected;
};

// The count of listed windows before the one searched for, in enumeration
// order, and whether it was found.
struct POSITIONSEARCH {
    HWND hwnd;
    int cListed;
    BOOL fFound;
};

static BOOL CALLBACK CountListedBefore(HWND hwnd, LPARAM lParam)
{
    POSITIONSEARCH *psearch = (POSITIONSEARCH *)lParam;
    if (hwnd == psearch->hwnd) {
        psearch->fFound = TRUE;
        return FALSE;
    }
    psearch->cListed += IsSwitcherWindow(hwnd);
    return TRUE;
}

// The window's line in switchlist's report, by the windows the switcher
// lists before it; -1 when it is not enumerated (it has gone).
static int IPositionOf(HWND hwnd)
{
    POSITIONSEARCH search = {hwnd, 0, FALSE};
    EnumWindows(CountListedBefore, (LPARAM)&search);
    return search.fFound ? search.cListed : -1;
}

// The row of the window that took the foreground, read now: with its line
// in the report, whether its family's entry is listed, and where it is
// (whether it still holds the foreground among it). FALSE when memory ran
// out.
static BOOL FReadForegroundRow(HWND hwnd, WINDOWROW *prow)
{
    BeginPlaces();
    if (!FReadRowOfWindow(hwnd, placesAll, prow))
        return FALSE;
    if (prow->verdict.why == whyListed)
        prow->iPosition = IPositionOf(hwnd);
    if (prow->verdict.why == whyFamily)
        prow->fEntryListed = IsSwitcherWindow(prow->verdict.hwndEntry);
    return TRUE;
}

// Whether the names and selectors select the window of the row.
static BOOL FSelected(SELECTION *psel, WINDOWROW *prow)
{
    if (!FSelecting(psel))
        return TRUE;
    DESKTOPROWS rows;
    memset(&rows, 0, sizeof rows);
    ROWKEY key = {(uintptr_t)prow->hwnd, 0};
    rows.rgrow = prow;
    rows.crow = 1;
    rows.rgkeyByHwnd = &key;
    SelectRows(&rows, psel, FALSE);
    return prow->fSelected;
}

// How long the window before held the foreground, and which it was:
// ", after 2.350 s with 0x00000024" (or "with none").
static void FormatHeld(ULONGLONG msHeld, HWND hwndBefore, char *sz, size_t cch)
{
    char szSeconds[24], szBefore[16];
    FormatDecimal(msHeld / 1000, szSeconds, sizeof szSeconds);
    FormatHwnd(hwndBefore, szBefore, sizeof szBefore);
    snprintf(sz, cch, ", after %s.%03u s with %s", szSeconds, (unsigned)(msHeld % 1000), hwndBefore ? szBefore : "none");
}

// The line for people: the time, the window, that it has or takes the
// foreground (and, for one that no longer held it when looked at, that it
// had lost it again), its verdict in the table's words, its pid, process
// and class as the table shows them, how long the window before held it,
// and its title; or that no window has it.
static void PrintForPeople(const WATCHLINES *plines, const WINDOWROW *prow, BOOL fFirst, ULONGLONG msHeld, HWND hwndBefore)
{
    char szHeld[80] = "";
    if (!fFirst)
        FormatHeld(msHeld, hwndBefore, szHeld, sizeof szHeld);
    if (!prow) {
        OutPrintf("%s  none        no window has the foreground%s\n", plines->szTime, szHeld);
        return;
    }
    char szHwnd[16], szVerdict[64], szPid[16];
    FormatHwnd(prow->hwnd, szHwnd, sizeof szHwnd);
    if (prow->verdict.why == whyListed && prow->iPosition >= 0)
        snprintf(szVerdict, sizeof szVerdict, "listed at %d", prow->iPosition);
    else
        FormatWhyWords(prow, szVerdict, sizeof szVerdict);
    snprintf(szPid, sizeof szPid, "%lu", (unsigned long)prow->pid);
    OutPrintf("%s  %s  %s%s: %s, pid %s, ", plines->szTime, szHwnd, fFirst ? "has the foreground" : "takes the foreground",
              prow->place.fKnown && !prow->place.fForeground ? " (lost again when looked at)" : "", szVerdict,
              prow->fPid ? szPid : "?");
    const char *szProcess;
    const WCHAR *wzProcess;
    ProcessTextOf(prow, &szProcess, &wzProcess);
    PrintPeopleText(szProcess, wzProcess);
    OutPrintf(", class ");
    if (prow->wzClass[0])
        PrintPeopleText(prow->szClass, prow->wzClass);
    else
        OutPrintf("-");
    OutPrintf("%s", szHeld);
    PrintTitleAfter(prow);
    OutPrintf("\n");
}

// Says that the window (null: none) took the foreground at msAt, on
// GetTickCount64's clock, msAgo before now; with names or selectors, only
// where it is a window selected, or it took the foreground from one. FALSE
// when memory ran out.
static BOOL FSayForeground(FOREGROUND *pforeground, SELECTION *psel, WATCHLINES *plines, HWND hwnd,
                           ULONGLONG msAt, ULONGLONG msAgo)
{
    BOOL fFirst = !pforeground->fBegun;
    ULONGLONG msHeld = fFirst ? 0 : msAt - pforeground->msSince;
    HWND hwndBefore = pforeground->hwnd;
    BOOL fSelectedBefore = pforeground->fSelected;
    WINDOWROW row;
    memset(&row, 0, sizeof row);
    BOOL fOk = !hwnd || FReadForegroundRow(hwnd, &row);
    BOOL fSelected = hwnd && fOk && FSelected(psel, &row);
    *pforeground = FOREGROUND{TRUE, hwnd, msAt, fSelected};
    if (fOk && (!FSelecting(psel) || fSelected || fSelectedBefore)) {
        NoteTimeOfLinesBefore(plines, msAgo);
        CHANGE change = {"foreground", ""};
        if (plines->output == watchPeople)
            PrintForPeople(plines, hwnd ? &row : NULL, fFirst, msHeld, hwndBefore);
        else if (hwnd)
            PrintChangeHeld(plines, &row, change, !fFirst, msHeld);
        else
            PrintNoWindowHeld(plines, change, !fFirst, msHeld);
    }
    free(row.wzTitle);
    return fOk;
}

// The time of news on GetTickCount64's clock, from its time on
// GetTickCount's (which wraps), no later than now and no sooner than the
// change said last, so that the lines keep the order of the changes.
static ULONGLONG MsOfNews(DWORD msEvent, ULONGLONG msNow, ULONGLONG msLast)
{
    DWORD msAgo = GetTickCount() - msEvent;
    ULONGLONG msAt = msAgo < msNow ? msNow - msAgo : 0;
    msAt = msAgo > 0x7fffffff ? msNow : msAt;  // a time ahead of the clock's
    return msAt < msLast ? msLast : msAt;
}

// Says each change the news brings, in its order: a window the system
// announced as the foreground, other than the one said last. FALSE when
// memory ran out.
static BOOL FSayNews(FOREGROUND *pforeground, SELECTION *psel, WATCHLINES *plines, FOREGROUNDNEWS *pnews)
{
    BOOL fOk = TRUE;
    for (int inews = 0; inews < pnews->cnews && fOk; inews++) {
        HWND hwnd = pnews->rghwnd[inews];
        if (hwnd == pforeground->hwnd)
            continue;
        ULONGLONG msNow = GetTickCount64(), msAt = MsOfNews(pnews->rgmsEvent[inews], msNow, pforeground->msSince);
        fOk = FSayForeground(pforeground, psel, plines, hwnd, msAt, msNow - msAt);
    }
    pnews->cnews = 0;
    return fOk;
}

// With names or selectors, says on standard error those that match no
// window as the watch begins, as every watch does (which is the one time
// it reads every window). FALSE when memory ran out.
static BOOL FSayUnmatched(SELECTION *psel)
{
    if (!FSelecting(psel))
        return TRUE;
    DESKTOPROWS rows;
    if (!FReadRows(readVerdicts, placesNone, &rows))
        return FALSE;
    SelectRows(&rows, psel, TRUE);
    SayUnmatched("switchwhy", psel, TRUE);
    FreeRows(&rows);
    return TRUE;
}

BOOL FWatchForeground(SELECTION *psel, DWORD msInterval, DWORD msFor, WATCHLINES *plines, FOREGROUNDNEWS *pnews,
                      PFNWAITFOR pfnWait)
{
    FOREGROUND foreground = {FALSE, NULL, 0, FALSE};
    ULONGLONG msStart = GetTickCount64(), msEnd = msStart + msFor, msTick = msStart + msInterval;
    DWORD msEvery = msInterval < msAsk ? msInterval : msAsk;
    PrintLinesHeader(plines);
    pnews->cnews = 0;
    BOOL fOk = FSayUnmatched(psel) &&
               FSayForeground(&foreground, psel, plines, GetForegroundWindow(), msStart, 0);
    FlushOutput();
    while (fOk && !FOutputFailed()) {
        ULONGLONG msNow = GetTickCount64(), msNext = msNow + msEvery;
        msNext = msFor && msEnd < msNext ? msEnd : msNext;
        if ((msFor && msNow >= msEnd) || !pfnWait(msNext))
            break;
        fOk = FSayNews(&foreground, psel, plines, pnews);
        HWND hwnd = GetForegroundWindow();
        if (fOk && hwnd != foreground.hwnd) {
            // Found by asking: its news, should it come, says when.
            ULONGLONG msAsked = GetTickCount64();
            if (!pfnWait(msAsked + msNewsGrace))
                break;
            fOk = FSayNews(&foreground, psel, plines, pnews);
            if (fOk && hwnd != foreground.hwnd)
                fOk = FSayForeground(&foreground, psel, plines, hwnd, msAsked, GetTickCount64() - msAsked);
        }
        msNow = GetTickCount64();
        if (msNow >= msTick) {
            ProbeOutput();
            msTick = msNow + msInterval;
        }
        FlushOutput();
    }
    EndPlaces();
    return fOk;
}
