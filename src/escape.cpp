// Escaped text, for both programs, into a buffer or whole to standard
// output.
#include "escape.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "output.h"
#include "utf16.h"

// The bit of escapeForPeople beside escapeDel: a backslash doubled only
// where it would start an escape.
static const unsigned escapeBackslashWhereAmbiguous = escapeForPeople & ~(unsigned)escapeDel;

// Where escaped text goes: a buffer, where it is cut, never inside an
// escape or a character, when it is full; or, with fOutput, standard
// output, through the buffer as it fills.
struct TEXTOUT {
    char *sz;
    size_t cch;
    size_t ich;
    BOOL fOutput;
    BOOL fFull;
};

// Appends a piece (an escape or a character): to standard output, writing
// what the buffer holds first when the piece would not fit; to a buffer
// that cannot take it whole, nothing from now on, so that the text is cut
// there.
static void PutPiece(TEXTOUT *pout, const char *pch, size_t cch)
{
    if (!pout->fFull && pout->ich + cch >= pout->cch) {
        if (pout->fOutput) {
            pout->sz[pout->ich] = '\0';
            OutPrintf("%s", pout->sz);
            pout->ich = 0;
        } else {
            pout->fFull = TRUE;
        }
    }
    if (pout->fFull)
        return;
    memcpy(pout->sz + pout->ich, pch, cch);
    pout->ich += cch;
}

static void EndText(TEXTOUT *pout)
{
    pout->sz[pout->ich] = '\0';
    if (pout->fOutput && pout->ich > 0)
        OutPrintf("%s", pout->sz);
}

// The escape of a tab, CR, LF or backslash, or null.
static const char *SzShortEscape(uint32_t ch)
{
    return ch == '\t' ? "\\t" : ch == '\r' ? "\\r" : ch == '\n' ? "\\n" : ch == '\\' ? "\\\\" : NULL;
}

// Whether a backslash before the character ch (0 at the end of the text),
// itself shown escaped or not (fEscaped), would read as the start of an
// escape, so that it must be doubled.
static BOOL FBackslashAmbiguousBefore(uint32_t ch, BOOL fEscaped)
{
    return fEscaped || ch == '\\' || ch == 't' || ch == 'r' || ch == 'n' || ch == 'x' || ch == 'u';
}

// Whether the byte is escaped as EscapeText says (a backslash aside).
static BOOL FEscapedByte(unsigned char ch, unsigned grfEscape)
{
    return ch < 0x20 || (ch == '"' && (grfEscape & escapeQuote)) || (ch == 0x7f && (grfEscape & escapeDel)) ||
           (ch > 0x7f && (grfEscape & escapeHigh));
}

// Escapes bytes as EscapeText says.
static void EscapeBytes(const char *s, unsigned grfEscape, TEXTOUT *pout)
{
    for (const unsigned char *pch = (const unsigned char *)s; *pch; pch++) {
        unsigned char ch = *pch, chNext = pch[1];
        char szEscape[8] = {(char)ch, '\0'};
        if (ch == '\\') {
            BOOL fDouble = !(grfEscape & escapeBackslashWhereAmbiguous) ||
                           FBackslashAmbiguousBefore(chNext, chNext != 0 && FEscapedByte(chNext, grfEscape));
            snprintf(szEscape, sizeof szEscape, "%s", fDouble ? "\\\\" : "\\");
        } else if (SzShortEscape(ch)) {
            snprintf(szEscape, sizeof szEscape, "%s", SzShortEscape(ch));
        } else if (FEscapedByte(ch, grfEscape)) {
            snprintf(szEscape, sizeof szEscape, "\\x%02x", ch);
        }
        PutPiece(pout, szEscape, strlen(szEscape));
    }
}

void EscapeText(const char *s, unsigned grfEscape, char *sz, size_t cch)
{
    TEXTOUT out = {sz, cch, 0, FALSE, FALSE};
    EscapeBytes(s, grfEscape, &out);
    EndText(&out);
}

void PrintEscapedText(const char *s, unsigned grfEscape)
{
    char rgch[512];
    TEXTOUT out = {rgch, sizeof rgch, 0, TRUE, FALSE};
    EscapeBytes(s, grfEscape, &out);
    EndText(&out);
}

// Whether a character must be escaped for people, lest it break or reorder
// the line it sits on: a control, a line or paragraph separator, a
// character of Unicode's Bidi_Control, a lone half of a surrogate pair.
static BOOL FEscapedForPeople(uint32_t ch)
{
    return ch < 0x20 || (ch >= 0x7f && ch <= 0x9f) || ch == 0x061c || ch == 0x200e || ch == 0x200f || ch == 0x2028 ||
           ch == 0x2029 || (ch >= 0x202a && ch <= 0x202e) || (ch >= 0x2066 && ch <= 0x2069) || FHighSurrogate(ch) ||
           FLowSurrogate(ch);
}

// Puts the character's UTF-8 bytes into sz; how many.
static size_t CchUtf8(uint32_t ch, char *sz)
{
    if (ch < 0x80) {
        sz[0] = (char)ch;
        return 1;
    }
    size_t cch = ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
    static const unsigned char rgbLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (size_t ich = cch - 1; ich > 0; ich--, ch >>= 6)
        sz[ich] = (char)(0x80 | (ch & 0x3F));
    sz[0] = (char)(rgbLead[cch] | ch);
    return cch;
}

// Escapes text for people, as EscapeWide says.
static void EscapeWideText(const WCHAR *wz, TEXTOUT *pout)
{
    for (const WCHAR *pwch = wz; *pwch;) {
        uint32_t ch = ChOfWide(&pwch);
        char szChar[8];
        size_t cchChar;
        if (ch == '\\') {
            const WCHAR *pwchNext = pwch;
            uint32_t chNext = *pwch ? ChOfWide(&pwchNext) : 0;
            BOOL fAmbiguous = FBackslashAmbiguousBefore(chNext, chNext != 0 && FEscapedForPeople(chNext));
            cchChar = (size_t)snprintf(szChar, sizeof szChar, "%s", fAmbiguous ? "\\\\" : "\\");
        } else if (SzShortEscape(ch)) {
            cchChar = (size_t)snprintf(szChar, sizeof szChar, "%s", SzShortEscape(ch));
        } else if (ch < 0x20 || ch == 0x7f) {
            cchChar = (size_t)snprintf(szChar, sizeof szChar, "\\x%02x", (unsigned)ch);
        } else if (FEscapedForPeople(ch)) {
            cchChar = (size_t)snprintf(szChar, sizeof szChar, "\\u%04x", (unsigned)ch);
        } else {
            cchChar = CchUtf8(ch, szChar);
        }
        PutPiece(pout, szChar, cchChar);
    }
}

void EscapeWide(const WCHAR *wz, char *sz, size_t cch)
{
    TEXTOUT out = {sz, cch, 0, FALSE, FALSE};
    EscapeWideText(wz, &out);
    EndText(&out);
}

void PrintEscapedWide(const WCHAR *wz)
{
    char rgch[512];
    TEXTOUT out = {rgch, sizeof rgch, 0, TRUE, FALSE};
    EscapeWideText(wz, &out);
    EndText(&out);
}

void PrintArgument(const WCHAR *wzArg)
{
    WCHAR wzCut[64];
    size_t cwch = 0;
    while (wzArg[cwch] && cwch < 63)
        cwch++;
    cwch = CwchWhole(wzArg, cwch);
    memcpy(wzCut, wzArg, cwch * sizeof(WCHAR));
    wzCut[cwch] = 0;
    char szAnsi[4 * sizeof wzCut], szShown[4 * sizeof szAnsi + 1];  // each byte escaped as \xHH at most
    if (FErrorsIsConsole()) {
        EscapeWide(wzCut, szShown, sizeof szShown);
    } else {
        if (CchAnsiOfWide(wzCut, -1, szAnsi, sizeof szAnsi) == 0)
            szAnsi[0] = '\0';
        EscapeText(szAnsi, escapeForPeople, szShown, sizeof szShown);
    }
    ErrPrintf("'%s'", szShown);
}
