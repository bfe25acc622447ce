// UTF-16 text as Windows holds it: its length, its surrogate pairs, where
// it may be cut without splitting a character, and its ANSI form.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

// The length of the text, in units.
size_t CwchOf(const WCHAR *wz);

// Whether two texts are the same, unit for unit.
BOOL FSameWide(const WCHAR *wz1, const WCHAR *wz2);

BOOL FHighSurrogate(uint32_t ch);
BOOL FLowSurrogate(uint32_t ch);

// The character at *ppwch, which it passes: a surrogate pair as one
// character, a lone half as itself.
uint32_t ChOfWide(const WCHAR **ppwch);

// How many of the cwch units at pwch to take so that no surrogate pair is
// split: cwch, or one less when the last would be the first half of a pair
// whose second half follows.
size_t CwchWhole(const WCHAR *pwch, size_t cwch);

// The ANSI form of cwch units of text (-1: up to and with its terminating
// zero), as the outputs of bytes show it: a character that the code page
// lacks is '?', never the nearest one it has. UTF-8 (code page 65001), which
// lacks none, refuses the flag that says so. The bytes written to sz (of
// cch), or 0 when they do not fit.
int CchAnsiOfWide(const WCHAR *pwch, int cwch, char *sz, int cch);
