// The eligibility test and the owner walk, decided on small desktops.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "agree.h"
#include "simwm.h"
#include "switcher.h"

namespace {

// Checks IsSwitcherWindow and GetSwitcherOwner against simulated desktops written as text. A test
// loads its desktop, turns numeric handles into window handles with SimWm_Hwnd, and compares the
// answer with a table entry or a fixed value. The loaded desktop is state shared with the
// functions under test, so Load must come before any call to them. The QueryOrder tests also
// compare the complete query log, so they pin the order and number of window manager calls as well
// as the answer. The Change cases alter a window just before a named query, which makes them
// depend on that same order.
void Load(const std::string &sDesktop)
{
    std::string sError;
    // A failed ASSERT leaves only this void function: the calling test runs on, so one bad desktop
    // line may be followed by further failures. The loader's message is printed with the first.
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
}

struct DecisionCase {
    // Also the last part of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char *szName;
    // One window to a line. A line may name an owner or pop-up that a later line defines, as 0x20
    // names 0x10 in the owned cases.
    const char *szDesktop;
    // Windows left out of this list are not checked by MatchesTheSwitcher.
    std::vector<std::pair<uint32_t, int>> rgexpected;  // handle, IsSwitcherWindow
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// DecisionCase. Without it a failure would print the bytes of the struct.
void PrintTo(const DecisionCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

// Bit 0x80 marks a tool window and 0x40000 an app window; 0xfffbff7f is every bit except those
// two. In AppWindowInTheMiddleStopsTheClimb, 0x30 climbs to 0x20 and no further, and the pop-up of
// 0x20 is 0x30, so 0x30 is listed and 0x20 is not; 0x10 stands alone and is listed too. A family
// can also end with no entry: in EmptyOwnerIsStillClimbed, 0x20 gives way to 0x10, which then
// fails its own area test.
const DecisionCase rgdecision[] = {
    {"PlainWindow", "window 0x10", {{0x10, 1}}},
    {"NullHandle", "window 0x10", {{0, 0}}},
    {"Hidden", "window 0x10 hidden", {{0x10, 0}}},
    {"ToolWindow", "window 0x10 exstyle=0x80", {{0x10, 0}}},
    {"ToolWindowThatIsAlsoAppWindow", "window 0x10 exstyle=0x40080", {{0x10, 0}}},
    {"OtherExStyleBitsDoNotMatter", "window 0x10 exstyle=0xfffbff7f", {{0x10, 1}}},
    {"ZeroWidth", "window 0x10 rect=10,10,10,50", {{0x10, 0}}},
    {"ZeroHeight", "window 0x10 rect=10,10,50,10", {{0x10, 0}}},
    {"InvertedRect", "window 0x10 rect=50,50,10,10", {{0x10, 0}}},
    {"OnePixel", "window 0x10 rect=-5,-5,-4,-4", {{0x10, 1}}},
    {"OffScreenStillCounts", "window 0x10 rect=-32000,-32000,-31840,-31972", {{0x10, 1}}},

    // B (0x20) is owned by A (0x10).
    {"ActiveOwnedWindowStandsForItsOwner",
     "window 0x20 owner=0x10\n"
     "window 0x10 popup=0x20",
     {{0x20, 1}, {0x10, 0}}},
    {"ActiveOwnedAppWindowStandsForItself",
     "window 0x20 owner=0x10 exstyle=0x40000\n"
     "window 0x10 popup=0x20",
     {{0x20, 1}, {0x10, 0}}},
    {"InactiveOwnedWindowLeavesItsOwnerListed",
     "window 0x20 owner=0x10\n"
     "window 0x10",
     {{0x20, 0}, {0x10, 1}}},
    {"InactiveOwnedAppWindowIsListedBesideItsOwner",
     "window 0x20 owner=0x10 exstyle=0x40000\n"
     "window 0x10",
     {{0x20, 1}, {0x10, 1}}},
    {"HiddenOwnerIsNotClimbed",
     "window 0x20 owner=0x10\n"
     "window 0x10 hidden",
     {{0x20, 1}, {0x10, 0}}},
    {"ToolOwnerIsNotClimbed",
     "window 0x20 owner=0x10\n"
     "window 0x10 exstyle=0x80",
     {{0x20, 1}, {0x10, 0}}},
    {"OwnedToolWindowIsNotListed",
     "window 0x20 owner=0x10 exstyle=0x80\n"
     "window 0x10",
     {{0x20, 0}, {0x10, 1}}},
    {"EmptyOwnerIsStillClimbed",
     "window 0x20 owner=0x10\n"
     "window 0x10 rect=0,0,0,0",
     {{0x20, 0}, {0x10, 0}}},
    {"HiddenLastActivePopupHidesTheFamily",
     "window 0x20 owner=0x10 hidden\n"
     "window 0x10 popup=0x20",
     {{0x20, 0}, {0x10, 0}}},
    {"ToolLastActivePopupHidesTheFamily",
     "window 0x20 owner=0x10 exstyle=0x80\n"
     "window 0x10 popup=0x20",
     {{0x20, 0}, {0x10, 0}}},
    {"PopupWalkGoesOnThroughAHiddenPopup",
     "window 0x30 owner=0x20\n"
     "window 0x20 owner=0x10 hidden popup=0x30\n"
     "window 0x10 popup=0x20",
     {{0x30, 1}, {0x20, 0}, {0x10, 0}}},

    // C (0x30) owned by B (0x20) owned by A (0x10).
    {"ChainOfThreeStandsForItsTop",
     "window 0x30 owner=0x20\n"
     "window 0x20 owner=0x10 popup=0x30\n"
     "window 0x10 popup=0x30",
     {{0x30, 1}, {0x20, 0}, {0x10, 0}}},
    {"ChainOfThreeWithNothingActiveListsItsTop",
     "window 0x30 owner=0x20\n"
     "window 0x20 owner=0x10\n"
     "window 0x10",
     {{0x30, 0}, {0x20, 0}, {0x10, 1}}},
    {"AppWindowInTheMiddleStopsTheClimb",
     "window 0x30 owner=0x20\n"
     "window 0x20 owner=0x10 exstyle=0x40000 popup=0x30\n"
     "window 0x10",
     {{0x30, 1}, {0x20, 0}, {0x10, 1}}},
    {"ToolWindowInTheMiddleStopsTheClimb",
     "window 0x30 owner=0x20\n"
     "window 0x20 owner=0x10 exstyle=0x80\n"
     "window 0x10",
     {{0x30, 1}, {0x20, 0}, {0x10, 1}}},
    {"MiddleWindowActiveInAChain",
     "window 0x30 owner=0x20\n"
     "window 0x20 owner=0x10\n"
     "window 0x10 popup=0x20",
     {{0x30, 0}, {0x20, 1}, {0x10, 0}}},
};

class Decision : public testing::TestWithParam<DecisionCase> {};

TEST_P(Decision, MatchesTheSwitcher)
{
    const DecisionCase &decision = GetParam();
    Load(decision.szDesktop);
    // EXPECT rather than ASSERT lets the remaining windows of the desktop be checked after a
    // mismatch.
    for (auto [hwnd, fExpected] : decision.rgexpected)
        EXPECT_EQ(IsSwitcherWindow(SimWm_Hwnd(hwnd)), fExpected) << "window 0x" << std::hex << hwnd;
}

// Takes the desktop text itself, without Load. Comparing with an empty string makes a failure
// print the disagreement that was returned.
TEST_P(Decision, SwitchwhyAgreesWithSwitchlist)
{
    EXPECT_EQ(SwitchwhyDisagreement(GetParam().szDesktop), "");
}

INSTANTIATE_TEST_SUITE_P(Desktops, Decision, testing::ValuesIn(rgdecision),
                         [](const testing::TestParamInfo<DecisionCase> &info) { return info.param.szName; });

struct OwnerCase {
    const char *szName;
    const char *szDesktop;
    uint32_t hwnd;
    // The window where the climb ends, before any walk down through pop-ups.
    uint32_t hwndExpected;
};

void PrintTo(const OwnerCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

// The app window bit is tested on the window the climb stands on, the hidden and tool states on
// the owner it would move to. So from 0x30 an app window at 0x20 is reached but not passed, giving
// 0x20, while a hidden 0x20 is not reached at all, giving 0x30.
const OwnerCase rgowner[] = {
    {"UnownedWindowIsItsOwnFamily", "window 0x10", 0x10, 0x10},
    {"ClimbsToTheTopOfAChain", "window 0x30 owner=0x20\nwindow 0x20 owner=0x10\nwindow 0x10", 0x30, 0x10},
    {"StopsAtTheStartingAppWindow", "window 0x20 owner=0x10 exstyle=0x40000\nwindow 0x10", 0x20, 0x20},
    {"StopsAtAnAppWindowOwner",
     "window 0x30 owner=0x20\nwindow 0x20 owner=0x10 exstyle=0x40000\nwindow 0x10", 0x30, 0x20},
    {"StopsBelowAHiddenOwner", "window 0x30 owner=0x20\nwindow 0x20 owner=0x10 hidden\nwindow 0x10", 0x30,
     0x30},
    {"StopsBelowAToolOwner", "window 0x30 owner=0x20\nwindow 0x20 owner=0x10\nwindow 0x10 exstyle=0x80",
     0x30, 0x20},
    {"IgnoresTheStartingWindowsOwnState", "window 0x20 owner=0x10 hidden exstyle=0x80\nwindow 0x10", 0x20,
     0x10},
};

class Owner : public testing::TestWithParam<OwnerCase> {};

TEST_P(Owner, WalkStopsWhereTheFamilyIsRepresented)
{
    const OwnerCase &owner = GetParam();
    Load(owner.szDesktop);
    EXPECT_EQ(GetSwitcherOwner(SimWm_Hwnd(owner.hwnd)), SimWm_Hwnd(owner.hwndExpected));
}

INSTANTIATE_TEST_SUITE_P(Desktops, Owner, testing::ValuesIn(rgowner),
                         [](const testing::TestParamInfo<OwnerCase> &info) { return info.param.szName; });

using Log = std::vector<std::string>;

TEST(QueryOrder, HiddenWindowCostsOneQuery)
{
    Load("window 0x10 hidden");
    EXPECT_EQ(IsSwitcherWindow(SimWm_Hwnd(0x10)), 0);
    EXPECT_EQ(SimWm_Log(), Log{"IsWindowVisible 0x10"});
}

// The style is read twice, first for the tool window bit and again when the owner walk starts. The
// owner comes back as 0 and is still queried before the walk ends. The last active pop-up is the
// window itself, so no query follows it.
TEST(QueryOrder, PlainWindow)
{
    Load("window 0x10");
    EXPECT_EQ(IsSwitcherWindow(SimWm_Hwnd(0x10)), 1);
    // The parentheses around Log keep the preprocessor from splitting the braced list at its
    // commas into extra macro arguments.
    EXPECT_EQ(SimWm_Log(), (Log{"IsWindowVisible 0x10", "GetWindowLongA 0x10", "GetWindowRect 0x10",
                                "IsRectEmpty", "GetWindowLongA 0x10", "GetWindow 0x10", "GetWindowLongA 0",
                                "IsWindowVisible 0", "GetLastActivePopup 0x10"}));
}

// The climb goes from 0x20 to 0x10 and ends at owner 0. The pop-up of 0x10 is 0x20, whose style
// and visibility are then read afresh although both were read at the start. The walk ends on the
// window asked about, so the answer is 1.
TEST(QueryOrder, OwnedPopupWalksUpThenDown)
{
    Load("window 0x20 owner=0x10\nwindow 0x10 popup=0x20");
    EXPECT_EQ(IsSwitcherWindow(SimWm_Hwnd(0x20)), 1);
    EXPECT_EQ(SimWm_Log(),
              (Log{"IsWindowVisible 0x20", "GetWindowLongA 0x20", "GetWindowRect 0x20", "IsRectEmpty",
                   "GetWindowLongA 0x20", "GetWindow 0x20", "GetWindowLongA 0x10", "IsWindowVisible 0x10",
                   "GetWindowLongA 0x10", "GetWindow 0x10", "GetWindowLongA 0", "IsWindowVisible 0",
                   "GetLastActivePopup 0x10", "GetWindowLongA 0x20", "IsWindowVisible 0x20"}));
}

// The walk down stops at the first visible pop-up that is not a tool window,
// whatever its other bits: an app window pop-up ends it at once.
TEST(QueryOrder, VisibleAppWindowPopupEndsTheWalkDown)
{
    Load("window 0x20 owner=0x10 exstyle=0x40000\nwindow 0x10 popup=0x20");
    // The walk ends on 0x20, which is not the window asked about, hence 0.
    EXPECT_EQ(IsSwitcherWindow(SimWm_Hwnd(0x10)), 0);
    EXPECT_EQ(SimWm_Log(), (Log{"IsWindowVisible 0x10", "GetWindowLongA 0x10", "GetWindowRect 0x10",
                                "IsRectEmpty", "GetWindowLongA 0x10", "GetWindow 0x10", "GetWindowLongA 0",
                                "IsWindowVisible 0", "GetLastActivePopup 0x10", "GetWindowLongA 0x20",
                                "IsWindowVisible 0x20"}));
}

TEST(QueryOrder, ToolWindowStopsAfterItsStyle)
{
    Load("window 0x10 exstyle=0x80");
    EXPECT_EQ(IsSwitcherWindow(SimWm_Hwnd(0x10)), 0);
    EXPECT_EQ(SimWm_Log(), (Log{"IsWindowVisible 0x10", "GetWindowLongA 0x10"}));
}

TEST(QueryOrder, EmptyWindowStopsAfterItsRectangle)
{
    Load("window 0x10 rect=0,0,0,0");
    EXPECT_EQ(IsSwitcherWindow(SimWm_Hwnd(0x10)), 0);
    EXPECT_EQ(SimWm_Log(), (Log{"IsWindowVisible 0x10", "GetWindowLongA 0x10", "GetWindowRect 0x10",
                                "IsRectEmpty"}));
}

// Windows that change while they are being tested: the answer reflects the
// moment of each query, and the test always ends.
struct ChangeCase {
    const char *szName;
    const char *szDesktop;
    uint32_t hwnd;
    int fExpected;
};

void PrintTo(const ChangeCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

// A change takes effect just before the query it names. Destroying 0x20 before GetLastActivePopup
// makes 0x10 its own pop-up, so 0x10 is listed; destroying it one step later, before
// IsWindowVisible 0x20, leaves the walk already past 0x10, so the answer is 0. Reordering queries
// in the tested code can therefore change these results.
const ChangeCase rgchange[] = {
    {"DestroyedBeforeItsRectangleIsNotKept", "window 0x10\nbefore GetWindowRect 0x10 destroy 0x10", 0x10, 0},
    {"HiddenAfterItsVisibilityStillCounts", "window 0x10\nbefore GetWindowRect 0x10 set 0x10 hidden", 0x10, 1},
    // The owner, and with it the window, goes: the walk ends at the window,
    // whose last active pop-up then reads as itself.
    {"OwnerDestroyedDuringTheClimbEndsTheWalkBelowIt",
     "window 0x20 owner=0x10\nwindow 0x10 popup=0x20\nbefore IsWindowVisible 0x10 destroy 0x10", 0x20, 1},
    {"PopupDestroyedDuringTheWalkDown",
     "window 0x20 owner=0x10\nwindow 0x10 popup=0x20\nbefore GetLastActivePopup 0x10 destroy 0x20", 0x10, 1},
    {"PopupDestroyedAfterItWasNamed",
     "window 0x20 owner=0x10\nwindow 0x10 popup=0x20\nbefore IsWindowVisible 0x20 destroy 0x20", 0x10, 0},
    {"PopupHiddenAfterItWasNamedIsWalkedThrough",
     "window 0x20 owner=0x10\nwindow 0x10 popup=0x20\nbefore IsWindowVisible 0x20 set 0x20 hidden", 0x10, 0},
    {"OwnerHiddenBeforeTheClimbReachesIt",
     "window 0x20 owner=0x10\nwindow 0x10 popup=0x20\nbefore IsWindowVisible 0x10 set 0x10 hidden", 0x20, 1},
    {"PopupActivatedDuringTheTest",
     "window 0x20 owner=0x10\nwindow 0x10\nbefore GetLastActivePopup 0x10 set 0x10 popup=0x20", 0x20, 1},
};

class Change : public testing::TestWithParam<ChangeCase> {};

TEST_P(Change, AnswerReflectsTheMomentOfEachQuery)
{
    const ChangeCase &change = GetParam();
    Load(change.szDesktop);
    EXPECT_EQ(IsSwitcherWindow(SimWm_Hwnd(change.hwnd)), change.fExpected);
}

INSTANTIATE_TEST_SUITE_P(Desktops, Change, testing::ValuesIn(rgchange),
                         [](const testing::TestParamInfo<ChangeCase> &info) { return info.param.szName; });

// The window is gone when its rectangle is asked for, yet IsRectEmpty is still called and the
// answer is 0. The log shows that this call is not skipped and that the owner walk never starts.
TEST(QueryOrder, DestroyedWindowStillHasItsRectangleTested)
{
    Load("window 0x10\nbefore GetWindowRect 0x10 destroy 0x10");
    EXPECT_EQ(IsSwitcherWindow(SimWm_Hwnd(0x10)), 0);
    EXPECT_EQ(SimWm_Log(), (Log{"IsWindowVisible 0x10", "GetWindowLongA 0x10", "GetWindowRect 0x10",
                                "IsRectEmpty"}));
}

}  // namespace
