// The programs run in this process with memory that runs out (failalloc.cpp):
// switchlist's census stops at the window that did not fit, and the report
// then reads only the titles of those kept; switchwhy's census stops there
// too, and wherever its memory runs out it says so in one line and prints
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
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
    cbAllocMax = SIZE_MAX;
    const struct {
        std::string sDesktop;
        std::vector<std::string> rgsArg;
    } rgrun[] = {{sSample, {}}, {sSample, {"--tsv"}}, {sSample, {"--steps"}}, {sSample, {"--desktop"}},
                 {sGrowing, {"--json"}}};
    for (const auto &run : rgrun) {
        const std::string &sDesktop = run.sDesktop;
        const std::vector<std::string> &rgsArg = run.rgsArg;
        Load(sDesktop);
        int status;
        std::string sErr;
        long cAllocBefore = cAllocAsked;
        const std::string sExpected = RunSwitchwhyMain(rgsArg, &status, &sErr);
        ASSERT_EQ(status, 0);
        const long cAllocWhole = cAllocAsked - cAllocBefore;
        // Failing for good from each allocation on, until memory enough;
        // failing once, at each.
        for (bool fForGood : {true, false}) {
            for (long cAlloc = 0; cAlloc <= cAllocWhole; cAlloc++) {
                Load(sDesktop);
                cAllocBeforeFailure = cAlloc;
                fFailForGood = fForGood;
                size_t cbLiveBefore = cbLive;
                std::string sOut = RunSwitchwhyMain(rgsArg, &status, &sErr);
                cAllocBeforeFailure = -1;
                fFailForGood = true;
                EXPECT_EQ(cbLive, cbLiveBefore) << "blocks not given back, " << cAlloc << " allocations";
                if (status == 0) {
                    EXPECT_EQ(sOut, sExpected) << cAlloc << " allocations";
                    EXPECT_EQ(sErr, "");
                    EXPECT_TRUE(!fForGood || cAlloc == cAllocWhole) << cAlloc << " allocations";
                    continue;
                }
                EXPECT_EQ(status, 1) << cAlloc << " allocations";
                EXPECT_EQ(sOut, "") << cAlloc << " allocations";
                EXPECT_EQ(sErr, "switchwhy: out of memory: nothing is reported\n") << cAlloc << " allocations";
            }
        }
    }
}

// Whichever of switchto's allocations fails, in its census or its wait,
// it ends with one line and exit 1, gives back every block it took, and
// says no switch; with enough memory, the switch and its line.
TEST_F(OutOfMemory, SwitchtoSaysSoWhereverMemoryRunsOut)
{
    const std::string sDesktop = std::string(SimWm_SampleDesktop()) + PlainWindows(20, 0x100) +
                                 "at 1500ms create 0x90 title=\"Quarterly\"\n";
    const std::vector<std::string> rgsArg = {"--wait", "5", "--title", "Quarterly"};
    cbAllocMax = SIZE_MAX;
    Load(sDesktop);
    int status;
    std::string sErr;
    long cAllocBefore = cAllocAsked;
    const std::string sExpected = RunSwitchtoMain(rgsArg, &status, &sErr);
    ASSERT_EQ(status, 0) << sErr;
    ASSERT_EQ(sExpected, "0x00000090  Quarterly\n");
    const long cAllocWhole = cAllocAsked - cAllocBefore;
    for (bool fForGood : {true, false}) {
        for (long cAlloc = 0; cAlloc <= cAllocWhole; cAlloc++) {
            Load(sDesktop);
            cAllocBeforeFailure = cAlloc;
            fFailForGood = fForGood;
            size_t cbLiveBefore = cbLive;
            std::string sOut = RunSwitchtoMain(rgsArg, &status, &sErr);
            cAllocBeforeFailure = -1;
            fFailForGood = true;
            EXPECT_EQ(cbLive, cbLiveBefore) << "blocks not given back, " << cAlloc << " allocations";
            if (status == 0) {
                EXPECT_EQ(sOut, sExpected) << cAlloc << " allocations";
                EXPECT_EQ(sErr, "");
                continue;
            }
            EXPECT_EQ(status, 1) << cAlloc << " allocations";
            EXPECT_EQ(sOut, "") << cAlloc << " allocations";
            EXPECT_EQ(sErr.rfind("switchto: out of memory: ", 0), 0u) << sErr << cAlloc << " allocations";
            EXPECT_EQ(std::count(sErr.begin(), sErr.end(), '\n'), 1) << sErr << cAlloc << " allocations";
            // Before the switch is seen, nothing is switched to.
            if (sErr.find("not reported") == std::string::npos) {
                EXPECT_NE((uintptr_t)GetForegroundWindow(), 0x90u) << sErr << cAlloc << " allocations";
            }
        }
    }
}

}  // namespace
