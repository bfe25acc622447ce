// The programs run in this process with memory that runs out (failalloc.cpp):
// switchlist's census stops at the window that did not fit, and the report
// then reads only the titles of those kept; switchwhy's census stops there
// too, and wherever its memory runs out it says so in one line and prints
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "failalloc.h"
#include "inprocess.h"
#include "simwm.h"

namespace {

// Each test sets the limits it needs.
class OutOfMemory : public testing::Test {
protected:
    void SetUp() override
    {
        cbAllocMax = 261 * sizeof(void *);
        cAllocBeforeFailure = -1;
        fFailForGood = true;
    }
    void TearDown() override
    {
        cbAllocMax = SIZE_MAX;
        cAllocBeforeFailure = -1;
        fFailForGood = true;
    }
};

void Load(const std::string &sDesktop)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
}

// Plain titled windows with handles from hwndFirst up.
std::string PlainWindows(int cWindow, int hwndFirst = 1)
{
    std::string sDesktop;
    for (int i = hwndFirst; i < hwndFirst + cWindow; i++)
        sDesktop += "window " + std::to_string(i) + " title=\"W" + std::to_string(i) + "\"\n";
    return sDesktop;
}

TEST_F(OutOfMemory, CensusAsksNothingAfterTheWindowThatDidNotFit)
{
    Load(PlainWindows(300));
    int status;
    RunSwitchlistMain(&status);
    EXPECT_EQ(status, 1);

    // The census ends with the test of window 262 (0x106); then come the
    // 261 title queries, and nothing else.
    std::vector<std::string> rgsLog = SimWm_Log();
    ASSERT_GT(rgsLog.size(), 261u);
    size_t iReport = rgsLog.size() - 261;
    EXPECT_EQ(rgsLog[iReport - 1], "GetLastActivePopup 0x106");
    for (size_t i = 0; i < iReport; i++)
        EXPECT_EQ(rgsLog[i].find("GetWindowTextA"), std::string::npos) << "call " << i << ": " << rgsLog[i];
    for (size_t i = iReport; i < rgsLog.size(); i++) {
        char szExpected[32];
        snprintf(szExpected, sizeof szExpected, "GetWindowTextA 0x%zx", i - iReport + 1);
        EXPECT_EQ(rgsLog[i], szExpected) << "call " << i;
    }
}

// switchwhy's rows cannot grow once, at some window: the census asks
// nothing after the last window that fitted, even though memory could be
// had again, so the log is the foreground window, asked once before it,
// whole passes of the rules (nine queries for each of these plain windows)
// and nothing more.
TEST_F(OutOfMemory, SwitchwhyCensusStopsWhereItsRowsCannotGrow)
{
    Load(PlainWindows(300));
    cbAllocMax = SIZE_MAX;
    cAllocBeforeFailure = 1;
    fFailForGood = false;
    int status;
    std::string sErr;
    std::string sOut = RunSwitchwhyMain({"--tsv"}, &status, &sErr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(sOut, "");
    EXPECT_EQ(sErr, "switchwhy: out of memory: nothing is reported\n");
    std::vector<std::string> rgsLog = SimWm_Log();
    ASSERT_GE(rgsLog.size(), 2u);
    EXPECT_EQ(rgsLog[0], "GetForegroundWindow 0");
    EXPECT_EQ(rgsLog[1], "EnumWindows");
    size_t cWindowTested = (rgsLog.size() - 2) / 9;
    EXPECT_GT(cWindowTested, 0u);
    EXPECT_LT(cWindowTested, 300u);
    EXPECT_EQ(rgsLog.size(), 2 + 9 * cWindowTested);
    char szLast[48];
    snprintf(szLast, sizeof szLast, "GetLastActivePopup 0x%zx", cWindowTested);
    EXPECT_EQ(rgsLog.back(), szLast);
}

// Runs the program on the desktop once with memory enough, then with each
// of its allocations failing in turn, for good and once; each run must give
// back every block it took, and fnCheck, given how memory failed, the run
// and the one with memory enough, checks the rest.
void SweepFailures(const std::string &sDesktop, const std::function<ProgramRun()> &fnRun,
                   const std::function<void(bool fForGood, long cAlloc, long cAllocWhole, const ProgramRun &run,
                                            const ProgramRun &runWhole)> &fnCheck)
{
    cbAllocMax = SIZE_MAX;
    Load(sDesktop);
    long cAllocBefore = cAllocAsked;
    const ProgramRun runWhole = fnRun();
    ASSERT_EQ(runWhole.status, 0) << runWhole.sErr;
    const long cAllocWhole = cAllocAsked - cAllocBefore;
    for (bool fForGood : {true, false}) {
        for (long cAlloc = 0; cAlloc <= cAllocWhole; cAlloc++) {
            Load(sDesktop);
            cAllocBeforeFailure = cAlloc;
            fFailForGood = fForGood;
            size_t cbLiveBefore = cbLive;
            ProgramRun run = fnRun();
            cAllocBeforeFailure = -1;
            fFailForGood = true;
            EXPECT_EQ(cbLive, cbLiveBefore) << "blocks not given back, " << cAlloc << " allocations";
            fnCheck(fForGood, cAlloc, cAllocWhole, run, runWhole);
        }
    }
}

std::function<ProgramRun()> Runner(std::string (*pfnRun)(const std::vector<std::string> &, int *, std::string *),
                            const std::vector<std::string> &rgsArg)
{
    return [=] {
        ProgramRun run;
        run.sOut = pfnRun(rgsArg, &run.status, &run.sErr);
        return run;
    };
}

// Whichever of switchwhy's allocations fails first, in whichever output,
// whether memory comes back after it or not, it ends with the one line and
// exit 1, prints nothing and gives back every block it took; with enough
// memory, it prints what it always prints.
TEST_F(OutOfMemory, SwitchwhySaysSoWhereverMemoryRunsOut)
{
    const std::string sSample = std::string(SimWm_SampleDesktop()) + PlainWindows(100, 0x100) +
                                "window 0x200 title=\"" + std::string(1000, 'l') + "\"\n";
    // A title that grows after its length was asked (the 13th call), so
    // that it is read into a buffer grown twice.
    const std::string sGrowing = "window 0x10 title=\"" + std::string(300, 'x') + "\"\nat 13 set 0x10 title=\"" +
                                 std::string(3000, 'y') + "\"\n";
    const struct {
        std::string sDesktop;
        std::vector<std::string> rgsArg;
    } rgrun[] = {{sSample, {}}, {sSample, {"--tsv"}}, {sSample, {"--steps"}}, {sSample, {"--desktop"}},
                 {sGrowing, {"--json"}}};
    for (const auto &testRun : rgrun) {
        SweepFailures(testRun.sDesktop, Runner(RunSwitchwhyMain, testRun.rgsArg),
                      [](bool fForGood, long cAlloc, long cAllocWhole, const ProgramRun &run, const ProgramRun &runWhole) {
                          if (run.status == 0) {
                              EXPECT_EQ(run.sOut, runWhole.sOut) << cAlloc << " allocations";
                              EXPECT_EQ(run.sErr, "");
                              EXPECT_TRUE(!fForGood || cAlloc == cAllocWhole) << cAlloc << " allocations";
                              return;
                          }
                          EXPECT_EQ(run.status, 1) << cAlloc << " allocations";
                          EXPECT_EQ(run.sOut, "") << cAlloc << " allocations";
                          EXPECT_EQ(run.sErr, "switchwhy: out of memory: nothing is reported\n") << cAlloc << " allocations";
                      });
    }
}

// Whichever of switchto's allocations fails, in its census or its wait,
// it ends with one line and exit 1, gives back every block it took, and
// says no switch; with enough memory, the switch and its line.
TEST_F(OutOfMemory, SwitchtoSaysSoWhereverMemoryRunsOut)
{
    const std::string sDesktop = std::string(SimWm_SampleDesktop()) + PlainWindows(20, 0x100) +
                                 "at 1500ms create 0x90 title=\"Quarterly\"\n";
    SweepFailures(sDesktop, Runner(RunSwitchtoMain, {"--wait", "5", "--title", "Quarterly"}),
                  [](bool, long cAlloc, long, const ProgramRun &run, const ProgramRun &runWhole) {
                      ASSERT_EQ(runWhole.sOut, "0x00000090  Quarterly\n");
                      if (run.status == 0) {
                          EXPECT_EQ(run.sOut, runWhole.sOut) << cAlloc << " allocations";
                          EXPECT_EQ(run.sErr, "");
                          return;
                      }
                      EXPECT_EQ(run.status, 1) << cAlloc << " allocations";
                      EXPECT_EQ(run.sOut, "") << cAlloc << " allocations";
                      EXPECT_EQ(run.sErr.rfind("switchto: out of memory: ", 0), 0u) << run.sErr << cAlloc << " allocations";
                      EXPECT_EQ(std::count(run.sErr.begin(), run.sErr.end(), '\n'), 1) << run.sErr << cAlloc;
                      // Before the switch is seen, nothing is switched to.
                      if (run.sErr.find("not reported") == std::string::npos) {
                          EXPECT_NE((uintptr_t)GetForegroundWindow(), 0x90u) << run.sErr << cAlloc << " allocations";
                      }
                  });
}

// The foreground watch of a window named, beside a name that matches none
// (which its first census says): wherever memory runs out it ends
// with its one line and exit 1, its lines before that whole and as they
// would have been, and gives back every block it took.
TEST_F(OutOfMemory, ForegroundWatchSaysSoWhereverMemoryRunsOut)
{
    const std::string sDesktop = std::string(SimWm_SampleDesktop()) + PlainWindows(20, 0x100) +
                                 "at 1000ms activate 0x30\nat 2000ms activate 0x20\nat 2500ms activate 0x30\n";
    SweepFailures(sDesktop, Runner(RunSwitchwhyMain, {"--watch", "--foreground", "--for", "3", "Preview", "Calendar"}),
                  [](bool, long cAlloc, long, const ProgramRun &run, const ProgramRun &runWhole) {
                      ASSERT_EQ(runWhole.sErr, "switchwhy: no window matches 'Calendar' yet; the watch waits for it\n");
                      if (run.status == 0) {
                          EXPECT_EQ(run.sOut, runWhole.sOut) << cAlloc << " allocations";
                          EXPECT_EQ(run.sErr, runWhole.sErr) << cAlloc << " allocations";
                          return;
                      }
                      EXPECT_EQ(run.status, 1) << cAlloc << " allocations";
                      EXPECT_EQ(runWhole.sOut.compare(0, run.sOut.size(), run.sOut), 0) << run.sOut << cAlloc;
                      // After the census's line, if it came.
                      const std::string sStops = "switchwhy: out of memory: the watch stops\n";
                      EXPECT_TRUE(run.sErr == sStops || run.sErr == runWhole.sErr + sStops) << run.sErr << cAlloc;
                  });
}

}  // namespace
