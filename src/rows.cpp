// Reads the desktop into switchwhy's rows. The census makes one pass of the
// rules for each window, as switchlist does; titles, classes, processes and
// cloaking are read after it, as switchlist reads its titles.
#include "rows.h"

#include <dwmapi.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "places.h"
#include "utf16.h"

// What the census builds as the window manager offers the windows.
struct CENSUS {
    DESKTOPROWS *prows;
    int read;
    int places;
    const ROWREADING *preading;
    int crowRoom;
    int cstep;
    int cstepRoom;
    BOOL fOutOfMemory;
};

// Where each pass notes its steps; a pass longer than this (owners hundreds
// deep) keeps only its first steps and counts the rest.
static const int cstepPassMax = 1024;
static SWITCHERSTEP rgstepPass[cstepPassMax];

void *PvGrow(void *pv, int *pcRoom, int cNeeded, size_t cb, int cFirst)
{
    if (cNeeded <= *pcRoom)
        return pv;
    int cNew = *pcRoom ? *pcRoom : cFirst;
    while (cNew < cNeeded) {
        if (cNew > INT32_MAX / 2)
            return NULL;
        cNew *= 2;
    }
    if ((size_t)cNew > SIZE_MAX / cb)
        return NULL;
    void *pvNew = realloc(pv, (size_t)cNew * cb);
    if (pvNew)
        *pcRoom = cNew;
    return pvNew;
}

// Appends a row for hwnd, zero-filled; null when no more memory could be had.
static WINDOWROW *ProwAppend(CENSUS *pcensus, HWND hwnd)
{
    DESKTOPROWS *prows = pcensus->prows;
    void *pv = PvGrow(prows->rgrow, &pcensus->crowRoom, prows->crow + 1, sizeof(WINDOWROW), 64);
    if (!pv)
        return NULL;
    prows->rgrow = (WINDOWROW *)pv;
    WINDOWROW *prow = &prows->rgrow[prows->crow++];
    memset(prow, 0, sizeof *prow);
    prow->hwnd = hwnd;
    return prow;
}

// Reads the facts of the rules for --desktop, in the order of a window line.
static void ReadRuleFacts(WINDOWROW *prow)
{
    HWND hwnd = prow->hwnd;
    prow->fVisible = IsWindowVisible(hwnd) != 0;
    prow->exstyle = (DWORD)GetWindowLongA(hwnd, GWL_EXSTYLE);
    prow->hwndOwner = GetWindow(hwnd, GW_OWNER);
    prow->hwndPopup = GetLastActivePopup(hwnd);
    prow->fGone = !GetWindowRect(hwnd, &prow->rect);
}

// Notes that the row's pass asked about hwnd, a window beside its own.
static void NoteAsked(WINDOWROW *prow, HWND hwnd)
{
    if (!hwnd || hwnd == prow->hwnd)
        return;
    for (int ihwnd = 0; ihwnd < prow->chwndAsked; ihwnd++) {
        if (prow->rghwndAsked[ihwnd] == hwnd)
            return;
    }
    if (prow->chwndAsked < chwndAskedMax)
        prow->rghwndAsked[prow->chwndAsked++] = hwnd;
    else
        prow->fAskedMore = TRUE;
}

// Keeps what the taskbar's rule needs of the pass's answers: the window's
// visibility, its style, whether its rectangle showed it had gone and, when the
// walk up asked, its owner; and which other windows the pass asked about.
static void NotePassFacts(WINDOWROW *prow, const SWITCHERSTEP *rgstep, int cstep)
{
    for (int istep = 0; istep < cstep; istep++) {
        const SWITCHERSTEP &step = rgstep[istep];
        NoteAsked(prow, step.hwnd);
        if (step.query == queryVisible)
            prow->fVisible = step.dwAnswer != 0;
        else if (step.query == queryRect)
            prow->fGone = !step.dwAnswer;
        else if (step.query == queryExStyle)
            prow->exstyle = step.dwAnswer;
        else if (step.query == queryOwner && step.hwnd == prow->hwnd && !prow->fOwnerOfPass) {
            prow->fOwnerOfPass = TRUE;
            prow->hwndOwnerOfPass = step.hwndAnswer;
        }
    }
}

// Forgets what a pass before found, for a pass again over the same row.
static void ForgetPass(WINDOWROW *prow)
{
    prow->fVisible = FALSE;
    prow->exstyle = 0;
    prow->fGone = FALSE;
    prow->fOwnerOfPass = FALSE;
    prow->hwndOwnerOfPass = NULL;
    prow->fOwnerAfter = FALSE;
    prow->hwndOwnerAfter = NULL;
    prow->chwndAsked = 0;
    prow->fAskedMore = FALSE;
}

// One pass of the rules over the row's window, its steps kept for --steps;
// FALSE when they could not be.
static BOOL FPassRules(CENSUS *pcensus, WINDOWROW *prow)
{
    SWITCHERLOG log = {rgstepPass, cstepPassMax, 0};
    ForgetPass(prow);
    ExplainSwitcherWindow(prow->hwnd, &prow->verdict, &log);
    int cstepKept = log.cstep < cstepPassMax ? log.cstep : cstepPassMax;
    NotePassFacts(prow, rgstepPass, cstepKept);
    prow->fAskedMore |= log.cstep > cstepKept;
    prow->cstepMade = log.cstep;
    if (pcensus->read != readSteps)
        return TRUE;
    DESKTOPROWS *prows = pcensus->prows;
    void *pv = PvGrow(prows->rgstep, &pcensus->cstepRoom, pcensus->cstep + cstepKept, sizeof(SWITCHERSTEP), 1024);
    if (!pv)
        return FALSE;
    prows->rgstep = (SWITCHERSTEP *)pv;
    memcpy(&prows->rgstep[pcensus->cstep], rgstepPass, (size_t)cstepKept * sizeof(SWITCHERSTEP));
    prow->istepFirst = pcensus->cstep;
    prow->cstepKept = cstepKept;
    pcensus->cstep += cstepKept;
    return TRUE;
}

// The census: one row per window, with its verdict, or for --desktop the
// facts the verdict rests on. It stops when a row cannot be kept, so that
// it asks nothing more.
static BOOL CALLBACK RecordWindowProc(HWND hwnd, LPARAM lParam)
{
    CENSUS *pcensus = (CENSUS *)lParam;
    WINDOWROW *prow = ProwAppend(pcensus, hwnd);
    if (prow && pcensus->read == readFacts)
        ReadRuleFacts(prow);
    else if (!prow || !FPassRules(pcensus, prow))
        pcensus->fOutOfMemory = TRUE;
    return !pcensus->fOutOfMemory;
}

// The ANSI form of text as an output of bytes shows it: a character that
// the code page lacks is '?', not the nearest that it has, so that a
// snapshot replays as it was read. sz has room for cchAnsiPerUnit bytes for
// each unit of wz, so it holds the form whole.
static void AnsiOfWide(const WCHAR *wz, char *sz, size_t cch)
{
    if (CchAnsiOfWide(wz, -1, sz, (int)cch) == 0)
        sz[0] = '\0';
}

// Takes the name of the process that another row of the same process has.
static void TakeProcessOf(WINDOWROW *prow, const WINDOWROW *prowNamed)
{
    prow->fProcess = prowNamed->fProcess;
    memcpy(prow->szProcess, prowNamed->szProcess, sizeof prow->szProcess);
    memcpy(prow->wzProcess, prowNamed->wzProcess, sizeof prow->wzProcess);
}

// Reads the window's title as the window manager holds it, whole however
// long, onto the heap: a title that fills the buffer may go on, so its
// length is asked and it is read again into one with room for more, until
// one has. FALSE when no memory could be had.
static BOOL FReadWideTitle(HWND hwnd, WCHAR **pwzTitle)
{
    WCHAR wzShort[256], *wzLong = NULL;
    size_t cwchRoom = sizeof wzShort / sizeof(WCHAR);
    int cwch = GetWindowTextW(hwnd, wzShort, (int)cwchRoom);
    while (cwch > 0 && (size_t)cwch + 1 >= cwchRoom) {
        int cwchLength = GetWindowTextLengthW(hwnd);
        size_t cwchNeeded = cwchLength > 0 ? (size_t)cwchLength + 2 : 0;
        cwchRoom = cwchNeeded > cwchRoom ? cwchNeeded : 2 * cwchRoom;
        WCHAR *wzNew = cwchRoom <= INT32_MAX ? (WCHAR *)realloc(wzLong, cwchRoom * sizeof(WCHAR)) : NULL;
        if (!wzNew) {
            free(wzLong);
            return FALSE;
        }
        wzLong = wzNew;
        cwch = GetWindowTextW(hwnd, wzLong, (int)cwchRoom);
    }
    size_t cwchTitle = cwch > 0 ? (size_t)cwch : 0;
    WCHAR *wzTitle = (WCHAR *)malloc((cwchTitle + 1) * sizeof(WCHAR));
    if (wzTitle) {
        memcpy(wzTitle, wzLong ? wzLong : wzShort, cwchTitle * sizeof(WCHAR));
        wzTitle[cwchTitle] = 0;
    }
    free(wzLong);
    *pwzTitle = wzTitle;
    return wzTitle != NULL;
}

// Reads the window's class as the window manager holds it, whole, and its
// ANSI form.
static void ReadClass(WINDOWROW *prow)
{
    if (GetClassNameW(prow->hwnd, prow->wzClass, sizeof prow->wzClass / sizeof(WCHAR)) == 0)
        prow->wzClass[0] = 0;
    AnsiOfWide(prow->wzClass, prow->szClass, sizeof prow->szClass);
}

// Reads the title as switchlist reads it: empty for a window gone,
// whatever the failed call left in the buffer (Wine leaves bytes of no
// meaning there), by the length the call gives.
static void ReadAnsiTitle(WINDOWROW *prow)
{
    int cch = GetWindowTextA(prow->hwnd, prow->szTitle, sizeof prow->szTitle);
    prow->szTitle[cch > 0 && cch < (int)sizeof prow->szTitle ? cch : 0] = '\0';
}

// Reads both forms of the title, the ANSI one only when the title the
// window manager holds is not wzKnown, whose ANSI form is szKnown: one is
// made of the other, so while that is what it was, so is the other; and
// says in *pfSame whether it is. FALSE when memory ran out.
static BOOL FReadTitles(WINDOWROW *prow, const WCHAR *wzKnown, const char *szKnown, BOOL *pfSame)
{
    if (!wzKnown)
        ReadAnsiTitle(prow);
    WCHAR *wzTitle;
    if (!FReadWideTitle(prow->hwnd, &wzTitle))
        return FALSE;
    *pfSame = wzKnown && FSameWide(wzTitle, wzKnown);
    if (*pfSame)
        memmove(prow->szTitle, szKnown, sizeof prow->szTitle);
    else if (wzKnown)
        ReadAnsiTitle(prow);
    // The ANSI form of no title is none: a window gone as its titles are
    // read has neither, whatever the ANSI call gave (under Wine, the bytes
    // of a freed buffer, with their length).
    if (wzTitle[0] == 0)
        prow->szTitle[0] = '\0';
    free(prow->wzTitle);
    prow->wzTitle = wzTitle;
    return TRUE;
}

// Class, process id and image name: those of prowKnown, the same window
// read before, or read now.
static void ReadLastingFacts(WINDOWROW *prow, const WINDOWROW *prowKnown)
{
    if (prowKnown == prow)
        return;
    if (prowKnown) {
        memcpy(prow->szClass, prowKnown->szClass, sizeof prow->szClass);
        memcpy(prow->wzClass, prowKnown->wzClass, sizeof prow->wzClass);
        prow->fPid = prowKnown->fPid;
        prow->pid = prowKnown->pid;
        TakeProcessOf(prow, prowKnown);
        return;
    }
    ReadClass(prow);
    DWORD pid = 0;
    prow->fPid = GetWindowThreadProcessId(prow->hwnd, &pid) != 0;
    prow->pid = prow->fPid ? pid : 0;
}

// Reads what every output shows beside the rules: with fText, title and
// cloaking, else none; and class and process id, or those of prowKnown,
// the same window read before (the row itself, when it is read again in
// place), whose match stands while its title is the same. A window gone
// since the census reads as untitled and of no class, its process unknown.
// With fText, where it is too: read now with placesAll, else as it was
// last known, of prowKnown. FALSE when memory ran out.
static BOOL FReadWindowFacts(WINDOWROW *prow, const WINDOWROW *prowKnown, BOOL fText, int places)
{
    BOOL fTextKnown = prowKnown && prowKnown->fText, fSameTitle = FALSE;
    int match = prowKnown ? prowKnown->match : matchUnknown;
    unsigned uMatchStamp = prowKnown ? prowKnown->uMatchStamp : 0;
    prow->fText = fText;
    if (fText && !FReadTitles(prow, fTextKnown ? WzTitleOf(prowKnown) : NULL, prowKnown ? prowKnown->szTitle : NULL,
                              &fSameTitle))
        return FALSE;
    prow->match = !fText || fSameTitle ? match : matchUnknown;
    prow->uMatchStamp = uMatchStamp;
    if (!fText) {
        free(prow->wzTitle);
        prow->wzTitle = NULL;
        prow->szTitle[0] = '\0';
    }
    ReadLastingFacts(prow, prowKnown);
    prow->cloaked = cloakedNo;
    prow->dwCloaked = 0;
    if (!fText) {
        memset(&prow->place, 0, sizeof prow->place);
        return TRUE;
    }
    DWORD dwCloaked = 0;
    HRESULT hr = DwmGetWindowAttribute(prow->hwnd, DWMWA_CLOAKED, &dwCloaked, sizeof dwCloaked);
    prow->cloaked = FAILED(hr) ? cloakedUnknown : dwCloaked ? cloakedYes : cloakedNo;
    prow->dwCloaked = SUCCEEDED(hr) ? dwCloaked : 0;
    if (places == placesAll)
        ReadPlaceOf(prow->hwnd, &prow->place);
    else if (prowKnown)
        prow->place = prowKnown->place;
    return TRUE;
}

// The shell's documented rule: a visible window that is not owned has a
// button; WS_EX_TOOLWINDOW keeps an unowned window off the taskbar, and
// WS_EX_APPWINDOW puts a visible window on it even when owned. Nothing says
// which of the two styles wins when both are set.
static BOOL FTaskbarNeedsOwner(const WINDOWROW *prow)
{
    return prow->fText && prow->fVisible && !prow->fGone && prow->fPid &&
           !(prow->exstyle & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW));
}

static int TaskbarOfRow(const WINDOWROW *prow)
{
    BOOL fTool = (prow->exstyle & WS_EX_TOOLWINDOW) != 0, fApp = (prow->exstyle & WS_EX_APPWINDOW) != 0;
    if (!prow->fVisible)
        return taskbarNotVisible;
    if (prow->fGone || !prow->fPid)
        return taskbarGone;
    if (fTool && fApp)
        return taskbarBothStyles;
    if (fApp)
        return taskbarAppWindow;
    if (fTool)
        return taskbarTool;
    return HwndOwnerOfRow(prow) ? taskbarOwned : taskbarUnowned;
}

// Reads the owner that the pass did not, where the taskbar's rule needs it
// or (readSteps) to find the windows each window owns; then the taskbar
// button.
static void ReadOwnerOf(WINDOWROW *prow, int read)
{
    if (read == readSteps || (FTaskbarNeedsOwner(prow) && !prow->fOwnerOfPass)) {
        prow->hwndOwnerAfter = GetWindow(prow->hwnd, GW_OWNER);
        prow->fOwnerAfter = TRUE;
    }
    prow->taskbar = TaskbarOfRow(prow);
}

// Room for a key for every row; null when no memory could be had.
static ROWKEY *RgkeyForRows(const DESKTOPROWS *prows)
{
    return (ROWKEY *)malloc((size_t)(prows->crow ? prows->crow : 1) * sizeof(ROWKEY));
}

// Fills rgkey with the keys of the rows that fKeyed picks, sorted; how many.
static int CkeyFill(const DESKTOPROWS *prows, BOOL (*fKeyed)(const WINDOWROW *, uintptr_t *), ROWKEY *rgkey)
{
    int ckey = 0;
    uintptr_t key;
    for (int irow = 0; irow < prows->crow; irow++) {
        if (fKeyed(&prows->rgrow[irow], &key))
            rgkey[ckey++] = ROWKEY{key, irow};
    }
    SortKeys(rgkey, ckey);
    return ckey;
}

static BOOL FKeyedByHwnd(const WINDOWROW *prow, uintptr_t *pkey)
{
    *pkey = (uintptr_t)prow->hwnd;
    return TRUE;
}

static BOOL FKeyedByFamily(const WINDOWROW *prow, uintptr_t *pkey)
{
    *pkey = (uintptr_t)prow->verdict.hwndOwner;
    return FWalked(prow);
}

static BOOL FKeyedByOwner(const WINDOWROW *prow, uintptr_t *pkey)
{
    *pkey = (uintptr_t)prow->hwndOwnerAfter;
    return prow->fOwnerAfter && prow->hwndOwnerAfter;
}

BOOL FIndexRowsByHwnd(DESKTOPROWS *prows)
{
    if (!prows->rgkeyByHwnd && !(prows->rgkeyByHwnd = RgkeyForRows(prows)))
        return FALSE;
    CkeyFill(prows, FKeyedByHwnd, prows->rgkeyByHwnd);
    return TRUE;
}

// Builds the index by handle and, with fFamilies, those of the families and
// the owners; FALSE when memory ran out.
static BOOL FIndexRows(DESKTOPROWS *prows, BOOL fFamilies)
{
    if (!FIndexRowsByHwnd(prows))
        return FALSE;
    if (!fFamilies)
        return TRUE;
    prows->rgkeyByFamily = RgkeyForRows(prows);
    prows->rgkeyByOwner = RgkeyForRows(prows);
    if (!prows->rgkeyByFamily || !prows->rgkeyByOwner)
        return FALSE;
    prows->ckeyFamily = CkeyFill(prows, FKeyedByFamily, prows->rgkeyByFamily);
    prows->ckeyOwner = CkeyFill(prows, FKeyedByOwner, prows->rgkeyByOwner);
    return TRUE;
}

int IrowOfHwnd(const DESKTOPROWS *prows, HWND hwnd)
{
    int ckey;
    const ROWKEY *pkey = PkeyFind(prows->rgkeyByHwnd, prows->crow, (uintptr_t)hwnd, &ckey);
    return pkey ? pkey->irow : -1;
}

// Names the image of the row's process: its file name without the folder.
// FALSE when the process cannot be opened (an elevated one, say) or named.
static BOOL FNameProcess(WINDOWROW *prow)
{
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, prow->pid);
    if (!hProcess)
        return FALSE;
    WCHAR wzPath[MAX_PATH];
    DWORD cchPath = MAX_PATH;
    BOOL fOk = QueryFullProcessImageNameW(hProcess, 0, wzPath, &cchPath);
    CloseHandle(hProcess);
    if (!fOk)
        return FALSE;
    wzPath[cchPath < MAX_PATH ? cchPath : MAX_PATH - 1] = 0;
    const WCHAR *wzName = wzPath;
    for (const WCHAR *pwch = wzPath; *pwch; pwch++) {
        if (*pwch == '\\' || *pwch == '/')
            wzName = pwch + 1;
    }
    memcpy(prow->wzProcess, wzName, (CwchOf(wzName) + 1) * sizeof(WCHAR));
    AnsiOfWide(prow->wzProcess, prow->szProcess, sizeof prow->szProcess);
    return TRUE;
}

static BOOL FKeyedByPid(const WINDOWROW *prow, uintptr_t *pkey)
{
    *pkey = prow->pid;
    return prow->fPid && !prow->fProcessKnown;
}

// Names the process of each row that has not its name from the census
// before, opening every process once however many windows it has: the rows
// are taken in order of their process ids, sorted in rgkey, a buffer of a
// key for each row.
static void NameProcesses(DESKTOPROWS *prows, ROWKEY *rgkey)
{
    int ckey = CkeyFill(prows, FKeyedByPid, rgkey);
    for (int i = 0; i < ckey;) {
        WINDOWROW *prowFirst = &prows->rgrow[rgkey[i].irow];
        prowFirst->fProcess = FNameProcess(prowFirst);
        for (i++; i < ckey && rgkey[i].key == prowFirst->pid; i++) {
            TakeProcessOf(&prows->rgrow[rgkey[i].irow], prowFirst);
        }
    }
}

// Gives each listed row its line in switchlist's report, and each family row
// whether its family's entry is listed.
static void PlaceRows(DESKTOPROWS *prows)
{
    int cListed = 0;
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        prow->iPosition = prow->verdict.why == whyListed ? cListed++ : -1;
    }
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        int irowEntry = prow->verdict.why == whyFamily ? IrowOfHwnd(prows, prow->verdict.hwndEntry) : -1;
        prow->fEntryListed = irowEntry >= 0 && prows->rgrow[irowEntry].verdict.why == whyListed;
    }
}

// Everything read after the census; FALSE when memory ran out.
static BOOL FReadAfterCensus(DESKTOPROWS *prows, int read, int places, const ROWREADING *preading)
{
    const DESKTOPROWS *prowsBefore = preading ? preading->prowsBefore : NULL;
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        int irowBefore = prowsBefore ? IrowOfHwnd(prowsBefore, prow->hwnd) : -1;
        const WINDOWROW *prowKnown = irowBefore >= 0 ? &prowsBefore->rgrow[irowBefore] : NULL;
        prow->fProcessKnown = prowKnown != NULL;
        BOOL fText = !preading || !preading->pfnNeeded || preading->pfnNeeded(prow, prowKnown, preading->pv);
        if (!FReadWindowFacts(prow, prowKnown, fText, places))
            return FALSE;
    }
    for (int irow = 0; irow < prows->crow && read != readFacts; irow++)
        ReadOwnerOf(&prows->rgrow[irow], read);
    prows->rgkeyByHwnd = RgkeyForRows(prows);
    if (!prows->rgkeyByHwnd)
        return FALSE;
    NameProcesses(prows, prows->rgkeyByHwnd);
    if (!FIndexRows(prows, read == readSteps))
        return FALSE;
    if (read != readFacts)
        PlaceRows(prows);
    return TRUE;
}

// The census, and what is read after it.
static BOOL FReadDesktop(int read, int places, const ROWREADING *preading, DESKTOPROWS *prows)
{
    memset(prows, 0, sizeof *prows);
    CENSUS census = {prows, read, places, preading, 0, 0, 0, FALSE};
    EnumWindows(RecordWindowProc, (LPARAM)&census);
    if (!census.fOutOfMemory && FReadAfterCensus(prows, read, places, preading))
        return TRUE;
    FreeRows(prows);
    return FALSE;
}

BOOL FReadRows(int read, int places, DESKTOPROWS *prows)
{
    if (places != placesNone)
        BeginPlaces();
    return FReadDesktop(read, places, NULL, prows);
}

BOOL FReadRowsAgain(const ROWREADING *preading, DESKTOPROWS *prows)
{
    return FReadDesktop(readVerdicts, preading->places, preading, prows);
}

void PassRulesAgain(WINDOWROW *prow)
{
    CENSUS census = {NULL, readVerdicts, placesNone, NULL, 0, 0, 0, FALSE};
    FPassRules(&census, prow);
}

BOOL FReadRowAgain(WINDOWROW *prow, int reread, BOOL fText, int places)
{
    prow->fProcessKnown = reread != rereadWhole;
    if (reread == rereadNone)
        return TRUE;
    if (!FReadWindowFacts(prow, reread == rereadWhole ? NULL : prow, fText, places))
        return FALSE;
    ReadOwnerOf(prow, readVerdicts);
    return TRUE;
}

BOOL FReadRowOfWindow(HWND hwnd, int places, WINDOWROW *prow)
{
    memset(prow, 0, sizeof *prow);
    prow->hwnd = hwnd;
    PassRulesAgain(prow);
    if (!FReadRowAgain(prow, rereadWhole, TRUE, places))
        return FALSE;
    DESKTOPROWS rows;
    memset(&rows, 0, sizeof rows);
    rows.rgrow = prow;
    rows.crow = 1;
    ROWKEY key;
    NameProcesses(&rows, &key);
    prow->iPosition = -1;
    return TRUE;
}

BOOL FPlaceRowsAgain(DESKTOPROWS *prows)
{
    ROWKEY *rgkey = RgkeyForRows(prows);
    if (!rgkey)
        return FALSE;
    NameProcesses(prows, rgkey);
    free(rgkey);
    PlaceRows(prows);
    return TRUE;
}

BOOL FCopyRow(WINDOWROW *prowTo, const WINDOWROW *prowFrom)
{
    *prowTo = *prowFrom;
    prowTo->wzTitle = NULL;
    if (!prowFrom->wzTitle)
        return TRUE;
    size_t cb = (CwchOf(prowFrom->wzTitle) + 1) * sizeof(WCHAR);
    prowTo->wzTitle = (WCHAR *)malloc(cb);
    if (prowTo->wzTitle)
        memcpy(prowTo->wzTitle, prowFrom->wzTitle, cb);
    return prowTo->wzTitle != NULL;
}

void FreeRows(DESKTOPROWS *prows)
{
    for (int irow = 0; irow < prows->crow; irow++)
        free(prows->rgrow[irow].wzTitle);
    free(prows->rgrow);
    free(prows->rgstep);
    free(prows->rgkeyByHwnd);
    free(prows->rgkeyByFamily);
    free(prows->rgkeyByOwner);
    memset(prows, 0, sizeof *prows);
}

BOOL FWalked(const WINDOWROW *prow)
{
    return prow->verdict.why == whyListed || prow->verdict.why == whyFamily;
}

const WCHAR *WzTitleOf(const WINDOWROW *prow)
{
    static const WCHAR wzNone[] = {0};
    return prow->wzTitle ? prow->wzTitle : wzNone;
}

HWND HwndOwnerOfRow(const WINDOWROW *prow)
{
    return prow->fOwnerOfPass ? prow->hwndOwnerOfPass : prow->hwndOwnerAfter;
}

BOOL FTaskbarButton(int taskbar)
{
    return taskbar == taskbarAppWindow || taskbar == taskbarUnowned;
}
