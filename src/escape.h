// Text made safe to show, for both programs: escaped so that no character
// of a window's title can break, rearrange or act on the line it sits on,
// as bytes of a code page or as Unicode for a console.
#pragma once

#include <windows.h>

#include <stddef.h>

// What EscapeText escapes beside tab, CR, LF, backslash and the other
// bytes below 0x20.
enum {
    escapeQuote = 1 << 0,  // the double quote
    escapeDel = 1 << 1,    // DEL, which a terminal may act on
    escapeHigh = 1 << 2,   // the bytes above 0x7f
    // For people: DEL, and a backslash shown as itself but where it would
    // be read as the start of an escape (before another backslash, before
    // t, r, n, x or u, or before a character shown escaped), so that a
    // path stays as it reads and the text can still be told from its
    // escapes.
    escapeForPeople = 1 << 3 | escapeDel,
};

// Writes s into the buffer of cch bytes with tab, CR, LF and backslash
// escaped as \t, \r, \n and \\, and the other bytes below 0x20, and those
// that grfEscape names, as \xHH, so that it stays on one line. Cut to the
// buffer, never inside an escape.
void EscapeText(const char *s, unsigned grfEscape, char *sz, size_t cch);

// The same, written whole to standard output, however long.
void PrintEscapedText(const char *s, unsigned grfEscape);

// Text as the window manager holds it, for people on a console, in UTF-8:
// escaped as EscapeText escapes bytes with escapeForPeople and, so that no
// text can reorder or break the line it sits on, with C1 controls,
// Unicode's bidi controls, line and paragraph separators and lone
// surrogates as \u202e and the like. Cut to the buffer, never inside an
// escape or a character.
void EscapeWide(const WCHAR *wz, char *sz, size_t cch);

// The same, written whole to standard output, however long.
void PrintEscapedWide(const WCHAR *wz);

// An argument of the command line as an error line on standard error shows
// it, in single quotes: cut to 63 units, at a whole character, and escaped
// as the other text of the stream: to a console as the command line holds
// it, else in the ANSI code page, a character it lacks as '?'.
void PrintArgument(const WCHAR *wzArg);

