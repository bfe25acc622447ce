// The snapshot: every fact the rules query, and the class, process and
// cloaking, a line a window in enumeration order.
#include "snapshot.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "output.h"
#include "places.h"
#include "text.h"
#include "utf16.h"

// The row of a window that the desktop file holds, or -1.
static int IrowWritten(const DESKTOPROWS *prows, HWND hwnd)
{
    int irow = IrowOfHwnd(prows, hwnd);
    return irow >= 0 && !prows->rgrow[irow].fGone ? irow : -1;
}

// Whether hwndOwner owns the row's window through the owners written; a
// chase of owners read as a cycle ends after as many steps as there are rows.
static BOOL FOwnedBy(const DESKTOPROWS *prows, int irow, HWND hwndOwner)
{
    for (int cStep = 0; irow >= 0 && cStep <= prows->crow; cStep++) {
        HWND hwndUp = prows->rgrow[irow].hwndOwner;
        if (!hwndUp)
            return FALSE;
        if (hwndUp == hwndOwner)
            return TRUE;
        irow = IrowWritten(prows, hwndUp);
    }
    return FALSE;
}

// A desktop read window by window while it changes may name an owner or a
// pop-up that is no longer there, or owners that form a cycle, which no
// desktop can hold. The desktop file then leaves those out, and says so.
static void MendDesktop(DESKTOPROWS *prows)
{
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        if (!prow->fGone && prow->hwndOwner && IrowWritten(prows, prow->hwndOwner) < 0) {
            prow->hwndOwnerDropped = prow->hwndOwner;
            prow->hwndOwner = NULL;
        }
    }
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        if (!prow->fGone && prow->hwndOwner && FOwnedBy(prows, irow, prow->hwnd)) {
            prow->hwndOwnerDropped = prow->hwndOwner;
            prow->hwndOwner = NULL;
        }
    }
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        if (prow->fGone || prow->hwndPopup == prow->hwnd)
            continue;
        int irowPopup = IrowWritten(prows, prow->hwndPopup);
        if (irowPopup < 0 || !FOwnedBy(prows, irowPopup, prow->hwnd)) {
            prow->hwndPopupDropped = prow->hwndPopup;
            prow->hwndPopup = prow->hwnd;
        }
    }
}

// A string of the desktop file: quoted, in ASCII, its text as the window
// manager holds it, whole, with \\uXXXX for each UTF-16 unit beyond ASCII
// (a lone half of a surrogate pair too, so that it replays as it was).
static void PrintQuoted(const char *szKey, const WCHAR *wz)
{
    char sz[512];
    size_t ich = 0;
    OutPrintf(" %s=\"", szKey);
    for (const WCHAR *pwch = wz; *pwch; pwch++) {
        if (ich + 16 >= sizeof sz) {
            OutPrintf("%s", sz);
            ich = 0;
        }
        WCHAR ch = *pwch;
        if (ch >= 0x80) {
            ich += (size_t)snprintf(sz + ich, sizeof sz - ich, "\\u%04x", (unsigned)ch);
        } else {
            char szAscii[2] = {(char)ch, '\0'};
            EscapeText(szAscii, escapeQuote | escapeDel, sz + ich, sizeof sz - ich);
            ich += strlen(sz + ich);
        }
    }
    sz[ich] = '\0';
    OutPrintf("%s\"", sz);
}

// Whether the title as read in the ANSI code page is what the simulated
// window manager makes of the title as the window manager holds it: in the
// code page, '?' for a character it lacks, as much as fits in 255 bytes.
// When it is not (a best fit, a title that changed between the two reads),
// the snapshot gives it too. Every unit makes a byte at least, so the
// first 256 units make all the bytes that fit.
static BOOL FAnsiTitleMadeOfTitle(const WINDOWROW *prow)
{
    const WCHAR *wzTitle = WzTitleOf(prow);
    size_t cwchTitle = CwchOf(wzTitle);
    char szMade[4 * 256 + 1];
    for (int cwch = (int)(cwchTitle < 256 ? cwchTitle : 256);; cwch--) {
        int cch = cwch ? CchAnsiOfWide(wzTitle, cwch, szMade, sizeof szMade - 1) : 0;
        if (cch < (int)sizeof prow->szTitle) {
            szMade[cch] = '\0';
            return strcmp(szMade, prow->szTitle) == 0;
        }
    }
}

static void PrintWindowLine(const WINDOWROW *prow)
{
    const RECT &rect = prow->rect;
    OutPrintf("window 0x%lx %s exstyle=0x%08lx owner=%s%lx popup=0x%lx rect=%ld,%ld,%ld,%ld",
                      (unsigned long)(uintptr_t)prow->hwnd, prow->fVisible ? "visible" : "hidden",
                      (unsigned long)prow->exstyle, prow->hwndOwner ? "0x" : "",
                      (unsigned long)(uintptr_t)prow->hwndOwner, (unsigned long)(uintptr_t)prow->hwndPopup,
                      (long)rect.left, (long)rect.top, (long)rect.right, (long)rect.bottom);
    PrintQuoted("class", prow->wzClass);
    if (prow->fPid)
        OutPrintf(" pid=%lu", (unsigned long)prow->pid);
    if (prow->fProcess)
        PrintQuoted("process", prow->wzProcess);
    char szCloaked[64];
    FormatCloakedWords(prow, szCloaked, sizeof szCloaked);
    OutPrintf(" cloaked=%s", szCloaked);
    if (prow->place.show != showNormal)
        OutPrintf(" show=%s", SzShow(prow->place.show));
    if (prow->place.fMonitor)
        PrintQuoted("monitor", prow->place.wzMonitor);
    else
        OutPrintf(" monitor=none");
    const RECT &rectNormal = prow->place.rectPlacement;
    if (prow->place.fPlacement)
        OutPrintf(" normal=%ld,%ld,%ld,%ld", (long)rectNormal.left, (long)rectNormal.top, (long)rectNormal.right,
                  (long)rectNormal.bottom);
    if (HrVirtualDesktops() == S_OK) {
        char szDesktop[64];
        FormatDesktopOf(prow, szDesktop, sizeof szDesktop);
        OutPrintf(" desktop=%s", prow->place.fDesktop ? szDesktop : "fail");
    }
    PrintQuoted("title", WzTitleOf(prow));
    if (!FAnsiTitleMadeOfTitle(prow)) {
        char sz[cchFieldMax];
        EscapeText(prow->szTitle, escapeQuote | escapeDel | escapeHigh, sz, sizeof sz);
        OutPrintf(" ansi_title=\"%s\"", sz);
    }
    if (prow->hwndOwnerDropped || prow->hwndPopupDropped)
        OutPrintf("  # changed while read, so left out:");
    if (prow->hwndOwnerDropped)
        OutPrintf(" owner 0x%lx", (unsigned long)(uintptr_t)prow->hwndOwnerDropped);
    if (prow->hwndPopupDropped)
        OutPrintf(" pop-up 0x%lx", (unsigned long)(uintptr_t)prow->hwndPopupDropped);
    OutPrintf("\n");
}

// The monitors the windows are on, or restore to, as the listing named
// them, with their work areas where the taskbar takes some of them.
static void PrintMonitors(void)
{
    const WCHAR *wzName;
    RECT rect, rectWork;
    BOOL fPrimary;
    for (int imonitor = 0; FMonitorOfListing(imonitor, &wzName, &rect, &rectWork, &fPrimary); imonitor++) {
        OutPrintf("monitor");
        PrintQuoted("name", wzName);
        OutPrintf(" rect=%ld,%ld,%ld,%ld", (long)rect.left, (long)rect.top, (long)rect.right, (long)rect.bottom);
        if (memcmp(&rect, &rectWork, sizeof rect) != 0)
            OutPrintf(" work=%ld,%ld,%ld,%ld", (long)rectWork.left, (long)rectWork.top, (long)rectWork.right,
                      (long)rectWork.bottom);
        OutPrintf("%s\n", fPrimary ? " primary" : "");
    }
}

// Where the system has a virtual desktop manager, the virtual desktops the
// windows are on, the current one marked: the desktop of a window on the
// current one, or, where none is, a desktop of no window. Where it has one
// that could not be made, how it failed, and a desktop of no window.
static void PrintVirtualDesktops(const DESKTOPROWS *prows)
{
    HRESULT hrManager = HrVirtualDesktops();
    if (FAILED(hrManager) && hrManager != REGDB_E_CLASSNOTREG) {
        OutPrintf("virtualdesktop {00000000-0000-0000-0000-000000000000} current\n");
        OutPrintf("virtualdesktopmanager 0x%08lx\n", (unsigned long)(DWORD)hrManager);
    }
    if (hrManager != S_OK)
        return;
    const WINDOWROW *prowCurrent = NULL;
    for (int irow = 0; irow < prows->crow && !prowCurrent; irow++) {
        const WINDOWROW *prow = &prows->rgrow[irow];
        prowCurrent = prow->place.fDesktop && prow->place.onCurrentDesktop == answerYes ? prow : NULL;
    }
    if (!prowCurrent)
        OutPrintf("virtualdesktop {00000000-0000-0000-0000-000000000000} current\n");
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prow = &prows->rgrow[irow];
        BOOL fFirst = prow->place.fDesktop && !prow->fGone;
        for (int irowBefore = 0; irowBefore < irow && fFirst; irowBefore++) {
            const WINDOWROW *prowBefore = &prows->rgrow[irowBefore];
            fFirst = prowBefore->fGone || !FSameDesktop(&prowBefore->place, &prow->place);
        }
        if (!fFirst)
            continue;
        char szDesktop[64];
        FormatDesktopOf(prow, szDesktop, sizeof szDesktop);
        BOOL fCurrent = prowCurrent && FSameDesktop(&prowCurrent->place, &prow->place);
        OutPrintf("virtualdesktop %s%s\n", szDesktop, fCurrent ? " current" : "");
    }
}

void PrintDesktop(DESKTOPROWS *prows)
{
    MendDesktop(prows);
    OutPrintf("# The live desktop, read by switchwhy: its top-level windows in enumeration order.\n");
    OutPrintf("codepage %u\n", GetACP());
    PrintMonitors();
    PrintVirtualDesktops(prows);
    const WINDOWROW *prowForeground = NULL;
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prow = &prows->rgrow[irow];
        if (prow->fGone)
            continue;
        PrintWindowLine(prow);
        prowForeground = prow->place.fForeground ? prow : prowForeground;
    }
    if (prowForeground)
        OutPrintf("foreground 0x%lx\n", (unsigned long)(uintptr_t)prowForeground->hwnd);
}
