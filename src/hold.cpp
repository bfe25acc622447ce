// The lines of windows seen hidden, held to see whether they go, and those
// that wait with them; the windows said gone as their lines were let go;
// and the windows followed since they left the list hidden.
#include "hold.h"

#include <stdlib.h>
#include <string.h>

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

// A window that left the list hidden, followed for msFollow: its row as last
// listed, for the line of its going, and until when.
struct FOLLOWED {
    WINDOWROW rowListed;
    ULONGLONG msUntil;
};

int IheldOf(const HOLDS *pholds, HWND hwnd)
{
    for (int iheld = 0; iheld < pholds->cheld; iheld++) {
        if (pholds->rgheld[iheld].rowHidden.hwnd == hwnd)
            return iheld;
    }
    return -1;
}

BOOL FHeldLead(const HOLDS *pholds, int iheld)
{
    return pholds->rgheld[iheld].hwndLead == NULL;
}

// The held lines that follow the window's, or -1.
static int IfollowerOf(const HOLDS *pholds, HWND hwndLead)
{
    for (int iheld = 0; iheld < pholds->cheld; iheld++) {
        if (pholds->rgheld[iheld].hwndLead == hwndLead)
            return iheld;
    }
    return -1;
}

// Notes that all there is to say of the window gone is said; the room for
// the note was made when its lines were held.
static void NoteSaidGone(HOLDS *pholds, HWND hwnd)
{
    if (pholds->chwndSaidGone < pholds->chwndSaidGoneRoom)
        pholds->rghwndSaidGone[pholds->chwndSaidGone++] = hwnd;
}

BOOL FSaidGone(HOLDS *pholds, HWND hwnd)
{
    for (int ihwnd = 0; ihwnd < pholds->chwndSaidGone; ihwnd++) {
        if (pholds->rghwndSaidGone[ihwnd] == hwnd) {
            pholds->rghwndSaidGone[ihwnd] = pholds->rghwndSaidGone[--pholds->chwndSaidGone];
            return TRUE;
        }
    }
    return FALSE;
}

void SayHeld(HOLDS *pholds, int iheld, BOOL fGone)
{
    HELD *pheld = &pholds->rgheld[iheld];
    HWND hwnd = pheld->rowHidden.hwnd;
    BOOL fLead = pheld->hwndLead == NULL;
    if (fGone && FShown(pholds->plines, &pheld->rowBefore))
        PrintGone(pholds->plines, &pheld->rowBefore, FALSE);
    if (fGone) {
        NoteSaidGone(pholds, hwnd);
        AddNews(pholds->pnews, hwnd, newsRules | newsOrder);
    }
    for (int ichange = 0; !fGone && ichange < pheld->cchange; ichange++)
        PrintChange(pholds->plines, &pheld->rowHidden, pheld->rgchange[ichange]);
    // A window said to leave the list hidden is followed, its row as last
    // listed kept for the line of its going (the room was made as its lines
    // were held).
    if (!fGone && fLead && !pholds->plines->fSelecting && FListed(&pheld->rowBefore) && !FListed(&pheld->rowHidden) &&
        pholds->cfollowed < pholds->cfollowedRoom) {
        pholds->rgfollowed[pholds->cfollowed++] = FOLLOWED{pheld->rowBefore, GetTickCount64() + msFollow};
        pheld->rowBefore.wzTitle = NULL;
    }
    free(pheld->rowBefore.wzTitle);
    free(pheld->rowHidden.wzTitle);
    pholds->cheld--;
    memmove(pheld, pheld + 1, (size_t)(pholds->cheld - iheld) * sizeof *pheld);
    for (int ifollower; fLead && (ifollower = IfollowerOf(pholds, hwnd)) >= 0;)
        SayHeld(pholds, ifollower, !IsWindow(pholds->rgheld[ifollower].rowHidden.hwnd));
}

void SayHeldNow(HOLDS *pholds, int iheld, BOOL fGone)
{
    HWND hwndLead = pholds->rgheld[iheld].hwndLead;
    int iheldLead = hwndLead ? IheldOf(pholds, hwndLead) : -1;
    if (iheldLead >= 0)
        SayHeld(pholds, iheldLead, !IsWindow(hwndLead));
    else
        SayHeld(pholds, iheld, fGone);
}

BOOL FSeenHidden(const WATCHLINES *plines, const WINDOWROW *prow, const WINDOWROW *prowBefore)
{
    return prowBefore && FShown(plines, prowBefore) && prowBefore->verdict.why != whyHidden &&
           prow->verdict.why == whyHidden && (!plines->fSelecting || prow->fSelected);
}

BOOL FHold(HOLDS *pholds, const WINDOWROW *prow, const WINDOWROW *prowBefore, const CHANGE *rgchange, int cchange,
                  HWND hwndLead)
{
    void *pv = PvGrow(pholds->rgheld, &pholds->cheldRoom, pholds->cheld + 1, sizeof(HELD), 8);
    if (!pv)
        return FALSE;
    pholds->rgheld = (HELD *)pv;
    pv = PvGrow(pholds->rghwndSaidGone, &pholds->chwndSaidGoneRoom, pholds->chwndSaidGone + pholds->cheld + 1,
                sizeof(HWND), 8);
    if (!pv)
        return FALSE;
    pholds->rghwndSaidGone = (HWND *)pv;
    pv = PvGrow(pholds->rgfollowed, &pholds->cfollowedRoom, pholds->cfollowed + pholds->cheld + 1, sizeof(FOLLOWED), 8);
    if (!pv)
        return FALSE;
    pholds->rgfollowed = (FOLLOWED *)pv;
    HELD *pheld = &pholds->rgheld[pholds->cheld];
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
    pholds->cheld++;
    return TRUE;
}

void SayHeldDue(HOLDS *pholds, BOOL fAll)
{
    ULONGLONG msNow = GetTickCount64();
    if (pholds->cheld > 0)
        NoteTimeOfLines(pholds->plines);
    for (int iheld = 0; iheld < pholds->cheld;) {
        const HELD *pheld = &pholds->rgheld[iheld];
        BOOL fLead = !pheld->hwndLead || IheldOf(pholds, pheld->hwndLead) < 0;
        if (fLead && (fAll || pheld->msUntil <= msNow)) {
            SayHeld(pholds, iheld, !IsWindow(pheld->rowHidden.hwnd));
            iheld = 0;
        } else {
            iheld++;
        }
    }
}

// Stops following a window, keeping the order of the others.
static void DropFollowed(HOLDS *pholds, int ifollowed)
{
    FOLLOWED *pfollowed = &pholds->rgfollowed[ifollowed];
    free(pfollowed->rowListed.wzTitle);
    pholds->cfollowed--;
    memmove(pfollowed, pfollowed + 1, (size_t)(pholds->cfollowed - ifollowed) * sizeof *pfollowed);
}

void SayFollowedGone(HOLDS *pholds, BOOL fAll)
{
    ULONGLONG msNow = GetTickCount64();
    BOOL fTimeNoted = FALSE;
    for (int ifollowed = 0; ifollowed < pholds->cfollowed;) {
        FOLLOWED *pfollowed = &pholds->rgfollowed[ifollowed];
        if (!IsWindow(pfollowed->rowListed.hwnd)) {
            if (!fTimeNoted)
                NoteTimeOfLines(pholds->plines);
            fTimeNoted = TRUE;
            PrintGone(pholds->plines, &pfollowed->rowListed, TRUE);
            AddNews(pholds->pnews, pfollowed->rowListed.hwnd, newsRules | newsOrder);
        } else if (!fAll && msNow < pfollowed->msUntil) {
            ifollowed++;
            continue;
        }
        DropFollowed(pholds, ifollowed);
    }
}

void StopFollowing(HOLDS *pholds, HWND hwnd)
{
    for (int ifollowed = 0; ifollowed < pholds->cfollowed; ifollowed++) {
        if (pholds->rgfollowed[ifollowed].rowListed.hwnd == hwnd) {
            DropFollowed(pholds, ifollowed);
            return;
        }
    }
}

HWND HwndLeadOf(const HOLDS *pholds, const DESKTOPROWS *prows, const ROWREF *rgrefBefore, const WINDOWROW *prow,
                const WINDOWROW *prowBefore)
{
    if (!prowBefore || !FWalked(prowBefore) || !prowBefore->verdict.hwndEntry ||
        prowBefore->verdict.hwndEntry == prow->hwnd)
        return NULL;
    HWND hwndEntry = prowBefore->verdict.hwndEntry;
    int iheld = IheldOf(pholds, hwndEntry);
    if (iheld >= 0)
        return pholds->rgheld[iheld].hwndLead ? NULL : hwndEntry;
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prowEntry = &prows->rgrow[irow], *prowEntryBefore = rgrefBefore[irow].prow;
        if (prowEntry->hwnd != hwndEntry)
            continue;
        BOOL fHiddenNow = prowEntryBefore != prowEntry && FSeenHidden(pholds->plines, prowEntry, prowEntryBefore);
        return fHiddenNow && IsWindow(hwndEntry) ? hwndEntry : NULL;
    }
    return NULL;
}

BOOL FFollowing(const HOLDS *pholds)
{
    return pholds->cfollowed > 0;
}

ULONGLONG MsHoldsDue(const HOLDS *pholds, ULONGLONG msNext)
{
    for (int iheld = 0; iheld < pholds->cheld; iheld++)
        msNext = pholds->rgheld[iheld].msUntil < msNext ? pholds->rgheld[iheld].msUntil : msNext;
    for (int ifollowed = 0; ifollowed < pholds->cfollowed; ifollowed++)
        msNext = pholds->rgfollowed[ifollowed].msUntil < msNext ? pholds->rgfollowed[ifollowed].msUntil : msNext;
    return msNext;
}

void FreeHolds(HOLDS *pholds)
{
    free(pholds->rgheld);
    free(pholds->rghwndSaidGone);
    free(pholds->rgfollowed);
    pholds->rgheld = NULL;
    pholds->rghwndSaidGone = NULL;
    pholds->rgfollowed = NULL;
}
