// The platform's linguistic search, FindNLSStringEx, its comparison,
// CompareStringEx, and its linguistic casing and sort keys, LCMapStringEx,
// as Wine 8 and 10 answer them, for the scripts the tests use. The search
// compares text as canonically decomposed (a composed é is e and a
// combining acute accent), ß as ss and the ligature ﬁ as fi, with
// LINGUISTIC_IGNORECASE in capitals; a match never ends inside a character
// of the text that decomposes, but may end before a combining mark of its
// own that follows. In the locale it is asked in (the user's for
// LOCALE_NAME_USER_DEFAULT, none for LOCALE_NAME_INVARIANT) it follows two
// rules of a language's own, so that a test can tell one locale from
// another: in Danish and Norwegian, whose alphabets end in æ, ø, å, å is a
// letter of its own and aa is å; in Turkish and Azerbaijani, i and İ are one
// letter in two cases and ı and I another. A sort key holds the primary
// weights of what the search compares (its letters in capitals, each mark
// apart), then a 1, the marks, and three more levels, as Windows' keys do.
// The casing maps a text to its small letters unit for unit, with
// LCMAP_LINGUISTIC_CASING İ as i and, in a Turkish locale, I as ı; the
// user's locale is the desktop's (desktop.h).
#include "windows.h"

#include "served.h"
#include "simwm.h"

#include <stdint.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

SimWmTextCalls textcalls;

// The canonical decompositions of Unicode (14.0) of the letters of
// Latin-1, Latin Extended-A, Greek and Cyrillic: a character, its base
// and its mark (0 for a single character), the base itself perhaps
// decomposed further.
struct Decomposition {
    char16_t ch, chBase, chMark;
};

const Decomposition rgdecomposition[] = {
    {0x00C0, 0x0041, 0x0300}, {0x00C1, 0x0041, 0x0301}, {0x00C2, 0x0041, 0x0302}, {0x00C3, 0x0041, 0x0303},
    {0x00C4, 0x0041, 0x0308}, {0x00C5, 0x0041, 0x030A}, {0x00C7, 0x0043, 0x0327}, {0x00C8, 0x0045, 0x0300},
    {0x00C9, 0x0045, 0x0301}, {0x00CA, 0x0045, 0x0302}, {0x00CB, 0x0045, 0x0308}, {0x00CC, 0x0049, 0x0300},
    {0x00CD, 0x0049, 0x0301}, {0x00CE, 0x0049, 0x0302}, {0x00CF, 0x0049, 0x0308}, {0x00D1, 0x004E, 0x0303},
    {0x00D2, 0x004F, 0x0300}, {0x00D3, 0x004F, 0x0301}, {0x00D4, 0x004F, 0x0302}, {0x00D5, 0x004F, 0x0303},
    {0x00D6, 0x004F, 0x0308}, {0x00D9, 0x0055, 0x0300}, {0x00DA, 0x0055, 0x0301}, {0x00DB, 0x0055, 0x0302},
    {0x00DC, 0x0055, 0x0308}, {0x00DD, 0x0059, 0x0301}, {0x00E0, 0x0061, 0x0300}, {0x00E1, 0x0061, 0x0301},
    {0x00E2, 0x0061, 0x0302}, {0x00E3, 0x0061, 0x0303}, {0x00E4, 0x0061, 0x0308}, {0x00E5, 0x0061, 0x030A},
    {0x00E7, 0x0063, 0x0327}, {0x00E8, 0x0065, 0x0300}, {0x00E9, 0x0065, 0x0301}, {0x00EA, 0x0065, 0x0302},
    {0x00EB, 0x0065, 0x0308}, {0x00EC, 0x0069, 0x0300}, {0x00ED, 0x0069, 0x0301}, {0x00EE, 0x0069, 0x0302},
    {0x00EF, 0x0069, 0x0308}, {0x00F1, 0x006E, 0x0303}, {0x00F2, 0x006F, 0x0300}, {0x00F3, 0x006F, 0x0301},
    {0x00F4, 0x006F, 0x0302}, {0x00F5, 0x006F, 0x0303}, {0x00F6, 0x006F, 0x0308}, {0x00F9, 0x0075, 0x0300},
    {0x00FA, 0x0075, 0x0301}, {0x00FB, 0x0075, 0x0302}, {0x00FC, 0x0075, 0x0308}, {0x00FD, 0x0079, 0x0301},
    {0x00FF, 0x0079, 0x0308}, {0x0100, 0x0041, 0x0304}, {0x0101, 0x0061, 0x0304}, {0x0102, 0x0041, 0x0306},
    {0x0103, 0x0061, 0x0306}, {0x0104, 0x0041, 0x0328}, {0x0105, 0x0061, 0x0328}, {0x0106, 0x0043, 0x0301},
    {0x0107, 0x0063, 0x0301}, {0x0108, 0x0043, 0x0302}, {0x0109, 0x0063, 0x0302}, {0x010A, 0x0043, 0x0307},
    {0x010B, 0x0063, 0x0307}, {0x010C, 0x0043, 0x030C}, {0x010D, 0x0063, 0x030C}, {0x010E, 0x0044, 0x030C},
    {0x010F, 0x0064, 0x030C}, {0x0112, 0x0045, 0x0304}, {0x0113, 0x0065, 0x0304}, {0x0114, 0x0045, 0x0306},
    {0x0115, 0x0065, 0x0306}, {0x0116, 0x0045, 0x0307}, {0x0117, 0x0065, 0x0307}, {0x0118, 0x0045, 0x0328},
    {0x0119, 0x0065, 0x0328}, {0x011A, 0x0045, 0x030C}, {0x011B, 0x0065, 0x030C}, {0x011C, 0x0047, 0x0302},
    {0x011D, 0x0067, 0x0302}, {0x011E, 0x0047, 0x0306}, {0x011F, 0x0067, 0x0306}, {0x0120, 0x0047, 0x0307},
    {0x0121, 0x0067, 0x0307}, {0x0122, 0x0047, 0x0327}, {0x0123, 0x0067, 0x0327}, {0x0124, 0x0048, 0x0302},
    {0x0125, 0x0068, 0x0302}, {0x0128, 0x0049, 0x0303}, {0x0129, 0x0069, 0x0303}, {0x012A, 0x0049, 0x0304},
    {0x012B, 0x0069, 0x0304}, {0x012C, 0x0049, 0x0306}, {0x012D, 0x0069, 0x0306}, {0x012E, 0x0049, 0x0328},
    {0x012F, 0x0069, 0x0328}, {0x0130, 0x0049, 0x0307}, {0x0134, 0x004A, 0x0302}, {0x0135, 0x006A, 0x0302},
    {0x0136, 0x004B, 0x0327}, {0x0137, 0x006B, 0x0327}, {0x0139, 0x004C, 0x0301}, {0x013A, 0x006C, 0x0301},
    {0x013B, 0x004C, 0x0327}, {0x013C, 0x006C, 0x0327}, {0x013D, 0x004C, 0x030C}, {0x013E, 0x006C, 0x030C},
    {0x0143, 0x004E, 0x0301}, {0x0144, 0x006E, 0x0301}, {0x0145, 0x004E, 0x0327}, {0x0146, 0x006E, 0x0327},
    {0x0147, 0x004E, 0x030C}, {0x0148, 0x006E, 0x030C}, {0x014C, 0x004F, 0x0304}, {0x014D, 0x006F, 0x0304},
    {0x014E, 0x004F, 0x0306}, {0x014F, 0x006F, 0x0306}, {0x0150, 0x004F, 0x030B}, {0x0151, 0x006F, 0x030B},
    {0x0154, 0x0052, 0x0301}, {0x0155, 0x0072, 0x0301}, {0x0156, 0x0052, 0x0327}, {0x0157, 0x0072, 0x0327},
    {0x0158, 0x0052, 0x030C}, {0x0159, 0x0072, 0x030C}, {0x015A, 0x0053, 0x0301}, {0x015B, 0x0073, 0x0301},
    {0x015C, 0x0053, 0x0302}, {0x015D, 0x0073, 0x0302}, {0x015E, 0x0053, 0x0327}, {0x015F, 0x0073, 0x0327},
    {0x0160, 0x0053, 0x030C}, {0x0161, 0x0073, 0x030C}, {0x0162, 0x0054, 0x0327}, {0x0163, 0x0074, 0x0327},
    {0x0164, 0x0054, 0x030C}, {0x0165, 0x0074, 0x030C}, {0x0168, 0x0055, 0x0303}, {0x0169, 0x0075, 0x0303},
    {0x016A, 0x0055, 0x0304}, {0x016B, 0x0075, 0x0304}, {0x016C, 0x0055, 0x0306}, {0x016D, 0x0075, 0x0306},
    {0x016E, 0x0055, 0x030A}, {0x016F, 0x0075, 0x030A}, {0x0170, 0x0055, 0x030B}, {0x0171, 0x0075, 0x030B},
    {0x0172, 0x0055, 0x0328}, {0x0173, 0x0075, 0x0328}, {0x0174, 0x0057, 0x0302}, {0x0175, 0x0077, 0x0302},
    {0x0176, 0x0059, 0x0302}, {0x0177, 0x0079, 0x0302}, {0x0178, 0x0059, 0x0308}, {0x0179, 0x005A, 0x0301},
    {0x017A, 0x007A, 0x0301}, {0x017B, 0x005A, 0x0307}, {0x017C, 0x007A, 0x0307}, {0x017D, 0x005A, 0x030C},
    {0x017E, 0x007A, 0x030C}, {0x0374, 0x02B9, 0x0000}, {0x037E, 0x003B, 0x0000}, {0x0385, 0x00A8, 0x0301},
    {0x0386, 0x0391, 0x0301}, {0x0387, 0x00B7, 0x0000}, {0x0388, 0x0395, 0x0301}, {0x0389, 0x0397, 0x0301},
    {0x038A, 0x0399, 0x0301}, {0x038C, 0x039F, 0x0301}, {0x038E, 0x03A5, 0x0301}, {0x038F, 0x03A9, 0x0301},
    {0x0390, 0x03CA, 0x0301}, {0x03AA, 0x0399, 0x0308}, {0x03AB, 0x03A5, 0x0308}, {0x03AC, 0x03B1, 0x0301},
    {0x03AD, 0x03B5, 0x0301}, {0x03AE, 0x03B7, 0x0301}, {0x03AF, 0x03B9, 0x0301}, {0x03B0, 0x03CB, 0x0301},
    {0x03CA, 0x03B9, 0x0308}, {0x03CB, 0x03C5, 0x0308}, {0x03CC, 0x03BF, 0x0301}, {0x03CD, 0x03C5, 0x0301},
    {0x03CE, 0x03C9, 0x0301}, {0x03D3, 0x03D2, 0x0301}, {0x03D4, 0x03D2, 0x0308}, {0x0400, 0x0415, 0x0300},
    {0x0401, 0x0415, 0x0308}, {0x0403, 0x0413, 0x0301}, {0x0407, 0x0406, 0x0308}, {0x040C, 0x041A, 0x0301},
    {0x040D, 0x0418, 0x0300}, {0x040E, 0x0423, 0x0306}, {0x0419, 0x0418, 0x0306}, {0x0439, 0x0438, 0x0306},
    {0x0450, 0x0435, 0x0300}, {0x0451, 0x0435, 0x0308}, {0x0453, 0x0433, 0x0301}, {0x0457, 0x0456, 0x0308},
    {0x045C, 0x043A, 0x0301}, {0x045D, 0x0438, 0x0300}, {0x045E, 0x0443, 0x0306}, {0x0476, 0x0474, 0x030F},
    {0x0477, 0x0475, 0x030F}, {0x04C1, 0x0416, 0x0306}, {0x04C2, 0x0436, 0x0306}, {0x04D0, 0x0410, 0x0306},
    {0x04D1, 0x0430, 0x0306}, {0x04D2, 0x0410, 0x0308}, {0x04D3, 0x0430, 0x0308}, {0x04D6, 0x0415, 0x0306},
    {0x04D7, 0x0435, 0x0306}, {0x04DA, 0x04D8, 0x0308}, {0x04DB, 0x04D9, 0x0308}, {0x04DC, 0x0416, 0x0308},
    {0x04DD, 0x0436, 0x0308}, {0x04DE, 0x0417, 0x0308}, {0x04DF, 0x0437, 0x0308}, {0x04E2, 0x0418, 0x0304},
    {0x04E3, 0x0438, 0x0304}, {0x04E4, 0x0418, 0x0308}, {0x04E5, 0x0438, 0x0308}, {0x04E6, 0x041E, 0x0308},
    {0x04E7, 0x043E, 0x0308}, {0x04EA, 0x04E8, 0x0308}, {0x04EB, 0x04E9, 0x0308}, {0x04EC, 0x042D, 0x0308},
    {0x04ED, 0x044D, 0x0308}, {0x04EE, 0x0423, 0x0304}, {0x04EF, 0x0443, 0x0304}, {0x04F0, 0x0423, 0x0308},
    {0x04F1, 0x0443, 0x0308}, {0x04F2, 0x0423, 0x030B}, {0x04F3, 0x0443, 0x030B}, {0x04F4, 0x0427, 0x0308},
    {0x04F5, 0x0447, 0x0308}, {0x04F8, 0x042B, 0x0308}, {0x04F9, 0x044B, 0x0308},
};

const Decomposition *PdecompositionOf(char16_t ch)
{
    const Decomposition *pend = rgdecomposition + sizeof rgdecomposition / sizeof rgdecomposition[0];
    const Decomposition *p = std::lower_bound(rgdecomposition, pend, ch,
                                              [](const Decomposition &d, char16_t chKey) { return d.ch < chKey; });
    return p != pend && p->ch == ch ? p : nullptr;
}

// The character in capitals, for ASCII, Latin-1, Latin Extended-A, Greek
// (final sigma too) and Cyrillic letters.
char16_t ChUpper(char16_t ch)
{
    if ((ch >= 'a' && ch <= 'z') || (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) || (ch >= 0x3B1 && ch <= 0x3C9 && ch != 0x3C2) ||
        (ch >= 0x430 && ch <= 0x44F))
        return (char16_t)(ch - 0x20);
    if (ch == 0xFF)
        return 0x178;
    if (ch == 0x3C2)
        return 0x3A3;
    if (ch >= 0x450 && ch <= 0x45F)
        return (char16_t)(ch - 0x50);
    // Latin Extended-A: pairs of capital and small, but where the pairs
    // shift by one.
    bool fOddSmall = (ch >= 0x100 && ch <= 0x137) || (ch >= 0x14A && ch <= 0x177);
    bool fEvenSmall = (ch >= 0x139 && ch <= 0x148) || (ch >= 0x179 && ch <= 0x17E);
    if ((fOddSmall && ch % 2 == 1) || (fEvenSmall && ch % 2 == 0))
        return (char16_t)(ch - 1);
    return ch;
}

// Text as the search compares it, each unit with the units of the text it
// comes from, from rgiFrom up to rgiEnd.
struct Folded {
    std::u16string ws;
    std::vector<size_t> rgiFrom, rgiEnd;
};

// The rules of the locale that a call names.
struct LocaleRules {
    bool fTurkish = false;  // i and İ one letter, ı and I another
    bool fDanish = false;   // å a letter of its own, and aa å
};

LocaleRules RulesOf(LPCWSTR lpLocaleName)
{
    std::u16string sLocale = lpLocaleName ? std::u16string(lpLocaleName) : UserLocaleOfDesktop();
    auto fLanguage = [&](const char16_t *wzLanguage) {
        std::u16string sLanguage = wzLanguage;
        return sLocale.compare(0, sLanguage.size(), sLanguage) == 0 &&
               (sLocale.size() == sLanguage.size() || sLocale[sLanguage.size()] == u'-');
    };
    LocaleRules rules;
    rules.fTurkish = fLanguage(u"tr") || fLanguage(u"az");
    rules.fDanish = fLanguage(u"da") || fLanguage(u"nb") || fLanguage(u"nn") || fLanguage(u"no");
    return rules;
}

void PushFolded(char16_t ch, size_t iFrom, size_t iEnd, Folded *pfolded)
{
    pfolded->ws.push_back(ch);
    pfolded->rgiFrom.push_back(iFrom);
    pfolded->rgiEnd.push_back(iEnd);
}

void AppendFolded(char16_t ch, size_t iFrom, size_t iEnd, bool fIgnoreCase, const LocaleRules &rules, Folded *pfolded)
{
    // Letters compared as two: ß as ss, ﬁ as fi.
    if (ch == 0x00DF || ch == 0xFB01) {
        AppendFolded(ch == 0x00DF ? u's' : u'f', iFrom, iEnd, fIgnoreCase, rules, pfolded);
        AppendFolded(ch == 0x00DF ? u's' : u'i', iFrom, iEnd, fIgnoreCase, rules, pfolded);
        return;
    }
    // Letters of a language's own, which do not decompose there.
    if (rules.fDanish && (ch == 0x00C5 || ch == 0x00E5)) {
        PushFolded(fIgnoreCase ? (char16_t)0x00C5 : ch, iFrom, iEnd, pfolded);
        return;
    }
    if (rules.fTurkish && (ch == 0x0130 || ch == u'i' || ch == 0x0131 || ch == u'I')) {
        bool fDotted = ch == 0x0130 || ch == u'i';
        PushFolded(!fIgnoreCase ? ch : fDotted ? (char16_t)0x0130 : u'I', iFrom, iEnd, pfolded);
        return;
    }
    const Decomposition *pdecomposition = PdecompositionOf(ch);
    if (pdecomposition) {
        AppendFolded(pdecomposition->chBase, iFrom, iEnd, fIgnoreCase, rules, pfolded);
        if (pdecomposition->chMark)
            AppendFolded(pdecomposition->chMark, iFrom, iEnd, fIgnoreCase, rules, pfolded);
        return;
    }
    PushFolded(fIgnoreCase ? ChUpper(ch) : ch, iFrom, iEnd, pfolded);
}

Folded FoldedOf(LPCWSTR pwch, int cwch, bool fIgnoreCase, const LocaleRules &rules)
{
    Folded folded;
    size_t cwchText = cwch >= 0 ? (size_t)cwch : std::char_traits<char16_t>::length(pwch);
    for (size_t i = 0; i < cwchText; i++) {
        // Danish aa, in any case, is one letter: å.
        bool fA = pwch[i] == u'a' || pwch[i] == u'A';
        if (rules.fDanish && fA && i + 1 < cwchText && (pwch[i + 1] == u'a' || pwch[i + 1] == u'A')) {
            PushFolded(fIgnoreCase || pwch[i] == u'A' ? (char16_t)0x00C5 : (char16_t)0x00E5, i, i + 2, &folded);
            i++;
            continue;
        }
        AppendFolded(pwch[i], i, i + 1, fIgnoreCase, rules, &folded);
    }
    return folded;
}

bool FCombiningMark(char16_t ch)
{
    return ch >= 0x0300 && ch <= 0x036F;
}

// The three bytes of a unit's weight, none of them 0 or 1.
void AppendWeight(char16_t ch, std::string *ps)
{
    ps->push_back((char)(0x02 + (ch >> 12)));
    ps->push_back((char)(0x80 | ((ch >> 6) & 0x3F)));
    ps->push_back((char)(0x80 | (ch & 0x3F)));
}

}  // namespace

extern "C" int FindNLSStringEx(LPCWSTR lpLocaleName, DWORD dwFindNLSStringFlags, LPCWSTR lpStringSource, int cchSource,
                               LPCWSTR lpStringValue, int cchValue, LPINT pcchFound, LPNLSVERSIONINFO lpVersionInformation,
                               LPVOID lpReserved, LPARAM sortHandle)
{
    (void)lpVersionInformation, (void)lpReserved, (void)sortHandle;
    SetLastError(0);
    textcalls.cFind++;
    if (!lpStringSource || !lpStringValue || (dwFindNLSStringFlags & ~(DWORD)(FIND_FROMSTART | LINGUISTIC_IGNORECASE)) ||
        !FTextLength(cchSource) || !FTextLength(cchValue)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    textcalls.cwchFind += cchSource >= 0 ? (size_t)cchSource : std::char_traits<char16_t>::length(lpStringSource);
    bool fIgnoreCase = (dwFindNLSStringFlags & LINGUISTIC_IGNORECASE) != 0;
    LocaleRules rules = RulesOf(lpLocaleName);
    Folded text = FoldedOf(lpStringSource, cchSource, fIgnoreCase, rules),
           part = FoldedOf(lpStringValue, cchValue, fIgnoreCase, rules);
    if (part.ws.empty())
        return -1;
    for (size_t i = text.ws.find(part.ws); i != std::u16string::npos; i = text.ws.find(part.ws, i + 1)) {
        size_t iEnd = i + part.ws.size();
        bool fWhole = (iEnd == text.ws.size() || text.rgiFrom[iEnd] != text.rgiFrom[iEnd - 1]) &&
                      (i == 0 || text.rgiFrom[i] != text.rgiFrom[i - 1]);
        if (fWhole) {
            if (pcchFound)
                *pcchFound = (int)(text.rgiEnd[iEnd - 1] - text.rgiFrom[i]);
            return (int)text.rgiFrom[i];
        }
    }
    return -1;
}

extern "C" int CompareStringEx(LPCWSTR lpLocaleName, DWORD dwCmpFlags, LPCWCH lpString1, int cchCount1,
                               LPCWCH lpString2, int cchCount2, LPNLSVERSIONINFO lpVersionInformation, LPVOID lpReserved,
                               LPARAM lParam)
{
    (void)lpVersionInformation, (void)lpReserved, (void)lParam;
    SetLastError(0);
    textcalls.cCompare++;
    if (!lpString1 || !lpString2 || (dwCmpFlags & ~(DWORD)LINGUISTIC_IGNORECASE) || cchCount1 < -1 || cchCount2 < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LocaleRules rules = RulesOf(lpLocaleName);
    bool fIgnoreCase = (dwCmpFlags & LINGUISTIC_IGNORECASE) != 0;
    int iCompare = FoldedOf(lpString1, cchCount1, fIgnoreCase, rules).ws.compare(FoldedOf(lpString2, cchCount2, fIgnoreCase, rules).ws);
    return iCompare < 0 ? CSTR_LESS_THAN : iCompare > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

namespace {

// The character in small letters, as ChUpper's inverse, for the same
// scripts; with fLinguistic İ as i and, with fTurkish, I as ı.
char16_t ChLower(char16_t ch, bool fLinguistic, bool fTurkish)
{
    if (fLinguistic && ch == 0x0130)
        return u'i';
    if (fLinguistic && fTurkish && ch == u'I')
        return 0x0131;
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) || (ch >= 0x391 && ch <= 0x3A9 && ch != 0x3A2) ||
        (ch >= 0x410 && ch <= 0x42F))
        return (char16_t)(ch + 0x20);
    if (ch == 0x178)
        return 0xFF;
    if (ch >= 0x400 && ch <= 0x40F)
        return (char16_t)(ch + 0x50);
    // Pairs of capital and small, but for İ and ı, which are no pair.
    bool fOddSmall = (ch >= 0x100 && ch <= 0x137 && ch != 0x130 && ch != 0x131) || (ch >= 0x14A && ch <= 0x177);
    bool fEvenSmall = (ch >= 0x139 && ch <= 0x148) || (ch >= 0x179 && ch <= 0x17E);
    if ((fOddSmall && ch % 2 == 0) || (fEvenSmall && ch % 2 == 1))
        return (char16_t)(ch + 1);
    return ch;
}

// A sort key, as LCMAP_SORTKEY makes it, into the caller's cb bytes (with
// cb 0, its length): the weights of the letters, then of the marks, each
// level ended by a 1, and a 0 at the end.
int CbSortKey(LPCWSTR lpLocaleName, LPCWSTR lpSrcStr, int cchSrc, char *pbDest, int cbDest)
{
    Folded folded = FoldedOf(lpSrcStr, cchSrc, true, RulesOf(lpLocaleName));
    std::string sLetters, sMarks;
    for (char16_t ch : folded.ws)
        AppendWeight(ch, FCombiningMark(ch) ? &sMarks : &sLetters);
    std::string sKey = sLetters + '\x01' + sMarks + "\x01\x01\x01" + '\0';
    if (cbDest == 0)
        return (int)sKey.size();
    if (!pbDest || cbDest < (int)sKey.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(sKey.begin(), sKey.end(), pbDest);
    return (int)sKey.size();
}

}  // namespace

extern "C" int LCMapStringEx(LPCWSTR lpLocaleName, DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr,
                             int cchDest, LPNLSVERSIONINFO lpVersionInformation, LPVOID lpReserved, LPARAM sortHandle)
{
    (void)lpVersionInformation, (void)lpReserved, (void)sortHandle;
    SetLastError(0);
    textcalls.cMap++;
    if (lpSrcStr && FTextLength(cchSrc))
        textcalls.cwchMap += cchSrc >= 0 ? (size_t)cchSrc : std::char_traits<char16_t>::length(lpSrcStr);
    if (lpSrcStr && (dwMapFlags & LCMAP_SORTKEY) && !(dwMapFlags & ~(DWORD)(LCMAP_SORTKEY | LINGUISTIC_IGNORECASE)) &&
        FTextLength(cchSrc))
        return CbSortKey(lpLocaleName, lpSrcStr, cchSrc, (char *)lpDestStr, cchDest);
    if (!lpSrcStr || !(dwMapFlags & LCMAP_LOWERCASE) ||
        (dwMapFlags & ~(DWORD)(LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool fTurkish = RulesOf(lpLocaleName).fTurkish;
    size_t cwch = cchSrc >= 0 ? (size_t)cchSrc : std::char_traits<char16_t>::length(lpSrcStr) + 1;
    if (cchDest == 0)
        return (int)cwch;
    if (!lpDestStr || (size_t)cchDest < cwch) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (size_t i = 0; i < cwch; i++)
        lpDestStr[i] = ChLower(lpSrcStr[i], (dwMapFlags & LCMAP_LINGUISTIC_CASING) != 0, fTurkish);
    return (int)cwch;
}

namespace {

// A unit as the ordinal comparison takes it: with fIgnoreCase in capitals
// by the system's table, which knows no locale: ı is I, and İ is itself.
char16_t ChOrdinal(char16_t ch, bool fIgnoreCase)
{
    return !fIgnoreCase ? ch : ch == 0x0131 ? u'I' : ChUpper(ch);
}

std::u16string OrdinalOf(LPCWSTR pwch, int cwch, bool fIgnoreCase)
{
    size_t cwchText = cwch >= 0 ? (size_t)cwch : std::char_traits<char16_t>::length(pwch);
    std::u16string ws;
    for (size_t i = 0; i < cwchText; i++)
        ws.push_back(ChOrdinal(pwch[i], fIgnoreCase));
    return ws;
}

}  // namespace

extern "C" int FindStringOrdinal(DWORD dwFindStringOrdinalFlags, LPCWSTR lpStringSource, int cchSource,
                                 LPCWSTR lpStringValue, int cchValue, BOOL bIgnoreCase)
{
    textcalls.cOrdinal++;
    if (!lpStringSource || !lpStringValue || dwFindStringOrdinalFlags != FIND_FROMSTART || cchSource < -1 ||
        cchValue < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    SetLastError(0);
    std::u16string text = OrdinalOf(lpStringSource, cchSource, bIgnoreCase != FALSE),
                   part = OrdinalOf(lpStringValue, cchValue, bIgnoreCase != FALSE);
    size_t i = text.find(part);
    return i == std::u16string::npos ? -1 : (int)i;
}

extern "C" int CompareStringOrdinal(LPCWCH lpString1, int cchCount1, LPCWCH lpString2, int cchCount2, BOOL bIgnoreCase)
{
    textcalls.cOrdinal++;
    if (!lpString1 || !lpString2 || cchCount1 < -1 || cchCount2 < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int iCompare = OrdinalOf(lpString1, cchCount1, bIgnoreCase != FALSE).compare(OrdinalOf(lpString2, cchCount2, bIgnoreCase != FALSE));
    return iCompare < 0 ? CSTR_LESS_THAN : iCompare > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

void ResetTextCalls()
{
    textcalls = SimWmTextCalls();
}

SimWmTextCalls SimWm_TextCalls()
{
    return textcalls;
}
