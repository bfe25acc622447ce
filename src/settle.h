// The windows whose place may still be settling after a record said where
// they are: the platform can change a window's show state before its
// rectangle and monitor (Wine 8 restores a window's state first and moves
// it a few hundred ms later), so that a record read together after the
// change still pairs the new state with the old rectangle. For a while
// after such a record the window is looked at again, and a place found
// changed is a record of its own, `place`.
#pragma once

#include <windows.h>

#include "lines.h"
#include "look.h"

struct SETTLING;

struct SETTLES {
    SETTLING *rgsettling;
    int csettling, csettlingRoom;
};

// Whether the record's change is one after which the window's place may
// still settle: it appeared, entered the list, or its show state or
// monitor changed.
BOOL FSettlesAfter(const CHANGE &change);

// Looks at the window again for a while from now, its place as the record
// just made of it carried it; FALSE when memory ran out.
BOOL FNoteSettling(SETTLES *psettles, const WINDOWROW *prow);

// The news of the windows settling whose next look is due by msNow, for
// the look that reads them.
void AddNewsOfSettling(const SETTLES *psettles, NEWSBOOK *pnews, ULONGLONG msNow);

// The row of a window settling with its place read now, or null when it is
// no longer one the lines are about.
typedef WINDOWROW *(*PFNREADSETTLING)(void *pv, HWND hwnd);

// Looks at each window settling whose look is due by msNow: a place read
// now (pfnRead) that differs from the one its last record carried, in its
// rectangle, show state or monitor, is said, a record `place`. Those whose
// time is up are no longer looked at.
void SayPlacesSettled(SETTLES *psettles, const WATCHLINES *plines, ULONGLONG msNow, PFNREADSETTLING pfnRead, void *pv);

// The soonest of msNext and the next look at a window settling.
ULONGLONG MsSettlesDue(const SETTLES *psettles, ULONGLONG msNext);

void FreeSettles(SETTLES *psettles);
