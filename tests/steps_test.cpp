// switchwhy for the windows a user names: which rows it shows, the steps of
// their passes, their taskbar buttons and why they are cloaked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inprocess.h"
#include "simwm.h"
#include "tsv.h"

namespace {

void Load(const std::string &sDesktop)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
}

typedef ProgramRun Output;

Output RunWhy(const std::string &sDesktop, const std::vector<std::string> &rgsArg)
{
    Output output = RunSwitchwhyOn(sDesktop, rgsArg);
    EXPECT_NE(output.status, -2) << output.sErr;
    return output;
}

// The header and the lines of the rows of those windows, as the output of
// every window has them; for --steps, each window's block of lines.
std::string RowsOf(const std::string &sAll, const std::vector<std::string> &rgsHwnd, bool fSteps)
{
    const std::string sSeparator = fSteps ? "\n\n" : "\n";
    std::vector<std::string> rgsUnit;  // each with its line end
    for (size_t iStart = 0; iStart < sAll.size();) {
        size_t iEnd = sAll.find(sSeparator, iStart);
        iEnd = iEnd == std::string::npos ? sAll.size() : iEnd + 1;
        rgsUnit.push_back(sAll.substr(iStart, iEnd - iStart));
        iStart = iEnd + sSeparator.size() - 1;
    }
    std::string sRows = fSteps || rgsUnit.empty() ? "" : rgsUnit[0];
    for (const std::string &sHwnd : rgsHwnd) {
        for (const std::string &sUnit : rgsUnit) {
            if (sUnit.compare(0, sHwnd.size(), sHwnd) != 0)
                continue;
            sRows += fSteps && !sRows.empty() ? "\n" + sUnit : sUnit;
        }
    }
    return sRows;
}

struct SelectCase {
    const char *szName;
    std::vector<std::string> rgsWindow;
    std::vector<std::string> rgsHwnd;  // the rows shown, in enumeration order
    const char *szErr = "";            // when some are shown
};

void PrintTo(const SelectCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

// On the sample desktop, whose windows have titles, classes and processes.
const SelectCase rgselect[] = {
    {"Handle", {"0x20"}, {"0x00000020"}},
    {"HandleOfEightDigits", {"0x0000002A"}, {}},
    {"HandleInCapitals", {"0x7A"}, {}},
    {"HandleOfEightDigitsThatIsAWindow", {"0x00000074"}, {"0x00000074"}},
    {"TextOfATitle", {"replace"}, {"0x00000024"}},
    {"TextOfAClass", {"TOOLPAL"}, {"0x00000040"}},
    {"TextOfAProcess", {"Downloads.EXE"}, {"0x00000074", "0x00000070"}},
    {"SeveralInEnumerationOrder", {"0x50", "mail"}, {"0x00000010", "0x00000050"}},
    {"OneWindowNamedTwice", {"0x10", "inbox"}, {"0x00000010"}},
    {"HandleOfNoWindowBesideAMatch", {"0x99", "splash"}, {"0x00000060"}, "switchwhy: no window matches '0x99'\n"},
    {"NamesOfNoWindowBesideAMatch", {"zzz", "mail", "0x98"}, {"0x00000010"},
     "switchwhy: no window matches 'zzz'\nswitchwhy: no window matches '0x98'\n"},
    // A name of decimal digits that is a window's handle, as PowerShell
    // prints MainWindowHandle, names that window; one that is not is text.
    {"DecimalHandle", {"32"}, {"0x00000020"}},
    {"DecimalHandleWithLeadingZeros", {"00116"}, {"0x00000074"}},
    {"DecimalOfNoWindowIsText", {"1204"}, {}},
    {"DecimalOfNoWindowIsFoundAsText", {"32770"}, {"0x00000024", "0x00000074"}},
    {"TextAfterTheEndOfOptions", {"--", "--tsv"}, {}},
    {"NineDigitsAreText", {"0x000000010"}, {}},
    {"PrefixAloneIsText", {"0x"}, {}},
};

class Select : public testing::TestWithParam<SelectCase> {};

// The rows of the windows named are the rows of the output of all windows,
// byte for byte, in every output that shows rows.
TEST_P(Select, ShowsTheFullOutputsRowsOfTheWindowsNamed)
{
    const SelectCase &select = GetParam();
    for (const char *szFormat : {"", "--tsv", "--steps"}) {
        std::vector<std::string> rgsArg = select.rgsWindow, rgsAll;
        if (*szFormat) {
            rgsArg.insert(rgsArg.begin(), szFormat);
            rgsAll.push_back(szFormat);
        }
        Output all = RunWhy(SimWm_SampleDesktop(), rgsAll);
        Output some = RunWhy(SimWm_SampleDesktop(), rgsArg);
        if (select.rgsHwnd.empty()) {
            EXPECT_EQ(some.status, 3) << szFormat;
            EXPECT_EQ(some.sOut, "") << szFormat;
            EXPECT_EQ(some.sErr.rfind("switchwhy: no window matches '", 0), 0u) << some.sErr;
            continue;
        }
        EXPECT_EQ(some.status, 0);
        EXPECT_EQ(some.sErr, select.szErr);
        EXPECT_EQ(some.sOut, RowsOf(all.sOut, select.rgsHwnd, *szFormat == '-' && szFormat[2] == 's'))
            << szFormat;
    }
}

INSTANTIATE_TEST_SUITE_P(SampleDesktop, Select, testing::ValuesIn(rgselect),
                         [](const testing::TestParamInfo<SelectCase> &info) { return info.param.szName; });

TEST(Select, NoMatchNamesWhatWasAsked)
{
    Output output = RunWhy(SimWm_SampleDesktop(), {"0x99", "--tsv", "nothing \x1b", "zz"});
    EXPECT_EQ(output.status, 3);
    EXPECT_EQ(output.sOut, "");
    EXPECT_EQ(output.sErr, "switchwhy: no window matches '0x99', 'nothing \\x1b' or 'zz'\n");
    EXPECT_EQ(RunWhy("", {"0x10"}).sErr, "switchwhy: no window matches '0x10'\n");
}

TEST(Select, EveryWindowWithoutAName)
{
    Output output = RunWhy("window 0x10 hidden\nwindow 0x20", {"--tsv"});
    EXPECT_EQ(output.status, 0);
    EXPECT_NE(LineOf(output.sOut, "0x00000010"), "");
    EXPECT_NE(LineOf(output.sOut, "0x00000020"), "");
}

// The documented rule of the shell, one case per branch.
struct TaskbarCase {
    const char *szName;
    const char *szDesktop;  // about window 0x20
    const char *szTaskbar;  // its taskbar field
    const char *szSteps;    // its taskbar line in --steps, and what follows up to cloaked
};

void PrintTo(const TaskbarCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const TaskbarCase rgtaskbar[] = {
    {"NotVisible", "window 0x20 hidden", "no", "  taskbar: no: not visible\n"},
    {"Unowned", "window 0x20", "yes", "  taskbar: yes: visible and not owned\n"},
    {"Owned", "window 0x20 owner=0x10\nwindow 0x10", "no",
     "  taskbar: no: owned by 0x00000010, without WS_EX_APPWINDOW\n"},
    {"OwnedAppWindow", "window 0x20 owner=0x10 exstyle=0x40000\nwindow 0x10", "yes", "  taskbar: yes: WS_EX_APPWINDOW\n"},
    {"UnownedTool", "window 0x20 exstyle=0x80", "no", "  taskbar: no: a tool window\n"},
    {"OwnedTool", "window 0x20 owner=0x10 exstyle=0x80\nwindow 0x10", "no", "  taskbar: no: a tool window\n"},
    {"BothStyles", "window 0x20 exstyle=0x40080", "?",
     "  taskbar: ?: WS_EX_TOOLWINDOW and WS_EX_APPWINDOW together, which the documentation leaves open\n"},
    // Its pass ends before the walk up: the owner is read after the census.
    {"UnownedOfNoArea", "window 0x20 rect=0,0,0,0", "yes",
     "  taskbar: yes: visible and not owned\n    so it has a taskbar button, but no switcher entry\n"},
    {"OwnedOfNoArea", "window 0x20 owner=0x10 rect=0,0,0,0\nwindow 0x10", "no",
     "  taskbar: no: owned by 0x00000010, without WS_EX_APPWINDOW\n"},
    {"OwnedByAHiddenWindow", "window 0x20 owner=0x10\nwindow 0x10 hidden", "no",
     "  taskbar: no: owned by 0x00000010, without WS_EX_APPWINDOW\n"
     "    so it has a switcher entry, but no taskbar button\n"},
    {"FamilyOfAnActiveDialog", "window 0x20 popup=0x30\nwindow 0x30 owner=0x20", "yes",
     "  taskbar: yes: visible and not owned\n    so it has a taskbar button, but no switcher entry\n"},
    {"Gone", "window 0x20\nbefore GetWindowTextA destroy 0x20", "no", "  taskbar: no: the window has gone\n"},
};

class Taskbar : public testing::TestWithParam<TaskbarCase> {};

TEST_P(Taskbar, FollowsTheShellsRuleInEveryOutput)
{
    const TaskbarCase &taskbar = GetParam();
    Output tsv = RunWhy(taskbar.szDesktop, {"--tsv"});
    EXPECT_EQ(FieldOfTsvRow(tsv.sOut, LineOf(tsv.sOut, "0x00000020"), "taskbar"), taskbar.szTaskbar);
    Output table = RunWhy(taskbar.szDesktop, {});
    EXPECT_EQ(CellOfTableLine(table.sOut, LineOf(table.sOut, "0x00000020"), "taskbar"), taskbar.szTaskbar);
    Output steps = RunWhy(taskbar.szDesktop, {"--steps", "0x20"});
    size_t iTaskbar = steps.sOut.find("  taskbar: ");
    EXPECT_EQ(steps.sOut.substr(iTaskbar, steps.sOut.find("  cloaked: ") - iTaskbar), taskbar.szSteps);
}

INSTANTIATE_TEST_SUITE_P(Desktops, Taskbar, testing::ValuesIn(rgtaskbar),
                         [](const testing::TestParamInfo<TaskbarCase> &info) { return info.param.szName; });

// Why DWMWA_CLOAKED says a window is cloaked, in every output and through a
// snapshot.
struct CloakCase {
    const char *szName;
    const char *szCloaked;    // as a desktop file gives it
    const char *szTsv;        // the cloaked and cloaked_by fields
    const char *szTable;      // the cloaked cell
    const char *szSteps;      // the cloaked lines of --steps
    const char *szSnapshot;   // as --desktop writes it
};

void PrintTo(const CloakCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

#define SHELL_REASON "    DWM_CLOAKED_SHELL: the shell did (a window on another virtual desktop, a suspended store app)\n"

const CloakCase rgcloak[] = {
    {"NotCloaked", "no", "no\t", "no", "  cloaked: no\n", "no"},
    {"CannotSay", "?", "?\t", "?", "  cloaked: ?: the desktop cannot say\n", "?"},
    {"ByTheApp", "app", "yes\tapp", "app",
     "  cloaked: app (0x00000001)\n    DWM_CLOAKED_APP: the application cloaked it\n", "app"},
    {"ByTheShell", "shell", "yes\tshell", "shell", "  cloaked: shell (0x00000002)\n" SHELL_REASON, "shell"},
    {"YesMeansByTheShell", "yes", "yes\tshell", "shell", "  cloaked: shell (0x00000002)\n" SHELL_REASON, "shell"},
    {"InheritedFromItsOwner", "inherited", "yes\tinherited", "inherited",
     "  cloaked: inherited (0x00000004)\n    DWM_CLOAKED_INHERITED: it is cloaked with its owner\n", "inherited"},
    {"SeveralReasons", "inherited+app", "yes\tapp+inherited", "app+inherited",
     "  cloaked: app+inherited (0x00000005)\n    DWM_CLOAKED_APP: the application cloaked it\n"
     "    DWM_CLOAKED_INHERITED: it is cloaked with its owner\n",
     "app+inherited"},
    {"BitsOfNoKnownReason", "0x18+shell", "yes\tshell+0x00000018", "shell+0x00000018",
     "  cloaked: shell+0x00000018 (0x0000001a)\n" SHELL_REASON, "shell+0x00000018"},
};

class Cloak : public testing::TestWithParam<CloakCase> {};

TEST_P(Cloak, ReasonsAreShownAndKept)
{
    const CloakCase &cloak = GetParam();
    // A hidden window, which the rules do not list: no line about switchers.
    const std::string sDesktop = std::string("window 0x20 hidden cloaked=") + cloak.szCloaked;
    Output tsv = RunWhy(sDesktop, {"--tsv"});
    std::string sRow = LineOf(tsv.sOut, "0x00000020");
    EXPECT_EQ(FieldOfTsvRow(tsv.sOut, sRow, "cloaked") + "\t" + FieldOfTsvRow(tsv.sOut, sRow, "cloaked_by"), cloak.szTsv);
    Output table = RunWhy(sDesktop, {});
    EXPECT_EQ(CellOfTableLine(table.sOut, LineOf(table.sOut, "0x00000020"), "cloaked"), cloak.szTable);
    Output steps = RunWhy(sDesktop, {"--steps"});
    EXPECT_EQ(steps.sOut.substr(steps.sOut.find("  cloaked: ")), cloak.szSteps);

    Output snapshot = RunWhy(sDesktop, {"--desktop"});
    EXPECT_NE(snapshot.sOut.find(std::string(" cloaked=") + cloak.szSnapshot + " "), std::string::npos) << snapshot.sOut;
    Output replayed = RunWhy(snapshot.sOut, {"--tsv"});
    EXPECT_EQ(replayed.sOut, tsv.sOut);
}

INSTANTIATE_TEST_SUITE_P(Desktops, Cloak, testing::ValuesIn(rgcloak),
                         [](const testing::TestParamInfo<CloakCase> &info) { return info.param.szName; });

TEST(Cloak, ListedWindowThatIsCloakedIsLeftOutByNewerSwitchers)
{
    Output steps = RunWhy("window 0x20 cloaked=app", {"--steps"});
    EXPECT_NE(steps.sOut.find("  verdict: listed, position 0, but cloaked\n"), std::string::npos) << steps.sOut;
    EXPECT_NE(steps.sOut.find("    the rules list it, but newer switchers leave cloaked windows out\n"),
              std::string::npos)
        << steps.sOut;
}

// The line about newer switchers stands only for a window that the rules
// list and that is cloaked: not for one cloaked that is not listed, nor for
// one listed that is not cloaked or whose cloaking is unknown.
TEST(Cloak, NewerSwitchersAreSpokenOfOnlyForAListedCloakedWindow)
{
    const char szLine[] = "    the rules list it, but newer switchers leave cloaked windows out\n";
    const struct {
        const char *szDesktop;
        bool fLine;
    } rgcase[] = {
        {"window 0x20 cloaked=app", true},
        {"window 0x20 hidden cloaked=app", false},
        {"window 0x20 exstyle=0x80 cloaked=shell", false},
        {"window 0x20 owner=0x10 cloaked=app\nwindow 0x10", false},
        {"window 0x20", false},
        {"window 0x20 cloaked=?", false},
    };
    for (const auto &cloak : rgcase) {
        Output steps = RunWhy(cloak.szDesktop, {"--steps", "0x20"});
        EXPECT_EQ(steps.sOut.find(szLine) != std::string::npos, cloak.fLine) << cloak.szDesktop << "\n" << steps.sOut;
    }
}

// The verdict line names the title of the window a family's walk ended on,
// and no title for a window listed itself, or one that is not walked.
TEST(Steps, VerdictLineNamesTheEntrysTitleOnlyForAFamily)
{
    const std::string sDesktop = "window 0x24 owner=0x20 title=\"Dialog\"\nwindow 0x20 popup=0x24 title=\"Owner\"\n"
                                 "window 0x30 hidden title=\"Hidden\"\n";
    Output steps = RunWhy(sDesktop, {"--steps"});
    EXPECT_NE(steps.sOut.find("  verdict: shown as 0x00000024  Dialog\n"), std::string::npos) << steps.sOut;
    EXPECT_NE(steps.sOut.find("  verdict: listed, position 0\n"), std::string::npos) << steps.sOut;
    EXPECT_NE(steps.sOut.find("  verdict: hidden\n"), std::string::npos) << steps.sOut;
}

// The steps of one window, the walks through hidden and tool pop-ups, the
// family and the windows owned, as --steps shows them in full.
TEST(Steps, WalkDownThroughHiddenAndToolPopups)
{
    Output output = RunWhy("window 0x40 owner=0x30 class=\"#32770\" pid=9 process=\"ed.exe\" title=\"Save\"\n"
                        "window 0x30 owner=0x20 exstyle=0x80 popup=0x40\n"
                        "window 0x20 owner=0x10 hidden popup=0x30\n"
                        "window 0x10 popup=0x20 rect=0,0,300,200 class=Frame pid=9 process=\"ed.exe\" title=\"Ed\"\n"
                        "window 0x50 owner=0x10 exstyle=0x40000\n",
                        {"--steps", "0x10"});
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.sOut,
              "0x00000010  Ed\n"
              "  pid 9, process ed.exe, class Frame\n"
              "  at 0,0,300,200, normal, on \\\\.\\DISPLAY1, not the foreground window\n"
              "  virtual desktop: ?: the system has no virtual desktop manager (as Windows 7 and 8.1, and Wine)\n"
              "  its own tests\n"
              "    IsWindowVisible(0x00000010)              1: visible\n"
              "    GetWindowLongA(0x00000010, GWL_EXSTYLE)  0x00000000: not a tool window\n"
              "    GetWindowRect(0x00000010, &rect)         0,0,300,200\n"
              "    IsRectEmpty(&rect)                       0: 300 by 200\n"
              "  the walk up the owners\n"
              "    GetWindowLongA(0x00000010, GWL_EXSTYLE)  0x00000000: no WS_EX_APPWINDOW, so on to its owner\n"
              "    GetWindow(0x00000010, GW_OWNER)          0x00000000: none\n"
              "    GetWindowLongA(0x00000000, GWL_EXSTYLE)  0x00000000\n"
              "    IsWindowVisible(0x00000000)              0: no owner, so it stops at 0x00000010\n"
              "  the walk down the last active pop-ups\n"
              "    GetLastActivePopup(0x00000010)           0x00000020\n"
              "    GetWindowLongA(0x00000020, GWL_EXSTYLE)  0x00000000\n"
              "    IsWindowVisible(0x00000020)              0: not visible, so on down from 0x00000020\n"
              "    GetLastActivePopup(0x00000020)           0x00000030\n"
              "    GetWindowLongA(0x00000030, GWL_EXSTYLE)  0x00000080 (WS_EX_TOOLWINDOW)\n"
              "    IsWindowVisible(0x00000030)              1: but a tool window, so on down from 0x00000030\n"
              "    GetLastActivePopup(0x00000030)           0x00000040\n"
              "    GetWindowLongA(0x00000040, GWL_EXSTYLE)  0x00000000\n"
              "    IsWindowVisible(0x00000040)              1: visible, not a tool window, so it ends on 0x00000040\n"
              "  verdict: shown as 0x00000040  Save\n"
              "  its family, whose walks up stop at 0x00000010\n"
              "    0x00000010  shown as 0x00000040 (this window)\n"
              "  the windows it owns\n"
              "    0x00000020  hidden\n"
              "    0x00000050  listed, position 1\n"
              "  taskbar: yes: visible and not owned\n"
              "    so it has a taskbar button, but no switcher entry\n"
              "  cloaked: no\n");
}

// The walk up through owners, stopped by a tool owner, a window of its
// family in another's stead, and a window gone before its rectangle.
TEST(Steps, WalkUpStopsWhereAFactSays)
{
    const char szDesktop[] = "window 0x40 owner=0x30\nwindow 0x30 owner=0x20 popup=0x40\n"
                             "window 0x20 owner=0x10 exstyle=0x00040000 popup=0x40\nwindow 0x10 exstyle=0x80\n"
                             "window 0x60 owner=0x10\nwindow 0x70\nbefore GetWindowRect 0x70 destroy 0x70\n";
    Output output = RunWhy(szDesktop, {"--steps", "0x40", "0x60", "0x70"});
    for (const char *szLines :
         {"    IsWindowVisible(0x00000030)              1: visible, not a tool window, so it climbs to 0x00000030\n",
          "    GetWindowLongA(0x00000020, GWL_EXSTYLE)  0x00040000 (WS_EX_APPWINDOW): so it stops at 0x00000020\n",
          "    IsWindowVisible(0x00000010)              1: but a tool window, so it stops at 0x00000060\n",
          "  its family, whose walks up stop at 0x00000020\n"
          "    0x00000040  listed, position 0 (this window)\n"
          "    0x00000030  shown as 0x00000040\n"
          "    0x00000020  shown as 0x00000040\n",
          "    GetWindowRect(0x00000070, &rect)         failed: the window has gone, and the rectangle stays 0,0,0,0\n"
          "    IsRectEmpty(&rect)                       1: no area, so not listed\n"
          "  verdict: no area\n"})
        EXPECT_NE(output.sOut.find(szLines), std::string::npos) << szLines << "\nis not in\n" << output.sOut;
}

// A pass longer than what is kept of it shows its first queries and counts
// the rest.
TEST(Steps, VeryLongPassIsShownInPart)
{
    std::string sDesktop = "window 1\n";
    for (int i = 2; i <= 400; i++)
        sDesktop = "window " + std::to_string(i) + " owner=" + std::to_string(i - 1) + "\n" + sDesktop;
    Output output = RunWhy(sDesktop, {"--steps", "0x190"});
    EXPECT_EQ(output.status, 0);
    // Four own tests, four queries for each of the 400 windows climbed
    // through and one for the pop-up walk: 1,605 in all, 1,024 kept.
    EXPECT_NE(output.sOut.find("    ... and 581 more queries, not kept\n  verdict: shown as 0x00000001\n"),
              std::string::npos)
        << output.sOut.substr(output.sOut.size() - 2000);
}

// A pass longer than the steps kept of it writes no step past them, in
// every output that notes its steps (the sanitizers' build would say so):
// the table, --tsv, --json, and the watch, whose row of the deepest window
// asked about more windows than it keeps, so that any news reads it again:
// its top owner hidden, its walk up stops a window lower.
TEST(Steps, VeryLongPassIsBoundedInEveryOutput)
{
    std::string sDesktop = "window 1\n";
    for (int i = 2; i <= 400; i++)
        sDesktop = "window " + std::to_string(i) + " owner=" + std::to_string(i - 1) + "\n" + sDesktop;
    const struct {
        std::vector<std::string> rgsArg;
        size_t cLine;
    } rgoutput[] = {{{}, 401}, {{"--tsv"}, 401}, {{"--json"}, 402}, {{"--watch", "--for", "1"}, 1}};
    for (const auto &out : rgoutput) {
        Output output = RunWhy(sDesktop, out.rgsArg);
        EXPECT_EQ(output.status, 0);
        EXPECT_EQ((size_t)std::count(output.sOut.begin(), output.sOut.end(), '\n'), out.cLine) << out.rgsArg.size();
    }
    Output watch = RunWhy(sDesktop + "at 1010ms set 1 hidden\n", {"--watch", "--for", "2", "--interval", "3600000", "0x190"});
    EXPECT_EQ(watch.sOut, "12:00:00.000  0x00000190  is shown as 0x00000001, taskbar no, cloaked no\n"
                          "12:00:01.015  0x00000190  now shown as 0x00000002\n"
                          "12:00:01.015  0x00000190  its walk up now stops at 0x00000002\n");
}

// The words --steps puts after each answer, one behaviour a row: each row's
// lines must stand in the output of --steps for its window, in that order.
struct WordsCase {
    const char *szName;
    const char *szDesktop;
    const char *szWindow;
    const char *szLines;
};

void PrintTo(const WordsCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const WordsCase rgwords[] = {
    // Its answer is a visibility, and the pass asks nothing more.
    {"HiddenWindowIsNotVisible", "window 0x20 hidden", "0x20",
     "  its own tests\n"
     "    IsWindowVisible(0x00000020)              0: not visible, so not listed\n"
     "  verdict: hidden\n"},
    {"ToolWindowSaysItIsOne", "window 0x20 exstyle=0x80", "0x20",
     "    IsWindowVisible(0x00000020)              1: visible\n"
     "    GetWindowLongA(0x00000020, GWL_EXSTYLE)  0x00000080 (WS_EX_TOOLWINDOW): a tool window, so not listed\n"
     "  verdict: tool window\n"},
    {"BothStylesAreNamedWithTheirSeparator", "window 0x20 exstyle=0x40080", "0x20",
     "    GetWindowLongA(0x00000020, GWL_EXSTYLE)  0x00040080 (WS_EX_TOOLWINDOW, WS_EX_APPWINDOW): a tool window, "
     "so not listed\n"},
    {"VisibleWindowOfNeitherStyle", "window 0x20 rect=1,2,11,22", "0x20",
     "    IsWindowVisible(0x00000020)              1: visible\n"
     "    GetWindowLongA(0x00000020, GWL_EXSTYLE)  0x00000000: not a tool window\n"
     "    GetWindowRect(0x00000020, &rect)         1,2,11,22\n"
     "    IsRectEmpty(&rect)                       0: 10 by 20\n"},
    {"NoArea", "window 0x20 rect=5,5,5,50", "0x20",
     "    IsRectEmpty(&rect)                       1: no area, so not listed\n  verdict: no area\n"},
    {"WalkUpStopsAtAHiddenOwner", "window 0x20 owner=0x10\nwindow 0x10 hidden", "0x20",
     "    GetWindow(0x00000020, GW_OWNER)          0x00000010\n"
     "    GetWindowLongA(0x00000010, GWL_EXSTYLE)  0x00000000\n"
     "    IsWindowVisible(0x00000010)              0: not visible, so it stops at 0x00000020\n"},
    {"WalkUpStopsWithNoOwner", "window 0x20", "0x20",
     "    GetWindowLongA(0x00000020, GWL_EXSTYLE)  0x00000000: no WS_EX_APPWINDOW, so on to its owner\n"
     "    GetWindow(0x00000020, GW_OWNER)          0x00000000: none\n"
     "    GetWindowLongA(0x00000000, GWL_EXSTYLE)  0x00000000\n"
     "    IsWindowVisible(0x00000000)              0: no owner, so it stops at 0x00000020\n"},
    {"WalkUpStopsAtAnAppWindow", "window 0x20 owner=0x10 exstyle=0x40000\nwindow 0x10", "0x20",
     "  the walk up the owners\n"
     "    GetWindowLongA(0x00000020, GWL_EXSTYLE)  0x00040000 (WS_EX_APPWINDOW): so it stops at 0x00000020\n"
     "  the walk down the last active pop-ups\n"},
    {"WalkUpStopsBelowAToolOwner", "window 0x20 owner=0x10\nwindow 0x10 exstyle=0x80", "0x20",
     "    GetWindowLongA(0x00000010, GWL_EXSTYLE)  0x00000080 (WS_EX_TOOLWINDOW)\n"
     "    IsWindowVisible(0x00000010)              1: but a tool window, so it stops at 0x00000020\n"},
    {"WalkUpClimbs", "window 0x20 owner=0x10\nwindow 0x10", "0x20",
     "    IsWindowVisible(0x00000010)              1: visible, not a tool window, so it climbs to 0x00000010\n"
     "    GetWindowLongA(0x00000010, GWL_EXSTYLE)  0x00000000: no WS_EX_APPWINDOW, so on to its owner\n"
     "    GetWindow(0x00000010, GW_OWNER)          0x00000000: none\n"},
    {"WalkDownEndsOnTheWindowItself", "window 0x20", "0x20",
     "  the walk down the last active pop-ups\n"
     "    GetLastActivePopup(0x00000020)           0x00000020: itself, so it ends on 0x00000020\n"
     "  verdict: listed, position 0\n"},
    {"WalkDownEndsOnAShownPopup", "window 0x20 popup=0x30\nwindow 0x30 owner=0x20", "0x20",
     "    GetLastActivePopup(0x00000020)           0x00000030\n"
     "    GetWindowLongA(0x00000030, GWL_EXSTYLE)  0x00000000\n"
     "    IsWindowVisible(0x00000030)              1: visible, not a tool window, so it ends on 0x00000030\n"
     "  verdict: shown as 0x00000030\n"},
    {"WalkDownPassesAHiddenPopupAndEndsOnIt",
     "window 0x20 popup=0x30\nwindow 0x30 owner=0x20 hidden", "0x20",
     "    IsWindowVisible(0x00000030)              0: not visible, so on down from 0x00000030\n"
     "    GetLastActivePopup(0x00000030)           0x00000030: itself, so it ends on 0x00000030\n"
     "  verdict: no entry: ends on 0x00000030\n"},
    {"WalkDownPassesAToolPopup", "window 0x20 popup=0x30\nwindow 0x30 owner=0x20 exstyle=0x80", "0x20",
     "    GetWindowLongA(0x00000030, GWL_EXSTYLE)  0x00000080 (WS_EX_TOOLWINDOW)\n"
     "    IsWindowVisible(0x00000030)              1: but a tool window, so on down from 0x00000030\n"},
    {"EmptyFamilyAndNoWindowsOwned", "window 0x20 hidden", "0x20",
     "  its family, whose walks up stop at 0x00000020\n    none\n  the windows it owns\n    none\n"},
    // A window whose pass ends in its own tests is looked up as the window
    // its family's walks stop at: here that of a dialog that climbed to it.
    {"FamilyOfAWindowOfNoAreaIsFoundByIt", "window 0x24 owner=0x20\nwindow 0x20 rect=0,0,0,0", "0x20",
     "  verdict: no area\n"
     "  its family, whose walks up stop at 0x00000020\n"
     "    0x00000024  no entry: ends on 0x00000020\n"
     "  the windows it owns\n"
     "    0x00000024  no entry: ends on 0x00000020\n"},
    // The windows a window owns are its own, not those of its family's window.
    {"WindowsOwnedAreItsOwn", "window 0x30 owner=0x20\nwindow 0x20 owner=0x10\nwindow 0x10\nwindow 0x40 owner=0x10",
     "0x20",
     "  its family, whose walks up stop at 0x00000010\n"
     "    0x00000030  shown as 0x00000010\n"
     "    0x00000020  shown as 0x00000010 (this window)\n"
     "    0x00000010  listed, position 0\n"
     "    0x00000040  shown as 0x00000010\n"
     "  the windows it owns\n"
     "    0x00000030  shown as 0x00000010\n"
     "  taskbar: no: owned by 0x00000010, without WS_EX_APPWINDOW\n"},
    // The owner the taskbar's rule names is the one the pass read, though
    // the window has another owner by the time the windows owned are found.
    {"TaskbarNamesTheOwnerThePassRead",
     "window 0x20 owner=0x10\nwindow 0x10\nwindow 0x30\nbefore GetWindowTextA 0x20 set 0x20 owner=0x30", "0x20",
     "  taskbar: no: owned by 0x00000010, without WS_EX_APPWINDOW\n"},
    {"PidAndProcessThatCannotBeRead",
     "window 0x20 pid=5 process=\"a.exe\" class=\"C\"\nbefore GetWindowThreadProcessId 0x20 destroy 0x20", "0x20",
     "0x00000020\n  pid ?, process ?, class C\n"},
    {"ProcessThatCannotBeNamed", "window 0x20 pid=5 class=\"C\"", "0x20", "  pid 5, process ?, class C\n"},
    // A listed window that is cloaked is one the rules list but newer
    // switchers leave out; nobody else is, nor one whose cloaking is unknown.
    {"ListedAndCloaked", "window 0x20 cloaked=shell", "0x20",
     "  verdict: listed, position 0, but cloaked\n"},
    {"ListedWithCloakingUnknown", "window 0x20 cloaked=?", "0x20",
     "  verdict: listed, position 0\n"
     "  its family, whose walks up stop at 0x00000020\n"
     "    0x00000020  listed, position 0 (this window)\n"},
    {"CloakedMemberOfAFamilyShownAsAnother",
     "window 0x20 popup=0x30 cloaked=app\nwindow 0x30 owner=0x20 cloaked=app", "0x20",
     "  verdict: shown as 0x00000030\n"
     "  its family, whose walks up stop at 0x00000020\n"
     "    0x00000020  shown as 0x00000030 (this window)\n"
     "    0x00000030  listed, position 0, but cloaked\n"},
    // In --steps a title's high bytes stand as they are, and a class's
    // control bytes are escaped.
    {"TitleAndClassAreEscapedForPeople", "window 0x20 title=\"caf\\xe9 \\x80\\xff\\t\" class=\"a\\x01b\\x1b\"", "0x20",
     "0x00000020  caf\xe9 \x80\xff\\t\n  pid 0, process ?, class a\\x01b\\x1b\n"},
};

class Words : public testing::TestWithParam<WordsCase> {};

TEST_P(Words, StandInTheStepsOfTheWindow)
{
    const WordsCase &words = GetParam();
    Output output = RunWhy(words.szDesktop, {"--steps", words.szWindow});
    EXPECT_EQ(output.status, 0);
    EXPECT_NE(output.sOut.find(words.szLines), std::string::npos) << words.szLines << "\nis not in\n" << output.sOut;
}

INSTANTIATE_TEST_SUITE_P(Desktops, Words, testing::ValuesIn(rgwords),
                         [](const testing::TestParamInfo<WordsCase> &info) { return info.param.szName; });

// A family and the windows owned, listed in enumeration order, which is
// not the order of their handles, whatever the sort does with equal keys.
TEST(Steps, FamilyAndWindowsOwnedComeInEnumerationOrder)
{
    Output output = RunWhy("window 0x50 owner=0x10\nwindow 0x30 owner=0x10\nwindow 0x60 owner=0x10 exstyle=0x80\n"
                           "window 0x40 owner=0x10\nwindow 0x10 popup=0x40\nwindow 0x20 owner=0x10\n",
                           {"--steps", "0x10"});
    EXPECT_NE(output.sOut.find("  its family, whose walks up stop at 0x00000010\n"
                               "    0x00000050  shown as 0x00000040\n"
                               "    0x00000030  shown as 0x00000040\n"
                               "    0x00000040  listed, position 0\n"
                               "    0x00000010  shown as 0x00000040 (this window)\n"
                               "    0x00000020  shown as 0x00000040\n"
                               "  the windows it owns\n"
                               "    0x00000050  shown as 0x00000040\n"
                               "    0x00000030  shown as 0x00000040\n"
                               "    0x00000060  tool window\n"
                               "    0x00000040  listed, position 0\n"
                               "    0x00000020  shown as 0x00000040\n"),
              std::string::npos)
        << output.sOut;
}

// The lines of the text that start with the prefix.
size_t CountLinesStarting(const std::string &s, const std::string &sPrefix)
{
    size_t c = 0;
    for (size_t i = 0; i < s.size(); i = s.find('\n', i) + 1) {
        if (s.compare(i, sPrefix.size(), sPrefix) == 0)
            c++;
        if (s.find('\n', i) == std::string::npos)
            break;
    }
    return c;
}

// A pass of 1,605 queries keeps its first 1,024, the last of them with the
// words of its answer, and counts the rest.
TEST(Steps, VeryLongPassKeepsTheDocumentedNumberOfSteps)
{
    std::string sDesktop = "window 1\n";
    for (int i = 2; i <= 400; i++)
        sDesktop = "window " + std::to_string(i) + " owner=" + std::to_string(i - 1) + "\n" + sDesktop;
    Output output = RunWhy(sDesktop, {"--steps", "0x190"});
    size_t cQueryLines = 0;
    for (const char *szCall : {"    IsWindowVisible(", "    GetWindowLongA(", "    GetWindowRect(", "    IsRectEmpty(",
                               "    GetWindow(", "    GetLastActivePopup("})
        cQueryLines += CountLinesStarting(output.sOut, szCall);
    EXPECT_EQ(cQueryLines, 1024u);
    // The 1,024th: the fourth query of the 255th climb, from 0x92 to 0x91.
    EXPECT_NE(output.sOut.find("    IsWindowVisible(0x00000091)              1: visible, not a tool window, so it "
                               "climbs to 0x00000091\n    ... and 581 more queries, not kept\n"),
              std::string::npos)
        << output.sOut.substr(output.sOut.size() - 600);
}

// The examples that README.md shows are the programs' output, byte for byte.
TEST(Readme, ShowsTheSampleDesktopAsTheProgramsDo)
{
    FILE *pfile = fopen(README_PATH, "rb");
    ASSERT_NE(pfile, nullptr);
    std::string sReadme;
    char rgch[4096];
    for (size_t cb; (cb = fread(rgch, 1, sizeof rgch, pfile)) > 0;)
        sReadme.append(rgch, cb);
    fclose(pfile);
    int status;
    Load(SimWm_SampleDesktop());
    std::string sReport = RunSwitchlistMain(&status);
    for (const std::vector<std::string> &rgsArg :
         std::vector<std::vector<std::string>>{{}, {"report", "--steps"}}) {
        std::string sCommand = "switchwhy";
        for (const std::string &sArg : rgsArg)
            sCommand += " " + sArg;
        Output output = RunWhy(SimWm_SampleDesktop(), rgsArg);
        EXPECT_NE(sReadme.find("```\n> " + sCommand + "\n" + output.sOut + "```\n"), std::string::npos)
            << "README.md does not show what " << sCommand << " prints:\n" << output.sOut;
    }
    EXPECT_NE(sReadme.find("```\n> switchlist\n" + sReport + "```\n"), std::string::npos)
        << "README.md does not show what switchlist prints:\n" << sReport;
    // The watch, on the same desktop as it changes until Ctrl+C.
    Output watch = RunWhy(std::string(SimWm_SampleDesktop()) + "at 2010ms destroy 0x24\nat 3510ms set 0x50 visible\n"
                                                               "at 5010ms set 0x10 title=\"Inbox (1) - Mail\"\nat 6500ms ctrl-c\n",
                          {"--watch"});
    EXPECT_NE(sReadme.find("```\n> switchwhy --watch\n" + watch.sOut + "```\n"), std::string::npos)
        << "README.md does not show what switchwhy --watch prints:\n" << watch.sOut;
    // And a watch of windows named, as the dialog is closed, the updater
    // shown, the editor minimized and a window of notes made.
    Output named = RunWhy(std::string(SimWm_SampleDesktop()) +
                              "at 2010ms set 0x24 hidden\nat 2500ms destroy 0x24\nat 3510ms set 0x50 visible\n"
                              "at 5010ms set 0x20 show=minimized rect=-32000,-32000,-31840,-31972 monitor=none\n"
                              "at 6010ms create 0x80 title=\"notes.txt - Editor\" class=\"EditorFrame\" pid=2210 "
                              "process=\"editor.exe\"\nat 7500ms ctrl-c\n",
                          {"--watch", "report", "Find and", "Updater", "notes"});
    EXPECT_NE(sReadme.find("```\n> switchwhy --watch report \"Find and\" Updater notes\n" + named.sErr + named.sOut + "```\n"),
              std::string::npos)
        << "README.md does not show what switchwhy --watch with names prints:\n" << named.sErr << named.sOut;
    // And the foreground's, as the preview is brought forward and the tool
    // palette takes the foreground and gives it back at once.
    Output foreground = RunWhy(std::string(SimWm_SampleDesktop()) + "at 1500ms activate 0x30\nat 3000ms activate 0x40\n"
                                                                    "at 3000ms activate 0x24\nat 4500ms ctrl-c\n",
                               {"--watch", "--foreground"});
    EXPECT_NE(sReadme.find("```\n> switchwhy --watch --foreground\n" + foreground.sOut + "```\n"), std::string::npos)
        << "README.md does not show what switchwhy --watch --foreground prints:\n" << foreground.sOut;
    // And switchto's, a switch and a window that is no entry, with what
    // each writes to standard error after its standard output.
    for (const char *szArg : {"report.txt", "Colours"}) {
        Load(SimWm_SampleDesktop());
        std::string sErr, sOut = RunSwitchtoMain({szArg}, &status, &sErr);
        EXPECT_NE(sReadme.find("```\n> switchto " + std::string(szArg) + "\n" + sOut + sErr + "```\n"), std::string::npos)
            << "README.md does not show what switchto " << szArg << " prints:\n" << sOut << sErr;
    }
}

}  // namespace
