// The watch's look: from the news of the windows since the last look and
// the rows as they stand, which rows to read again (with the next slice of
// the sweep, when one is due); reading them; and placing the rows in the
// enumeration order as it stands now, with what each row is to be compared
// with.
#pragma once

#include <windows.h>

#include "rows.h"

// What the events since the last look said of a window.
enum {
    newsText = 1 << 0,    // its title or cloaking
    newsRules = 1 << 1,   // a fact the rules ask: it was shown or hidden, say
    newsActive = 1 << 2,  // it was activated: it is its owners' last active pop-up
    newsOrder = 1 << 3,   // the enumeration order: it was made, destroyed or reordered
};

struct NEWS {
    HWND hwnd;
    unsigned grf;
};

// The news since the last look, a window an entry. A burst of news about
// more windows than there is room for overflows: the watch then takes a
// census instead. (The room comes last, so that nothing written past it
// could pass for a count.)
const int cnewsMax = 1024;

struct NEWSBOOK {
    int cnews;
    BOOL fOverflow;
    NEWS rgnews[cnewsMax];
};

void AddNews(NEWSBOOK *pbook, HWND hwnd, unsigned grf);

// The sweep over the rows, a slice a look: which sweep is under way (or
// was the last), whether one is, about how many queries the next slice is
// to make, and how many the last made when the sweep went on after it.
struct SWEEP {
    unsigned uSweep;
    BOOL fSweeping;
    long long cqSlice;
    long long cqSliceRead;
};

// About how many queries reading the row again makes: those of its last
// pass of the rules, and of its text where it was read.
long long CqOfRow(const WINDOWROW *prow);

// A row that another is compared with, or null.
struct ROWREF {
    const WINDOWROW *prow;
};

// What a look read, for the lines that say what changed: the rows of the
// windows no longer offered, in their order before; and for each row, in
// the order now, the row to compare it with: a copy of it as it was before
// the look, a row as it was for one whose family's entry came or went, the
// row itself where nothing of it changed, or null for a window new to the
// rows; and room to mark the rows whose windows went while they were read.
struct LOOK {
    DESKTOPROWS rowsGone;
    ROWREF *rgrefBefore;
    BOOL *rgfWent;
    // What the look keeps for the comparison: the copies, and the rows as
    // they were of the families whose entry came or went.
    DESKTOPROWS rowsBefore;
    WINDOWROW *rgrowEntryBefore;
};

// Reads again what the news can have changed: the enumeration order when
// windows were made, destroyed or reordered; then what each window's news,
// and the news of the windows its last pass asked about, may have changed;
// with psweep, the next slice of the sweep too (a new sweep when none is
// under way). A row's title, cloaking and taskbar owner are read where
// preading's pfnNeeded says so. The news grows by what it reaches (the
// owners of a window activated, the windows gone). FALSE when memory ran
// out; *plook is the caller's to free in any case.
BOOL FLookAtNews(DESKTOPROWS *prows, NEWSBOOK *pnews, SWEEP *psweep, const ROWREADING *preading, LOOK *plook);

void FreeLook(LOOK *plook);

// The rows but those that rgfWent marks, whose windows went while they were
// read; FALSE when memory ran out.
BOOL FDropWent(DESKTOPROWS *prows, const BOOL *rgfWent);
