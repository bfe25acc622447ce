// switchto: switches to a window as the task switcher does. The windows
// are named and selected as switchwhy names and selects them; each stands
// for the switcher's entry of its family, and the first of those entries
// in the switcher's order is the one switched to. With --wait, it waits,
// by the watch's events and looks, until the switcher offers one. Its
// arguments are read as Unicode, as the command line holds them.
#include <windows.h>

#include <string.h>

#include "arguments.h"
#include "output.h"
#include "places.h"
#include "select.h"
#include "switching.h"
#include "watch.h"

// What the command line asks for.
struct OPTIONS {
    BOOL fHelp;
    BOOL fVersion;
    SELECTORS selectors;  // the windows named, gathered at the start of argv, and the selectors
    BOOL fWait;
    DWORD msWait;  // --wait: how long a window may take to be offered
};

static const char szUsage[] =
    "usage: switchto [--wait SECONDS] [SELECTOR...] [--] WINDOW...\n"
    "       switchto [--wait SECONDS] SELECTOR... [--] [WINDOW...]\n"
    "       switchto --help | --version\n"
    "Switches to a window as the task switcher does: of the windows named and\n"
    "selected, as switchwhy names and selects them, each stands for the\n"
    "switcher's entry of its family (itself, or the dialog it is shown as), and\n"
    "the first of those in the switcher's order is the one switched to. What is\n"
    "minimized is restored. It prints the window that took the foreground.\n"
    "  --wait SECONDS  when the switcher offers none of them yet, wait for one\n"
    "                  so long at most\n"
    "  --help, -h, /?  this text\n"
    "  --version       the program's name and version\n"
    "A WINDOW is a handle, 0x and 1 to 8 hexadecimal digits or in decimal, or\n"
    "text found in the window's title, class or process name. A SELECTOR is one\n"
    "that the window must meet:\n"
    "  --title TEXT    its title holds TEXT, found as a WINDOW's text is\n"
    "  --class TEXT    its class holds TEXT\n"
    "  --process TEXT  the image name of its process holds TEXT\n"
    "  --pid N         its process id is N, decimal or 0x and hexadecimal\n"
    "  --exact         each TEXT, and each WINDOW of text, is the whole field\n"
    "SECONDS may have decimals; each option is given once at most. After --,\n"
    "every argument is a WINDOW. The system lets a program take the foreground\n"
    "only when the user's last input went to it or to the program in front:\n"
    "run switchto from the window in front, a shortcut key, or a program the\n"
    "user just used.\n"
    "Exit status: 0 when the window took the foreground, 1 when that could not\n"
    "be written, 2 for a usage error, 3 when no window matches, 4 when windows\n"
    "match but the switcher offers none of them, 5 when the system kept the\n"
    "foreground elsewhere.\n";

static BOOL FUsageError(const char *szWhat, const WCHAR *wzArg)
{
    return FUsageError("switchto", szWhat, wzArg);
}

// Reads the command line; FALSE for a usage error, which it reports. The
// windows named are gathered at the start of argv, which keeps their order.
static BOOL FReadArguments(int argc, WCHAR **argv, OPTIONS *poptions)
{
    static const char *const rgszFlag[] = {"--help", "-h", "/?", "--version", "--exact"};
    BOOL fOptionsEnd = FALSE, rgfSelectorGiven[fieldMax + 1] = {FALSE};
    memset(poptions, 0, sizeof *poptions);
    poptions->selectors.rgwzName = argv + 1;
    for (int iarg = 1; iarg < argc; iarg++) {
        WCHAR *wzArg = argv[iarg];
        int selector = fOptionsEnd ? -1 : SelectorOfOption(wzArg);
        int iflag = -1;
        for (int i = 0; !fOptionsEnd && i < (int)(sizeof rgszFlag / sizeof rgszFlag[0]); i++)
            iflag = iflag < 0 && FArgumentIs(wzArg, rgszFlag[i]) ? i : iflag;
        if (!fOptionsEnd && FArgumentIs(wzArg, "--")) {
            fOptionsEnd = TRUE;
        } else if (iflag >= 0) {
            BOOL *pf = iflag < 3 ? &poptions->fHelp : iflag == 3 ? &poptions->fVersion : &poptions->selectors.fExact;
            if (!FGivenOnce("switchto", iflag < 3 ? "--help" : rgszFlag[iflag], pf))
                return FALSE;
        } else if (!fOptionsEnd && FArgumentIs(wzArg, "--wait")) {
            if (!FGivenOnce("switchto", "--wait", &poptions->fWait))
                return FALSE;
            if (iarg + 1 >= argc)
                return FUsageError("--wait needs a number of seconds", NULL);
            if (!FReadDuration(argv[++iarg], 1000, 1, 2000000000, &poptions->msWait))
                return FUsageError("--wait takes 0.001 to 2000000 seconds, not ", argv[iarg]);
        } else if (selector >= 0) {
            if (!FReadSelectorOption("switchto", selector, argc, argv, &iarg, rgfSelectorGiven, &poptions->selectors))
                return FALSE;
        } else if (!fOptionsEnd && wzArg[0] == '-') {
            return FUsageError("unknown option ", wzArg);
        } else if (wzArg[0] == 0) {
            return FUsageError("an empty WINDOW names no window", NULL);
        } else {
            poptions->selectors.rgwzName[poptions->selectors.cwzName++] = wzArg;
        }
    }
    if (poptions->fHelp || poptions->fVersion) {
        if (poptions->fHelp && poptions->fVersion)
            return FUsageError("takes --help or --version, not both", NULL);
        return TRUE;
    }
    BOOL fSelectors;
    if (!FSelectorsAgree("switchto", &poptions->selectors, &fSelectors))
        return FALSE;
    if (poptions->selectors.cwzName == 0 && !fSelectors)
        return FUsageError("needs a WINDOW or a SELECTOR: which window to switch to", NULL);
    return TRUE;
}

// What the wait learns from the watch: whether it ended as the switcher
// came to offer a window asked for.
static BOOL FOffered(const DESKTOPROWS *prows, void *pv)
{
    BOOL *pfOffered = (BOOL *)pv;
    *pfOffered = FSomeSelectedOffered(prows);
    return *pfOffered;
}

// Finds the entry and switches to it; with msWait, waiting so long at most,
// by the watch, for the switcher to offer one. The exit status.
static int SwitchWhenOffered(SELECTION *psel, BOOL fWait, DWORD msWait)
{
    ULONGLONG msEnd = GetTickCount64() + msWait;
    for (;;) {
        ULONGLONG msNow = GetTickCount64();
        BOOL fLast = !fWait || msNow >= msEnd;
        HWND hwndEntry = NULL;
        int status = FindEntry(psel, fLast, &hwndEntry);
        if (status == 0)
            return SwitchTo(hwndEntry);
        if (status == 1 || fLast)
            return status;
        BOOL fOffered = FALSE;
        WATCHOPTIONS watch = {watchSilent, psel, 250, (DWORD)(msEnd - msNow), FALSE, FOffered, &fOffered, "switchto"};
        status = Watch(&watch);
        if (status != 0)
            return status;
        if (!fOffered && GetTickCount64() < msEnd) {
            // Stopped (Ctrl+C): what is asked for is said, and nothing switched.
            status = FindEntry(psel, TRUE, &hwndEntry);
            if (status == 0)
                ErrPrintf("switchto: stopped while waiting: no window is switched to\n");
            return status == 0 ? 3 : status;
        }
    }
}

extern "C" int wmain(int argc, WCHAR **argv)
{
    BeginOutput(CP_UTF8);
    OPTIONS options;
    if (!FReadArguments(argc, argv, &options))
        return 2;
    SetOutputCodePage(FOutputIsConsole() ? CP_UTF8 : CP_ACP);
    if (options.fHelp || options.fVersion) {
        OutPrintf("%s", options.fHelp ? szUsage : "switchto " SWITCHLIST_VERSION "\n");
        return FReportOutputFailure("switchto");
    }
    SELECTION *psel = PselectionMake(&options.selectors);
    if (!psel) {
        ErrPrintf("switchto: out of memory: no window is switched to\n");
        return 1;
    }
    int status = SwitchWhenOffered(psel, options.fWait, options.msWait);
    FreeSelection(psel);
    EndPlaces();
    return status;
}
