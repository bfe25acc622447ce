// The table and --tsv: one line per row, one cell per column.
#include "table.h"

#include <stdio.h>
#include <string.h>

#include "output.h"
#include "text.h"
#include "utf16.h"

enum {
    colHwnd, colPosition, colWhy, colEntry, colOwner, colCloaked, colPid, colProcess, colClass, colTitle,
    colTaskbar, colCloakedBy, colLeft, colTop, colRight, colBottom, colShow, colMonitor, colForeground,
    colDesktop, colOnCurrentDesktop, colRestoreLeft, colRestoreTop, colRestoreRight, colRestoreBottom,
    colRestoreMonitor, colMax
};

// The columns of --tsv, in the order scripts rely on: new ones come last.
static const char *const rgszTsvColumn[colMax] = {
    "hwnd",     "position", "why",   "entry",  "owner", "cloaked", "pid",     "process",    "class",   "title",
    "taskbar",  "cloaked_by", "left", "top",   "right", "bottom",  "show",    "monitor",    "foreground",
    "desktop",  "on_current_desktop", "restore_left", "restore_top", "restore_right", "restore_bottom",
    "restore_monitor",
};

// The columns of the table, narrower, so that all but the title fit a
// console of 80 columns: the walks' windows, and where a window is, are
// for --steps.
static const int rgcolTable[] = {colHwnd, colPosition, colWhy, colTaskbar, colCloaked, colPid, colProcess, colClass,
                                 colTitle};
static const int ccolTable = sizeof rgcolTable / sizeof rgcolTable[0];

static const char *SzTableHeader(int col)
{
    return col == colPosition ? "pos" : rgszTsvColumn[col];
}

static void FormatOrNone(BOOL fSome, const char *szSome, BOOL fTsv, char *sz, size_t cch)
{
    snprintf(sz, cch, "%s", fSome ? szSome : fTsv ? "" : "-");
}

// A window's text in a cell: in --tsv its ANSI form, escaped, with no
// double quote; in the table, for people.
static void FormatText(const char *sz, const WCHAR *wz, BOOL fTsv, char *szCell, size_t cch)
{
    if (fTsv)
        EscapeText(sz, escapeQuote, szCell, cch);
    else
        FormatPeopleText(sz, wz, szCell, cch);
}

// A side of the rectangle (0 left, 1 top, 2 right, 3 bottom), when known.
static void FormatSide(BOOL fKnown, const RECT &rect, int iSide, BOOL fTsv, char *sz, size_t cch)
{
    const LONG rgl[] = {rect.left, rect.top, rect.right, rect.bottom};
    char szValue[16];
    snprintf(szValue, sizeof szValue, "%ld", (long)rgl[iSide]);
    FormatOrNone(fKnown, szValue, fTsv, sz, cch);
}

// A monitor's name, when there is one.
static void FormatMonitor(BOOL fMonitor, const WCHAR *wzMonitor, BOOL fTsv, char *sz, size_t cch)
{
    char szMonitor[4 * CCHDEVICENAME];
    if (CchAnsiOfWide(wzMonitor, -1, szMonitor, sizeof szMonitor) == 0)
        szMonitor[0] = '\0';
    if (fMonitor)
        FormatText(szMonitor, wzMonitor, fTsv, sz, cch);
    else
        FormatOrNone(FALSE, "", fTsv, sz, cch);
}

// One cell of the table or of --tsv, escaped as its output needs.
static void FormatCell(const WINDOWROW *prow, int col, BOOL fTsv, char *sz, size_t cch)
{
    const WINDOWPLACE *pplace = &prow->place;
    char szValue[64];  // a number, a handle or a GUID
    switch (col) {
    case colHwnd: FormatHwnd(prow->hwnd, sz, cch); break;
    case colPosition:
        snprintf(szValue, sizeof szValue, "%d", prow->iPosition);
        FormatOrNone(prow->iPosition >= 0, szValue, fTsv, sz, cch);
        break;
    case colWhy:
        if (fTsv)
            snprintf(sz, cch, "%s", SzWhyCode(prow->verdict.why));
        else
            FormatWhyWords(prow, sz, cch);
        break;
    case colEntry:
    case colOwner:
        FormatHwnd(col == colEntry ? prow->verdict.hwndEntry : prow->verdict.hwndOwner, szValue, sizeof szValue);
        FormatOrNone(FWalked(prow), szValue, fTsv, sz, cch);
        break;
    case colCloaked:
        if (fTsv)
            snprintf(sz, cch, "%s", SzCloaked(prow));
        else
            FormatCloakedWords(prow, sz, cch);
        break;
    case colCloakedBy: FormatCloakedBy(prow->dwCloaked, sz, cch); break;
    case colTaskbar: snprintf(sz, cch, "%s", SzTaskbar(prow->taskbar)); break;
    case colPid:
        if (prow->fPid)
            snprintf(sz, cch, "%lu", (unsigned long)prow->pid);
        else
            snprintf(sz, cch, "?");
        break;
    case colProcess: {
        const char *szProcess;
        const WCHAR *wzProcess;
        ProcessTextOf(prow, &szProcess, &wzProcess);
        FormatText(szProcess, wzProcess, fTsv, sz, cch);
        break;
    }
    case colClass: FormatText(prow->szClass, prow->wzClass, fTsv, sz, cch); break;
    case colLeft:
    case colTop:
    case colRight:
    case colBottom: FormatSide(pplace->fKnown, pplace->rectWindow, col - colLeft, fTsv, sz, cch); break;
    case colRestoreLeft:
    case colRestoreTop:
    case colRestoreRight:
    case colRestoreBottom:
        FormatSide(pplace->fKnown && pplace->fRestoreKnown, pplace->rectRestore, col - colRestoreLeft, fTsv, sz, cch);
        break;
    case colShow: FormatOrNone(pplace->fKnown, SzShow(pplace->show), fTsv, sz, cch); break;
    case colMonitor: FormatMonitor(pplace->fKnown && pplace->fMonitor, pplace->wzMonitor, fTsv, sz, cch); break;
    case colRestoreMonitor:
        FormatMonitor(pplace->fKnown && pplace->fRestoreKnown && pplace->fRestoreMonitor, pplace->wzRestoreMonitor, fTsv,
                      sz, cch);
        break;
    case colForeground:
        snprintf(sz, cch, "%s", !pplace->fKnown ? "?" : pplace->fForeground ? "yes" : "no");
        break;
    case colDesktop:
        FormatDesktopOf(prow, szValue, sizeof szValue);
        snprintf(sz, cch, "%s", pplace->fKnown ? szValue : "?");
        break;
    case colOnCurrentDesktop:
        snprintf(sz, cch, "%s", !pplace->fKnown || pplace->onCurrentDesktop == answerUnknown ? "?"
                                : pplace->onCurrentDesktop == answerYes                          ? "yes"
                                                                                                 : "no");
        break;
    default: FormatText(prow->szTitle, WzTitleOf(prow), fTsv, sz, cch); break;
    }
}

void PrintTsvHeader(const char *szBefore, const char *szAfter)
{
    OutPrintf("%s", szBefore);
    for (int col = 0; col < colMax; col++)
        OutPrintf("%s%s", rgszTsvColumn[col], col + 1 < colMax ? "\t" : "");
    OutPrintf("%s\n", szAfter);
}

void PrintTsvRow(const WINDOWROW *prow, const char *szBefore, const char *szAfter)
{
    char szCell[cchFieldMax];
    OutPrintf("%s", szBefore);
    for (int col = 0; col < colMax; col++) {
        FormatCell(prow, col, TRUE, szCell, sizeof szCell);
        OutPrintf("%s%s", szCell, col + 1 < colMax ? "\t" : "");
    }
    OutPrintf("%s\n", szAfter);
}

void PrintTsvNoRow(const char *szBefore, const char *szAfter)
{
    OutPrintf("%s", szBefore);
    for (int col = 1; col < colMax; col++)
        OutPrintf("\t");
    OutPrintf("%s\n", szAfter);
}

void PrintTsv(const DESKTOPROWS *prows)
{
    PrintTsvHeader("", "");
    for (int irow = 0; irow < prows->crow; irow++) {
        if (prows->rgrow[irow].fSelected)
            PrintTsvRow(&prows->rgrow[irow], "", "");
    }
}

// The title, last, is not padded, and is shown whole however long: it is
// written as it is formed, after the padding of the cell before it (of
// which PrintTitleAfter writes the last two blanks).
static void PrintTitleCell(const WINDOWROW *prow, int cchPadding)
{
    if (!prow) {
        OutPrintf("%*s%s", cchPadding, "", SzTableHeader(colTitle));
    } else if (FPeopleTitle(prow)) {
        OutPrintf("%*s", cchPadding - 2, "");
        PrintTitleAfter(prow);
    }
}

void PrintTable(const DESKTOPROWS *prows)
{
    // Only the columns before the title are measured, in the cells of a
    // console that they take.
    int rgcchWidth[ccolTable - 1] = {0};
    char szCell[cchFieldMax];
    for (int icol = 0; icol + 1 < ccolTable; icol++) {
        rgcchWidth[icol] = (int)strlen(SzTableHeader(rgcolTable[icol]));
        for (int irow = 0; irow < prows->crow; irow++) {
            FormatCell(&prows->rgrow[irow], rgcolTable[icol], FALSE, szCell, sizeof szCell);
            int ccell = CcellOfPeopleText(szCell);
            rgcchWidth[icol] = ccell > rgcchWidth[icol] ? ccell : rgcchWidth[icol];
        }
    }
    // A cell's padding is written only when a cell with text follows, so
    // that no line ends in blanks.
    for (int irow = -1; irow < prows->crow; irow++) {
        const WINDOWROW *prow = irow >= 0 ? &prows->rgrow[irow] : NULL;
        if (prow && !prow->fSelected)
            continue;
        int cchPadding = 0;
        for (int icol = 0; icol + 1 < ccolTable; icol++) {
            if (prow)
                FormatCell(prow, rgcolTable[icol], FALSE, szCell, sizeof szCell);
            else
                snprintf(szCell, sizeof szCell, "%s", SzTableHeader(rgcolTable[icol]));
            if (*szCell) {
                OutPrintf("%*s%s", cchPadding, "", szCell);
                cchPadding = 0;
            }
            cchPadding += rgcchWidth[icol] - CcellOfPeopleText(szCell) + 2;
        }
        PrintTitleCell(prow, cchPadding);
        OutPrintf("\n");
    }
}
