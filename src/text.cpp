// The words that switchwhy's table, --tsv and --steps share.
#include "text.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "output.h"
#include "utf16.h"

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

// Escapes bytes as EscapeText says.
static void EscapeBytes(const char *s, unsigned grfEscape, TEXTOUT *pout)
{
    for (const unsigned char *pch = (const unsigned char *)s; *pch; pch++) {
        unsigned char ch = *pch;
        char szEscape[8] = {(char)ch, '\0'};
        if (SzShortEscape(ch))
            snprintf(szEscape, sizeof szEscape, "%s", SzShortEscape(ch));
        else if (ch < 0x20 || (ch == '"' && (grfEscape & escapeQuote)) || (ch == 0x7f && (grfEscape & escapeDel)) ||
                 (ch > 0x7f && (grfEscape & escapeHigh)))
            snprintf(szEscape, sizeof szEscape, "\\x%02x", ch);
        PutPiece(pout, szEscape, strlen(szEscape));
    }
}

void EscapeText(const char *s, unsigned grfEscape, char *sz, size_t cch)
{
    TEXTOUT out = {sz, cch, 0, FALSE, FALSE};
    EscapeBytes(s, grfEscape, &out);
    EndText(&out);
}

BOOL FUnicodeText(void)
{
    return OutputCodePage() == CP_UTF8;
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
        if (SzShortEscape(ch))
            cchChar = (size_t)snprintf(szChar, sizeof szChar, "%s", SzShortEscape(ch));
        else if (ch < 0x20 || ch == 0x7f)
            cchChar = (size_t)snprintf(szChar, sizeof szChar, "\\x%02x", (unsigned)ch);
        else if (FEscapedForPeople(ch))
            cchChar = (size_t)snprintf(szChar, sizeof szChar, "\\u%04x", (unsigned)ch);
        else
            cchChar = CchUtf8(ch, szChar);
        PutPiece(pout, szChar, cchChar);
    }
}

void EscapeWide(const WCHAR *wz, char *sz, size_t cch)
{
    TEXTOUT out = {sz, cch, 0, FALSE, FALSE};
    EscapeWideText(wz, &out);
    EndText(&out);
}

void FormatPeopleText(const char *sz, const WCHAR *wz, char *szOut, size_t cch)
{
    if (FUnicodeText())
        EscapeWide(wz, szOut, cch);
    else
        EscapeText(sz, escapeDel, szOut, cch);
}

void PrintPeopleText(const char *sz, const WCHAR *wz)
{
    char rgch[512];
    TEXTOUT out = {rgch, sizeof rgch, 0, TRUE, FALSE};
    if (FUnicodeText())
        EscapeWideText(wz, &out);
    else
        EscapeBytes(sz, escapeDel, &out);
    EndText(&out);
}

BOOL FPeopleTitle(const WINDOWROW *prow)
{
    return FUnicodeText() ? *WzTitleOf(prow) != 0 : prow->szTitle[0] != '\0';
}

void PrintTitleAfter(const WINDOWROW *prow)
{
    if (!FPeopleTitle(prow))
        return;
    OutPrintf("  ");
    PrintPeopleText(prow->szTitle, WzTitleOf(prow));
}

int CcellOfPeopleText(const char *sz)
{
    // Bytes of a code page of one byte a character take a cell each; those
    // of UTF-8, as a console's text or as the ANSI code page, the cells of
    // the characters they make.
    if (!FUnicodeText() && GetACP() != CP_UTF8)
        return (int)strlen(sz);
    int ccell = 0;
    while (*sz)
        ccell += CcellOfChar(ChOfUtf8(&sz));
    return ccell;
}

void ProcessTextOf(const WINDOWROW *prow, const char **psz, const WCHAR **pwz)
{
    static const WCHAR wzUnknown[] = {'?', 0};
    *psz = prow->fProcess ? prow->szProcess : "?";
    *pwz = prow->fProcess ? prow->wzProcess : wzUnknown;
}

uint32_t ChOfUtf8(const char **psz)
{
    const unsigned char *pb = (const unsigned char *)*psz;
    size_t cb = pb[0] < 0x80 ? 1 : pb[0] < 0xE0 ? 2 : pb[0] < 0xF0 ? 3 : 4;
    uint32_t ch = cb == 1 ? pb[0] : pb[0] & (0x7F >> cb);
    size_t ib = 1;
    for (; ib < cb && (pb[ib] & 0xC0) == 0x80; ib++)
        ch = ch << 6 | (pb[ib] & 0x3F);
    *psz += ib;
    return ch;
}

void FormatHwnd(HWND hwnd, char *sz, size_t cch)
{
    snprintf(sz, cch, "0x%08lx", (unsigned long)(uintptr_t)hwnd);
}

const char *SzWhyCode(int why)
{
    static const char *const rgszCode[] = {"listed", "hidden", "tool", "empty", "family"};
    return rgszCode[why];
}

void FormatWhyWords(const WINDOWROW *prow, char *sz, size_t cch)
{
    static const char *const rgszWords[] = {"listed", "hidden", "tool window", "no area"};
    const SWITCHERVERDICT &verdict = prow->verdict;
    char szEntry[16];
    FormatHwnd(verdict.hwndEntry, szEntry, sizeof szEntry);
    if (verdict.why == whyListed && prow->cloaked == cloakedYes)
        snprintf(sz, cch, "listed, but cloaked");
    else if (verdict.why != whyFamily)
        snprintf(sz, cch, "%s", rgszWords[verdict.why]);
    else if (prow->fEntryListed)
        snprintf(sz, cch, "shown as %s", szEntry);
    else
        snprintf(sz, cch, "no entry: ends on %s", szEntry);
}

const char *SzTaskbar(int taskbar)
{
    return taskbar == taskbarBothStyles ? "?" : FTaskbarButton(taskbar) ? "yes" : "no";
}

const char *SzCloaked(const WINDOWROW *prow)
{
    return prow->cloaked == cloakedYes ? "yes" : prow->cloaked == cloakedNo ? "no" : "?";
}

void FormatCloakedBy(DWORD dwCloaked, char *sz, size_t cch)
{
    static const struct {
        DWORD dw;
        const char *szReason;
    } rgreason[] = {{0x1, "app"}, {0x2, "shell"}, {0x4, "inherited"}};
    size_t ich = 0;
    sz[0] = '\0';
    DWORD dwOther = dwCloaked;
    for (const auto &reason : rgreason) {
        if (dwCloaked & reason.dw) {
            ich += (size_t)snprintf(sz + ich, cch - ich, "%s%s", ich ? "+" : "", reason.szReason);
            dwOther &= ~reason.dw;
        }
    }
    if (dwOther)
        snprintf(sz + ich, cch - ich, "%s0x%08lx", ich ? "+" : "", (unsigned long)dwOther);
}

void FormatCloakedWords(const WINDOWROW *prow, char *sz, size_t cch)
{
    if (prow->cloaked == cloakedYes)
        FormatCloakedBy(prow->dwCloaked, sz, cch);
    else
        snprintf(sz, cch, "%s", SzCloaked(prow));
}
