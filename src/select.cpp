// Which of switchwhy's rows the user asked for: the windows named by handle
// or by text, or every window.
#include "select.h"

#include <stdint.h>

// Whether the argument names a window by its handle as switchwhy writes
// one ("0x" and 1 to 8 hexadecimal digits), and which.
static BOOL FHexHandleOfName(const char *szWindow, HWND *phwnd)
{
    if (szWindow[0] != '0' || szWindow[1] != 'x')
        return FALSE;
    uint32_t hwnd = 0;
    int cDigit = 0;
    for (const char *pch = szWindow + 2; *pch; pch++, cDigit++) {
        char ch = *pch;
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
static BOOL FDecimalHandleOfName(const char *szWindow, HWND *phwnd)
{
    uint64_t hwnd = 0;
    for (const char *pch = szWindow; *pch; pch++) {
        if (*pch < '0' || *pch > '9')
            return FALSE;
        hwnd = hwnd * 10 + (uint64_t)(*pch - '0');
        if (hwnd > UINT32_MAX)
            return FALSE;
    }
    *phwnd = (HWND)(uintptr_t)hwnd;
    return szWindow[0] != '\0';
}

static char ChLower(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? (char)(ch - 'A' + 'a') : ch;
}

// Whether szText holds szPart, ASCII letters without regard to case.
static BOOL FHolds(const char *szText, const char *szPart)
{
    for (const char *pchStart = szText;; pchStart++) {
        const char *pch = pchStart, *pchPart = szPart;
        while (*pchPart && ChLower(*pch) == ChLower(*pchPart))
            pch++, pchPart++;
        if (!*pchPart)
            return TRUE;
        if (!*pchStart)
            return FALSE;
    }
}

// What a name asks for: a handle, or text.
struct WINDOWNAME {
    const char *szText;  // null when it names a handle
    HWND hwnd;
};

static WINDOWNAME NameOf(const DESKTOPROWS *prows, const char *szWindow)
{
    WINDOWNAME name = {szWindow, NULL};
    if (FHexHandleOfName(szWindow, &name.hwnd) ||
        (FDecimalHandleOfName(szWindow, &name.hwnd) && IrowOfHwnd(prows, name.hwnd) >= 0))
        name.szText = NULL;
    return name;
}

static BOOL FRowNamed(const WINDOWROW *prow, const WINDOWNAME &name)
{
    if (!name.szText)
        return prow->hwnd == name.hwnd;
    return FHolds(prow->szTitle, name.szText) || FHolds(prow->szClass, name.szText) ||
           (prow->fProcess && FHolds(prow->szProcess, name.szText));
}

int SelectRows(DESKTOPROWS *prows, char **rgszWindow, int cszWindow, BOOL *rgfMatched)
{
    for (int irow = 0; irow < prows->crow; irow++)
        prows->rgrow[irow].fSelected = cszWindow == 0;
    for (int isz = 0; isz < cszWindow; isz++) {
        WINDOWNAME name = NameOf(prows, rgszWindow[isz]);
        rgfMatched[isz] = FALSE;
        for (int irow = 0; irow < prows->crow; irow++) {
            WINDOWROW *prow = &prows->rgrow[irow];
            if (FRowNamed(prow, name))
                prow->fSelected = rgfMatched[isz] = TRUE;
        }
    }
    int crowSelected = 0;
    for (int irow = 0; irow < prows->crow; irow++)
        crowSelected += prows->rgrow[irow].fSelected;
    return crowSelected;
}
