// switchwhy's reading of the desktop into rows: one per top-level window, in
// enumeration order, with one pass of the rules and the facts shown beside
// it, or for a snapshot the facts that the rules query.
#pragma once

#include <windows.h>

#include "index.h"
#include "places.h"
#include "switcher.h"

// What is read of the desktop, and how.
enum {
    readVerdicts,  // one pass of the rules a window, for the table and --tsv
    readSteps,     // the same, keeping every step of each pass and every
                   // window's owner, for --steps
    readFacts,     // the facts the rules query, read once each, for --desktop
};

// How a census of --watch reads beyond the rules' pass of each window: the
// facts that last a window's life (class, process id, image name) are the
// census before's where it has the window; a row's title, cloaking,
// taskbar owner and where it is only when pfnNeeded, given the row, the
// same window's row before (or null) and pv, says so (every row when it is
// null).
struct ROWREADING {
    const struct DESKTOPROWS *prowsBefore;  // or null
    BOOL (*pfnNeeded)(const struct WINDOWROW *prow, const struct WINDOWROW *prowBefore, const void *pv);
    const void *pv;
    int places;  // what is read of where a window is, beside its text
};

// Whether a window is cloaked, as the desktop window manager answers.
enum { cloakedNo, cloakedYes, cloakedUnknown };

// Whether the window is selected, as its row keeps it.
enum { matchUnknown, matchNo, matchYes };

// Whether the shell gives the window a taskbar button, by its documented rule.
enum {
    taskbarNotVisible,  // no: not visible
    taskbarGone,        // no: the window went while it was read
    taskbarBothStyles,  // ?: WS_EX_TOOLWINDOW and WS_EX_APPWINDOW together
    taskbarAppWindow,   // yes: WS_EX_APPWINDOW
    taskbarTool,        // no: WS_EX_TOOLWINDOW
    taskbarUnowned,     // yes: visible and not owned
    taskbarOwned,       // no: owned, without WS_EX_APPWINDOW
};

// How many of the windows a pass asked about a row keeps.
const int chwndAskedMax = 8;

// The longest class name the window manager registers.
const int cwchClassMax = 256;

// The most bytes the ANSI form of text takes for each of its UTF-16 units:
// three, in UTF-8 (code page 65001), so that the forms of names are never
// cut inside a character.
const int cchAnsiPerUnit = 3;

// What switchwhy learns of one window.
struct WINDOWROW {
    HWND hwnd;

    // The table, --tsv and --steps: one pass of the rules, and what follows.
    SWITCHERVERDICT verdict;
    int istepFirst;      // readSteps: the steps kept of its pass, from here
    int cstepKept;
    int cstepMade;       // every query of its pass, kept or not
    int iPosition;       // its line in switchlist's report, or -1
    BOOL fEntryListed;   // for whyFamily: whether the family's entry is listed
    int taskbar;
    BOOL fOwnerOfPass;   // whether its pass read its owner, and which
    HWND hwndOwnerOfPass;
    BOOL fOwnerAfter;    // whether its owner was read after the census
    HWND hwndOwnerAfter;
    BOOL fSelected;      // whether it is one of the windows asked for
    // Whether the names and selectors select it, as last decided (until
    // then, and again once its title changed, not known), and the stamp of
    // what the names named then (select.cpp).
    int match;
    unsigned uMatchStamp;
    BOOL fText;          // whether its title, cloaking and taskbar were read
    // The windows its pass asked about beside its own, on whose facts its
    // verdict rests: as many as are kept, and whether there were more.
    HWND rghwndAsked[chwndAskedMax];
    int chwndAsked;
    BOOL fAskedMore;
    unsigned uSweep;     // the watch: the last of its sweeps that read the row

    // The facts that the rules query: as its pass read them, or for
    // --desktop read once each (its owner, pop-up and rectangle only then).
    BOOL fVisible;
    DWORD exstyle;       // read only when visible
    HWND hwndOwner;
    HWND hwndPopup;
    RECT rect;
    BOOL fGone;              // no rectangle could be read: the window has gone
    HWND hwndOwnerDropped;   // an owner or pop-up that the desktop file cannot
    HWND hwndPopupDropped;   // name, because the desktop changed while read

    // Every output: the text as the window manager holds it (wz), and in
    // the ANSI code page: the title as switchlist reads it, the class and
    // the process's image converted.
    BOOL fPid;       // whether the window's process could be read
    DWORD pid;
    BOOL fProcess;   // whether that process could be opened and named
    BOOL fProcessKnown;  // whether it is named from the census before
    char szProcess[cchAnsiPerUnit * MAX_PATH];
    WCHAR wzProcess[MAX_PATH];
    int cloaked;
    DWORD dwCloaked;  // DWMWA_CLOAKED's reasons, when cloaked
    // A class name holds at most cwchClassMax characters, so it is read
    // whole.
    char szClass[cchAnsiPerUnit * cwchClassMax + 1];
    WCHAR wzClass[cwchClassMax + 1];
    char szTitle[256];
    WCHAR *wzTitle;  // whole, however long, on the heap; null until read

    // Where it is, as far as read (places.h).
    WINDOWPLACE place;
};

// The rows of the desktop as read, with what finds them.
struct DESKTOPROWS {
    WINDOWROW *rgrow;  // in enumeration order
    int crow;
    SWITCHERSTEP *rgstep;   // readSteps: the steps kept of every pass
    ROWKEY *rgkeyByHwnd;    // every row, by its handle
    ROWKEY *rgkeyByFamily;  // readSteps: the walked rows, by where their owner walk stopped
                            // (the window that stands for their family)
    int ckeyFamily;
    ROWKEY *rgkeyByOwner;   // readSteps: the owned rows, by their owner
    int ckeyOwner;
};

// Takes the census and reads every row's facts, and as much of where each
// window is as places says; FALSE when memory ran out, with nothing kept.
BOOL FReadRows(int read, int places, DESKTOPROWS *prows);

// Takes a census as --watch does (as readVerdicts, but as preading says);
// FALSE when memory ran out, with nothing kept.
BOOL FReadRowsAgain(const ROWREADING *preading, DESKTOPROWS *prows);

void FreeRows(DESKTOPROWS *prows);

// Copies the row, with a title of its own (to be freed with free); FALSE
// when memory ran out, with no title.
BOOL FCopyRow(WINDOWROW *prowTo, const WINDOWROW *prowFrom);

// For the watch's look, which keeps its rows and reads again only what
// changed. What reading a row again reads: nothing; the text a watch shows
// (title and cloaking); the rules' pass and all that follows from it; or,
// for a window new to the rows, everything.
enum { rereadNone, rereadText, rereadRules, rereadWhole };

// Makes the rules' pass of the row again, as the census makes it.
void PassRulesAgain(WINDOWROW *prow);

// Reads one window's row whole, as a census reads a window new to it: its
// pass, its facts and process, its taskbar button, and where it is as
// places says; neither its line in switchlist's report (-1) nor whether its
// family's entry is listed, which need the other windows. FALSE when memory
// ran out (the row, to be freed as any row, holds no title then).
BOOL FReadRowOfWindow(HWND hwnd, int places, WINDOWROW *prow);

// Reads again, in place, what follows a pass of the rules: for
// rereadText and rereadRules, with fText, the title, cloaking and where it
// is (as places says), keeping the facts that last a window's life; for
// rereadWhole all of them; then the taskbar button. For rereadNone it
// reads nothing. FALSE when memory ran out.
BOOL FReadRowAgain(WINDOWROW *prow, int reread, BOOL fText, int places);

// After rows were read again: names the processes of those read whole and
// gives each row its place in switchlist's report; FALSE when memory ran
// out.
BOOL FPlaceRowsAgain(DESKTOPROWS *prows);

// Sorts the rows' keys by handle into rgkeyByHwnd, making room for them
// when it is null; FALSE when memory ran out.
BOOL FIndexRowsByHwnd(DESKTOPROWS *prows);

// The table pv of cb-byte entries, with room for *pcRoom, grown (doubling,
// from cFirst) to hold cNeeded; null, with pv as it was, when no more
// memory could be had.
void *PvGrow(void *pv, int *pcRoom, int cNeeded, size_t cb, int cFirst);

// The row of the window, or -1 when the census has none for it.
int IrowOfHwnd(const DESKTOPROWS *prows, HWND hwnd);

// Whether the row's pass went on to the walks: it is listed, or of a family
// shown as another window.
BOOL FWalked(const WINDOWROW *prow);

// The row's owner as the taskbar's rule took it: as its pass read it, or as
// read after the census.
HWND HwndOwnerOfRow(const WINDOWROW *prow);

// The title as the window manager holds it, or "" when it was not read.
const WCHAR *WzTitleOf(const WINDOWROW *prow);

// Whether the taskbar code says the window has a button.
BOOL FTaskbarButton(int taskbar);
