// The watch's look, at the cost of what changed. A WinEvent about a
// top-level window reads again only what it can have changed: that
// window's pass of the rules, its owners' when it was activated (it is now
// their last active pop-up), and the passes of the windows whose last pass
// asked about any of those, since the windows a pass asks about are all its
// verdict rests on; only the title or the cloaking, when that is all that
// changed; and the enumeration order, one EnumWindows, for a window made,
// destroyed or reordered. A slice of the sweep reads the passes of the next
// rows that the sweep has not read, as many as make about the queries the
// watch asks of a slice. The rows are then placed in the order as it
// stands, each with the row to compare it with.
#include "look.h"

#include <stdlib.h>
#include <string.h>

#include "utf16.h"

void AddNews(NEWSBOOK *pbook, HWND hwnd, unsigned grf)
{
    for (int inews = 0; inews < pbook->cnews; inews++) {
        if (pbook->rgnews[inews].hwnd == hwnd) {
            pbook->rgnews[inews].grf |= grf;
            return;
        }
    }
    if (pbook->cnews < cnewsMax)
        pbook->rgnews[pbook->cnews++] = NEWS{hwnd, grf};
    else
        pbook->fOverflow = TRUE;
}

// Which of the news is of top-level windows: of a window of the rows, or of
// one the rows do not know whose root is itself (a window made since); the
// news of a child window, which the switcher never shows, is dropped; that
// of a window gone, whose row has gone too, stays, for the rows whose pass
// asked about it. Whether the enumeration order is to be taken again.
static BOOL FSortNews(const DESKTOPROWS *prows, NEWSBOOK *pbook)
{
    BOOL fOrder = FALSE;
    for (int inews = 0; inews < pbook->cnews; inews++) {
        NEWS &news = pbook->rgnews[inews];
        if (IrowOfHwnd(prows, news.hwnd) >= 0) {
            fOrder |= (news.grf & newsOrder) != 0;
            continue;
        }
        HWND hwndRoot = GetAncestor(news.hwnd, GA_ROOT);
        if (hwndRoot == news.hwnd)
            fOrder = TRUE;
        else if (hwndRoot)
            news.grf = 0;
    }
    return fOrder;
}

// The news of each window activated reaches its owners too: it is now their
// last active pop-up.
static void SpreadNewsToOwners(NEWSBOOK *pbook, int crow)
{
    for (int inews = 0, cnewsOfEvents = pbook->cnews; inews < cnewsOfEvents; inews++) {
        if (!(pbook->rgnews[inews].grf & newsActive))
            continue;
        int cOwner = 0;
        for (HWND hwnd = GetWindow(pbook->rgnews[inews].hwnd, GW_OWNER); hwnd && cOwner <= crow;
             hwnd = GetWindow(hwnd, GW_OWNER)) {
            AddNews(pbook, hwnd, newsRules);
            cOwner++;
        }
    }
}

// The news of the window, found by halving in the keys of the news.
static unsigned GrfNewsOf(const NEWSBOOK *pbook, const ROWKEY *rgkey, HWND hwnd)
{
    int ckey;
    const ROWKEY *pkey = PkeyFind(rgkey, pbook->cnews, (uintptr_t)hwnd, &ckey);
    return pkey ? pbook->rgnews[pkey->irow].grf : 0;
}

// What to read again of each row: a row of a window new to the rows whole;
// of a window whose facts the news may have changed, its pass of the rules
// (or its text alone, when that is all); and the pass of each row whose
// last pass asked about one of those windows.
static void MarkRereads(const DESKTOPROWS *prows, const NEWSBOOK *pbook, const BOOL *rgfNew, unsigned char *rgreread)
{
    ROWKEY rgkey[cnewsMax];
    BOOL fSomeRules = FALSE;
    for (int inews = 0; inews < pbook->cnews; inews++) {
        rgkey[inews] = ROWKEY{(uintptr_t)pbook->rgnews[inews].hwnd, inews};
        fSomeRules |= (pbook->rgnews[inews].grf & newsRules) != 0;
    }
    SortKeys(rgkey, pbook->cnews);
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prow = &prows->rgrow[irow];
        unsigned grf = GrfNewsOf(pbook, rgkey, prow->hwnd);
        BOOL fRules = (grf & newsRules) || (prow->fAskedMore && fSomeRules);
        for (int ihwnd = 0; ihwnd < prow->chwndAsked && !fRules; ihwnd++)
            fRules = (GrfNewsOf(pbook, rgkey, prow->rghwndAsked[ihwnd]) & newsRules) != 0;
        rgreread[irow] = rgfNew && rgfNew[irow] ? rereadWhole
                         : fRules               ? rereadRules
                         : grf & newsText       ? rereadText
                                                : rereadNone;
    }
}

// The windows EnumWindows offers, gathered in its order.
struct ENUMERATION {
    HWND *rghwnd;
    int chwnd, chwndRoom;
    BOOL fOutOfMemory;
};

static BOOL CALLBACK GatherWindowProc(HWND hwnd, LPARAM lParam)
{
    ENUMERATION *penum = (ENUMERATION *)lParam;
    void *pv = PvGrow(penum->rghwnd, &penum->chwndRoom, penum->chwnd + 1, sizeof(HWND), 256);
    if (!pv) {
        penum->fOutOfMemory = TRUE;
        return FALSE;
    }
    penum->rghwnd = (HWND *)pv;
    penum->rghwnd[penum->chwnd++] = hwnd;
    return TRUE;
}

// The windows EnumWindows offers now, in its order, in *prghwnd (on the
// heap, for the caller to free; null when there are none); FALSE when
// memory ran out.
static BOOL FEnumerateWindows(HWND **prghwnd, int *pchwnd)
{
    ENUMERATION enumeration = {NULL, 0, 0, FALSE};
    EnumWindows(GatherWindowProc, (LPARAM)&enumeration);
    if (enumeration.fOutOfMemory) {
        free(enumeration.rghwnd);
        return FALSE;
    }
    *prghwnd = enumeration.rghwnd;
    *pchwnd = enumeration.chwnd;
    return TRUE;
}

// Copies into *prowsTo the rows of prowsFrom that rgfCopy marks, each with
// a title of its own, found by handle; FALSE when memory ran out.
static BOOL FCopyRows(DESKTOPROWS *prowsTo, const DESKTOPROWS *prowsFrom, const BOOL *rgfCopy)
{
    memset(prowsTo, 0, sizeof *prowsTo);
    int crow = 0;
    for (int irow = 0; irow < prowsFrom->crow; irow++)
        crow += rgfCopy[irow] != 0;
    prowsTo->rgrow = (WINDOWROW *)calloc((size_t)(crow ? crow : 1), sizeof(WINDOWROW));
    if (!prowsTo->rgrow)
        return FALSE;
    for (int irow = 0; irow < prowsFrom->crow; irow++) {
        if (rgfCopy[irow] && !FCopyRow(&prowsTo->rgrow[prowsTo->crow++], &prowsFrom->rgrow[irow])) {
            FreeRows(prowsTo);
            return FALSE;
        }
    }
    if (FIndexRowsByHwnd(prowsTo))
        return TRUE;
    FreeRows(prowsTo);
    return FALSE;
}

// Puts the rows in the order of rghwnd, the windows EnumWindows offers now:
// a row keeps all that was read of its window, a window that had none gets
// a row of its handle alone (to be read whole), and the rows of windows no
// longer offered go to *prowsGone, in their order. FALSE when memory ran
// out, with the rows as they were.
static BOOL FArrangeRows(DESKTOPROWS *prows, const HWND *rghwnd, int chwnd, DESKTOPROWS *prowsGone)
{
    memset(prowsGone, 0, sizeof *prowsGone);
    WINDOWROW *rgrow = (WINDOWROW *)calloc((size_t)(chwnd ? chwnd : 1), sizeof(WINDOWROW));
    BOOL *rgfTaken = (BOOL *)calloc((size_t)(prows->crow ? prows->crow : 1), sizeof(BOOL));
    WINDOWROW *rgrowGone = (WINDOWROW *)calloc((size_t)(prows->crow ? prows->crow : 1), sizeof(WINDOWROW));
    ROWKEY *rgkey = (ROWKEY *)malloc((size_t)(chwnd ? chwnd : 1) * sizeof(ROWKEY));
    if (!rgrow || !rgfTaken || !rgrowGone || !rgkey) {
        free(rgrow), free(rgfTaken), free(rgrowGone), free(rgkey);
        return FALSE;
    }
    for (int ihwnd = 0; ihwnd < chwnd; ihwnd++) {
        int irow = IrowOfHwnd(prows, rghwnd[ihwnd]);
        if (irow >= 0 && !rgfTaken[irow]) {
            rgrow[ihwnd] = prows->rgrow[irow];
            rgfTaken[irow] = TRUE;
        } else {
            rgrow[ihwnd].hwnd = rghwnd[ihwnd];
        }
    }
    for (int irow = 0; irow < prows->crow; irow++) {
        if (!rgfTaken[irow])
            rgrowGone[prowsGone->crow++] = prows->rgrow[irow];
    }
    prowsGone->rgrow = rgrowGone;
    free(rgfTaken);
    free(prows->rgrow);
    free(prows->rgkeyByHwnd);
    prows->rgrow = rgrow;
    prows->crow = chwnd;
    prows->rgkeyByHwnd = rgkey;
    FIndexRowsByHwnd(prows);
    return TRUE;
}

// Takes the enumeration order again, the rows of windows new to it marked
// in *prgfNew; FALSE when memory ran out.
static BOOL FEnumerateAgain(DESKTOPROWS *prows, BOOL **prgfNew, DESKTOPROWS *prowsGone)
{
    HWND *rghwnd;
    int chwnd;
    if (!FEnumerateWindows(&rghwnd, &chwnd))
        return FALSE;
    *prgfNew = (BOOL *)calloc((size_t)chwnd + 1, sizeof **prgfNew);
    BOOL fOk = *prgfNew != NULL;
    for (int ihwnd = 0; fOk && ihwnd < chwnd; ihwnd++)
        (*prgfNew)[ihwnd] = IrowOfHwnd(prows, rghwnd[ihwnd]) < 0;
    fOk = fOk && FArrangeRows(prows, rghwnd, chwnd, prowsGone);
    free(rghwnd);
    return fOk;
}

long long CqOfRow(const WINDOWROW *prow)
{
    return 1 + prow->cstepMade + (prow->fText ? 4 : 0);
}

// The next slice of the sweep under way: a pass of the rules over each of
// the next rows in enumeration order that the sweep has not read (beside
// those the news reads anyway), as many as make about the queries of a
// slice; the sweep is over when none is left.
static void MarkSlice(DESKTOPROWS *prows, SWEEP *psweep, unsigned char *rgreread)
{
    long long cqRead = 0;
    psweep->fSweeping = FALSE;
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        if (prow->uSweep == psweep->uSweep)
            continue;
        BOOL fBySweep = rgreread[irow] < rereadRules;
        if (fBySweep && cqRead > 0 && cqRead + CqOfRow(prow) > psweep->cqSlice) {
            psweep->fSweeping = TRUE;
            continue;
        }
        cqRead += fBySweep ? CqOfRow(prow) : 0;
        rgreread[irow] = fBySweep ? (unsigned char)rereadRules : rgreread[irow];
        prow->uSweep = psweep->uSweep;
    }
    psweep->cqSliceRead = psweep->fSweeping ? cqRead : 0;
}

// Reads again, in place, what rgreread says of each row, its text where
// preading's pfnNeeded says so, given its copy from before in prowsBefore;
// then places the rows anew. FALSE when memory ran out.
static BOOL FReadRowsAgainOf(DESKTOPROWS *prows, const unsigned char *rgreread, const DESKTOPROWS *prowsBefore,
                             const ROWREADING *preading)
{
    for (int irow = 0; irow < prows->crow; irow++) {
        if (rgreread[irow] >= rereadRules)
            PassRulesAgain(&prows->rgrow[irow]);
    }
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        BOOL fText = FALSE;
        if (rgreread[irow] != rereadNone) {
            int irowBefore = prowsBefore->crow ? IrowOfHwnd(prowsBefore, prow->hwnd) : -1;
            fText = preading->pfnNeeded(prow, irowBefore >= 0 ? &prowsBefore->rgrow[irowBefore] : NULL, preading->pv);
        }
        if (!FReadRowAgain(prow, rgreread[irow], fText, preading->places))
            return FALSE;
    }
    return FPlaceRowsAgain(prows);
}

// Adds to *prowsTo copies of the rows of prowsFrom that rgfCopy marks;
// FALSE when memory ran out, with *prowsTo as it was.
static BOOL FAppendCopies(DESKTOPROWS *prowsTo, const DESKTOPROWS *prowsFrom, const BOOL *rgfCopy)
{
    DESKTOPROWS rowsMore;
    if (!FCopyRows(&rowsMore, prowsFrom, rgfCopy))
        return FALSE;
    int crow = prowsTo->crow + rowsMore.crow;
    WINDOWROW *rgrow = (WINDOWROW *)realloc(prowsTo->rgrow, (size_t)(crow ? crow : 1) * sizeof(WINDOWROW));
    ROWKEY *rgkey = (ROWKEY *)malloc((size_t)(crow ? crow : 1) * sizeof(ROWKEY));
    if (!rgrow || !rgkey) {
        prowsTo->rgrow = rgrow ? rgrow : prowsTo->rgrow;
        free(rgkey);
        FreeRows(&rowsMore);
        return FALSE;
    }
    memcpy(rgrow + prowsTo->crow, rowsMore.rgrow, (size_t)rowsMore.crow * sizeof(WINDOWROW));
    free(rowsMore.rgrow);
    free(rowsMore.rgkeyByHwnd);
    free(prowsTo->rgkeyByHwnd);
    prowsTo->rgrow = rgrow;
    prowsTo->crow = crow;
    prowsTo->rgkeyByHwnd = rgkey;
    return FIndexRowsByHwnd(prowsTo);
}

// Whether the rules decided otherwise of the row than of its row before
// (null for a window new to the rows, as if it had been hidden): another
// step, or another window where a walk stopped or ended.
static BOOL FVerdictChanged(const WINDOWROW *prow, const WINDOWROW *prowBefore)
{
    if (!prowBefore)
        return prow->verdict.why != whyHidden;
    if (prow->verdict.why != prowBefore->verdict.why)
        return TRUE;
    return FWalked(prow) && (prow->verdict.hwndEntry != prowBefore->verdict.hwndEntry ||
                             prow->verdict.hwndOwner != prowBefore->verdict.hwndOwner);
}

// Whether a row read in a look is to be read once more.
enum { againNo, againDue, againDone };

// What a look finds changed, it follows as news is followed, whatever told
// it (an event, or a slice of the sweep): of each window whose verdict
// changed, the passes of the rows whose last pass asked about it are read
// in the same look if they were not yet, and when it is now visible, not a
// tool window and of some area (it may now be its owners' entry), those of
// its owners too, and when its family now ends on another window, that
// window's, which says whether the family has an entry; and so on from
// what those find. A window that was the family's entry before and is still
// listed when a window of its family now ends elsewhere was read before
// its change, as the look read one row after another: it is read once
// more. rgreread and rgfCopy grow with them; a row copied now, after the
// rows were placed again, is compared as its family's entry was listed
// before the look (rgfEntryListedBefore). FALSE when memory ran out.
static BOOL FFollowChanges(DESKTOPROWS *prows, unsigned char *rgreread, BOOL *rgfCopy,
                           const BOOL *rgfEntryListedBefore, const ROWREADING *preading, LOOK *plook)
{
    size_t crow = (size_t)prows->crow + 1;
    unsigned char *rgreadRound = (unsigned char *)malloc(crow * sizeof *rgreadRound);
    unsigned char *rgrereadNext = (unsigned char *)calloc(crow, sizeof *rgrereadNext);
    BOOL *rgfCopyNext = (BOOL *)calloc(crow, sizeof *rgfCopyNext);
    unsigned char *rgagain = (unsigned char *)calloc(crow, sizeof *rgagain);
    NEWSBOOK *pfollow = (NEWSBOOK *)calloc(1, sizeof *pfollow);
    BOOL fOk = rgreadRound && rgrereadNext && rgfCopyNext && rgagain && pfollow;
    if (fOk)
        memcpy(rgreadRound, rgreread, crow * sizeof *rgreadRound);
    for (BOOL fMore = fOk; fMore && fOk;) {
        pfollow->cnews = 0;
        pfollow->fOverflow = FALSE;
        const DESKTOPROWS *prowsBefore = &plook->rowsBefore;
        for (int irow = 0; irow < prows->crow; irow++) {
            const WINDOWROW *prow = &prows->rgrow[irow];
            int irowBefore = rgreadRound[irow] >= rereadRules && rgreadRound[irow] != rereadWhole && prowsBefore->crow
                                 ? IrowOfHwnd(prowsBefore, prow->hwnd)
                                 : -1;
            const WINDOWROW *prowBefore = irowBefore >= 0 ? &prowsBefore->rgrow[irowBefore] : NULL;
            if (rgreadRound[irow] < rereadRules || !FVerdictChanged(prow, prowBefore))
                continue;
            AddNews(pfollow, prow->hwnd, newsRules | (FWalked(prow) ? newsActive : 0));
            // Its words rest on the window it now ends on: listed or not.
            if (prow->verdict.why == whyFamily)
                AddNews(pfollow, prow->verdict.hwndEntry, newsRules);
            // The window its family ended on, still listed, was read before
            // it changed (the family's entry went while the look read it):
            // once more.
            int irowEntry = prowBefore && FWalked(prowBefore) && FWalked(prow) && prowBefore->verdict.hwndEntry != prow->hwnd &&
                                    prowBefore->verdict.hwndEntry != prow->verdict.hwndEntry
                                ? IrowOfHwnd(prows, prowBefore->verdict.hwndEntry)
                                : -1;
            if (irowEntry >= 0 && prows->rgrow[irowEntry].verdict.why == whyListed && rgagain[irowEntry] == againNo) {
                rgagain[irowEntry] = againDue;
                AddNews(pfollow, prowBefore->verdict.hwndEntry, newsRules);
            }
        }
        SpreadNewsToOwners(pfollow, prows->crow);
        MarkRereads(prows, pfollow, NULL, rgrereadNext);
        fMore = FALSE;
        for (int irow = 0; irow < prows->crow; irow++) {
            BOOL fNews = rgrereadNext[irow] >= rereadRules || pfollow->fOverflow;
            BOOL fRead = fNews && (rgreread[irow] < rereadRules || rgagain[irow] == againDue);
            if (fRead && rgreread[irow] >= rereadRules)
                rgagain[irow] = againDone;
            rgreadRound[irow] = fRead ? (unsigned char)rereadRules : (unsigned char)rereadNone;
            rgfCopyNext[irow] = fRead && !rgfCopy[irow];
            rgfCopy[irow] |= fRead;
            rgreread[irow] = fRead && rgreread[irow] < rereadRules ? (unsigned char)rereadRules : rgreread[irow];
            fMore |= fRead;
        }
        fOk = !fMore || FAppendCopies(&plook->rowsBefore, prows, rgfCopyNext);
        for (int irow = 0; fOk && fMore && irow < prows->crow; irow++) {
            int irowBefore = rgfCopyNext[irow] ? IrowOfHwnd(&plook->rowsBefore, prows->rgrow[irow].hwnd) : -1;
            if (irowBefore >= 0)
                plook->rowsBefore.rgrow[irowBefore].fEntryListed = rgfEntryListedBefore[irow];
        }
        fOk = fOk && (!fMore || FReadRowsAgainOf(prows, rgreadRound, &plook->rowsBefore, preading));
    }
    free(rgreadRound);
    free(rgrereadNext);
    free(rgfCopyNext);
    free(rgagain);
    free(pfollow);
    return fOk;
}

// The rows to compare each row with: its copy from before the look, a row
// as it was for one whose family's entry came or went, null for a window
// new to the rows, or the row itself where nothing of it changed.
static BOOL FFindRowsBefore(const DESKTOPROWS *prows, const unsigned char *rgreread, const BOOL *rgfCopy,
                            const BOOL *rgfEntryListedBefore, LOOK *plook)
{
    size_t crow = (size_t)prows->crow + 1;
    plook->rgrefBefore = (ROWREF *)calloc(crow, sizeof *plook->rgrefBefore);
    plook->rgrowEntryBefore = (WINDOWROW *)calloc(crow, sizeof *plook->rgrowEntryBefore);
    plook->rgfWent = (BOOL *)calloc(crow, sizeof *plook->rgfWent);
    if (!plook->rgrefBefore || !plook->rgrowEntryBefore || !plook->rgfWent)
        return FALSE;
    const DESKTOPROWS *prowsBefore = &plook->rowsBefore;
    for (int irow = 0; irow < prows->crow; irow++) {
        const WINDOWROW *prow = &prows->rgrow[irow];
        int irowBefore = rgfCopy[irow] && prowsBefore->crow ? IrowOfHwnd(prowsBefore, prow->hwnd) : -1;
        plook->rgrefBefore[irow].prow = rgreread[irow] == rereadWhole ? NULL
                                        : rgfCopy[irow] ? (irowBefore >= 0 ? &prowsBefore->rgrow[irowBefore] : NULL)
                                                        : prow;
        if (!rgfCopy[irow] && rgreread[irow] != rereadWhole && prow->fEntryListed != rgfEntryListedBefore[irow]) {
            WINDOWROW *prowEntryBefore = &plook->rgrowEntryBefore[irow];
            *prowEntryBefore = *prow;
            prowEntryBefore->fEntryListed = rgfEntryListedBefore[irow];
            plook->rgrefBefore[irow].prow = prowEntryBefore;
        }
    }
    return TRUE;
}

BOOL FLookAtNews(DESKTOPROWS *prows, NEWSBOOK *pnews, SWEEP *psweep, const ROWREADING *preading, LOOK *plook)
{
    memset(plook, 0, sizeof *plook);
    BOOL fOrder = FSortNews(prows, pnews);
    if (psweep && !psweep->fSweeping) {
        psweep->uSweep++;
        fOrder = TRUE;
    }
    BOOL *rgfNew = NULL;
    if (fOrder && !FEnumerateAgain(prows, &rgfNew, &plook->rowsGone)) {
        free(rgfNew);
        return FALSE;
    }
    SpreadNewsToOwners(pnews, prows->crow);
    for (int iGone = 0; iGone < plook->rowsGone.crow; iGone++)
        AddNews(pnews, plook->rowsGone.rgrow[iGone].hwnd, newsRules);
    size_t crow = (size_t)prows->crow + 1;
    unsigned char *rgreread = (unsigned char *)calloc(crow, sizeof *rgreread);
    BOOL *rgfEntryListedBefore = (BOOL *)calloc(crow, sizeof *rgfEntryListedBefore);
    BOOL *rgfCopy = (BOOL *)calloc(crow, sizeof *rgfCopy);
    BOOL fOk = rgreread && rgfEntryListedBefore && rgfCopy;
    if (fOk) {
        MarkRereads(prows, pnews, rgfNew, rgreread);
        if (psweep)
            MarkSlice(prows, psweep, rgreread);
        for (int irow = 0; irow < prows->crow; irow++) {
            rgfCopy[irow] = rgreread[irow] != rereadNone && rgreread[irow] != rereadWhole;
            rgfEntryListedBefore[irow] = prows->rgrow[irow].fEntryListed;
        }
    }
    fOk = fOk && FCopyRows(&plook->rowsBefore, prows, rgfCopy) &&
          FReadRowsAgainOf(prows, rgreread, &plook->rowsBefore, preading) &&
          FFollowChanges(prows, rgreread, rgfCopy, rgfEntryListedBefore, preading, plook) &&
          FFindRowsBefore(prows, rgreread, rgfCopy, rgfEntryListedBefore, plook);
    free(rgfNew);
    free(rgreread);
    free(rgfEntryListedBefore);
    free(rgfCopy);
    return fOk;
}

void FreeLook(LOOK *plook)
{
    FreeRows(&plook->rowsGone);
    FreeRows(&plook->rowsBefore);
    free(plook->rgrefBefore);
    free(plook->rgfWent);
    free(plook->rgrowEntryBefore);
    memset(plook, 0, sizeof *plook);
}

BOOL FDropWent(DESKTOPROWS *prows, const BOOL *rgfWent)
{
    int chwnd = 0;
    for (int irow = 0; irow < prows->crow; irow++)
        chwnd += !rgfWent[irow];
    if (chwnd == prows->crow)
        return TRUE;
    HWND *rghwnd = (HWND *)malloc((size_t)(chwnd ? chwnd : 1) * sizeof(HWND));
    if (!rghwnd)
        return FALSE;
    for (int irow = 0, ihwnd = 0; irow < prows->crow; irow++) {
        if (!rgfWent[irow])
            rghwnd[ihwnd++] = prows->rgrow[irow].hwnd;
    }
    DESKTOPROWS rowsWent;
    BOOL fOk = FArrangeRows(prows, rghwnd, chwnd, &rowsWent);
    FreeRows(&rowsWent);
    free(rghwnd);
    return fOk;
}
