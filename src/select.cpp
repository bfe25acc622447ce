// Which of switchwhy's rows the user asked for: the windows named by handle
// or by text, or every window.
#include "select.h"

#include <stdint.h>

// Whether the argument names a window by its handle ("0x" and 1 to 8
// hexadecimal digits), and which.
static BOOL FHandleOfName(const char *szWindow, HWND *phwnd)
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

static BOOL FRowNamed(const WINDOWROW *prow, const char *szWindow)
{
    HWND hwnd;
    if (FHandleOfName(szWindow, &hwnd))
        return prow->hwnd == hwnd;
    return FHolds(prow->szTitle, szWindow) || FHolds(prow->szClass, szWindow) ||
           (prow->fProcess && FHolds(prow->szProcess, szWindow));
}

int SelectRows(DESKTOPROWS *prows, char **rgszWindow, int cszWindow)
{
    int crowSelected = 0;
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        prow->fSelected = cszWindow == 0;
        for (int isz = 0; isz < cszWindow && !prow->fSelected; isz++)
            prow->fSelected = FRowNamed(prow, rgszWindow[isz]);
        crowSelected += prow->fSelected;
    }
    return crowSelected;
}
