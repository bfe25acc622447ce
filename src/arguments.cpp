// What switchwhy and switchto read alike from their command lines.
#include "arguments.h"

#include <stdio.h>

#include "output.h"
#include "text.h"

// The result is FALSE in every case, so that a reader can report and fail in one return statement.
// A null wzArg leaves the argument out.
BOOL FUsageError(const char *szProgram, const char *szWhat, const WCHAR *wzArg)
{
    ErrPrintf("%s: %s", szProgram, szWhat);
    if (wzArg)
        PrintArgument(wzArg);
    ErrPrintf(" (see %s --help)\n", szProgram);
    return FALSE;
}

BOOL FGivenOnce(const char *szProgram, const char *szOption, BOOL *pfGiven)
{
    // The caller must clear the flag before the first option is read.
    if (*pfGiven) {
        char szWhy[64];
        snprintf(szWhy, sizeof szWhy, "%s is given twice", szOption);
        return FUsageError(szProgram, szWhy, NULL);
    }
    *pfGiven = TRUE;
    return TRUE;
}

BOOL FArgumentIs(const WCHAR *wzArg, const char *sz)
{
    // A shorter argument stops the loop at its terminating zero, so nothing is read past its end.
    // Both texts must then be at their ends: "--pid" matches neither "--pi" nor "--pidx".
    while (*sz && *wzArg == (unsigned char)*sz)
        wzArg++, sz++;
    return *sz == '\0' && *wzArg == 0;
}

BOOL FReadDuration(const WCHAR *wzArg, DWORD msUnit, DWORD msLeast, DWORD msMost, DWORD *pms)
{
    // msDigit is the worth of the last digit place read after the point. With msUnit 1000, "1.25"
    // gives 1000, then 2 * 100, then 5 * 10: 1250. The division is exact only for units that are
    // powers of ten.
    unsigned long long ms = 0, msDigit = msUnit;
    BOOL fPoint = FALSE, fDigit = FALSE, fBelowMs = FALSE;
    for (const WCHAR *pwch = wzArg; *pwch; pwch++) {
        if (*pwch == '.' && !fPoint) {
            fPoint = TRUE;
            continue;
        }
        if (*pwch < '0' || *pwch > '9')
            return FALSE;
        unsigned digit = (unsigned)(*pwch - '0');
        fDigit = TRUE;
        if (!fPoint) {
            ms = ms * 10 + (unsigned long long)digit * msUnit;
        } else if (msDigit > 1) {
            msDigit /= 10;
            ms += (unsigned long long)digit * msDigit;
        } else {
            // Digits finer than a millisecond add nothing to ms, but a nonzero one is remembered
            // for the upper limit.
            fBelowMs |= digit != 0;
        }
        // Checked at each digit, this also keeps ms within 32 bits before the next multiplication,
        // so a long number can't overflow.
        if (ms > msMost)
            return FALSE;
    }
    *pms = (DWORD)ms;
    // With msMost 5000 and seconds, "5.0001" has ms at 5000 but lies above the range, while
    // "5.000" passes. Without a digit, as in "" or ".", it fails.
    return fDigit && ms >= msLeast && !(ms == msMost && fBelowMs);
}

// Indexed by selector, so the order must follow the field numbers, with --pid last at fieldMax.
static const char *const rgszSelectorOption[fieldMax + 1] = {"--title", "--class", "--process", "--pid"};

int SelectorOfOption(const WCHAR *wzArg)
{
    for (int selector = 0; selector <= fieldMax; selector++) {
        if (FArgumentIs(wzArg, rgszSelectorOption[selector]))
            return selector;
    }
    return -1;
}

const char *SzSelectorOption(int selector)
{
    return rgszSelectorOption[selector];
}

BOOL FReadSelectorOption(const char *szProgram, int selector, int argc, WCHAR **argv, int *piarg, BOOL *rgfGiven,
                         SELECTORS *pselectors)
{
    static const char *const rgszNeeds[fieldMax + 1] = {"--title needs a text", "--class needs a text",
                                                        "--process needs a text", "--pid needs a process id"};
    if (!FGivenOnce(szProgram, rgszSelectorOption[selector], &rgfGiven[selector]))
        return FALSE;
    if (*piarg + 1 >= argc)
        return FUsageError(szProgram, rgszNeeds[selector], NULL);
    // The next argument is the value even if it looks like an option: "--title --pid" seeks the
    // title "--pid". The text is not copied, so argv must outlive the selectors.
    const WCHAR *wzValue = argv[++*piarg];
    if (selector < fieldMax) {
        pselectors->rgwzField[selector] = wzValue;
        return TRUE;
    }
    pselectors->fPid = FReadPid(wzValue, &pselectors->pid);
    return pselectors->fPid ||
           FUsageError(szProgram, "--pid takes a process id, in decimal or 0x and hexadecimal, not ", wzValue);
}

BOOL FSelectorsAgree(const char *szProgram, const SELECTORS *pselectors, BOOL *pfSelectors)
{
    // Names count as text for --exact but not as selectors, and a process id the other way round.
    BOOL fText = pselectors->cwzName > 0;
    *pfSelectors = pselectors->fPid;
    for (int field = 0; field < fieldMax; field++) {
        const WCHAR *wzField = pselectors->rgwzField[field];
        if (wzField && !*wzField && !pselectors->fExact) {
            char szWhy[128];
            snprintf(szWhy, sizeof szWhy, "%s '' is in every window: give a text, or --exact for windows without one",
                     rgszSelectorOption[field]);
            return FUsageError(szProgram, szWhy, NULL);
        }
        fText |= wzField != NULL;
        *pfSelectors |= wzField != NULL;
    }
    if (pselectors->fExact && !fText)
        return FUsageError(szProgram, "--exact goes with a WINDOW, --title, --class or --process", NULL);
    return TRUE;
}
