// switchwhy: every top-level window, or those named, in enumeration order,
// with whether the task switcher offers it and why, decided by the rules
// that switchlist follows; as a table, tab-separated, as JSON, or step by
// step; or, with --desktop, the live desktop as a desktop file that the
// simulated window manager replays. Its arguments are read as Unicode, as
// the command line holds them.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "arguments.h"
#include "escape.h"
#include "json.h"
#include "output.h"
#include "places.h"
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
    SELECTORS selectors;  // the windows named, gathered at the start of argv, and the selectors
    BOOL fWatch;
    BOOL fForeground;  // --watch --foreground: the foreground's changes
    DWORD msInterval;  // --watch: between polls
    DWORD msFor;       // --watch: how long, or 0 for until stopped
};

static const char szUsage[] =
    "usage: switchwhy [--tsv | --json | --steps | --desktop] [SELECTOR...]\n"
    "                 [--] [WINDOW...]\n"
    "       switchwhy --watch [--foreground] [--tsv | --json] [--interval MS]\n"
    "                 [--for SECONDS] [SELECTOR...] [--] [WINDOW...]\n"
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
    "                  happens, with the time; with windows named or selected,\n"
    "                  every change of theirs. Until Ctrl+C, or for SECONDS; it\n"
    "                  looks every MS milliseconds (250) and whenever a window\n"
    "                  changes\n"
    "  --foreground    with --watch: each change of the foreground window, which\n"
    "                  window took it and how long the one before held it\n"
    "A WINDOW is a handle, 0x and 1 to 8 hexadecimal digits as the hwnd column\n"
    "shows it or in decimal as PowerShell prints MainWindowHandle, or text\n"
    "found in the window's title, class or process name as Windows' search\n"
    "finds it in your locale: in any case, with accents composed or apart,\n"
    "from a whole character to a whole character; only the windows named are\n"
    "shown. A SELECTOR is one that every window shown must meet:\n"
    "  --title TEXT    its title holds TEXT, found as a WINDOW's text is\n"
    "  --class TEXT    its class holds TEXT\n"
    "  --process TEXT  the image name of its process holds TEXT\n"
    "  --pid N         its process id is N, decimal or 0x and hexadecimal\n"
    "  --exact         each TEXT, and each WINDOW of text, is the whole field\n"
    "SECONDS may have decimals; each option is given once at most.\n"
    "After --, every argument is a WINDOW.\n"
    "Exit status: 0 when the output was written, 1 when it could not be,\n"
    "2 for a usage error, 3 when no window matches.\n";

// A usage error of switchwhy's; FALSE.
static BOOL FUsageError(const char *szWhat, const WCHAR *wzArg)
{
    return FUsageError("switchwhy", szWhat, wzArg);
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

// The options of the watch that take a value: its durations.
enum { valueInterval, valueFor, valueMax };

static const char *const rgszValueOption[valueMax] = {"--interval", "--for"};

// The option of the watch that takes a value, or -1 when the argument is
// none.
static int ValueOfOption(const WCHAR *wzArg)
{
    for (int value = 0; value < valueMax; value++) {
        if (FArgumentIs(wzArg, rgszValueOption[value]))
            return value;
    }
    return -1;
}

// Reads the value of a watch's option from the argument after it.
static BOOL FReadValue(int value, const WCHAR *wzValue, OPTIONS *poptions)
{
    if (value == valueInterval) {
        if (FReadDuration(wzValue, 1, 10, 3600000, &poptions->msInterval))
            return TRUE;
        return FUsageError("--interval takes 10 to 3600000 milliseconds, not ", wzValue);
    }
    if (FReadDuration(wzValue, 1000, 1, 2000000000, &poptions->msFor))
        return TRUE;
    return FUsageError("--for takes 0.001 to 2000000 seconds, not ", wzValue);
}

// Whether the options given go together; FALSE for a usage error, which it
// reports.
static BOOL FOptionsAgree(const OPTIONS *poptions, const BOOL *rgfGiven)
{
    if (poptions->format == formatHelp || poptions->format == formatVersion)
        return TRUE;
    const SELECTORS &selectors = poptions->selectors;
    BOOL fSelectors;
    if (!FSelectorsAgree("switchwhy", &selectors, &fSelectors))
        return FALSE;
    if (poptions->format == formatDesktop && (selectors.cwzName > 0 || fSelectors) && !poptions->fWatch)
        return FUsageError("--desktop takes no WINDOW and no selector: a snapshot holds every window", NULL);
    if ((rgfGiven[valueInterval] || rgfGiven[valueFor]) && !poptions->fWatch)
        return FUsageError("--interval and --for go with --watch", NULL);
    if (poptions->fForeground && !poptions->fWatch)
        return FUsageError("--foreground goes with --watch", NULL);
    if (poptions->fWatch && (poptions->format == formatSteps || poptions->format == formatDesktop))
        return FUsageError("--watch writes lines for people, --tsv or --json, not --steps or --desktop", NULL);
    return TRUE;
}

// Reads the command line; FALSE for a usage error, which it reports. The
// windows named are gathered at the start of argv, which keeps their order.
static BOOL FReadArguments(int argc, WCHAR **argv, OPTIONS *poptions)
{
    BOOL fOption = FALSE, fOptionsEnd = FALSE;
    BOOL rgfGiven[valueMax] = {FALSE}, rgfSelectorGiven[fieldMax + 1] = {FALSE};
    memset(poptions, 0, sizeof *poptions);
    poptions->format = formatTable;
    poptions->selectors.rgwzName = argv + 1;
    poptions->msInterval = 250;
    for (int iarg = 1; iarg < argc; iarg++) {
        WCHAR *wzArg = argv[iarg];
        int value = fOptionsEnd ? -1 : ValueOfOption(wzArg);
        int selector = fOptionsEnd ? -1 : SelectorOfOption(wzArg);
        if (!fOptionsEnd && FArgumentIs(wzArg, "--")) {
            fOptionsEnd = TRUE;
        } else if (!fOptionsEnd && (FArgumentIs(wzArg, "--watch") || FArgumentIs(wzArg, "--exact") ||
                                    FArgumentIs(wzArg, "--foreground"))) {
            BOOL fWatch = FArgumentIs(wzArg, "--watch"), fExact = FArgumentIs(wzArg, "--exact");
            BOOL *pf = fWatch ? &poptions->fWatch : fExact ? &poptions->selectors.fExact : &poptions->fForeground;
            if (!FGivenOnce("switchwhy", fWatch ? "--watch" : fExact ? "--exact" : "--foreground", pf))
                return FALSE;
        } else if (value >= 0) {
            if (!FGivenOnce("switchwhy", rgszValueOption[value], &rgfGiven[value]))
                return FALSE;
            if (iarg + 1 >= argc) {
                static const char *const rgszNeeds[valueMax] = {"--interval needs a number of milliseconds",
                                                                "--for needs a number of seconds"};
                return FUsageError(rgszNeeds[value], NULL);
            }
            if (!FReadValue(value, argv[++iarg], poptions))
                return FALSE;
        } else if (selector >= 0) {
            if (!FReadSelectorOption("switchwhy", selector, argc, argv, &iarg, rgfSelectorGiven, &poptions->selectors))
                return FALSE;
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
            poptions->selectors.rgwzName[poptions->selectors.cwzName++] = wzArg;
        }
    }
    return FOptionsAgree(poptions, rgfGiven);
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

// What each output shows of where a window is: the table, which a console
// of 80 columns takes but for its titles, none of it; every other all of it.
static int PlacesOf(int format)
{
    return format == formatTable ? placesNone : placesAll;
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
        SELECTION *psel = PselectionMake(&options.selectors);
        if (!psel) {
            ErrPrintf("switchwhy: out of memory: the watch stops\n");
            return 1;
        }
        WATCHOPTIONS watch = {options.format == formatTsv ? watchTsv : options.format == formatJson ? watchJson : watchPeople,
                              psel, options.msInterval, options.msFor, options.fForeground, NULL, NULL, "switchwhy"};
        int status = Watch(&watch);
        FreeSelection(psel);
        return status;
    }

    // The census first, as switchlist takes it, then what it is asked for.
    DESKTOPROWS rows;
    SELECTION *psel = NULL;
    if (!FReadRows(ReadOf(options.format), PlacesOf(options.format), &rows) ||
        !(psel = PselectionMake(&options.selectors))) {
        FreeRows(&rows);
        EndPlaces();
        ErrPrintf("switchwhy: out of memory: nothing is reported\n");
        return 1;
    }
    int status;
    if (SelectRows(&rows, psel, TRUE) == 0 && FSelecting(psel)) {
        status = 3;
    } else {
        PrintRows(&rows, options.format);
        status = FReportOutputFailure("switchwhy") ? 1 : 0;
    }
    SayUnmatched("switchwhy", psel, FALSE);
    FreeRows(&rows);
    FreeSelection(psel);
    EndPlaces();
    return status;
}
