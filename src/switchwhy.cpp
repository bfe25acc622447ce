// switchwhy: every top-level window, or those named, in enumeration order,
// with whether the task switcher offers it and why, decided by the rules
// that switchlist follows; as a table, tab-separated, as JSON, or step by
// step; or, with --desktop, the live desktop as a desktop file that the
// simulated window manager replays. Its arguments are read as Unicode, as
// the command line holds them.
#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include "escape.h"
#include "json.h"
#include "output.h"
#include "rows.h"
#include "select.h"
#include "snapshot.h"
#include "steps.h"
#include "table.h"
#include "text.h"
#include "utf16.h"
#include "watch.h"

enum { formatTable, formatTsv, formatSteps, formatJson, formatDesktop, formatHelp, formatVersion };

// What the command line asks for.
struct OPTIONS {
    int format;
    WCHAR **rgwzWindow;  // the windows named, in argv
    int cwzWindow;
    BOOL fWatch;
    DWORD msInterval;  // --watch: between polls
    DWORD msFor;       // --watch: how long, or 0 for until stopped
};

static const char szUsage[] =
    "usage: switchwhy [--tsv | --json | --steps | --desktop] [--] [WINDOW...]\n"
    "       switchwhy --watch [--tsv | --json] [--interval MS] [--for SECONDS]\n"
    "                 [--] [WINDOW...]\n"
    "       switchwhy --help | --version\n"
    "Lists every top-level window, in enumeration order, and says why the task\n"
    "switcher offers it or not, by the rules that switchlist follows.\n"
    "  (no option)     an aligned table, for people\n"
    "  --tsv           tab-separated, with a header line, for scripts\n"
    "  --json          the rows as JSON, in ASCII, for scripts\n"
    "  --steps         for each window, every query of the rules with its answer,\n"
    "                  its family, its taskbar button and its cloaking\n"
    "  --desktop       the live desktop as a desktop file, for the simulated\n"
    "                  window manager to replay\n"
    "  --help, -h, /?  this text\n"
    "  --version       the program's name and version\n"
    "  --watch         the switcher's list, then a line for each change as it\n"
    "                  happens, with the time; with windows named, every change\n"
    "                  of theirs. Until Ctrl+C, or for SECONDS; it looks every\n"
    "                  MS milliseconds (250) and whenever a window changes\n"
    "A WINDOW is a handle, 0x and 1 to 8 hexadecimal digits as the hwnd column\n"
    "shows it or in decimal as PowerShell prints MainWindowHandle, or text\n"
    "found in the window's title, class or process name as Windows' search\n"
    "finds it in your locale: in any case, with accents composed or apart,\n"
    "from a whole character to a whole character; only the windows named are\n"
    "shown. SECONDS may have decimals; each option is given once at most.\n"
    "After --, every argument is a WINDOW.\n"
    "Exit status: 0 when the output was written, 1 when it could not be,\n"
    "2 for a usage error, 3 when no window matches.\n";

static BOOL FUsageError(const char *szWhat, const WCHAR *wzArg)
{
    ErrPrintf("switchwhy: %s", szWhat);
    if (wzArg)
        PrintArgument(wzArg);
    ErrPrintf(" (see switchwhy --help)\n");
    return FALSE;
}

// Whether the argument is the ASCII text sz.
static BOOL FArgumentIs(const WCHAR *wzArg, const char *sz)
{
    while (*sz && *wzArg == (unsigned char)*sz)
        wzArg++, sz++;
    return *sz == '\0' && *wzArg == 0;
}

// The format an option asks for, or -1 when it is none; a help flag as a
// user of Windows or of any other system types it is help too.
static int FormatOfOption(const WCHAR *wzArg)
{
    static const struct {
        const char *szOption;
        int format;
    } rgoption[] = {{"--tsv", formatTsv},   {"--json", formatJson}, {"--steps", formatSteps},
                    {"--desktop", formatDesktop}, {"--help", formatHelp}, {"-h", formatHelp}, {"/?", formatHelp},
                    {"--version", formatVersion}};
    for (const auto &option : rgoption) {
        if (FArgumentIs(wzArg, option.szOption))
            return option.format;
    }
    return -1;
}

// A duration from msLeast to msMost milliseconds, written in units of
// msUnit (1 for milliseconds, 1000 for seconds) as a decimal number in any
// spelling ("5", "5.", ".5", "0.0010"): the range is asked of the number as
// written, and what it is taken as is the whole millisecond at or below it.
static BOOL FReadDuration(const WCHAR *wzArg, DWORD msUnit, DWORD msLeast, DWORD msMost, DWORD *pms)
{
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
            fBelowMs |= digit != 0;
        }
        if (ms > msMost)
            return FALSE;
    }
    *pms = (DWORD)ms;
    return fDigit && ms >= msLeast && !(ms == msMost && fBelowMs);
}

// Reads the value of --interval or --for from the argument after it.
static BOOL FReadWatchValue(int argc, WCHAR **argv, int *piarg, OPTIONS *poptions)
{
    BOOL fInterval = FArgumentIs(argv[*piarg], "--interval");
    if (*piarg + 1 >= argc)
        return FUsageError(fInterval ? "--interval needs a number of milliseconds" : "--for needs a number of seconds",
                           NULL);
    const WCHAR *wzValue = argv[++*piarg];
    if (fInterval ? FReadDuration(wzValue, 1, 10, 3600000, &poptions->msInterval)
                  : FReadDuration(wzValue, 1000, 1, 2000000000, &poptions->msFor))
        return TRUE;
    return FUsageError(fInterval ? "--interval takes 10 to 3600000 milliseconds, not "
                                 : "--for takes 0.001 to 2000000 seconds, not ",
                       wzValue);
}

// Reads the command line; FALSE for a usage error, which it reports. The
// windows named are gathered at the start of argv, which keeps their order.
static BOOL FReadArguments(int argc, WCHAR **argv, OPTIONS *poptions)
{
    BOOL fOption = FALSE, fOptionsEnd = FALSE, fInterval = FALSE, fFor = FALSE;
    poptions->format = formatTable;
    poptions->rgwzWindow = argv + 1;
    poptions->cwzWindow = 0;
    poptions->fWatch = FALSE;
    poptions->msInterval = 250;
    poptions->msFor = 0;
    for (int iarg = 1; iarg < argc; iarg++) {
        WCHAR *wzArg = argv[iarg];
        if (!fOptionsEnd && FArgumentIs(wzArg, "--")) {
            fOptionsEnd = TRUE;
        } else if (!fOptionsEnd && FArgumentIs(wzArg, "--watch")) {
            if (poptions->fWatch)
                return FUsageError("--watch is given twice", NULL);
            poptions->fWatch = TRUE;
        } else if (!fOptionsEnd && (FArgumentIs(wzArg, "--interval") || FArgumentIs(wzArg, "--for"))) {
            BOOL *pfGiven = FArgumentIs(wzArg, "--interval") ? &fInterval : &fFor;
            if (*pfGiven)
                return FUsageError(pfGiven == &fInterval ? "--interval is given twice" : "--for is given twice", NULL);
            if (!FReadWatchValue(argc, argv, &iarg, poptions))
                return FALSE;
            *pfGiven = TRUE;
        } else if (!fOptionsEnd && (wzArg[0] == '-' || FArgumentIs(wzArg, "/?"))) {
            int format = FormatOfOption(wzArg);
            if (format < 0)
                return FUsageError("unknown option ", wzArg);
            if (fOption)
                return FUsageError("takes one of --tsv, --json, --steps, --desktop, --help and --version at most", NULL);
            fOption = TRUE;
            poptions->format = format;
        } else if (wzArg[0] == 0) {
            return FUsageError("an empty WINDOW names no window", NULL);
        } else {
            poptions->rgwzWindow[poptions->cwzWindow++] = wzArg;
        }
    }
    if (poptions->format == formatHelp || poptions->format == formatVersion)
        return TRUE;
    if (poptions->format == formatDesktop && poptions->cwzWindow > 0 && !poptions->fWatch)
        return FUsageError("--desktop takes no WINDOW: a snapshot holds every window", NULL);
    if ((fInterval || fFor) && !poptions->fWatch)
        return FUsageError("--interval and --for go with --watch", NULL);
    if (poptions->fWatch && (poptions->format == formatSteps || poptions->format == formatDesktop))
        return FUsageError("--watch writes lines for people, --tsv or --json, not --steps or --desktop", NULL);
    return TRUE;
}

static void PrintRows(DESKTOPROWS *prows, int format)
{
    if (format == formatDesktop)
        PrintDesktop(prows);
    else if (format == formatTsv)
        PrintTsv(prows);
    else if (format == formatJson)
        PrintJson(prows);
    else if (format == formatSteps)
        PrintSteps(prows);
    else
        PrintTable(prows);
}

static int ReadOf(int format)
{
    return format == formatDesktop ? readFacts : format == formatSteps ? readSteps : readVerdicts;
}

// The table, the steps and the watch's lines are for people: to a console,
// in Unicode; every other output is bytes of the ANSI code page, or ASCII.
static UINT CodePageOf(int format)
{
    return FOutputIsConsole() && (format == formatTable || format == formatSteps) ? CP_UTF8 : CP_ACP;
}

extern "C" int wmain(int argc, WCHAR **argv)
{
    BeginOutput(CP_UTF8);
    OPTIONS options;
    if (!FReadArguments(argc, argv, &options))
        return 2;
    SetOutputCodePage(CodePageOf(options.format));
    if (options.format == formatHelp || options.format == formatVersion) {
        OutPrintf("%s", options.format == formatHelp ? szUsage : "switchwhy " SWITCHLIST_VERSION "\n");
        return FReportOutputFailure("switchwhy");
    }
    if (options.fWatch) {
        WATCHOPTIONS watch = {options.format == formatTsv ? watchTsv : options.format == formatJson ? watchJson : watchPeople,
                              options.rgwzWindow, options.cwzWindow, options.msInterval, options.msFor};
        return Watch(&watch);
    }

    DESKTOPROWS rows;
    BOOL *rgfMatched = NULL;
    if (!FReadRows(ReadOf(options.format), &rows) ||
        !(rgfMatched = (BOOL *)malloc((size_t)(options.cwzWindow + 1) * sizeof(BOOL)))) {
        FreeRows(&rows);
        ErrPrintf("switchwhy: out of memory: nothing is reported\n");
        return 1;
    }
    int status;
    if (SelectRows(&rows, options.rgwzWindow, options.cwzWindow, rgfMatched) == 0 && options.cwzWindow > 0) {
        status = 3;
    } else {
        PrintRows(&rows, options.format);
        status = FReportOutputFailure("switchwhy") ? 1 : 0;
    }
    SayNamesUnmatched(options.rgwzWindow, options.cwzWindow, rgfMatched, FALSE);
    FreeRows(&rows);
    free(rgfMatched);
    return status;
}
