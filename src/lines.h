// The watch's lines: what changed of a row, in words for people and as a
// code for scripts, and the line that says it, with the time of the look
// that saw it.
#pragma once

#include <windows.h>

#include "rows.h"

// How the lines are written: for people, as --tsv records or as JSON
// objects, one a line; or not at all, for a program that waits for a
// window.
enum { watchPeople, watchTsv, watchJson, watchSilent };

// How a watch writes its lines: for whom; whether windows are named or
// selected, so that only theirs are said; whether they are of the
// foreground; and when the look under way was taken, as the lines write it.
struct WATCHLINES {
    int output;
    BOOL fSelecting;
    BOOL fForeground;
    char szTime[48];
};

// Notes the time of the look under way; or, of news that came msAgo
// before it, that time.
void NoteTimeOfLines(WATCHLINES *plines);
void NoteTimeOfLinesBefore(WATCHLINES *plines, ULONGLONG msAgo);

BOOL FListed(const WINDOWROW *prow);

// Whether the lines are records for scripts (--tsv, --json), whose fields
// say where each window is.
BOOL FRecordsForScripts(const WATCHLINES *plines);

// Whether the row is one the lines are about: with no name, a listed one;
// with names, one watched.
BOOL FShown(const WATCHLINES *plines, const WINDOWROW *prow);

// A change of a row, to be written as one line: its code for scripts and
// its words for people.
struct CHANGE {
    const char *szCode;
    char szWords[192];
};

// The most changes of one row in one look: of a watched window, one of each
// kind.
const int cchangeMax = 9;

// The changes of the row since prowBefore (null for a window new to the
// watch), as many as there are, in the order their lines come: of the list,
// or of a window watched; that a window watched no longer matches; none of
// a window not watched.
int CchangeOf(const WATCHLINES *plines, const WINDOWROW *prow, const WINDOWROW *prowBefore, CHANGE *rgchange);

// A window watched from the first census on: its whole state, the verdict,
// taskbar button and cloaking, after szLead.
void StateChange(const WINDOWROW *prow, const char *szCode, const char *szLead, CHANGE *pchange);

// The header of the lines, --tsv's columns; none for people or JSON.
void PrintLinesHeader(const WATCHLINES *plines);

// One line: for people, the time, the window, what changed in words and
// its title; for scripts, the time, the change's code and the row's fields,
// then held_ms, empty.
void PrintChange(const WATCHLINES *plines, const WINDOWROW *prow, const CHANGE &change);

// The same, with held_ms: how long the window before held the foreground,
// or with fHeld FALSE none (empty, null).
void PrintChangeHeld(const WATCHLINES *plines, const WINDOWROW *prow, const CHANGE &change, BOOL fHeld,
                     ULONGLONG msHeld);

// The record of a change to no window (the desktop has no foreground
// window) for scripts: --tsv's fields empty, JSON's hwnd null; held_ms as
// PrintChangeHeld writes it.
void PrintNoWindowHeld(const WATCHLINES *plines, const CHANGE &change, BOOL fHeld, ULONGLONG msHeld);

// The line of a window's going, as it was last shown: with fLeft, of one
// that left the list before.
void PrintGone(const WATCHLINES *plines, const WINDOWROW *prowBefore, BOOL fLeft);
