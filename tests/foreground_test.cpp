// switchwhy --watch --foreground on simwm's timeline: each change of the
// foreground window at its time, to the millisecond, and in order; the
// window that took it of each kind, a brief one, one announced that never
// took it, changes no event announces, windows selected; every output; and
// what it asks while nothing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inprocess.h"
#include "simwm.h"
#include "tsv.h"

namespace {

typedef ProgramRun Outcome;

// An editor, its tool palette, a mail app the shell cloaks, a hidden
// window of a process that cannot be named, the editor's dialog, and a
// window of no area; the editor has the foreground.
const std::string sDesktop = "window 0x10 title=\"Editor\" class=\"EditorFrame\" pid=10 process=\"editor.exe\"\n"
                             "window 0x20 title=\"Palette\" exstyle=0x80 class=\"Tool\" pid=10 process=\"editor.exe\"\n"
                             "window 0x30 title=\"Mail\" class=\"MailFrame\" pid=20 process=\"mail.exe\" cloaked=shell\n"
                             "window 0x40 title=\"Updater\" hidden class=\"Up\" pid=30\n"
                             "window 0x50 title=\"Find\" owner=0x10 class=\"#32770\" pid=10 process=\"editor.exe\"\n"
                             "window 0x60 title=\"Splash\" rect=0,0,0,0 class=\"Splash\" pid=10 process=\"editor.exe\"\n"
                             "foreground 0x10\n";

Outcome WatchForeground(const std::string &sChanges, const std::vector<std::string> &rgsArg)
{
    std::vector<std::string> rgsWatch = {"--watch", "--foreground", "--for", "4"};
    rgsWatch.insert(rgsWatch.end(), rgsArg.begin(), rgsArg.end());
    Outcome outcome = RunSwitchwhyOn(sDesktop + sChanges, rgsWatch);
    EXPECT_EQ(outcome.status, 0) << outcome.sErr;
    return outcome;
}

const char szEditorFirst[] =
    "12:00:00.000  0x00000010  has the foreground: listed at 0, pid 10, editor.exe, class EditorFrame  Editor\n";

struct ForegroundCase {
    const char *szName;
    std::string sChanges;
    std::vector<std::string> rgsArg;
    std::string sLines;  // after the first, when rgsArg names no window
};

void PrintTo(const ForegroundCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const ForegroundCase rgforegroundCase[] = {
    {"Listed", "at 1000ms activate 0x30\n", {},
     "12:00:01.000  0x00000030  takes the foreground: listed at 0, pid 20, mail.exe, class MailFrame, after 1.000 s with "
     "0x00000010  Mail\n"},
    {"ToolWindow", "at 1000ms activate 0x20\n", {},
     "12:00:01.000  0x00000020  takes the foreground: tool window, pid 10, editor.exe, class Tool, after 1.000 s with "
     "0x00000010  Palette\n"},
    {"HiddenOfAProcessNotNamed", "at 1000ms activate 0x40\n", {},
     "12:00:01.000  0x00000040  takes the foreground: hidden, pid 30, ?, class Up, after 1.000 s with 0x00000010  "
     "Updater\n"},
    {"OfNoArea", "at 1000ms activate 0x60\n", {},
     "12:00:01.000  0x00000060  takes the foreground: no area, pid 10, editor.exe, class Splash, after 1.000 s with "
     "0x00000010  Splash\n"},
    // The dialog activated is its family's entry; then the editor, taking
    // the foreground back from a dialog still its last active pop-up, is
    // shown as it.
    {"DialogThenItsOwnerShownAsIt", "at 1000ms activate 0x50\nat 2500ms set 0x10 popup=0x50\nat 2500ms announce 0x10\n", {},
     "12:00:01.000  0x00000050  takes the foreground: listed at 0, pid 10, editor.exe, class #32770, after 1.000 s with "
     "0x00000010  Find\n"
     "12:00:02.500  0x00000010  takes the foreground (lost again when looked at): shown as 0x00000050, pid 10, "
     "editor.exe, class EditorFrame, after 1.500 s with 0x00000050  Editor\n"
     "12:00:02.500  0x00000050  takes the foreground: listed at 0, pid 10, editor.exe, class #32770, after 0.000 s with "
     "0x00000010  Find\n"},
    // The foreground window closed: none has it, until one takes it.
    {"None", "at 1000ms destroy 0x10\nat 2250ms activate 0x30\n", {},
     "12:00:01.000  none        no window has the foreground, after 1.000 s with 0x00000010\n"
     "12:00:02.250  0x00000030  takes the foreground: listed at 0, pid 20, mail.exe, class MailFrame, after 1.250 s with "
     "none  Mail\n"},
    // Held for 2 ms, and for none at all, before the watch looks: said at
    // the time of their news, as no longer the foreground, in order.
    {"Brief", "at 1000ms activate 0x30\nat 1000ms activate 0x20\nat 1000ms activate 0x10\n", {},
     "12:00:01.000  0x00000030  takes the foreground (lost again when looked at): listed at 1, pid 20, mail.exe, class "
     "MailFrame, after 1.000 s with 0x00000010  Mail\n"
     "12:00:01.000  0x00000020  takes the foreground (lost again when looked at): tool window, pid 10, editor.exe, class "
     "Tool, after 0.000 s with 0x00000030  Palette\n"
     "12:00:01.000  0x00000010  takes the foreground: listed at 0, pid 10, editor.exe, class EditorFrame, after 0.000 s "
     "with 0x00000020  Editor\n"},
    // Announced, never taken: said so, and the window that holds it after.
    {"AnnouncedNotTaken", "at 1000ms announce 0x30\n", {},
     "12:00:01.000  0x00000030  takes the foreground (lost again when looked at): listed at 1, pid 20, mail.exe, class "
     "MailFrame, after 1.000 s with 0x00000010  Mail\n"
     "12:00:01.000  0x00000010  takes the foreground: listed at 0, pid 10, editor.exe, class EditorFrame, after 0.000 s "
     "with 0x00000030  Editor\n"},
    // Where nothing is announced (as Wine 8), asking every 25 ms finds a
    // window that holds the foreground 50 ms, at the first ask after it took
    // it.
    {"UnannouncedHeld50Ms", "winevents none\nat 1010ms activate 0x30\nat 1060ms activate 0x10\n", {},
     "12:00:01.025  0x00000030  takes the foreground: listed at 0, pid 20, mail.exe, class MailFrame, after 1.025 s with "
     "0x00000010  Mail\n"
     "12:00:01.080  0x00000010  takes the foreground: listed at 0, pid 10, editor.exe, class EditorFrame, after 0.055 s "
     "with 0x00000030  Editor\n"},
    // Named: the changes in which it takes the foreground, and the one that
    // takes it away, whichever window takes it.
    {"Selected", "at 1000ms activate 0x20\nat 2000ms activate 0x30\nat 3000ms activate 0x20\nat 3500ms activate 0x10\n",
     {"Mail"},
     "12:00:02.000  0x00000030  takes the foreground: listed at 0, pid 20, mail.exe, class MailFrame, after 1.000 s with "
     "0x00000020  Mail\n"
     "12:00:03.000  0x00000020  takes the foreground: tool window, pid 10, editor.exe, class Tool, after 1.000 s with "
     "0x00000030  Palette\n"},
    {"SelectedBySelector", "at 1000ms activate 0x20\nat 2000ms activate 0x30\n", {"--class", "Tool"},
     "12:00:01.000  0x00000020  takes the foreground: tool window, pid 10, editor.exe, class Tool, after 1.000 s with "
     "0x00000010  Palette\n"
     "12:00:02.000  0x00000030  takes the foreground: listed at 0, pid 20, mail.exe, class MailFrame, after 1.000 s with "
     "0x00000020  Mail\n"},
};

class Foreground : public testing::TestWithParam<ForegroundCase> {};

TEST_P(Foreground, EachChangeIsALineAtItsTime)
{
    Outcome outcome = WatchForeground(GetParam().sChanges, GetParam().rgsArg);
    std::string sExpected = (GetParam().rgsArg.empty() ? szEditorFirst : "") + GetParam().sLines;
    EXPECT_EQ(outcome.sOut, sExpected) << outcome.sOut;
}

INSTANTIATE_TEST_SUITE_P(Kinds, Foreground, testing::ValuesIn(rgforegroundCase),
                         [](const testing::TestParamInfo<ForegroundCase> &info) { return info.param.szName; });

// Unannounced, a window that holds the foreground 50 ms is said whenever
// in the asks' cycle it takes it, within an ask of its change, and the
// window that takes it back after it.
TEST(ForegroundWatch, UnannouncedWindowHeld50MsIsAlwaysSaid)
{
    for (int msOffset = 0; msOffset < 30; msOffset++) {
        int msTaken = 1000 + msOffset;
        Outcome outcome = WatchForeground("winevents none\nat " + std::to_string(msTaken) + "ms activate 0x20\nat " +
                                              std::to_string(msTaken + 50) + "ms activate 0x10\n",
                                          {"--tsv"});
        std::vector<std::string> rgsField;
        for (size_t i = 0; i < outcome.sOut.size(); i = outcome.sOut.find('\n', i) + 1) {
            std::vector<std::string> rgs = TsvFields(outcome.sOut.substr(i, outcome.sOut.find('\n', i) - i));
            if (rgs.size() > 2 && rgs[2] == "0x00000020")
                rgsField = rgs;
        }
        ASSERT_FALSE(rgsField.empty()) << msOffset << "\n" << outcome.sOut;
        int msSaid = std::stoi(rgsField[0].substr(20)) + 1000 * std::stoi(rgsField[0].substr(17, 2));
        EXPECT_GE(msSaid, msTaken) << msOffset;
        EXPECT_LE(msSaid, msTaken + 25) << msOffset;
        EXPECT_NE(outcome.sOut.find("\tforeground\t0x00000010\t", outcome.sOut.find("\t0x00000020\t")), std::string::npos)
            << msOffset << "\n" << outcome.sOut;
    }
}

// A window whose family's entry is another, with the foreground as the
// watch begins: the first line says so; and a desktop with none.
TEST(ForegroundWatch, FirstLineSaysWhoHasItAsTheWatchBegins)
{
    Outcome outcome = RunSwitchwhyOn("window 0x50 owner=0x10 title=\"Find\"\nwindow 0x10 popup=0x50 title=\"Editor\"\n"
                                     "foreground 0x10\n",
                                     {"--watch", "--foreground", "--for", "1"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000010  has the foreground: shown as 0x00000050, pid 0, ?, class -  Editor\n");
    outcome = RunSwitchwhyOn("window 0x10 title=\"Editor\"\n", {"--watch", "--foreground", "--for", "1"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  none        no window has the foreground\n");
}

// --tsv: the watch's header, held_ms last; a record foreground each, with
// the row of the window that took it, held_ms empty for the first; a
// record of none with every field of the row empty. --json the same, with
// held_ms null for the first, and hwnd null for none.
TEST(ForegroundWatch, RecordsForScripts)
{
    const std::string sChanges = "at 1000ms activate 0x30\nat 1000ms activate 0x20\nat 1500ms destroy 0x20\n";
    Outcome tsv = WatchForeground(sChanges, {"--tsv"});
    std::vector<std::string> rgsLine;
    for (size_t i = 0; i < tsv.sOut.size(); i = tsv.sOut.find('\n', i) + 1)
        rgsLine.push_back(tsv.sOut.substr(i, tsv.sOut.find('\n', i) - i));
    ASSERT_EQ(rgsLine.size(), 5u) << tsv.sOut;
    EXPECT_EQ(rgsLine[0], "time\tchange\t" + std::string(szSwitchwhyTsvHeader) + "\theld_ms");
    const size_t cField = TsvFields(rgsLine[0]).size();
    const struct {
        const char *szTime, *szHwnd, *szWhy, *szForeground, *szHeld;
    } rgexpected[] = {
        {"2026-12-20T12:00:00.000", "0x00000010", "listed", "yes", ""},
        {"2026-12-20T12:00:01.000", "0x00000030", "listed", "no", "1000"},
        {"2026-12-20T12:00:01.000", "0x00000020", "tool", "yes", "0"},
        {"2026-12-20T12:00:01.500", "", "", "", "500"},
    };
    for (size_t i = 0; i < 4; i++) {
        std::vector<std::string> rgsField = TsvFields(rgsLine[i + 1]);
        ASSERT_EQ(rgsField.size(), cField) << rgsLine[i + 1];
        EXPECT_EQ(rgsField[0], rgexpected[i].szTime);
        EXPECT_EQ(rgsField[1], "foreground");
        EXPECT_EQ(rgsField[2], rgexpected[i].szHwnd);
        EXPECT_EQ(rgsField[4], rgexpected[i].szWhy);
        EXPECT_EQ(rgsField[20], rgexpected[i].szForeground);
        EXPECT_EQ(rgsField.back(), rgexpected[i].szHeld);
    }
    EXPECT_EQ(TsvFields(rgsLine[2])[3], "0");  // the palette above it is no entry
    EXPECT_EQ(TsvFields(rgsLine[3])[3], "");  // a tool window has no line in the report
    Outcome json = WatchForeground(sChanges, {"--json"});
    std::vector<std::string> rgsObject;
    for (size_t i = 0; i < json.sOut.size(); i = json.sOut.find('\n', i) + 1)
        rgsObject.push_back(json.sOut.substr(i, json.sOut.find('\n', i) - i));
    ASSERT_EQ(rgsObject.size(), 4u) << json.sOut;
    const char *const rgszEnd[] = {", \"held_ms\": null}", ", \"held_ms\": 1000}", ", \"held_ms\": 0}"};
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(rgsObject[i].rfind("{\"time\": \"", 0), 0u) << rgsObject[i];
        EXPECT_NE(rgsObject[i].find("\"change\": \"foreground\", \"hwnd\": \"" + std::string(rgexpected[i].szHwnd) + "\""),
                  std::string::npos)
            << rgsObject[i];
        EXPECT_EQ(rgsObject[i].substr(rgsObject[i].size() - strlen(rgszEnd[i])), rgszEnd[i]) << rgsObject[i];
    }
    EXPECT_NE(rgsObject[1].find("\"foreground\": false"), std::string::npos) << rgsObject[1];
    EXPECT_EQ(rgsObject[3], "{\"time\": \"2026-12-20T12:00:01.500\", \"change\": \"foreground\", \"hwnd\": null, "
                            "\"held_ms\": 500}");
}

// Every other watch's records have held_ms last, empty (and JSON none).
TEST(ForegroundWatch, OtherRecordsHaveHeldMsEmpty)
{
    Outcome tsv = RunSwitchwhyOn(sDesktop + "at 1000ms activate 0x30\n", {"--watch", "--tsv", "--for", "2"});
    size_t ichEnd = tsv.sOut.find('\n');
    ASSERT_NE(ichEnd, std::string::npos);
    EXPECT_EQ(tsv.sOut.substr(0, ichEnd), "time\tchange\t" + std::string(szSwitchwhyTsvHeader) + "\theld_ms");
    for (size_t i = ichEnd + 1; i < tsv.sOut.size(); i = tsv.sOut.find('\n', i) + 1)
        EXPECT_EQ(tsv.sOut[tsv.sOut.find('\n', i) - 1], '\t') << tsv.sOut.substr(i, tsv.sOut.find('\n', i) - i);
    Outcome json = RunSwitchwhyOn(sDesktop + "at 1000ms activate 0x30\n", {"--watch", "--json", "--for", "2"});
    EXPECT_EQ(json.sOut.find("held_ms"), std::string::npos) << json.sOut;
}

// The calls made by the time the watch first waited: those of its first
// line.
void NoteFirstWait(void *pv, uint32_t)
{
    size_t *pcCall = (size_t *)pv;
    if (*pcCall == 0)
        *pcCall = SimWm_CallCount();
}

// While nothing changes, the watch asks the foreground window every 25 ms
// and nothing else: no window of the list is read, however many there are.
TEST(ForegroundWatch, AsksTheForegroundAloneWhileNothingChanges)
{
    std::string sFull = sDesktop;
    for (int i = 0; i < 1000; i++)
        sFull += "window " + std::to_string(0x1000 + i) + " title=\"W\"\n";
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sFull, "desktop", &sError)) << sError;
    size_t cCallFirst = 0;
    SimWm_OnWait(NoteFirstWait, &cCallFirst);
    int status = 0;
    std::string sErr;
    RunSwitchwhyMain({"--watch", "--foreground", "--for", "10"}, &status, &sErr);
    SimWm_OnWait(nullptr, nullptr);
    std::vector<std::string> rgsLog = SimWm_Log();
    ASSERT_GT(cCallFirst, 0u);
    size_t cForeground = 0;
    for (size_t i = cCallFirst; i < rgsLog.size(); i++) {
        EXPECT_EQ(rgsLog[i], "GetForegroundWindow 0") << i;
        cForeground += rgsLog[i] == "GetForegroundWindow 0";
    }
    EXPECT_GE(cForeground, 10000u / 25 - 1);
    EXPECT_LE(cForeground, 10000u / 25 + 1);
}

// Into a pipe, it asks whether the reader has gone once an interval (a
// write of no bytes), not at every ask of the foreground.
TEST(ForegroundWatch, ProbesThePipeOnceAnInterval)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
    SimWm_PipeOutput(UINT32_MAX);
    int status = 0;
    RunSwitchwhyMain({"--watch", "--foreground", "--tsv", "--for", "10"}, &status);
    EXPECT_EQ(status, 0);
    std::vector<size_t> rgcbWrite = SimWm_OutputWrites();
    size_t cProbe = std::count(rgcbWrite.begin(), rgcbWrite.end(), (size_t)0);
    EXPECT_GE(cProbe, 10000u / 250 - 1);
    EXPECT_LE(cProbe, 10000u / 250 + 1);
}

// More news than the watch keeps between two looks (300 announcements at
// once): none is written beyond its room, and the last, the window that
// holds the foreground, is said.
TEST(ForegroundWatch, NewsBeyondItsRoomKeepsTheLast)
{
    std::string sChanges;
    for (int i = 0; i < 300; i++)
        sChanges += std::string("at 1000ms announce ") + (i % 2 ? "0x20" : "0x30") + "\n";
    sChanges += "at 1000ms activate 0x60\n";
    Outcome outcome = WatchForeground(sChanges, {});
    std::string sLines = outcome.sOut;
    ASSERT_GE(sLines.size(), 2u);
    size_t ichLast = sLines.rfind('\n', sLines.size() - 2) + 1;
    EXPECT_EQ(sLines.substr(ichLast, 40), "12:00:01.000  0x00000060  takes the fore") << sLines.substr(ichLast);
    EXPECT_LE(std::count(sLines.begin(), sLines.end(), '\n'), 1 + 256);
}

// --foreground goes with --watch, once.
TEST(ForegroundWatch, UsageErrors)
{
    for (const std::vector<std::string> &rgsArg :
         std::vector<std::vector<std::string>>{{"--foreground"}, {"--watch", "--foreground", "--foreground"},
                                               {"--foreground", "--tsv"}}) {
        Outcome outcome = RunSwitchwhyOn(sDesktop, rgsArg);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.sOut, "");
        EXPECT_NE(outcome.sErr.find("--foreground"), std::string::npos) << outcome.sErr;
    }
}

}  // namespace
