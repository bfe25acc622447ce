// Which of switchwhy's rows the user asked for: the windows named by handle
// or by text and meeting every selector, or every window. Text is found in
// a title as the platform's linguistic search finds it, and at the cost of
// what changes: each name is prepared once; a window's title is prepared
// once for all the names, and a search made only where the primary weights
// of the platform's own sort keys say a match can be (a match has the
// weights of what it matches, in their order); a long title is searched a
// stretch at a time, no further than the first match; and a window's match
// is decided again only when its title has changed. In a class or an image
// name text is found as Windows compares those names: ordinal, in any case.
#include "select.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "escape.h"
#include "output.h"
#include "text.h"
#include "utf16.h"

// How the linguistic search and the sort keys are asked: in the user's own
// locale, ignoring case as it does.
static const DWORD grfFindFlags = FIND_FROMSTART | LINGUISTIC_IGNORECASE;
static const DWORD grfKeyFlags = LCMAP_SORTKEY | LINGUISTIC_IGNORECASE;

// Text as it is found or found in: in the small letters of the user's
// locale, and the primary weights of its sort key, the bytes of the key
// before its first 1 (cbKey < 0 when they are not known). A short text's
// letters are kept in the text's own room, a longer one's on the heap.
const size_t cwchShortText = 64;

struct FINDTEXT {
    WCHAR *wz;
    size_t cwch;
    BYTE *rgbKey;
    int cbKey;
    WCHAR wzShort[cwchShortText];
};

// A name of the command line: a handle, decimal digits that are a handle
// once a window is seen to have it, or text.
enum { nameHandle, nameDecimal, nameText };

struct WINDOWNAME {
    const WCHAR *wzName;  // as typed
    int kind;
    HWND hwnd;           // nameHandle and nameDecimal
    BOOL fHandleSeen;    // nameDecimal: a window of the rows had that handle
    BOOL fMatched;       // the last SelectRows with fEachName found a window
    FINDTEXT find;       // nameText and nameDecimal
};

struct SELECTION {
    WINDOWNAME *rgname;
    int cname;
    const WCHAR *rgwzField[fieldMax];
    FINDTEXT findTitle;  // --title's text, prepared
    BOOL fPid;
    DWORD pid;
    BOOL fExact;
    unsigned uStamp;  // changes when a name comes to name something else
    int crowSelected;  // by the last SelectRows with fEachName
};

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

// Decimal digits up to 32 bits, as PowerShell and .NET print a window
// handle and a process id.
static BOOL FReadDecimal(const WCHAR *wz, uint32_t *pn)
{
    uint64_t n = 0;
    for (const WCHAR *pwch = wz; *pwch; pwch++) {
        if (*pwch < '0' || *pwch > '9')
            return FALSE;
        n = n * 10 + (uint64_t)(*pwch - '0');
        if (n > UINT32_MAX)
            return FALSE;
    }
    *pn = (uint32_t)n;
    return wz[0] != 0;
}

BOOL FReadPid(const WCHAR *wz, DWORD *ppid)
{
    HWND hwnd;
    if (FNamesHandle(wz, &hwnd)) {
        *ppid = (DWORD)(uintptr_t)hwnd;
        return TRUE;
    }
    uint32_t pid;
    if (!FReadDecimal(wz, &pid))
        return FALSE;
    *ppid = pid;
    return TRUE;
}

// Whether the platform's sort keys hold their primary weights first, each
// character's in its order, up to a byte of 1, as the search's filter takes
// them: asked once, of "a", "b" and "ab". Where they do not, every text is
// searched.
static BOOL FKeysInOrder(void)
{
    static int state;  // 0: not asked yet, 1: in order, 2: not
    if (state == 0) {
        static const WCHAR wzA[] = {'a', 0}, wzB[] = {'b', 0}, wzAB[] = {'a', 'b', 0};
        BYTE rgbA[64], rgbB[64], rgbAB[128];
        int cbA = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, grfKeyFlags, wzA, 1, (LPWSTR)rgbA, sizeof rgbA, NULL, NULL, 0);
        int cbB = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, grfKeyFlags, wzB, 1, (LPWSTR)rgbB, sizeof rgbB, NULL, NULL, 0);
        int cbAB =
            LCMapStringEx(LOCALE_NAME_USER_DEFAULT, grfKeyFlags, wzAB, 2, (LPWSTR)rgbAB, sizeof rgbAB, NULL, NULL, 0);
        const BYTE *pbA = cbA > 0 ? (const BYTE *)memchr(rgbA, 1, (size_t)cbA) : NULL;
        const BYTE *pbB = cbB > 0 ? (const BYTE *)memchr(rgbB, 1, (size_t)cbB) : NULL;
        const BYTE *pbAB = cbAB > 0 ? (const BYTE *)memchr(rgbAB, 1, (size_t)cbAB) : NULL;
        size_t cbPrimaryA = pbA ? (size_t)(pbA - rgbA) : 0, cbPrimaryB = pbB ? (size_t)(pbB - rgbB) : 0;
        BOOL fInOrder = cbPrimaryA > 0 && cbPrimaryB > 0 && pbAB && (size_t)(pbAB - rgbAB) == cbPrimaryA + cbPrimaryB &&
                        memcmp(rgbAB, rgbA, cbPrimaryA) == 0 && memcmp(rgbAB + cbPrimaryA, rgbB, cbPrimaryB) == 0 &&
                        (cbPrimaryA != cbPrimaryB || memcmp(rgbA, rgbB, cbPrimaryA) != 0);
        state = fInOrder ? 1 : 2;
    }
    return state == 1;
}

// The primary weights of the sort key of cwch units of text, onto the heap
// (for the caller to free); null, with *pcb -1, when they cannot be had.
static BYTE *RgbPrimaryOf(const WCHAR *pwch, size_t cwch, int *pcb)
{
    *pcb = -1;
    if (!FKeysInOrder() || cwch > INT32_MAX)
        return NULL;
    if (cwch == 0) {
        *pcb = 0;
        return NULL;
    }
    int cb = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, grfKeyFlags, pwch, (int)cwch, NULL, 0, NULL, NULL, 0);
    BYTE *rgb = cb > 0 ? (BYTE *)malloc((size_t)cb) : NULL;
    if (!rgb)
        return NULL;
    cb = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, grfKeyFlags, pwch, (int)cwch, (LPWSTR)rgb, cb, NULL, NULL, 0);
    const BYTE *pbEnd = cb > 0 ? (const BYTE *)memchr(rgb, 1, (size_t)cb) : NULL;
    if (!pbEnd) {
        free(rgb);
        return NULL;
    }
    *pcb = (int)(pbEnd - rgb);
    return rgb;
}

// Prepares text to be found or found in: its small letters, by the user
// locale's linguistic casing (a Turkish user's I is ı, and İ is i), unit
// for unit, and their primary weights. FALSE when no memory could be had
// for the small letters, and nothing to free; without memory for the
// weights, they are unknown.
static BOOL FPrepareText(const WCHAR *wz, FINDTEXT *pfind)
{
    size_t cwch = CwchOf(wz);
    pfind->cwch = cwch;
    pfind->wz = cwch < cwchShortText ? pfind->wzShort : (WCHAR *)malloc((cwch + 1) * sizeof(WCHAR));
    if (!pfind->wz)
        return FALSE;
    if (cwch >= INT32_MAX ||
        LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, wz, (int)cwch + 1, pfind->wz,
                      (int)cwch + 1, NULL, NULL, 0) != (int)cwch + 1)
        memcpy(pfind->wz, wz, (cwch + 1) * sizeof(WCHAR));
    pfind->rgbKey = RgbPrimaryOf(pfind->wz, cwch, &pfind->cbKey);
    return TRUE;
}

static void FreeText(FINDTEXT *pfind)
{
    if (pfind->wz != pfind->wzShort)
        free(pfind->wz);
    free(pfind->rgbKey);
    pfind->wz = NULL;
    pfind->rgbKey = NULL;
}

// Whether the primary weights rgbPart may be found in those of a text:
// unless both are known and they are not in them, in their order.
static BOOL FWeightsMayHold(const BYTE *rgbText, int cbText, const BYTE *rgbPart, int cbPart)
{
    if (cbText < 0 || cbPart <= 0)
        return TRUE;
    for (int ib = 0; ib + cbPart <= cbText; ib++) {
        if (memcmp(rgbText + ib, rgbPart, (size_t)cbPart) == 0)
            return TRUE;
    }
    return FALSE;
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

// Whether the text, between units ichFrom and ichTo, holds the part as the
// search finds it, from a whole character to a whole character of the
// whole text; a match found that ends or begins inside a character is
// passed over, for another that begins before ichBeginMost.
static BOOL FFoundIn(const FINDTEXT *ptext, size_t ichFrom, size_t ichTo, size_t ichBeginMost, const FINDTEXT *ppart)
{
    while (ichFrom < ichTo) {
        int cwchFound = 0;
        int ich = FindNLSStringEx(LOCALE_NAME_USER_DEFAULT, grfFindFlags, ptext->wz + ichFrom, (int)(ichTo - ichFrom),
                                  ppart->wz, (int)ppart->cwch, &cwchFound, NULL, NULL, 0);
        if (ich < 0)
            return FALSE;
        size_t ichFound = ichFrom + (size_t)ich;
        if (FCharacterBoundary(ptext->wz, ichFound) && FCharacterBoundary(ptext->wz, ichFound + (size_t)cwchFound))
            return TRUE;
        ichFrom = ichFound + 1;
        if (ichFrom >= ichBeginMost)
            return FALSE;
    }
    return FALSE;
}

// How far a match of the part may reach in a text: four units for each of
// its own (a letter and its marks apart, a character its search takes for
// several), and some more.
static size_t CwchReachOf(const FINDTEXT *ppart)
{
    return 4 * ppart->cwch + 16;
}

// Whether the text holds the part: where their weights say it may, the
// search of the whole, or of a long text a stretch at a time, each as long
// as two reaches of the part and beginning a reach after the last, so that
// every match that begins in the stretch's first reach lies in it; a
// stretch whose own weights cannot hold the part is not searched.
static BOOL FHolds(const FINDTEXT *ptext, const FINDTEXT *ppart)
{
    if (ppart->cwch == 0 || !FWeightsMayHold(ptext->rgbKey, ptext->cbKey, ppart->rgbKey, ppart->cbKey))
        return FALSE;
    size_t cwchReach = CwchReachOf(ppart), cwch = ptext->cwch;
    if (cwch <= 2 * cwchReach)
        return FFoundIn(ptext, 0, cwch, cwch, ppart);
    for (size_t ichStretch = 0; ichStretch < cwch; ichStretch += cwchReach) {
        size_t ichFrom = ichStretch, ichTo = ichStretch + 2 * cwchReach < cwch ? ichStretch + 2 * cwchReach : cwch;
        while (ichFrom > 0 && !FCharacterBoundary(ptext->wz, ichFrom))
            ichFrom--;
        while (ichTo < cwch && !FCharacterBoundary(ptext->wz, ichTo))
            ichTo++;
        int cbKey;
        BYTE *rgbKey = RgbPrimaryOf(ptext->wz + ichFrom, ichTo - ichFrom, &cbKey);
        BOOL fMay = FWeightsMayHold(rgbKey, cbKey, ppart->rgbKey, ppart->cbKey);
        free(rgbKey);
        if (fMay && FFoundIn(ptext, ichFrom, ichTo, ichStretch + cwchReach, ppart))
            return TRUE;
    }
    return FALSE;
}

// Whether the text is the part, as the platform compares text in the
// user's locale, ignoring case: never when their weights differ.
static BOOL FIs(const FINDTEXT *ptext, const FINDTEXT *ppart)
{
    if (ptext->cwch == 0 || ppart->cwch == 0)
        return ptext->cwch == ppart->cwch;
    if (ptext->cbKey >= 0 && ppart->cbKey >= 0 &&
        (ptext->cbKey != ppart->cbKey || memcmp(ptext->rgbKey, ppart->rgbKey, (size_t)ptext->cbKey) != 0))
        return FALSE;
    return CompareStringEx(LOCALE_NAME_USER_DEFAULT, LINGUISTIC_IGNORECASE, ptext->wz, (int)ptext->cwch, ppart->wz,
                           (int)ppart->cwch, NULL, NULL, 0) == CSTR_EQUAL;
}

// Whether the text holds the part as file and class names are compared:
// ordinal, in any case, the same in every locale; from a whole character
// to a whole character, a match that begins or ends inside one passed
// over for one after it.
static BOOL FHoldsOrdinal(const WCHAR *wzText, const WCHAR *wzPart)
{
    size_t cwchPart = CwchOf(wzPart);
    if (cwchPart == 0)
        return FALSE;
    for (size_t ichFrom = 0;;) {
        int ich = FindStringOrdinal(FIND_FROMSTART, wzText + ichFrom, -1, wzPart, -1, TRUE);
        if (ich < 0)
            return FALSE;
        size_t ichFound = ichFrom + (size_t)ich;
        if (FCharacterBoundary(wzText, ichFound) && FCharacterBoundary(wzText, ichFound + cwchPart))
            return TRUE;
        ichFrom = ichFound + 1;
    }
}

// A row's title, prepared as it is first needed, for all that is found in
// it.
struct ROWTEXTS {
    const WINDOWROW *prow;
    BOOL fTitlePrepared;
    FINDTEXT findTitle;
    BOOL fOutOfMemory;  // the title could not be prepared
};

static const FINDTEXT *PfindTitleOf(ROWTEXTS *ptexts)
{
    if (!ptexts->fTitlePrepared && !ptexts->fOutOfMemory) {
        ptexts->fTitlePrepared = FPrepareText(WzTitleOf(ptexts->prow), &ptexts->findTitle);
        ptexts->fOutOfMemory = !ptexts->fTitlePrepared;
    }
    return ptexts->fTitlePrepared ? &ptexts->findTitle : NULL;
}

static void FreeRowTexts(ROWTEXTS *ptexts)
{
    if (ptexts->fTitlePrepared)
        FreeText(&ptexts->findTitle);
}

// Whether the field of the row holds the text wzPart (or with --exact, is
// it): the title as the linguistic search of the user's locale finds it,
// with pfindPart, the text prepared so; the class and the image name of
// the process, of which a process that could not be named has none, as
// Windows compares those names.
static BOOL FFieldMatches(const SELECTION *psel, ROWTEXTS *ptexts, int field, const WCHAR *wzPart,
                          const FINDTEXT *pfindPart)
{
    if (field == fieldTitle) {
        const FINDTEXT *ptext = PfindTitleOf(ptexts);
        return ptext && (psel->fExact ? FIs(ptext, pfindPart) : FHolds(ptext, pfindPart));
    }
    const WINDOWROW *prow = ptexts->prow;
    const WCHAR *wzText = field == fieldClass ? prow->wzClass : prow->fProcess ? prow->wzProcess : NULL;
    if (!wzText)
        return FALSE;
    return psel->fExact ? CompareStringOrdinal(wzText, -1, wzPart, -1, TRUE) == CSTR_EQUAL : FHoldsOrdinal(wzText, wzPart);
}

// Whether the row meets every selector given.
static BOOL FMeetsSelectors(const SELECTION *psel, ROWTEXTS *ptexts)
{
    const WINDOWROW *prow = ptexts->prow;
    if (psel->fPid && (!prow->fPid || prow->pid != psel->pid))
        return FALSE;
    for (int field = 0; field < fieldMax; field++) {
        if (psel->rgwzField[field] && !FFieldMatches(psel, ptexts, field, psel->rgwzField[field], &psel->findTitle))
            return FALSE;
    }
    return TRUE;
}

static BOOL FNameIsHandle(const WINDOWNAME *pname)
{
    return pname->kind == nameHandle || (pname->kind == nameDecimal && pname->fHandleSeen);
}

static BOOL FMatchesName(const SELECTION *psel, const WINDOWNAME *pname, ROWTEXTS *ptexts)
{
    if (FNameIsHandle(pname))
        return ptexts->prow->hwnd == pname->hwnd;
    for (int field = 0; field < fieldMax; field++) {
        if (FFieldMatches(psel, ptexts, field, pname->wzName, &pname->find))
            return TRUE;
    }
    return FALSE;
}

// Whether the row is selected: it meets the selectors and matches one of
// the names, if any; with fEachName, every name is tried, and those it
// matches are marked matched.
static BOOL FRowSelected(SELECTION *psel, ROWTEXTS *ptexts, BOOL fEachName)
{
    if (!FMeetsSelectors(psel, ptexts))
        return FALSE;
    BOOL fSelected = psel->cname == 0;
    for (int iname = 0; iname < psel->cname && (fEachName || !fSelected); iname++) {
        WINDOWNAME *pname = &psel->rgname[iname];
        if (FMatchesName(psel, pname, ptexts)) {
            fSelected = TRUE;
            pname->fMatched |= fEachName;
        }
    }
    return fSelected;
}

SELECTION *PselectionMake(const SELECTORS *pselectors)
{
    SELECTION *psel = (SELECTION *)calloc(1, sizeof *psel);
    if (!psel)
        return NULL;
    psel->rgname = (WINDOWNAME *)calloc(pselectors->cwzName ? (size_t)pselectors->cwzName : 1, sizeof *psel->rgname);
    BOOL fOk = psel->rgname != NULL;
    psel->fPid = pselectors->fPid;
    psel->pid = pselectors->pid;
    psel->fExact = pselectors->fExact;
    for (int field = 0; field < fieldMax; field++)
        psel->rgwzField[field] = pselectors->rgwzField[field];
    if (psel->rgwzField[fieldTitle] && !FPrepareText(psel->rgwzField[fieldTitle], &psel->findTitle)) {
        psel->rgwzField[fieldTitle] = NULL;
        fOk = FALSE;
    }
    for (int iwz = 0; fOk && iwz < pselectors->cwzName; iwz++) {
        WINDOWNAME *pname = &psel->rgname[psel->cname];
        pname->wzName = pselectors->rgwzName[iwz];
        uint32_t hwnd = 0;
        if (FNamesHandle(pname->wzName, &pname->hwnd)) {
            pname->kind = nameHandle;
        } else {
            pname->kind = FReadDecimal(pname->wzName, &hwnd) ? nameDecimal : nameText;
            pname->hwnd = (HWND)(uintptr_t)hwnd;
            fOk = FPrepareText(pname->wzName, &pname->find);
        }
        psel->cname += fOk;
    }
    if (fOk)
        return psel;
    FreeSelection(psel);
    return NULL;
}

void FreeSelection(SELECTION *psel)
{
    if (!psel)
        return;
    for (int iname = 0; iname < psel->cname; iname++) {
        if (psel->rgname[iname].kind != nameHandle)
            FreeText(&psel->rgname[iname].find);
    }
    if (psel->rgwzField[fieldTitle])
        FreeText(&psel->findTitle);
    free(psel->rgname);
    free(psel);
}

BOOL FSelecting(const SELECTION *psel)
{
    BOOL fSelectors = psel->fPid;
    for (int field = 0; field < fieldMax; field++)
        fSelectors |= psel->rgwzField[field] != NULL;
    return psel->cname > 0 || fSelectors;
}

BOOL FSelectsByHandleAlone(const SELECTION *psel)
{
    BOOL fHandles = !psel->fPid;
    for (int field = 0; field < fieldMax; field++)
        fHandles &= psel->rgwzField[field] == NULL;
    for (int iname = 0; iname < psel->cname; iname++)
        fHandles &= FNameIsHandle(&psel->rgname[iname]);
    return fHandles;
}

BOOL FNamedByHandle(const SELECTION *psel, HWND hwnd)
{
    for (int iname = 0; iname < psel->cname; iname++) {
        if (FNameIsHandle(&psel->rgname[iname]) && psel->rgname[iname].hwnd == hwnd)
            return TRUE;
    }
    return FALSE;
}

// A name of decimal digits is a handle once a window of the rows has it,
// and stays one, so that a window named by its handle is not followed by
// windows whose text holds the digits once it has gone; what a window's
// match rests on then changes.
static void SeeDecimalHandles(const DESKTOPROWS *prows, SELECTION *psel)
{
    for (int iname = 0; iname < psel->cname; iname++) {
        WINDOWNAME *pname = &psel->rgname[iname];
        if (pname->kind == nameDecimal && !pname->fHandleSeen && IrowOfHwnd(prows, pname->hwnd) >= 0) {
            pname->fHandleSeen = TRUE;
            psel->uStamp++;
        }
    }
}

int SelectRows(DESKTOPROWS *prows, SELECTION *psel, BOOL fEachName)
{
    SeeDecimalHandles(prows, psel);
    for (int iname = 0; iname < psel->cname && fEachName; iname++)
        psel->rgname[iname].fMatched = FALSE;
    BOOL fSelecting = FSelecting(psel);
    int crowSelected = 0;
    for (int irow = 0; irow < prows->crow; irow++) {
        WINDOWROW *prow = &prows->rgrow[irow];
        if (fSelecting && (fEachName || prow->match == matchUnknown || prow->uMatchStamp != psel->uStamp)) {
            ROWTEXTS texts;
            memset(&texts, 0, sizeof texts);
            texts.prow = prow;
            BOOL fSelected = FRowSelected(psel, &texts, fEachName);
            FreeRowTexts(&texts);
            // Without memory for a text, the row is decided again next time.
            prow->match = texts.fOutOfMemory ? matchUnknown : fSelected ? matchYes : matchNo;
            prow->uMatchStamp = psel->uStamp;
            prow->fSelected |= fSelected;
        }
        prow->fSelected |= !fSelecting || prow->match == matchYes;
        crowSelected += prow->fSelected;
    }
    if (fEachName)
        psel->crowSelected = crowSelected;
    return crowSelected;
}

// The selectors as typed, after szBefore: "--class 'Edit' --pid 1204 --exact".
static void PrintSelectors(const SELECTION *psel, const char *szBefore)
{
    static const char *const rgszOption[fieldMax] = {"--title", "--class", "--process"};
    BOOL fSome = FALSE;
    for (int field = 0; field < fieldMax; field++) {
        if (!psel->rgwzField[field])
            continue;
        ErrPrintf("%s%s ", fSome ? " " : szBefore, rgszOption[field]);
        PrintArgument(psel->rgwzField[field]);
        fSome = TRUE;
    }
    if (psel->fPid) {
        ErrPrintf("%s--pid %lu", fSome ? " " : szBefore, (unsigned long)psel->pid);
        fSome = TRUE;
    }
    if (psel->fExact && (fSome || psel->cname > 0))
        ErrPrintf("%s--exact", fSome ? " " : szBefore);
}

// One line: "PROGRAM: no window matches" the names (or the one name
// iname), with the selectors.
static void SayNoMatch(const char *szProgram, const SELECTION *psel, int iname, BOOL fAwaited)
{
    ErrPrintf("%s: no window matches ", szProgram);
    int cname = iname >= 0 ? 1 : psel->cname;
    for (int i = 0; i < cname; i++) {
        if (i > 0)
            ErrPrintf("%s", i + 1 < cname ? ", " : " or ");
        PrintArgument(psel->rgname[iname >= 0 ? iname : i].wzName);
    }
    PrintSelectors(psel, cname > 0 ? " with " : "");
    ErrPrintf("%s\n", !fAwaited ? "" : cname <= 1 ? " yet; the watch waits for it" : " yet; the watch waits for them");
}

void SayUnmatched(const char *szProgram, const SELECTION *psel, BOOL fAwaited)
{
    if (!FSelecting(psel))
        return;
    int cMatched = 0;
    for (int iname = 0; iname < psel->cname; iname++)
        cMatched += psel->rgname[iname].fMatched != FALSE;
    if (psel->crowSelected == 0 || (psel->cname > 0 && cMatched == 0)) {
        SayNoMatch(szProgram, psel, -1, fAwaited);
        return;
    }
    for (int iname = 0; iname < psel->cname; iname++) {
        if (!psel->rgname[iname].fMatched)
            SayNoMatch(szProgram, psel, iname, fAwaited);
    }
}
