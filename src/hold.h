// The lines of windows seen hidden, held to see whether they go, and those
// that wait with them; the windows said gone as their lines were let go;
// and the windows followed since they left the list hidden.
#pragma once

#include <windows.h>

#include "lines.h"
#include "look.h"

struct HELD;
struct FOLLOWED;

// What the watch holds, the lines it says them in, and the news that a
// window said gone is (its going is news for what rested on it).
struct HOLDS {
    WATCHLINES *plines;
    NEWSBOOK *pnews;
    HELD *rgheld;  // the lines of windows seen hidden, waiting
    int cheld, cheldRoom;
    // The windows whose held lines were let go as gone: all there is to say
    // of them is said, whatever their rows still hold, until a look finds
    // them gone.
    HWND *rghwndSaidGone;
    int chwndSaidGone, chwndSaidGoneRoom;
    FOLLOWED *rgfollowed;  // the windows that left hidden, followed
    int cfollowed, cfollowedRoom;
};

// Whether the window shown before is seen hidden now, so that it may be
// being closed.
BOOL FSeenHidden(const WATCHLINES *plines, const WINDOWROW *prow, const WINDOWROW *prowBefore);

// Holds the lines of a window seen hidden, to see whether it goes, or,
// with hwndLead, with those of that window; FALSE when memory ran out.
BOOL FHold(HOLDS *pholds, const WINDOWROW *prow, const WINDOWROW *prowBefore, const CHANGE *rgchange, int cchange,
           HWND hwndLead);

// The held lines of the window, or -1.
int IheldOf(const HOLDS *pholds, HWND hwnd);

// Whether the held lines are the window's own, and not of a window whose
// change waits with another's.
BOOL FHeldLead(const HOLDS *pholds, int iheld);

// The window seen hidden whose lines the row's change is to wait with: its
// family's entry before, held or seen hidden in this look (prows, each
// compared with its rgrefBefore); else null.
HWND HwndLeadOf(const HOLDS *pholds, const DESKTOPROWS *prows, const ROWREF *rgrefBefore, const WINDOWROW *prow,
                const WINDOWROW *prowBefore);

// Says the held lines, at the time of the look under way: the window's
// going, with fGone (when it was shown), or its lines as seen hidden; then
// those that follow them; and lets them go. A window let go as gone says
// no more when a look finds it gone (FSaidGone): a follower whose lines
// were held before it was shown (an owner whose entry came back) was never
// said to be listed.
void SayHeld(HOLDS *pholds, int iheld, BOOL fGone);

// Says the held lines of a window that changed again, or went: when they
// wait with those of a window still held, that window's first, and with
// them its followers', so that the lines keep the order of the changes.
void SayHeldNow(HOLDS *pholds, int iheld, BOOL fGone);

// Says the held lines whose wait is over (with fAll, all of them): the
// window's going when it is gone, else its lines as seen hidden, each
// followed by the lines that wait with them.
void SayHeldDue(HOLDS *pholds, BOOL fAll);

// Whether all there is to say of the window gone was said as its held
// lines were let go; it is then forgotten, for the look that finds it gone.
BOOL FSaidGone(HOLDS *pholds, HWND hwnd);

// Says gone each window followed since it left the list hidden that has
// gone, as it was last listed; stops following those whose time is up, or
// with fAll every one.
void SayFollowedGone(HOLDS *pholds, BOOL fAll);

// Stops following a window that is listed again: its going, should it
// come, is said as any listed window's.
void StopFollowing(HOLDS *pholds, HWND hwnd);

// Whether a window is followed.
BOOL FFollowing(const HOLDS *pholds);

// The soonest of msNext and the ends of the waits of held lines and of the
// following of windows.
ULONGLONG MsHoldsDue(const HOLDS *pholds, ULONGLONG msNext);

void FreeHolds(HOLDS *pholds);
