// What switchwhy's outputs say alike: escaped text, handles, and the words
// for a row's verdict, taskbar button and cloaking.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "rows.h"

// The room of a buffer for any field escaped: every byte as \xHH.
const size_t cchFieldMax = 4 * MAX_PATH + 1;

// Writes s into the buffer of cch bytes with tab, CR, LF, backslash and the
// other bytes below 0x20 escaped, so that it stays on one line; with
// fQuotes, also the double quote (\x22); with fHigh, the bytes from 0x7f
// up. Cut to the buffer, never inside an escape.
void EscapeText(const char *s, BOOL fQuotes, BOOL fHigh, char *sz, size_t cch);

// "0x" and 8 hexadecimal digits, as every output writes a handle.
void FormatHwnd(HWND hwnd, char *sz, size_t cch);

// The verdict's code, as --tsv writes it.
const char *SzWhyCode(int why);

// The verdict in the table's words: "listed", "hidden", "shown as 0x...".
void FormatWhyWords(const WINDOWROW *prow, char *sz, size_t cch);

// "yes", "no" or "?".
const char *SzTaskbar(int taskbar);
const char *SzCloaked(const WINDOWROW *prow);

// Why the window is cloaked: "app", "shell", "inherited", joined with "+",
// and any other bits in hexadecimal; empty when it is not, or when the
// desktop cannot say.
void FormatCloakedBy(DWORD dwCloaked, char *sz, size_t cch);

// "no", "?", or the reasons why the window is cloaked, as the table and a
// desktop file say it.
void FormatCloakedWords(const WINDOWROW *prow, char *sz, size_t cch);
