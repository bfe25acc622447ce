// The words that switchwhy's table, --tsv and --steps share.
#include "text.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

void EscapeText(const char *s, BOOL fQuotes, BOOL fHigh, char *sz, size_t cch)
{
    size_t ich = 0;
    for (const unsigned char *pch = (const unsigned char *)s; *pch; pch++) {
        unsigned char ch = *pch;
        char szEscape[8] = {(char)ch, '\0'};
        if (ch == '\t' || ch == '\r' || ch == '\n' || ch == '\\')
            snprintf(szEscape, sizeof szEscape, "\\%c", ch == '\t' ? 't' : ch == '\r' ? 'r' : ch == '\n' ? 'n' : '\\');
        else if (ch < 0x20 || (fQuotes && ch == '"') || (fHigh && ch >= 0x7f))
            snprintf(szEscape, sizeof szEscape, "\\x%02x", ch);
        size_t cchEscape = strlen(szEscape);
        if (ich + cchEscape >= cch)
            break;
        memcpy(sz + ich, szEscape, cchEscape);
        ich += cchEscape;
    }
    sz[ich] = '\0';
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
