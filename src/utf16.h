// UTF-16 text as Windows holds it: its length, its surrogate pairs, and
// where it may be cut without splitting a character.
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
