// The snapshot: every fact the rules query, and the class, process and
// cloaking, a line a window in enumeration order.
#include "snapshot.h"

#include <stdint.h>
#include <stdio.h>

#include "output.h"
#include "text.h"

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

// A string of the desktop file: quoted, escaped, in ASCII.
static void PrintQuoted(const char *szKey, const char *s)
{
    char sz[cchFieldMax];
    EscapeText(s, TRUE, TRUE, sz, sizeof sz);
    NoteOutput(printf(" %s=\"%s\"", szKey, sz));
}

static void PrintWindowLine(const WINDOWROW *prow)
{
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
    char szCloaked[64];
    FormatCloakedWords(prow, szCloaked, sizeof szCloaked);
    NoteOutput(printf(" cloaked=%s", szCloaked));
    PrintQuoted("title", prow->szTitle);
    if (prow->hwndOwnerDropped || prow->hwndPopupDropped)
        NoteOutput(printf("  # changed while read, so left out:"));
    if (prow->hwndOwnerDropped)
        NoteOutput(printf(" owner 0x%lx", (unsigned long)(uintptr_t)prow->hwndOwnerDropped));
    if (prow->hwndPopupDropped)
        NoteOutput(printf(" pop-up 0x%lx", (unsigned long)(uintptr_t)prow->hwndPopupDropped));
    NoteOutput(printf("\n"));
}

void PrintDesktop(DESKTOPROWS *prows)
{
    MendDesktop(prows);
    NoteOutput(printf("# The live desktop, read by switchwhy: its top-level windows in enumeration order.\n"));
    for (int irow = 0; irow < prows->crow; irow++) {
        if (!prows->rgrow[irow].fGone)
            PrintWindowLine(&prows->rgrow[irow]);
    }
}
