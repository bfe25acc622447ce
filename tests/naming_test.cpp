// The windows a user names on switchwhy's command line: which forms name a
// handle, which are text, and how text is found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inprocess.h"
#include "simwm.h"
#include "tsv.h"

namespace {

// Windows whose handles use every hexadecimal digit, and titles that hold
// what looks like a handle, letters in both cases and the characters on
// either side of the letters in ASCII.
const char szDesktop[] = "window 0xab title=\"one\"\n"
                         "window 0xf0 title=\"two\"\n"
                         "window 0x1234567 title=\"three\"\n"
                         "window 0x89abcdef title=\"four\"\n"
                         "window 0x20 title=\"plain\"\n"
                         "window 0x30 title=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"\n"
                         "window 0x40 title=\"abcdefghijklmnopqrstuvwxyz\"\n"
                         "window 0x50 title=\"0x99\"\n"
                         "window 0x61 title=\"@\"\nwindow 0x62 title=\"[\"\nwindow 0x63 title=\"`\"\n"
                         "window 0x64 title=\"{\"\n"
                         "window 0x70 title=\"has 0X20, 1x20, 0x and --\"\n"
                         "window 0x9 title=\"nine\"\nwindow 0x10 title=\"sixteen\"\n"
                         "window 0xffffffff title=\"last\"\n";

struct NameCase {
    const char *szName;
    std::vector<std::string> rgsArg;
    std::vector<std::string> rgsHwnd;  // the rows shown; none: no window matches
};

void PrintTo(const NameCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const NameCase rgname[] = {
    {"LowercaseHexDigits", {"0xab"}, {"0x000000ab"}},
    {"UppercaseHexDigits", {"0xAB"}, {"0x000000ab"}},
    {"HexDigitsAboveNine", {"0xf0"}, {"0x000000f0"}},
    {"LeadingZeros", {"0x000000ab"}, {"0x000000ab"}},
    {"DigitsZeroToSeven", {"0x01234567"}, {"0x01234567"}},
    {"DigitsEightToF", {"0x89abcdef"}, {"0x89abcdef"}},
    {"DigitsEightToFInCapitals", {"0x89ABCDEF"}, {"0x89abcdef"}},
    // A capital X too is a handle.
    {"CapitalX", {"0X20"}, {"0x00000020"}},
    {"CapitalXAndCapitalDigits", {"0X89ABCDEF"}, {"0x89abcdef"}},
    // Not handles, so text: found in a title, not as window 0x20.
    {"OtherFirstDigitIsText", {"1x20"}, {"0x00000070"}},
    {"PrefixAloneIsText", {"0x"}, {"0x00000050", "0x00000070"}},
    // A handle of no window is not looked for as text as well.
    {"HandleOfNoWindowIsNoText", {"0x99"}, {}},
    {"LowercaseFindsBothCases", {"abcdefghijklmnopqrstuvwxyz"}, {"0x00000030", "0x00000040"}},
    {"UppercaseFindsBothCases", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {"0x00000030", "0x00000040"}},
    {"LastLetterInCapitals", {"Z"}, {"0x00000030", "0x00000040"}},
    {"LastLetterInSmall", {"z"}, {"0x00000030", "0x00000040"}},
    {"FirstLetter", {"A"}, {"0x00000020", "0x00000030", "0x00000040", "0x00000070", "0xffffffff"}},
    {"AtSignIsNoLetter", {"@"}, {"0x00000061"}},
    {"BracketIsNoLetter", {"["}, {"0x00000062"}},
    {"BackquoteIsNoLetter", {"`"}, {"0x00000063"}},
    {"BraceIsNoLetter", {"{"}, {"0x00000064"}},
    {"DoubleDashAfterTheEndOfOptions", {"--", "--"}, {"0x00000070"}},
    // Decimal digits, as PowerShell prints a handle, name the window that
    // has it; past 32 bits they are text, never wrapped round to a handle
    // (4294967305 would be 9, and 2^64 + 16 16).
    {"DecimalOfOneDigit", {"9"}, {"0x00000009"}},
    {"DecimalOfTwoDigits", {"16"}, {"0x00000010"}},
    {"DecimalOfTheLastHandle", {"4294967295"}, {"0xffffffff"}},
    {"DecimalPastThirtyTwoBitsIsText", {"4294967305"}, {}},
    {"DecimalPastSixtyFourBitsIsText", {"18446744073709551632"}, {}},
    // The first window enumerated is named by its decimal as any other.
    {"DecimalOfTheFirstWindow", {"171"}, {"0x000000ab"}},
};

class Name : public testing::TestWithParam<NameCase> {};

TEST_P(Name, ShowsTheRowsOfTheWindowsItNames)
{
    const NameCase &name = GetParam();
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(szDesktop, "desktop", &sError)) << sError;
    std::vector<std::string> rgsArg = {"--tsv"};
    rgsArg.insert(rgsArg.end(), name.rgsArg.begin(), name.rgsArg.end());
    int status;
    std::string sErr;
    std::string sOut = RunSwitchwhyMain(rgsArg, &status, &sErr);
    if (name.rgsHwnd.empty()) {
        EXPECT_EQ(status, 3);
        EXPECT_EQ(sOut, "");
        EXPECT_EQ(sErr.rfind("switchwhy: no window matches '", 0), 0u) << sErr;
        return;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sErr, "");
    std::vector<std::string> rgsHwnd;
    for (size_t i = sOut.find('\n') + 1; i < sOut.size(); i = sOut.find('\n', i) + 1)
        rgsHwnd.push_back(sOut.substr(i, 10));
    EXPECT_EQ(rgsHwnd, name.rgsHwnd);
}

INSTANTIATE_TEST_SUITE_P(Desktop, Name, testing::ValuesIn(rgname),
                         [](const testing::TestParamInfo<NameCase> &info) { return info.param.szName; });

}  // namespace
