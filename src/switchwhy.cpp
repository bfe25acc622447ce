// switchwhy: every top-level window, or those named, in enumeration order,
// with whether the task switcher offers it and why, decided by the rules
// that switchlist follows; as a table, tab-separated, or step by step; or,
// with --desktop, the live desktop as a desktop file that the simulated
// window manager replays.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "output.h"
#include "rows.h"
#include "select.h"
#include "snapshot.h"
#include "steps.h"
#include "table.h"
#include "text.h"

enum { formatTable, formatTsv, formatSteps, formatDesktop, formatHelp };

// What the command line asks for.
struct OPTIONS {
    int format;
    char **rgszWindow;  // the windows named, in argv
    int cszWindow;
};

static const char szUsage[] =
    "usage: switchwhy [--tsv | --steps | --desktop | --help] [--] [WINDOW...]\n"
    "Lists every top-level window, in enumeration order, and says why the task\n"
    "switcher offers it or not, by the rules that switchlist follows.\n"
    "  (no option)  an aligned table, for people\n"
    "  --tsv        tab-separated, with a header line, for scripts\n"
    "  --steps      for each window, every query of the rules with its answer,\n"
    "               its family, its taskbar button and its cloaking\n"
    "  --desktop    the live desktop as a desktop file, for the simulated\n"
    "               window manager to replay\n"
    "  --help, -h, /?  this text\n"
    "A WINDOW is a handle, 0x and 1 to 8 hexadecimal digits as the hwnd column\n"
    "shows it or in decimal as PowerShell prints MainWindowHandle, or text\n"
    "found in the window's title, class or process name (ASCII letters in any\n"
    "case); only the windows named are shown. After --, every argument is a\n"
    "WINDOW.\n"
    "Exit status: 0 when the output was written, 1 when it could not be,\n"
    "2 for a usage error, 3 when no window matches.\n";

// An argument as a usage error shows it: escaped, and cut to 63 bytes.
static void PrintArgument(const char *szArg)
{
    char szCut[64], szShown[4 * sizeof szCut];
    size_t cch = strlen(szArg) < sizeof szCut - 1 ? strlen(szArg) : sizeof szCut - 1;
    memcpy(szCut, szArg, cch);
    szCut[cch] = '\0';
    EscapeText(szCut, FALSE, TRUE, szShown, sizeof szShown);
    fprintf(stderr, "'%s'", szShown);
}

static BOOL FUsageError(const char *szWhat, const char *szArg)
{
    fprintf(stderr, "switchwhy: %s", szWhat);
    if (szArg)
        PrintArgument(szArg);
    fprintf(stderr, " (see switchwhy --help)\n");
    return FALSE;
}

// The format an option asks for, or -1 when it is none; a help flag as a
// user of Windows or of any other system types it is help too.
static int FormatOfOption(const char *szArg)
{
    static const struct {
        const char *szOption;
        int format;
    } rgoption[] = {{"--tsv", formatTsv}, {"--steps", formatSteps}, {"--desktop", formatDesktop},
                    {"--help", formatHelp}, {"-h", formatHelp}, {"/?", formatHelp}};
    for (const auto &option : rgoption) {
        if (strcmp(szArg, option.szOption) == 0)
            return option.format;
    }
    return -1;
}

// Reads the command line; FALSE for a usage error, which it reports. The
// windows named are gathered at the start of argv, which keeps their order.
static BOOL FReadArguments(int argc, char **argv, OPTIONS *poptions)
{
    BOOL fOption = FALSE, fOptionsEnd = FALSE;
    poptions->format = formatTable;
    poptions->rgszWindow = argv + 1;
    poptions->cszWindow = 0;
    for (int iarg = 1; iarg < argc; iarg++) {
        char *szArg = argv[iarg];
        if (!fOptionsEnd && strcmp(szArg, "--") == 0) {
            fOptionsEnd = TRUE;
        } else if (!fOptionsEnd && (szArg[0] == '-' || strcmp(szArg, "/?") == 0)) {
            int format = FormatOfOption(szArg);
            if (format < 0)
                return FUsageError("unknown option ", szArg);
            if (fOption)
                return FUsageError("takes one of --tsv, --steps, --desktop and --help at most", NULL);
            fOption = TRUE;
            poptions->format = format;
        } else if (szArg[0] == '\0') {
            return FUsageError("an empty WINDOW names no window", NULL);
        } else {
            poptions->rgszWindow[poptions->cszWindow++] = szArg;
        }
    }
    if (poptions->format == formatDesktop && poptions->cszWindow > 0)
        return FUsageError("--desktop takes no WINDOW: a snapshot holds every window", NULL);
    return TRUE;
}

// Says that no window matches what was named; exit status 3.
static int ReportNoMatch(const OPTIONS &options)
{
    fprintf(stderr, "switchwhy: no window matches ");
    for (int isz = 0; isz < options.cszWindow; isz++) {
        if (isz > 0)
            fputs(isz + 1 < options.cszWindow ? ", " : " or ", stderr);
        PrintArgument(options.rgszWindow[isz]);
    }
    fprintf(stderr, "\n");
    return 3;
}

// Says, a line each, which of the names match no window when others do.
static void ReportNamesUnmatched(const OPTIONS &options, const BOOL *rgfMatched)
{
    for (int isz = 0; isz < options.cszWindow; isz++) {
        if (rgfMatched[isz])
            continue;
        fprintf(stderr, "switchwhy: no window matches ");
        PrintArgument(options.rgszWindow[isz]);
        fprintf(stderr, "\n");
    }
}

static void PrintRows(DESKTOPROWS *prows, int format)
{
    if (format == formatDesktop)
        PrintDesktop(prows);
    else if (format == formatTsv)
        PrintTsv(prows);
    else if (format == formatSteps)
        PrintSteps(prows);
    else
        PrintTable(prows);
}

static int ReadOf(int format)
{
    return format == formatDesktop ? readFacts : format == formatSteps ? readSteps : readVerdicts;
}

int main(int argc, char **argv)
{
    BeginOutput();
    OPTIONS options;
    if (!FReadArguments(argc, argv, &options))
        return 2;
    if (options.format == formatHelp) {
        NoteOutput(printf("%s", szUsage));
        return FReportOutputFailure("switchwhy");
    }

    DESKTOPROWS rows;
    BOOL *rgfMatched = NULL;
    if (!FReadRows(ReadOf(options.format), &rows) ||
        !(rgfMatched = (BOOL *)malloc((size_t)(options.cszWindow + 1) * sizeof(BOOL)))) {
        FreeRows(&rows);
        fprintf(stderr, "switchwhy: out of memory: nothing is reported\n");
        return 1;
    }
    int status;
    if (SelectRows(&rows, options.rgszWindow, options.cszWindow, rgfMatched) == 0 && options.cszWindow > 0) {
        status = ReportNoMatch(options);
    } else {
        PrintRows(&rows, options.format);
        status = FReportOutputFailure("switchwhy") ? 1 : 0;
        ReportNamesUnmatched(options, rgfMatched);
    }
    FreeRows(&rows);
    free(rgfMatched);
    return status;
}
