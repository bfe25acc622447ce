// What switchwhy and switchto read alike from their command lines: the
// windows named, the selectors and durations, each read by one piece of
// code, and a usage error said in one line.
#pragma once

#include <windows.h>

#include "select.h"

// Says a usage error on standard error in one line, "PROGRAM: WHAT", then
// the argument as typed (if any) and where to read more; FALSE.
BOOL FUsageError(const char *szProgram, const char *szWhat, const WCHAR *wzArg);

// Notes that the option was given, once at most: FALSE, reported
// ("OPTION is given twice"), when *pfGiven says it was before.
BOOL FGivenOnce(const char *szProgram, const char *szOption, BOOL *pfGiven);

// Whether the argument is the ASCII text sz.
BOOL FArgumentIs(const WCHAR *wzArg, const char *sz);

// A duration from msLeast to msMost milliseconds, written in units of
// msUnit (1 for milliseconds, 1000 for seconds) as a decimal number in any
// spelling ("5", "5.", ".5", "0.0010"): the range is asked of the number as
// written, and what it is taken as is the whole millisecond at or below it.
BOOL FReadDuration(const WCHAR *wzArg, DWORD msUnit, DWORD msLeast, DWORD msMost, DWORD *pms);

// The selector an option gives: --title, --class, --process (their fields,
// as select.h numbers them) or --pid (fieldMax); -1 for another argument.
int SelectorOfOption(const WCHAR *wzArg);
const char *SzSelectorOption(int selector);

// Reads the selector option at argv[*piarg] and its value after it,
// which *piarg passes; each selector once (rgfGiven, fieldMax + 1 of
// them). FALSE for a usage error, which it reports.
BOOL FReadSelectorOption(const char *szProgram, int selector, int argc, WCHAR **argv, int *piarg, BOOL *rgfGiven,
                         SELECTORS *pselectors);

// Whether the names and selectors go together: no empty text without
// --exact, and --exact only with text. FALSE for a usage error, which it
// reports; *pfSelectors says whether any selector was given.
BOOL FSelectorsAgree(const char *szProgram, const SELECTORS *pselectors, BOOL *pfSelectors);
