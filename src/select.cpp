// Which of switchwhy's rows the user asked for: the windows named by handle
// or by text, or every window.
#include "select.h"

#include <stdint.h>


BOOL FNamesHandle(const WCHAR *wzWindow, HWND *phwnd)
{
    if (wzWindow[0] != '0' || wzWindow[1] != 'x')
        return FALSE;
    uint32_t hwnd = 0;
    int cDigit = 0;
    for (const WCHAR *pwch = wzWindow + 2; *pwch; pwch++, cDigit++) {
        WCHAR ch = *pwch;
        int digit = ch >= '0' && ch <= '9' ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                               : -1;
        if (digit < 0 || cDigit == 8)
            return FALSE;
        hwnd = hwnd * 16 + (uint32_t)digit;
    }
    *phwnd = (HWND)(uintptr_t)hwnd;
    return cDigit > 0;
}

// Whether the argument is a handle in decimal, as PowerShell and .NET print
// a window handle, and which; it names a window only if one has it.
static BOOL FDecimalHandleOfName(const WCHAR *wzWindow, HWND *phwnd)
{
    uint64_t hwnd = 0;
    for (const WCHAR *pwch = wzWindow; *pwch; pwch++) {
        if (*pwch < '0' || *pwch > '9')
            return FALSE;
        hwnd = hwnd * 10 + (uint64_t)(*pwch - '0');
        if (hwnd > UINT32_MAX)
            return FALSE;
    }
    *phwnd = (HWND)(uintptr_t)hwnd;
    return wzWindow[0] != 0;
}

// Whether wzText holds wzPart as the platform's linguistic search finds it:
// ignoring case, and whether a character is written composed or
// decomposed (é, or e and a combining acute accent), the same whatever the
// user's locale.
static BOOL FHolds(const WCHAR *wzText, const WCHAR *wzPart)
{
    int cwchFound = 0;
    return FindNLSStringEx(LOCALE_NAME_INVARIANT, FIND_FROMSTART | LINGUISTIC_IGNORECASE, wzText, -1, wzPart, -1,
                           &cwchFound, NULL, NULL, 0) >= 0;
}

// What a name asks for: a handle, or text.
struct WINDOWNAME {
    const WCHAR *wzText;  // null when it names a handle
    HWND hwnd;
};

static WINDOWNAME NameOf(const DESKTOPROWS *prows, const WCHAR *wzWindow)
{
    WINDOWNAME name = {wzWindow, NULL};
    if (FNamesHandle(wzWindow, &name.hwnd) ||
        (FDecimalHandleOfName(wzWindow, &name.hwnd) && IrowOfHwnd(prows, name.hwnd) >= 0))
        name.wzText = NULL;
    return name;
}

static BOOL FRowNamed(const WINDOWROW *prow, const WINDOWNAME &name)
{
    if (!name.wzText)
        return prow->hwnd == name.hwnd;
    return FHolds(WzTitleOf(prow), name.wzText) || FHolds(prow->wzClass, name.wzText) ||
           (prow->fProcess && FHolds(prow->wzProcess, name.wzText));
}

int SelectRows(DESKTOPROWS *prows, WCHAR **rgwzWindow, int cwzWindow, BOOL *rgfMatched)
{
    for (int irow = 0; irow < prows->crow; irow++)
        prows->rgrow[irow].fSelected |= cwzWindow == 0;
    for (int iwz = 0; iwz < cwzWindow; iwz++) {
        WINDOWNAME name = NameOf(prows, rgwzWindow[iwz]);
        rgfMatched[iwz] = FALSE;
        for (int irow = 0; irow < prows->crow; irow++) {
            WINDOWROW *prow = &prows->rgrow[irow];
            if (FRowNamed(prow, name))
                prow->fSelected = rgfMatched[iwz] = TRUE;
        }
    }
    int crowSelected = 0;
    for (int irow = 0; irow < prows->crow; irow++)
        crowSelected += prows->rgrow[irow].fSelected;
    return crowSelected;
}
