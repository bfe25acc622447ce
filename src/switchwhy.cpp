// switchwhy: every top-level window, in enumeration order, with whether the
// task switcher offers it and why, decided by the rules that switchlist
// follows; or, with --desktop, the live desktop as a desktop file that the
// simulated window manager replays.
#include <windows.h>
#include <dwmapi.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "output.h"
#include "switcher.h"

enum { formatTable, formatTsv, formatDesktop, formatHelp };

// What switchwhy learns of one window.
struct WINDOWROW {
    HWND hwnd;

    // The table and --tsv: one pass of the rules, and what follows from it.
    SWITCHERVERDICT verdict;
    int iPosition;       // its line in switchlist's report, or -1
    BOOL fEntryListed;   // for whyFamily: whether the family's entry is listed

    // --desktop: the facts that the rules query, read once each.
    BOOL fVisible;
    DWORD exstyle;
    HWND hwndOwner;
    HWND hwndPopup;
    RECT rect;
    BOOL fGone;              // no rectangle could be read: the window has gone
    HWND hwndOwnerDropped;   // an owner or pop-up that the desktop file cannot
    HWND hwndPopupDropped;   // name, because the desktop changed while read

    // Every format.
    BOOL fPid;       // whether the window's process could be read
    DWORD pid;
    BOOL fProcess;   // whether that process could be opened and named
    char szProcess[MAX_PATH];
    char chCloaked;  // 'y' cloaked, 'n' not, '?' the desktop cannot say
    char szClass[256];
    char szTitle[256];
};

// The rows, in enumeration order.
static WINDOWROW *rgrow;
static int crow;

static int crowRoom;
static int format;
static BOOL fOutOfMemory;
static int *rgirowByHwnd;  // row indices ordered by handle

static const char szUsage[] =
    "usage: switchwhy [--tsv | --desktop | --help]\n"
    "Lists every top-level window, in enumeration order, and says why the task\n"
    "switcher offers it or not, by the rules that switchlist follows.\n"
    "  (no option)  an aligned table, for people\n"
    "  --tsv        tab-separated, with a header line, for scripts\n"
    "  --desktop    the live desktop as a desktop file, for the simulated\n"
    "               window manager to replay\n"
    "  --help       this text\n"
    "Exit status: 0 when the output was written, 1 when it could not be,\n"
    "2 for an option it does not know.\n";

// The room of a buffer for any field escaped: every byte as \xHH.
static const size_t cchFieldMax = 4 * MAX_PATH + 1;

// Appends a row for hwnd, zero-filled; null when no more memory could be had.
static WINDOWROW *ProwAppend(HWND hwnd)
{
    if (crow == crowRoom) {
        if (crowRoom > INT32_MAX / 2 || (size_t)crowRoom > SIZE_MAX / 2 / sizeof(WINDOWROW))
            return NULL;
        int crowNew = crowRoom ? 2 * crowRoom : 64;
        WINDOWROW *rgrowNew = (WINDOWROW *)realloc(rgrow, (size_t)crowNew * sizeof(WINDOWROW));
        if (!rgrowNew)
            return NULL;
        rgrow = rgrowNew;
        crowRoom = crowNew;
    }
    WINDOWROW *prow = &rgrow[crow++];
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

// The census: one row per window, with its verdict, or for --desktop the
// facts the verdict rests on.
static BOOL CALLBACK RecordWindowProc(HWND hwnd, LPARAM lParam)
{
    (void)lParam;
    WINDOWROW *prow = ProwAppend(hwnd);
    if (!prow) {
        fOutOfMemory = TRUE;
        return FALSE;
    }
    if (format == formatDesktop)
        ReadRuleFacts(prow);
    else
        ExplainSwitcherWindow(hwnd, &prow->verdict);
    return TRUE;
}

// Reads what every format shows beside the rules: title, class, process and
// whether the window is cloaked. A window gone since the census reads as
// untitled and of no class, its process unknown.
static void ReadWindowFacts(WINDOWROW *prow)
{
    HWND hwnd = prow->hwnd;
    prow->szTitle[0] = '\0';
    GetWindowTextA(hwnd, prow->szTitle, sizeof prow->szTitle);
    prow->szClass[0] = '\0';
    GetClassNameA(hwnd, prow->szClass, sizeof prow->szClass);
    DWORD pid = 0;
    prow->fPid = GetWindowThreadProcessId(hwnd, &pid) != 0;
    prow->pid = prow->fPid ? pid : 0;
    DWORD dwCloaked = 0;
    HRESULT hr = DwmGetWindowAttribute(hwnd, DWMWA_CLOAKED, &dwCloaked, sizeof dwCloaked);
    prow->chCloaked = SUCCEEDED(hr) ? (dwCloaked ? 'y' : 'n') : '?';
}

static int CompareRowPids(const void *pv1, const void *pv2)
{
    DWORD pid1 = rgrow[*(const int *)pv1].pid, pid2 = rgrow[*(const int *)pv2].pid;
    return pid1 < pid2 ? -1 : pid1 > pid2;
}

static int CompareRowHwnds(const void *pv1, const void *pv2)
{
    uintptr_t hwnd1 = (uintptr_t)rgrow[*(const int *)pv1].hwnd, hwnd2 = (uintptr_t)rgrow[*(const int *)pv2].hwnd;
    return hwnd1 < hwnd2 ? -1 : hwnd1 > hwnd2;
}

// Names the image of one process into szProcess, a buffer of MAX_PATH: its
// file name without the folder. FALSE when the process cannot be opened (an
// elevated one, say) or named.
static BOOL FNameProcess(DWORD pid, char *szProcess)
{
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!hProcess)
        return FALSE;
    char szPath[MAX_PATH];
    DWORD cchPath = sizeof szPath;
    BOOL fOk = QueryFullProcessImageNameA(hProcess, 0, szPath, &cchPath);
    CloseHandle(hProcess);
    if (!fOk)
        return FALSE;
    szPath[cchPath < sizeof szPath ? cchPath : sizeof szPath - 1] = '\0';
    const char *szName = szPath;
    for (const char *pch = szPath; *pch; pch++) {
        if (*pch == '\\' || *pch == '/')
            szName = pch + 1;
    }
    snprintf(szProcess, MAX_PATH, "%s", szName);
    return TRUE;
}

// Names each row's process, opening every process once however many
// windows it has: the rows are taken in order of their process ids, sorted
// in rgirow, a buffer of crow row indices.
static void NameProcesses(int *rgirow)
{
    int crowPid = 0;
    for (int irow = 0; irow < crow; irow++) {
        if (rgrow[irow].fPid)
            rgirow[crowPid++] = irow;
    }
    qsort(rgirow, (size_t)crowPid, sizeof *rgirow, CompareRowPids);
    for (int i = 0; i < crowPid;) {
        WINDOWROW *prowFirst = &rgrow[rgirow[i]];
        prowFirst->fProcess = FNameProcess(prowFirst->pid, prowFirst->szProcess);
        for (i++; i < crowPid && rgrow[rgirow[i]].pid == prowFirst->pid; i++) {
            WINDOWROW *prow = &rgrow[rgirow[i]];
            prow->fProcess = prowFirst->fProcess;
            memcpy(prow->szProcess, prowFirst->szProcess, sizeof prow->szProcess);
        }
    }
}

// The row of the window, or -1 when the census has none for it.
static int IrowOfHwnd(HWND hwnd)
{
    int iLow = 0, iHigh = crow;
    while (iLow < iHigh) {
        int iMid = iLow + (iHigh - iLow) / 2;
        if ((uintptr_t)rgrow[rgirowByHwnd[iMid]].hwnd < (uintptr_t)hwnd)
            iLow = iMid + 1;
        else
            iHigh = iMid;
    }
    return iLow < crow && rgrow[rgirowByHwnd[iLow]].hwnd == hwnd ? rgirowByHwnd[iLow] : -1;
}

// Gives each listed row its line in switchlist's report, and each family row
// whether its family's entry is listed.
static void PlaceRows(void)
{
    int cListed = 0;
    for (int irow = 0; irow < crow; irow++)
        rgrow[irow].iPosition = rgrow[irow].verdict.why == whyListed ? cListed++ : -1;
    for (int irow = 0; irow < crow; irow++) {
        WINDOWROW *prow = &rgrow[irow];
        int irowEntry = prow->verdict.why == whyFamily ? IrowOfHwnd(prow->verdict.hwndEntry) : -1;
        prow->fEntryListed = irowEntry >= 0 && rgrow[irowEntry].verdict.why == whyListed;
    }
}

// The row of a window that the desktop file holds, or -1.
static int IrowWritten(HWND hwnd)
{
    int irow = IrowOfHwnd(hwnd);
    return irow >= 0 && !rgrow[irow].fGone ? irow : -1;
}

// Whether hwndOwner owns the row's window through the owners written.
static BOOL FOwnedBy(int irow, HWND hwndOwner)
{
    for (int cStep = 0; irow >= 0 && cStep <= crow; cStep++) {
        HWND hwndUp = rgrow[irow].hwndOwner;
        if (!hwndUp)
            return FALSE;
        if (hwndUp == hwndOwner)
            return TRUE;
        irow = IrowWritten(hwndUp);
    }
    return FALSE;
}

// A desktop read window by window while it changes may name an owner or a
// pop-up that is no longer there, or owners that form a cycle, which no
// desktop can hold. The desktop file then leaves those out, and says so.
static void MendDesktop(void)
{
    for (int irow = 0; irow < crow; irow++) {
        WINDOWROW *prow = &rgrow[irow];
        if (!prow->fGone && prow->hwndOwner && IrowWritten(prow->hwndOwner) < 0) {
            prow->hwndOwnerDropped = prow->hwndOwner;
            prow->hwndOwner = NULL;
        }
    }
    for (int irow = 0; irow < crow; irow++) {
        WINDOWROW *prow = &rgrow[irow];
        if (!prow->fGone && prow->hwndOwner && FOwnedBy(irow, prow->hwnd)) {
            prow->hwndOwnerDropped = prow->hwndOwner;
            prow->hwndOwner = NULL;
        }
    }
    for (int irow = 0; irow < crow; irow++) {
        WINDOWROW *prow = &rgrow[irow];
        if (prow->fGone || prow->hwndPopup == prow->hwnd)
            continue;
        int irowPopup = IrowWritten(prow->hwndPopup);
        if (irowPopup < 0 || !FOwnedBy(irowPopup, prow->hwnd)) {
            prow->hwndPopupDropped = prow->hwndPopup;
            prow->hwndPopup = prow->hwnd;
        }
    }
}

// Writes s into the buffer of cch bytes with tab, CR, LF, backslash and the
// other bytes below 0x20 escaped, so that it stays on one line; with
// fQuotes, also the double quote (\x22), which no field of --tsv or string
// of --desktop holds; with fHigh, the bytes from 0x7f up. Cut to the buffer.
static void EscapeText(const char *s, BOOL fQuotes, BOOL fHigh, char *sz, size_t cch)
{
    size_t ich = 0;
    for (const unsigned char *pch = (const unsigned char *)s; *pch; pch++) {
        unsigned char ch = *pch;
        char szEscape[8] = {(char)ch, '\0'};
        if (ch == '\t' || ch == '\r' || ch == '\n' || ch == '\\')
            snprintf(szEscape, sizeof szEscape, "\\%c", ch == '\t' ? 't' : ch == '\r' ? 'r' : ch == '\n' ? 'n' : '\\');
        else if (ch < 0x20 || (fQuotes && ch == '"') || (fHigh && ch >= 0x7f))
            snprintf(szEscape, sizeof szEscape, "\\x%02x", ch);
        size_t cchEscape = strlen(szEscape);
        if (ich + cchEscape >= cch)
            break;
        memcpy(sz + ich, szEscape, cchEscape);
        ich += cchEscape;
    }
    sz[ich] = '\0';
}

static const char *SzCloaked(const WINDOWROW *prow)
{
    return prow->chCloaked == 'y' ? "yes" : prow->chCloaked == 'n' ? "no" : "?";
}

static void FormatHwnd(HWND hwnd, char *sz, size_t cch)
{
    snprintf(sz, cch, "0x%08lx", (unsigned long)(uintptr_t)hwnd);
}

enum {
    colHwnd, colPosition, colWhy, colEntry, colOwner, colCloaked, colPid, colProcess, colClass, colTitle, colMax
};

static const char *const rgszColumn[colMax] = {
    "hwnd", "position", "why", "entry", "owner", "cloaked", "pid", "process", "class", "title",
};

// The why column: a code for --tsv, words for the table.
static void FormatWhy(const WINDOWROW *prow, char *sz, size_t cch)
{
    static const char *const rgszCode[] = {"listed", "hidden", "tool", "empty", "family"};
    const SWITCHERVERDICT &verdict = prow->verdict;
    char szEntry[16];
    FormatHwnd(verdict.hwndEntry, szEntry, sizeof szEntry);
    if (format == formatTsv)
        snprintf(sz, cch, "%s", rgszCode[verdict.why]);
    else if (verdict.why == whyListed)
        snprintf(sz, cch, "%s", prow->chCloaked == 'y' ? "listed, but cloaked: newer switchers leave it out" : "listed");
    else if (verdict.why == whyHidden)
        snprintf(sz, cch, "not visible");
    else if (verdict.why == whyTool)
        snprintf(sz, cch, "a tool window");
    else if (verdict.why == whyEmpty)
        snprintf(sz, cch, "its rectangle has no area (or could not be read)");
    else if (prow->fEntryListed)
        snprintf(sz, cch, "its family is shown as %s", szEntry);
    else
        snprintf(sz, cch, "its family ends on %s, which is not shown: no entry", szEntry);
}

// One cell of the table or of --tsv, escaped as its format needs.
static void FormatCell(const WINDOWROW *prow, int col, char *sz, size_t cch)
{
    const char *szNone = format == formatTsv ? "" : "-";
    BOOL fWalked = prow->verdict.why == whyListed || prow->verdict.why == whyFamily;
    BOOL fQuotes = format == formatTsv;
    switch (col) {
    case colHwnd: FormatHwnd(prow->hwnd, sz, cch); break;
    case colPosition:
        if (prow->iPosition >= 0)
            snprintf(sz, cch, "%d", prow->iPosition);
        else
            snprintf(sz, cch, "%s", szNone);
        break;
    case colWhy: FormatWhy(prow, sz, cch); break;
    case colEntry:
    case colOwner:
        if (fWalked)
            FormatHwnd(col == colEntry ? prow->verdict.hwndEntry : prow->verdict.hwndOwner, sz, cch);
        else
            snprintf(sz, cch, "%s", szNone);
        break;
    case colCloaked: snprintf(sz, cch, "%s", SzCloaked(prow)); break;
    case colPid:
        if (prow->fPid)
            snprintf(sz, cch, "%lu", (unsigned long)prow->pid);
        else
            snprintf(sz, cch, "?");
        break;
    case colProcess: EscapeText(prow->fProcess ? prow->szProcess : "?", fQuotes, FALSE, sz, cch); break;
    case colClass: EscapeText(prow->szClass, fQuotes, FALSE, sz, cch); break;
    default: EscapeText(prow->szTitle, fQuotes, FALSE, sz, cch); break;
    }
}

static void PrintTsv(void)
{
    for (int col = 0; col < colMax; col++)
        NoteOutput(printf("%s%c", rgszColumn[col], col + 1 < colMax ? '\t' : '\n'));
    char szCell[cchFieldMax];
    for (int irow = 0; irow < crow; irow++) {
        for (int col = 0; col < colMax; col++) {
            FormatCell(&rgrow[irow], col, szCell, sizeof szCell);
            NoteOutput(printf("%s%c", szCell, col + 1 < colMax ? '\t' : '\n'));
        }
    }
}

// The table: every column as wide as its widest cell, the title last and
// unpadded, two blanks between columns.
static void PrintTable(void)
{
    int rgcchWidth[colMax];
    char szCell[cchFieldMax];
    for (int col = 0; col < colMax; col++) {
        rgcchWidth[col] = (int)strlen(rgszColumn[col]);
        for (int irow = 0; irow < crow; irow++) {
            FormatCell(&rgrow[irow], col, szCell, sizeof szCell);
            int cch = (int)strlen(szCell);
            rgcchWidth[col] = cch > rgcchWidth[col] ? cch : rgcchWidth[col];
        }
    }
    for (int irow = -1; irow < crow; irow++) {
        for (int col = 0; col < colMax; col++) {
            if (irow < 0)
                snprintf(szCell, sizeof szCell, "%s", rgszColumn[col]);
            else
                FormatCell(&rgrow[irow], col, szCell, sizeof szCell);
            if (col + 1 < colMax)
                NoteOutput(printf("%-*s  ", rgcchWidth[col], szCell));
            else
                NoteOutput(printf("%s\n", szCell));
        }
    }
}

// A string of the desktop file: quoted, escaped, in ASCII.
static void PrintQuoted(const char *szKey, const char *s)
{
    char sz[cchFieldMax];
    EscapeText(s, TRUE, TRUE, sz, sizeof sz);
    NoteOutput(printf(" %s=\"%s\"", szKey, sz));
}

static void PrintDesktop(void)
{
    NoteOutput(printf("# The live desktop, read by switchwhy: its top-level windows in enumeration order.\n"));
    for (int irow = 0; irow < crow; irow++) {
        const WINDOWROW *prow = &rgrow[irow];
        if (prow->fGone)
            continue;
        const RECT &rect = prow->rect;
        NoteOutput(printf("window 0x%lx %s exstyle=0x%08lx owner=%s%lx popup=0x%lx rect=%ld,%ld,%ld,%ld",
                          (unsigned long)(uintptr_t)prow->hwnd, prow->fVisible ? "visible" : "hidden",
                          (unsigned long)prow->exstyle, prow->hwndOwner ? "0x" : "",
                          (unsigned long)(uintptr_t)prow->hwndOwner, (unsigned long)(uintptr_t)prow->hwndPopup,
                          (long)rect.left, (long)rect.top, (long)rect.right, (long)rect.bottom));
        PrintQuoted("class", prow->szClass);
        if (prow->fPid)
            NoteOutput(printf(" pid=%lu", (unsigned long)prow->pid));
        if (prow->fProcess)
            PrintQuoted("process", prow->szProcess);
        NoteOutput(printf(" cloaked=%s", SzCloaked(prow)));
        PrintQuoted("title", prow->szTitle);
        if (prow->hwndOwnerDropped || prow->hwndPopupDropped)
            NoteOutput(printf("  # changed while read, so left out:"));
        if (prow->hwndOwnerDropped)
            NoteOutput(printf(" owner 0x%lx", (unsigned long)(uintptr_t)prow->hwndOwnerDropped));
        if (prow->hwndPopupDropped)
            NoteOutput(printf(" pop-up 0x%lx", (unsigned long)(uintptr_t)prow->hwndPopupDropped));
        NoteOutput(printf("\n"));
    }
}

// Reads the option; -1 for a usage error, which it reports.
static int FormatOfArguments(int argc, char **argv)
{
    if (argc == 1)
        return formatTable;
    if (argc == 2 && strcmp(argv[1], "--tsv") == 0)
        return formatTsv;
    if (argc == 2 && strcmp(argv[1], "--desktop") == 0)
        return formatDesktop;
    if (argc == 2 && strcmp(argv[1], "--help") == 0)
        return formatHelp;
    if (argc > 2) {
        fprintf(stderr, "switchwhy: takes one option at most (see switchwhy --help)\n");
    } else {
        char szOption[64], szShown[4 * sizeof szOption];
        snprintf(szOption, sizeof szOption, "%s", argv[1]);
        EscapeText(szOption, FALSE, TRUE, szShown, sizeof szShown);
        fprintf(stderr, "switchwhy: unknown option '%s' (see switchwhy --help)\n", szShown);
    }
    return -1;
}

// Takes the census and reads every row's facts; FALSE when memory ran out.
static BOOL FReadDesktop(void)
{
    EnumWindows(RecordWindowProc, 0);
    if (fOutOfMemory)
        return FALSE;
    for (int irow = 0; irow < crow; irow++)
        ReadWindowFacts(&rgrow[irow]);
    rgirowByHwnd = (int *)malloc((size_t)(crow ? crow : 1) * sizeof(int));
    if (!rgirowByHwnd)
        return FALSE;
    NameProcesses(rgirowByHwnd);
    for (int irow = 0; irow < crow; irow++)
        rgirowByHwnd[irow] = irow;
    qsort(rgirowByHwnd, (size_t)crow, sizeof *rgirowByHwnd, CompareRowHwnds);
    return TRUE;
}

int main(int argc, char **argv)
{
    crow = 0;
    fOutOfMemory = FALSE;
    BeginOutput();
    format = FormatOfArguments(argc, argv);
    if (format < 0)
        return 2;
    if (format == formatHelp) {
        NoteOutput(printf("%s", szUsage));
        return FReportOutputFailure("switchwhy");
    }

    BOOL fRead = FReadDesktop();
    if (!fRead) {
        fprintf(stderr, "switchwhy: out of memory: nothing is reported\n");
    } else if (format == formatDesktop) {
        MendDesktop();
        PrintDesktop();
    } else {
        PlaceRows();
        if (format == formatTsv)
            PrintTsv();
        else
            PrintTable();
    }
    free(rgirowByHwnd);
    rgirowByHwnd = NULL;
    int fFailed = FReportOutputFailure("switchwhy");
    return fRead && !fFailed ? 0 : 1;
}
