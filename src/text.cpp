// The words that switchwhy's table, --tsv and --steps share.
#include "text.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "output.h"
#include "places.h"
#include "utf16.h"

// Turns the fields of a row into the short strings that the outputs print, written into the
// caller's buffer or returned as static text. A window's text comes in two forms, and this test
// picks between them: the wide one when output is UTF-8, the ANSI one otherwise. Formatting,
// printing, the title test and the cell count all ask it, so they must keep agreeing on the form.
// Larger formatters build on smaller ones, such as the verdict's words on the handle and the
// table's cloaking cell on its reasons.
BOOL FUnicodeText(void)
{
    return OutputCodePage() == CP_UTF8;
}

void FormatPeopleText(const char *sz, const WCHAR *wz, char *szOut, size_t cch)
{
    if (FUnicodeText())
        EscapeWide(wz, szOut, cch);
    else
        EscapeText(sz, escapeForPeople, szOut, cch);
}

void PrintPeopleText(const char *sz, const WCHAR *wz)
{
    if (FUnicodeText())
        PrintEscapedWide(wz);
    else
        PrintEscapedText(sz, escapeForPeople);
}

BOOL FPeopleTitle(const WINDOWROW *prow)
{
    // Tests the same form that PrintTitleAfter goes on to print, so a title counted as present is
    // the one written.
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
    // ChOfUtf8 moves sz on by at least one byte each time, so the loop ends at the terminating
    // zero.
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
    // The lead byte gives the length, and the mask keeps its payload bits: E2 82 AC has cb 3, E2 &
    // 0x0F is 2, and two steps of six bits make 0x20AC.
    size_t cb = pb[0] < 0x80 ? 1 : pb[0] < 0xE0 ? 2 : pb[0] < 0xF0 ? 3 : 4;
    uint32_t ch = cb == 1 ? pb[0] : pb[0] & (0x7F >> cb);
    size_t ib = 1;
    // Stops at the first byte that is no continuation byte, the terminating zero included, so a
    // character cut short never carries the pointer past the end of the text.
    for (; ib < cb && (pb[ib] & 0xC0) == 0x80; ib++)
        ch = ch << 6 | (pb[ib] & 0x3F);
    *psz += ib;
    return ch;
}

void FormatHwnd(HWND hwnd, char *sz, size_t cch)
{
    // The cast keeps the low 32 bits, which are all that Windows uses of a window handle, so eight
    // digits suffice in a 64-bit process too.
    snprintf(sz, cch, "0x%08lx", (unsigned long)(uintptr_t)hwnd);
}

void FormatDecimal(ULONGLONG n, char *sz, size_t cch)
{
    // The largest 64-bit value has 20 digits, so they and the terminating zero fit. Digits are
    // filled in from the end, lowest first.
    char rgch[24];
    size_t ich = sizeof rgch;
    rgch[--ich] = '\0';
    // The body runs once even for zero, which gives "0" rather than an empty string.
    do {
        rgch[--ich] = (char)('0' + n % 10);
        n /= 10;
    } while (n > 0);
    snprintf(sz, cch, "%s", rgch + ich);
}

const char *SzWhyCode(int why)
{
    // Indexed by the verdict's code, so the order must follow the values of why.
    static const char *const rgszCode[] = {"listed", "hidden", "tool", "empty", "family"};
    return rgszCode[why];
}

void FormatWhyWords(const WINDOWROW *prow, char *sz, size_t cch)
{
    // Has no words for whyFamily, which must be ruled out before this is indexed.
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
    // Bits are cleared here as they are named, and what is left goes out in hexadecimal: 0x5 gives
    // "app+inherited", 0x9 gives "app+0x00000008".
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

const char *SzShow(int show)
{
    static const char *const rgszShow[] = {"normal", "minimized", "maximized"};
    return rgszShow[show];
}

void FormatDesktopOf(const WINDOWROW *prow, char *sz, size_t cch)
{
    if (prow->place.fDesktop)
        FormatGuid(prow->place.guidDesktop, sz, cch);
    else
        snprintf(sz, cch, "?");
}

void FormatMonitorName(const WCHAR *wzMonitor, char *sz, size_t cch)
{
    BOOL fPlain = TRUE;
    size_t ich = 0;
    for (const WCHAR *pwch = wzMonitor; *pwch && fPlain; pwch++) {
        // A blank, a character outside printable ASCII or a name too long for the buffer ends the
        // plain copy, and the whole name is then formatted afresh over it.
        fPlain = *pwch > 0x20 && *pwch < 0x7f && ich + 1 < cch;
        sz[ich++] = (char)*pwch;
    }
    sz[ich < cch ? ich : cch - 1] = '\0';
    if (fPlain)
        return;
    char szAnsi[4 * 32];
    if (CchAnsiOfWide(wzMonitor, -1, szAnsi, sizeof szAnsi) == 0)
        szAnsi[0] = '\0';
    FormatPeopleText(szAnsi, wzMonitor, sz, cch);
}
