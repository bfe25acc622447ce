// switchwhy --json: the rows for scripts, as JSON in plain ASCII.
#pragma once

#include "rows.h"

// The selected rows as a JSON array, an object a line, with the fields of
// --tsv under their names, and title_ansi, the title as switchlist prints
// it, decoded from the ANSI code page; title, class and process are the
// text as the window manager holds it. Every character outside printable
// ASCII is a \u escape, so that the bytes survive any code page.
void PrintJson(const DESKTOPROWS *prows);

// The row as one JSON object, without a line end, for the outputs that
// write rows one by one; szBefore, members of the caller's that come first
// (each ended by ", "), opens it, and szAfter, those that come last (each
// after ", "), closes it.
void PrintJsonRow(const WINDOWROW *prow, const char *szBefore, const char *szAfter);
