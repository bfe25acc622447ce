// The steps: what the pass of the rules noted, put in words. Nothing here
// asks the window manager or decides anything: each line is a query that
// the pass made, or a fact read for the row.
#include "steps.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "output.h"
#include "places.h"
#include "text.h"
#include "utf16.h"

// Where the query column ends, so that the answers line up.
static const int cchQuery = 39;

// Writes into the caller's buffer and returns it, so that a call can stand as an argument of a
// print. The buffer must have room for 16 bytes, the size passed on here, and two handles in one
// line need a buffer each.
static const char *SzHwnd(HWND hwnd, char *sz)
{
    FormatHwnd(hwnd, sz, 16);
    return sz;
}

// The call as the pass made it.
static void FormatQuery(const SWITCHERSTEP &step, char *sz, size_t cch)
{
    char szHwnd[16];
    SzHwnd(step.hwnd, szHwnd);
    // The three visibility queries are the same call and differ only in the window asked about.
    // The default takes the style queries, both the window's own and those of the climb.
    switch (step.query) {
    case queryVisible:
    case queryOwnerVisible:
    case queryPopupVisible: snprintf(sz, cch, "IsWindowVisible(%s)", szHwnd); break;
    case queryRect: snprintf(sz, cch, "GetWindowRect(%s, &rect)", szHwnd); break;
    case queryRectEmpty: snprintf(sz, cch, "IsRectEmpty(&rect)"); break;
    case queryOwner: snprintf(sz, cch, "GetWindow(%s, GW_OWNER)", szHwnd); break;
    case queryPopup: snprintf(sz, cch, "GetLastActivePopup(%s)", szHwnd); break;
    default: snprintf(sz, cch, "GetWindowLongA(%s, GWL_EXSTYLE)", szHwnd); break;
    }
}

// An extended style in hexadecimal, with the two bits that matter named.
static void FormatExStyle(DWORD exstyle, char *sz, size_t cch)
{
    BOOL fTool = (exstyle & WS_EX_TOOLWINDOW) != 0, fApp = (exstyle & WS_EX_APPWINDOW) != 0;
    // A style with both bits, 0x00040080, gives "0x00040080 (WS_EX_TOOLWINDOW, WS_EX_APPWINDOW)";
    // one with neither gives the digits alone. The bracket opened here is closed below under the
    // same condition.
    snprintf(sz, cch, "0x%08lx%s%s%s%s", (unsigned long)exstyle, fTool || fApp ? " (" : "",
             fTool ? "WS_EX_TOOLWINDOW" : "", fTool && fApp ? ", " : "", fApp ? "WS_EX_APPWINDOW" : "");
    if (fTool || fApp)
        snprintf(sz + strlen(sz), cch - strlen(sz), ")");
}

// The answer, then what the test did on it.
static void FormatAnswer(const SWITCHERSTEP &step, char *sz, size_t cch)
{
    char szStyle[64], szCurrent[16], szOther[16];
    FormatExStyle(step.dwAnswer, szStyle, sizeof szStyle);
    SzHwnd(step.hwndCurrent, szCurrent);
    // Where the step holds no window as its answer, the window it asked about takes its place, so
    // that "climbs to" and "ends on" still name one.
    SzHwnd(step.hwndAnswer ? step.hwndAnswer : step.hwnd, szOther);
    const RECT &rect = step.rect;
    // What the pass did next is looked at first, since it decides the words when a query ended or
    // turned the pass. Only an outcome without a case here falls through to the plain words for
    // the query.
    switch (step.then) {
    case thenHidden: snprintf(sz, cch, "0: not visible, so not listed"); return;
    case thenTool: snprintf(sz, cch, "%s: a tool window, so not listed", szStyle); return;
    case thenEmpty: snprintf(sz, cch, "1: no area, so not listed"); return;
    case thenStopAppWindow: snprintf(sz, cch, "%s: so it stops at %s", szStyle, szCurrent); return;
    case thenStopOwnerHidden:
        // A step with a null window had no owner to ask about, which reads differently from an
        // owner that is hidden.
        snprintf(sz, cch, "0: %s, so it stops at %s", step.hwnd ? "not visible" : "no owner", szCurrent);
        return;
    case thenStopOwnerTool: snprintf(sz, cch, "1: but a tool window, so it stops at %s", szCurrent); return;
    case thenClimb: snprintf(sz, cch, "1: visible, not a tool window, so it climbs to %s", szOther); return;
    case thenEndSelf: snprintf(sz, cch, "%s: itself, so it ends on %s", szOther, szOther); return;
    case thenEndShown: snprintf(sz, cch, "1: visible, not a tool window, so it ends on %s", szOther); return;
    case thenPassHidden: snprintf(sz, cch, "0: not visible, so on down from %s", szOther); return;
    case thenPassTool: snprintf(sz, cch, "1: but a tool window, so on down from %s", szOther); return;
    default: break;
    }
    // The words for queryVisible and queryExStyle are fixed and do not look at the answer again:
    // they rely on thenHidden and thenTool having returned above. A new outcome that ends a pass
    // needs a case of its own up there, or it would be described here as a test passed.
    switch (step.query) {
    case queryVisible: snprintf(sz, cch, "1: visible"); break;
    case queryExStyle: snprintf(sz, cch, "%s: not a tool window", szStyle); break;
    case queryClimbExStyle: snprintf(sz, cch, "%s: no WS_EX_APPWINDOW, so on to its owner", szStyle); break;
    case queryRect:
        if (step.dwAnswer)
            snprintf(sz, cch, "%ld,%ld,%ld,%ld", (long)rect.left, (long)rect.top, (long)rect.right, (long)rect.bottom);
        else
            snprintf(sz, cch, "failed: the window has gone, and the rectangle stays %ld,%ld,%ld,%ld", (long)rect.left,
                     (long)rect.top, (long)rect.right, (long)rect.bottom);
        break;
    case queryRectEmpty:
        // The subtraction is unsigned because the width of an extreme rectangle overflows a signed
        // 32-bit number: left -2147483648 and right 2147483647 give 4294967295.
        snprintf(sz, cch, "0: %lu by %lu", (unsigned long)((uint32_t)rect.right - (uint32_t)rect.left),
                 (unsigned long)((uint32_t)rect.bottom - (uint32_t)rect.top));
        break;
    // Formats the answer anew, because szOther holds the window asked about when the answer is
    // null, and that would show a window as its own owner.
    case queryOwner: snprintf(sz, cch, "%s%s", SzHwnd(step.hwndAnswer, szOther), step.hwndAnswer ? "" : ": none"); break;
    case queryPopup: snprintf(sz, cch, "%s", szOther); break;
    default: snprintf(sz, cch, "%s", szStyle); break;
    }
}

// The part of the pass a query served.
static int PartOfQuery(int query)
{
    // Rests on the order of the query codes: those up to queryRectEmpty are the window's own
    // tests, those after it up to queryOwnerVisible the walk up, and the rest the walk down. A
    // code added out of order would put its step under the wrong heading.
    return query <= queryRectEmpty ? 0 : query <= queryOwnerVisible ? 1 : 2;
}

// The steps of all passes share one array, and the row's are the cstepKept entries from
// istepFirst, so the rows must have been read with readSteps. A heading is printed whenever the
// part changes; starting from -1 gives the first step one too.
static void PrintPass(const DESKTOPROWS *prows, const WINDOWROW *prow)
{
    static const char *const rgszPart[] = {"its own tests", "the walk up the owners", "the walk down the last active pop-ups"};
    int partPrinted = -1;
    for (int istep = prow->istepFirst; istep < prow->istepFirst + prow->cstepKept; istep++) {
        const SWITCHERSTEP &step = prows->rgstep[istep];
        if (PartOfQuery(step.query) != partPrinted) {
            partPrinted = PartOfQuery(step.query);
            OutPrintf("  %s\n", rgszPart[partPrinted]);
        }
        char szQuery[64], szAnswer[128];
        FormatQuery(step, szQuery, sizeof szQuery);
        FormatAnswer(step, szAnswer, sizeof szAnswer);
        // The query is padded, not cut: "IsRectEmpty(&rect)", 18 characters, gets 21 blanks, while
        // one longer than cchQuery pushes its answer to the right.
        OutPrintf("    %-*s  %s\n", cchQuery, szQuery, szAnswer);
    }
    if (prow->cstepMade > prow->cstepKept)
        OutPrintf("    ... and %d more queries, not kept\n", prow->cstepMade - prow->cstepKept);
}

// The row's verdict in the table's words, with its position when listed.
static void FormatVerdict(const WINDOWROW *prow, char *sz, size_t cch)
{
    // Only a listed row has a position, so -1 leads to the reason instead. Cloaking that could not
    // be learned adds nothing to the words.
    if (prow->iPosition >= 0)
        snprintf(sz, cch, "listed, position %d%s", prow->iPosition, prow->cloaked == cloakedYes ? ", but cloaked" : "");
    else
        FormatWhyWords(prow, sz, cch);
}

// The row itself is recognised by its address, not its handle, so both pointers must lead into the
// same array of rows; a copy of the row would not be marked.
static void PrintVerdictOf(const WINDOWROW *prow, const WINDOWROW *prowSelf)
{
    char szWords[64];
    FormatVerdict(prow, szWords, sizeof szWords);
    OutPrintf("%s%s\n", szWords, prow == prowSelf ? " (this window)" : "");
}

// The verdict, and for a family the title of the window its walk ended on,
// so that the reader sees which window that is.
static void PrintVerdictLine(const DESKTOPROWS *prows, const WINDOWROW *prow)
{
    char szWords[64];
    FormatVerdict(prow, szWords, sizeof szWords);
    // The entry's row may be missing from the census; the index is then -1, as for any other
    // verdict, and the line ends without a title.
    int irowEntry = prow->verdict.why == whyFamily ? IrowOfHwnd(prows, prow->verdict.hwndEntry) : -1;
    OutPrintf("  verdict: %s", szWords);
    if (irowEntry >= 0)
        PrintTitleAfter(&prows->rgrow[irowEntry]);
    OutPrintf("\n");
}

// The rows that keys name, each with its verdict; szNone when there are none.
static void PrintRows(const DESKTOPROWS *prows, const ROWKEY *pkey, int ckey, const WINDOWROW *prowSelf,
                      const char *szNone)
{
    // The keys are a run of ckey neighbours, each giving the index of a row. With a count of zero
    // pkey is never read.
    if (ckey == 0)
        OutPrintf("    %s\n", szNone);
    for (int ikey = 0; ikey < ckey; ikey++) {
        const WINDOWROW *prow = &prows->rgrow[pkey[ikey].irow];
        char szHwnd[16];
        OutPrintf("    %s  ", SzHwnd(prow->hwnd, szHwnd));
        PrintVerdictOf(prow, prowSelf);
    }
}

// The windows whose walks up stop where this one's did (at itself, when its
// own tests ended the pass), and the windows it owns.
static void PrintFamily(const DESKTOPROWS *prows, const WINDOWROW *prow)
{
    HWND hwndFamily = FWalked(prow) ? prow->verdict.hwndOwner : prow->hwnd;
    char szFamily[16];
    OutPrintf("  its family, whose walks up stop at %s\n", SzHwnd(hwndFamily, szFamily));
    int ckey;
    // The lookup sets ckey, which the second lookup below sets again, so this list has to be
    // printed before that one is sought.
    const ROWKEY *pkey = PkeyFind(prows->rgkeyByFamily, prows->ckeyFamily, (uintptr_t)hwndFamily, &ckey);
    PrintRows(prows, pkey, ckey, prow, "none");
    OutPrintf("  the windows it owns\n");
    // Sought by the window's own handle, not the family's, so this lists what it owns directly;
    // windows owned by those are not followed.
    pkey = PkeyFind(prows->rgkeyByOwner, prows->ckeyOwner, (uintptr_t)prow->hwnd, &ckey);
    PrintRows(prows, pkey, ckey, prow, "none");
}

static void PrintTaskbar(const WINDOWROW *prow)
{
    char szOwner[16];
    OutPrintf("  taskbar: %s: ", SzTaskbar(prow->taskbar));
    switch (prow->taskbar) {
    case taskbarNotVisible: OutPrintf("not visible"); break;
    case taskbarGone: OutPrintf("the window has gone"); break;
    case taskbarBothStyles:
        OutPrintf("WS_EX_TOOLWINDOW and WS_EX_APPWINDOW together, which the documentation leaves open");
        break;
    case taskbarAppWindow: OutPrintf("WS_EX_APPWINDOW"); break;
    case taskbarTool: OutPrintf("a tool window"); break;
    case taskbarUnowned: OutPrintf("visible and not owned"); break;
    // What remains is taskbarOwned. The owner named is the one the taskbar's rule took, which may
    // have been read after the census and not by the pass.
    default: OutPrintf("owned by %s, without WS_EX_APPWINDOW", SzHwnd(HwndOwnerOfRow(prow), szOwner)); break;
    }
    OutPrintf("\n");
    BOOL fButton = FTaskbarButton(prow->taskbar);
    // Only an entry of its own counts: a window with WS_EX_APPWINDOW whose verdict is whyFamily
    // has a button but no entry, and the line below says so.
    BOOL fEntry = prow->verdict.why == whyListed;
    // The two codes left out give no firm answer to compare. The comparison is of numbers, so both
    // sides must be exactly 0 or 1.
    if (prow->taskbar != taskbarBothStyles && prow->taskbar != taskbarGone && fButton != fEntry)
        OutPrintf("    so it has %s\n", fButton ? "a taskbar button, but no switcher entry"
                                                        : "a switcher entry, but no taskbar button");
}

static void PrintCloaking(const WINDOWROW *prow)
{
    static const struct {
        DWORD dw;
        const char *szWhy;
    } rgreason[] = {
        {0x1, "DWM_CLOAKED_APP: the application cloaked it"},
        {0x2, "DWM_CLOAKED_SHELL: the shell did (a window on another virtual desktop, a suspended store app)"},
        {0x4, "DWM_CLOAKED_INHERITED: it is cloaked with its owner"},
    };
    // dwCloaked means something only for cloakedYes, so the other two states return before it is
    // read.
    if (prow->cloaked != cloakedYes) {
        OutPrintf("  cloaked: %s\n", prow->cloaked == cloakedNo ? "no" : "?: the desktop cannot say");
        return;
    }
    char szReasons[64];
    FormatCloakedBy(prow->dwCloaked, szReasons, sizeof szReasons);
    OutPrintf("  cloaked: %s (0x%08lx)\n", szReasons, (unsigned long)prow->dwCloaked);
    // The bits are tested one by one, so 0x5 prints the first and the third reason. A bit outside
    // the table gets no line here, but still shows in the hexadecimal value above.
    for (const auto &reason : rgreason) {
        if (prow->dwCloaked & reason.dw)
            OutPrintf("    %s\n", reason.szWhy);
    }
    // No query of the pass asks about cloaking, so a cloaked window can be listed all the same.
    if (prow->verdict.why == whyListed)
        OutPrintf("    the rules list it, but newer switchers leave cloaked windows out\n");
}

// Where the window is: its rectangle, show state, monitor and whether it is
// the foreground window; where a minimized one will be when restored; then
// its virtual desktop. Of a window gone before they were read, none of them.
// ", on" the monitor, or no monitor.
static void PrintMonitorOf(BOOL fMonitor, const WCHAR *wzMonitor)
{
    if (fMonitor) {
        char szMonitor[6 * CCHDEVICENAME + 1];
        FormatMonitorName(wzMonitor, szMonitor, sizeof szMonitor);
        OutPrintf(", on %s", szMonitor);
    } else {
        OutPrintf(", on no monitor");
    }
}

// Where a minimized window will be when restored.
static void PrintRestore(const WINDOWPLACE *pplace)
{
    if (pplace->show != showMinimized)
        return;
    if (!pplace->fRestoreKnown) {
        OutPrintf("  restores to ?: the system gives no position it can be restored to\n");
        return;
    }
    const RECT &rect = pplace->rectRestore;
    OutPrintf("  restores to %ld,%ld,%ld,%ld", (long)rect.left, (long)rect.top, (long)rect.right, (long)rect.bottom);
    PrintMonitorOf(pplace->fRestoreMonitor, pplace->wzRestoreMonitor);
    OutPrintf("\n");
}

static void PrintPlace(const WINDOWROW *prow)
{
    const WINDOWPLACE *pplace = &prow->place;
    const RECT &rect = pplace->rectWindow;
    if (!pplace->fKnown) {
        OutPrintf("  at ?: the window has gone, and where it was is not known\n");
        OutPrintf("  virtual desktop: ?: the window has gone\n");
        return;
    }
    OutPrintf("  at %ld,%ld,%ld,%ld, %s", (long)rect.left, (long)rect.top, (long)rect.right, (long)rect.bottom,
              SzShow(pplace->show));
    PrintMonitorOf(pplace->fMonitor, pplace->wzMonitor);
    OutPrintf(", %s\n", pplace->fForeground ? "the foreground window" : "not the foreground window");
    PrintRestore(pplace);
    char szDesktop[64];
    FormatDesktopOf(prow, szDesktop, sizeof szDesktop);
    HRESULT hrManager = HrVirtualDesktops();
    if (hrManager == REGDB_E_CLASSNOTREG)
        OutPrintf("  virtual desktop: ?: the system has no virtual desktop manager (as Windows 7 and 8.1, and Wine)\n");
    else if (FAILED(hrManager))
        OutPrintf("  virtual desktop: ?: the virtual desktop manager could not be made (0x%08lx)\n",
                  (unsigned long)(DWORD)hrManager);
    else if (!pplace->fDesktop)
        OutPrintf("  virtual desktop: ?: the manager says none for it (0x%08lx)\n",
                  (unsigned long)(DWORD)pplace->hrDesktop);
    else
        OutPrintf("  virtual desktop: %s, %s\n", szDesktop,
                  pplace->onCurrentDesktop == answerYes  ? "the current one"
                  : pplace->onCurrentDesktop == answerNo ? "not the current one"
                                                         : "the current one or not: ?");
}

static void PrintWindowSteps(const DESKTOPROWS *prows, const WINDOWROW *prow)
{
    char szHwnd[16], szProcess[cchFieldMax], szClass[cchFieldMax], szPid[16];
    const char *szProcessAnsi;
    const WCHAR *wzProcess;
    ProcessTextOf(prow, &szProcessAnsi, &wzProcess);
    FormatPeopleText(szProcessAnsi, wzProcess, szProcess, sizeof szProcess);
    FormatPeopleText(prow->szClass, prow->wzClass, szClass, sizeof szClass);
    snprintf(szPid, sizeof szPid, "%lu", (unsigned long)prow->pid);
    OutPrintf("%s", SzHwnd(prow->hwnd, szHwnd));
    PrintTitleAfter(prow);
    OutPrintf("\n  pid %s, process %s, class %s\n", prow->fPid ? szPid : "?", szProcess, szClass);
    PrintPlace(prow);
    PrintPass(prows, prow);
    PrintVerdictLine(prows, prow);
    PrintFamily(prows, prow);
    PrintTaskbar(prow);
    PrintCloaking(prow);
}

// Prints only rows marked fSelected, so SelectRows must have run before. A blank line goes between
// two windows, with none before the first or after the last.
void PrintSteps(const DESKTOPROWS *prows)
{
    BOOL fFirst = TRUE;
    for (int irow = 0; irow < prows->crow; irow++) {
        if (!prows->rgrow[irow].fSelected)
            continue;
        if (!fFirst)
            OutPrintf("\n");
        fFirst = FALSE;
        PrintWindowSteps(prows, &prows->rgrow[irow]);
    }
}
