// The watch's lines: what changed of a row, in words for people and as a
// code for scripts, and the line that says it, with the time of the look
// that saw it.
#include "lines.h"

#include <stdio.h>
#include <string.h>

#include "json.h"
#include "output.h"
#include "places.h"
#include "table.h"
#include "text.h"
#include "utf16.h"

BOOL FListed(const WINDOWROW *prow)
{
    return prow->verdict.why == whyListed;
}

BOOL FRecordsForScripts(const WATCHLINES *plines)
{
    return plines->output == watchTsv || plines->output == watchJson;
}

BOOL FShown(const WATCHLINES *plines, const WINDOWROW *prow)
{
    return !plines->fSelecting ? FListed(prow) : prow->fSelected;
}

void NoteTimeOfLines(WATCHLINES *plines)
{
    NoteTimeOfLinesBefore(plines, 0);
}

void NoteTimeOfLinesBefore(WATCHLINES *plines, ULONGLONG msAgo)
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    FILETIME ft;
    if (msAgo > 0 && SystemTimeToFileTime(&st, &ft)) {
        ULONGLONG t = ((ULONGLONG)ft.dwHighDateTime << 32 | ft.dwLowDateTime) - msAgo * 10000;
        ft.dwLowDateTime = (DWORD)t;
        ft.dwHighDateTime = (DWORD)(t >> 32);
        FileTimeToSystemTime(&ft, &st);
    }
    char szTime[sizeof plines->szTime];
    if (plines->output == watchPeople)
        snprintf(szTime, sizeof szTime, "%02u:%02u:%02u.%03u", st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    else
        snprintf(szTime, sizeof szTime, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", st.wYear, st.wMonth, st.wDay, st.wHour,
                 st.wMinute, st.wSecond, st.wMilliseconds);
    memcpy(plines->szTime, szTime, sizeof szTime);
}

void PrintLinesHeader(const WATCHLINES *plines)
{
    if (plines->output == watchTsv)
        PrintTsvHeader("time\tchange\t", "\theld_ms");
}

void PrintChange(const WATCHLINES *plines, const WINDOWROW *prow, const CHANGE &change)
{
    PrintChangeHeld(plines, prow, change, FALSE, 0);
}

// What a record has before its row's fields, and after them: held_ms, in
// --tsv always, in JSON of the foreground's records.
static void FormatRecordEnds(const WATCHLINES *plines, const CHANGE &change, BOOL fHeld, ULONGLONG msHeld,
                             char *szBefore, size_t cchBefore, char *szAfter, size_t cchAfter)
{
    char szHeld[24];
    FormatDecimal(msHeld, szHeld, sizeof szHeld);
    if (plines->output == watchTsv) {
        snprintf(szBefore, cchBefore, "%s\t%s\t", plines->szTime, change.szCode);
        snprintf(szAfter, cchAfter, "\t%s", fHeld ? szHeld : "");
        return;
    }
    snprintf(szBefore, cchBefore, "\"time\": \"%s\", \"change\": \"%s\", ", plines->szTime, change.szCode);
    snprintf(szAfter, cchAfter, "%s%s", plines->fForeground ? ", \"held_ms\": " : "",
             !plines->fForeground ? "" : fHeld ? szHeld : "null");
}

void PrintNoWindowHeld(const WATCHLINES *plines, const CHANGE &change, BOOL fHeld, ULONGLONG msHeld)
{
    char szBefore[96], szAfter[48];
    if (plines->output == watchSilent)
        return;
    FormatRecordEnds(plines, change, fHeld, msHeld, szBefore, sizeof szBefore, szAfter, sizeof szAfter);
    if (plines->output == watchTsv)
        PrintTsvNoRow(szBefore, szAfter);
    else
        OutPrintf("{%s\"hwnd\": null%s}\n", szBefore, szAfter);
}

void PrintChangeHeld(const WATCHLINES *plines, const WINDOWROW *prow, const CHANGE &change, BOOL fHeld,
                     ULONGLONG msHeld)
{
    char szBefore[96], szAfter[48];
    if (plines->output != watchPeople)
        FormatRecordEnds(plines, change, fHeld, msHeld, szBefore, sizeof szBefore, szAfter, sizeof szAfter);
    switch (plines->output) {
    case watchTsv:
        PrintTsvRow(prow, szBefore, szAfter);
        break;
    case watchJson:
        PrintJsonRow(prow, szBefore, szAfter);
        OutPrintf("\n");
        break;
    case watchSilent:
        break;
    default: {
        char szHwnd[16];
        FormatHwnd(prow->hwnd, szHwnd, sizeof szHwnd);
        OutPrintf("%s  %s  %s", plines->szTime, szHwnd, change.szWords);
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

void StateChange(const WINDOWROW *prow, const char *szCode, const char *szLead, CHANGE *pchange)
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

// The changes of a row as they are found, in the order their lines come.
struct CHANGES {
    CHANGE *rgchange;
    int cchange;
};

// Adds a change of the code, its words for the caller to write.
static char *SzWordsOfChangeAdded(CHANGES *pchanges, const char *szCode)
{
    CHANGE *pchange = &pchanges->rgchange[pchanges->cchange++];
    pchange->szCode = szCode;
    return pchange->szWords;
}

static const size_t cchWords = sizeof(CHANGE::szWords);

// The changes of the text a line shows: the title, then the cloaking, its
// words after szCloaked.
static void AddChangesOfText(int output, const WINDOWROW *prow, const WINDOWROW *prowBefore, const char *szCloaked,
                             CHANGES *pchanges)
{
    if (!FSameTitle(output, prow, prowBefore))
        snprintf(SzWordsOfChangeAdded(pchanges, "title"), cchWords, "retitled");
    if (!FSameCloaking(prow, prowBefore)) {
        char sz[64];
        FormatCloakedWords(prow, sz, sizeof sz);
        snprintf(SzWordsOfChangeAdded(pchanges, "cloak"), cchWords, "%s%s", szCloaked, sz);
    }
}

// The changes of a listed window, or of one that enters or leaves the list.
static void AddChangesOfListed(int output, const WINDOWROW *prow, const WINDOWROW *prowBefore, CHANGES *pchanges)
{
    BOOL fWasListed = prowBefore && FListed(prowBefore);
    if (FListed(prow) && !fWasListed) {
        snprintf(SzWordsOfChangeAdded(pchanges, "enter"), cchWords, "enters at %d", prow->iPosition);
    } else if (!FListed(prow) && fWasListed) {
        char sz[64];
        FormatWhyWords(prow, sz, sizeof sz);
        snprintf(SzWordsOfChangeAdded(pchanges, "leave"), cchWords, "leaves: %s", sz);
    } else if (FListed(prow)) {
        AddChangesOfText(output, prow, prowBefore, "cloaked ", pchanges);
    }
}

// The changes of where a watched window is: its show state, its monitor,
// its virtual desktop and whether it is the foreground window, a line each
// in that order; never its rectangle alone.
static void AddChangesOfPlace(const WINDOWROW *prow, const WINDOWROW *prowBefore, CHANGES *pchanges)
{
    const WINDOWPLACE *pplace = &prow->place, *pplaceBefore = &prowBefore->place;
    if (pplace->show != pplaceBefore->show)
        snprintf(SzWordsOfChangeAdded(pchanges, "show"), cchWords, "now %s", SzShow(pplace->show));
    if (pplace->fMonitor != pplaceBefore->fMonitor ||
        (pplace->fMonitor && !FSameWide(pplace->wzMonitor, pplaceBefore->wzMonitor))) {
        char szMonitor[160];  // cut, at a whole character, where its words would be
        FormatMonitorName(pplace->wzMonitor, szMonitor, sizeof szMonitor);
        snprintf(SzWordsOfChangeAdded(pchanges, "monitor"), cchWords, "now on %s",
                 pplace->fMonitor ? szMonitor : "no monitor");
    }
    if ((pplace->fDesktop || pplaceBefore->fDesktop) && !FSameDesktop(pplace, pplaceBefore)) {
        char szDesktop[64];
        FormatDesktopOf(prow, szDesktop, sizeof szDesktop);
        snprintf(SzWordsOfChangeAdded(pchanges, "desktop"), cchWords, "now on virtual desktop %s", szDesktop);
    }
    if (pplace->fForeground != pplaceBefore->fForeground)
        snprintf(SzWordsOfChangeAdded(pchanges, "foreground"), cchWords, "%s",
                 pplace->fForeground ? "now the foreground window" : "no longer the foreground window");
}

// The changes of a watched window: one for each of its verdict, the window
// its walk up stops at, its taskbar button, its title and its cloaking that
// changed (the title before the cloaking, as for the list); or, for a
// window watched from now on, its whole state.
static void AddChangesOfWatched(int output, const WINDOWROW *prow, const WINDOWROW *prowBefore, CHANGES *pchanges)
{
    if (!prowBefore || !prowBefore->fSelected) {
        StateChange(prow, "appear", "appears: ", &pchanges->rgchange[pchanges->cchange++]);
        return;
    }
    char sz[64];
    if (!FSameVerdict(prow, prowBefore)) {
        FormatVerdict(prow, sz, sizeof sz);
        snprintf(SzWordsOfChangeAdded(pchanges, "verdict"), cchWords, "now %s", sz);
    }
    if (FWalked(prow) && FWalked(prowBefore) && prow->verdict.hwndOwner != prowBefore->verdict.hwndOwner) {
        FormatHwnd(prow->verdict.hwndOwner, sz, sizeof sz);
        snprintf(SzWordsOfChangeAdded(pchanges, "owner"), cchWords, "its walk up now stops at %s", sz);
    }
    if (strcmp(SzTaskbar(prow->taskbar), SzTaskbar(prowBefore->taskbar)) != 0)
        snprintf(SzWordsOfChangeAdded(pchanges, "taskbar"), cchWords, "taskbar now %s", SzTaskbar(prow->taskbar));
    AddChangesOfText(output, prow, prowBefore, "cloaked now ", pchanges);
    if (prow->place.fKnown && prowBefore->place.fKnown)
        AddChangesOfPlace(prow, prowBefore, pchanges);
}

void PrintGone(const WATCHLINES *plines, const WINDOWROW *prowBefore, BOOL fLeft)
{
    CHANGE change = {"gone", ""};
    snprintf(change.szWords, sizeof change.szWords, "%s", plines->fSelecting || fLeft ? "gone" : "leaves: gone");
    PrintChange(plines, prowBefore, change);
}

int CchangeOf(const WATCHLINES *plines, const WINDOWROW *prow, const WINDOWROW *prowBefore, CHANGE *rgchange)
{
    CHANGES changes = {rgchange, 0};
    if (!plines->fSelecting)
        AddChangesOfListed(plines->output, prow, prowBefore, &changes);
    else if (prow->fSelected)
        AddChangesOfWatched(plines->output, prow, prowBefore, &changes);
    else if (prowBefore && prowBefore->fSelected)
        snprintf(SzWordsOfChangeAdded(&changes, "unmatch"), cchWords, "no longer matches");
    return changes.cchange;
}
