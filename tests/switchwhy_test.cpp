// The built switchwhy, run on desktop files: why each window is listed or
// not, in both of its formats, its options, and what it asks the window
// manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "agree.h"
#include "inprocess.h"
#include "run.h"
#include "simwm.h"
#include "tsv.h"

namespace {

const std::string sSwitchwhy = SWITCHWHY_PATH;

RunResult RunOn(const std::string &sDesktop, std::vector<std::string> rgsArg,
                const std::string &sProgram = sSwitchwhy)
{
    rgsArg.insert(rgsArg.begin(), sProgram);
    return RunProgram(rgsArg, {"SIMWM_DESKTOP=" + WriteTempFile(sDesktop)});
}

struct WhyCase {
    const char *szName;
    const char *szDesktop;
    const char *szHwnd;
    const char *szTsvRow;  // the row of --tsv for that window
    const char *szWords;   // its why column in the table
};

void PrintTo(const WhyCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const WhyCase rgwhy[] = {
    {"Listed", "window 0x10 class=\"Frame\" pid=7 process=\"app.exe\" title=\"App\"", "0x00000010",
     "0x00000010\t0\tlisted\t0x00000010\t0x00000010\tno\t7\tapp.exe\tFrame\tApp\tyes\t", "listed"},
    {"ListedButCloaked", "window 0x10 cloaked=yes pid=7 process=\"app.exe\"", "0x00000010",
     "0x00000010\t0\tlisted\t0x00000010\t0x00000010\tyes\t7\tapp.exe\t\t\tyes\tshell", "listed, but cloaked"},
    {"ListedInItsOwnersStead", "window 0x20 owner=0x10 cloaked=?\nwindow 0x10 popup=0x20", "0x00000020",
     "0x00000020\t0\tlisted\t0x00000020\t0x00000010\t?\t0\t?\t\t\tno\t", "listed"},
    {"Hidden", "window 0x10 hidden pid=3", "0x00000010", "0x00000010\t\thidden\t\t\tno\t3\t?\t\t\tno\t", "hidden"},
    {"Tool", "window 0x10 exstyle=0x80", "0x00000010", "0x00000010\t\ttool\t\t\tno\t0\t?\t\t\tno\t",
     "tool window"},
    {"NoArea", "window 0x10 rect=5,5,5,50", "0x00000010", "0x00000010\t\tempty\t\t\tno\t0\t?\t\t\tyes\t",
     "no area"},
    {"GoneBeforeItsRectangle", "window 0x10 pid=5 process=\"a.exe\"\nbefore GetWindowRect 0x10 destroy 0x10",
     "0x00000010", "0x00000010\t\tempty\t\t\t?\t?\t?\t\t\tno\t", "no area"},
    {"FamilyShownAsItsEntry", "window 0x20 owner=0x10\nwindow 0x10 popup=0x20", "0x00000010",
     "0x00000010\t\tfamily\t0x00000020\t0x00000010\tno\t0\t?\t\t\tyes\t", "shown as 0x00000020"},
    {"FamilyShownAsItsOwner", "window 0x20 owner=0x10\nwindow 0x10", "0x00000020",
     "0x00000020\t\tfamily\t0x00000010\t0x00000010\tno\t0\t?\t\t\tno\t", "shown as 0x00000010"},
    {"FamilyWhoseEntryIsHiddenShowsNone", "window 0x20 owner=0x10 hidden\nwindow 0x10 popup=0x20", "0x00000010",
     "0x00000010\t\tfamily\t0x00000020\t0x00000010\tno\t0\t?\t\t\tyes\t", "no entry: ends on 0x00000020"},
    // The entry, the largest handle of all, goes before the census reaches
    // it: no row stands for it, and looking for one stays inside the rows.
    {"FamilyWhoseEntryWentHasNoRow",
     "window 0x10 popup=0x20\nwindow 0x18\nwindow 0x20 owner=0x10\nbefore IsWindowVisible 0x18 destroy 0x20",
     "0x00000010", "0x00000010\t\tfamily\t0x00000020\t0x00000010\tno\t0\t?\t\t\tyes\t",
     "no entry: ends on 0x00000020"},
    {"ProcessIsNamedWithoutItsFolder", "window 0x10 pid=42 process=\"C:\\\\Program Files\\\\Ed\\\\ed.exe\"",
     "0x00000010", "0x00000010\t0\tlisted\t0x00000010\t0x00000010\tno\t42\ted.exe\t\t\tyes\t", "listed"},
    {"WindowGoneBeforeItsFactsAreRead",
     "window 0x10 title=\"A\" class=\"C\" pid=5 process=\"a.exe\"\nbefore GetWindowTextA destroy 0x10", "0x00000010",
     "0x00000010\t0\tlisted\t0x00000010\t0x00000010\t?\t?\t?\t\t\tno\t", "listed"},
    // Gone between its title's two reads: untitled in both forms, whatever
    // the first read gave.
    {"WindowGoneBetweenItsTitlesReads",
     "window 0x10 title=\"A\" class=\"C\" pid=5 process=\"a.exe\"\nbefore GetWindowTextW destroy 0x10", "0x00000010",
     "0x00000010\t0\tlisted\t0x00000010\t0x00000010\t?\t?\t?\t\t\tno\t", "listed"},
};

class Why : public testing::TestWithParam<WhyCase> {};

// The first cField fields of a row of --tsv, with the tabs between them.
std::string FirstFields(const std::string &sLine, size_t cField)
{
    size_t ich = 0;
    for (size_t iField = 0; iField < cField && ich != std::string::npos; iField++)
        ich = sLine.find('\t', ich + (iField > 0));
    return sLine.substr(0, ich);
}

// The twelve fields of a window's verdict, its text and its taskbar button,
// before those of where it is.
TEST_P(Why, TsvRowGivesTheCode)
{
    RunResult result = RunOn(GetParam().szDesktop, {"--tsv"});
    EXPECT_EQ(FirstFields(LineOf(result.sOut, GetParam().szHwnd), 12), GetParam().szTsvRow);
    EXPECT_EQ(result.sErr, "");
    EXPECT_EQ(result.status, 0);
}

TEST_P(Why, TableSaysItInWords)
{
    RunResult result = RunOn(GetParam().szDesktop, {});
    EXPECT_EQ(CellOfTableLine(result.sOut, LineOf(result.sOut, GetParam().szHwnd), "why"), GetParam().szWords);
    EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, Why, testing::ValuesIn(rgwhy),
                         [](const testing::TestParamInfo<WhyCase> &info) { return info.param.szName; });

// How a window's process is named, in --tsv and in the table alike.
struct ProcessCase {
    const char *szName;
    std::string sDesktop;  // window 0x10 and what else is needed
    std::string sProcess;  // its process field
};

void PrintTo(const ProcessCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const ProcessCase rgprocess[] = {
    {"FolderIsStrippedAtABackslash", "window 0x10 pid=4 process=\"C:\\\\Apps\\\\ed.exe\"", "ed.exe"},
    {"FolderIsStrippedAtASlash", "window 0x10 pid=4 process=\"C:\\\\Apps/Tools/ed.exe\"", "ed.exe"},
    // A path of 259 bytes and its zero fill MAX_PATH exactly.
    {"PathOfMaxPathIsShownWhole", "window 0x10 pid=4 process=\"" + std::string(259, 'p') + "\"", std::string(259, 'p')},
    {"PathLongerThanMaxPathCannotBeNamed", "window 0x10 pid=4 process=\"" + std::string(260, 'p') + "\"", "?"},
    {"HighBytesAreShownAsTheyStand", "window 0x10 pid=4 process=\"caf\\xe9\\x80\\xff.exe\"", "caf\xe9\x80\xff.exe"},
    {"PathEndingInASeparatorNamesNothing", "window 0x10 pid=4 process=\"C:\\\\Apps\\\\\"", ""},
    {"ProcessThatCannotBeOpened", "window 0x10 pid=4", "?"},
    // Its process id is never read, so it takes no other process's name,
    // not even that of process 0.
    {"WindowGoneBeforeItsProcessIdIsNotNamed",
     "window 0x10 pid=5 process=\"a.exe\"\nwindow 0x20 process=\"idle.exe\"\n"
     "before GetWindowThreadProcessId 0x10 destroy 0x10",
     "?"},
};

class Process : public testing::TestWithParam<ProcessCase> {};

TEST_P(Process, IsNamedInTsvAndTable)
{
    RunResult result = RunOn(GetParam().sDesktop, {"--tsv"});
    EXPECT_EQ(FieldOfTsvRow(result.sOut, LineOf(result.sOut, "0x00000010"), "process"), GetParam().sProcess);
    RunResult resultTable = RunOn(GetParam().sDesktop, {});
    EXPECT_EQ(CellOfTableLine(resultTable.sOut, LineOf(resultTable.sOut, "0x00000010"), "process"),
              GetParam().sProcess);
}

// A window whose process id could not be read shows "?" for it, in the
// table and in --tsv, beside a window of process 0.
TEST(Process, IdThatCouldNotBeReadIsUnknown)
{
    const std::string sDesktop = "window 0x10 pid=5 process=\"a.exe\"\nwindow 0x20 process=\"idle.exe\"\n"
                                 "before GetWindowThreadProcessId 0x10 destroy 0x10";
    RunResult resultTable = RunOn(sDesktop, {});
    EXPECT_EQ(CellOfTableLine(resultTable.sOut, LineOf(resultTable.sOut, "0x00000010"), "pid"), "?");
    EXPECT_EQ(CellOfTableLine(resultTable.sOut, LineOf(resultTable.sOut, "0x00000020"), "pid"), "0");
    RunResult result = RunOn(sDesktop, {"--tsv"});
    EXPECT_EQ(FieldOfTsvRow(result.sOut, LineOf(result.sOut, "0x00000010"), "pid"), "?");
}

INSTANTIATE_TEST_SUITE_P(Desktops, Process, testing::ValuesIn(rgprocess),
                         [](const testing::TestParamInfo<ProcessCase> &info) { return info.param.szName; });

// Handles from 0x80000000 up are unsigned numbers like the others: a family
// finds its entry among them, and a snapshot its owners.
TEST(Handles, FromTheTopBitUpAreFoundLikeAnyOther)
{
    const char szDesktop[] = "window 0x80000020 owner=0x10\nwindow 0x10 popup=0x80000020\n"
                             "window 0x20 owner=0xfffffff0\nwindow 0xfffffff0 popup=0x20\nwindow 0x7fffffff";
    RunResult result = RunOn(szDesktop, {"--tsv"});
    EXPECT_EQ(FirstFields(LineOf(result.sOut, "0x00000010"), 12),
              "0x00000010\t\tfamily\t0x80000020\t0x00000010\tno\t0\t?\t\t\tyes\t");
    EXPECT_EQ(FirstFields(LineOf(result.sOut, "0xfffffff0"), 12),
              "0xfffffff0\t\tfamily\t0x00000020\t0xfffffff0\tno\t0\t?\t\t\tyes\t");
    RunResult resultTable = RunOn(szDesktop, {});
    EXPECT_EQ(CellOfTableLine(resultTable.sOut, LineOf(resultTable.sOut, "0x00000010"), "why"),
              "shown as 0x80000020");
    EXPECT_EQ(SwitchwhyDisagreement(szDesktop), "");
}

// The table of the sample desktop, as the README shows it.
const char szSampleTable[] =
    "hwnd        pos  why                  taskbar  cloaked  pid   process        class          title\n"
    "0x00000010  0    listed, but cloaked  yes      shell    1204  mail.exe       MailFrame      Inbox - Mail\n"
    "0x00000024  1    listed               no       no       2210  editor.exe     #32770         Find and Replace\n"
    "0x00000020  -    shown as 0x00000024  yes      no       2210  editor.exe     EditorFrame    report.txt - Editor\n"
    "0x00000030  2    listed               yes      no       2210  editor.exe     PreviewFrame   Print Preview\n"
    "0x00000040  -    tool window          no       no       2210  editor.exe     ToolPalette    Colours\n"
    "0x00000050  -    hidden               no       no       3012  ?              UpdaterWindow  Updater\n"
    "0x00000060  -    no area              yes      no       3340  launcher.exe   SplashWindow   Splash\n"
    "0x00000074  3    listed               no       no       4100  downloads.exe  #32770         Download complete\n"
    "0x00000070  -    hidden               no       no       4100  downloads.exe  DownloadFrame  Download Manager\n";

TEST(Table, SampleDesktopIsAligned)
{
    RunResult result = RunProgram({sSwitchwhy}, {"SIMWM_DESKTOP"});
    EXPECT_EQ(result.sOut, szSampleTable);
    EXPECT_EQ(result.sErr, "");
    EXPECT_EQ(result.status, 0);
}

// A short title still fits a console of 120 columns: every line of the
// sample desktop's table, its title aside, takes 100 at most.
TEST(Table, SampleDesktopFitsAConsole)
{
    std::string sTable = RunProgram({sSwitchwhy}, {"SIMWM_DESKTOP"}).sOut;
    size_t iTitle = sTable.find("title");
    ASSERT_NE(iTitle, std::string::npos);
    EXPECT_LE(iTitle, 100u);
    for (size_t iStart = 0; iStart < sTable.size(); iStart = sTable.find('\n', iStart) + 1)
        EXPECT_EQ(sTable.find_first_not_of(' ', iStart + iTitle - 2), iStart + iTitle) << sTable.substr(iStart, 120);
}

TEST(Table, EmptyDesktopIsItsHeader)
{
    RunResult result = RunOn("", {});
    EXPECT_EQ(result.sOut, "hwnd  pos  why  taskbar  cloaked  pid  process  class  title\n");
    EXPECT_EQ(RunOn("", {"--tsv"}).sOut, std::string(szSwitchwhyTsvHeader) + "\n");
}

// Untitled windows of no class and no process leave their cells empty, and
// the padding before them goes too: no line ends in blanks, and the cells
// that have text stay in their columns.
TEST(Table, NoLineEndsInBlanks)
{
    RunResult result = RunOn("window 0x10\nwindow 0x20 title=\"T\"\nwindow 0x30 class=\"C\"\nwindow 0x40 pid=2 process=\"p\"", {});
    for (size_t iEnd = result.sOut.find('\n'); iEnd != std::string::npos; iEnd = result.sOut.find('\n', iEnd + 1))
        EXPECT_NE(result.sOut[iEnd - 1], ' ') << result.sOut;
    EXPECT_EQ(CellOfTableLine(result.sOut, LineOf(result.sOut, "0x00000020"), "title"), "T");
    EXPECT_EQ(CellOfTableLine(result.sOut, LineOf(result.sOut, "0x00000030"), "class"), "C");
    EXPECT_EQ(CellOfTableLine(result.sOut, LineOf(result.sOut, "0x00000030"), "title"), "");
    EXPECT_EQ(CellOfTableLine(result.sOut, LineOf(result.sOut, "0x00000040"), "process"), "p");
    EXPECT_EQ(LineOf(result.sOut, "0x00000010"), "0x00000010  0    listed  yes      no       0    ?");
}

TEST(Rows, FollowTheEnumerationOrder)
{
    RunResult result = RunOn("window 0x30\nwindow 0x10 hidden\nwindow 0x20", {"--tsv"});
    std::vector<std::string> rgsHwnd;
    for (size_t i = result.sOut.find('\n'); i + 1 < result.sOut.size(); i = result.sOut.find('\n', i + 1))
        rgsHwnd.push_back(result.sOut.substr(i + 1, 10));
    EXPECT_EQ(rgsHwnd, (std::vector<std::string>{"0x00000030", "0x00000010", "0x00000020"}));
}

// A title, class or process name is outside input: in --tsv every field
// stays in its column and on its line, and no field holds a quote; the
// table shows the same escapes but keeps the quote, and escapes DEL, which
// a terminal may act on, where --tsv keeps switchlist's byte.
TEST(Escaping, HostileTextStaysInItsField)
{
    const char szDesktop[] = "window 0x10 pid=9 process=\"a\\tb.exe\" class=\"c\\\"l\\x1b[31m\" "
                             "title=\"a\\tb\\rc\\nd\\\\e\\\"f %n%s%x \\x80\\xe9\\xff \\x01\\x1f\\x7f\"";
    RunResult result = RunOn(szDesktop, {"--tsv"});
    EXPECT_EQ(FirstFields(LineOf(result.sOut, "0x00000010"), 12),
              "0x00000010\t0\tlisted\t0x00000010\t0x00000010\tno\t9\ta\\tb.exe\tc\\x22l\\x1b[31m\t"
              "a\\tb\\rc\\nd\\\\e\\x22f %n%s%x \x80\xe9\xff \\x01\\x1f\x7f\tyes\t");
    RunResult resultTable = RunOn(szDesktop, {});
    std::string sLine = LineOf(resultTable.sOut, "0x00000010");
    EXPECT_NE(sLine.find("  a\\tb.exe  c\"l\\x1b[31m  a\\tb\\rc\\nd\\e\"f %n%s%x \x80\xe9\xff \\x01\\x1f\\x7f"),
              std::string::npos)
        << sLine;
    EXPECT_EQ(std::count(resultTable.sOut.begin(), resultTable.sOut.end(), '\n'), 2);
}

// DEL, which a terminal may act on, is escaped wherever the table shows
// text, a class's as a title's; --tsv keeps switchlist's bytes but for the
// controls below 0x20 and the quote.
TEST(Escaping, DelIsEscapedInEveryCellOfTheTable)
{
    const char szDesktop[] = "window 0x10 pid=9 process=\"d\\x7f.exe\" class=\"c\\x7fl\" title=\"t\\x7f\"";
    std::string sLine = LineOf(RunOn(szDesktop, {}).sOut, "0x00000010");
    EXPECT_NE(sLine.find("  d\\x7f.exe  c\\x7fl  t\\x7f"), std::string::npos) << sLine;
    EXPECT_EQ(FirstFields(LineOf(RunOn(szDesktop, {"--tsv"}).sOut, "0x00000010"), 12),
              "0x00000010\t0\tlisted\t0x00000010\t0x00000010\tno\t9\td\x7f.exe\tc\x7fl\tt\x7f\tyes\t");
}

// The README promises that no field of --tsv holds a double quote: nor does
// a process name's.
TEST(Escaping, QuoteInAProcessNameIsEscapedInTsv)
{
    RunResult result = RunOn("window 0x10 pid=3 process=\"C:\\\\a\\\"b.exe\"", {"--tsv"});
    EXPECT_EQ(FieldOfTsvRow(result.sOut, LineOf(result.sOut, "0x00000010"), "process"), "a\\x22b.exe");
    EXPECT_EQ(result.sOut.find('"'), std::string::npos) << result.sOut;
}

// The title is cut as switchlist cuts it; a class name, never longer than
// 256, is whole.
TEST(Escaping, TitleIsCutAsSwitchlistCutsItAndClassIsWhole)
{
    RunResult result =
        RunOn("window 0x10 title=\"" + std::string(300, 't') + "\" class=\"" + std::string(256, 'c') + "\"", {"--tsv"});
    std::string sLine = LineOf(result.sOut, "0x00000010");
    EXPECT_EQ(FieldOfTsvRow(result.sOut, sLine, "title"), std::string(255, 't'));
    EXPECT_EQ(FieldOfTsvRow(result.sOut, sLine, "class"), std::string(256, 'c'));
}

// The longest title, every byte of it escaped, is shown whole.
TEST(Escaping, LongestTitleOfControlBytesIsShownWhole)
{
    std::string sEscaped;
    for (int i = 0; i < 255; i++)
        sEscaped += "\\x01";
    const std::string sDesktop = "window 0x10 title=\"" + sEscaped + "\"";
    RunResult result = RunOn(sDesktop, {"--tsv"});
    EXPECT_EQ(FieldOfTsvRow(result.sOut, LineOf(result.sOut, "0x00000010"), "title"), sEscaped);
    RunResult resultTable = RunOn(sDesktop, {});
    EXPECT_EQ(CellOfTableLine(resultTable.sOut, LineOf(resultTable.sOut, "0x00000010"), "title"), sEscaped);
}

struct OptionCase {
    const char *szName;
    std::vector<std::string> rgsArg;
    int status;
    std::string sErr;
};

void PrintTo(const OptionCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const OptionCase rgoption[] = {
    {"Unknown", {"--bogus"}, 2, "switchwhy: unknown option '--bogus' (see switchwhy --help)\n"},
    {"KnownOptionWithMore", {"--helpme"}, 2, "switchwhy: unknown option '--helpme' (see switchwhy --help)\n"},
    {"SingleDash", {"-tsv"}, 2, "switchwhy: unknown option '-tsv' (see switchwhy --help)\n"},
    {"EmptyWindow", {""}, 2, "switchwhy: an empty WINDOW names no window (see switchwhy --help)\n"},
    {"TwoOptions", {"--tsv", "--desktop"}, 2,
     "switchwhy: takes one of --tsv, --json, --steps, --desktop, --help and --version at most (see switchwhy --help)\n"},
    {"TheSameOptionTwice", {"--tsv", "0x10", "--tsv"}, 2,
     "switchwhy: takes one of --tsv, --json, --steps, --desktop, --help and --version at most (see switchwhy --help)\n"},
    {"DesktopOfSomeWindows", {"--desktop", "0x10"}, 2,
     "switchwhy: --desktop takes no WINDOW and no selector: a snapshot holds every window (see switchwhy --help)\n"},
    {"DesktopOfSomeClass", {"--desktop", "--class", "Edit"}, 2,
     "switchwhy: --desktop takes no WINDOW and no selector: a snapshot holds every window (see switchwhy --help)\n"},
    {"DesktopOfSomeProcessId", {"--desktop", "--pid", "4"}, 2,
     "switchwhy: --desktop takes no WINDOW and no selector: a snapshot holds every window (see switchwhy --help)\n"},
    // Each selector is given once at most, with its value; a text may be
    // empty only where --exact makes it a field that is empty.
    {"TitleTwice", {"--title", "a", "--title", "b"}, 2, "switchwhy: --title is given twice (see switchwhy --help)\n"},
    {"ClassTwice", {"--class", "a", "--tsv", "--class", "a"}, 2,
     "switchwhy: --class is given twice (see switchwhy --help)\n"},
    {"ProcessTwice", {"--process", "a", "--process", "a"}, 2,
     "switchwhy: --process is given twice (see switchwhy --help)\n"},
    {"PidTwice", {"--pid", "1", "--pid", "2"}, 2, "switchwhy: --pid is given twice (see switchwhy --help)\n"},
    {"ExactTwice", {"--exact", "--title", "a", "--exact"}, 2, "switchwhy: --exact is given twice (see switchwhy --help)\n"},
    {"TitleWithoutItsText", {"--title"}, 2, "switchwhy: --title needs a text (see switchwhy --help)\n"},
    {"ClassWithoutItsText", {"0x10", "--class"}, 2, "switchwhy: --class needs a text (see switchwhy --help)\n"},
    {"ProcessWithoutItsText", {"--process"}, 2, "switchwhy: --process needs a text (see switchwhy --help)\n"},
    {"PidWithoutItsNumber", {"--pid"}, 2, "switchwhy: --pid needs a process id (see switchwhy --help)\n"},
    {"PidOfText", {"--pid", "notepad"}, 2,
     "switchwhy: --pid takes a process id, in decimal or 0x and hexadecimal, not 'notepad' (see switchwhy --help)\n"},
    {"PidPastThirtyTwoBits", {"--pid", "4294967296"}, 2,
     "switchwhy: --pid takes a process id, in decimal or 0x and hexadecimal, not '4294967296' (see switchwhy --help)\n"},
    {"PidOfNineHexDigits", {"--pid", "0x100000000"}, 2,
     "switchwhy: --pid takes a process id, in decimal or 0x and hexadecimal, not '0x100000000' (see switchwhy --help)\n"},
    {"PidNegative", {"--pid", "-1"}, 2,
     "switchwhy: --pid takes a process id, in decimal or 0x and hexadecimal, not '-1' (see switchwhy --help)\n"},
    {"EmptyTitle", {"--title", ""}, 2,
     "switchwhy: --title '' is in every window: give a text, or --exact for windows without one (see switchwhy --help)\n"},
    {"EmptyClass", {"--class", ""}, 2,
     "switchwhy: --class '' is in every window: give a text, or --exact for windows without one (see switchwhy --help)\n"},
    {"EmptyProcess", {"--process", ""}, 2,
     "switchwhy: --process '' is in every window: give a text, or --exact for windows without one (see switchwhy --help)\n"},
    {"ExactWithNoText", {"--exact", "--pid", "5"}, 2,
     "switchwhy: --exact goes with a WINDOW, --title, --class or --process (see switchwhy --help)\n"},
    // After --, a selector's name is a WINDOW; a selector's value is taken
    // whatever it is, an option's name too.
    {"SelectorAfterTheEndOfOptionsIsAWindow", {"--", "--title"}, 3,
     "switchwhy: no window matches '--title'\n"},
    {"OptionAsASelectorsText", {"--title", "--tsv"}, 3, "switchwhy: no window matches --title '--tsv'\n"},
    {"ControlBytesAreShownEscaped", {"--\x1b[2J%n\n\xc3\xa9"}, 2,
     "switchwhy: unknown option '--\\x1b[2J%n\\n\xe9' (see switchwhy --help)\n"},
    {"LongOptionIsShownCut", {"--" + std::string(100, 'o')}, 2,
     "switchwhy: unknown option '--" + std::string(61, 'o') + "' (see switchwhy --help)\n"},
    {"OptionOfTheCutIsShownWhole", {"--" + std::string(61, 'o')}, 2,
     "switchwhy: unknown option '--" + std::string(61, 'o') + "' (see switchwhy --help)\n"},
    {"OptionOneOverTheCutIsCut", {"--" + std::string(62, 'o')}, 2,
     "switchwhy: unknown option '--" + std::string(61, 'o') + "' (see switchwhy --help)\n"},
    {"QuotesOfAnOptionAreShownAsTheyStand", {"--a'b\"c"}, 2,
     "switchwhy: unknown option '--a'b\"c' (see switchwhy --help)\n"},
    {"UnknownAfterAKnownOption", {"--tsv", "--bogus"}, 2, "switchwhy: unknown option '--bogus' (see switchwhy --help)\n"},
    {"UnknownBeforeAKnownOption", {"--bogus", "--steps"}, 2,
     "switchwhy: unknown option '--bogus' (see switchwhy --help)\n"},
    {"EmptyWindowAfterTheEndOfOptions", {"--", ""}, 2,
     "switchwhy: an empty WINDOW names no window (see switchwhy --help)\n"},
};

class Option : public testing::TestWithParam<OptionCase> {};

TEST_P(Option, IsAUsageErrorOnOneLine)
{
    RunResult result = RunOn("window 0x10", GetParam().rgsArg);
    EXPECT_EQ(result.sOut, "");
    EXPECT_EQ(result.sErr, GetParam().sErr);
    EXPECT_EQ(result.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Arguments, Option, testing::ValuesIn(rgoption),
                         [](const testing::TestParamInfo<OptionCase> &info) { return info.param.szName; });

// The help fits a console of 80 columns.
TEST(Option, HelpFitsAConsole)
{
    std::string sHelp = RunOn("", {"--help"}).sOut;
    for (size_t i = 0; i < sHelp.size(); i = sHelp.find('\n', i) + 1)
        EXPECT_LE(sHelp.find('\n', i) - i, 79u) << sHelp.substr(i, sHelp.find('\n', i) - i);
}

TEST(Option, HelpIsPrintedAndNothingIsAsked)
{
    RunResult result = RunOn("window 0x10 owner=0x99", {"--help"});
    EXPECT_EQ(result.sOut.rfind("usage: switchwhy [--tsv | --json | --steps | --desktop] [SELECTOR...]\n", 0), 0u)
        << result.sOut;
    EXPECT_NE(result.sOut.find("Exit status"), std::string::npos);
    EXPECT_EQ(result.sErr, "");
    EXPECT_EQ(result.status, 0);
}

// --version says the program's name and the version that its version
// resource holds, asks nothing, and counts as the one option.
TEST(Option, VersionIsTheProgramsNameAndVersion)
{
    RunResult result = RunOn("window 0x10 owner=0x99", {"--version"});
    EXPECT_EQ(result.sOut, "switchwhy " SWITCHLIST_VERSION "\n");
    EXPECT_EQ(result.sErr, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(RunOn("window 0x10", {"--version", "--json"}).status, 2);
    // Help and the version are printed whatever the watch's values beside
    // them, which go with nothing then.
    result = RunOn("window 0x10", {"--version", "--for", "1"});
    EXPECT_EQ(result.sOut, "switchwhy " SWITCHLIST_VERSION "\n");
    EXPECT_EQ(result.status, 0);
}

// Users of Windows type /?, others -h: both are --help. After --, or with
// any other text after the slash, it is a name.
TEST(Option, HelpFlagsOfEverySystemPrintTheHelp)
{
    RunResult help = RunOn("window 0x10", {"--help"});
    for (const char *szFlag : {"-h", "/?"}) {
        RunResult result = RunOn("window 0x10", {szFlag});
        EXPECT_EQ(result.sOut, help.sOut) << szFlag;
        EXPECT_EQ(result.sErr, "") << szFlag;
        EXPECT_EQ(result.status, 0) << szFlag;
    }
    for (const std::vector<std::string> &rgsArg : std::vector<std::vector<std::string>>{{"--", "/?"}, {"/x"}}) {
        RunResult result = RunOn("window 0x10", rgsArg);
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(result.sErr, "switchwhy: no window matches '" + rgsArg.back() + "'\n");
    }
    EXPECT_EQ(RunOn("window 0x10", {"-h", "--tsv"}).status, 2);
}

// The built program watches the desktop it is given as a program run as
// itself does, events, Ctrl+C and all.
TEST(Watch, BuiltProgramWatchesUntilCtrlC)
{
    RunResult result = RunOn("window 0x10 title=\"A\"\nat 1010ms set 0x10 title=\"B\"\nat 1500ms ctrl-c\n"
                             "at 2010ms set 0x10 hidden\n",
                             {"--watch"});
    EXPECT_EQ(result.sOut, "12:00:00.000  0x00000010  listed at 0  A\n12:00:01.015  0x00000010  retitled  B\n");
    EXPECT_EQ(result.sErr, "");
    EXPECT_EQ(result.status, 0);
}

// What --watch takes, and what it does not.
const OptionCase rgwatchoption[] = {
    {"IntervalWithoutWatch", {"--interval", "100"}, 2, "switchwhy: --interval and --for go with --watch (see switchwhy --help)\n"},
    {"ForWithoutWatch", {"--tsv", "--for", "3"}, 2, "switchwhy: --interval and --for go with --watch (see switchwhy --help)\n"},
    {"WatchWithSteps", {"--watch", "--steps"}, 2,
     "switchwhy: --watch writes lines for people, --tsv or --json, not --steps or --desktop (see switchwhy --help)\n"},
    {"WatchWithDesktop", {"--desktop", "--watch"}, 2,
     "switchwhy: --watch writes lines for people, --tsv or --json, not --steps or --desktop (see switchwhy --help)\n"},
    {"IntervalTooShort", {"--watch", "--interval", "9"}, 2,
     "switchwhy: --interval takes 10 to 3600000 milliseconds, not '9' (see switchwhy --help)\n"},
    {"IntervalOfText", {"--watch", "--interval", "1s"}, 2,
     "switchwhy: --interval takes 10 to 3600000 milliseconds, not '1s' (see switchwhy --help)\n"},
    {"IntervalOfNothing", {"--watch", "--interval"}, 2,
     "switchwhy: --interval needs a number of milliseconds (see switchwhy --help)\n"},
    {"ForOfNoTime", {"--watch", "--for", "0"}, 2,
     "switchwhy: --for takes 0.001 to 2000000 seconds, not '0' (see switchwhy --help)\n"},
    {"ForWithoutDigits", {"--watch", "--for", "."}, 2,
     "switchwhy: --for takes 0.001 to 2000000 seconds, not '.' (see switchwhy --help)\n"},
    {"ForOfTwoPoints", {"--watch", "--for", "0.5.5"}, 2,
     "switchwhy: --for takes 0.001 to 2000000 seconds, not '0.5.5' (see switchwhy --help)\n"},
    {"ForJustPastItsRange", {"--watch", "--for", "2000000.001"}, 2,
     "switchwhy: --for takes 0.001 to 2000000 seconds, not '2000000.001' (see switchwhy --help)\n"},
    {"IntervalJustPastItsRange", {"--watch", "--interval", "3600001"}, 2,
     "switchwhy: --interval takes 10 to 3600000 milliseconds, not '3600001' (see switchwhy --help)\n"},
    {"ForOfNothing", {"--watch", "--for"}, 2, "switchwhy: --for needs a number of seconds (see switchwhy --help)\n"},
    {"ForBelowAMillisecond", {"--watch", "--for", "0.0009999"}, 2,
     "switchwhy: --for takes 0.001 to 2000000 seconds, not '0.0009999' (see switchwhy --help)\n"},
    {"ForJustPastItsRangeBelowAMillisecond", {"--watch", "--for", "2000000.0000001"}, 2,
     "switchwhy: --for takes 0.001 to 2000000 seconds, not '2000000.0000001' (see switchwhy --help)\n"},
    {"ForWithASign", {"--watch", "--for", "+1"}, 2,
     "switchwhy: --for takes 0.001 to 2000000 seconds, not '+1' (see switchwhy --help)\n"},
    {"ForWithAnExponent", {"--watch", "--for", "1e3"}, 2,
     "switchwhy: --for takes 0.001 to 2000000 seconds, not '1e3' (see switchwhy --help)\n"},
    {"ForWithADecimalComma", {"--watch", "--for", "1,5"}, 2,
     "switchwhy: --for takes 0.001 to 2000000 seconds, not '1,5' (see switchwhy --help)\n"},
    {"ForOfArabicIndicDigits", {"--watch", "--for", "\xd9\xa3"}, 2,
     "switchwhy: --for takes 0.001 to 2000000 seconds, not '?' (see switchwhy --help)\n"},
    {"IntervalBelowItsRangeByAFraction", {"--watch", "--interval", "9.999"}, 2,
     "switchwhy: --interval takes 10 to 3600000 milliseconds, not '9.999' (see switchwhy --help)\n"},
    {"IntervalJustPastItsRangeByAFraction", {"--watch", "--interval", "3600000.5"}, 2,
     "switchwhy: --interval takes 10 to 3600000 milliseconds, not '3600000.5' (see switchwhy --help)\n"},
    {"ForTwice", {"--watch", "--for", "1", "--for", "2"}, 2, "switchwhy: --for is given twice (see switchwhy --help)\n"},
    {"IntervalTwice", {"--watch", "--interval", "50", "--interval", "50"}, 2,
     "switchwhy: --interval is given twice (see switchwhy --help)\n"},
    {"WatchTwice", {"--watch", "--tsv", "--watch"}, 2, "switchwhy: --watch is given twice (see switchwhy --help)\n"},
    {"ForTwiceWithoutWatch", {"--for", "1", "--for", "1"}, 2, "switchwhy: --for is given twice (see switchwhy --help)\n"},
    // With a window named, the watch's word comes before the snapshot's.
    {"WatchWithDesktopAndAWindow", {"--watch", "--desktop", "0x10"}, 2,
     "switchwhy: --watch writes lines for people, --tsv or --json, not --steps or --desktop (see switchwhy --help)\n"},
};

// The ends of the ranges of --interval and --for are taken.
TEST(Watch, EndsOfTheRangesAreTaken)
{
    for (const std::vector<std::string> &rgsArg : std::vector<std::vector<std::string>>{
             {"--interval", "10"}, {"--interval", "3600000"}, {"--for", "0.001"}, {"--for", "2000000"},
             {"--interval", "3600000.0"}, {"--for", "1999999.9999"}, {"--for", "0.00100"}}) {
        std::vector<std::string> rgsWatch = {"--watch", "--tsv"};
        rgsWatch.insert(rgsWatch.end(), rgsArg.begin(), rgsArg.end());
        RunResult result = RunOn("window 0x10\nat 100ms ctrl-c\n", rgsWatch);
        EXPECT_EQ(result.status, 0) << rgsArg[1];
        EXPECT_EQ(result.sErr, "") << rgsArg[1];
    }
}

INSTANTIATE_TEST_SUITE_P(Watch, Option, testing::ValuesIn(rgwatchoption),
                         [](const testing::TestParamInfo<OptionCase> &info) { return info.param.szName; });

// A second and a half, and the windows named after the options; the lines
// of a window seen hidden that still waits to be seen gone come as it
// stops.
TEST(Watch, ForTakesDecimalsAndWindowsNamedComeAfterTheOptions)
{
    RunResult result = RunOn("window 0x10 title=\"A\"\nwindow 0x20 title=\"B\"\nat 1430ms set 0x20 hidden\n"
                             "at 1600ms set 0x10 hidden\n",
                             {"--watch", "--for", "1.5", "--interval", "100", "--", "B", "A"});
    EXPECT_EQ(result.sOut, "12:00:00.000  0x00000010  is listed at 0, taskbar yes, cloaked no  A\n"
                           "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n"
                           "12:00:01.500  0x00000020  now hidden  B\n"
                           "12:00:01.500  0x00000020  taskbar now no  B\n");
    EXPECT_EQ(result.status, 0);
}

TEST(OutOfMemory, NothingIsReportedAndTheExitStatusIsOne)
{
    RunResult result = RunOn("window 0x10\nwindow 0x20", {"--tsv"}, SWITCHWHY_NOMEM_PATH);
    EXPECT_EQ(result.sOut, "");
    EXPECT_EQ(result.sErr, "switchwhy: out of memory: nothing is reported\n");
    EXPECT_EQ(result.status, 1);
}

void Load(const std::string &sDesktop)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
}

// Desktops that change while --desktop reads them, window by window: what it
// writes must still be a desktop, so what no desktop can hold is left out.
struct SnapshotCase {
    const char *szName;
    const char *szDesktop;
    std::vector<std::string> rgsLine;  // the window lines written, from "window" to the end
};

void PrintTo(const SnapshotCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const SnapshotCase rgsnapshot[] = {
    {"StaticDesktopIsWrittenWhole",
     "window 0x20 owner=0x10 exstyle=0x40080 rect=-1,-2,3,4 class=\"C\\\"\" pid=4 process=\"p.exe\" cloaked=? "
     "monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"t\\x01\\x7f\\xe9\"\nwindow 0x10 hidden popup=0x20 pid=4",
     {"window 0x20 visible exstyle=0x00040080 owner=0x10 popup=0x20 rect=-1,-2,3,4 class=\"C\\x22\" pid=4 "
      "process=\"p.exe\" cloaked=? monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"t\\x01\\x7f\\u00e9\"",
      "window 0x10 hidden exstyle=0x00000000 owner=0 popup=0x20 rect=0,0,640,480 class=\"\" pid=4 process=\"p.exe\" "
      "cloaked=no monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"\""}},
    {"OwnerGoneAfterItsWindowWasRead",
     "window 0x20 owner=0x10\nwindow 0x10 popup=0x20\nbefore GetWindowRect 0x10 destroy 0x10",
     {"window 0x20 visible exstyle=0x00000000 owner=0 popup=0x20 rect=0,0,640,480 class=\"\" cloaked=? monitor=none title=\"\""
      "  # changed while read, so left out: owner 0x10"}},
    {"PopupNoLongerOwned",
     "window 0x10 popup=0x20\nwindow 0x20 owner=0x10\nbefore GetWindow 0x20 set 0x20 owner=0",
     {"window 0x10 visible exstyle=0x00000000 owner=0 popup=0x10 rect=0,0,640,480 class=\"\" pid=0 cloaked=no "
      "monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"\"  # changed while read, so left out: pop-up 0x20",
      "window 0x20 visible exstyle=0x00000000 owner=0 popup=0x20 rect=0,0,640,480 class=\"\" pid=0 cloaked=no "
      "monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"\""}},
    {"OwnersReadAsACycle",
     "window 0x10 owner=0x20\nwindow 0x20\nbefore GetWindow 0x20 set 0x10 owner=0\n"
     "before GetWindow 0x20 set 0x20 owner=0x10",
     {"window 0x10 visible exstyle=0x00000000 owner=0 popup=0x10 rect=0,0,640,480 class=\"\" pid=0 cloaked=no "
      "monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"\"  # changed while read, so left out: owner 0x20",
      "window 0x20 visible exstyle=0x00000000 owner=0x10 popup=0x20 rect=0,0,640,480 class=\"\" pid=0 cloaked=no "
      "monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"\""}},
    // 0x30's owners, as read, run into a cycle that does not hold 0x30.
    {"OwnersReadAsACycleWithATail",
     "window 0x30 owner=0x10\nwindow 0x10 owner=0x20\nwindow 0x20\nbefore GetWindow 0x20 set 0x10 owner=0\n"
     "before GetWindow 0x20 set 0x20 owner=0x10",
     {"window 0x30 visible exstyle=0x00000000 owner=0x10 popup=0x30 rect=0,0,640,480 class=\"\" pid=0 cloaked=no "
      "monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"\"",
      "window 0x10 visible exstyle=0x00000000 owner=0 popup=0x10 rect=0,0,640,480 class=\"\" pid=0 cloaked=no "
      "monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"\"  # changed while read, so left out: owner 0x20",
      "window 0x20 visible exstyle=0x00000000 owner=0x10 popup=0x20 rect=0,0,640,480 class=\"\" pid=0 cloaked=no "
      "monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"\""}},
    // As read, 0x10 and 0x20 own each other, and 0x20's pop-up is 0x10:
    // once the cycle is broken, 0x10 is no longer 0x20's to be its pop-up.
    {"PopupInAnOwnerCycle",
     "window 0x10 owner=0x20\nwindow 0x20 popup=0x10\n"
     "before GetWindow 0x20 set 0x10 owner=0\nbefore GetWindow 0x20 set 0x20 owner=0x10\n"
     "before GetLastActivePopup 0x20 set 0x20 owner=0\nbefore GetLastActivePopup 0x20 set 0x10 owner=0x20\n"
     "before GetLastActivePopup 0x20 set 0x20 popup=0x10",
     {"window 0x10 visible exstyle=0x00000000 owner=0 popup=0x10 rect=0,0,640,480 class=\"\" pid=0 cloaked=no "
      "monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"\"  # changed while read, so left out: owner 0x20",
      "window 0x20 visible exstyle=0x00000000 owner=0x10 popup=0x20 rect=0,0,640,480 class=\"\" pid=0 cloaked=no "
      "monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"\"  # changed while read, so left out: pop-up 0x10"}},
    // The image's name is empty: the process could be opened and named.
    {"ImagePathEndingInASeparator", "window 0x10 pid=4 process=\"C:\\\\Apps\\\\\"",
     {"window 0x10 visible exstyle=0x00000000 owner=0 popup=0x10 rect=0,0,640,480 class=\"\" pid=4 process=\"\" "
      "cloaked=no monitor=\"\\\\\\\\.\\\\DISPLAY1\" title=\"\""}},
};

class Snapshot : public testing::TestWithParam<SnapshotCase> {};

TEST_P(Snapshot, IsADesktopThatLoads)
{
    Load(GetParam().szDesktop);
    int status;
    std::string sOut = RunSwitchwhyMain({"--desktop"}, &status);
    EXPECT_EQ(status, 0);
    std::vector<std::string> rgsLine;
    for (size_t i = sOut.find("\nwindow "); i != std::string::npos; i = sOut.find("\nwindow ", i + 1))
        rgsLine.push_back(sOut.substr(i + 1, sOut.find('\n', i + 1) - i - 1));
    EXPECT_EQ(rgsLine, GetParam().rgsLine);
    std::string sError;
    EXPECT_TRUE(SimWm_LoadText(sOut, "snapshot", &sError)) << sError << "\n" << sOut;
}

INSTANTIATE_TEST_SUITE_P(Desktops, Snapshot, testing::ValuesIn(rgsnapshot),
                         [](const testing::TestParamInfo<SnapshotCase> &info) { return info.param.szName; });

// Rows that earlier runs or a grown table left behind carry nothing into a
// snapshot: on hundreds of windows that stand still, no line says the
// desktop changed.
TEST(Snapshot, EveryRowStartsClean)
{
    Load(rgsnapshot[2].szDesktop);
    int status;
    RunSwitchwhyMain({"--desktop"}, &status);
    std::string sDesktop;
    for (int i = 1; i <= 500; i++)
        sDesktop += "window " + std::to_string(i) + (i % 3 ? " owner=" + std::to_string(i - i % 3) : "") + "\n";
    Load(sDesktop);
    std::string sOut = RunSwitchwhyMain({"--desktop"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sOut.find("changed while read"), std::string::npos) << sOut.substr(0, 2000);
    EXPECT_EQ(SwitchwhyDisagreement(sDesktop), "");
}

std::vector<std::string> ProcessCalls()
{
    std::vector<std::string> rgs;
    for (const std::string &s : SimWm_Log()) {
        if (s.rfind("OpenProcess", 0) == 0 || s.rfind("QueryFullProcessImageNameW", 0) == 0 ||
            s.rfind("CloseHandle", 0) == 0)
            rgs.push_back(s);
    }
    return rgs;
}

TEST(Processes, EachIsOpenedOnceAndClosed)
{
    Load("window 0x10 pid=5 process=\"a.exe\"\nwindow 0x20 pid=7 process=\"b.exe\"\nwindow 0x30 pid=5\n"
         "window 0x40 pid=9\nwindow 0x50 pid=5 process=\"a.exe\"\nwindow 0x60 pid=7");
    int status;
    std::string sOut = RunSwitchwhyMain({"--tsv"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ProcessCalls(), (std::vector<std::string>{"OpenProcess 5", "QueryFullProcessImageNameW 5", "CloseHandle 5",
                                                        "OpenProcess 7", "QueryFullProcessImageNameW 7", "CloseHandle 7",
                                                        "OpenProcess 9"}));
    EXPECT_EQ(SimWm_OpenHandleCount(), 0u);
    for (const char *sz : {"0x00000010", "0x00000030", "0x00000050"})
        EXPECT_NE(LineOf(sOut, sz).find("\t5\ta.exe\t"), std::string::npos) << LineOf(sOut, sz);
    EXPECT_NE(LineOf(sOut, "0x00000060").find("\t7\tb.exe\t"), std::string::npos);
    EXPECT_NE(LineOf(sOut, "0x00000040").find("\t9\t?\t"), std::string::npos);
}

TEST(Processes, HandleIsClosedWhenTheNameCannotBeHad)
{
    Load("window 0x10 pid=5 process=\"" + std::string(300, 'p') + "\"");
    int status;
    std::string sOut = RunSwitchwhyMain({"--tsv"}, &status);
    EXPECT_EQ(ProcessCalls(), (std::vector<std::string>{"OpenProcess 5", "QueryFullProcessImageNameW 5", "CloseHandle 5"}));
    EXPECT_EQ(SimWm_OpenHandleCount(), 0u);
    EXPECT_EQ(FieldOfTsvRow(sOut, LineOf(sOut, "0x00000010"), "process"), "?");
}

// Every window is tested by the rules once, in the census, before any other
// fact is read.
TEST(Queries, TheRulesComeFirstOncePerWindow)
{
    Load("window 0x20 owner=0x10\nwindow 0x10 popup=0x20\nwindow 0x30 hidden");
    int status;
    RunSwitchwhyMain({"--tsv"}, &status);
    std::vector<std::string> rgsLog = SimWm_Log();
    std::vector<std::string> rgsExpected = {
        // The foreground window, once a listing, before it.
        "GetForegroundWindow 0", "EnumWindows",
        // 0x20: 15 queries, as switchlist makes them.
        "IsWindowVisible 0x20", "GetWindowLongA 0x20", "GetWindowRect 0x20", "IsRectEmpty", "GetWindowLongA 0x20",
        "GetWindow 0x20", "GetWindowLongA 0x10", "IsWindowVisible 0x10", "GetWindowLongA 0x10", "GetWindow 0x10",
        "GetWindowLongA 0", "IsWindowVisible 0", "GetLastActivePopup 0x10", "GetWindowLongA 0x20",
        "IsWindowVisible 0x20",
        // 0x10
        "IsWindowVisible 0x10", "GetWindowLongA 0x10", "GetWindowRect 0x10", "IsRectEmpty", "GetWindowLongA 0x10",
        "GetWindow 0x10", "GetWindowLongA 0", "IsWindowVisible 0", "GetLastActivePopup 0x10", "GetWindowLongA 0x20",
        "IsWindowVisible 0x20",
        // 0x30
        "IsWindowVisible 0x30"};
    // Then each window's facts, where it is among them: its style (for its
    // show state) and its rectangle, read together, its monitor, whose name
    // is asked once, and of the virtual desktops, the manager, which this
    // desktop has not.
    for (const char *szHwnd : {"0x20", "0x10", "0x30"}) {
        for (const char *szCall : {"GetWindowTextA", "GetWindowTextW", "GetClassNameW", "GetWindowThreadProcessId"})
            rgsExpected.push_back(std::string(szCall) + " " + szHwnd);
        rgsExpected.push_back(std::string("DwmGetWindowAttribute ") + szHwnd);
        rgsExpected.push_back(std::string("GetWindowLongA ") + szHwnd + " -16");
        rgsExpected.push_back(std::string("GetWindowRect ") + szHwnd);
        rgsExpected.push_back(std::string("MonitorFromWindow ") + szHwnd);
        if (strcmp(szHwnd, "0x20") == 0)
            rgsExpected.insert(rgsExpected.end(), {"GetMonitorInfoW 0", "CoCreateInstance 0"});
    }
    rgsExpected.push_back("OpenProcess 0");
    EXPECT_EQ(rgsLog, rgsExpected);
}

// --desktop reads each window's facts once, in the order of a window line,
// the owner before the last active pop-up, and then what every output reads
// (its rectangle again, with its show state).
TEST(Queries, DesktopReadsEachFactOnceInTheOrderOfItsLine)
{
    Load("window 0x20 owner=0x10\nwindow 0x10 popup=0x20");
    int status;
    RunSwitchwhyMain({"--desktop"}, &status);
    std::vector<std::string> rgsExpected = {"GetForegroundWindow 0", "EnumWindows"};
    for (const char *szHwnd : {"0x20", "0x10"}) {
        for (const char *szCall : {"IsWindowVisible", "GetWindowLongA", "GetWindow", "GetLastActivePopup", "GetWindowRect"})
            rgsExpected.push_back(std::string(szCall) + " " + szHwnd);
    }
    for (const char *szHwnd : {"0x20", "0x10"}) {
        for (const char *szCall :
             {"GetWindowTextA", "GetWindowTextW", "GetClassNameW", "GetWindowThreadProcessId", "DwmGetWindowAttribute"})
            rgsExpected.push_back(std::string(szCall) + " " + szHwnd);
        rgsExpected.push_back(std::string("GetWindowLongA ") + szHwnd + " -16");
        rgsExpected.push_back(std::string("GetWindowRect ") + szHwnd);
        rgsExpected.push_back(std::string("MonitorFromWindow ") + szHwnd);
        if (strcmp(szHwnd, "0x20") == 0)
            rgsExpected.insert(rgsExpected.end(), {"GetMonitorInfoW 0", "CoCreateInstance 0"});
    }
    rgsExpected.push_back("OpenProcess 0");
    EXPECT_EQ(SimWm_Log(), rgsExpected);
}

// The taskbar's rule needs the owner of a window of no area, whose pass did
// not read it; not when the window's process could not be read, since the
// window is then gone.
TEST(Queries, TableReadsNoOwnerOfAWindowWhoseProcessIsUnknown)
{
    for (bool fGone : {false, true}) {
        Load(std::string("window 0x20 rect=0,0,0,0 pid=3\n") +
             (fGone ? "before GetWindowThreadProcessId 0x20 destroy 0x20\n" : ""));
        int status;
        RunSwitchwhyMain({}, &status);
        std::vector<std::string> rgsLog = SimWm_Log();
        EXPECT_EQ(std::count(rgsLog.begin(), rgsLog.end(), "GetWindow 0x20"), fGone ? 0 : 1) << fGone;
    }
}

}  // namespace
