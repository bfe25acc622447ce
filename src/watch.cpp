// The watch: the switcher's list kept as the desktop changes, at the cost of
// what changes. A WinEvent about a top-level window reads again only what
// it can have changed: that window's pass of the rules, its owners' when it
// was activated (it is now their last active pop-up), and the passes of the
// windows whose last pass asked about any of those, since the windows a pass
// asks about are all its verdict rests on; only the title or the cloaking,
// when that is all that changed; and the enumeration order, one
// EnumWindows, for a window made, destroyed or reordered. A census of every
// window, by the same rules as every output's, follows every interval in
// any case, for what no event announces (a style, an owner, a rectangle, a
// platform that sends few events): a sweep over the rows a slice at a time,
// each slice short, so that news is never kept waiting long, and the next
// never sooner than 25 times as long after it as it took, so that on a
// full desktop the sweeps stay a small share of the time. The facts that
// last a window's life are read once; titles and cloaking only of the
// windows that are shown.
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

// What the events since the last look said of a window.
enum {
    newsText = 1 << 0,    // its title or cloaking
    newsRules = 1 << 1,   // a fact the rules ask: it was shown or hidden, say
    newsActive = 1 << 2,  // it was activated: it is its owners' last active pop-up
    newsOrder = 1 << 3,   // the enumeration order: it was made, destroyed or reordered
};

struct NEWS {
    HWND hwnd;
    unsigned grf;
};

// What the callbacks that the system calls share with the watch: the news
// of each window since the last look, and the stop. A burst of news about
// more windows than there is room for asks for a census instead.
static const int cnewsMax = 1024;
static NEWS rgnews[cnewsMax];
static int cnews;
static BOOL fNewsOverflow;
static HANDLE hStop, hFinished;

static void AddNews(HWND hwnd, unsigned grf)
{
    for (int inews = 0; inews < cnews; inews++) {
        if (rgnews[inews].hwnd == hwnd) {
            rgnews[inews].grf |= grf;
            return;
        }
    }
    if (cnews < cnewsMax)
        rgnews[cnews++] = NEWS{hwnd, grf};
    else
        fNewsOverflow = TRUE;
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
    (void)hWinEventHook, (void)idEventThread, (void)dwmsEventTime;
    BOOL fOfTheWindow = idObject == OBJID_WINDOW || (event == EVENT_OBJECT_FOCUS && idObject == OBJID_CLIENT);
    if (fOfTheWindow && idChild == CHILDID_SELF && hwnd)
        AddNews(hwnd, GrfNewsOfEvent(event));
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
    DESKTOPROWS rows;                // the desktop as the watch knows it
    const DESKTOPROWS *prowsBefore;  // while it looks: the rows as they were
    unsigned uSweep;                 // the sweep under way, or the last
    BOOL fSweeping;                  // whether one is under way
    long long cqSlice;               // about how many queries its next slice makes
    long long cqSliceRead;           // and its last, when it made all it could
    BOOL fTextNames;   // whether some name may be text, found in any title
    BOOL *rgfMatched;  // room for SelectRows
    char szTime[48];   // when the look was taken, as the output writes it
};

static BOOL FListed(const WINDOWROW *prow)
{
    return prow->verdict.why == whyListed;
}

// The row of the same window as it was before the look under way, or null.
static const WINDOWROW *ProwBefore(const WATCH *pwatch, const WINDOWROW *prow)
{
    const DESKTOPROWS *prowsBefore = pwatch->prowsBefore;
    int irow = prowsBefore && prowsBefore->crow ? IrowOfHwnd(prowsBefore, prow->hwnd) : -1;
    return irow >= 0 ? &prowsBefore->rgrow[irow] : NULL;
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

// Which rows a look reads the title, cloaking and taskbar of: with no name,
// those listed now or before; with names, those watched, and every row
// while a name may be found in a title.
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

// A change of a row, to be written as one line: its code for scripts and
// its words for people.
struct CHANGE {
    const char *szCode;
    char szWords[192];
};

// One line: for people, the time, the window, what changed in words and
// its title; for scripts, the time, the change's code and the row's fields.
static void PrintChange(const WATCH *pwatch, const WINDOWROW *prow, const CHANGE &change)
{
    char szBefore[96];
    switch (pwatch->poptions->output) {
    case watchTsv:
        snprintf(szBefore, sizeof szBefore, "%s\t%s\t", pwatch->szTime, change.szCode);
        PrintTsvRow(prow, szBefore);
        break;
    case watchJson:
        snprintf(szBefore, sizeof szBefore, "\"time\": \"%s\", \"change\": \"%s\", ", pwatch->szTime, change.szCode);
        PrintJsonRow(prow, szBefore);
        OutPrintf("\n");
        break;
    default: {
        char szHwnd[16];
        FormatHwnd(prow->hwnd, szHwnd, sizeof szHwnd);
        OutPrintf("%s  %s  %s", pwatch->szTime, szHwnd, change.szWords);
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
static void StateChange(const WINDOWROW *prow, const char *szCode, const char *szLead, CHANGE *pchange)
{
    char szVerdict[64], szCloaked[64];
    FormatVerdict(prow, szVerdict, sizeof szVerdict);
    FormatCloakedWords(prow, szCloaked, sizeof szCloaked);
    pchange->szCode = szCode;
    snprintf(pchange->szWords, sizeof pchange->szWords, "%s%s, taskbar %s, cloaked %s", szLead, szVerdict,
             SzTaskbar(prow->taskbar), szCloaked);
}

static BOOL FSameCloaking(const WINDOWROW *prow1, const WINDOWROW *prow2)
{
    return prow1->cloaked == prow2->cloaked && prow1->dwCloaked == prow2->dwCloaked;
}

static BOOL FSameTitle(const WINDOWROW *prow1, const WINDOWROW *prow2)
{
    return FSameWide(WzTitleOf(prow1), WzTitleOf(prow2)) && strcmp(prow1->szTitle, prow2->szTitle) == 0;
}

// Whether the rules decided the same of the two rows: the same step, and
// for a family the same window it ends on, shown or not. Where a listed
// window stands in the list, and whether it is cloaked, are no part of it.
static BOOL FSameVerdict(const WINDOWROW *prow1, const WINDOWROW *prow2)
{
    if (prow1->verdict.why != prow2->verdict.why)
        return FALSE;
    return prow1->verdict.why != whyFamily ||
           (prow1->verdict.hwndEntry == prow2->verdict.hwndEntry && prow1->fEntryListed == prow2->fEntryListed);
}

// The changes of a listed window, or of one that enters or leaves the list.
static int CchangeOfListed(const WINDOWROW *prow, const WINDOWROW *prowBefore, CHANGE *rgchange)
{
    char sz[64];
    BOOL fWasListed = prowBefore && FListed(prowBefore);
    int cchange = 0;
    if (FListed(prow) && !fWasListed) {
        rgchange[cchange].szCode = "enter";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "enters at %d", prow->iPosition);
    } else if (!FListed(prow) && fWasListed) {
        FormatWhyWords(prow, sz, sizeof sz);
        rgchange[cchange].szCode = "leave";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "leaves: %s", sz);
    } else if (FListed(prow)) {
        if (!FSameTitle(prow, prowBefore)) {
            rgchange[cchange].szCode = "title";
            snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "retitled");
        }
        if (!FSameCloaking(prow, prowBefore)) {
            FormatCloakedWords(prow, sz, sizeof sz);
            rgchange[cchange].szCode = "cloak";
            snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "cloaked %s", sz);
        }
    }
    return cchange;
}

// The changes of a watched window: one for each of its verdict, the window
// its walk up stops at, its taskbar button, its cloaking and its title that
// changed; or, for a window watched from now on, its whole state.
static int CchangeOfWatched(const WINDOWROW *prow, const WINDOWROW *prowBefore, CHANGE *rgchange)
{
    char sz[64];
    if (!prowBefore || !prowBefore->fSelected) {
        StateChange(prow, "appear", "appears: ", rgchange);
        return 1;
    }
    int cchange = 0;
    if (!FSameVerdict(prow, prowBefore)) {
        FormatVerdict(prow, sz, sizeof sz);
        rgchange[cchange].szCode = "verdict";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "now %s", sz);
    }
    if (FWalked(prow) && FWalked(prowBefore) && prow->verdict.hwndOwner != prowBefore->verdict.hwndOwner) {
        FormatHwnd(prow->verdict.hwndOwner, sz, sizeof sz);
        rgchange[cchange].szCode = "owner";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "its walk up now stops at %s", sz);
    }
    if (strcmp(SzTaskbar(prow->taskbar), SzTaskbar(prowBefore->taskbar)) != 0) {
        rgchange[cchange].szCode = "taskbar";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "taskbar now %s", SzTaskbar(prow->taskbar));
    }
    if (!FSameCloaking(prow, prowBefore)) {
        FormatCloakedWords(prow, sz, sizeof sz);
        rgchange[cchange].szCode = "cloak";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "cloaked now %s", sz);
    }
    if (!FSameTitle(prow, prowBefore)) {
        rgchange[cchange].szCode = "title";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "retitled");
    }
    return cchange;
}

static void PrintGone(const WATCH *pwatch, const WINDOWROW *prowBefore)
{
    CHANGE change = {"gone", ""};
    snprintf(change.szWords, sizeof change.szWords, "%s", pwatch->poptions->cwzWindow ? "gone" : "leaves: gone");
    PrintChange(pwatch, prowBefore, change);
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
        CHANGE change;
        if (pwatch->poptions->cwzWindow == 0) {
            change.szCode = "listed";
            snprintf(change.szWords, sizeof change.szWords, "listed at %d", prow->iPosition);
        } else {
            StateChange(prow, "state", "is ", &change);
        }
        PrintChange(pwatch, prow, change);
    }
}

// A row that a look compares another with, or null.
struct ROWREF {
    const WINDOWROW *prow;
};

// What a look compares: the windows shown before that have gone, and for
// each row, in enumeration order, its row before the look, itself where
// nothing of it was read again, or null for a window new to the watch.
struct LOOK {
    const ROWREF *rgrefGone;
    int cGone;
    const ROWREF *rgrefBefore;
    BOOL *rgfWent;  // for each row: its window went while it was read
};

// Says what changed: the windows shown before that have gone, then, in
// enumeration order, each change of each row. A window that went while it
// was read is gone, not changed: a row with a change whose window is no
// longer there is said to be gone, and marked as having gone.
static void PrintChanges(WATCH *pwatch, const DESKTOPROWS *prows, const LOOK &look)
{
    for (int iGone = 0; iGone < look.cGone; iGone++) {
        if (FShown(pwatch, look.rgrefGone[iGone].prow))
            PrintGone(pwatch, look.rgrefGone[iGone].prow);
    }
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prow = &prows->rgrow[irow], *prowBefore = look.rgrefBefore[irow].prow;
        if (prowBefore == prow)
            continue;
        CHANGE rgchange[5];
        int cchange = pwatch->poptions->cwzWindow == 0 ? CchangeOfListed(prow, prowBefore, rgchange)
                      : prow->fSelected                 ? CchangeOfWatched(prow, prowBefore, rgchange)
                                                        : 0;
        if (cchange > 0 && prowBefore && !IsWindow(prow->hwnd)) {
            look.rgfWent[irow] = TRUE;
            if (FShown(pwatch, prowBefore))
                PrintGone(pwatch, prowBefore);
            continue;
        }
        for (int ichange = 0; ichange < cchange; ichange++)
            PrintChange(pwatch, prow, rgchange[ichange]);
    }
}

// Marks the rows of the windows named; those watched before stay watched: a
// row read again in place keeps its mark, a row of a census takes that of
// the row before.
static void SelectWatched(WATCH *pwatch, DESKTOPROWS *prows)
{
    const WATCHOPTIONS *poptions = pwatch->poptions;
    SelectRows(prows, poptions->rgwzWindow, poptions->cwzWindow, pwatch->rgfMatched);
    for (int irow = 0; irow < prows->crow && poptions->cwzWindow > 0; irow++) {
        const WINDOWROW *prowBefore = ProwBefore(pwatch, &prows->rgrow[irow]);
        prows->rgrow[irow].fSelected |= prowBefore && prowBefore->fSelected;
    }
}

// The rows but those whose windows went while they were read; FALSE when
// memory ran out.
static BOOL FDropWent(DESKTOPROWS *prows, const BOOL *rgfWent)
{
    int chwnd = 0;
    for (int irow = 0; irow < prows->crow; irow++)
        chwnd += !rgfWent[irow];
    if (chwnd == prows->crow)
        return TRUE;
    HWND *rghwnd = (HWND *)malloc((size_t)(chwnd ? chwnd : 1) * sizeof(HWND));
    if (!rghwnd)
        return FALSE;
    for (int irow = 0, ihwnd = 0; irow < prows->crow; irow++) {
        if (!rgfWent[irow])
            rghwnd[ihwnd++] = prows->rgrow[irow].hwnd;
    }
    DESKTOPROWS rowsWent;
    BOOL fOk = FArrangeRows(prows, rghwnd, chwnd, &rowsWent);
    FreeRows(&rowsWent);
    free(rghwnd);
    return fOk;
}

// Takes a census of every window, says what changed since the rows before
// it, and keeps it; FALSE when memory ran out.
static BOOL FCensus(WATCH *pwatch, BOOL fFirst)
{
    DESKTOPROWS *prowsBefore = &pwatch->rows;
    ROWREADING reading = {fFirst ? NULL : prowsBefore, FNeeded, pwatch};
    pwatch->prowsBefore = fFirst ? NULL : prowsBefore;
    DESKTOPROWS rows;
    if (!FReadRowsAgain(&reading, &rows))
        return FALSE;
    SelectWatched(pwatch, &rows);
    NoteTime(pwatch);
    BOOL fOk = TRUE;
    if (fFirst) {
        PrintFirst(pwatch, &rows);
    } else {
        ROWREF *rgrefGone = (ROWREF *)calloc((size_t)prowsBefore->crow + 1, sizeof *rgrefGone);
        ROWREF *rgrefBefore = (ROWREF *)calloc((size_t)rows.crow + 1, sizeof *rgrefBefore);
        BOOL *rgfWent = (BOOL *)calloc((size_t)rows.crow + 1, sizeof *rgfWent);
        fOk = rgrefGone && rgrefBefore && rgfWent;
        LOOK look = {rgrefGone, 0, rgrefBefore, rgfWent};
        for (int irow = 0; fOk && irow < prowsBefore->crow; irow++) {
            if (IrowOfHwnd(&rows, prowsBefore->rgrow[irow].hwnd) < 0)
                rgrefGone[look.cGone++].prow = &prowsBefore->rgrow[irow];
        }
        for (int irow = 0; fOk && irow < rows.crow; irow++)
            rgrefBefore[irow].prow = ProwBefore(pwatch, &rows.rgrow[irow]);
        if (fOk)
            PrintChanges(pwatch, &rows, look);
        fOk = fOk && FDropWent(&rows, rgfWent);
        free(rgrefGone);
        free(rgrefBefore);
        free(rgfWent);
    }
    FlushOutput();
    pwatch->prowsBefore = NULL;
    FreeRows(&pwatch->rows);
    pwatch->rows = rows;
    return fOk;
}

// Which of the news is of top-level windows: of a window of the rows, or of
// one the rows do not know whose root is itself (a window made since); the
// news of a child window, which the switcher never shows, is dropped.
// Whether the enumeration order is to be taken again.
static BOOL FSortNews(const DESKTOPROWS *prows)
{
    BOOL fOrder = FALSE;
    for (int inews = 0; inews < cnews; inews++) {
        NEWS &news = rgnews[inews];
        if (IrowOfHwnd(prows, news.hwnd) >= 0)
            fOrder |= (news.grf & newsOrder) != 0;
        else if (GetAncestor(news.hwnd, GA_ROOT) == news.hwnd)
            fOrder = TRUE;
        else
            news.grf = 0;
    }
    return fOrder;
}

// The news of each window activated reaches its owners too: it is now their
// last active pop-up.
static void SpreadNewsToOwners(int crow)
{
    for (int inews = 0, cnewsOfEvents = cnews; inews < cnewsOfEvents; inews++) {
        if (!(rgnews[inews].grf & newsActive))
            continue;
        int cOwner = 0;
        for (HWND hwnd = GetWindow(rgnews[inews].hwnd, GW_OWNER); hwnd && cOwner <= crow; hwnd = GetWindow(hwnd, GW_OWNER)) {
            AddNews(hwnd, newsRules);
            cOwner++;
        }
    }
}

// The news of the window, found by halving in the keys of the news.
static unsigned GrfNewsOf(const ROWKEY *rgkey, HWND hwnd)
{
    int ckey;
    const ROWKEY *pkey = PkeyFind(rgkey, cnews, (uintptr_t)hwnd, &ckey);
    return pkey ? rgnews[pkey->irow].grf : 0;
}

// What to read again of each row: a row of a window new to the rows whole;
// of a window whose facts the news may have changed, its pass of the rules
// (or its text alone, when that is all); and the pass of each row whose
// last pass asked about one of those windows.
static void MarkRereads(const DESKTOPROWS *prows, const BOOL *rgfNew, unsigned char *rgreread)
{
    ROWKEY rgkey[cnewsMax];
    BOOL fSomeRules = FALSE;
    for (int inews = 0; inews < cnews; inews++) {
        rgkey[inews] = ROWKEY{(uintptr_t)rgnews[inews].hwnd, inews};
        fSomeRules |= (rgnews[inews].grf & newsRules) != 0;
    }
    SortKeys(rgkey, cnews);
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prow = &prows->rgrow[irow];
        unsigned grf = GrfNewsOf(rgkey, prow->hwnd);
        BOOL fRules = (grf & newsRules) || (prow->fAskedMore && fSomeRules);
        for (int ihwnd = 0; ihwnd < prow->chwndAsked && !fRules; ihwnd++)
            fRules = (GrfNewsOf(rgkey, prow->rghwndAsked[ihwnd]) & newsRules) != 0;
        rgreread[irow] = rgfNew && rgfNew[irow] ? rereadWhole
                         : fRules               ? rereadRules
                         : grf & newsText       ? rereadText
                                                : rereadNone;
    }
}

// What a look keeps to compare and to free.
struct LOOKSTATE {
    DESKTOPROWS rowsGone;
    DESKTOPROWS rowsBefore;  // copies of the rows read again
    WINDOWROW *rgrowEntryBefore;  // rows whose family's entry came or went, as they were
    BOOL *rgfNew;
    unsigned char *rgreread;
    BOOL *rgfEntryListedBefore;
    ROWREF *rgrefBefore;
    BOOL *rgfWent;
};

static void FreeLookState(LOOKSTATE *pstate)
{
    FreeRows(&pstate->rowsGone);
    FreeRows(&pstate->rowsBefore);
    free(pstate->rgrowEntryBefore);
    free(pstate->rgfNew);
    free(pstate->rgreread);
    free(pstate->rgfEntryListedBefore);
    free(pstate->rgrefBefore);
    free(pstate->rgfWent);
}

// Takes the enumeration order again, the rows of windows new to it marked
// new; FALSE when memory ran out.
static BOOL FEnumerateAgain(DESKTOPROWS *prows, LOOKSTATE *pstate)
{
    HWND *rghwnd;
    int chwnd;
    if (!FEnumerateWindows(&rghwnd, &chwnd))
        return FALSE;
    pstate->rgfNew = (BOOL *)calloc((size_t)chwnd + 1, sizeof *pstate->rgfNew);
    BOOL fOk = pstate->rgfNew != NULL;
    for (int ihwnd = 0; fOk && ihwnd < chwnd; ihwnd++)
        pstate->rgfNew[ihwnd] = IrowOfHwnd(prows, rghwnd[ihwnd]) < 0;
    fOk = fOk && FArrangeRows(prows, rghwnd, chwnd, &pstate->rowsGone);
    free(rghwnd);
    return fOk;
}

// The rows to compare each row with: its copy from before the look, a row
// as it was for one whose family's entry came or went, null for a window
// new to the rows, or the row itself where nothing of it changed.
static BOOL FFindRowsBefore(WATCH *pwatch, LOOKSTATE *pstate, const BOOL *rgfCopy)
{
    const DESKTOPROWS *prows = &pwatch->rows;
    size_t crow = (size_t)prows->crow + 1;
    pstate->rgrefBefore = (ROWREF *)calloc(crow, sizeof *pstate->rgrefBefore);
    pstate->rgrowEntryBefore = (WINDOWROW *)calloc(crow, sizeof *pstate->rgrowEntryBefore);
    pstate->rgfWent = (BOOL *)calloc(crow, sizeof *pstate->rgfWent);
    if (!pstate->rgrefBefore || !pstate->rgrowEntryBefore || !pstate->rgfWent)
        return FALSE;
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prow = &prows->rgrow[irow];
        pstate->rgrefBefore[irow].prow = pstate->rgreread[irow] == rereadWhole ? NULL
                                         : rgfCopy[irow]                       ? ProwBefore(pwatch, prow)
                                                                               : prow;
        if (!rgfCopy[irow] && pstate->rgreread[irow] != rereadWhole &&
            prow->fEntryListed != pstate->rgfEntryListedBefore[irow]) {
            WINDOWROW *prowEntryBefore = &pstate->rgrowEntryBefore[irow];
            *prowEntryBefore = *prow;
            prowEntryBefore->fEntryListed = pstate->rgfEntryListedBefore[irow];
            pstate->rgrefBefore[irow].prow = prowEntryBefore;
        }
    }
    return TRUE;
}

// About how many queries reading the row again makes: those of its last
// pass of the rules, and of its text where it was read.
static long long CqOfRow(const WINDOWROW *prow)
{
    return 1 + prow->cstepMade + (prow->fText ? 4 : 0);
}

// The next slice of the sweep under way: a pass of the rules over each of
// the next rows in enumeration order that the sweep has not read (beside
// those the news reads anyway), as many as make about the queries of a
// slice; the sweep is over when none is left.
static void MarkSlice(WATCH *pwatch, unsigned char *rgreread)
{
    DESKTOPROWS *prows = &pwatch->rows;
    long long cqRead = 0;
    pwatch->fSweeping = FALSE;
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        if (prow->uSweep == pwatch->uSweep)
            continue;
        BOOL fBySweep = rgreread[irow] < rereadRules;
        if (fBySweep && cqRead > 0 && cqRead + CqOfRow(prow) > pwatch->cqSlice) {
            pwatch->fSweeping = TRUE;
            continue;
        }
        cqRead += fBySweep ? CqOfRow(prow) : 0;
        rgreread[irow] = fBySweep ? (unsigned char)rereadRules : rgreread[irow];
        prow->uSweep = pwatch->uSweep;
    }
    pwatch->cqSliceRead = pwatch->fSweeping ? cqRead : 0;
}

// Reads again what the news can have changed: the enumeration order when
// windows were made, destroyed or reordered, then what each window's news,
// and the news of the windows its last pass asked about, may have changed;
// with fSlice, the next slice of the sweep too; and what to compare each
// row with. FALSE when memory ran out.
static BOOL FReadNews(WATCH *pwatch, BOOL fSlice, LOOKSTATE *pstate)
{
    DESKTOPROWS *prows = &pwatch->rows;
    pwatch->prowsBefore = &pstate->rowsBefore;
    BOOL fOrder = FSortNews(prows);
    if (fSlice && !pwatch->fSweeping) {
        pwatch->uSweep++;
        pwatch->fSweeping = TRUE;
        fOrder = TRUE;
    }
    if (fOrder && !FEnumerateAgain(prows, pstate))
        return FALSE;
    SpreadNewsToOwners(prows->crow);
    for (int iGone = 0; iGone < pstate->rowsGone.crow; iGone++)
        AddNews(pstate->rowsGone.rgrow[iGone].hwnd, newsRules);
    size_t crow = (size_t)prows->crow + 1;
    pstate->rgreread = (unsigned char *)calloc(crow, sizeof *pstate->rgreread);
    pstate->rgfEntryListedBefore = (BOOL *)calloc(crow, sizeof *pstate->rgfEntryListedBefore);
    BOOL *rgfCopy = (BOOL *)calloc(crow, sizeof *rgfCopy);
    BOOL fOk = pstate->rgreread && pstate->rgfEntryListedBefore && rgfCopy;
    if (fOk) {
        MarkRereads(prows, pstate->rgfNew, pstate->rgreread);
        if (fSlice)
            MarkSlice(pwatch, pstate->rgreread);
        for (int irow = 0; irow < prows->crow; irow++) {
            rgfCopy[irow] = pstate->rgreread[irow] != rereadNone && pstate->rgreread[irow] != rereadWhole;
            pstate->rgfEntryListedBefore[irow] = prows->rgrow[irow].fEntryListed;
        }
    }
    ROWREADING reading = {NULL, FNeeded, pwatch};
    fOk = fOk && FCopyRows(&pstate->rowsBefore, prows, rgfCopy) && FReadRowsAgainOf(prows, pstate->rgreread, &reading) &&
          FFindRowsBefore(pwatch, pstate, rgfCopy);
    free(rgfCopy);
    return fOk;
}

// Says what changed in the look; FALSE when memory ran out.
static BOOL FSayChanges(WATCH *pwatch, LOOKSTATE *pstate)
{
    DESKTOPROWS *prows = &pwatch->rows;
    const DESKTOPROWS &rowsGone = pstate->rowsGone;
    ROWREF *rgrefGone = (ROWREF *)calloc((size_t)rowsGone.crow + 1, sizeof *rgrefGone);
    if (!rgrefGone)
        return FALSE;
    SelectWatched(pwatch, prows);
    NoteTime(pwatch);
    for (int iGone = 0; iGone < rowsGone.crow; iGone++)
        rgrefGone[iGone].prow = &rowsGone.rgrow[iGone];
    LOOK look = {rgrefGone, rowsGone.crow, pstate->rgrefBefore, pstate->rgfWent};
    PrintChanges(pwatch, prows, look);
    free(rgrefGone);
    return FDropWent(prows, pstate->rgfWent);
}

// A look at what the news names, and with fSlice at the next slice of the
// sweep, and the lines of what changed; FALSE when memory ran out.
static BOOL FLook(WATCH *pwatch, BOOL fSlice)
{
    LOOKSTATE state;
    memset(&state, 0, sizeof state);
    BOOL fOk = FReadNews(pwatch, fSlice, &state) && FSayChanges(pwatch, &state);
    FlushOutput();
    pwatch->prowsBefore = NULL;
    FreeLookState(&state);
    return fOk;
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
    pwatch->cqSlice = CqOfPace(cq, GetTickCount64() - msStart);
    cnews = 0;
    return fOk;
}

// A slice of the sweep, with the news, or a census of every window when the
// news overflowed; and when the next slice is due: 25 times as long
// after it as it took, and an interval after a sweep's end at the soonest.
// A slice that made all the queries it could measures the pace anew. FALSE
// when memory ran out.
static BOOL FSweepScheduled(WATCH *pwatch, ULONGLONG *pmsNext)
{
    ULONGLONG msStart = GetTickCount64();
    pwatch->cqSliceRead = 0;
    BOOL fOk = fNewsOverflow ? FCensus(pwatch, FALSE) : FLook(pwatch, TRUE);
    pwatch->fSweeping &= !fNewsOverflow;
    ULONGLONG msEnd = GetTickCount64(), msTook = msEnd - msStart;
    *pmsNext = msEnd + cSweepShare * msTook;
    if (!pwatch->fSweeping && *pmsNext < msEnd + pwatch->poptions->msInterval)
        *pmsNext = msEnd + pwatch->poptions->msInterval;
    if (pwatch->cqSliceRead > 0)
        pwatch->cqSlice = CqOfPace(pwatch->cqSliceRead, msTook);
    cnews = 0;
    fNewsOverflow = FALSE;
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

// Watches until stopped, the end or a failure; FALSE when memory ran out.
static BOOL FWatchUntilStopped(WATCH *pwatch)
{
    const WATCHOPTIONS *poptions = pwatch->poptions;
    ULONGLONG msEnd = GetTickCount64() + poptions->msFor;
    if (!FFirstCensus(pwatch))
        return FALSE;
    ULONGLONG msCensus = GetTickCount64() + poptions->msInterval;
    while (!FOutputFailed()) {
        ULONGLONG msNow = GetTickCount64();
        ULONGLONG msNext = poptions->msFor && msEnd < msCensus ? msEnd : msCensus;
        DWORD msWait = msNext > msNow ? (DWORD)(msNext - msNow) : 0;
        if (MsgWaitForMultipleObjects(1, &hStop, FALSE, msWait, QS_ALLINPUT) == WAIT_OBJECT_0)
            break;
        TakeMessages();
        if (cnews > 0 && !FTakeBurst())
            break;
        msNow = GetTickCount64();
        if (poptions->msFor && msNow >= msEnd)
            break;
        if (msNow >= msCensus || fNewsOverflow) {
            if (!FSweepScheduled(pwatch, &msCensus))
                return FALSE;
        } else if (cnews > 0) {
            BOOL fOk = FLook(pwatch, FALSE);
            cnews = 0;
            if (!fOk)
                return FALSE;
        }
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
    cnews = 0;
    fNewsOverflow = FALSE;
    hStop = CreateEventW(NULL, TRUE, FALSE, NULL);
    hFinished = CreateEventW(NULL, TRUE, FALSE, NULL);
    HWINEVENTHOOK rghook[4];
    int chook = CHookSet(rghook);
    SetConsoleCtrlHandler(StopOnCtrl, TRUE);

    BOOL fOk = watch.rgfMatched && hStop && hFinished && FWatchUntilStopped(&watch);
    for (int ihook = 0; ihook < chook; ihook++)
        UnhookWinEvent(rghook[ihook]);
    FreeRows(&watch.rows);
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
