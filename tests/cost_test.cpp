// The work a run does: exactly the queries that the algorithms prescribe,
// and titles read only for the report, one per window listed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agree.h"
#include "families.h"
#include "inprocess.h"
#include "simwm.h"

void PrintTo(const FamilyKind &kind, std::ostream *pos)
{
    *pos << kind.szName;
}

namespace {

void Load(const FamilyDesktop &desktop)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(desktop.sText, "families", &sError)) << sError;
}

std::string CountLine(size_t cKept)
{
    return "cWindows: " + std::to_string(cKept) + "\n";
}

class Family : public testing::TestWithParam<FamilyKind> {};

TEST_P(Family, CostsWhatItsKindPrescribes)
{
    FamilyDesktop desktop = MakeOneFamilyDesktop(GetParam());
    Load(desktop);
    int status;
    std::string sOut = RunSwitchlistMain(&status);
    EXPECT_EQ(sOut.substr(0, sOut.find('\n') + 1), CountLine(desktop.cKept));
    EXPECT_EQ(SimWm_CallCount(), desktop.cQuery);
}

TEST_P(Family, SwitchwhyAgreesWithSwitchlist)
{
    EXPECT_EQ(SwitchwhyDisagreement(MakeOneFamilyDesktop(GetParam()).sText), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, Family, testing::ValuesIn(rgfamilykind, rgfamilykind + cFamilyKind),
                         [](const testing::TestParamInfo<FamilyKind> &info) {
                             std::string sName = info.param.szName;
                             for (char &ch : sName)
                                 ch = ch == '-' ? '_' : ch;
                             return sName;
                         });

TEST(Cost, MixedDesktopMakesExactlyThePrescribedQueries)
{
    FamilyDesktop desktop = MakeFamilyDesktop(5000, 7);
    Load(desktop);
    int status;
    std::string sOut = RunSwitchlistMain(&status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sOut.substr(0, sOut.find('\n') + 1), CountLine(desktop.cKept));
    EXPECT_EQ(SimWm_CallCount(), desktop.cQuery);
}

// A mixed desktop whose windows belong to cProcess processes, in turn.
std::string WithProcesses(const std::string &sText, size_t cProcess)
{
    std::string sWithProcesses;
    size_t iLine = 0;
    for (size_t iStart = 0, iEnd; (iEnd = sText.find('\n', iStart)) != std::string::npos; iStart = iEnd + 1) {
        std::string sPid = std::to_string(iLine++ % cProcess + 1);
        sWithProcesses += sText.substr(iStart, iEnd - iStart) + " pid=" + sPid + " process=p" + sPid + ".exe\n";
    }
    return sWithProcesses;
}

size_t SwitchwhyQueries(const std::string &sText, const std::vector<std::string> &rgsArg)
{
    std::string sError;
    EXPECT_TRUE(SimWm_LoadText(sText, "families", &sError)) << sError;
    SimWm_KeepLog(false);
    int status;
    RunSwitchwhyMain(rgsArg, &status);
    EXPECT_EQ(status, 0);
    return SimWm_CallCount();
}

// switchwhy makes the queries of the rules that switchlist makes, then five
// for each window (the title as switchlist reads it and as the window
// manager holds it, class, process id, cloaking), three for each process
// (open, name, close) and the owner of each window whose taskbar button its
// pass cannot tell, and no title query beyond those. Where a window is
// costs the table nothing (it shows none of it), and --tsv and --steps three
// queries a window (its style, for its show state, its rectangle, read
// again with the style so that the two are of one moment, and its
// monitor), and once each the foreground window, the monitor's name and
// the virtual desktop manager, which this desktop has not. The table
// of some windows costs what the table of all does; --steps reads every
// window's owner once more, to find the windows each owns.
TEST(Cost, SwitchwhyAddsFiveQueriesPerWindowAndThreePerProcess)
{
    const size_t cProcess = 10;
    FamilyDesktop desktop = MakeFamilyDesktop(5000, 7);
    std::string sText = WithProcesses(desktop.sText, cProcess);
    size_t cFacts = desktop.cQuery - desktop.cKept + 5 * desktop.cWindow + 3 * cProcess + desktop.cTaskbarQuery;
    size_t cTable = cFacts;
    size_t cTsv = cFacts + 3 * desktop.cWindow + 3;
    EXPECT_GT(desktop.cTaskbarQuery, 0u);
    EXPECT_EQ(SwitchwhyQueries(sText, {"--tsv"}), cTsv);
    EXPECT_EQ(SwitchwhyQueries(sText, {}), cTable);
    EXPECT_EQ(SwitchwhyQueries(sText, {"0x10", "p3.exe"}), cTable);
    EXPECT_EQ(SwitchwhyQueries(sText, {"--tsv", "0x10", "p3.exe"}), cTsv);
    size_t cSteps = cTsv - desktop.cTaskbarQuery + desktop.cWindow;
    EXPECT_EQ(SwitchwhyQueries(sText, {"--steps"}), cSteps);
    EXPECT_EQ(SwitchwhyQueries(sText, {"--steps", "0x10"}), cSteps);
}

TEST(Cost, TitlesAreReadOnlyForTheReportOncePerWindowListed)
{
    FamilyDesktop desktop = MakeFamilyDesktop(500, 11);
    Load(desktop);
    int status;
    RunSwitchlistMain(&status);
    std::vector<std::string> rgsLog = SimWm_Log();
    size_t iFirstTitle = 0;
    while (iFirstTitle < rgsLog.size() && rgsLog[iFirstTitle].rfind("GetWindowTextA", 0) != 0)
        iFirstTitle++;
    ASSERT_EQ(rgsLog.size() - iFirstTitle, desktop.cKept);
    for (size_t i = iFirstTitle; i < rgsLog.size(); i++)
        EXPECT_EQ(rgsLog[i].rfind("GetWindowTextA", 0), 0u) << "call " << i << ": " << rgsLog[i];
}

}  // namespace
