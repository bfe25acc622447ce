// switchwhy's rows as an aligned table for people, or tab-separated for
// scripts.
#pragma once

#include "rows.h"

// The selected rows under a header line, every column as wide as its widest
// cell in all the rows, so that the rows of some windows are those of the
// table of all; the title last.
void PrintTable(const DESKTOPROWS *prows);

// The selected rows tab-separated after a header line, every field escaped
// so that a row stays on its line and no field holds a double quote.
void PrintTsv(const DESKTOPROWS *prows);

// The header line of --tsv, or one row of it, between szBefore (fields of
// the caller's that come first, each ended by a tab) and szAfter (those
// that come last, each after a tab).
void PrintTsvHeader(const char *szBefore, const char *szAfter);
void PrintTsvRow(const WINDOWROW *prow, const char *szBefore, const char *szAfter);

// A row of no window, every field of --tsv's empty, between the same.
void PrintTsvNoRow(const char *szBefore, const char *szAfter);
