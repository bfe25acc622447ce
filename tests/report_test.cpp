// The built switchlist, run on desktop files: its report byte for byte, its
// exit status and what it and switchwhy say when their report cannot be
// written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "agree.h"
#include "inprocess.h"
#include "run.h"
#include "simwm.h"

namespace {

const std::string sSwitchlist = SWITCHLIST_PATH;

RunResult RunOn(const std::string &sDesktop, std::vector<std::string> rgsArg = {},
                StdoutKind stdoutKind = stdoutPipe, const std::string &sProgram = sSwitchlist)
{
    rgsArg.insert(rgsArg.begin(), sProgram);
    return RunProgram(rgsArg, {"SIMWM_DESKTOP=" + WriteTempFile(sDesktop)}, stdoutKind);
}

void ExpectReport(const RunResult &result, const std::string &sExpected)
{
    EXPECT_EQ(result.sOut, sExpected);
    EXPECT_EQ(result.sErr, "");
    EXPECT_EQ(result.status, 0);
}

// A title that shows where a cut falls: "0123456789012...".
std::string Digits(size_t cch)
{
    std::string s;
    for (size_t i = 0; i < cch; i++)
        s.push_back((char)('0' + i % 10));
    return s;
}

struct ReportCase {
    const char *szName;
    std::string sDesktop;
    std::string sExpected;
};

void PrintTo(const ReportCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const ReportCase rgreport[] = {
    {"EmptyDesktop", "", "cWindows: 0\n"},
    {"NoWindowPasses", "window 0x10 hidden\nwindow 0x20 exstyle=0x80\nwindow 0x30 rect=0,0,0,9", "cWindows: 0\n"},
    {"OneWindow", "window 0x10 title=\"Notes\"", "cWindows: 1\n0: Notes\n"},
    {"EmptyTitle", "window 0x10", "cWindows: 1\n0: \n"},
    {"EnumerationOrderWithoutGaps",
     "window 0x30 title=\"C\"\nwindow 0x11 hidden title=\"hidden\"\nwindow 0x10 title=\"A\"\n"
     "window 0x12 exstyle=0x80 title=\"tool\"\nwindow 0x20 title=\"B\"",
     "cWindows: 3\n0: C\n1: A\n2: B\n"},
    {"OwnedFamilies",
     "window 0x24 owner=0x20 title=\"Dialog\"\nwindow 0x20 popup=0x24 title=\"Editor\"\n"
     "window 0x30 owner=0x20 exstyle=0x40000 title=\"Preview\"",
     "cWindows: 2\n0: Dialog\n1: Preview\n"},
    {"TitleOf254", "window 0x10 title=\"" + Digits(254) + "\"", "cWindows: 1\n0: " + Digits(254) + "\n"},
    {"TitleOf255", "window 0x10 title=\"" + Digits(255) + "\"", "cWindows: 1\n0: " + Digits(255) + "\n"},
    {"TitleOf256IsCut", "window 0x10 title=\"" + Digits(256) + "\"", "cWindows: 1\n0: " + Digits(255) + "\n"},
    {"TitleOf1000IsCut", "window 0x10 title=\"" + Digits(1000) + "\"", "cWindows: 1\n0: " + Digits(255) + "\n"},
    {"ConversionsInTitlesArePrinted", "window 0x10 title=\"%s%n%d %x %% %999999999s\"",
     "cWindows: 1\n0: %s%n%d %x %% %999999999s\n"},
    {"HighBytesArePrintedUnchanged", "window 0x10 title=\"caf\\xe9 \\x80 \\xff\\x7f\\x01\\t!\"",
     "cWindows: 1\n0: caf\xe9 \x80 \xff\x7f\x01\t!\n"},
    {"BlanksAreKept", "window 0x10 title=\"  two  spaces  \"", "cWindows: 1\n0:   two  spaces  \n"},
};

class Report : public testing::TestWithParam<ReportCase> {};

TEST_P(Report, IsPrintedByteForByte)
{
    ExpectReport(RunOn(GetParam().sDesktop), GetParam().sExpected);
}

TEST_P(Report, SwitchwhyAgreesWithSwitchlist)
{
    EXPECT_EQ(SwitchwhyDisagreement(GetParam().sDesktop), "");
}

INSTANTIATE_TEST_SUITE_P(Desktops, Report, testing::ValuesIn(rgreport),
                         [](const testing::TestParamInfo<ReportCase> &info) { return info.param.szName; });

TEST(Report, SampleDesktopIsServedWithoutAFile)
{
    ExpectReport(RunProgram({sSwitchlist}, {"SIMWM_DESKTOP"}),
                 "cWindows: 4\n0: Inbox - Mail\n1: Find and Replace\n2: Print Preview\n3: Download complete\n");
}

TEST(Report, SwitchwhyAgreesOnTheSampleDesktop)
{
    EXPECT_EQ(SwitchwhyDisagreement(SimWm_SampleDesktop()), "");
}

TEST(Report, ArgumentsChangeNothing)
{
    const std::string sDesktop = "window 0x10 title=\"A\"\nwindow 0x20 hidden\nwindow 0x30 title=\"C\"";
    for (std::vector<std::string> rgsArg : {std::vector<std::string>{"--help"}, {"-n", "5", "%s"}, {""}})
        ExpectReport(RunOn(sDesktop, rgsArg), "cWindows: 2\n0: A\n1: C\n");
}

TEST(Report, ListsEveryWindowPastTheFirstTable)
{
    std::string sDesktop, sExpected = "cWindows: 600\n";
    for (int i = 0; i < 700; i++) {
        bool fHidden = i % 7 == 3;
        sDesktop += "window " + std::to_string(i + 1) + (fHidden ? " hidden" : "") + " title=\"W" +
                    std::to_string(i) + "\"\n";
        if (!fHidden)
            sExpected += std::to_string(i - (i + 3) / 7) + ": W" + std::to_string(i) + "\n";
    }
    ExpectReport(RunOn(sDesktop), sExpected);
}

// The desktop changes while the program runs: the census shows the windows
// as they were when tested, the report the titles as they are when read.
struct ChangeCase {
    const char *szName;
    const char *szDesktop;
    const char *szExpected;
};

void PrintTo(const ChangeCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const ChangeCase rgchange[] = {
    {"TitleChangedAfterTheCensus",
     "window 0x10 title=\"A\"\nwindow 0x20 title=\"old\"\nbefore GetWindowTextA set 0x20 title=\"new\"",
     "cWindows: 2\n0: A\n1: new\n"},
    {"WindowGoneBeforeItsTitleIsRead",
     "window 0x10 title=\"Earlier window\"\nwindow 0x20 title=\"B\"\nwindow 0x30 title=\"C\"\n"
     "before GetWindowTextA destroy 0x20",
     "cWindows: 3\n0: Earlier window\n1: \n2: C\n"},
    {"WindowHiddenAfterTheCensusIsStillReported",
     "window 0x10 title=\"A\"\nbefore GetWindowTextA set 0x10 hidden", "cWindows: 1\n0: A\n"},
    {"WindowDestroyedBeforeItIsOffered",
     "window 0x10 title=\"A\"\nwindow 0x20 title=\"B\"\nwindow 0x30 title=\"C\"\n"
     "before IsWindowVisible 0x10 destroy 0x20",
     "cWindows: 2\n0: A\n1: C\n"},
    {"WindowDestroyedWhileTested",
     "window 0x10 title=\"A\"\nwindow 0x20 title=\"B\"\nbefore GetWindowRect 0x10 destroy 0x10",
     "cWindows: 1\n0: B\n"},
    {"WindowShownAfterItWasTested",
     "window 0x10 hidden title=\"A\"\nwindow 0x20 title=\"B\"\nbefore IsWindowVisible 0x20 set 0x10 visible",
     "cWindows: 1\n0: B\n"},
    {"PopupActivatedDuringTheCensus",
     "window 0x24 owner=0x20 title=\"Dialog\"\nwindow 0x20 title=\"Editor\"\n"
     "before GetWindowRect 0x20 set 0x20 popup=0x24",
     "cWindows: 0\n"},
};

class Change : public testing::TestWithParam<ChangeCase> {};

TEST_P(Change, ReportShowsTheCensusAsTaken)
{
    ExpectReport(RunOn(GetParam().szDesktop), GetParam().szExpected);
}

INSTANTIATE_TEST_SUITE_P(Desktops, Change, testing::ValuesIn(rgchange),
                         [](const testing::TestParamInfo<ChangeCase> &info) { return info.param.szName; });

// Both programs, in every format: a report that cannot be written exits 1
// with one line on standard error.
struct OutputFailureCase {
    const char *szName;
    std::vector<std::string> rgsArgv;
    StdoutKind stdoutKind;
    const char *szErr;
};

void PrintTo(const OutputFailureCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const std::string sSwitchwhy = SWITCHWHY_PATH;

const OutputFailureCase rgoutputFailure[] = {
    {"FullDevice", {sSwitchlist}, stdoutFull, "switchlist: the report could not be written: There is not enough space on the disk (error 112)\n"},
    {"ClosedHandle", {sSwitchlist}, stdoutClosed, "switchlist: the report could not be written: The handle is invalid (error 6)\n"},
    {"BrokenPipe", {sSwitchlist}, stdoutBrokenPipe, "switchlist: the report could not be written: The pipe is being closed (error 232)\n"},
    {"SwitchwhyTableFullDevice", {sSwitchwhy}, stdoutFull,
     "switchwhy: the report could not be written: There is not enough space on the disk (error 112)\n"},
    {"SwitchwhyTsvBrokenPipe", {sSwitchwhy, "--tsv"}, stdoutBrokenPipe,
     "switchwhy: the report could not be written: The pipe is being closed (error 232)\n"},
    {"SwitchwhyDesktopClosedHandle", {sSwitchwhy, "--desktop"}, stdoutClosed,
     "switchwhy: the report could not be written: The handle is invalid (error 6)\n"},
    {"SwitchwhyHelpFullDevice", {sSwitchwhy, "--help"}, stdoutFull,
     "switchwhy: the report could not be written: There is not enough space on the disk (error 112)\n"},
    // As switchwhy --watch | head -1 on a desktop where nothing changes: the
    // watch finds the reader gone with no line to write.
    {"SwitchwhyWatchWhoseReaderGoes", {sSwitchwhy, "--watch"}, stdoutReadOnce,
     "switchwhy: the report could not be written: The pipe is being closed (error 232)\n"},
    {"SwitchwhyWatchOfAWindowNamedWhoseReaderGoes", {sSwitchwhy, "--watch", "--json", "A"}, stdoutReadOnce,
     "switchwhy: the report could not be written: The pipe is being closed (error 232)\n"},
};

class OutputFailure : public testing::TestWithParam<OutputFailureCase> {};

TEST_P(OutputFailure, SaysSoAndExitsOne)
{
    const std::string sDesktop = WriteTempFile("window 0x10 title=\"A\"");
    RunResult result = RunProgram(GetParam().rgsArgv, {"SIMWM_DESKTOP=" + sDesktop}, GetParam().stdoutKind);
    EXPECT_EQ(result.sErr, GetParam().szErr);
    EXPECT_EQ(result.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Stdout, OutputFailure, testing::ValuesIn(rgoutputFailure),
                         [](const testing::TestParamInfo<OutputFailureCase> &info) { return info.param.szName; });

// The report goes out through one buffer of 64 KiB: a short one fails only
// when it is flushed at the end, a long one on a write while it is formed.
// Either way the user is told once.
TEST(OutputFailure, FailureAtTheFinalFlushOrOnAWriteIsSaidOnce)
{
    std::string sLong;
    for (int i = 1; i <= 400; i++)
        sLong += "window " + std::to_string(i) + " title=\"" + std::string(250, 'x') + "\"\n";
    for (const std::string &sDesktop : {std::string(), std::string("window 0x10 title=\"A\""), sLong}) {
        for (StdoutKind stdoutKind : {stdoutFull, stdoutBrokenPipe}) {
            RunResult result = RunOn(sDesktop, {}, stdoutKind);
            EXPECT_EQ(result.sErr, std::string("switchlist: the report could not be written: ") +
                                       (stdoutKind == stdoutFull ? "There is not enough space on the disk (error 112)\n" : "The pipe is being closed (error 232)\n"))
                << sDesktop.size() << "-byte desktop";
            EXPECT_EQ(result.status, 1);
        }
    }
}

// A disk that fills: every output, of both programs, once and watched,
// that fails at its first write or part way through says the system's
// words for that write (not those of a later call) and exits 1, having
// written only what fitted.
struct DiskFullCase {
    const char *szName;
    std::string sDesktop;
    std::vector<std::string> rgsArg;  // switchwhy's; none: switchlist
};

void PrintTo(const DiskFullCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const char szTwoAndOneMade[] = "window 0x10 title=\"Alpha, a window\"\nwindow 0x20 title=\"Bravo, another\"\n"
                               "at 1010ms create 0x30 title=\"Charlie\"\nat 1510ms set 0x10 title=\"Alpha again\"\n";

const DiskFullCase rgdiskFull[] = {
    {"Switchlist", szTwoAndOneMade, {}},
    {"Table", szTwoAndOneMade, {"--"}},
    {"Tsv", szTwoAndOneMade, {"--tsv"}},
    {"Json", szTwoAndOneMade, {"--json"}},
    {"Steps", szTwoAndOneMade, {"--steps", "0x10"}},
    {"Desktop", szTwoAndOneMade, {"--desktop"}},
    {"Help", szTwoAndOneMade, {"--help"}},
    {"Watch", szTwoAndOneMade, {"--watch", "--for", "2"}},
    {"WatchTsv", szTwoAndOneMade, {"--watch", "--tsv", "--for", "2"}},
    {"WatchJson", szTwoAndOneMade, {"--watch", "--json", "--for", "2"}},
    {"WatchOfAWindowNamed", szTwoAndOneMade, {"--watch", "--for", "2", "Alpha"}},
};

class DiskFull : public testing::TestWithParam<DiskFullCase> {};

// Runs the case's program in the test process on a disk with the room
// given (SIZE_MAX: no end to it).
std::string RunOnDisk(const DiskFullCase &diskFull, size_t cbRoom, int *pstatus, std::string *psErr)
{
    std::string sError;
    EXPECT_TRUE(SimWm_LoadText(diskFull.sDesktop, "desktop", &sError)) << sError;
    if (cbRoom != SIZE_MAX)
        SimWm_FailWrites(ERROR_DISK_FULL, cbRoom);
    return diskFull.rgsArg.empty() ? RunSwitchlistMain(pstatus, psErr) : RunSwitchwhyMain(diskFull.rgsArg, pstatus, psErr);
}

TEST_P(DiskFull, SaysTheWritesOwnErrorAndExitsOne)
{
    const DiskFullCase &diskFull = GetParam();
    const char *szProgram = diskFull.rgsArg.empty() ? "switchlist" : "switchwhy";
    int status;
    std::string sErr;
    const std::string sWhole = RunOnDisk(diskFull, SIZE_MAX, &status, &sErr);
    ASSERT_EQ(status, 0);
    ASSERT_GT(sWhole.size(), 40u);
    // At once, part way through the first write, and (the watch) at a later
    // write, once the list as it stood went out whole.
    for (size_t cbRoom : {size_t(0), size_t(30), sWhole.find('\n') + 1 + 1}) {
        std::string sOut = RunOnDisk(diskFull, cbRoom, &status, &sErr);
        EXPECT_EQ(status, 1) << cbRoom << " bytes";
        EXPECT_EQ(sErr, std::string(szProgram) + ": the report could not be written: There is not enough space on the "
                                                  "disk (error 112)\n")
            << cbRoom << " bytes";
        if (!sOut.empty() && sOut.back() == '\r')
            sOut.pop_back();
        EXPECT_LE(sOut.size(), cbRoom);
        EXPECT_EQ(sWhole.rfind(sOut, 0), 0u) << cbRoom << " bytes:\n" << sOut;
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, DiskFull, testing::ValuesIn(rgdiskFull),
                         [](const testing::TestParamInfo<DiskFullCase> &info) { return info.param.szName; });

// The system's words reach standard error whole in a code page of UTF-8
// too, and on a console.
TEST(DiskFull, WordsAreWholeInUtf8AndOnAConsole)
{
    const std::string sDesktop = std::string("codepage 65001\n") + szTwoAndOneMade;
    for (bool fSwitchwhy : {false, true}) {
        for (bool fConsole : {false, true}) {
            std::string sError;
            ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
            SimWm_AttachConsole(false, fConsole);
            SimWm_FailWrites(ERROR_DISK_FULL, 0);
            int status;
            std::string sErr;
            if (fSwitchwhy)
                RunSwitchwhyMain({"--tsv"}, &status, &sErr);
            else
                RunSwitchlistMain(&status, &sErr);
            EXPECT_EQ(status, 1);
            std::string sShown = sErr;
            for (const SimWmConsoleWrite &write : SimWm_ConsoleWrites())
                sShown += write.sText;
            EXPECT_EQ(sShown, std::string(fSwitchwhy ? "switchwhy" : "switchlist") +
                                  ": the report could not be written: There is not enough space on the disk (error "
                                  "112)\n")
                << fSwitchwhy << fConsole;
        }
    }
}

// Bytes go out a buffer of 128 KiB at a time, whatever the text is formed
// by: the report of some 700 windows in one write, so that a reader that
// takes its first line and goes (switchwhy --tsv | head -1) has taken it
// all; a longer one in a write per buffer filled.
TEST(Output, GoesOutABufferAtATime)
{
    const size_t cbBuffer = 1 << 17;
    std::string sDesktop;
    for (int i = 0; i < 700; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"Window " + std::to_string(i) + "\"\n";
    for (const std::vector<std::string> &rgsArg : {std::vector<std::string>{"--tsv"}, {"--"}}) {
        std::string sError;
        ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
        int status;
        std::string sOut = RunSwitchwhyMain(rgsArg, &status);
        EXPECT_EQ(status, 0);
        size_t cbRaw = sOut.size() + (size_t)std::count(sOut.begin(), sOut.end(), '\n');
        ASSERT_TRUE(rgsArg[0] != "--tsv" || cbRaw > cbBuffer / 2) << cbRaw;
        ASSERT_LE(cbRaw, cbBuffer) << rgsArg[0];
        EXPECT_EQ(SimWm_OutputWrites(), std::vector<size_t>{cbRaw}) << rgsArg[0];
    }
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
    int status;
    std::string sOut = RunSwitchwhyMain({"--json"}, &status);
    size_t cbRaw = sOut.size() + (size_t)std::count(sOut.begin(), sOut.end(), '\n'), cbWritten = 0;
    std::vector<size_t> rgcbWrite = SimWm_OutputWrites();
    ASSERT_GT(rgcbWrite.size(), 1u);
    for (size_t i = 0; i < rgcbWrite.size(); i++) {
        EXPECT_TRUE(i + 1 == rgcbWrite.size() || rgcbWrite[i] >= cbBuffer - 1) << "write " << i << ": " << rgcbWrite[i];
        EXPECT_LE(rgcbWrite[i], cbBuffer) << "write " << i;
        cbWritten += rgcbWrite[i];
    }
    EXPECT_EQ(cbWritten, cbRaw);
}

// A line feed, written as CR LF, whose CR would be the buffer's last byte
// goes out with the next buffer, whole, and nothing is written past the
// buffer's end: a report of lines of 250 bytes, the first one cut so that
// the line feed of the 524th window lands on the last free byte, and its
// neighbours on either side of it.
TEST(Output, LineFeedOnTheBuffersLastByteGoesOutWhole)
{
    const size_t cbBuffer = 1 << 17;
    // "cWindows: 600" and its CR LF, 15 bytes; then "0: ", the first title
    // and CR LF; then lines of 250 bytes: the LF of window k (from 1) is
    // the 15 + (5 + t0) + 250 (k - 1) + 248th byte, counted from 0.
    for (int dt : {-1, 0, 1}) {
        const size_t t0 = cbBuffer - 1 - 268 - 250 * 523 + (size_t)dt;
        std::string sDesktop, sExpected = "cWindows: 600\n";
        for (int i = 0; i < 600; i++) {
            std::string sPrefix = std::to_string(i) + ": ";
            std::string sTitle(i == 0 ? t0 : 250 - 2 - sPrefix.size(), (char)('a' + i % 26));
            sDesktop += "window " + std::to_string(0x1000 + i) + " title=\"" + sTitle + "\"\n";
            sExpected += sPrefix + sTitle + "\n";
        }
        std::string sError;
        ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
        int status;
        std::string sOut = RunSwitchlistMain(&status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(sOut == sExpected) << "first title of " << t0 << " bytes";
        std::vector<size_t> rgcbWrite = SimWm_OutputWrites();
        ASSERT_EQ(rgcbWrite.size(), 2u);
        EXPECT_EQ(rgcbWrite[0], dt < 0 ? cbBuffer : cbBuffer - 1) << t0;
    }
}

// Built with a table that cannot grow past its first 261 handles.
TEST(OutOfMemory, ReportsWhatWasKeptAndExitsOne)
{
    std::string sDesktop, sExpected = "cWindows: 261\n";
    for (int i = 0; i < 300; i++) {
        sDesktop += "window " + std::to_string(i + 1) + " title=\"W" + std::to_string(i) + "\"\n";
        if (i < 261)
            sExpected += std::to_string(i) + ": W" + std::to_string(i) + "\n";
    }
    RunResult result = RunOn(sDesktop, {}, stdoutPipe, SWITCHLIST_NOMEM_PATH);
    EXPECT_EQ(result.sOut, sExpected);
    EXPECT_EQ(result.sErr, "switchlist: out of memory: the report lists only the first 261 windows\n");
    EXPECT_EQ(result.status, 1);
}

// With no report at all, the user learns first that it could not be written.
TEST(OutOfMemory, WriteFailureIsTheOneLineSaid)
{
    std::string sDesktop;
    for (int i = 0; i < 300; i++)
        sDesktop += "window " + std::to_string(i + 1) + "\n";
    RunResult result = RunOn(sDesktop, {}, stdoutFull, SWITCHLIST_NOMEM_PATH);
    EXPECT_EQ(result.sErr, "switchlist: the report could not be written: There is not enough space on the disk (error 112)\n");
    EXPECT_EQ(result.status, 1);
}

TEST(OutOfMemory, SmallDesktopIsUnaffected)
{
    ExpectReport(RunOn("window 0x10 title=\"A\"", {}, stdoutPipe, SWITCHLIST_NOMEM_PATH), "cWindows: 1\n0: A\n");
}

TEST(BadDesktop, IsRefusedBeforeAnyOutput)
{
    std::string sPath = WriteTempFile("window 0x10\nwindow 0x20 owner=0x30\n");
    RunResult result = RunProgram({sSwitchlist}, {"SIMWM_DESKTOP=" + sPath});
    EXPECT_EQ(result.sOut, "");
    EXPECT_EQ(result.sErr, "simwm: " + sPath + ":2: owner 0x30 is no window of this desktop\n");
    EXPECT_EQ(result.status, 2);
}

TEST(BadDesktop, MissingFileIsRefused)
{
    std::string sPath = testing::TempDir() + "no-such-desktop";
    RunResult result = RunProgram({sSwitchlist}, {"SIMWM_DESKTOP=" + sPath});
    EXPECT_EQ(result.sOut, "");
    EXPECT_EQ(result.sErr, "simwm: " + sPath + ": cannot be read: No such file or directory\n");
    EXPECT_EQ(result.status, 2);
}

TEST(BadDesktop, FolderIsRefused)
{
    RunResult result = RunProgram({sSwitchlist}, {"SIMWM_DESKTOP=/"});
    EXPECT_EQ(result.sOut, "");
    EXPECT_EQ(result.sErr, "simwm: /: cannot be read: Is a directory\n");
    EXPECT_EQ(result.status, 2);
}

}  // namespace
