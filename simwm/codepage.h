// Text as simwm holds it, in UTF-16 as Windows does, and the code pages it
// converts it with: the simulated ANSI code page of a desktop (1252, 1251
// or 65001) and UTF-8.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

const uint32_t cpUtf8 = 65001;

bool FCodePageSimulated(uint32_t cp);

// The text of the bytes in the code page, as MultiByteToWideChar gives it:
// in UTF-8, a byte that starts no character, or a character cut short, is
// U+FFFD; in 1252 and 1251, the bytes they leave undefined stand for the
// control of the same value.
std::u16string WideOfBytes(uint32_t cp, const std::string &s);

// The bytes of the text in the code page: a character it lacks is '?', one
// for each UTF-16 unit, as Windows writes it; in UTF-8 a lone surrogate is
// U+FFFD. With cbMax, only the whole characters that fit in so many bytes.
std::string BytesOfWide(uint32_t cp, const std::u16string &ws, size_t cbMax = SIZE_MAX);

// Whether the bytes at s[i] start a UTF-8 character, which it then puts in
// *pch32 and whose length it puts in *pcb.
bool FUtf8Char(const std::string &s, size_t i, uint32_t *pch32, size_t *pcb);

// ws with the character ch32 appended, as one unit or a surrogate pair.
void AppendUtf16(std::u16string *pws, uint32_t ch32);
