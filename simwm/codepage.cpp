// The code pages that simwm simulates, and UTF-8.
#include "codepage.h"

namespace {

// Bytes 0x80 to 0xFF of each single-byte code page; 0 where it leaves a
// byte undefined (the byte then stands for the control of its value).
const char16_t rgch1252[128] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,
    0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0,      0x017E, 0x0178,
};

// Only bytes 0x80 to 0xBF have entries here. ChOfByte works out 0xC0 to 0xFF itself and must do so
// before it looks here, as the last 64 entries are 0.
const char16_t rgch1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The character of a byte of a single-byte code page.
char16_t ChOfByte(uint32_t cp, unsigned char b)
{
    if (b < 0x80)
        return b;
    // In 1251 the bytes from 0xC0 up are the Cyrillic letters in order: 0xC0 is U+0410 and 0xFF is
    // U+044F. Byte 0x98 has a 0 in the table, so it comes back as U+0098.
    if (cp == 1251)
        return b >= 0xC0 ? (char16_t)(0x0410 + b - 0xC0) : rgch1251[b - 0x80] ? rgch1251[b - 0x80] : b;
    // Every code page but 1251 is read as 1252 from here on, so callers must turn to the UTF-8
    // functions first. From 0xA0 up, a byte of 1252 is the character of the same value, which is
    // why its table stops at 0x9F.
    if (b >= 0xA0)
        return b;
    return rgch1252[b - 0x80] ? rgch1252[b - 0x80] : b;
}

// The byte of a character in a single-byte code page, or -1.
int ByteOfCh(uint32_t cp, char16_t ch)
{
    if (ch < 0x80)
        return ch;
    // Searching through ChOfByte, rather than in a table of its own, keeps the two directions in
    // agreement, undefined bytes included: U+0081 goes back to byte 0x81 in 1252.
    for (int b = 0x80; b <= 0xFF; b++) {
        if (ChOfByte(cp, (unsigned char)b) == ch)
            return b;
    }
    return -1;
}

bool FHighSurrogate(char16_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool FLowSurrogate(char16_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// Takes ch32 as it is, so the caller must have replaced lone surrogates. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string *ps, uint32_t ch32)
{
    if (ch32 < 0x80) {
        ps->push_back((char)ch32);
    } else if (ch32 < 0x800) {
        ps->push_back((char)(0xC0 | ch32 >> 6));
        ps->push_back((char)(0x80 | (ch32 & 0x3F)));
    } else if (ch32 < 0x10000) {
        ps->push_back((char)(0xE0 | ch32 >> 12));
        ps->push_back((char)(0x80 | (ch32 >> 6 & 0x3F)));
        ps->push_back((char)(0x80 | (ch32 & 0x3F)));
    } else {
        ps->push_back((char)(0xF0 | ch32 >> 18));
        ps->push_back((char)(0x80 | (ch32 >> 12 & 0x3F)));
        ps->push_back((char)(0x80 | (ch32 >> 6 & 0x3F)));
        ps->push_back((char)(0x80 | (ch32 & 0x3F)));
    }
}

}  // namespace

bool FCodePageSimulated(uint32_t cp)
{
    return cp == 1252 || cp == 1251 || cp == cpUtf8;
}

// Needs i < s.size(), and writes *pch32 and *pcb only when it returns true.
bool FUtf8Char(const std::string &s, size_t i, uint32_t *pch32, size_t *pcb)
{
    unsigned char b = (unsigned char)s[i];
    // The length comes from the first byte alone. 0x80 to 0xBF only continue a character, 0xC0 and
    // 0xC1 could only start overlong forms, and 0xF5 and up would pass U+10FFFF, so all of these
    // get 0.
    size_t cb = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (cb == 0 || i + cb > s.size())
        return false;
    // The mask keeps the first byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    uint32_t ch32 = cb == 1 ? b : b & (0x7F >> cb);
    for (size_t j = 1; j < cb; j++) {
        unsigned char bNext = (unsigned char)s[i + j];
        if ((bNext & 0xC0) != 0x80)
            return false;
        ch32 = ch32 << 6 | (bNext & 0x3F);
    }
    // No overlong form, no surrogate, nothing past U+10FFFF.
    static const uint32_t rgch32Least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: E0 80 80 decodes to 0, below the 0x800 that three bytes must
    // reach, and is refused.
    if (ch32 < rgch32Least[cb] || (ch32 >= 0xD800 && ch32 <= 0xDFFF) || ch32 > 0x10FFFF)
        return false;
    *pch32 = ch32;
    *pcb = cb;
    return true;
}

void AppendUtf16(std::u16string *pws, uint32_t ch32)
{
    if (ch32 < 0x10000) {
        pws->push_back((char16_t)ch32);
    } else {
        // U+1F600 less 0x10000 is 0xF600, whose upper ten bits give D83D and lower ten DE00.
        pws->push_back((char16_t)(0xD800 + ((ch32 - 0x10000) >> 10)));
        pws->push_back((char16_t)(0xDC00 + ((ch32 - 0x10000) & 0x3FF)));
    }
}

std::u16string WideOfBytes(uint32_t cp, const std::string &s)
{
    std::u16string ws;
    for (size_t i = 0; i < s.size();) {
        uint32_t ch32;
        size_t cb;
        if (cp != cpUtf8) {
            ws.push_back(ChOfByte(cp, (unsigned char)s[i++]));
        } else if (FUtf8Char(s, i, &ch32, &cb)) {
            AppendUtf16(&ws, ch32);
            i += cb;
        } else {
            ws.push_back(0xFFFD);
            // Only one byte is passed over, so a good character right after a bad byte is still
            // read.
            i++;
        }
    }
    return ws;
}

std::string BytesOfWide(uint32_t cp, const std::u16string &ws, size_t cbMax)
{
    std::string s;
    for (size_t i = 0; i < ws.size(); i++) {
        std::string sChar;
        char16_t ch = ws[i];
        if (cp != cpUtf8) {
            int b = ByteOfCh(cp, ch);
            sChar.push_back(b < 0 ? '?' : (char)b);
        } else if (FHighSurrogate(ch) && i + 1 < ws.size() && FLowSurrogate(ws[i + 1])) {
            // Undoes AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            AppendUtf8(&sChar, 0x10000 + ((uint32_t)(ch - 0xD800) << 10) + (ws[i + 1] - 0xDC00));
            i++;
        } else {
            AppendUtf8(&sChar, FHighSurrogate(ch) || FLowSurrogate(ch) ? 0xFFFD : ch);
        }
        // Stops at the first character that does not fit, instead of skipping it, so the result is
        // always the start of the text.
        if (s.size() + sChar.size() > cbMax)
            break;
        s += sChar;
    }
    return s;
}
