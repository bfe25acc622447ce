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

#include "json.h"
#include "look.h"
#include "output.h"
#include "places.h"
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

// A window shown (listed, or watched) that is seen hidden may be being
// closed: the platform hides a window as it destroys it, and it is gone a
// little after (measured under Wine: within some 30 ms in its virtual
// desktop or on a display with a window manager; Wine 8's events say
// neither). Its lines wait so long to see whether it goes.
static const ULONGLONG msHold = 150;

// On a loaded machine, or where the platform waits for a window manager
// that is not there, a window closed may go later than the hold waits: one
// that left the list hidden is followed so long after, and said gone if it
// goes, so that no record leaves a closed window said to be there.
static const ULONGLONG msFollow = 10000;

// The events of one change of the desktop come one after another: a look
// waits until none has come for so long, so that it sees the change whole (a
// window hidden as it is destroyed is gone), but no longer than so long in
// all, so that a desktop that never rests is looked at all the same.
static const DWORD msBurstQuiet = 5, msBurstMost = 25;

// What the hooks' callback gathers for the watch: the news of each window
// since the last look; and the stop.
static NEWSBOOK news;
static HANDLE hStop, hFinished;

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
        AddNews(&news, hwnd, GrfNewsOfEvent(event));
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

struct HELD;

// A window that left the list hidden, followed for msFollow: its row as last
// listed, for the line of its going, and until when.
struct FOLLOWED {
    WINDOWROW rowListed;
    ULONGLONG msUntil;
};

struct WATCH {
    const WATCHOPTIONS *poptions;
    DESKTOPROWS rows;  // the desktop as the watch knows it
    SWEEP sweep;
    HELD *rgheld;      // the lines of windows seen hidden, waiting
    int cheld, cheldRoom;
    // The windows whose held lines were let go as gone: all there is to say
    // of them is said, whatever their rows still hold, until a look finds
    // them gone.
    HWND *rghwndSaidGone;
    int chwndSaidGone, chwndSaidGoneRoom;
    FOLLOWED *rgfollowed;  // the windows that left hidden, followed
    int cfollowed, cfollowedRoom;
    int irowListedNext;  // where the text of the listed windows read with a slice goes on
    int irowWatchedNext;  // where the windows watched read every interval go on
    BOOL fSelecting;   // whether windows are named or selected: only theirs are watched
    HWND hwndForeground;  // the foreground window, as the last look found it
    BOOL fPlacesBegun;    // whether the look under way has begun to read places
    char szTime[48];   // when the look was taken, as the output writes it
};

static BOOL FListed(const WINDOWROW *prow)
{
    return prow->verdict.why == whyListed;
}

// The row of the window among the rows, or null.
static const WINDOWROW *ProwOfHwnd(const DESKTOPROWS *prows, HWND hwnd)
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
    if (!pwatch->fSelecting)
        return FListed(prow) || (prowBefore && FListed(prowBefore));
    return !FSelectsByHandleAlone(psel) || FNamedByHandle(psel, prow->hwnd) || (prowBefore && prowBefore->fSelected);
}

// Whether the row is one the lines are about: with no name, a listed one;
// with names, one watched.
static BOOL FShown(const WATCH *pwatch, const WINDOWROW *prow)
{
    return !pwatch->fSelecting ? FListed(prow) : prow->fSelected;
}

static void NoteTime(WATCH *pwatch)
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    char szTime[sizeof pwatch->szTime];
    if (pwatch->poptions->output == watchPeople)
        snprintf(szTime, sizeof szTime, "%02u:%02u:%02u.%03u", st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    else
        snprintf(szTime, sizeof szTime, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", st.wYear, st.wMonth, st.wDay, st.wHour,
                 st.wMinute, st.wSecond, st.wMilliseconds);
    memcpy(pwatch->szTime, szTime, sizeof szTime);
}

// A change of a row, to be written as one line: its code for scripts and
// its words for people.
struct CHANGE {
    const char *szCode;
    char szWords[192];
};

// The most changes of one row in one look: of a watched window, one of each
// kind.
const int cchangeMax = 9;

// The lines of a window seen hidden, waiting to see whether it goes, or of
// a window whose change follows that hide (its family's entry, say), which
// wait with them: the row as last shown, for the line of its going; the row
// now, for its lines as seen then; and until when they wait.
struct HELD {
    WINDOWROW rowBefore;
    WINDOWROW rowHidden;
    CHANGE rgchange[cchangeMax];
    int cchange;
    ULONGLONG msUntil;
    HWND hwndLead;  // the window seen hidden whose lines these follow, or null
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

// Whether the title the output shows is the same: for --tsv and bytes for
// people, its ANSI form; on a console, the title as the window manager
// holds it; for --json, both.
static BOOL FSameTitle(int output, const WINDOWROW *prow1, const WINDOWROW *prow2)
{
    BOOL fSameAnsi = strcmp(prow1->szTitle, prow2->szTitle) == 0;
    BOOL fSameWide = FSameWide(WzTitleOf(prow1), WzTitleOf(prow2));
    if (output == watchJson)
        return fSameAnsi && fSameWide;
    return output == watchPeople && FUnicodeText() ? fSameWide : fSameAnsi;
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
static int CchangeOfListed(int output, const WINDOWROW *prow, const WINDOWROW *prowBefore, CHANGE *rgchange)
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
        if (!FSameTitle(output, prow, prowBefore)) {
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

// The changes of where a watched window is: its show state, its monitor,
// its virtual desktop and whether it is the foreground window, a line each
// in that order; never its rectangle alone.
static int CchangeOfPlace(const WINDOWROW *prow, const WINDOWROW *prowBefore, CHANGE *rgchange)
{
    const WINDOWPLACE *pplace = &prow->place, *pplaceBefore = &prowBefore->place;
    int cchange = 0;
    if (pplace->show != pplaceBefore->show) {
        rgchange[cchange].szCode = "show";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "now %s", SzShow(pplace->show));
    }
    if (pplace->fMonitor != pplaceBefore->fMonitor ||
        (pplace->fMonitor && !FSameWide(pplace->wzMonitor, pplaceBefore->wzMonitor))) {
        char szMonitor[160];  // cut, at a whole character, where its words would be
        FormatMonitorName(pplace->wzMonitor, szMonitor, sizeof szMonitor);
        rgchange[cchange].szCode = "monitor";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "now on %s",
                 pplace->fMonitor ? szMonitor : "no monitor");
    }
    if ((pplace->fDesktop || pplaceBefore->fDesktop) && !FSameDesktop(pplace, pplaceBefore)) {
        char szDesktop[64];
        FormatDesktopOf(prow, szDesktop, sizeof szDesktop);
        rgchange[cchange].szCode = "desktop";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "now on virtual desktop %s", szDesktop);
    }
    if (pplace->fForeground != pplaceBefore->fForeground) {
        rgchange[cchange].szCode = "foreground";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "%s",
                 pplace->fForeground ? "now the foreground window" : "no longer the foreground window");
    }
    return cchange;
}

// The changes of a watched window: one for each of its verdict, the window
// its walk up stops at, its taskbar button, its title and its cloaking that
// changed (the title before the cloaking, as for the list); or, for a
// window watched from now on, its whole state.
static int CchangeOfWatched(int output, const WINDOWROW *prow, const WINDOWROW *prowBefore, CHANGE *rgchange)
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
    if (!FSameTitle(output, prow, prowBefore)) {
        rgchange[cchange].szCode = "title";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "retitled");
    }
    if (!FSameCloaking(prow, prowBefore)) {
        FormatCloakedWords(prow, sz, sizeof sz);
        rgchange[cchange].szCode = "cloak";
        snprintf(rgchange[cchange++].szWords, sizeof rgchange->szWords, "cloaked now %s", sz);
    }
    if (prow->place.fKnown && prowBefore->place.fKnown)
        cchange += CchangeOfPlace(prow, prowBefore, rgchange + cchange);
    return cchange;
}

// The line of a window's going: of one listed or watched, as it was last
// shown; with fLeft, of one that left the list before.
static void PrintGoneAfter(const WATCH *pwatch, const WINDOWROW *prowBefore, BOOL fLeft)
{
    CHANGE change = {"gone", ""};
    snprintf(change.szWords, sizeof change.szWords, "%s", pwatch->fSelecting || fLeft ? "gone" : "leaves: gone");
    PrintChange(pwatch, prowBefore, change);
}

static void PrintGone(const WATCH *pwatch, const WINDOWROW *prowBefore)
{
    PrintGoneAfter(pwatch, prowBefore, FALSE);
}

// The records of a watch of the list carry where each window is, read as
// the record is made, after the change it reports; no look reads it of
// the other windows, nor the lines for people say it.
static void ReadPlaceOfRecord(WATCH *pwatch, WINDOWROW *prow)
{
    if (pwatch->fSelecting || pwatch->poptions->output == watchPeople)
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
    if (pwatch->poptions->output == watchTsv)
        PrintTsvHeader("time\tchange\t");
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        if (!FShown(pwatch, prow))
            continue;
        ReadPlaceOfRecord(pwatch, prow);
        CHANGE change;
        if (!pwatch->fSelecting) {
            change.szCode = "listed";
            snprintf(change.szWords, sizeof change.szWords, "listed at %d", prow->iPosition);
        } else {
            StateChange(prow, "state", "is ", &change);
        }
        PrintChange(pwatch, prow, change);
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

// The held lines of the window, or -1.
static int IheldOf(const WATCH *pwatch, HWND hwnd)
{
    for (int iheld = 0; iheld < pwatch->cheld; iheld++) {
        if (pwatch->rgheld[iheld].rowHidden.hwnd == hwnd)
            return iheld;
    }
    return -1;
}

// The held lines that follow the window's, or -1.
static int IfollowerOf(const WATCH *pwatch, HWND hwndLead)
{
    for (int iheld = 0; iheld < pwatch->cheld; iheld++) {
        if (pwatch->rgheld[iheld].hwndLead == hwndLead)
            return iheld;
    }
    return -1;
}

// Notes that all there is to say of the window gone is said; the room for
// the note was made when its lines were held.
static void NoteSaidGone(WATCH *pwatch, HWND hwnd)
{
    if (pwatch->chwndSaidGone < pwatch->chwndSaidGoneRoom)
        pwatch->rghwndSaidGone[pwatch->chwndSaidGone++] = hwnd;
}

// Whether all there is to say of the window gone was said as its held
// lines were let go; it is then forgotten, for the look that finds it gone.
static BOOL FSaidGone(WATCH *pwatch, HWND hwnd)
{
    for (int ihwnd = 0; ihwnd < pwatch->chwndSaidGone; ihwnd++) {
        if (pwatch->rghwndSaidGone[ihwnd] == hwnd) {
            pwatch->rghwndSaidGone[ihwnd] = pwatch->rghwndSaidGone[--pwatch->chwndSaidGone];
            return TRUE;
        }
    }
    return FALSE;
}

// Says the held lines, at the time of the look under way: the window's
// going, with fGone (when it was shown), or its lines as seen hidden; then
// those that follow them; and lets them go. A window let go as gone says
// no more when a look finds it gone: a follower whose lines were held
// before it was shown (an owner whose entry came back) was never said to be
// listed.
static void SayHeld(WATCH *pwatch, int iheld, BOOL fGone)
{
    HELD *pheld = &pwatch->rgheld[iheld];
    HWND hwnd = pheld->rowHidden.hwnd;
    BOOL fLead = pheld->hwndLead == NULL;
    if (fGone && FShown(pwatch, &pheld->rowBefore))
        PrintGone(pwatch, &pheld->rowBefore);
    if (fGone)
        NoteSaidGone(pwatch, hwnd);
    for (int ichange = 0; !fGone && ichange < pheld->cchange; ichange++)
        PrintChange(pwatch, &pheld->rowHidden, pheld->rgchange[ichange]);
    // A window said to leave the list hidden is followed, its row as last
    // listed kept for the line of its going (the room was made as its lines
    // were held).
    if (!fGone && fLead && !pwatch->fSelecting && FListed(&pheld->rowBefore) && !FListed(&pheld->rowHidden) &&
        pwatch->cfollowed < pwatch->cfollowedRoom) {
        pwatch->rgfollowed[pwatch->cfollowed++] = FOLLOWED{pheld->rowBefore, GetTickCount64() + msFollow};
        pheld->rowBefore.wzTitle = NULL;
    }
    free(pheld->rowBefore.wzTitle);
    free(pheld->rowHidden.wzTitle);
    pwatch->cheld--;
    memmove(pheld, pheld + 1, (size_t)(pwatch->cheld - iheld) * sizeof *pheld);
    for (int ifollower; fLead && (ifollower = IfollowerOf(pwatch, hwnd)) >= 0;)
        SayHeld(pwatch, ifollower, !IsWindow(pwatch->rgheld[ifollower].rowHidden.hwnd));
}

// Says the held lines of a window that changed again, or went: when they
// wait with those of a window still held, that window's first, and with
// them its followers', so that the lines keep the order of the changes.
static void SayHeldNow(WATCH *pwatch, int iheld, BOOL fGone)
{
    HWND hwndLead = pwatch->rgheld[iheld].hwndLead;
    int iheldLead = hwndLead ? IheldOf(pwatch, hwndLead) : -1;
    if (iheldLead >= 0)
        SayHeld(pwatch, iheldLead, !IsWindow(hwndLead));
    else
        SayHeld(pwatch, iheld, fGone);
}

// Whether the window shown before is seen hidden now, so that it may be
// being closed.
static BOOL FSeenHidden(const WATCH *pwatch, const WINDOWROW *prow, const WINDOWROW *prowBefore)
{
    return prowBefore && FShown(pwatch, prowBefore) && prowBefore->verdict.why != whyHidden &&
           prow->verdict.why == whyHidden && (!pwatch->fSelecting || prow->fSelected);
}

// Holds the lines of a window seen hidden for msHold, or, with hwndLead,
// with those of that window; FALSE when memory ran out.
static BOOL FHold(WATCH *pwatch, const WINDOWROW *prow, const WINDOWROW *prowBefore, const CHANGE *rgchange, int cchange,
                  HWND hwndLead)
{
    void *pv = PvGrow(pwatch->rgheld, &pwatch->cheldRoom, pwatch->cheld + 1, sizeof(HELD), 8);
    if (!pv)
        return FALSE;
    pwatch->rgheld = (HELD *)pv;
    pv = PvGrow(pwatch->rghwndSaidGone, &pwatch->chwndSaidGoneRoom, pwatch->chwndSaidGone + pwatch->cheld + 1,
                sizeof(HWND), 8);
    if (!pv)
        return FALSE;
    pwatch->rghwndSaidGone = (HWND *)pv;
    pv = PvGrow(pwatch->rgfollowed, &pwatch->cfollowedRoom, pwatch->cfollowed + pwatch->cheld + 1, sizeof(FOLLOWED), 8);
    if (!pv)
        return FALSE;
    pwatch->rgfollowed = (FOLLOWED *)pv;
    HELD *pheld = &pwatch->rgheld[pwatch->cheld];
    if (!FCopyRow(&pheld->rowBefore, prowBefore))
        return FALSE;
    if (!FCopyRow(&pheld->rowHidden, prow)) {
        free(pheld->rowBefore.wzTitle);
        return FALSE;
    }
    memcpy(pheld->rgchange, rgchange, (size_t)cchange * sizeof *rgchange);
    pheld->cchange = cchange;
    pheld->msUntil = GetTickCount64() + msHold;
    pheld->hwndLead = hwndLead;
    pwatch->cheld++;
    return TRUE;
}

// Says the held lines whose wait is over (with fAll, all of them): the
// window's going when it is gone, else its lines as seen hidden, each
// followed by the lines that wait with them.
static void SayHeldDue(WATCH *pwatch, BOOL fAll)
{
    ULONGLONG msNow = GetTickCount64();
    if (pwatch->cheld > 0)
        NoteTime(pwatch);
    for (int iheld = 0; iheld < pwatch->cheld;) {
        const HELD *pheld = &pwatch->rgheld[iheld];
        BOOL fLead = !pheld->hwndLead || IheldOf(pwatch, pheld->hwndLead) < 0;
        if (fLead && (fAll || pheld->msUntil <= msNow)) {
            SayHeld(pwatch, iheld, !IsWindow(pheld->rowHidden.hwnd));
            iheld = 0;
        } else {
            iheld++;
        }
    }
}

// Stops following a window, keeping the order of the others.
static void DropFollowed(WATCH *pwatch, int ifollowed)
{
    FOLLOWED *pfollowed = &pwatch->rgfollowed[ifollowed];
    free(pfollowed->rowListed.wzTitle);
    pwatch->cfollowed--;
    memmove(pfollowed, pfollowed + 1, (size_t)(pwatch->cfollowed - ifollowed) * sizeof *pfollowed);
}

// Says gone each window followed since it left the list hidden that has
// gone, as it was last listed; stops following those whose time is up, or
// with fAll every one.
static void SayFollowedGone(WATCH *pwatch, BOOL fAll)
{
    ULONGLONG msNow = GetTickCount64();
    BOOL fTimeNoted = FALSE;
    for (int ifollowed = 0; ifollowed < pwatch->cfollowed;) {
        FOLLOWED *pfollowed = &pwatch->rgfollowed[ifollowed];
        if (!IsWindow(pfollowed->rowListed.hwnd)) {
            if (!fTimeNoted)
                NoteTime(pwatch);
            fTimeNoted = TRUE;
            PrintGoneAfter(pwatch, &pfollowed->rowListed, TRUE);
        } else if (!fAll && msNow < pfollowed->msUntil) {
            ifollowed++;
            continue;
        }
        DropFollowed(pwatch, ifollowed);
    }
}

// Stops following a window that is listed again: its going, should it
// come, is said as any listed window's.
static void StopFollowing(WATCH *pwatch, HWND hwnd)
{
    for (int ifollowed = 0; ifollowed < pwatch->cfollowed; ifollowed++) {
        if (pwatch->rgfollowed[ifollowed].rowListed.hwnd == hwnd) {
            DropFollowed(pwatch, ifollowed);
            return;
        }
    }
}

// The window seen hidden whose lines the row's change is to wait with: its
// family's entry before, held or seen hidden in this look; else null.
static HWND HwndLeadOf(const WATCH *pwatch, const DESKTOPROWS *prows, const COMPARISON &comparison,
                       const WINDOWROW *prow, const WINDOWROW *prowBefore)
{
    if (!prowBefore || !FWalked(prowBefore) || !prowBefore->verdict.hwndEntry ||
        prowBefore->verdict.hwndEntry == prow->hwnd)
        return NULL;
    HWND hwndEntry = prowBefore->verdict.hwndEntry;
    int iheld = IheldOf(pwatch, hwndEntry);
    if (iheld >= 0)
        return pwatch->rgheld[iheld].hwndLead ? NULL : hwndEntry;
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prowEntry = &prows->rgrow[irow], *prowEntryBefore = comparison.rgrefBefore[irow].prow;
        if (prowEntry->hwnd == hwndEntry)
            return prowEntryBefore != prowEntry && FSeenHidden(pwatch, prowEntry, prowEntryBefore) && IsWindow(hwndEntry)
                       ? hwndEntry
                       : NULL;
    }
    return NULL;
}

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
        int iheld = IheldOf(pwatch, prowGone->hwnd);
        if (iheld >= 0)
            SayHeld(pwatch, iheld, TRUE);
        if (!FSaidGone(pwatch, prowGone->hwnd) && FShown(pwatch, prowGone))
            PrintGone(pwatch, prowGone);
    }
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        const WINDOWROW *prowBefore = comparison.rgrefBefore[irow].prow;
        if (prowBefore == prow)
            continue;
        CHANGE rgchange[cchangeMax];
        int output = pwatch->poptions->output;
        int cchange = !pwatch->fSelecting ? CchangeOfListed(output, prow, prowBefore, rgchange)
                      : prow->fSelected                 ? CchangeOfWatched(output, prow, prowBefore, rgchange)
                                                        : 0;
        int iheld = IheldOf(pwatch, prow->hwnd);
        if (cchange == 0) {
            // Seen again, and no longer hidden: it was hidden, not closed,
            // even when what shows of it is unchanged.
            if (iheld >= 0 && !pwatch->rgheld[iheld].hwndLead && prow->verdict.why != whyHidden)
                SayHeld(pwatch, iheld, !IsWindow(prow->hwnd));
            continue;
        }
        if (!IsWindow(prow->hwnd)) {
            comparison.rgfWent[irow] = TRUE;
            if (iheld >= 0)
                SayHeldNow(pwatch, iheld, TRUE);
            if (!FSaidGone(pwatch, prow->hwnd) && prowBefore && FShown(pwatch, prowBefore))
                PrintGone(pwatch, prowBefore);
            continue;
        }
        if (iheld >= 0)
            SayHeldNow(pwatch, iheld, FALSE);
        ReadPlaceOfRecord(pwatch, prow);
        BOOL fSeenHidden = FSeenHidden(pwatch, prow, prowBefore);
        HWND hwndLead = fSeenHidden ? NULL : HwndLeadOf(pwatch, prows, comparison, prow, prowBefore);
        if (fSeenHidden || hwndLead) {
            fOk = fOk && FHold(pwatch, prow, prowBefore, rgchange, cchange, hwndLead);
            continue;
        }
        if (FListed(prow))
            StopFollowing(pwatch, prow->hwnd);
        for (int ichange = 0; ichange < cchange; ichange++)
            PrintChange(pwatch, prow, rgchange[ichange]);
    }
    return fOk;
}

// Marks the rows of the windows selected; those watched before stay
// watched: a row read again in place keeps its mark, a row of a census
// takes that of its row before (rgrefBefore, each row's).
static void SelectWatched(WATCH *pwatch, DESKTOPROWS *prows, const ROWREF *rgrefBefore)
{
    SelectRows(prows, pwatch->poptions->psel, FALSE);
    for (int irow = 0; irow < prows->crow && pwatch->fSelecting; irow++) {
        const WINDOWROW *prowBefore = rgrefBefore[irow].prow;
        prows->rgrow[irow].fSelected |= prowBefore && prowBefore->fSelected;
    }
}

// What a look reads of where windows are: all of it of the windows
// watched, whose lines say its changes; none of the others, whose records
// read it as they are made.
static int PlacesOfWatch(const WATCH *pwatch)
{
    return pwatch->fSelecting ? placesAll : placesNone;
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
    BOOL fOk = TRUE;
    if (fFirst) {
        SelectRows(&rows, pwatch->poptions->psel, TRUE);
        NoteTime(pwatch);
        PrintFirst(pwatch, &rows);
        SayUnmatched(pwatch->poptions->psel, TRUE);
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
            NoteTime(pwatch);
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
    NoteTime(pwatch);
    for (int iGone = 0; iGone < rowsGone.crow; iGone++)
        rgrefGone[iGone].prow = &rowsGone.rgrow[iGone];
    COMPARISON comparison = {rgrefGone, rowsGone.crow, plook->rgrefBefore, plook->rgfWent};
    BOOL fOk = FPrintChanges(pwatch, prows, comparison);
    free(rgrefGone);
    return FDropWent(prows, plook->rgfWent) && fOk;
}

// A look at what the news names, and with fSlice at the next slice of the
// sweep, and the lines of what changed; FALSE when memory ran out.
static BOOL FLook(WATCH *pwatch, BOOL fSlice)
{
    LOOK look;
    ROWREADING reading = {NULL, FNeeded, pwatch, PlacesOfWatch(pwatch)};
    NoteForeground(pwatch, &reading);
    BOOL fOk = FLookAtNews(&pwatch->rows, &news, fSlice ? &pwatch->sweep : NULL, &reading, &look) &&
               FSayChanges(pwatch, &look);
    FlushOutput();
    FreeLook(&look);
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
    pwatch->sweep.cqSlice = CqOfPace(cq, GetTickCount64() - msStart);
    news.cnews = 0;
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
    if (!pwatch->fSelecting)
        AddNewsOfListed(pwatch);
    BOOL fOk = news.fOverflow ? FCensus(pwatch, FALSE) : FLook(pwatch, TRUE);
    pwatch->sweep.fSweeping &= !news.fOverflow;
    ULONGLONG msEnd = GetTickCount64(), msTook = msEnd - msStart;
    *pmsNext = msEnd + cSweepShare * msTook;
    if (!pwatch->sweep.fSweeping && *pmsNext < msEnd + pwatch->poptions->msInterval)
        *pmsNext = msEnd + pwatch->poptions->msInterval;
    if (pwatch->sweep.cqSliceRead > 0)
        pwatch->sweep.cqSlice = CqOfPace(pwatch->sweep.cqSliceRead, msTook);
    news.cnews = 0;
    news.fOverflow = FALSE;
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
    return pwatch->fSelecting || FOutputIsPipe() || pwatch->cfollowed > 0;
}

// When the loop is next due: the end, the next slice, the interval's tick,
// the end of the wait of held lines, or of the following of a window,
// whichever comes first.
static ULONGLONG MsNextDue(const WATCH *pwatch, ULONGLONG msEnd, ULONGLONG msCensus, ULONGLONG msTick)
{
    ULONGLONG msNext = msCensus < msTick || !FTicks(pwatch) ? msCensus : msTick;
    msNext = pwatch->poptions->msFor && msEnd < msNext ? msEnd : msNext;
    for (int iheld = 0; iheld < pwatch->cheld; iheld++)
        msNext = pwatch->rgheld[iheld].msUntil < msNext ? pwatch->rgheld[iheld].msUntil : msNext;
    for (int ifollowed = 0; ifollowed < pwatch->cfollowed; ifollowed++)
        msNext = pwatch->rgfollowed[ifollowed].msUntil < msNext ? pwatch->rgfollowed[ifollowed].msUntil : msNext;
    return msNext;
}

// Watches until stopped, the end or a failure; FALSE when memory ran out.
static BOOL FWatchUntilStopped(WATCH *pwatch)
{
    const WATCHOPTIONS *poptions = pwatch->poptions;
    ULONGLONG msEnd = GetTickCount64() + poptions->msFor;
    if (!FFirstCensus(pwatch))
        return FALSE;
    ULONGLONG msCensus = GetTickCount64() + poptions->msInterval, msTick = msCensus;
    while (!FOutputFailed()) {
        ULONGLONG msNow = GetTickCount64();
        ULONGLONG msNext = MsNextDue(pwatch, msEnd, msCensus, msTick);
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
            fWatchedRead = pwatch->fSelecting && FAddNewsOfWatched(pwatch);
            ProbeOutput();
            msTick = msNow + poptions->msInterval;
        }
        if (msNow >= msCensus || news.fOverflow) {
            if (!FSweepScheduled(pwatch, &msCensus))
                return FALSE;
            // A sweep in one slice reads the windows named too: the tick
            // comes with the next.
            msTick = pwatch->sweep.fSweeping ? msTick : msCensus;
        } else if (news.cnews > 0) {
            BOOL fOk = FLook(pwatch, FALSE);
            news.cnews = 0;
            if (!fOk)
                return FALSE;
            if (fWatchedRead)
                msCensus += cSweepShare * (GetTickCount64() - msNow);
        }
        SayHeldDue(pwatch, FALSE);
        SayFollowedGone(pwatch, FALSE);
        FlushOutput();
    }
    return TRUE;
}

int Watch(const WATCHOPTIONS *poptions)
{
    WATCH watch;
    memset(&watch, 0, sizeof watch);
    watch.poptions = poptions;
    watch.fSelecting = FSelecting(poptions->psel);
    news.cnews = 0;
    news.fOverflow = FALSE;
    hStop = CreateEventW(NULL, TRUE, FALSE, NULL);
    hFinished = CreateEventW(NULL, TRUE, FALSE, NULL);
    HWINEVENTHOOK rghook[4];
    int chook = CHookSet(rghook);
    SetConsoleCtrlHandler(StopOnCtrl, TRUE);

    BOOL fOk = hStop && hFinished && FWatchUntilStopped(&watch);
    for (int ihook = 0; ihook < chook; ihook++)
        UnhookWinEvent(rghook[ihook]);
    SayHeldDue(&watch, TRUE);
    SayFollowedGone(&watch, TRUE);
    EndPlaces();
    FreeRows(&watch.rows);
    free(watch.rgheld);
    free(watch.rghwndSaidGone);
    free(watch.rgfollowed);
    int status = FReportOutputFailure("switchwhy") ? 1 : 0;
    if (!fOk && status == 0) {
        ErrPrintf("switchwhy: out of memory: the watch stops\n");
        status = 1;
    }
    SetConsoleCtrlHandler(StopOnCtrl, FALSE);
    SetEvent(hFinished);
    return status;
}
