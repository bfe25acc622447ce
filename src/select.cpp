// Which of switchwhy's rows the user asked for: the windows named by handle
// or by text, or every window.
#include "select.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "escape.h"
#include "output.h"
#include "text.h"
#include "utf16.h"


BOOL FNamesHandle(const WCHAR *wzWindow, HWND *phwnd)
{
    if (wzWindow[0] != '0' || (wzWindow[1] != 'x' && wzWindow[1] != 'X'))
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

// Text in the small letters of the user's locale, by its linguistic
// casing (a Turkish user's I is ı, and İ is i), unit for unit: into wzShort
// of cwchShort units when it fits, else onto the heap (for the caller to
// free). Null when no memory could be had.
static WCHAR *WzLowered(const WCHAR *wz, WCHAR *wzShort, size_t cwchShort)
{
    size_t cwch = CwchOf(wz) + 1;
    WCHAR *wzLowered = cwch <= cwchShort ? wzShort : (WCHAR *)malloc(cwch * sizeof(WCHAR));
    if (!wzLowered)
        return NULL;
    if (cwch > INT32_MAX ||
        LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, wz, (int)cwch, wzLowered,
                      (int)cwch, NULL, NULL, 0) != (int)cwch)
        memcpy(wzLowered, wz, cwch * sizeof(WCHAR));
    return wzLowered;
}

// Whether a match may begin or end at unit i of the text: at a character's
// start, not at the second half of a surrogate pair nor at a mark (or
// another character of no width) that belongs with the character before.
static BOOL FCharacterBoundary(const WCHAR *wz, size_t i)
{
    if (i == 0 || wz[i] == 0)
        return TRUE;
    const WCHAR *pwch = &wz[i];
    return !FLowSurrogate(wz[i]) && CcellOfChar(ChOfWide(&pwch)) != 0;
}

// Whether wzText holds wzPart, in small letters (WzLowered), as the
// platform's linguistic search of the user's locale finds it: ignoring
// case, and whether a character is written composed or decomposed (é, or
// e and a combining acute accent), and a match begins and ends on whole
// characters, never between a letter and its marks.
static BOOL FHolds(const WCHAR *wzText, const WCHAR *wzPartLowered)
{
    WCHAR wzShort[512];
    WCHAR *wzLowered = WzLowered(wzText, wzShort, sizeof wzShort / sizeof(WCHAR));
    const WCHAR *wz = wzLowered ? wzLowered : wzText;
    BOOL fHolds = FALSE;
    for (size_t ichFrom = 0; !fHolds && wz[ichFrom];) {
        int cwchFound = 0;
        int ich = FindNLSStringEx(LOCALE_NAME_USER_DEFAULT, FIND_FROMSTART | LINGUISTIC_IGNORECASE, wz + ichFrom, -1,
                                  wzPartLowered, -1, &cwchFound, NULL, NULL, 0);
        if (ich < 0)
            break;
        size_t ichFound = ichFrom + (size_t)ich;
        fHolds = FCharacterBoundary(wz, ichFound) && FCharacterBoundary(wz, ichFound + (size_t)cwchFound);
        ichFrom = ichFound + 1;
    }
    if (wzLowered != wzShort)
        free(wzLowered);
    return fHolds;
}

// What a name asks for: a handle, or text, in small letters (as FHolds
// takes it).
struct WINDOWNAME {
    WCHAR *wzText;  // null when it names a handle
    HWND hwnd;
    WCHAR wzShort[64];
};

// The name as FRowNamed takes it; FreeName lets it go.
static void ReadName(const DESKTOPROWS *prows, const WCHAR *wzWindow, WINDOWNAME *pname)
{
    pname->wzText = NULL;
    pname->hwnd = NULL;
    if (FNamesHandle(wzWindow, &pname->hwnd) ||
        (FDecimalHandleOfName(wzWindow, &pname->hwnd) && IrowOfHwnd(prows, pname->hwnd) >= 0))
        return;
    pname->wzText = WzLowered(wzWindow, pname->wzShort, sizeof pname->wzShort / sizeof(WCHAR));
    // With no memory for its small letters, the name as typed.
    pname->wzText = pname->wzText ? pname->wzText : (WCHAR *)wzWindow;
}

static void FreeName(WINDOWNAME *pname, const WCHAR *wzWindow)
{
    if (pname->wzText && pname->wzText != pname->wzShort && pname->wzText != wzWindow)
        free(pname->wzText);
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
        WINDOWNAME name;
        ReadName(prows, rgwzWindow[iwz], &name);
        rgfMatched[iwz] = FALSE;
        for (int irow = 0; irow < prows->crow; irow++) {
            WINDOWROW *prow = &prows->rgrow[irow];
            if (FRowNamed(prow, name))
                prow->fSelected = rgfMatched[iwz] = TRUE;
        }
        FreeName(&name, rgwzWindow[iwz]);
    }
    int crowSelected = 0;
    for (int irow = 0; irow < prows->crow; irow++)
        crowSelected += prows->rgrow[irow].fSelected;
    return crowSelected;
}

void SayNamesUnmatched(WCHAR *const *rgwzWindow, int cwzWindow, const BOOL *rgfMatched, BOOL fAwaited)
{
    int cMatched = 0;
    for (int iwz = 0; iwz < cwzWindow; iwz++)
        cMatched += rgfMatched[iwz] != FALSE;
    if (cMatched == 0 && cwzWindow > 0) {
        ErrPrintf("switchwhy: no window matches ");
        PrintArguments(rgwzWindow, cwzWindow);
        ErrPrintf("%s\n", !fAwaited ? "" : cwzWindow == 1 ? " yet; the watch waits for it" : " yet; the watch waits for them");
        return;
    }
    for (int iwz = 0; iwz < cwzWindow; iwz++) {
        if (rgfMatched[iwz])
            continue;
        ErrPrintf("switchwhy: no window matches ");
        PrintArgument(rgwzWindow[iwz]);
        ErrPrintf("%s\n", fAwaited ? " yet; the watch waits for it" : "");
    }
}
