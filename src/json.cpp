// --json: each row an object of the fields of --tsv, in ASCII.
#include "json.h"

#include <stdio.h>

#include "output.h"
#include "text.h"
#include "utf16.h"

// Text as a JSON string, whole however long: quoted, with every UTF-16
// unit outside printable ASCII as \uXXXX (a surrogate pair as two), the
// quote and backslash escaped, and a lone half of a pair, which no strict
// reader of JSON takes, as U+FFFD.
static void PrintJsonString(const WCHAR *wz)
{
    char sz[512];
    size_t ich = 0;
    sz[ich++] = '"';
    for (const WCHAR *pwch = wz; *pwch;) {
        const WCHAR *pwchChar = pwch;
        uint32_t ch = ChOfWide(&pwch);
        if (ich + 16 >= sizeof sz) {
            sz[ich] = '\0';
            OutPrintf("%s", sz);
            ich = 0;
        }
        if (ch == '"' || ch == '\\') {
            sz[ich++] = '\\';
            sz[ich++] = (char)ch;
        } else if (ch >= 0x20 && ch < 0x7f) {
            sz[ich++] = (char)ch;
        } else if (FHighSurrogate(ch) || FLowSurrogate(ch)) {
            ich += (size_t)snprintf(sz + ich, sizeof sz - ich, "\\ufffd");
        } else {
            for (; pwchChar < pwch; pwchChar++)
                ich += (size_t)snprintf(sz + ich, sizeof sz - ich, "\\u%04x", (unsigned)*pwchChar);
        }
    }
    sz[ich++] = '"';
    sz[ich] = '\0';
    OutPrintf("%s", sz);
}

// A handle as a JSON string, "0x" and its digits, which need no escape; or
// null.
static void PrintJsonHandle(BOOL fSome, HWND hwnd)
{
    char sz[16];
    FormatHwnd(hwnd, sz, sizeof sz);
    OutPrintf(fSome ? "\"%s\"" : "null", sz);
}

// Where the window is: its rectangle, show state, monitor, whether it is the
// foreground window, its virtual desktop, and where it will be when
// restored, each null where it is not known.
static void PrintJsonPlace(const WINDOWROW *prow)
{
    const WINDOWPLACE *pplace = &prow->place;
    const RECT &rect = pplace->rectWindow;
    if (pplace->fKnown)
        OutPrintf(", \"left\": %ld, \"top\": %ld, \"right\": %ld, \"bottom\": %ld, \"show\": \"%s\", \"monitor\": ",
                  (long)rect.left, (long)rect.top, (long)rect.right, (long)rect.bottom, SzShow(pplace->show));
    else
        OutPrintf(", \"left\": null, \"top\": null, \"right\": null, \"bottom\": null, \"show\": null, \"monitor\": ");
    if (pplace->fKnown && pplace->fMonitor)
        PrintJsonString(pplace->wzMonitor);
    else
        OutPrintf("null");
    OutPrintf(", \"foreground\": %s, \"desktop\": ",
              !pplace->fKnown ? "null" : pplace->fForeground ? "true" : "false");
    char szDesktop[64];
    FormatDesktopOf(prow, szDesktop, sizeof szDesktop);
    if (pplace->fKnown && pplace->fDesktop)
        OutPrintf("\"%s\"", szDesktop);
    else
        OutPrintf("null");
    BOOL fOnCurrentKnown = pplace->fKnown && pplace->onCurrentDesktop != answerUnknown;
    OutPrintf(", \"on_current_desktop\": %s", !fOnCurrentKnown                        ? "null"
                                               : pplace->onCurrentDesktop == answerYes ? "true"
                                                                                       : "false");
    const RECT &rectRestore = pplace->rectRestore;
    if (pplace->fKnown && pplace->fRestoreKnown)
        OutPrintf(", \"restore_left\": %ld, \"restore_top\": %ld, \"restore_right\": %ld, \"restore_bottom\": %ld, "
                  "\"restore_monitor\": ",
                  (long)rectRestore.left, (long)rectRestore.top, (long)rectRestore.right, (long)rectRestore.bottom);
    else
        OutPrintf(", \"restore_left\": null, \"restore_top\": null, \"restore_right\": null, \"restore_bottom\": null, "
                  "\"restore_monitor\": ");
    if (pplace->fKnown && pplace->fRestoreKnown && pplace->fRestoreMonitor)
        PrintJsonString(pplace->wzRestoreMonitor);
    else
        OutPrintf("null");
}

void PrintJsonRow(const WINDOWROW *prow, const char *szBefore, const char *szAfter)
{
    OutPrintf("{%s\"hwnd\": ", szBefore);
    PrintJsonHandle(TRUE, prow->hwnd);
    if (prow->iPosition >= 0)
        OutPrintf(", \"position\": %d", prow->iPosition);
    else
        OutPrintf(", \"position\": null");
    OutPrintf(", \"why\": \"%s\", \"entry\": ", SzWhyCode(prow->verdict.why));
    PrintJsonHandle(FWalked(prow), prow->verdict.hwndEntry);
    OutPrintf(", \"owner\": ");
    PrintJsonHandle(FWalked(prow), prow->verdict.hwndOwner);
    OutPrintf(", \"cloaked\": \"%s\"", SzCloaked(prow));
    if (prow->fPid)
        OutPrintf(", \"pid\": %lu", (unsigned long)prow->pid);
    else
        OutPrintf(", \"pid\": null");
    OutPrintf(", \"process\": ");
    if (prow->fProcess)
        PrintJsonString(prow->wzProcess);
    else
        OutPrintf("null");
    OutPrintf(", \"class\": ");
    PrintJsonString(prow->wzClass);
    OutPrintf(", \"title\": ");
    PrintJsonString(WzTitleOf(prow));
    char szCloakedBy[64];
    FormatCloakedBy(prow->dwCloaked, szCloakedBy, sizeof szCloakedBy);
    OutPrintf(", \"taskbar\": \"%s\", \"cloaked_by\": \"%s\", \"title_ansi\": ", SzTaskbar(prow->taskbar), szCloakedBy);
    WCHAR wzAnsi[256];
    if (MultiByteToWideChar(CP_ACP, 0, prow->szTitle, -1, wzAnsi, sizeof wzAnsi / sizeof(WCHAR)) == 0)
        wzAnsi[0] = 0;
    PrintJsonString(wzAnsi);
    PrintJsonPlace(prow);
    OutPrintf("%s}", szAfter);
}

void PrintJson(const DESKTOPROWS *prows)
{
    OutPrintf("[");
    const char *szSeparator = "\n";
    for (int irow = 0; irow < prows->crow; irow++) {
        if (!prows->rgrow[irow].fSelected)
            continue;
        OutPrintf("%s", szSeparator);
        PrintJsonRow(&prows->rgrow[irow], "", "");
        szSeparator = ",\n";
    }
    OutPrintf("\n]\n");
}
