// The watch: the switcher's list kept as the desktop changes. WinEvents
// about the windows are gathered as news, a burst at a time, and the look
// (look.cpp) reads again what the news can have changed. A census of every
// window, by the same rules as every output's, follows every interval in
// any case, for what no event announces (a style, an owner, a rectangle, a
// platform that sends few events): a sweep over the rows a slice at a time,
// each slice short, so that news is never kept waiting long, and the next
// never sooner than 25 times as long after it as it took, so that on a
// full desktop the sweeps stay a small share of the time. Each look and
// census ends in the lines of what changed.
#include "watch.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "foreground.h"
#include "hold.h"
#include "lines.h"
#include "look.h"
#include "output.h"
#include "places.h"
#include "rows.h"
#include "select.h"
#include "settle.h"
#include "utf16.h"

// A slice of a sweep comes no sooner after the last one than so many times
// as long as that one took, and is to take about so long.
static const ULONGLONG cSweepShare = 25;
static const ULONGLONG msSliceAbout = 25;
static const long long cqSliceLeast = 64;

// The events of one change of the desktop come one after another: a look
// waits until none has come for so long, so that it sees the change whole (a
// window hidden as it is destroyed is gone), but no longer than so long in
// all, so that a desktop that never rests is looked at all the same.
static const DWORD msBurstQuiet = 5, msBurstMost = 25;

// What the hooks' callback gathers for the watch: the news of each window
// since the last look; and the stop.
static NEWSBOOK news;
static FOREGROUNDNEWS foregroundNews;
static HANDLE hStop, hFinished;

// Forgets the news, once a look or census has taken it in: what its lines
// learn after it is news for the next.
static void ForgetNews(void)
{
    news.cnews = 0;
    news.fOverflow = FALSE;
}

static unsigned GrfNewsOfEvent(DWORD event)
{
    switch (event) {
    case EVENT_OBJECT_NAMECHANGE:
    case EVENT_OBJECT_CLOAKED:
    case EVENT_OBJECT_UNCLOAKED: return newsText;
    case EVENT_OBJECT_SHOW:
    case EVENT_OBJECT_HIDE: return newsRules;
    case EVENT_SYSTEM_FOREGROUND:
    case EVENT_OBJECT_FOCUS: return newsRules | newsActive | newsOrder;
    default: return newsRules | newsOrder;
    }
}

// An event of a window itself, or the focus, which comes to its client
// area; events of the objects inside a window are none of the switcher's.
static void CALLBACK NoteWinEvent(HWINEVENTHOOK hWinEventHook, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                                  DWORD idEventThread, DWORD dwmsEventTime)
{
    (void)hWinEventHook, (void)idEventThread;
    BOOL fOfTheWindow = idObject == OBJID_WINDOW || (event == EVENT_OBJECT_FOCUS && idObject == OBJID_CLIENT);
    if (fOfTheWindow && idChild == CHILDID_SELF && hwnd)
        AddNews(&news, hwnd, GrfNewsOfEvent(event));
    if (event == EVENT_SYSTEM_FOREGROUND && idObject == OBJID_WINDOW && idChild == CHILDID_SELF && hwnd)
        AddForegroundNews(&foregroundNews, hwnd, dwmsEventTime);
}

// Called by the system on a thread of its own. When the console closes, the
// process ends as this returns, so it gives the watch time to finish.
static BOOL WINAPI StopOnCtrl(DWORD dwCtrlType)
{
    SetEvent(hStop);
    if (dwCtrlType == CTRL_CLOSE_EVENT || dwCtrlType == CTRL_LOGOFF_EVENT || dwCtrlType == CTRL_SHUTDOWN_EVENT)
        WaitForSingleObject(hFinished, 4000);
    return TRUE;
}

struct WATCH {
    const WATCHOPTIONS *poptions;
    DESKTOPROWS rows;  // the desktop as the watch knows it
    SWEEP sweep;
    WATCHLINES *plines;  // how its lines are written
    HOLDS *pholds;       // the lines it holds, and the windows it follows
    SETTLES *psettles;   // the windows whose place may still be settling
    int irowListedNext;  // where the text of the listed windows read with a slice goes on
    int irowWatchedNext;  // where the windows watched read every interval go on
    HWND hwndForeground;  // the foreground window, as the last look found it
    BOOL fPlacesBegun;    // whether the look under way has begun to read places
};

// The row of the window among the rows, or null.
static WINDOWROW *ProwOfHwnd(DESKTOPROWS *prows, HWND hwnd)
{
    int irow = prows->crow ? IrowOfHwnd(prows, hwnd) : -1;
    return irow >= 0 ? &prows->rgrow[irow] : NULL;
}

// Which rows a look reads the title, cloaking and taskbar of: with no
// selection, those listed now or before (prowBefore, or null); with one,
// those watched, and every row but where handles alone select windows
// (which windows are selected is known only once they are read).
static BOOL FNeeded(const WINDOWROW *prow, const WINDOWROW *prowBefore, const void *pv)
{
    const WATCH *pwatch = (const WATCH *)pv;
    const SELECTION *psel = pwatch->poptions->psel;
    if (!pwatch->plines->fSelecting)
        return FListed(prow) || (prowBefore && FListed(prowBefore));
    return !FSelectsByHandleAlone(psel) || FNamedByHandle(psel, prow->hwnd) || (prowBefore && prowBefore->fSelected);
}

// The records of a watch of the list carry where each window is, read as
// the record is made, after the change it reports; no look reads it of
// the other windows, nor the lines for people say it.
static void ReadPlaceOfRecord(WATCH *pwatch, WINDOWROW *prow)
{
    if (pwatch->plines->fSelecting || !FRecordsForScripts(pwatch->plines))
        return;
    if (!pwatch->fPlacesBegun)
        BeginPlaces();
    pwatch->fPlacesBegun = TRUE;
    ReadPlaceOf(prow->hwnd, &prow->place);
}

// The first census: the list as it stands, or the state of each window
// watched.
static void PrintFirst(WATCH *pwatch, DESKTOPROWS *prows)
{
    PrintLinesHeader(pwatch->plines);
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        if (!FShown(pwatch->plines, prow))
            continue;
        ReadPlaceOfRecord(pwatch, prow);
        CHANGE change;
        if (!pwatch->plines->fSelecting) {
            change.szCode = "listed";
            snprintf(change.szWords, sizeof change.szWords, "listed at %d", prow->iPosition);
        } else {
            StateChange(prow, "state", "is ", &change);
        }
        PrintChange(pwatch->plines, prow, change);
    }
}

// What the lines compare: the rows of the windows that have gone, and for
// each row, in enumeration order, its row before the look or census, itself
// where nothing of it was read again, or null for a window new to the watch.
struct COMPARISON {
    const ROWREF *rgrefGone;
    int cGone;
    const ROWREF *rgrefBefore;
    BOOL *rgfWent;  // for each row: its window went while it was read
};

// Says what changed: the windows shown before that have gone, then, in
// enumeration order, each change of each row. A window that went while it
// was read is gone, not changed: a row with a change whose window is no
// longer there is said to be gone when it was shown before (a window new
// to the watch that went as it was first read is no line at all), and
// marked as having gone. The lines of a window shown before and seen
// hidden wait, held, until it is seen gone or the wait is over, and with
// them those of a window whose family's entry it was; a window held that
// changes again, or is seen no longer hidden, has its held lines said
// first (after those of the window they wait with). FALSE when memory ran
// out for lines to wait.
static BOOL FPrintChanges(WATCH *pwatch, DESKTOPROWS *prows, const COMPARISON &comparison)
{
    BOOL fOk = TRUE;
    for (int iGone = 0; iGone < comparison.cGone; iGone++) {
        const WINDOWROW *prowGone = comparison.rgrefGone[iGone].prow;
        int iheld = IheldOf(pwatch->pholds, prowGone->hwnd);
        if (iheld >= 0)
            SayHeld(pwatch->pholds, iheld, TRUE);
        if (!FSaidGone(pwatch->pholds, prowGone->hwnd) && FShown(pwatch->plines, prowGone))
            PrintGone(pwatch->plines, prowGone, FALSE);
    }
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        const WINDOWROW *prowBefore = comparison.rgrefBefore[irow].prow;
        if (prowBefore == prow)
            continue;
        CHANGE rgchange[cchangeMax];
        int cchange = CchangeOf(pwatch->plines, prow, prowBefore, rgchange);
        int iheld = IheldOf(pwatch->pholds, prow->hwnd);
        if (cchange == 0) {
            // Seen again, and no longer hidden: it was hidden, not closed,
            // even when what shows of it is unchanged.
            if (iheld >= 0 && FHeldLead(pwatch->pholds, iheld) && prow->verdict.why != whyHidden)
                SayHeld(pwatch->pholds, iheld, !IsWindow(prow->hwnd));
            continue;
        }
        if (!IsWindow(prow->hwnd)) {
            comparison.rgfWent[irow] = TRUE;
            AddNews(&news, prow->hwnd, newsRules | newsOrder);
            if (iheld >= 0)
                SayHeldNow(pwatch->pholds, iheld, TRUE);
            if (!FSaidGone(pwatch->pholds, prow->hwnd) && prowBefore && FShown(pwatch->plines, prowBefore))
                PrintGone(pwatch->plines, prowBefore, FALSE);
            continue;
        }
        if (iheld >= 0)
            SayHeldNow(pwatch->pholds, iheld, FALSE);
        ReadPlaceOfRecord(pwatch, prow);
        BOOL fSeenHidden = FSeenHidden(pwatch->plines, prow, prowBefore);
        HWND hwndLead =
            fSeenHidden ? NULL : HwndLeadOf(pwatch->pholds, prows, comparison.rgrefBefore, prow, prowBefore);
        if (fSeenHidden || hwndLead) {
            fOk = fOk && FHold(pwatch->pholds, prow, prowBefore, rgchange, cchange, hwndLead);
            continue;
        }
        if (FListed(prow))
            StopFollowing(pwatch->pholds, prow->hwnd);
        BOOL fSettles = FALSE;
        for (int ichange = 0; ichange < cchange; ichange++) {
            PrintChange(pwatch->plines, prow, rgchange[ichange]);
            fSettles |= FSettlesAfter(rgchange[ichange]);
        }
        if (fSettles && FRecordsForScripts(pwatch->plines))
            fOk = FNoteSettling(pwatch->psettles, prow) && fOk;
    }
    return fOk;
}

// Marks the rows of the windows selected; those watched before stay
// watched (a row read again in place keeps its mark, a row of a census
// takes that of its row before, rgrefBefore, each row's), but a window
// retitled so that it no longer matches, which its lines then say: a window
// named by its handle matches whatever its title.
static void SelectWatched(WATCH *pwatch, DESKTOPROWS *prows, const ROWREF *rgrefBefore)
{
    const SELECTION *psel = pwatch->poptions->psel;
    SelectRows(prows, pwatch->poptions->psel, FALSE);
    for (int irow = 0; irow < prows->crow && pwatch->plines->fSelecting; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        const WINDOWROW *prowBefore = rgrefBefore[irow].prow;
        if (!prowBefore || !prowBefore->fSelected)
            continue;
        BOOL fRetitledAway = prow->match == matchNo && !FSameWide(WzTitleOf(prow), WzTitleOf(prowBefore)) &&
                             !FNamedByHandle(psel, prow->hwnd);
        prow->fSelected = !fRetitledAway;
    }
}

// What a look reads of where windows are: all of it of the windows
// watched, whose lines say its changes; none of the others, whose records
// read it as they are made; none where nothing is written.
static int PlacesOfWatch(const WATCH *pwatch)
{
    return pwatch->plines->fSelecting && pwatch->plines->output != watchSilent ? placesAll : placesNone;
}

// Asks the foreground window, once for the look or census to come, when it
// reads where windows are: when it is another than the last one found, both
// windows are news, as neither is what it was.
static void NoteForeground(WATCH *pwatch, const ROWREADING *preading)
{
    pwatch->fPlacesBegun = preading->places != placesNone;
    if (!pwatch->fPlacesBegun)
        return;
    BeginPlaces();
    HWND hwnd = HwndForegroundOfListing();
    if (hwnd == pwatch->hwndForeground)
        return;
    if (pwatch->hwndForeground)
        AddNews(&news, pwatch->hwndForeground, newsText);
    if (hwnd)
        AddNews(&news, hwnd, newsText);
    pwatch->hwndForeground = hwnd;
}

// Takes a census of every window, says what changed since the rows before
// it, and keeps it; FALSE when memory ran out.
static BOOL FCensus(WATCH *pwatch, BOOL fFirst)
{
    DESKTOPROWS *prowsBefore = &pwatch->rows;
    ROWREADING reading = {fFirst ? NULL : prowsBefore, FNeeded, pwatch, PlacesOfWatch(pwatch)};
    NoteForeground(pwatch, &reading);
    DESKTOPROWS rows;
    if (!FReadRowsAgain(&reading, &rows))
        return FALSE;
    ForgetNews();
    BOOL fOk = TRUE;
    if (fFirst) {
        SelectRows(&rows, pwatch->poptions->psel, TRUE);
        NoteTimeOfLines(pwatch->plines);
        PrintFirst(pwatch, &rows);
        if (pwatch->plines->output != watchSilent)
            SayUnmatched("switchwhy", pwatch->poptions->psel, TRUE);
    } else {
        ROWREF *rgrefGone = (ROWREF *)calloc((size_t)prowsBefore->crow + 1, sizeof *rgrefGone);
        ROWREF *rgrefBefore = (ROWREF *)calloc((size_t)rows.crow + 1, sizeof *rgrefBefore);
        BOOL *rgfWent = (BOOL *)calloc((size_t)rows.crow + 1, sizeof *rgfWent);
        fOk = rgrefGone && rgrefBefore && rgfWent;
        COMPARISON comparison = {rgrefGone, 0, rgrefBefore, rgfWent};
        for (int irow = 0; fOk && irow < prowsBefore->crow; irow++) {
            if (IrowOfHwnd(&rows, prowsBefore->rgrow[irow].hwnd) < 0)
                rgrefGone[comparison.cGone++].prow = &prowsBefore->rgrow[irow];
        }
        for (int irow = 0; fOk && irow < rows.crow; irow++)
            rgrefBefore[irow].prow = ProwOfHwnd(prowsBefore, rows.rgrow[irow].hwnd);
        if (fOk) {
            SelectWatched(pwatch, &rows, rgrefBefore);
            NoteTimeOfLines(pwatch->plines);
            fOk = FPrintChanges(pwatch, &rows, comparison);
        }
        fOk = fOk && FDropWent(&rows, rgfWent);
        free(rgrefGone);
        free(rgrefBefore);
        free(rgfWent);
    }
    FlushOutput();
    FreeRows(&pwatch->rows);
    pwatch->rows = rows;
    return fOk;
}

// Says what changed in the look; FALSE when memory ran out.
static BOOL FSayChanges(WATCH *pwatch, const LOOK *plook)
{
    DESKTOPROWS *prows = &pwatch->rows;
    const DESKTOPROWS &rowsGone = plook->rowsGone;
    ROWREF *rgrefGone = (ROWREF *)calloc((size_t)rowsGone.crow + 1, sizeof *rgrefGone);
    if (!rgrefGone)
        return FALSE;
    SelectWatched(pwatch, prows, plook->rgrefBefore);
    NoteTimeOfLines(pwatch->plines);
    for (int iGone = 0; iGone < rowsGone.crow; iGone++)
        rgrefGone[iGone].prow = &rowsGone.rgrow[iGone];
    COMPARISON comparison = {rgrefGone, rowsGone.crow, plook->rgrefBefore, plook->rgfWent};
    BOOL fOk = FPrintChanges(pwatch, prows, comparison);
    free(rgrefGone);
    return FDropWent(prows, plook->rgfWent) && fOk;
}

// The row of a window settling, its place read now, for the look at it;
// null when the lines are no longer about it.
static WINDOWROW *ProwReadSettling(void *pv, HWND hwnd)
{
    WATCH *pwatch = (WATCH *)pv;
    WINDOWROW *prow = ProwOfHwnd(&pwatch->rows, hwnd);
    if (!prow || !FShown(pwatch->plines, prow))
        return NULL;
    ReadPlaceOfRecord(pwatch, prow);
    return prow;
}

// A look at what the news names, the windows settling whose look is due,
// and with fSlice at the next slice of the sweep, and the lines of what
// changed; FALSE when memory ran out.
static BOOL FLook(WATCH *pwatch, BOOL fSlice)
{
    LOOK look;
    ROWREADING reading = {NULL, FNeeded, pwatch, PlacesOfWatch(pwatch)};
    ULONGLONG msNow = GetTickCount64();
    AddNewsOfSettling(pwatch->psettles, &news, msNow);
    NoteForeground(pwatch, &reading);
    BOOL fOk = FLookAtNews(&pwatch->rows, &news, fSlice ? &pwatch->sweep : NULL, &reading, &look);
    ForgetNews();
    fOk = fOk && FSayChanges(pwatch, &look);
    if (fOk)
        SayPlacesSettled(pwatch->psettles, pwatch->plines, msNow, ProwReadSettling, pwatch);
    FlushOutput();
    FreeLook(&look);
    return fOk;
}

// The WinEvents that can change the list: a window's creation, destruction,
// showing, hiding, reordering, focus and name, the foreground, cloaking;
// with fForeground, those of the foreground alone.
static int CHookSet(HWINEVENTHOOK *rghook, BOOL fForeground)
{
    static const DWORD rgrange[][2] = {{EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
                                       {EVENT_OBJECT_CREATE, EVENT_OBJECT_FOCUS},
                                       {EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE},
                                       {EVENT_OBJECT_CLOAKED, EVENT_OBJECT_UNCLOAKED}};
    int chook = 0;
    for (const auto &range : rgrange) {
        if (fForeground && range[0] != EVENT_SYSTEM_FOREGROUND)
            continue;
        HWINEVENTHOOK hook = SetWinEventHook(range[0], range[1], NULL, NoteWinEvent, 0, 0,
                                             WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
        if (hook)
            rghook[chook++] = hook;
    }
    return chook;
}

// Takes the messages that bring the hooks' events.
static void TakeMessages(void)
{
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The queries that a slice is to make: as many as those of the slice it
// measured made in about the time of a slice (twice as many when it took no
// time), and no fewer than a few.
static long long CqOfPace(long long cqMeasured, ULONGLONG msTook)
{
    long long cq = msTook ? cqMeasured * (long long)msSliceAbout / (long long)msTook : 2 * cqMeasured;
    return cq < cqSliceLeast ? cqSliceLeast : cq;
}

// The first census, which says what stands, and the queries of the slices
// of the sweeps after it, by its pace (it alone reads what lasts of every
// window, so the slices are if anything shorter). FALSE when memory ran out.
static BOOL FFirstCensus(WATCH *pwatch)
{
    ULONGLONG msStart = GetTickCount64();
    BOOL fOk = FCensus(pwatch, TRUE);
    long long cq = 0;
    for (int irow = 0; irow < pwatch->rows.crow; irow++)
        cq += CqOfRow(&pwatch->rows.rgrow[irow]);
    pwatch->sweep.cqSlice = CqOfPace(cq, GetTickCount64() - msStart);
    return fOk;
}

// The windows watched are read again every interval, beside the sweep, so
// that a change of theirs that no event announces is seen within about an
// interval however many windows there are: as many of them, round the
// rows, as the sweep's pace says take a 52nd of the interval (all of them
// where they are few), the sweep waiting the longer for the time they took.
// Whether any was.
static BOOL FAddNewsOfWatched(WATCH *pwatch)
{
    const DESKTOPROWS *prows = &pwatch->rows;
    long long cqMost = pwatch->sweep.cqSlice * (long long)pwatch->poptions->msInterval /
                       (long long)(2 * (cSweepShare + 1) * msSliceAbout);
    long long cq = 0;
    int irowFirst = pwatch->irowWatchedNext;
    for (int i = 0; i < prows->crow; i++) {
        int irow = (irowFirst + i) % prows->crow;
        const WINDOWROW *prow = &prows->rgrow[irow];
        if (!prow->fSelected)
            continue;
        if (cq > 0 && cq + CqOfRow(prow) > cqMost)
            break;
        cq += CqOfRow(prow);
        AddNews(&news, prow->hwnd, newsRules);
        pwatch->irowWatchedNext = irow + 1;
    }
    return cq > 0;
}

// With each slice of the sweep, the text of the next so many listed
// windows, round the list, is read too: on a full desktop a title that no
// event announces is seen at the next slice, not at the sweep's.
static const int crowListedTextMost = 64;

static void AddNewsOfListed(WATCH *pwatch)
{
    const DESKTOPROWS *prows = &pwatch->rows;
    int irowFirst = pwatch->irowListedNext;
    for (int i = 0, cAdded = 0; i < prows->crow && cAdded < crowListedTextMost; i++) {
        int irow = (irowFirst + i) % prows->crow;
        if (!FListed(&prows->rgrow[irow]))
            continue;
        AddNews(&news, prows->rgrow[irow].hwnd, newsText);
        cAdded++;
        pwatch->irowListedNext = irow + 1;
    }
}

// A slice of the sweep, with the news, or a census of every window when the
// news overflowed; and when the next slice is due: 25 times as long
// after it as it took, and an interval after a sweep's end at the soonest.
// A slice that made all the queries it could measures the pace anew. FALSE
// when memory ran out.
static BOOL FSweepScheduled(WATCH *pwatch, ULONGLONG *pmsNext)
{
    ULONGLONG msStart = GetTickCount64();
    pwatch->sweep.cqSliceRead = 0;
    if (!pwatch->plines->fSelecting)
        AddNewsOfListed(pwatch);
    BOOL fOverflow = news.fOverflow;
    BOOL fOk = fOverflow ? FCensus(pwatch, FALSE) : FLook(pwatch, TRUE);
    pwatch->sweep.fSweeping &= !fOverflow;
    ULONGLONG msEnd = GetTickCount64(), msTook = msEnd - msStart;
    *pmsNext = msEnd + cSweepShare * msTook;
    if (!pwatch->sweep.fSweeping && *pmsNext < msEnd + pwatch->poptions->msInterval)
        *pmsNext = msEnd + pwatch->poptions->msInterval;
    if (pwatch->sweep.cqSliceRead > 0)
        pwatch->sweep.cqSlice = CqOfPace(pwatch->sweep.cqSliceRead, msTook);
    return fOk;
}

// Takes the rest of a burst of events: the messages that come until none
// has come for a while. FALSE when the watch is to stop.
static BOOL FTakeBurst(void)
{
    ULONGLONG msEnd = GetTickCount64() + msBurstMost;
    for (ULONGLONG msNow = GetTickCount64(); msNow < msEnd; msNow = GetTickCount64()) {
        DWORD msWait = msEnd - msNow < msBurstQuiet ? (DWORD)(msEnd - msNow) : msBurstQuiet;
        DWORD dwWait = MsgWaitForMultipleObjects(1, &hStop, FALSE, msWait, QS_ALLINPUT);
        if (dwWait == WAIT_OBJECT_0)
            return FALSE;
        if (dwWait == WAIT_TIMEOUT)
            break;
        TakeMessages();
    }
    return TRUE;
}

// Whether the watch has something to do every interval beside the sweep's
// slices, which on a full desktop come less often: read the windows named
// again, look for the reader of a pipe it writes to, or for the going of a
// window followed.
static BOOL FTicks(const WATCH *pwatch)
{
    return pwatch->plines->fSelecting || FOutputIsPipe() || FFollowing(pwatch->pholds);
}

// When the loop is next due: the end, the next slice, the interval's tick,
// the end of the wait of held lines, or of the following of a window,
// whichever comes first.
static ULONGLONG MsNextDue(const WATCH *pwatch, ULONGLONG msEnd, ULONGLONG msCensus, ULONGLONG msTick)
{
    ULONGLONG msNext = msCensus < msTick || !FTicks(pwatch) ? msCensus : msTick;
    msNext = pwatch->poptions->msFor && msEnd < msNext ? msEnd : msNext;
    return MsSettlesDue(pwatch->psettles, MsHoldsDue(pwatch->pholds, msNext));
}

// Whether the program that waits for a window has it.
static BOOL FDone(const WATCH *pwatch)
{
    const WATCHOPTIONS *poptions = pwatch->poptions;
    return poptions->pfnDone && poptions->pfnDone(&pwatch->rows, poptions->pvDone);
}

// Watches until stopped, the end or a failure; FALSE when memory ran out.
static BOOL FWatchUntilStopped(WATCH *pwatch)
{
    const WATCHOPTIONS *poptions = pwatch->poptions;
    ULONGLONG msEnd = GetTickCount64() + poptions->msFor;
    if (!FFirstCensus(pwatch))
        return FALSE;
    if (FDone(pwatch))
        return TRUE;
    ULONGLONG msCensus = GetTickCount64() + poptions->msInterval, msTick = msCensus;
    while (!FOutputFailed()) {
        ULONGLONG msNow = GetTickCount64();
        ULONGLONG msNext = news.cnews > 0 ? msNow : MsNextDue(pwatch, msEnd, msCensus, msTick);
        DWORD msWait = msNext > msNow ? (DWORD)(msNext - msNow) : 0;
        if (MsgWaitForMultipleObjects(1, &hStop, FALSE, msWait, QS_ALLINPUT) == WAIT_OBJECT_0)
            break;
        TakeMessages();
        if (news.cnews > 0 && !FTakeBurst())
            break;
        msNow = GetTickCount64();
        if (poptions->msFor && msNow >= msEnd)
            break;
        BOOL fWatchedRead = FALSE;
        if (FTicks(pwatch) && msNow >= msTick) {
            fWatchedRead = pwatch->plines->fSelecting && FAddNewsOfWatched(pwatch);
            ProbeOutput();
            msTick = msNow + poptions->msInterval;
        }
        if (msNow >= msCensus || news.fOverflow) {
            if (!FSweepScheduled(pwatch, &msCensus))
                return FALSE;
            // A sweep in one slice reads the windows named too: the tick
            // comes with the next.
            msTick = pwatch->sweep.fSweeping ? msTick : msCensus;
        } else if (news.cnews > 0 || MsSettlesDue(pwatch->psettles, ~0ULL) <= msNow) {
            if (!FLook(pwatch, FALSE))
                return FALSE;
            if (fWatchedRead)
                msCensus += cSweepShare * (GetTickCount64() - msNow);
        }
        SayHeldDue(pwatch->pholds, FALSE);
        SayFollowedGone(pwatch->pholds, FALSE);
        // The windows the lines just said gone are news: what rested on
        // them (an owner whose dialog went) is read again at once.
        if (news.cnews > 0 && !FLook(pwatch, FALSE))
            return FALSE;
        FlushOutput();
        if (FDone(pwatch))
            break;
    }
    return TRUE;
}

// The foreground watch's wait: until msUntil, a message (the hooks'
// news, taken), or a stop; FALSE once stopped. A wait that ran its time
// asks for no message, which it asks often.
static BOOL FWaitForForeground(ULONGLONG msUntil)
{
    ULONGLONG msNow = GetTickCount64();
    DWORD msWait = msUntil > msNow ? (DWORD)(msUntil - msNow) : 0;
    DWORD dwWait = MsgWaitForMultipleObjects(1, &hStop, FALSE, msWait, QS_ALLINPUT);
    if (dwWait == WAIT_OBJECT_0)
        return FALSE;
    if (dwWait != WAIT_TIMEOUT)
        TakeMessages();
    return TRUE;
}

int Watch(const WATCHOPTIONS *poptions)
{
    WATCHLINES lines;
    memset(&lines, 0, sizeof lines);
    lines.output = poptions->output;
    lines.fSelecting = FSelecting(poptions->psel);
    HOLDS holds;
    memset(&holds, 0, sizeof holds);
    holds.plines = &lines;
    holds.pnews = &news;
    WATCH watch;
    memset(&watch, 0, sizeof watch);
    watch.poptions = poptions;
    watch.plines = &lines;
    watch.pholds = &holds;
    SETTLES settles;
    memset(&settles, 0, sizeof settles);
    watch.psettles = &settles;
    news.cnews = 0;
    news.fOverflow = FALSE;
    hStop = CreateEventW(NULL, TRUE, FALSE, NULL);
    hFinished = CreateEventW(NULL, TRUE, FALSE, NULL);
    HWINEVENTHOOK rghook[4];
    int chook = CHookSet(rghook, poptions->fForeground);
    SetConsoleCtrlHandler(StopOnCtrl, TRUE);

    lines.fForeground = poptions->fForeground;
    BOOL fOk = hStop && hFinished &&
               (poptions->fForeground ? FWatchForeground(poptions->psel, poptions->msInterval, poptions->msFor, &lines,
                                                         &foregroundNews, FWaitForForeground)
                                      : FWatchUntilStopped(&watch));
    for (int ihook = 0; ihook < chook; ihook++)
        UnhookWinEvent(rghook[ihook]);
    SayHeldDue(&holds, TRUE);
    SayFollowedGone(&holds, TRUE);
    EndPlaces();
    FreeRows(&watch.rows);
    FreeHolds(&holds);
    FreeSettles(&settles);
    const char *szProgram = poptions->szProgram ? poptions->szProgram : "switchwhy";
    int status = FReportOutputFailure(szProgram) ? 1 : 0;
    if (!fOk && status == 0) {
        ErrPrintf("%s: out of memory: the watch stops\n", szProgram);
        status = 1;
    }
    SetConsoleCtrlHandler(StopOnCtrl, FALSE);
    SetEvent(hFinished);
    return status;
}
