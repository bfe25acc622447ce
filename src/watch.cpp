// The watch: a census by the same rules as every output's, taken when a
// WinEvent says that windows changed (after a short delay that gathers a
// burst into one) and every so often in any case (for what no event
// announces: styles, owners, rectangles, or a platform that sends few
// events), and compared with the census before it. The facts that last a
// window's life are read once; titles and cloaking only of the windows that
// are shown.
#include "watch.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "json.h"
#include "output.h"
#include "rows.h"
#include "select.h"
#include "table.h"
#include "text.h"
#include "utf16.h"

// How long after an event its census is taken, so that the events of one
// change of the desktop lead to one census.
static const DWORD msGather = 50;

// What the callbacks that the system calls share with the watch: the census
// an event asked for, and the stop.
static BOOL fCensusDue;
static ULONGLONG msCensusDue;
static HANDLE hStop, hFinished;

static void CALLBACK NoteWinEvent(HWINEVENTHOOK hWinEventHook, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                                  DWORD idEventThread, DWORD dwmsEventTime)
{
    (void)hWinEventHook, (void)event, (void)hwnd, (void)idEventThread, (void)dwmsEventTime;
    if (idObject != OBJID_WINDOW || idChild != CHILDID_SELF || fCensusDue)
        return;
    fCensusDue = TRUE;
    msCensusDue = GetTickCount64() + msGather;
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
    DESKTOPROWS rowsBefore;
    BOOL fTextNames;   // whether some name may be text, found in any title
    BOOL *rgfMatched;  // room for SelectRows
    char szTime[48];   // when the census was taken, as the output writes it
};

static BOOL FListed(const WINDOWROW *prow)
{
    return prow->verdict.why == whyListed;
}

// The row of the same window in the census before, or null.
static const WINDOWROW *ProwBefore(const WATCH *pwatch, const WINDOWROW *prow)
{
    int irow = pwatch->rowsBefore.crow ? IrowOfHwnd(&pwatch->rowsBefore, prow->hwnd) : -1;
    return irow >= 0 ? &pwatch->rowsBefore.rgrow[irow] : NULL;
}

// Whether a name that is a handle names the window.
static BOOL FNamedByHandle(const WATCHOPTIONS *poptions, HWND hwnd)
{
    for (int iwz = 0; iwz < poptions->cwzWindow; iwz++) {
        HWND hwndNamed;
        if (FNamesHandle(poptions->rgwzWindow[iwz], &hwndNamed) && hwndNamed == hwnd)
            return TRUE;
    }
    return FALSE;
}

// Which rows a census reads the title, cloaking and taskbar of: with no
// name, those listed now or before; with names, those watched, and every
// row while a name may be found in a title.
static BOOL FNeeded(const WINDOWROW *prow, const void *pv)
{
    const WATCH *pwatch = (const WATCH *)pv;
    const WINDOWROW *prowBefore = ProwBefore(pwatch, prow);
    if (pwatch->poptions->cwzWindow == 0)
        return FListed(prow) || (prowBefore && FListed(prowBefore));
    return pwatch->fTextNames || FNamedByHandle(pwatch->poptions, prow->hwnd) || (prowBefore && prowBefore->fSelected);
}

// Whether the row is one the lines are about: with no name, a listed one;
// with names, one watched.
static BOOL FShown(const WATCH *pwatch, const WINDOWROW *prow)
{
    return pwatch->poptions->cwzWindow == 0 ? FListed(prow) : prow->fSelected;
}

static void NoteTime(WATCH *pwatch)
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    if (pwatch->poptions->output == watchPeople)
        snprintf(pwatch->szTime, sizeof pwatch->szTime, "%02u:%02u:%02u.%03u", st.wHour, st.wMinute, st.wSecond,
                 st.wMilliseconds);
    else
        snprintf(pwatch->szTime, sizeof pwatch->szTime, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", st.wYear, st.wMonth, st.wDay,
                 st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

// One line: for people, the time, the window, what changed in words and
// its title; for scripts, the time, the change's code and the row's fields.
static void PrintChange(const WATCH *pwatch, const WINDOWROW *prow, const char *szCode, const char *szWords)
{
    char szBefore[96];
    switch (pwatch->poptions->output) {
    case watchTsv:
        snprintf(szBefore, sizeof szBefore, "%s\t%s\t", pwatch->szTime, szCode);
        PrintTsvRow(prow, szBefore);
        break;
    case watchJson:
        snprintf(szBefore, sizeof szBefore, "\"time\": \"%s\", \"change\": \"%s\", ", pwatch->szTime, szCode);
        PrintJsonRow(prow, szBefore);
        OutPrintf("\n");
        break;
    default: {
        char szHwnd[16];
        FormatHwnd(prow->hwnd, szHwnd, sizeof szHwnd);
        OutPrintf("%s  %s  %s", pwatch->szTime, szHwnd, szWords);
        PrintTitleAfter(prow);
        OutPrintf("\n");
        break;
    }
    }
}

// The verdict in the table's words, with the position when listed.
static void FormatVerdict(const WINDOWROW *prow, char *sz, size_t cch)
{
    if (FListed(prow))
        snprintf(sz, cch, "listed at %d", prow->iPosition);
    else
        FormatWhyWords(prow, sz, cch);
}

// A watched window's whole state: its verdict, taskbar button and cloaking.
static void PrintState(const WATCH *pwatch, const WINDOWROW *prow, const char *szCode, const char *szLead)
{
    char szVerdict[64], szCloaked[64], szWords[192];
    FormatVerdict(prow, szVerdict, sizeof szVerdict);
    FormatCloakedWords(prow, szCloaked, sizeof szCloaked);
    snprintf(szWords, sizeof szWords, "%s%s, taskbar %s, cloaked %s", szLead, szVerdict, SzTaskbar(prow->taskbar),
             szCloaked);
    PrintChange(pwatch, prow, szCode, szWords);
}

static BOOL FSameCloaking(const WINDOWROW *prow1, const WINDOWROW *prow2)
{
    return prow1->cloaked == prow2->cloaked && prow1->dwCloaked == prow2->dwCloaked;
}

static BOOL FSameTitle(const WINDOWROW *prow1, const WINDOWROW *prow2)
{
    return FSameWide(WzTitleOf(prow1), WzTitleOf(prow2)) && strcmp(prow1->szTitle, prow2->szTitle) == 0;
}

// The changes of a listed window, or of one that enters or leaves the list.
static void PrintListChanges(const WATCH *pwatch, const WINDOWROW *prow, const WINDOWROW *prowBefore)
{
    char szWords[96], sz[64];
    BOOL fWasListed = prowBefore && FListed(prowBefore);
    if (FListed(prow) && !fWasListed) {
        snprintf(szWords, sizeof szWords, "enters at %d", prow->iPosition);
        PrintChange(pwatch, prow, "enter", szWords);
    } else if (!FListed(prow) && fWasListed) {
        FormatWhyWords(prow, sz, sizeof sz);
        snprintf(szWords, sizeof szWords, "leaves: %s", sz);
        PrintChange(pwatch, prow, "leave", szWords);
    } else if (FListed(prow)) {
        if (!FSameTitle(prow, prowBefore))
            PrintChange(pwatch, prow, "title", "retitled");
        if (!FSameCloaking(prow, prowBefore)) {
            FormatCloakedWords(prow, sz, sizeof sz);
            snprintf(szWords, sizeof szWords, "cloaked %s", sz);
            PrintChange(pwatch, prow, "cloak", szWords);
        }
    }
}

// The changes of a watched window: a line for each of its verdict, the
// window its walk up stops at, its taskbar button, its cloaking and its
// title that changed.
static void PrintWatchedChanges(const WATCH *pwatch, const WINDOWROW *prow, const WINDOWROW *prowBefore)
{
    char szWords[96], sz[64], szBefore[64];
    if (!prowBefore || !prowBefore->fSelected) {
        PrintState(pwatch, prow, "appear", "appears: ");
        return;
    }
    // A place in the list that changes is no change of the verdict.
    FormatWhyWords(prow, sz, sizeof sz);
    FormatWhyWords(prowBefore, szBefore, sizeof szBefore);
    if (strcmp(sz, szBefore) != 0) {
        FormatVerdict(prow, sz, sizeof sz);
        snprintf(szWords, sizeof szWords, "now %s", sz);
        PrintChange(pwatch, prow, "verdict", szWords);
    }
    if (FWalked(prow) && FWalked(prowBefore) && prow->verdict.hwndOwner != prowBefore->verdict.hwndOwner) {
        FormatHwnd(prow->verdict.hwndOwner, sz, sizeof sz);
        snprintf(szWords, sizeof szWords, "its walk up now stops at %s", sz);
        PrintChange(pwatch, prow, "owner", szWords);
    }
    if (strcmp(SzTaskbar(prow->taskbar), SzTaskbar(prowBefore->taskbar)) != 0) {
        snprintf(szWords, sizeof szWords, "taskbar now %s", SzTaskbar(prow->taskbar));
        PrintChange(pwatch, prow, "taskbar", szWords);
    }
    if (!FSameCloaking(prow, prowBefore)) {
        FormatCloakedWords(prow, sz, sizeof sz);
        snprintf(szWords, sizeof szWords, "cloaked now %s", sz);
        PrintChange(pwatch, prow, "cloak", szWords);
    }
    if (!FSameTitle(prow, prowBefore))
        PrintChange(pwatch, prow, "title", "retitled");
}

// The first census: the list as it stands, or the state of each window
// watched.
static void PrintFirst(const WATCH *pwatch, const DESKTOPROWS *prows)
{
    if (pwatch->poptions->output == watchTsv)
        PrintTsvHeader("time\tchange\t");
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prow = &prows->rgrow[irow];
        if (!FShown(pwatch, prow))
            continue;
        if (pwatch->poptions->cwzWindow == 0) {
            char szWords[32];
            snprintf(szWords, sizeof szWords, "listed at %d", prow->iPosition);
            PrintChange(pwatch, prow, "listed", szWords);
        } else {
            PrintState(pwatch, prow, "state", "is ");
        }
    }
}

// A census after the first: the windows shown before that have gone, then,
// in enumeration order, what changed of each window shown now or before.
static void PrintChanges(const WATCH *pwatch, const DESKTOPROWS *prows)
{
    const DESKTOPROWS *prowsBefore = &pwatch->rowsBefore;
    for (int irow = 0; irow < prowsBefore->crow; irow++) {
        const WINDOWROW *prowBefore = &prowsBefore->rgrow[irow];
        if (FShown(pwatch, prowBefore) && IrowOfHwnd(prows, prowBefore->hwnd) < 0)
            PrintChange(pwatch, prowBefore, "gone", pwatch->poptions->cwzWindow ? "gone" : "leaves: gone");
    }
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prow = &prows->rgrow[irow];
        const WINDOWROW *prowBefore = ProwBefore(pwatch, prow);
        if (pwatch->poptions->cwzWindow == 0)
            PrintListChanges(pwatch, prow, prowBefore);
        else if (prow->fSelected)
            PrintWatchedChanges(pwatch, prow, prowBefore);
    }
}

// Takes a census, says what changed since the one before, and keeps it;
// FALSE when memory ran out.
static BOOL FCensus(WATCH *pwatch, BOOL fFirst)
{
    ROWREADING reading = {fFirst ? NULL : &pwatch->rowsBefore, FNeeded, pwatch};
    DESKTOPROWS rows;
    if (!FReadRowsAgain(&reading, &rows))
        return FALSE;
    const WATCHOPTIONS *poptions = pwatch->poptions;
    SelectRows(&rows, poptions->rgwzWindow, poptions->cwzWindow, pwatch->rgfMatched);
    for (int irow = 0; irow < rows.crow && poptions->cwzWindow > 0; irow++) {
        const WINDOWROW *prowBefore = fFirst ? NULL : ProwBefore(pwatch, &rows.rgrow[irow]);
        rows.rgrow[irow].fSelected |= prowBefore && prowBefore->fSelected;
    }
    NoteTime(pwatch);
    if (fFirst)
        PrintFirst(pwatch, &rows);
    else
        PrintChanges(pwatch, &rows);
    FlushOutput();
    FreeRows(&pwatch->rowsBefore);
    pwatch->rowsBefore = rows;
    return TRUE;
}

// The WinEvents that can change the list: a window's creation, destruction,
// showing, hiding, reordering, focus and name, the foreground, cloaking.
static int CHookSet(HWINEVENTHOOK *rghook)
{
    static const DWORD rgrange[][2] = {{EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
                                       {EVENT_OBJECT_CREATE, EVENT_OBJECT_FOCUS},
                                       {EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE},
                                       {EVENT_OBJECT_CLOAKED, EVENT_OBJECT_UNCLOAKED}};
    int chook = 0;
    for (const auto &range : rgrange) {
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

// Watches until stopped, the end or a failure; FALSE when memory ran out.
static BOOL FWatchUntilStopped(WATCH *pwatch)
{
    const WATCHOPTIONS *poptions = pwatch->poptions;
    ULONGLONG msEnd = GetTickCount64() + poptions->msFor;
    if (!FCensus(pwatch, TRUE))
        return FALSE;
    ULONGLONG msPoll = GetTickCount64() + poptions->msInterval;
    while (!FOutputFailed()) {
        ULONGLONG msNow = GetTickCount64();
        ULONGLONG msNext = fCensusDue && msCensusDue < msPoll ? msCensusDue : msPoll;
        msNext = poptions->msFor && msEnd < msNext ? msEnd : msNext;
        DWORD msWait = msNext > msNow ? (DWORD)(msNext - msNow) : 0;
        if (MsgWaitForMultipleObjects(1, &hStop, FALSE, msWait, QS_ALLINPUT) == WAIT_OBJECT_0)
            break;
        TakeMessages();
        msNow = GetTickCount64();
        if (poptions->msFor && msNow >= msEnd)
            break;
        if (msNow < msPoll && !(fCensusDue && msNow >= msCensusDue))
            continue;
        fCensusDue = FALSE;
        if (!FCensus(pwatch, FALSE))
            return FALSE;
        msPoll = GetTickCount64() + poptions->msInterval;
    }
    return TRUE;
}

int Watch(const WATCHOPTIONS *poptions)
{
    WATCH watch;
    memset(&watch, 0, sizeof watch);
    watch.poptions = poptions;
    for (int iwz = 0; iwz < poptions->cwzWindow; iwz++) {
        HWND hwnd;
        watch.fTextNames |= !FNamesHandle(poptions->rgwzWindow[iwz], &hwnd);
    }
    watch.rgfMatched = (BOOL *)malloc((size_t)(poptions->cwzWindow + 1) * sizeof(BOOL));
    fCensusDue = FALSE;
    hStop = CreateEventW(NULL, TRUE, FALSE, NULL);
    hFinished = CreateEventW(NULL, TRUE, FALSE, NULL);
    HWINEVENTHOOK rghook[4];
    int chook = CHookSet(rghook);
    SetConsoleCtrlHandler(StopOnCtrl, TRUE);

    BOOL fOk = watch.rgfMatched && hStop && hFinished && FWatchUntilStopped(&watch);
    for (int ihook = 0; ihook < chook; ihook++)
        UnhookWinEvent(rghook[ihook]);
    FreeRows(&watch.rowsBefore);
    free(watch.rgfMatched);
    int status = FReportOutputFailure("switchwhy") ? 1 : 0;
    if (!fOk && status == 0) {
        ErrPrintf("switchwhy: out of memory: the watch stops\n");
        status = 1;
    }
    SetConsoleCtrlHandler(StopOnCtrl, FALSE);
    SetEvent(hFinished);
    return status;
}
