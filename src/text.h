// What switchwhy's outputs say alike: escaped text, handles, and the words
// for a row's verdict, taskbar button and cloaking.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "escape.h"
#include "rows.h"

// The room of a buffer for any field escaped: every byte as \xHH, every
// UTF-16 unit as \uXXXX.
const size_t cchFieldMax = 6 * MAX_PATH + 1;

// Whether the text for people is Unicode, as UTF-8: when it goes to a
// console; else it is bytes of the ANSI code page.
BOOL FUnicodeText(void);

// A window's text for people: on a console, the text as the window manager
// holds it (wz) in UTF-8, escaped as EscapeWide escapes it; else its ANSI
// form (sz), escaped as EscapeText does with escapeForPeople. Cut to the
// buffer, never inside an escape or a character.
void FormatPeopleText(const char *sz, const WCHAR *wz, char *szOut, size_t cch);

// The same, written whole to standard output, however long.
void PrintPeopleText(const char *sz, const WCHAR *wz);

// Whether the row has a title for people: its text as the window manager
// holds it on a console, else its ANSI form.
BOOL FPeopleTitle(const WINDOWROW *prow);

// Writes two blanks and the row's title for people, whole; nothing when it
// has none.
void PrintTitleAfter(const WINDOWROW *prow);

// The cells of a console that text of FormatPeopleText takes: those of its
// characters when it is UTF-8 (on a console, or as the ANSI code page),
// else one a byte.
int CcellOfPeopleText(const char *sz);

// The cells of a console that the character takes: 0, 1 or 2 (cells.cpp).
int CcellOfChar(uint32_t ch);

// The image name of the row's process in both forms, or "?" when it could
// not be named.
void ProcessTextOf(const WINDOWROW *prow, const char **psz, const WCHAR **pwz);

// The character of UTF-8 text at *psz, which it passes; of a character cut
// short, the bytes it has.
uint32_t ChOfUtf8(const char **psz);

// "0x" and 8 hexadecimal digits, as every output writes a handle.
void FormatHwnd(HWND hwnd, char *sz, size_t cch);

// A count of 64 bits in decimal (which msvcrt's printf has no portable
// format for), cut to the room.
void FormatDecimal(ULONGLONG n, char *sz, size_t cch);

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

// A monitor's device name for people, as \\.\DISPLAY1: as it is where it is
// printable ASCII, as device names are, else escaped as other text is.
void FormatMonitorName(const WCHAR *wzMonitor, char *sz, size_t cch);

// "normal", "minimized" or "maximized".
const char *SzShow(int show);

// The identifier of the row's virtual desktop, in braces, or "?" when it
// is not known.
void FormatDesktopOf(const WINDOWROW *prow, char *sz, size_t cch);
