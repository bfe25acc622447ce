// switchto on simwm: which window it switches to (an entry itself, the
// dialog a window is shown as, what was minimized, the first of several in
// the switcher's order), what it refuses and why, the foreground and each
// window's state after it, the wait on simwm's clock and what the wait
// asks, and its usage errors. switchlist and switchwhy change no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inprocess.h"
#include "simwm.h"

namespace {

// An editor shown as its Save As dialog; notes, minimized; mail, minimized,
// shown as its dialog; the editor's palette, a hidden
// updater, a terminal in front, a browser behind it. The switcher offers
// Save As (0), Notes (1), Mail (2), Terminal (3), Browser (4).
const std::string sDesktop =
    "window 0x10 title=\"Editor\" class=\"EditorFrame\" pid=10 process=\"editor.exe\" popup=0x12\n"
    "window 0x12 title=\"Save As\" owner=0x10 class=\"#32770\" pid=10 process=\"editor.exe\"\n"
    "window 0x20 title=\"Notes\" class=\"NotesFrame\" pid=20 process=\"notes.exe\" show=minimized "
    "rect=-32000,-32000,-31840,-31969 normal=100,100,500,400\n"
    "window 0x30 title=\"Mail\" class=\"MailFrame\" pid=30 process=\"mail.exe\" show=minimized popup=0x32 "
    "rect=-32000,-32000,-31840,-31969 normal=200,200,900,700\n"
    "window 0x32 title=\"Attach\" owner=0x30 class=\"#32770\" pid=30 process=\"mail.exe\"\n"
    "window 0x40 title=\"Palette\" exstyle=0x80 class=\"Tool\" pid=10 process=\"editor.exe\"\n"
    "window 0x50 title=\"Updater\" hidden class=\"Up\" pid=40\n"
    "window 0x60 title=\"Terminal\" class=\"Console\" pid=50 process=\"term.exe\"\n"
    "window 0x70 title=\"Browser\" class=\"BrowserFrame\" pid=60 process=\"browser.exe\"\n"
    "foreground 0x60\n";

const char szAdvice[] =
    ": the system lets a program take the foreground only when the user's last input went to it or to the program "
    "in front, so run switchto from the window in front, from a shortcut key, or from a program the user just "
    "used\n";

// Hidden windows titled "Tip 1" to "Tip N" (N at most 9), 0x81 up.
std::string Tips(int cTip)
{
    std::string sTips;
    for (int i = 1; i <= cTip; i++)
        sTips += "window 0x8" + std::to_string(i) + " title=\"Tip " + std::to_string(i) + "\" hidden\n";
    return sTips;
}

// The lines that name the first five of them, each not offered.
std::string TipsNotOffered()
{
    std::string sLines;
    for (int i = 1; i <= 5; i++)
        sLines += "switchto: 0x0000008" + std::to_string(i) + " 'Tip " + std::to_string(i) +
                  "' is not in the switcher: hidden\n";
    return sLines;
}

struct SwitchCase {
    const char *szName;
    std::string sMore;  // desktop lines after the fixture's
    std::vector<std::string> rgsArg;
    int status;
    std::string sOut;
    std::string sErr;
    uint32_t hwndForeground;  // after it
    std::vector<uint32_t> rghwndRestored;  // of Notes, Mail and Deep, those no longer minimized
};

void PrintTo(const SwitchCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const SwitchCase rgswitchCase[] = {
    {"EntryItself", "", {"Browser"}, 0, "0x00000070  Browser\n", "", 0x70, {}},
    {"ShownAsItsDialog", "", {"--title", "Editor"}, 0, "0x00000012  Save As\n", "", 0x12, {}},
    {"Minimized", "", {"--title", "Notes"}, 0, "0x00000020  Notes\n", "", 0x20, {0x20}},
    // The dialog is the entry; its owner is restored.
    {"MinimizedOwnerWithADialog", "", {"--title", "Mail"}, 0, "0x00000032  Attach\n", "", 0x32, {0x30}},
    // Named by the dialog, the family's owner is restored all the same.
    {"DialogOfAMinimizedOwner", "", {"--exact", "--title", "Attach", "--pid", "30"}, 0, "0x00000032  Attach\n", "",
     0x32, {0x30}},
    {"ToolWindow", "", {"--title", "Palette"}, 4, "", "switchto: 0x00000040 'Palette' is not in the switcher: tool window\n",
     0x60, {}},
    {"Hidden", "", {"Updater"}, 4, "", "switchto: 0x00000050 'Updater' is not in the switcher: hidden\n", 0x60, {}},
    {"NoneMatches", "", {"Calendar"}, 3, "", "switchto: no window matches 'Calendar'\n", 0x60, {}},
    {"NoneMatchesTheSelectors", "", {"--title", "Mail", "--pid", "99"}, 3, "",
     "switchto: no window matches --title 'Mail' --pid 99\n", 0x60, {}},
    {"Refused", "foregroundlock\n", {"Browser"}, 5, "",
     std::string("switchto: 0x00000070 'Browser' did not take the foreground, which stays with 0x00000060 'Terminal'") +
         szAdvice,
     0x60, {}},
    // Refused, a minimized window is restored all the same, as the
    // switcher would, and nothing says it was switched to.
    {"RefusedRestored", "foregroundlock\n", {"--title", "Notes"}, 5, "",
     std::string("switchto: 0x00000020 'Notes' did not take the foreground, which stays with 0x00000060 'Terminal'") +
         szAdvice,
     0x60, {0x20}},
    {"AlreadyInFront", "foregroundlock\n", {"Terminal"}, 0, "0x00000060  Terminal\n", "", 0x60, {}},
    // The foreground's window gone, none has it.
    {"RefusedWithNoForeground", "foregroundlock\nat 0 destroy 0x60\n", {"Browser"}, 5, "",
     std::string("switchto: 0x00000070 'Browser' did not take the foreground, and no window has it") + szAdvice, 0, {}},
    // The owner in front, its dialog is the entry and takes it.
    {"OwnerInFrontGivesItToItsDialog", "at 0 activate 0x10\nat 0 set 0x10 popup=0x12\n", {"--title", "Editor"}, 0,
     "0x00000012  Save As\n", "", 0x12, {}},
    // Refused, the owner in front is of the family: what has the
    // foreground is said, not the dialog that did not take it.
    {"OwnerInFrontRefusedIsSaid", "foregroundlock\nat 0 activate 0x10\nat 0 set 0x10 popup=0x12\n", {"--title", "Editor"},
     0, "0x00000010  Editor\n", "", 0x10, {}},
    // Of the windows of class ...Frame, the editor's dialog comes first in
    // the switcher's order; of the windows named, Notes comes before the
    // browser named first.
    {"SeveralFirstInTheSwitchersOrder", "", {"--class", "Frame"}, 0, "0x00000012  Save As\n", "", 0x12, {}},
    {"NamesFirstInTheSwitchersOrder", "", {"Browser", "Notes"}, 0, "0x00000020  Notes\n", "", 0x20, {0x20}},
    // The chart's host comes first in enumeration, but its entry, the
    // dialog, comes after the chart list in the switcher's order.
    {"EntryLaterThanAnotherMatch",
     "window 0x91 title=\"Chart host\" popup=0x93\nwindow 0x92 title=\"Chart list\"\n"
     "window 0x93 title=\"Chart dialog\" owner=0x91\n",
     {"Chart"}, 0, "0x00000092  Chart list\n", "", 0x92, {}},
    // Matched windows not offered beside one that is: the one offered.
    {"OneOfferedBesideOthersNot", "", {"--pid", "10"}, 0, "0x00000012  Save As\n", "", 0x12, {}},
    {"ManyNotOffered", Tips(6) + "window 0x87 title=\"Tip 7\" exstyle=0x80\n", {"Tip"}, 4, "",
     TipsNotOffered() + "switchto: and 2 more windows that match, not in the switcher either\n", 0x60, {}},
    {"OneMoreNotOffered", Tips(6), {"Tip"}, 4, "",
     TipsNotOffered() + "switchto: and 1 more window that matches, not in the switcher either\n", 0x60, {}},
    // The dialog's top owner, two owners up, is the one minimized.
    {"TopOwnerTwoUpMinimized",
     "window 0xa0 title=\"Deep\" show=minimized popup=0xa2 rect=-32000,-32000,-31840,-31969\n"
     "window 0xa1 title=\"Deep options\" owner=0xa0\nwindow 0xa2 title=\"Deep advanced\" owner=0xa1\n",
     {"Deep advanced"}, 0, "0x000000a2  Deep advanced\n", "", 0xa2, {0xa0}},
    // A title is text of the window's program: it cannot start a line of
    // its own, nor act on a terminal.
    // After --, every argument is a window's name, an option's spelling too.
    {"NamesAfterTheEndOfOptions", "window 0x89 title=\"--title\"\n", {"--", "--title"}, 0, "0x00000089  --title\n", "",
     0x89, {}},
    {"TitleEscaped", "window 0x88 title=\"Evil\\n\\u001b[2J\"\n", {"Evil"}, 0, "0x00000088  Evil\\n\\x1b[2J\n", "", 0x88,
     {}},
};

class Switch : public testing::TestWithParam<SwitchCase> {};

TEST_P(Switch, SwitchesAsTheSwitcherDoes)
{
    const SwitchCase &testCase = GetParam();
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop + testCase.sMore, "desktop", &sError)) << sError;
    ProgramRun run = {0, "", ""};
    run.sOut = RunSwitchtoMain(testCase.rgsArg, &run.status, &run.sErr);
    EXPECT_EQ(run.status, testCase.status);
    EXPECT_EQ(run.sOut, testCase.sOut);
    EXPECT_EQ(run.sErr, testCase.sErr);
    EXPECT_EQ((uint32_t)(uintptr_t)GetForegroundWindow(), testCase.hwndForeground);
    for (uint32_t hwnd : {0x20u, 0x30u, 0xa0u}) {
        bool fRestored = std::find(testCase.rghwndRestored.begin(), testCase.rghwndRestored.end(), hwnd) !=
                         testCase.rghwndRestored.end();
        EXPECT_EQ(!IsIconic(SimWm_Hwnd(hwnd)) && IsWindowVisible(SimWm_Hwnd(hwnd)), fRestored) << std::hex << hwnd;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Switch, testing::ValuesIn(rgswitchCase),
                         [](const testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.szName); });

// How many calls of the name the log holds.
size_t CCallsOf(const std::string &sName)
{
    std::vector<std::string> rgsLog = SimWm_Log();
    return std::count_if(rgsLog.begin(), rgsLog.end(),
                         [&](const std::string &s) { return s.compare(0, sName.size() + 1, sName + " ") == 0 || s == sName; });
}

TEST(Switchto, RestoredWindowIsWhereItsNormalPositionSays)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText("monitor name=\"M1\" rect=0,0,1920,1080 work=0,40,1920,1080 primary\n" +
                                   sDesktop, "desktop", &sError))
        << sError;
    int status;
    RunSwitchtoMain({"--title", "Notes"}, &status);
    EXPECT_EQ(status, 0);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(SimWm_Hwnd(0x20), &rect));
    EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}), std::vector<LONG>({100, 140, 500, 440}));
}

// Restoring can change the family's entry: here the mail window, restored,
// becomes its own last active pop-up, so it is the window switched to.
TEST(Switchto, EntryAsItStandsOnceRestored)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop + "before ShowWindow 0x30 set 0x30 popup=0x30\n", "desktop", &sError)) << sError;
    int status;
    std::string sErr, sOut = RunSwitchtoMain({"--title", "Attach"}, &status, &sErr);
    EXPECT_EQ(status, 0) << sErr;
    EXPECT_EQ(sOut, "0x00000030  Mail\n");
    EXPECT_EQ((uintptr_t)GetForegroundWindow(), 0x30u);
}

// The pop-ups that the minimize hid come back with their owner. Before,
// the rules find no entry for a minimized window whose last active pop-up
// is hidden so.
TEST(Switchto, RestoredOwnerShowsThePopupsItsMinimizeHid)
{
    std::string sError;
    const std::string sMail = "window 0x30 title=\"Mail\" show=minimized rect=-32000,-32000,-31840,-31969\n"
                              "window 0x34 title=\"Spelling\" owner=0x30 ownerminimized\n";
    ASSERT_TRUE(SimWm_LoadText(sMail, "desktop", &sError)) << sError;
    int status;
    std::string sErr, sOut = RunSwitchtoMain({"Mail"}, &status, &sErr);
    EXPECT_EQ(status, 0) << sErr;
    EXPECT_EQ(sOut, "0x00000030  Mail\n");
    EXPECT_TRUE(IsWindowVisible(SimWm_Hwnd(0x34)));
    ASSERT_TRUE(SimWm_LoadText("window 0x30 title=\"Mail\" show=minimized popup=0x34\n"
                               "window 0x34 title=\"Spelling\" owner=0x30 ownerminimized\n",
                               "desktop", &sError))
        << sError;
    sOut = RunSwitchtoMain({"Mail"}, &status, &sErr);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(sErr, "switchto: 0x00000030 'Mail' is not in the switcher: no entry: ends on 0x00000034\n");
    EXPECT_FALSE(IsWindowVisible(SimWm_Hwnd(0x34)));
}

// A family whose entry, restored, is gone: not offered, and nothing is
// asked of the foreground.
TEST(Switchto, FamilyWithNoEntryOnceRestored)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop + "before ShowWindow 0x20 set 0x20 exstyle=0x80\n", "desktop", &sError)) << sError;
    int status;
    std::string sErr;
    RunSwitchtoMain({"--title", "Notes"}, &status, &sErr);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(sErr, "switchto: restored, the window's family has no entry in the switcher\n");
    EXPECT_EQ(CCallsOf("SetForegroundWindow"), 0u);
    EXPECT_EQ((uintptr_t)GetForegroundWindow(), 0x60u);
}

// The switch is said once the foreground is there: a system that gives it
// a moment after saying yes (as another process's window can take it) is
// waited for, within the 2 s bound, and the line comes then; one that
// gives it later is a refusal, said at the bound.
TEST(Switchto, ForegroundThatComesLateIsAwaited)
{
    struct {
        const char *szDelay;
        int status;
        uint64_t msEnd;
        const char *szOut;
    } rgcase[] = {{"1500ms", 0, 1500, "0x00000070  Browser\n"}, {"2010ms", 5, 2000, ""}};
    for (const auto &testCase : rgcase) {
        std::string sError;
        ASSERT_TRUE(SimWm_LoadText(sDesktop + "foregrounddelay " + testCase.szDelay + "\n", "desktop", &sError)) << sError;
        int status;
        std::string sErr, sOut = RunSwitchtoMain({"Browser"}, &status, &sErr);
        EXPECT_EQ(status, testCase.status) << sErr;
        EXPECT_EQ(sOut, testCase.szOut);
        EXPECT_EQ(SimWm_Milliseconds(), testCase.msEnd);
        EXPECT_EQ(sErr.empty(), testCase.status == 0) << sErr;
    }
}

// --wait: a window made later, or shown later, is switched to as soon as
// the watch sees it, on simwm's clock; one that never comes ends the wait
// at its time, with switchwhy's words, or as not offered.
TEST(Switchto, WaitsForTheWindow)
{
    struct {
        const char *szName;
        const char *szChanges;
        std::vector<std::string> rgsArg;
        int status;
        const char *szOut;
        const char *szErr;
        uint64_t msEnd;  // the clock as it ends, to the millisecond
    } rgcase[] = {
        {"Made", "at 1500ms create 0x90 title=\"Report\"\n", {"--wait", "5", "--title", "Report"}, 0, "0x00000090  Report\n",
         "", 1505},
        {"Shown", "at 1000ms set 0x50 visible\n", {"--wait", "5", "Updater"}, 0, "0x00000050  Updater\n", "", 1005},
        {"AlreadyThere", "", {"--wait", "5", "Browser"}, 0, "0x00000070  Browser\n", "", 0},
        // The least and the most it takes.
        {"ForAMillisecond", "", {"--wait", "0.001", "--title", "Report"}, 3, "",
         "switchto: no window matches --title 'Report'\n", 1},
        {"ForTheMost", "at 1500ms create 0x90 title=\"Report\"\n", {"--wait", "2000000", "--title", "Report"}, 0,
         "0x00000090  Report\n", "", 1505},
        {"NeverComes", "", {"--wait", "2", "--title", "Report"}, 3, "", "switchto: no window matches --title 'Report'\n",
         2000},
        {"NeverOffered", "", {"--wait", "1.5", "Palette"}, 4, "",
         "switchto: 0x00000040 'Palette' is not in the switcher: tool window\n", 1500},
        // Made hidden, then shown: only then is it offered.
        {"MadeHiddenThenShown", "at 500ms create 0x90 title=\"Report\" hidden\nat 1200ms set 0x90 visible\n",
         {"--wait", "5", "Report"}, 0, "0x00000090  Report\n", "", 1205},
        // No event announces it (as Wine 8 sends none): a look of the watch finds it.
        {"Unannounced", "winevents none\nat 1100ms create 0x90 title=\"Report\"\n", {"--wait", "5", "Report"}, 0,
         "0x00000090  Report\n", "", 1250},
        // Stopped: nothing is switched to, even as the window comes.
        {"Stopped", "at 700ms ctrl-c\nat 900ms create 0x90 title=\"Report\"\n", {"--wait", "5", "Report"}, 3, "",
         "switchto: no window matches 'Report'\n", 700},
        {"StoppedAsItCame", "at 700ms create 0x90 title=\"Report\"\nat 700ms ctrl-c\n", {"--wait", "5", "Report"}, 3,
         "", "switchto: stopped while waiting: no window is switched to\n", 700},
    };
    for (const auto &testCase : rgcase) {
        SCOPED_TRACE(testCase.szName);
        std::string sError;
        ASSERT_TRUE(SimWm_LoadText(sDesktop + testCase.szChanges, "desktop", &sError)) << sError;
        int status;
        std::string sErr, sOut = RunSwitchtoMain(testCase.rgsArg, &status, &sErr);
        EXPECT_EQ(status, testCase.status);
        EXPECT_EQ(sOut, testCase.szOut);
        EXPECT_EQ(sErr, testCase.szErr);
        EXPECT_EQ(SimWm_Milliseconds(), testCase.msEnd);
        EXPECT_EQ(SimWm_HookCount(), 0u);
    }
}

// A window that comes between the census that found none and the wait's
// first (no event announces it) is switched to at that census, not at the
// next look.
TEST(Switchto, WindowThatComesAsTheWaitBeginsIsTakenAtOnce)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText("winevents none\n" + sDesktop, "desktop", &sError)) << sError;
    int status;
    RunSwitchtoMain({"Report"}, &status);
    ASSERT_EQ(status, 3);
    size_t cCallsOfCensus = SimWm_CallCount();
    ASSERT_TRUE(SimWm_LoadText("winevents none\n" + sDesktop + "at " + std::to_string(cCallsOfCensus) +
                                   " create 0x90 title=\"Report\"\n",
                               "desktop", &sError))
        << sError;
    std::string sErr, sOut = RunSwitchtoMain({"--wait", "5", "Report"}, &status, &sErr);
    EXPECT_EQ(status, 0) << sErr;
    EXPECT_EQ(sOut, "0x00000090  Report\n");
    EXPECT_EQ(SimWm_Milliseconds(), 0u);
}

// While nothing changes, the wait asks what switchwhy's watch of the same
// windows asks, with a census before it and one after: the watch's looks,
// not a census at every tick.
TEST(Switchto, WaitAsksWhatTheWatchAsks)
{
    std::string sError, sMany;
    for (int i = 0; i < 200; i++)
        sMany += "window 0x" + std::to_string(1000 + i) + " title=\"Window " + std::to_string(i) + "\"\n";
    ASSERT_TRUE(SimWm_LoadText(sDesktop + sMany, "desktop", &sError)) << sError;
    int status;
    RunSwitchwhyMain({}, &status);
    size_t cCensus = SimWm_CallCount();
    ASSERT_TRUE(SimWm_LoadText(sDesktop + sMany, "desktop", &sError)) << sError;
    RunSwitchwhyMain({"--watch", "--for", "20", "--title", "Report"}, &status);
    ASSERT_EQ(status, 0);
    size_t cWatch = SimWm_CallCount(), cWatchCensuses = CCallsOf("EnumWindows");
    ASSERT_TRUE(SimWm_LoadText(sDesktop + sMany, "desktop", &sError)) << sError;
    RunSwitchtoMain({"--wait", "20", "--title", "Report"}, &status);
    ASSERT_EQ(status, 3);
    EXPECT_EQ(CCallsOf("EnumWindows"), cWatchCensuses + 2);
    // It reads no place, which the watch's lines say.
    EXPECT_LE(SimWm_CallCount(), cWatch + 2 * cCensus);
}

TEST(Switchto, UsageErrors)
{
    struct {
        std::vector<std::string> rgsArg;
        const char *szErr;
    } rgcase[] = {
        {{}, "switchto: needs a WINDOW or a SELECTOR: which window to switch to (see switchto --help)\n"},
        {{"--wait", "5"}, "switchto: needs a WINDOW or a SELECTOR: which window to switch to (see switchto --help)\n"},
        {{"Notes", "--wait"}, "switchto: --wait needs a number of seconds (see switchto --help)\n"},
        {{"Notes", "--wait", "0"}, "switchto: --wait takes 0.001 to 2000000 seconds, not '0' (see switchto --help)\n"},
        {{"Notes", "--wait", "2000000.001"},
         "switchto: --wait takes 0.001 to 2000000 seconds, not '2000000.001' (see switchto --help)\n"},
        {{"Notes", "--wait", "soon"}, "switchto: --wait takes 0.001 to 2000000 seconds, not 'soon' (see switchto --help)\n"},
        {{"Notes", "--wait", "1", "--wait", "2"}, "switchto: --wait is given twice (see switchto --help)\n"},
        {{"Notes", "--tsv"}, "switchto: unknown option '--tsv' (see switchto --help)\n"},
        {{"Notes", "--watch"}, "switchto: unknown option '--watch' (see switchto --help)\n"},
        {{""}, "switchto: an empty WINDOW names no window (see switchto --help)\n"},
        {{"--title"}, "switchto: --title needs a text (see switchto --help)\n"},
        {{"--pid", "x"}, "switchto: --pid takes a process id, in decimal or 0x and hexadecimal, not 'x' (see switchto --help)\n"},
        {{"--title", "a", "--title", "b"}, "switchto: --title is given twice (see switchto --help)\n"},
        {{"--exact"}, "switchto: --exact goes with a WINDOW, --title, --class or --process (see switchto --help)\n"},
        {{"--help", "--version"}, "switchto: takes --help or --version, not both (see switchto --help)\n"},
        {{"--help", "-h"}, "switchto: --help is given twice (see switchto --help)\n"},
    };
    for (const auto &testCase : rgcase) {
        std::string sError;
        ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
        int status;
        std::string sErr, sOut = RunSwitchtoMain(testCase.rgsArg, &status, &sErr);
        std::string sArgs;
        for (const std::string &s : testCase.rgsArg)
            sArgs += " [" + s + "]";
        EXPECT_EQ(status, 2) << sArgs;
        EXPECT_EQ(sOut, "") << sArgs;
        EXPECT_EQ(sErr, testCase.szErr) << sArgs;
        EXPECT_EQ(SimWm_CallCount(), 0u) << sArgs;
    }
}

TEST(Switchto, HelpAndVersion)
{
    for (const char *szHelp : {"--help", "-h", "/?"}) {
        int status;
        std::string sOut = RunSwitchtoMain({szHelp}, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(sOut.rfind("usage: switchto ", 0), 0u) << szHelp;
        EXPECT_NE(sOut.find("5 when the system kept the"), std::string::npos);
    }
    int status;
    std::string sOut = RunSwitchtoMain({"--version"}, &status);
    EXPECT_EQ(status, 0);
    // The same version, with the commit, as switchwhy's.
    std::string sWhy = RunSwitchwhyMain({"--version"}, &status);
    ASSERT_EQ(sWhy.rfind("switchwhy ", 0), 0u);
    EXPECT_EQ(sOut, "switchto " + sWhy.substr(10));
}

// The switch's line to standard output that cannot take it: exit 1, said,
// the switch made all the same.
TEST(Switchto, LineThatCannotBeWritten)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
    SimWm_FailWrites(ERROR_DISK_FULL, 0);
    int status;
    std::string sErr;
    RunSwitchtoMain({"Browser"}, &status, &sErr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(sErr.rfind("switchto: the report could not be written", 0), 0u) << sErr;
    EXPECT_EQ((uintptr_t)GetForegroundWindow(), 0x70u);
}

// switchlist and switchwhy, in every output and watching, change no window.
TEST(Switchto, SwitchlistAndSwitchwhyChangeNoWindow)
{
    std::vector<std::vector<std::string>> rgrgsArg = {
        {}, {"--tsv"}, {"--json"}, {"--steps"}, {"--desktop"}, {"--watch", "--for", "1"}, {"--watch", "--foreground", "--for", "1"},
        {"--watch", "--for", "1", "Notes"}};
    for (const auto &rgsArg : rgrgsArg) {
        std::string sError;
        ASSERT_TRUE(SimWm_LoadText(sDesktop + "at 300ms create 0x90 title=\"Report\"\n", "desktop", &sError)) << sError;
        int status;
        RunSwitchwhyMain(rgsArg, &status);
        for (const char *szCall : {"SetForegroundWindow", "ShowWindow"})
            EXPECT_EQ(CCallsOf(szCall), 0u) << szCall;
    }
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
    int status;
    RunSwitchlistMain(&status);
    for (const char *szCall : {"SetForegroundWindow", "ShowWindow"})
        EXPECT_EQ(CCallsOf(szCall), 0u) << szCall;
}

}  // namespace
