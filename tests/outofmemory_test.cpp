// The program run in this process with a window table that cannot grow past
// its first 261 handles (failalloc.cpp): the census stops at the window that
// did not fit, and the report then reads only the titles of those kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inprocess.h"
#include "simwm.h"

namespace {

TEST(OutOfMemory, CensusAsksNothingAfterTheWindowThatDidNotFit)
{
    std::string sDesktop;
    for (int i = 1; i <= 300; i++)
        sDesktop += "window " + std::to_string(i) + "\n";
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;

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

}  // namespace
