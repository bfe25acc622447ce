// The windows whose place may still be settling after a record said where
// they are, looked at again for a while.
#include "settle.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "utf16.h"

// How long a window's place may settle after its change, and how often it
// is looked at meanwhile: under Wine 8 the rectangle and monitor of a
// window restored or minimized came some 250 ms after its state.
static const ULONGLONG msSettle = 2000, msSettleLook = 250;

// A window settling: the place its last record carried, when it is next
// looked at, and until when.
struct SETTLING {
    HWND hwnd;
    WINDOWPLACE place;
    ULONGLONG msNextLook, msUntil;
};

BOOL FSettlesAfter(const CHANGE &change)
{
    static const char *const rgszCode[] = {"appear", "enter", "show", "monitor"};
    for (const char *szCode : rgszCode) {
        if (strcmp(change.szCode, szCode) == 0)
            return TRUE;
    }
    return FALSE;
}

// The window's settling, or -1.
static int IsettlingOf(const SETTLES *psettles, HWND hwnd)
{
    for (int isettling = 0; isettling < psettles->csettling; isettling++) {
        if (psettles->rgsettling[isettling].hwnd == hwnd)
            return isettling;
    }
    return -1;
}

BOOL FNoteSettling(SETTLES *psettles, const WINDOWROW *prow)
{
    int isettling = IsettlingOf(psettles, prow->hwnd);
    if (isettling < 0) {
        void *pv = PvGrow(psettles->rgsettling, &psettles->csettlingRoom, psettles->csettling + 1, sizeof(SETTLING), 4);
        if (!pv)
            return FALSE;
        psettles->rgsettling = (SETTLING *)pv;
        isettling = psettles->csettling++;
    }
    ULONGLONG msNow = GetTickCount64();
    psettles->rgsettling[isettling] = SETTLING{prow->hwnd, prow->place, msNow + msSettleLook, msNow + msSettle};
    return TRUE;
}

void AddNewsOfSettling(const SETTLES *psettles, NEWSBOOK *pnews, ULONGLONG msNow)
{
    for (int isettling = 0; isettling < psettles->csettling; isettling++) {
        if (psettles->rgsettling[isettling].msNextLook <= msNow)
            AddNews(pnews, psettles->rgsettling[isettling].hwnd, newsRules);
    }
}

// Whether the place is another than the one a record carried: its
// rectangle, show state or monitor.
static BOOL FPlaceMoved(const WINDOWPLACE *pplaceRecord, const WINDOWPLACE *pplace)
{
    const RECT &rect = pplace->rectWindow, &rectRecord = pplaceRecord->rectWindow;
    return pplace->fKnown != pplaceRecord->fKnown || rect.left != rectRecord.left || rect.top != rectRecord.top ||
           rect.right != rectRecord.right || rect.bottom != rectRecord.bottom || pplace->show != pplaceRecord->show ||
           pplace->fMonitor != pplaceRecord->fMonitor ||
           (pplace->fMonitor && !FSameWide(pplace->wzMonitor, pplaceRecord->wzMonitor));
}

void SayPlacesSettled(SETTLES *psettles, const WATCHLINES *plines, ULONGLONG msNow, PFNREADSETTLING pfnRead, void *pv)
{
    for (int isettling = 0; isettling < psettles->csettling;) {
        SETTLING *psettling = &psettles->rgsettling[isettling];
        if (psettling->msNextLook > msNow) {
            isettling++;
            continue;
        }
        WINDOWROW *prow = pfnRead(pv, psettling->hwnd);
        if (prow && prow->place.fKnown && FPlaceMoved(&psettling->place, &prow->place)) {
            CHANGE change = {"place", ""};
            const RECT &rect = prow->place.rectWindow;
            snprintf(change.szWords, sizeof change.szWords, "now at %ld,%ld,%ld,%ld", (long)rect.left, (long)rect.top,
                     (long)rect.right, (long)rect.bottom);
            PrintChange(plines, prow, change);
            psettling->place = prow->place;
        }
        psettling->msNextLook = msNow + msSettleLook;
        if (prow && psettling->msNextLook <= psettling->msUntil) {
            isettling++;
            continue;
        }
        *psettling = psettles->rgsettling[--psettles->csettling];
    }
}

ULONGLONG MsSettlesDue(const SETTLES *psettles, ULONGLONG msNext)
{
    for (int isettling = 0; isettling < psettles->csettling; isettling++)
        msNext = psettles->rgsettling[isettling].msNextLook < msNext ? psettles->rgsettling[isettling].msNextLook : msNext;
    return msNext;
}

void FreeSettles(SETTLES *psettles)
{
    free(psettles->rgsettling);
    memset(psettles, 0, sizeof *psettles);
}
