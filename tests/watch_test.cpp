// switchwhy --watch on simwm's timeline, where the clock moves only while
// the program waits: each kind of change and its line, to the millisecond;
// what only an event catches and what only the poll does; windows named;
// the records for scripts; how it stops; and that a long watch holds no
// more than a short one.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include <string>
#include <vector>

#include "failalloc.h"
#include "inprocess.h"
#include "look.h"
#include "simwm.h"

namespace {

struct Outcome {
    int status;
    std::string sOut;
    std::string sErr;
};

Outcome Watch(const std::string &sDesktop, const std::vector<std::string> &rgsArg)
{
    cbAllocMax = SIZE_MAX;
    std::string sError;
    EXPECT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
    Outcome outcome;
    std::vector<std::string> rgsWatch = {"--watch"};
    rgsWatch.insert(rgsWatch.end(), rgsArg.begin(), rgsArg.end());
    outcome.sOut = RunSwitchwhyMain(rgsWatch, &outcome.status, &outcome.sErr);
    return outcome;
}

size_t CountCalls(const char *szCall)
{
    size_t c = 0;
    for (const std::string &s : SimWm_Log())
        c += s.rfind(szCall, 0) == 0;
    return c;
}

// When the watch began to wait, and how many calls it had made by then.
struct Waiting {
    uint64_t ms;
    size_t cCalls;
};

void NoteWaiting(void *pv, uint32_t)
{
    ((std::vector<Waiting> *)pv)->push_back(Waiting{SimWm_Milliseconds(), SimWm_CallCount()});
}

// The watch on the desktop, each of its waits noted.
std::string WatchNotingWaits(const std::string &sDesktop, const std::vector<std::string> &rgsArg,
                             std::vector<Waiting> *prgwaiting)
{
    std::string sError;
    cbAllocMax = SIZE_MAX;
    EXPECT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
    SimWm_OnWait(NoteWaiting, prgwaiting);
    int status;
    std::string sOut = RunSwitchwhyMain(rgsArg, &status);
    SimWm_OnWait(nullptr, nullptr);
    EXPECT_EQ(status, 0);
    return sOut;
}

// The index in the log of the first call named so that a run of the watch
// noting its waits made once it began to wait at msFrom or later.
size_t ICallAfter(const std::vector<Waiting> &rgwaiting, uint64_t msFrom, const std::string &sCall)
{
    size_t cCalls = SIZE_MAX;
    for (const Waiting &waiting : rgwaiting) {
        if (waiting.ms >= msFrom && cCalls == SIZE_MAX)
            cCalls = waiting.cCalls;
    }
    std::vector<std::string> rgsLog = SimWm_Log();
    for (size_t i = cCalls; i < rgsLog.size(); i++) {
        if (rgsLog[i] == sCall)
            return i;
    }
    ADD_FAILURE() << sCall << " after " << msFrom << " ms";
    return 0;
}

// The calls of the first look a run of the watch noting its waits made
// after it began to wait at msFrom or later: those between that wait and
// the next one after which it had made more.
std::vector<std::string> CallsOfTheLookAfter(const std::vector<Waiting> &rgwaiting, uint64_t msFrom)
{
    std::vector<std::string> rgsLog = SimWm_Log();
    for (size_t i = 0; i + 1 < rgwaiting.size(); i++) {
        if (rgwaiting[i].ms >= msFrom && rgwaiting[i + 1].cCalls > rgwaiting[i].cCalls)
            return std::vector<std::string>(rgsLog.begin() + (long)rgwaiting[i].cCalls,
                                            rgsLog.begin() + (long)rgwaiting[i + 1].cCalls);
    }
    ADD_FAILURE() << "no look after " << msFrom << " ms";
    return {};
}

// Two listed windows, A and B, and what changes at so many milliseconds,
// off the poll's beat of 250: a change an event announces is seen once its
// burst is over, 5 ms later, one that none announces at the next poll.
const char szAB[] = "window 0x10 title=\"A\"\nwindow 0x20 title=\"B\"\n";
const char szListedAB[] = "12:00:00.000  0x00000010  listed at 0  A\n12:00:00.000  0x00000020  listed at 1  B\n";

struct ChangeCase {
    const char *szName;
    std::string sLines;  // beside A and B
    std::string sChanges;  // the lines after the list as it stands
};

void PrintTo(const ChangeCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const ChangeCase rgchange[] = {
    {"EntersWhenShown", "window 0x30 hidden title=\"C\"\nat 1010ms set 0x30 visible",
     "12:00:01.015  0x00000030  enters at 2  C\n"},
    {"EntersWhenMade", "at 1010ms create 0x30 title=\"C\"", "12:00:01.015  0x00000030  enters at 0  C\n"},
    // Seen hidden, a window waits 150 ms to be seen gone, as one closed is
    // hidden first.
    {"LeavesWhenHidden", "at 1010ms set 0x20 hidden", "12:00:01.165  0x00000020  leaves: hidden  B\n"},
    {"LeavesAsAToolWindowAtThePoll", "at 1010ms set 0x20 exstyle=0x80",
     "12:00:01.250  0x00000020  leaves: tool window  B\n"},
    {"LeavesWithNoAreaAtThePoll", "at 1010ms set 0x20 rect=0,0,0,0", "12:00:01.250  0x00000020  leaves: no area  B\n"},
    {"LeavesShownAsItsDialog", "at 1010ms create 0x30 owner=0x20 title=\"D\"\nat 1010ms activate 0x30",
     "12:00:01.015  0x00000030  enters at 0  D\n12:00:01.015  0x00000020  leaves: shown as 0x00000030  B\n"},
    {"ComesBackWhenItsDialogGoes",
     "window 0x30 owner=0x20 title=\"D\"\nat 1010ms activate 0x30\nat 1510ms destroy 0x30",
     "12:00:01.015  0x00000030  enters at 0  D\n12:00:01.015  0x00000020  leaves: shown as 0x00000030  B\n"
     "12:00:01.515  0x00000030  leaves: gone  D\n12:00:01.515  0x00000020  enters at 0  B\n"},
    {"LeavesWithNoEntryAtThePoll", "window 0x30 owner=0x20 hidden title=\"D\"\nat 1010ms set 0x20 popup=0x30",
     "12:00:01.250  0x00000020  leaves: no entry: ends on 0x00000030  B\n"},
    {"LeavesWhenDestroyed", "at 1010ms destroy 0x20", "12:00:01.015  0x00000020  leaves: gone  B\n"},
    {"HiddenAndShownAgain", "at 1010ms set 0x20 hidden\nat 1510ms set 0x20 visible",
     "12:00:01.165  0x00000020  leaves: hidden  B\n12:00:01.515  0x00000020  enters at 1  B\n"},
    {"Retitled", "at 1010ms set 0x20 title=\"B\\u00e9\"", "12:00:01.015  0x00000020  retitled  B\xe9\n"},
    {"CloakedAndUncloaked", "at 1010ms set 0x20 cloaked=shell\nat 1510ms set 0x20 cloaked=no",
     "12:00:01.015  0x00000020  cloaked shell  B\n12:00:01.515  0x00000020  cloaked no  B\n"},
    {"OrderAloneIsNoLine", "at 1010ms activate 0x20", ""},
    // A platform that says only that windows were made and focused, as
    // Wine 8: the focus, which comes to a window's client area, is its
    // activation.
    {"ActivationSeenByItsFocusAlone", "winevents create,focus\nwindow 0x30 owner=0x20 title=\"D\"\nat 1010ms activate 0x30",
     "12:00:01.015  0x00000030  enters at 0  D\n12:00:01.015  0x00000020  leaves: shown as 0x00000030  B\n"},
    {"TitleOfAWindowNotListedIsNoLine", "window 0x30 hidden\nat 1010ms set 0x30 title=\"X\"", ""},
    // A window that goes while it is first read was never in the list: a
    // window made, or shown, and destroyed before its title is read.
    {"MadeAndGoneAsItIsReadIsNoLine", "at 1010ms create 0x30 title=\"C\"\nbefore GetWindowTextW 0x30 destroy 0x30", ""},
    {"ShownAndGoneAsItIsReadIsNoLine",
     "window 0x30 hidden title=\"C\"\nat 1010ms set 0x30 visible\nbefore GetWindowTextW 0x30 destroy 0x30", ""},
    // A title cut back to what it began with is a new title all the same;
    // a title longer than switchlist's is written as switchlist's, whole.
    {"RetitledToTheStartOfItself", "at 1010ms set 0x20 title=\"\"", "12:00:01.015  0x00000020  retitled\n"},
    {"RetitledAtLength", "at 1010ms set 0x20 title=\"" + std::string(300, 'x') + "\"",
     "12:00:01.015  0x00000020  retitled  " + std::string(255, 'x') + "\n"},
    // Without events (a platform that sends few), the poll still sees it.
    {"TitleWithoutEventsAtThePoll", "winevents none\nat 1010ms set 0x20 title=\"B2\"",
     "12:00:01.250  0x00000020  retitled  B2\n"},
};

class Change : public testing::TestWithParam<ChangeCase> {};

TEST_P(Change, IsALineAsItHappens)
{
    Outcome outcome = Watch(std::string(szAB) + GetParam().sLines + "\n", {"--for", "2"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.sErr, "");
    EXPECT_EQ(outcome.sOut, szListedAB + GetParam().sChanges);
    EXPECT_EQ(SimWm_Milliseconds(), 2000u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Change, testing::ValuesIn(rgchange),
                         [](const testing::TestParamInfo<ChangeCase> &info) { return info.param.szName; });

// The lines of one look, of whole desktops: a title before the cloaking, of
// the list and of a window named; a window there before that comes to
// match a name appears; names as text and as a handle, in either order, are
// each watched; a family whose entry leaves the list is said to have none
// by the name of its owner; a dialog hidden (which activates its owner),
// whose lines wait to see whether it goes, has its owner's entry back after
// it, with it, and so where only the owner's activation is announced, as
// it comes a little after the hide, and the poll reads the owner again
// meanwhile; two names of one
// window watch it once.
struct LookCase {
    const char *szName;
    std::string sDesktop;
    std::vector<std::string> rgsArg;
    std::string sOut;
};

void PrintTo(const LookCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const char szDialogOfB[] = "window 0x30 owner=0x20 title=\"D\"\nwindow 0x20 popup=0x30 title=\"B\"\n";

const LookCase rglook[] = {
    {"TitleBeforeCloaking", std::string(szAB) + "at 1010ms set 0x20 title=\"B2\" cloaked=app\n", {},
     std::string(szListedAB) + "12:00:01.015  0x00000020  retitled  B2\n12:00:01.015  0x00000020  cloaked app  B2\n"},
    {"TitleBeforeCloakingOfAWindowNamed", std::string(szAB) + "at 1010ms set 0x20 title=\"B2\" cloaked=app\n", {"B"},
     "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n"
     "12:00:01.015  0x00000020  retitled  B2\n12:00:01.015  0x00000020  cloaked now app  B2\n"},
    {"WindowThatComesToMatchAppears", std::string(szAB) + "window 0x30 title=\"X\"\nat 1010ms set 0x30 title=\"later\"\n",
     {"later"}, "12:00:01.015  0x00000030  appears: listed at 2, taskbar yes, cloaked no  later\n"},
    {"NamesAsTextThenAsAHandle", std::string(szAB) + "at 1010ms create 0x30 title=\"later one\"\n", {"later", "0x10"},
     "12:00:00.000  0x00000010  is listed at 0, taskbar yes, cloaked no  A\n"
     "12:00:01.015  0x00000030  appears: listed at 0, taskbar yes, cloaked no  later one\n"},
    {"NamesAsAHandleThenAsText", std::string(szAB) + "at 1010ms create 0x30 title=\"later one\"\n", {"0x10", "later"},
     "12:00:00.000  0x00000010  is listed at 0, taskbar yes, cloaked no  A\n"
     "12:00:01.015  0x00000030  appears: listed at 0, taskbar yes, cloaked no  later one\n"},
    {"EntryOfAWindowNamedLeavesTheList", std::string(szDialogOfB) + "at 1010ms set 0x30 exstyle=0x80\n", {"B"},
     "12:00:00.000  0x00000020  is shown as 0x00000030, taskbar yes, cloaked no  B\n"
     "12:00:01.250  0x00000020  now no entry: ends on 0x00000030  B\n"},
    {"EntryOfAWindowNamedComesBack", std::string(szDialogOfB) + "at 1010ms set 0x30 exstyle=0x80\nat 1510ms set 0x30 exstyle=0\n",
     {"B"},
     "12:00:00.000  0x00000020  is shown as 0x00000030, taskbar yes, cloaked no  B\n"
     "12:00:01.250  0x00000020  now no entry: ends on 0x00000030  B\n"
     "12:00:01.750  0x00000020  now shown as 0x00000030  B\n"},
    {"EntryBackAsItsDialogIsHidden", std::string(szDialogOfB) + "at 1010ms set 0x30 hidden\nat 1010ms activate 0x20\n", {},
     "12:00:00.000  0x00000030  listed at 0  D\n"
     "12:00:01.165  0x00000030  leaves: hidden  D\n12:00:01.165  0x00000020  enters at 0  B\n"},
    {"EntryBackAsItsDialogIsHiddenUnannounced",
     std::string("winevents create,focus\n") + szDialogOfB + "at 1010ms set 0x30 hidden\nat 1022ms activate 0x20\n",
     {"--interval", "100"},
     "12:00:00.000  0x00000030  listed at 0  D\n"
     "12:00:01.177  0x00000030  leaves: hidden  D\n12:00:01.177  0x00000020  enters at 0  B\n"},
    {"TwoNamesOfOneWindow", std::string(szAB) + "at 1010ms set 0x20 hidden\n", {"B", "0x20"},
     "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n"
     "12:00:01.165  0x00000020  now hidden  B\n12:00:01.165  0x00000020  taskbar now no  B\n"},
    // The lines held while a hidden window may be being closed, and those
    // that wait with them: said with the window's going as it goes, in the
    // order of the changes, each once, and all of them as the watch ends.
    {"EntryBackAsItsHiddenDialogGoes",
     std::string(szDialogOfB) + "at 1010ms set 0x30 hidden\nat 1010ms activate 0x20\nat 1100ms destroy 0x30\n", {},
     "12:00:00.000  0x00000030  listed at 0  D\n"
     "12:00:01.105  0x00000030  leaves: gone  D\n12:00:01.105  0x00000020  enters at 0  B\n"},
    {"TwoHeldGoneOneAfterTheOther",
     std::string(szAB) + "at 1010ms set 0x10 hidden\nat 1010ms set 0x20 hidden\nat 1100ms destroy 0x20\n"
     "at 1120ms destroy 0x10\n",
     {},
     std::string(szListedAB) + "12:00:01.105  0x00000020  leaves: gone  B\n12:00:01.125  0x00000010  leaves: gone  A\n"},
    {"HeldWhenTheWatchEnds", std::string(szAB) + "at 1950ms set 0x10 hidden\nat 1960ms set 0x20 hidden\n", {},
     std::string(szListedAB) + "12:00:02.000  0x00000010  leaves: hidden  A\n12:00:02.000  0x00000020  leaves: hidden  B\n"},
    // A held apart from a family whose entry goes while held: the family's
    // lines come as the entry goes, A's when its own wait is over.
    {"OtherHeldWhileAnEntryGoes",
     std::string(szDialogOfB) + "window 0x10 title=\"A\"\nat 1010ms set 0x10 hidden\nat 1050ms set 0x30 hidden\n"
     "at 1050ms activate 0x20\nat 1100ms destroy 0x30\n",
     {},
     "12:00:00.000  0x00000030  listed at 0  D\n12:00:00.000  0x00000010  listed at 1  A\n"
     "12:00:01.105  0x00000030  leaves: gone  D\n12:00:01.105  0x00000020  enters at 0  B\n"
     "12:00:01.165  0x00000010  leaves: hidden  A\n"},
    // Mid waits with Leaf, then is hidden in turn while Leaf is held, and
    // Top waits with Mid.
    {"FollowerOfAFollower",
     "window 0x30 owner=0x20 title=\"Leaf\"\nwindow 0x20 owner=0x10 popup=0x30 title=\"Mid\"\n"
     "window 0x10 popup=0x30 title=\"Top\"\nat 1010ms set 0x30 hidden\nat 1010ms activate 0x20\n"
     "at 1020ms set 0x20 hidden\nat 1020ms activate 0x10\n",
     {},
     "12:00:00.000  0x00000030  listed at 0  Leaf\n"
     "12:00:01.025  0x00000030  leaves: hidden  Leaf\n12:00:01.025  0x00000020  enters at 0  Mid\n"
     "12:00:01.175  0x00000020  leaves: hidden  Mid\n12:00:01.175  0x00000010  enters at 0  Top\n"},
    // An owner above its dialog, back as its entry as the dialog is hidden,
    // has its lines held first, and said after the dialog's all the same.
    {"OwnerAboveItsDialogIsSaidAfterIt",
     "window 0x20 popup=0x30 title=\"B\"\nwindow 0x30 owner=0x20 title=\"D\"\nat 1010ms set 0x30 hidden\n"
     "at 1010ms activate 0x20\n",
     {}, "12:00:00.000  0x00000030  listed at 0  D\n"
         "12:00:01.165  0x00000030  leaves: hidden  D\n12:00:01.165  0x00000020  enters at 0  B\n"},
    // Mid's entry waits with Leaf's hide. Top, above Mid, whose entry Mid
    // now is, becomes its own entry as those lines wait (on a platform
    // that announces only shows and hides, so that the order stays): it
    // waits with no follower's lines, and enters at once; Mid's change
    // then says the lines held, Leaf's first.
    {"NoRowWaitsWithTheLinesOfAFollower",
     "winevents show,hide\nwindow 0x10 popup=0x30 title=\"Top\"\nwindow 0x20 owner=0x10 popup=0x30 title=\"Mid\"\n"
     "window 0x30 owner=0x20 title=\"Leaf\"\nat 1010ms set 0x30 hidden\nat 1010ms set 0x20 popup=0x20\n"
     "at 1010ms set 0x10 popup=0x20\nat 1050ms set 0x10 popup=0x10 hidden\nat 1050ms set 0x10 visible\n",
     {"--interval", "3600000"},
     "12:00:00.000  0x00000030  listed at 0  Leaf\n12:00:01.055  0x00000010  enters at 0  Top\n"
     "12:00:01.055  0x00000030  leaves: hidden  Leaf\n12:00:01.055  0x00000020  enters at 0  Mid\n"
     "12:00:01.055  0x00000020  leaves: shown as 0x00000010  Mid\n"},
    // Both named, the owner above its dialog: the owner's lines wait with
    // the dialog's hide, and are said after them.
    {"OwnerAboveItsDialogNamedIsSaidAfterIt",
     "window 0x20 popup=0x30 title=\"B\"\nwindow 0x30 owner=0x20 title=\"D\"\nat 1010ms set 0x30 hidden\n"
     "at 1010ms activate 0x20\n",
     {"B", "D"},
     "12:00:00.000  0x00000020  is shown as 0x00000030, taskbar yes, cloaked no  B\n"
     "12:00:00.000  0x00000030  is listed at 0, taskbar no, cloaked no  D\n"
     "12:00:01.165  0x00000030  now hidden  D\n"
     "12:00:01.165  0x00000020  now listed at 0  B\n12:00:01.165  0x00000020  now the foreground window  B\n"},
    // Named, Leaf and Mid both seen hidden, the second while the first's
    // lines wait: Leaf's first, then Mid's own, then Top's.
    {"FollowerOfAFollowerNamed",
     "window 0x30 owner=0x20 title=\"Leaf\"\nwindow 0x20 owner=0x10 popup=0x30 title=\"Mid\"\n"
     "window 0x10 popup=0x30 title=\"Top\"\nat 1010ms set 0x30 hidden\nat 1010ms activate 0x20\n"
     "at 1020ms set 0x20 hidden\nat 1020ms activate 0x10\n",
     {"Leaf", "Mid", "Top"},
     "12:00:00.000  0x00000030  is listed at 0, taskbar no, cloaked no  Leaf\n"
     "12:00:00.000  0x00000020  is shown as 0x00000030, taskbar no, cloaked no  Mid\n"
     "12:00:00.000  0x00000010  is shown as 0x00000030, taskbar yes, cloaked no  Top\n"
     "12:00:01.025  0x00000030  now hidden  Leaf\n12:00:01.025  0x00000020  now listed at 0  Mid\n"
     "12:00:01.025  0x00000020  now the foreground window  Mid\n12:00:01.025  0x00000010  now shown as 0x00000020  Top\n"
     "12:00:01.175  0x00000020  now hidden  Mid\n12:00:01.175  0x00000020  no longer the foreground window  Mid\n"
     "12:00:01.175  0x00000010  now listed at 0  Top\n12:00:01.175  0x00000010  now the foreground window  Top\n"},
    {"HeldShownAgainThenGone",
     std::string(szAB) + "at 1010ms set 0x10 hidden\nat 1050ms set 0x10 visible\nat 1100ms destroy 0x10\n", {},
     std::string(szListedAB) + "12:00:01.055  0x00000010  leaves: hidden  A\n12:00:01.055  0x00000010  enters at 0  A\n"
     "12:00:01.105  0x00000010  leaves: gone  A\n"},
    {"HeldShownAgainRetitled", std::string(szAB) + "at 1010ms set 0x10 hidden\nat 1050ms set 0x10 title=\"A2\" visible\n",
     {},
     std::string(szListedAB) + "12:00:01.055  0x00000010  leaves: hidden  A\n12:00:01.055  0x00000010  enters at 0  A2\n"},
    {"HeldAndNamedRetitled", std::string(szAB) + "at 1010ms set 0x10 hidden\nat 1050ms set 0x10 title=\"A2\"\n", {"A"},
     "12:00:00.000  0x00000010  is listed at 0, taskbar yes, cloaked no  A\n"
     "12:00:01.055  0x00000010  now hidden  A\n12:00:01.055  0x00000010  taskbar now no  A\n"
     "12:00:01.055  0x00000010  retitled  A2\n"},
    // A family's entry that moves to another window, or to the owner when
    // it is activated: the leave and the enter of one look.
    {"EntryMovesToAnotherDialog",
     "window 0x31 owner=0x20 title=\"D1\"\nwindow 0x32 owner=0x20 title=\"D2\"\nwindow 0x20 popup=0x31 title=\"Owner\"\n"
     "at 1010ms activate 0x32\n",
     {},
     "12:00:00.000  0x00000031  listed at 0  D1\n"
     "12:00:01.015  0x00000032  enters at 0  D2\n12:00:01.015  0x00000031  leaves: shown as 0x00000032  D1\n"},
    {"OwnerGivenTheFocus", std::string(szDialogOfB) + "at 1010ms activate 0x20\n", {},
     "12:00:00.000  0x00000030  listed at 0  D\n"
     "12:00:01.015  0x00000030  leaves: shown as 0x00000020  D\n12:00:01.015  0x00000020  enters at 0  B\n"},
    // The focus alone says the activation, as Wine 8 says it: the dialog
    // left leaves at that look, not at the next census.
    {"OwnerGivenTheFocusAloneAnnounced", std::string("winevents create,focus\n") + szDialogOfB + "at 1010ms activate 0x20\n",
     {"--interval", "3600000"},
     "12:00:00.000  0x00000030  listed at 0  D\n"
     "12:00:01.015  0x00000030  leaves: shown as 0x00000020  D\n12:00:01.015  0x00000020  enters at 0  B\n"},
    // A tool window given the focus, whose own verdict stays, is its
    // owner's last active pop-up: the owner, which asked nothing of it,
    // leaves at that look.
    {"ToolWindowGivenTheFocusAloneAnnounced",
     "winevents create,focus\nwindow 0x30 owner=0x20 exstyle=0x80 title=\"T\"\nwindow 0x20 title=\"B\"\n"
     "at 1010ms activate 0x30\n",
     {"--interval", "3600000"},
     "12:00:00.000  0x00000020  listed at 0  B\n12:00:01.015  0x00000020  leaves: no entry: ends on 0x00000030  B\n"},
    // Decimal digits that are a window's handle name it from then on: once
    // it has gone, a window whose title holds them is not taken for it.
    {"DecimalHandleOfAWindowGoneIsNoText",
     "window 0x10 title=\"v32\"\nwindow 0x20 title=\"B\"\nat 1100ms destroy 0x20\nat 1500ms set 0x10 title=\"v32 again\"\n",
     {"32"}, "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n12:00:01.105  0x00000020  gone  B\n"},
    // Digits that are text until a window made later has them as its
    // handle: the window made appears, and one whose title held them stays
    // watched until it is retitled, which it then no longer matches, the
    // name being a handle.
    {"DecimalHandleOfAWindowMadeLater",
     "window 0x10 title=\"v48\"\nat 1010ms create 0x30 title=\"C\"\nat 1200ms set 0x10 hidden\n"
     "at 1500ms set 0x10 visible title=\"v48 again\"\n", {"48"},
     "12:00:00.000  0x00000010  is listed at 0, taskbar yes, cloaked no  v48\n"
     "12:00:01.015  0x00000030  appears: listed at 0, taskbar yes, cloaked no  C\n"
     "12:00:01.355  0x00000010  now hidden  v48\n12:00:01.355  0x00000010  taskbar now no  v48\n"
     "12:00:01.505  0x00000010  no longer matches  v48 again\n"},
    // A window watched by its title, retitled so that it no longer matches,
    // is said so, and no more is said of it until it matches again; one
    // named by its handle matches whatever its title.
    {"WindowRetitledAwayNoLongerMatches",
     std::string(szAB) + "at 1010ms set 0x20 title=\"C\"\nat 1250ms set 0x20 hidden\nat 1510ms set 0x20 visible title=\"B2\"\n",
     {"B"},
     "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n"
     "12:00:01.015  0x00000020  no longer matches  C\n"
     "12:00:01.515  0x00000020  appears: listed at 1, taskbar yes, cloaked no  B2\n"},
    {"WindowNamedByItsHandleMatchesWhateverItsTitle", std::string(szAB) + "at 1010ms set 0x20 title=\"C\"\n", {"0x20"},
     "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n12:00:01.015  0x00000020  retitled  C\n"},
    {"WindowRetitledAwayFromItsSelectorNoLongerMatches",
     std::string(szAB) + "at 1010ms set 0x20 title=\"zz-later P1-90\"\nat 1510ms set 0x20 title=\"P1-90\"\n",
     {"--title", "zz-later"},
     "12:00:01.015  0x00000020  appears: listed at 1, taskbar yes, cloaked no  zz-later P1-90\n"
     "12:00:01.515  0x00000020  no longer matches  P1-90\n"},
    // A window that comes to meet the selectors is watched from then on.
    {"WindowThatComesToMeetTheSelectorsAppears",
     std::string(szAB) + "at 1010ms create 0x30 class=\"Edit\" title=\"C\"\nat 1500ms set 0x30 title=\"C2\"\n",
     {"--class", "edit", "--exact"},
     "12:00:01.015  0x00000030  appears: listed at 0, taskbar yes, cloaked no  C\n"
     "12:00:01.505  0x00000030  retitled  C2\n"},
    // A process id alone selects by what is read of every window, as text
    // does: the window it selects is shown with its title from the first.
    {"SelectedByItsProcessAlone",
     "window 0x10 title=\"A\" pid=7\nwindow 0x20 title=\"B\" pid=8\nat 1010ms set 0x10 title=\"A2\"\n", {"--pid", "7"},
     "12:00:00.000  0x00000010  is listed at 0, taskbar yes, cloaked no  A\n"
     "12:00:01.015  0x00000010  retitled  A2\n"},
    {"WindowRetitledToMeetTheSelectorsAppears", std::string(szAB) + "at 1010ms set 0x20 title=\"Notes\"\n",
     {"--title", "note", "--pid", "0"},
     "12:00:01.015  0x00000020  appears: listed at 1, taskbar yes, cloaked no  Notes\n"},
    // An owner whose entry comes back as its dialog is hidden, and which
    // goes with its dialog while their lines wait: it was never said to be
    // listed, so nothing is said of it.
    {"OwnerBackAndGoneWithItsDialogWhileHeld",
     "window 0x20 owner=0x10 title=\"Dialog\"\nwindow 0x10 popup=0x20 title=\"Owner\"\n"
     "at 1010ms set 0x10 popup=0x10\nat 1010ms set 0x20 hidden\nat 1100ms destroy 0x10\n",
     {}, "12:00:00.000  0x00000020  listed at 0  Dialog\n12:00:01.105  0x00000020  leaves: gone  Dialog\n"},
    // Mid, an application window, is Owner's entry but not listed itself
    // (Leaf, its dialog, is); Leaf hidden and Mid its own pop-up again, Mid
    // is listed and so Owner shown as it, though only the follow of Mid's
    // change reads Owner again.
    {"OwnerShownAsItsEntryOnceTheEntryIsListed",
     "window 0x30 owner=0x20 title=\"Leaf\"\nwindow 0x20 owner=0x10 exstyle=0x40000 popup=0x30 title=\"Mid\"\n"
     "window 0x10 popup=0x20 title=\"Owner\"\nat 1010ms set 0x20 popup=0x20\nat 1010ms set 0x30 hidden\n",
     {"Owner"},
     "12:00:00.000  0x00000010  is no entry: ends on 0x00000020, taskbar yes, cloaked no  Owner\n"
     "12:00:01.015  0x00000010  now shown as 0x00000020  Owner\n"},
};

class Look : public testing::TestWithParam<LookCase> {};

TEST_P(Look, SaysWhatChangedInItsLines)
{
    std::vector<std::string> rgsArg = {"--for", "2"};
    rgsArg.insert(rgsArg.end(), GetParam().rgsArg.begin(), GetParam().rgsArg.end());
    Outcome outcome = Watch(GetParam().sDesktop, rgsArg);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.sOut, GetParam().sOut);
}

INSTANTIATE_TEST_SUITE_P(Lines, Look, testing::ValuesIn(rglook),
                         [](const testing::TestParamInfo<LookCase> &info) { return info.param.szName; });

// Names that match no window as the watch begins are said on standard
// error, once however long it waits: in one line when none matches, else a
// line each; the watch then says the window that comes to match them.
TEST(Watch, NamesThatMatchNoWindowYetAreSaidOnce)
{
    const struct {
        std::vector<std::string> rgsName;
        const char *szErr;
    } rgcase[] = {
        {{"later"}, "switchwhy: no window matches 'later' yet; the watch waits for it\n"},
        {{"la\tter", "0x40", "lat"},
         "switchwhy: no window matches 'la\\tter', '0x40' or 'lat' yet; the watch waits for them\n"},
        {{"A", "later", "0x40"},
         "switchwhy: no window matches 'later' yet; the watch waits for it\n"
         "switchwhy: no window matches '0x40' yet; the watch waits for it\n"},
        {{"0x10", "0x20"}, ""},
    };
    for (const auto &testCase : rgcase) {
        std::vector<std::string> rgsArg = {"--for", "4", "--tsv"};
        rgsArg.insert(rgsArg.end(), testCase.rgsName.begin(), testCase.rgsName.end());
        Outcome outcome = Watch(std::string(szAB) + "at 3010ms create 0x30 title=\"later one\"\n", rgsArg);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.sErr, testCase.szErr) << testCase.rgsName[0];
        bool fLater = testCase.rgsName[0] != "0x10";
        EXPECT_EQ(outcome.sOut.find("\tappear\t0x00000030\t") != std::string::npos, fLater) << outcome.sOut;
    }
}

// On a full desktop the owner named and its dialog are read in slices of
// their own: the owner's entry leaving the list is said all the same, once,
// when the slice of the dialog finds it.
TEST(Watch, EntryThatLeavesTheListInAnotherSliceIsSaid)
{
    std::string sDesktop = "querytime 100us\nwindow 0x30 owner=0x20 title=\"D\"\n";
    for (int i = 0; i < 300; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W" + std::to_string(i) + "\"\n";
    sDesktop += "window 0x20 popup=0x30 title=\"B\"\nat 1010ms set 0x30 exstyle=0x80\n";
    Outcome outcome = Watch(sDesktop, {"--for", "30", "--interval", "100", "B"});
    EXPECT_EQ(outcome.status, 0);
    // Each line after its time.
    std::vector<std::string> rgsLine;
    for (size_t i = 0; i < outcome.sOut.size(); i = outcome.sOut.find('\n', i) + 1)
        rgsLine.push_back(outcome.sOut.substr(i + 12, outcome.sOut.find('\n', i) - i - 12));
    EXPECT_EQ(rgsLine, (std::vector<std::string>{"  0x00000020  is shown as 0x00000030, taskbar yes, cloaked no  B",
                                                 "  0x00000020  now no entry: ends on 0x00000030  B"}))
        << outcome.sOut;
}

// More windows change in one burst than the news has room for (1,100
// hidden windows shown at once): one census then takes them in, every one
// at once, with nothing said of the rest but what changed, and their lasting
// facts kept; the retitle after it is a look again, not another census.
// It gives back all it took, the census before among them.
TEST(Watch, BurstOfMoreNewsThanItsRoomIsOneCensus)
{
    std::string sDesktop = "window 0x10 title=\"A\" pid=1 process=\"a.exe\" class=\"K\"\n";
    for (int i = 0; i < 1100; i++)
        sDesktop += "window " + std::to_string(0x1000 + i) + " hidden pid=2 process=\"b.exe\" class=\"C\" title=\"W" +
                    std::to_string(i) + "\"\n";
    for (int i = 0; i < 1100; i++)
        sDesktop += "at 1010ms set " + std::to_string(0x1000 + i) + " visible\n";
    sDesktop += "at 1510ms set 0x10 title=\"A2\"\n";
    size_t cbLiveBefore = cbLive;
    Outcome outcome = Watch(sDesktop, {"--tsv", "--for", "2", "--interval", "3600000"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(cbLive, cbLiveBefore) << "blocks it did not give back";
    // The records, each up to where the window is.
    std::vector<std::string> rgsLine;
    for (size_t i = outcome.sOut.find('\n') + 1; i > 0 && i < outcome.sOut.size(); i = outcome.sOut.find('\n', i) + 1) {
        std::string sLine = outcome.sOut.substr(i, outcome.sOut.find('\n', i) - i);
        size_t ich = 0;
        for (int iTab = 0; iTab < 14 && ich != std::string::npos; iTab++)
            ich = sLine.find('\t', ich + (iTab > 0));
        rgsLine.push_back(sLine.substr(0, ich));
    }
    ASSERT_EQ(rgsLine.size(), 1102u);
    EXPECT_EQ(rgsLine[0], "2026-12-20T12:00:00.000\tlisted\t0x00000010\t0\tlisted\t0x00000010\t0x00000010\tno\t1\ta.exe\tK\tA\tyes\t");
    for (int i = 0; i < 1100; i++) {
        char szHwnd[16];
        snprintf(szHwnd, sizeof szHwnd, "0x%08x", 0x1000 + i);
        EXPECT_EQ(rgsLine[1 + i], std::string("2026-12-20T12:00:01.015\tenter\t") + szHwnd + "\t" + std::to_string(i + 1) +
                                      "\tlisted\t" + szHwnd + "\t" + szHwnd + "\tno\t2\tb.exe\tC\tW" + std::to_string(i) +
                                      "\tyes\t")
            << i;
    }
    EXPECT_EQ(rgsLine[1101], "2026-12-20T12:00:01.515\ttitle\t0x00000010\t0\tlisted\t0x00000010\t0x00000010\tno\t1\ta.exe\tK\tA2\tyes\t");
    EXPECT_EQ(CountCalls("EnumWindows"), 2u);
    EXPECT_EQ(CountCalls("GetClassNameW"), 1101u);
    EXPECT_EQ(CountCalls("OpenProcess"), 2u);
}

// A window named by a title it no longer has is watched all the same
// after a census of every window (here one of more news than its room).
// A burst that fills the room of the news exactly is one look (no census
// but the first); one news more is a census.
TEST(Watch, BurstThatFillsTheRoomOfTheNewsIsOneLook)
{
    for (int cShown : {cnewsMax, cnewsMax + 1}) {
        std::string sDesktop;
        for (int i = 0; i < cShown; i++)
            sDesktop += "window " + std::to_string(0x1000 + i) + " hidden title=\"W\"\n";
        for (int i = 0; i < cShown; i++)
            sDesktop += "at 1010ms set " + std::to_string(0x1000 + i) + " visible\n";
        Outcome outcome = Watch(sDesktop, {"--for", "2", "--interval", "3600000"});
        EXPECT_EQ(std::count(outcome.sOut.begin(), outcome.sOut.end(), '\n'), cShown);
        EXPECT_EQ(CountCalls("EnumWindows"), cShown > cnewsMax ? 2u : 1u) << cShown;
    }
}

// After the census of a burst too big for the news, the records of --json
// still carry each window's class, and a window that goes is said as it
// was, titled.
TEST(Watch, RecordsAfterTheCensusOfABurstAreWhole)
{
    std::string sDesktop = "window 0x10 title=\"A\" class=\"K\"\nwindow 0x20 title=\"B\" class=\"L\"\n";
    for (int i = 0; i < 1100; i++)
        sDesktop += "window " + std::to_string(0x1000 + i) + " hidden title=\"W\"\n";
    for (int i = 0; i < 1100; i++)
        sDesktop += "at 1010ms set " + std::to_string(0x1000 + i) + " visible\n";
    sDesktop += "at 1510ms set 0x10 title=\"A2\"\nat 1600ms destroy 0x20\n";
    Outcome outcome = Watch(sDesktop, {"--json", "--for", "2", "--interval", "3600000"});
    std::vector<std::string> rgsRecord;
    std::istringstream is(outcome.sOut);
    for (std::string s; std::getline(is, s);) {
        if (s.find("\"time\": \"2026-12-20T12:00:01.5") != std::string::npos ||
            s.find("\"time\": \"2026-12-20T12:00:01.6") != std::string::npos)
            rgsRecord.push_back(s.substr(s.find("\"change\""), s.find(", \"taskbar\"") - s.find("\"change\"")));
    }
    EXPECT_EQ(rgsRecord, (std::vector<std::string>{
                             "\"change\": \"title\", \"hwnd\": \"0x00000010\", \"position\": 0, \"why\": \"listed\", "
                             "\"entry\": \"0x00000010\", \"owner\": \"0x00000010\", \"cloaked\": \"no\", \"pid\": 0, "
                             "\"process\": null, \"class\": \"K\", \"title\": \"A2\"",
                             "\"change\": \"gone\", \"hwnd\": \"0x00000020\", \"position\": 1, \"why\": \"listed\", "
                             "\"entry\": \"0x00000020\", \"owner\": \"0x00000020\", \"cloaked\": \"no\", \"pid\": 0, "
                             "\"process\": null, \"class\": \"L\", \"title\": \"B\""}))
        << outcome.sOut.substr(0, 2000);
}

TEST(Watch, WindowNamedStaysWatchedThroughACensus)
{
    std::string sDesktop = "window 0x30 title=\"later\"\n";
    for (int i = 0; i < 1100; i++)
        sDesktop += "window " + std::to_string(0x1000 + i) + " hidden title=\"W\"\n";
    sDesktop += "at 1010ms set 0x30 title=\"later, renamed\"\n";
    for (int i = 0; i < 1100; i++)
        sDesktop += "at 1510ms set " + std::to_string(0x1000 + i) + " visible\n";
    sDesktop += "at 2010ms set 0x30 hidden\n";
    Outcome outcome = Watch(sDesktop, {"--for", "3", "--interval", "3600000", "later"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000030  is listed at 0, taskbar yes, cloaked no  later\n"
                            "12:00:01.015  0x00000030  retitled  later, renamed\n"
                            "12:00:02.165  0x00000030  now hidden  later, renamed\n"
                            "12:00:02.165  0x00000030  taskbar now no  later, renamed\n");
    EXPECT_EQ(CountCalls("EnumWindows"), 2u);
}

// The lines of a watch, each as its time in milliseconds of the clock
// (from noon) and what follows it.
std::vector<std::pair<int, std::string>> TimedLines(const std::string &sOut)
{
    std::vector<std::pair<int, std::string>> rgline;
    for (size_t i = 0; i < sOut.size(); i = sOut.find('\n', i) + 1) {
        int h = 0, m = 0, sec = 0, ms = 0;
        sscanf(sOut.c_str() + i, "%d:%d:%d.%d", &h, &m, &sec, &ms);
        rgline.emplace_back(((h - 12) * 60 + m) * 60000 + sec * 1000 + ms, sOut.substr(i + 12, sOut.find('\n', i) - i - 12));
    }
    return rgline;
}

// A look reads its rows one after the other. A dialog hidden (its owner's
// last active pop-up the owner again) after the look read it and before it
// read its owner is read once more in the same look: its hide is said
// first and its owner's entry with it, never both windows listed at once;
// and so for a dialog of WS_EX_APPWINDOW, whose walk up stops at itself,
// so that it asks nothing of its owner.
TEST(Watch, EntryHiddenWhileTheLookReadsItsFamilyIsReadAgain)
{
    for (const char *szExStyle : {"0", "0x40000"}) {
        const std::string sDesktop = std::string("winevents create,focus\nwindow 0x30 owner=0x20 exstyle=") + szExStyle +
                                     " title=\"D\"\nwindow 0x20 popup=0x30 title=\"B\"\nat 1010ms activate 0x30\n";
        Outcome outcome = Watch(sDesktop, {"--for", "2", "--interval", "3600000"});
        ASSERT_EQ(outcome.sOut, "12:00:00.000  0x00000030  listed at 0  D\n");
        // The call that begins the owner's pass in the look at the
        // activation, which takes the order again (a pass begins by asking
        // whether its window is visible; the dialog's walk up asks the
        // owner's style first).
        std::vector<std::string> rgsLog = SimWm_Log();
        size_t iLook = std::find(rgsLog.begin() + 1, rgsLog.end(), "EnumWindows") - rgsLog.begin(), iOwnerPass = 0;
        for (size_t i = iLook; i < rgsLog.size() && !iOwnerPass; i++) {
            if (rgsLog[i] == "IsWindowVisible 0x20" && rgsLog[i - 1] != "GetWindowLongA 0x20")
                iOwnerPass = i;
        }
        ASSERT_GT(iOwnerPass, 0u);
        outcome = Watch(sDesktop + "at " + std::to_string(iOwnerPass) + " set 0x30 hidden\nat " +
                            std::to_string(iOwnerPass) + " set 0x20 popup=0x20\n",
                        {"--for", "2", "--interval", "3600000"});
        EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000030  listed at 0  D\n"
                                "12:00:01.165  0x00000030  leaves: hidden  D\n12:00:01.165  0x00000020  enters at 0  B\n")
            << szExStyle;
    }
}

// On a full desktop, where no event says so: a dialog shown, now its
// owner's last active pop-up, enters the list as its owner leaves it for
// the dialog, in one look, whichever of the two a slice of the sweep finds
// first (the dialog, the first window, or the owner), the other read in
// the same look though its slice is far; and so when a family's entry
// moves from one dialog to another; every block its looks took is given
// back.
TEST(Watch, WhatASliceFindsItFollows)
{
    for (bool fDialogFirst : {true, false}) {
        std::string sDesktop = "winevents none\nquerytime 100us\n", sDialog = "window 0x20 owner=0x10 hidden title=\"D\"\n";
        sDesktop += fDialogFirst ? sDialog : "window 0x10 title=\"O\"\n";
        for (int i = 0; i < 300; i++)
            sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
        sDesktop += fDialogFirst ? "window 0x10 title=\"O\"\n" : sDialog;
        sDesktop += "at 100ms set 0x20 visible\nat 100ms set 0x10 popup=0x20\n";
        size_t cbLiveBefore = cbLive;
        Outcome outcome = Watch(sDesktop, {"--for", "30"});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(cbLive, cbLiveBefore) << "blocks its looks did not give back";
        std::vector<std::pair<int, std::string>> rgline = TimedLines(outcome.sOut);
        ASSERT_EQ(rgline.size(), 303u) << outcome.sOut;
        std::vector<std::string> rgsExpected = {"  0x00000020  enters at 0  D", "  0x00000010  leaves: shown as 0x00000020  O"};
        if (!fDialogFirst)
            rgsExpected = {"  0x00000010  leaves: shown as 0x00000020  O", "  0x00000020  enters at 300  D"};
        EXPECT_EQ(rgline[301].second, rgsExpected[0]);
        EXPECT_EQ(rgline[302].second, rgsExpected[1]);
        EXPECT_EQ(rgline[301].first, rgline[302].first) << outcome.sOut;
        EXPECT_LT(rgline[301].first, 1000) << outcome.sOut;
    }
    // A family whose entry moves from one dialog to another, found at the
    // owner, first: both dialogs are read in that look.
    std::string sDesktop = "winevents none\nquerytime 100us\nwindow 0x10 popup=0x20 title=\"O\"\n";
    for (int i = 0; i < 300; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    sDesktop += "window 0x20 owner=0x10 title=\"D1\"\nwindow 0x30 owner=0x10 title=\"D2\"\nat 100ms set 0x10 popup=0x30\n";
    Outcome outcome = Watch(sDesktop, {"--for", "30"});
    std::vector<std::pair<int, std::string>> rgline = TimedLines(outcome.sOut);
    ASSERT_EQ(rgline.size(), 303u) << outcome.sOut;
    EXPECT_EQ(rgline[301].second, "  0x00000020  leaves: shown as 0x00000030  D1");
    EXPECT_EQ(rgline[302].second, "  0x00000030  enters at 300  D2");
    EXPECT_EQ(rgline[301].first, rgline[302].first) << outcome.sOut;
    EXPECT_LT(rgline[301].first, 1000) << outcome.sOut;
}

// On a full desktop, where no event says so, what a slice finds of a family
// reaches the window the family now ends on, and the owner of an entry
// hidden, in the same look, though their slices are far: an owner found
// ending on its tool window, which is one no longer, has that window read,
// which enters as the dialog it ended on leaves, shown as it; a dialog
// found hidden, as its owner becomes its own last active pop-up again, has
// the owner that asked about it read, which enters with the dialog's leave
// once that has waited to see whether it goes.
TEST(Watch, WhatASliceFindsOfAFamilyItFollowsToItsEntry)
{
    std::string sWindows;
    for (int i = 0; i < 300; i++)
        sWindows += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    const struct {
        std::string sDesktop;
        std::vector<std::string> rgsLine;  // the two lines after the list as it stood
        int msSaid;                         // when they are said, at the latest
    } rgcase[] = {
        {"window 0x10 popup=0x20 title=\"O\"\n" + sWindows +
             "window 0x20 owner=0x10 title=\"D\"\nwindow 0x30 owner=0x10 exstyle=0x80 title=\"T\"\n"
             "at 100ms set 0x30 exstyle=0\nat 100ms set 0x10 popup=0x30\n",
         {"  0x00000020  leaves: shown as 0x00000030  D", "  0x00000030  enters at 300  T"}, 1000},
        {"window 0x20 owner=0x10 title=\"D\"\n" + sWindows + "window 0x10 popup=0x20 title=\"O\"\n"
                                                             "at 100ms set 0x20 hidden\nat 100ms set 0x10 popup=0x10\n",
         {"  0x00000020  leaves: hidden  D", "  0x00000010  enters at 300  O"}, 1150},
    };
    for (const auto &testCase : rgcase) {
        Outcome outcome = Watch("winevents none\nquerytime 100us\n" + testCase.sDesktop, {"--for", "30"});
        EXPECT_EQ(outcome.status, 0);
        std::vector<std::pair<int, std::string>> rgline = TimedLines(outcome.sOut);
        ASSERT_EQ(rgline.size(), 303u) << outcome.sOut;
        EXPECT_EQ(rgline[301].second, testCase.rgsLine[0]);
        EXPECT_EQ(rgline[302].second, testCase.rgsLine[1]);
        EXPECT_EQ(rgline[301].first, rgline[302].first) << outcome.sOut;
        EXPECT_LT(rgline[301].first, testCase.msSaid) << outcome.sOut;
    }
}

// A window whose walk up now stops at another window (an application
// window of an owner, no longer one), though its verdict and entry stay,
// has changed: the slice that finds it reads its owner in the same look,
// though that owner's slice is far.
TEST(Watch, WalkUpThatNowStopsElsewhereIsAChangeFollowed)
{
    std::string sDesktop = "winevents none\nquerytime 100us\nwindow 0x20 owner=0x10 exstyle=0x40000 title=\"W\"\n";
    for (int i = 0; i < 300; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    sDesktop += "window 0x10 popup=0x20 title=\"O\"\nat 100ms set 0x20 exstyle=0\n";
    std::vector<Waiting> rgwaiting;
    std::string sOut = WatchNotingWaits(sDesktop, {"--watch", "--for", "1"}, &rgwaiting);
    EXPECT_EQ(sOut.find("  0x00000020  ", sOut.find("0x00000020") + 1), std::string::npos) << sOut;
    // The slice after the change: the window's pass, and its owner's (the
    // one pass that reads the owner's rectangle).
    std::vector<std::string> rgsLook = CallsOfTheLookAfter(rgwaiting, 100);
    EXPECT_NE(std::find(rgsLook.begin(), rgsLook.end(), "IsWindowVisible 0x20"), rgsLook.end());
    EXPECT_NE(std::find(rgsLook.begin(), rgsLook.end(), "GetWindowRect 0x10"), rgsLook.end())
        << "the owner was not read with the slice";
}

// Whatever the watch learns of a window's going, the windows whose verdict
// rested on it are read again at once, where no event says so (as Wine 8,
// whose display destroys a window some time after it hides it) and the
// desktop is full, so that the sweep comes to them late: the owner of a
// dialog closed is listed again right after the dialog is said gone (a look
// of a few ms later; a named owner's lines held with the dialog's, as it
// was seen hidden, may come between), whether the dialog's going was found by the
// enumeration, as its lines waited (held, seen hidden) or as the watch
// followed it (left hidden, gone later), for every watcher: the list's,
// and the windows named.
TEST(Watch, OwnerComesBackAsItsDialogIsSaidGoneHoweverItWasFound)
{
    std::string sWindows;
    for (int i = 0; i < 300; i++)
        sWindows += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    const struct {
        const char *szDestroyTime;
        std::vector<std::string> rgsArg;
        const char *szGone, *szEnter;
    } rgcase[] = {
        {"100ms", {}, "  0x00000020  leaves: gone  D", "  0x00000010  enters at 300  O"},
        {"2000ms", {}, "  0x00000020  leaves: gone  D", "  0x00000010  enters at 300  O"},
        {"20000ms", {}, "  0x00000020  gone  D", "  0x00000010  enters at 300  O"},
        {"100ms", {"D", "O"}, "  0x00000020  gone  D", "  0x00000010  now listed at 300  O"},
        {"8000ms", {"D", "O"}, "  0x00000020  gone  D", "  0x00000010  now listed at 300  O"},
    };
    for (const auto &test : rgcase) {
        const std::string sDesktop = std::string("winevents create,focus\nquerytime 100us\ndestroytime ") +
                                     test.szDestroyTime + "\nwindow 0x20 owner=0x10 title=\"D\"\n" + sWindows +
                                     "window 0x10 popup=0x20 title=\"O\"\nat 1010ms destroy 0x20\n";
        std::vector<std::string> rgsArg = {"--for", "30"};
        rgsArg.insert(rgsArg.end(), test.rgsArg.begin(), test.rgsArg.end());
        Outcome outcome = Watch(sDesktop, rgsArg);
        std::vector<std::pair<int, std::string>> rgline = TimedLines(outcome.sOut);
        auto itGone = std::find_if(rgline.begin(), rgline.end(), [&](const auto &line) { return line.second == test.szGone; });
        auto itEnter =
            std::find_if(rgline.begin(), rgline.end(), [&](const auto &line) { return line.second == test.szEnter; });
        ASSERT_TRUE(itGone != rgline.end() && itEnter != rgline.end()) << test.szDestroyTime << "\n" << outcome.sOut;
        EXPECT_GT(itEnter - itGone, 0) << test.szDestroyTime << "\n" << outcome.sOut;
        for (auto it = itGone + 1; it < itEnter; it++)
            EXPECT_EQ(it->second.rfind("  0x00000010  now ", 0), 0u) << test.szDestroyTime << "\n" << outcome.sOut;
        EXPECT_LE(itEnter->first, itGone->first + 5) << test.szDestroyTime << "\n" << outcome.sOut;
    }
    // And the records: the owner's enter is the record after the dialog's
    // gone, of the same look.
    const std::string sDesktop = "winevents create,focus\nquerytime 100us\ndestroytime 2000ms\n"
                                 "window 0x20 owner=0x10 title=\"D\"\n" +
                                 sWindows + "window 0x10 popup=0x20 title=\"O\"\nat 1010ms destroy 0x20\n";
    Outcome outcome = Watch(sDesktop, {"--for", "30", "--json"});
    size_t ichGone = outcome.sOut.find("\"change\": \"gone\", \"hwnd\": \"0x00000020\"");
    ASSERT_NE(ichGone, std::string::npos) << outcome.sOut;
    size_t ichNext = outcome.sOut.find('\n', ichGone) + 1;
    EXPECT_EQ(outcome.sOut.find("\"change\": \"enter\", \"hwnd\": \"0x00000010\""), outcome.sOut.find("\"change\"", ichNext))
        << outcome.sOut.substr(ichGone, 1000);
    int msGone = 0, msEnter = 0;
    sscanf(outcome.sOut.c_str() + outcome.sOut.rfind("{", ichGone), "{\"time\": \"2026-12-20T12:00:%*d.%d", &msGone);
    sscanf(outcome.sOut.c_str() + ichNext, "{\"time\": \"2026-12-20T12:00:%*d.%d", &msEnter);
    EXPECT_LE((msEnter - msGone + 1000) % 1000, 5) << outcome.sOut.substr(ichGone, 1000);
}

// On a full desktop where windows come and go all the time, each making
// the watch read the enumeration order, a retitle that no event announces
// still comes within about a sweep: the news does not starve the slices.
TEST(Watch, SweepKeepsItsPaceWhileWindowsComeAndGo)
{
    std::string sDesktop = "winevents create,destroy\nquerytime 100us\nwindow 0x30 title=\"N\"\n";
    for (int i = 0; i < 300; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    sDesktop += "at 1010ms set 0x30 title=\"N2\"\n";
    for (int ms = 1000, i = 0; ms < 30000; ms += 97, i++)
        sDesktop += "at " + std::to_string(ms) + "ms " + (i % 2 ? "destroy " : "create ") + std::to_string(0x1000 + i / 2) +
                    (i % 2 ? "" : " title=\"C\"") + "\n";
    Outcome outcome = Watch(sDesktop, {"--for", "30"});
    size_t ich = outcome.sOut.find("  0x00000030  retitled  N2");
    ASSERT_NE(ich, std::string::npos) << outcome.sOut.substr(0, 2000);
    size_t ichLine = outcome.sOut.rfind('\n', ich) + 1;
    std::vector<std::pair<int, std::string>> rgline =
        TimedLines(outcome.sOut.substr(ichLine, outcome.sOut.find('\n', ich) + 1 - ichLine));
    ASSERT_EQ(rgline.size(), 1u);
    EXPECT_LT(rgline[0].first, 1010 + 6000);
}

// The calls of text (searches, comparisons, casing and sort keys) made by
// each moment the watch began to wait.
struct TextCallsAt {
    std::vector<std::pair<uint32_t, size_t>> rgcall;
};

void NoteTextCalls(void *pv, uint32_t msTimeout)
{
    (void)msTimeout;
    SimWmTextCalls calls = SimWm_TextCalls();
    ((TextCallsAt *)pv)->rgcall.push_back({SimWm_Milliseconds(), calls.cFind + calls.cCompare + calls.cMap});
}

// The calls of text made by then.
size_t CTextCallsBy(const TextCallsAt &calls, uint32_t ms)
{
    size_t c = 0;
    for (const auto &call : calls.rgcall)
        c = call.first <= ms ? call.second : c;
    return c;
}

// A window's match is decided again only when its title changes: while
// nothing changes, the watch of a name of text, a selector and both makes
// no call of text at all, however often it looks at every window, nor does
// one of a name of decimal digits that turned out to be a window's handle
// (0x12c) beside text; a retitle costs the calls of that window alone.
TEST(Watch, MatchIsDecidedAgainOnlyWhenATitleChanges)
{
    std::string sDesktop = "winevents create,focus\n";
    for (int i = 0; i < 100; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W" + std::to_string(i) + "\" class=\"Frame\"\n";
    sDesktop += "at 5000ms set 0x120 title=\"w5\"\n";
    for (const std::vector<std::string> &rgsArg :
         {std::vector<std::string>{"W5"}, {"--class", "frame", "--title", "W5"}, {"--exact", "--class", "FRAME", "W5"},
          {"300", "W5"}}) {
        TextCallsAt calls;
        std::string sError;
        cbAllocMax = SIZE_MAX;
        ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
        SimWm_OnWait(NoteTextCalls, &calls);
        std::vector<std::string> rgsWatch = {"--watch", "--for", "10", "--interval", "100"};
        rgsWatch.insert(rgsWatch.end(), rgsArg.begin(), rgsArg.end());
        Outcome outcome;
        outcome.sOut = RunSwitchwhyMain(rgsWatch, &outcome.status, &outcome.sErr);
        SimWm_OnWait(nullptr, nullptr);
        EXPECT_EQ(CTextCallsBy(calls, 4999), CTextCallsBy(calls, 1000)) << rgsArg[0];
        EXPECT_GT(CTextCallsBy(calls, 10000), CTextCallsBy(calls, 4999)) << rgsArg[0];
        EXPECT_LE(CTextCallsBy(calls, 10000), CTextCallsBy(calls, 4999) + 12) << rgsArg[0];
        EXPECT_EQ(CTextCallsBy(calls, 10000), CTextCallsBy(calls, 5100)) << rgsArg[0];
        EXPECT_NE(outcome.sOut.find("  0x00000120  appears: "), std::string::npos) << outcome.sOut;
    }
}

// A window whose text could not be prepared for the search, as memory ran
// out, is decided again at the next look, not taken for one that does not
// match: it appears once memory allows. (Its title of 1,000 units is read
// into a buffer of 1,002 and kept in one of 1,001, 2,002 bytes; the small
// letters the search takes of it are the next 2,002 bytes asked for.)
TEST(Watch, WindowWhoseTextCouldNotBePreparedIsDecidedAgain)
{
    const std::string sLater = "later" + std::string(995, 'x');
    cbAllocOfSize = 2002;
    cAllocOfSizeBefore = 1;
    Outcome outcome = Watch(std::string(szAB) + "at 1010ms set 0x20 title=\"" + sLater + "\"\n", {"--for", "2", "later"});
    EXPECT_EQ(cbAllocOfSize, 0u) << "the search's small letters were had";
    cbAllocOfSize = 0;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.sOut, "12:00:01.250  0x00000020  appears: listed at 1, taskbar yes, cloaked no  " +
                                sLater.substr(0, 255) + "\n");
}

// On a full desktop where no event says so, a window named that is hidden
// is seen hidden within about an interval however long the sweep takes,
// and then said so once its lines have waited to see whether it goes.
TEST(Watch, WindowNamedIsLookedAtEveryInterval)
{
    std::string sDesktop = "winevents create,focus\nquerytime 100us\n";
    for (int i = 0; i < 300; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    sDesktop += "window 0x30 title=\"N\"\nat 1010ms set 0x30 hidden\n";
    // By its title, and by its handle alone.
    for (const char *szName : {"N", "0x30"}) {
        Outcome outcome = Watch(sDesktop, {"--for", "30", szName});
        std::vector<std::pair<int, std::string>> rgline = TimedLines(outcome.sOut);
        ASSERT_EQ(rgline.size(), 3u) << outcome.sOut;
        EXPECT_EQ(rgline[1].second, "  0x00000030  now hidden  N");
        EXPECT_LE(rgline[1].first, 1010 + 250 + 150 + 50) << szName << ":\n" << outcome.sOut;
        EXPECT_GE(rgline[1].first, 1010 + 150) << szName << ":\n" << outcome.sOut;
    }
}

// A duration in any decimal spelling is taken as the whole millisecond at
// or below it: --for by when the watch ends, --interval by how long it
// first waits for news.
struct SpellingCase {
    const char *szOption;
    const char *szValue;
    uint32_t ms;
};

void NoteFirstWait(void *pv, uint32_t msTimeout)
{
    uint32_t *pmsTimeout = (uint32_t *)pv;
    if (*pmsTimeout == 0)
        *pmsTimeout = msTimeout;
}

TEST(Watch, DurationsAreTakenInAnyDecimalSpelling)
{
    const SpellingCase rgspelling[] = {
        {"--for", ".5", 500},       {"--for", "5.", 5000},       {"--for", "0.0010", 1},
        {"--for", "1.2345", 1234},  {"--for", "0001.50000", 1500}, {"--for", "0.0019999", 1},
        {"--interval", "10.", 10},  {"--interval", "99.9", 99},  {"--interval", "0100", 100},
        {"--interval", "250.000", 250},
    };
    cbAllocMax = SIZE_MAX;
    for (const SpellingCase &spelling : rgspelling) {
        std::string sError;
        ASSERT_TRUE(SimWm_LoadText(std::string(szAB) + "winevents none\n", "desktop", &sError)) << sError;
        uint32_t msFirstWait = 0;
        SimWm_OnWait(NoteFirstWait, &msFirstWait);
        bool fFor = strcmp(spelling.szOption, "--for") == 0;
        std::vector<std::string> rgsArg = {"--watch", spelling.szOption, spelling.szValue};
        if (!fFor)
            rgsArg.insert(rgsArg.end(), {"--for", "1"});
        int status;
        RunSwitchwhyMain(rgsArg, &status);
        SimWm_OnWait(nullptr, nullptr);
        EXPECT_EQ(status, 0) << spelling.szValue;
        EXPECT_EQ(fFor ? SimWm_Milliseconds() : msFirstWait, spelling.ms) << spelling.szOption << " " << spelling.szValue;
    }
}

// Redirected, the list as it stands is written as soon as the first census
// is taken: before the watch first waits, its two lines each ended by CR LF.
void NoteBytesWritten(void *pv, uint32_t)
{
    struct stat st;
    ((std::vector<long> *)pv)->push_back(fstat(fileno(stdout), &st) == 0 ? (long)st.st_size : -1);
}

TEST(Watch, ListAsItStandsIsWrittenAtOnce)
{
    cbAllocMax = SIZE_MAX;
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(std::string(szAB) + "at 1010ms set 0x20 hidden\n", "desktop", &sError)) << sError;
    std::vector<long> rgcbWritten;
    SimWm_OnWait(NoteBytesWritten, &rgcbWritten);
    int status;
    RunSwitchwhyMain({"--watch", "--for", "2"}, &status);
    SimWm_OnWait(nullptr, nullptr);
    ASSERT_FALSE(rgcbWritten.empty());
    EXPECT_EQ(rgcbWritten[0], (long)strlen(szListedAB) + 2);
}

// A listed window closed is gone, however the platform closes it: at once
// (Windows); hidden first and destroyed some 70 ms later, both announced
// (Wine 10 on its display beside many windows); hidden first and destroyed
// 100 ms later, neither announced, where the sweep finds it hidden in
// between (Wine 8, slowed); and so do the dialogs an owner takes with it. A
// window hidden and not closed leaves hidden once its lines have waited
// 150 ms, or at once when it is seen again, shown as what the switcher
// does not list; and so does one destroyed later than that (a loaded
// machine; Wine 8 with no window manager at all, which waits 2 s for one),
// which is said gone too, as last listed, once it goes within 10 s of its
// hide; one shown again, then hidden and closed, is gone as any listed
// window is.
struct CloseCase {
    const char *szName;
    std::string sLines;  // beside A and B
    std::string sChanges;
};

void PrintTo(const CloseCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const CloseCase rgclose[] = {
    {"AtOnce", "at 1010ms destroy 0x20", "12:00:01.015  0x00000020  leaves: gone  B\n"},
    {"HiddenFirstAnnounced", "destroytime 70ms\nat 1010ms destroy 0x20", "12:00:01.085  0x00000020  leaves: gone  B\n"},
    {"HiddenFirstUnannounced", "winevents create,focus\ndestroytime 100ms\nat 1200ms destroy 0x20",
     "12:00:01.400  0x00000020  leaves: gone  B\n"},
    {"HiddenAndNotClosedUnannounced", "winevents create,focus\nat 1010ms set 0x20 hidden",
     "12:00:01.400  0x00000020  leaves: hidden  B\n"},
    {"HiddenThenShownAsAToolWindow", "at 1010ms set 0x20 hidden\nat 1100ms set 0x20 exstyle=0x80 visible",
     "12:00:01.105  0x00000020  leaves: hidden  B\n"},
    {"DestroyedLongAfterItsHide", "winevents create,focus\ndestroytime 2000ms\nat 1010ms destroy 0x20",
     "12:00:01.400  0x00000020  leaves: hidden  B\n12:00:03.250  0x00000020  gone  B\n"},
    {"DestroyedAfterTheHoldAnnounced", "destroytime 400ms\nat 1010ms destroy 0x20",
     "12:00:01.165  0x00000020  leaves: hidden  B\n12:00:01.415  0x00000020  gone  B\n"},
    {"DestroyedAfterTheHoldBeforeItsTitleIsRead", "at 1010ms set 0x20 hidden\nat 1400ms set 0x20 title=\"B2\"\n"
     "at 1500ms destroy 0x20",
     "12:00:01.165  0x00000020  leaves: hidden  B\n12:00:01.505  0x00000020  gone  B\n"},
    {"ShownAgainThenClosed", "at 1010ms set 0x20 hidden\nat 1500ms set 0x20 visible\nat 2000ms destroy 0x20",
     "12:00:01.165  0x00000020  leaves: hidden  B\n12:00:01.505  0x00000020  enters at 1  B\n"
     "12:00:02.005  0x00000020  leaves: gone  B\n"},
    {"DialogTakenByItsOwner",
     "window 0x30 owner=0x10 exstyle=0x40000 title=\"D\"\ndestroytime 70ms\nat 1010ms destroy 0x10",
     "12:00:01.085  0x00000010  leaves: gone  A\n12:00:01.085  0x00000030  leaves: gone  D\n"},
};

class Close : public testing::TestWithParam<CloseCase> {};

TEST_P(Close, IsGone)
{
    Outcome outcome = Watch(std::string(szAB) + GetParam().sLines + "\n", {"--for", "5"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(WatchLinesAfterItsStart(outcome.sOut), GetParam().sChanges) << outcome.sOut;
}

INSTANTIATE_TEST_SUITE_P(Platforms, Close, testing::ValuesIn(rgclose),
                         [](const testing::TestParamInfo<CloseCase> &info) { return info.param.szName; });

// The calls of the log from the nth EnumWindows (counted from 0) to the
// next, or to the end.
std::vector<std::string> CallsOfCensus(int iCensus)
{
    std::vector<std::string> rgs;
    int iEnum = -1;
    for (const std::string &s : SimWm_Log()) {
        iEnum += s == "EnumWindows";
        if (iEnum == iCensus)
            rgs.push_back(s);
    }
    return rgs;
}

// Each kind of change, in the words for people, and as the code of its
// record in --tsv and --json: of the list, and, with a window named, of
// the windows watched.
struct CodeCase {
    const char *szName;
    std::string sLines;  // beside A and B, a change at 1,010 ms
    std::vector<std::string> rgsArg;
    const char *szHwnd;
    const char *szWords;
    const char *szCode;
    const char *szAt = "01.015";  // when it is said: a window hidden waits 150 ms more
};

void PrintTo(const CodeCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const CodeCase rgcode[] = {
    {"Enter", "window 0x30 hidden title=\"C\"\nat 1010ms set 0x30 visible", {}, "0x00000030", "enters at 2", "enter"},
    {"Leave", "at 1010ms set 0x20 hidden", {}, "0x00000020", "leaves: hidden", "leave", "01.165"},
    {"Gone", "at 1010ms destroy 0x20", {}, "0x00000020", "leaves: gone", "gone"},
    {"Title", "at 1010ms set 0x20 title=\"B2\"", {}, "0x00000020", "retitled", "title"},
    {"Cloak", "at 1010ms set 0x20 cloaked=app", {}, "0x00000020", "cloaked app", "cloak"},
    {"Appear", "at 1010ms create 0x30 title=\"B3\"", {"B"}, "0x00000030",
     "appears: listed at 0, taskbar yes, cloaked no", "appear"},
    {"Verdict", "at 1010ms set 0x20 hidden", {"B"}, "0x00000020", "now hidden", "verdict", "01.165"},
    {"Taskbar", "at 1010ms set 0x20 hidden", {"B"}, "0x00000020", "taskbar now no", "taskbar", "01.165"},
    {"Owner", "window 0x30 hidden\nwindow 0x40 owner=0x30 title=\"D\"\nat 1010ms set 0x30 visible", {"D"}, "0x00000040",
     "its walk up now stops at 0x00000030", "owner"},
    {"CloakOfAWindowNamed", "at 1010ms set 0x20 cloaked=shell", {"B"}, "0x00000020", "cloaked now shell", "cloak"},
    {"TitleOfAWindowNamed", "at 1010ms set 0x20 title=\"B2\"", {"B"}, "0x00000020", "retitled", "title"},
    {"GoneOfAWindowNamed", "at 1010ms destroy 0x20", {"B"}, "0x00000020", "gone", "gone"},
    {"Unmatch", "at 1010ms set 0x20 title=\"C\"", {"B"}, "0x00000020", "no longer matches  C", "unmatch"},
};

class Code : public testing::TestWithParam<CodeCase> {};

TEST_P(Code, IsSaidInWordsAndAsItsCode)
{
    const CodeCase &code = GetParam();
    const std::string sDesktop = std::string(szAB) + code.sLines + "\n";
    std::vector<std::string> rgsArg = {"--for", "2"};
    rgsArg.insert(rgsArg.end(), code.rgsArg.begin(), code.rgsArg.end());
    Outcome outcome = Watch(sDesktop, rgsArg);
    EXPECT_NE(outcome.sOut.find(std::string("12:00:") + code.szAt + "  " + code.szHwnd + "  " + code.szWords),
              std::string::npos)
        << outcome.sOut;
    rgsArg.insert(rgsArg.begin(), "--tsv");
    outcome = Watch(sDesktop, rgsArg);
    EXPECT_NE(outcome.sOut.find(std::string("2026-12-20T12:00:") + code.szAt + "\t" + code.szCode + "\t" + code.szHwnd + "\t"),
              std::string::npos)
        << outcome.sOut;
    rgsArg[0] = "--json";
    outcome = Watch(sDesktop, rgsArg);
    EXPECT_NE(outcome.sOut.find(std::string("{\"time\": \"2026-12-20T12:00:") + code.szAt + "\", \"change\": \"" +
                                code.szCode + "\", \"hwnd\": \"" + code.szHwnd + "\""),
              std::string::npos)
        << outcome.sOut;
}

INSTANTIATE_TEST_SUITE_P(Kinds, Code, testing::ValuesIn(rgcode),
                         [](const testing::TestParamInfo<CodeCase> &info) { return info.param.szName; });

// The lines of one look: the windows gone first, then what changed of the
// others in enumeration order; a listed window hidden waits to be seen to
// go, as one closed is hidden first, and when it does not, its line comes
// after, with the time it was seen hidden.
TEST(Watch, LinesOfOneLookComeGoneFirstThenInOrder)
{
    Outcome outcome = Watch("window 0x10 title=\"A\"\nwindow 0x20 title=\"B\"\nwindow 0x30 hidden title=\"C\"\n"
                            "window 0x40 title=\"D\"\n"
                            "at 1010ms set 0x30 visible\nat 1010ms set 0x10 hidden\nat 1010ms destroy 0x40\n"
                            "at 1010ms set 0x20 title=\"B2\"\n",
                            {"--for", "2"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000010  listed at 0  A\n12:00:00.000  0x00000020  listed at 1  B\n"
                            "12:00:00.000  0x00000040  listed at 2  D\n"
                            "12:00:01.015  0x00000040  leaves: gone  D\n"
                            "12:00:01.015  0x00000020  retitled  B2\n"
                            "12:00:01.015  0x00000030  enters at 1  C\n"
                            "12:00:01.165  0x00000010  leaves: hidden  A\n");
}

// Cloaking from any of no, ? (cannot be said), app and shell to any other:
// a line, at once where the window's cloaking came or went (its events),
// else at the poll.
TEST(Watch, EveryChangeOfCloakingIsALine)
{
    const char *const rgszCloaked[] = {"no", "?", "app", "shell"};
    for (const char *szFrom : rgszCloaked) {
        for (const char *szTo : rgszCloaked) {
            if (strcmp(szFrom, szTo) == 0)
                continue;
            Outcome outcome = Watch(std::string("window 0x10 title=\"A\" cloaked=") + szFrom + "\nat 1010ms set 0x10 cloaked=" + szTo + "\n",
                                    {"--for", "2"});
            bool fWasCloaked = strcmp(szFrom, "app") == 0 || strcmp(szFrom, "shell") == 0;
            bool fCloaked = strcmp(szTo, "app") == 0 || strcmp(szTo, "shell") == 0;
            EXPECT_EQ(outcome.sOut, std::string("12:00:00.000  0x00000010  listed at 0  A\n12:00:01.") +
                                        (fWasCloaked != fCloaked ? "015" : "250") + "  0x00000010  cloaked " + szTo + "  A\n")
                << szFrom << " to " << szTo;
        }
    }
}

// A title changed to another that reads as the same bytes in the code page
// (both '?') is a change of what a console and --json show, not of what
// bytes for people and --tsv show; a window never listed has no line when
// it goes, hidden or not listed; an untitled window's lines end with their
// words, no blanks after.
TEST(Watch, LinesOfWhatChangesAndOfNothingElse)
{
    const std::string sRetitled = "window 0x10 title=\"\\u65e5 10\"\nat 1010ms set 0x10 title=\"\\u672c 10\"\n";
    Outcome outcome = Watch(sRetitled, {"--for", "2"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000010  listed at 0  ? 10\n");
    outcome = Watch(sRetitled, {"--for", "2", "--tsv"});
    EXPECT_EQ(outcome.sOut.find("\ttitle\t0x"), std::string::npos) << outcome.sOut;
    outcome = Watch(sRetitled, {"--for", "2", "--json"});
    EXPECT_NE(outcome.sOut.find("\"change\": \"title\", \"hwnd\": \"0x00000010\""), std::string::npos) << outcome.sOut;
    for (const char *szName : {"", "10"}) {
        std::string sError;
        ASSERT_TRUE(SimWm_LoadText(sRetitled, "desktop", &sError)) << sError;
        SimWm_AttachConsole(true, false);
        std::vector<std::string> rgsArg = {"--watch", "--for", "2"};
        if (*szName)
            rgsArg.push_back(szName);
        int status;
        RunSwitchwhyMain(rgsArg, &status);
        std::string sScreen;
        for (const SimWmConsoleWrite &write : SimWm_ConsoleWrites())
            sScreen += write.sText;
        EXPECT_NE(sScreen.find("12:00:01.015  0x00000010  retitled  \xe6\x9c\xac 10\n"), std::string::npos) << sScreen;
    }
    outcome = Watch(sRetitled, {"--for", "2", "10"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000010  is listed at 0, taskbar yes, cloaked no  ? 10\n");
    outcome = Watch(std::string(szAB) + "window 0x30 hidden title=\"C\"\nwindow 0x40 exstyle=0x80 title=\"T\"\n"
                                        "at 1010ms destroy 0x30\nat 1010ms set 0x40 hidden\nat 1510ms destroy 0x40\n",
                    {"--for", "2"});
    EXPECT_EQ(outcome.sOut, szListedAB);
    outcome = Watch("window 0x10\nwindow 0x20 hidden\nat 1010ms set 0x20 visible\n", {"--for", "2"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000010  listed at 0\n12:00:01.015  0x00000020  enters at 1\n");
}

// Each hook counts: a desktop that sends one kind of event alone, with no
// poll to come, has the change that kind announces seen at once; one that
// sends only what no hook takes (a window's move) has it never seen.
struct HookCase {
    const char *szName;
    const char *szLines;
    const char *szLine;  // at 1,015 ms (a window hidden, 150 ms later), or none
};

void PrintTo(const HookCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const HookCase rghook[] = {
    {"Foreground", "winevents foreground\nwindow 0x30 owner=0x20 title=\"D\"\nat 1010ms activate 0x30",
     "0x00000030  enters at 0  D"},
    {"Focus", "winevents focus\nwindow 0x30 owner=0x20 title=\"D\"\nat 1010ms activate 0x30", "0x00000030  enters at 0  D"},
    {"Create", "winevents create\nat 1010ms create 0x30 title=\"C\"", "0x00000030  enters at 0  C"},
    {"Show", "winevents show\nwindow 0x30 hidden title=\"C\"\nat 1010ms set 0x30 visible", "0x00000030  enters at 2  C"},
    {"Hide", "winevents hide\nat 1010ms set 0x20 hidden", "0x00000020  leaves: hidden  B"},
    {"HideThenDestroy", "winevents hide,destroy\ndestroytime 70ms\nat 1010ms destroy 0x20", "0x00000020  leaves: gone  B"},
    {"Destroy", "winevents destroy\nat 1010ms destroy 0x20", "0x00000020  leaves: gone  B"},
    {"NameChange", "winevents namechange\nat 1010ms set 0x20 title=\"B2\"", "0x00000020  retitled  B2"},
    {"Cloaked", "winevents cloaked\nat 1010ms set 0x20 cloaked=app", "0x00000020  cloaked app  B"},
    {"Uncloaked", "winevents uncloaked\nwindow 0x30 cloaked=app title=\"C\"\nat 1010ms set 0x30 cloaked=no",
     "0x00000030  cloaked no  C"},
    {"LocationChangeIsNoneOfTheHooks", "winevents locationchange\nat 1010ms set 0x20 rect=0,0,0,0", nullptr},
};

class Hook : public testing::TestWithParam<HookCase> {};

TEST_P(Hook, CausesALook)
{
    Outcome outcome = Watch(std::string(szAB) + GetParam().szLines + "\n", {"--for", "2", "--interval", "3600000"});
    std::string sChanges = outcome.sOut.substr(outcome.sOut.find("\n12:00:01") + 1);
    EXPECT_EQ(outcome.sOut.find("\n12:00:01") != std::string::npos, GetParam().szLine != nullptr) << outcome.sOut;
    if (GetParam().szLine) {
        const char *szAt = strstr(GetParam().szLine, "hidden") ? "12:00:01.165  "
                           : strstr(GetParam().szLine, "gone") && strcmp(GetParam().szName, "Destroy") != 0 ? "12:00:01.085  "
                                                                                                             : "12:00:01.015  ";
        EXPECT_EQ(sChanges.substr(0, sChanges.find('\n')), szAt + std::string(GetParam().szLine)) << outcome.sOut;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Hook, testing::ValuesIn(rghook),
                         [](const testing::TestParamInfo<HookCase> &info) { return info.param.szName; });

// With windows named, only what changes is said: a listed window's
// cloaking is a line of its own, its verdict the same (listed at 1 still);
// a move in the list, which every activation makes, is no line at all, but
// a window's coming to be the foreground window is.
TEST(Watch, WindowNamedHasOnlyWhatChanged)
{
    Outcome outcome = Watch(std::string(szAB) + "at 1010ms set 0x20 cloaked=app\nat 1510ms activate 0x10\n",
                            {"--for", "2", "B"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n"
                            "12:00:01.015  0x00000020  cloaked now app  B\n");
    // Activated, it comes first in the order, which is no line, and is the
    // foreground window, which is.
    outcome = Watch(std::string(szAB) + "at 1010ms activate 0x20\n", {"--for", "2", "B", "A"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000010  is listed at 0, taskbar yes, cloaked no  A\n"
                            "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n"
                            "12:00:01.015  0x00000020  now the foreground window  B\n");
}

// Ten windows shown at once are one burst, read in one look 5 ms after it
// (when no other event came), each window once and nothing else, no
// census; ten shown a millisecond apart are one burst too; ten shown 50 ms
// apart are ten looks, each line soon after its change.
TEST(Watch, BurstIsOneLookAndEachChangeIsSeenAsItComes)
{
    for (int msApart : {0, 1, 50}) {
        std::string sDesktop, sExpected;
        for (int i = 0; i < 10; i++) {
            int msLine = msApart == 50 ? 1015 + 50 * i : 1015 + 9 * msApart;
            sDesktop += "window " + std::to_string(0x30 + i) + " hidden title=\"W" + std::to_string(i) + "\"\n";
            sDesktop += "at " + std::to_string(1010 + i * msApart) + "ms set " + std::to_string(0x30 + i) + " visible\n";
            char szLine[64];
            snprintf(szLine, sizeof szLine, "12:00:%02d.%03d  0x0000003%d  enters at %d  W%d\n", msLine / 1000,
                     msLine % 1000, i, i, i);
            sExpected += szLine;
        }
        Outcome outcome = Watch(sDesktop, {"--for", "2"});
        EXPECT_EQ(outcome.sOut, sExpected) << msApart;
        // The first census and the polls at 250 ms to 1,750.
        EXPECT_EQ(CountCalls("EnumWindows"), 8u) << msApart;
        if (msApart > 0)
            continue;
        // The census at 1,000 ms (a query of each hidden window), then the
        // look: a pass of the rules over each window shown, then its title
        // both ways and its cloaking, then its owner, whose entry it may now
        // be, then whether it is still there, as it changed.
        std::vector<std::string> rgsLook = CallsOfCensus(4), rgsExpected = {"EnumWindows"};
        for (const char *szCall : {"IsWindowVisible", "PASS", "TEXT", "GetWindow", "IsWindow"}) {
            for (int i = 0; i < 10; i++) {
                std::string sHwnd = "0x3" + std::to_string(i);
                if (strcmp(szCall, "PASS") == 0)
                    rgsExpected.insert(rgsExpected.end(), {"IsWindowVisible " + sHwnd, "GetWindowLongA " + sHwnd,
                                                           "GetWindowRect " + sHwnd, "IsRectEmpty", "GetWindowLongA " + sHwnd,
                                                           "GetWindow " + sHwnd, "GetWindowLongA 0", "IsWindowVisible 0",
                                                           "GetLastActivePopup " + sHwnd});
                else if (strcmp(szCall, "TEXT") == 0)
                    rgsExpected.insert(rgsExpected.end(), {"GetWindowTextA " + sHwnd, "GetWindowTextW " + sHwnd,
                                                           "DwmGetWindowAttribute " + sHwnd});
                else
                    rgsExpected.push_back(std::string(szCall) + " " + sHwnd);
            }
        }
        EXPECT_EQ(rgsLook, rgsExpected);
    }
}

// A dialog shown for 100 ms between two polls a second apart: only its
// events catch it; without them the watch never sees it.
TEST(Watch, FlashShorterThanThePollOnlyAnEventCatches)
{
    const std::string sFlash = std::string(szAB) + "window 0x30 hidden title=\"Flash\"\n"
                                                   "at 1010ms set 0x30 visible\nat 1110ms set 0x30 hidden\n";
    Outcome outcome = Watch(sFlash, {"--for", "3", "--interval", "1000"});
    EXPECT_EQ(outcome.sOut, std::string(szListedAB) + "12:00:01.015  0x00000030  enters at 2  Flash\n"
                                                      "12:00:01.265  0x00000030  leaves: hidden  Flash\n");
    outcome = Watch("winevents none\n" + sFlash, {"--for", "3", "--interval", "1000"});
    EXPECT_EQ(outcome.sOut, szListedAB);
}

// A change that no event announces is seen at the next poll, --interval
// apart: the title changed at 1010 ms, on a desktop that sends no event.
TEST(Watch, IntervalSetsThePoll)
{
    const std::string sDesktop = std::string("winevents none\n") + szAB + "at 1010ms set 0x20 title=\"B2\"\n";
    for (const char *szInterval : {"100", "400", "250"}) {
        std::vector<std::string> rgsArg = {"--for", "2"};
        if (strcmp(szInterval, "250") != 0)
            rgsArg.insert(rgsArg.end(), {"--interval", szInterval});
        Outcome outcome = Watch(sDesktop, rgsArg);
        const char *szSeen = strcmp(szInterval, "100") == 0 ? "01.100" : strcmp(szInterval, "400") == 0 ? "01.200" : "01.250";
        EXPECT_EQ(outcome.sOut, std::string(szListedAB) + "12:00:" + szSeen + "  0x00000020  retitled  B2\n") << szInterval;
        EXPECT_EQ(CountCalls("EnumWindows"), 2000u / (unsigned)atoi(szInterval)) << szInterval;
    }
}

// With windows named, every change of theirs, listed or not, and a window
// that matches once it is made is watched from then on, while it matches:
// retitled so that it no longer does, it is said so, and no more of it.
TEST(Watch, WindowsNamedHaveEveryChangeOfTheirs)
{
    Outcome outcome = Watch(std::string(szAB) + "at 1010ms create 0x30 title=\"later one\"\n"
                                                "at 1510ms set 0x20 hidden\nat 2010ms set 0x30 title=\"renamed\"\n"
                                                "at 2510ms set 0x10 hidden\nat 2510ms set 0x20 visible owner=0x10\n"
                                                "at 2610ms set 0x30 hidden\n",
                            {"--for", "3", "B", "later"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n"
                            "12:00:01.015  0x00000030  appears: listed at 0, taskbar yes, cloaked no  later one\n"
                            "12:00:01.665  0x00000020  now hidden  B\n"
                            "12:00:01.665  0x00000020  taskbar now no  B\n"
                            "12:00:02.015  0x00000030  no longer matches  renamed\n"
                            "12:00:02.515  0x00000020  now listed at 1  B\n");
    // The owner is hidden, so the walk up stops at the window itself; once
    // it is shown again, it climbs.
    outcome = Watch("window 0x10 hidden title=\"A\"\nwindow 0x20 owner=0x10 title=\"B\"\nat 1010ms set 0x10 visible\n",
                    {"--for", "2", "0x20"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000020  is listed at 0, taskbar no, cloaked no  B\n"
                            "12:00:01.015  0x00000020  now shown as 0x00000010  B\n"
                            "12:00:01.015  0x00000020  its walk up now stops at 0x00000010  B\n");
}

// For scripts: a header, then a record per change, its time in ISO 8601
// with milliseconds, its code and the row's fields; or an object a line.
TEST(Watch, RecordsForScripts)
{
    const std::string sDesktop = std::string(szAB) + "at 1010ms create 0x30 owner=0x20 title=\"D\" pid=4 process=\"d.exe\"\n"
                                                     "at 1010ms activate 0x30\nat 1510ms destroy 0x30\n";
    Outcome outcome = Watch(sDesktop, {"--tsv", "--for", "2"});
    // Where each is: the sample rectangle, on the one monitor, the dialog
    // activated the foreground window (and so when it went, as it was).
    const std::string sPlace = "\t0\t0\t640\t480\tnormal\t\\\\\\\\.\\\\DISPLAY1\tno\t?\t?\t0\t0\t640\t480\t\\\\\\\\.\\\\DISPLAY1\t\n";
    const std::string sPlaceForeground = "\t0\t0\t640\t480\tnormal\t\\\\\\\\.\\\\DISPLAY1\tyes\t?\t?\t0\t0\t640\t480\t\\\\\\\\.\\\\DISPLAY1\t\n";
    EXPECT_EQ(outcome.sOut,
              "time\tchange\thwnd\tposition\twhy\tentry\towner\tcloaked\tpid\tprocess\tclass\ttitle\ttaskbar\tcloaked_by"
              "\tleft\ttop\tright\tbottom\tshow\tmonitor\tforeground\tdesktop\ton_current_desktop\trestore_left\trestore_top"
              "\trestore_right\trestore_bottom\trestore_monitor\theld_ms\n"
              "2026-12-20T12:00:00.000\tlisted\t0x00000010\t0\tlisted\t0x00000010\t0x00000010\tno\t0\t?\t\tA\tyes\t" + sPlace +
              "2026-12-20T12:00:00.000\tlisted\t0x00000020\t1\tlisted\t0x00000020\t0x00000020\tno\t0\t?\t\tB\tyes\t" + sPlace +
              "2026-12-20T12:00:01.015\tenter\t0x00000030\t0\tlisted\t0x00000030\t0x00000020\tno\t4\td.exe\t\tD\tno\t" +
              sPlaceForeground +
              "2026-12-20T12:00:01.015\tleave\t0x00000020\t\tfamily\t0x00000030\t0x00000020\tno\t0\t?\t\tB\tyes\t" + sPlace +
              "2026-12-20T12:00:01.515\tgone\t0x00000030\t0\tlisted\t0x00000030\t0x00000020\tno\t4\td.exe\t\tD\tno\t" +
              sPlaceForeground +
              "2026-12-20T12:00:01.515\tenter\t0x00000020\t0\tlisted\t0x00000020\t0x00000020\tno\t0\t?\t\tB\tyes\t" + sPlace);
    outcome = Watch("clock 2027-02-28T23:59:59.990\n" + sDesktop, {"--json", "--for", "2"});
    std::vector<std::string> rgsLine;
    for (size_t i = 0; i < outcome.sOut.size(); i = outcome.sOut.find('\n', i) + 1)
        rgsLine.push_back(outcome.sOut.substr(i, outcome.sOut.find('\n', i) - i));
    ASSERT_EQ(rgsLine.size(), 6u) << outcome.sOut;
    EXPECT_EQ(rgsLine[0].substr(0, 93), "{\"time\": \"2027-02-28T23:59:59.990\", \"change\": \"listed\", \"hwnd\": \"0x00000010\", "
                                        "\"position\": 0, ");
    EXPECT_EQ(rgsLine[4].substr(0, 91), "{\"time\": \"2027-03-01T00:00:01.505\", \"change\": \"gone\", \"hwnd\": \"0x00000030\", "
                                        "\"position\": 0, ");
}

// A window that left the list hidden is followed for 10 s after its hide:
// gone within them, it is said gone, in --tsv as it was last listed; gone
// after them, it is no line, since a window hidden so long was not closed
// by its hide.
TEST(Watch, WindowThatLeftHiddenIsFollowedTenSeconds)
{
    Outcome outcome = Watch(std::string(szAB) + "at 1010ms set 0x20 hidden\nat 11000ms destroy 0x20\n", {"--for", "14"});
    EXPECT_EQ(outcome.sOut, std::string(szListedAB) + "12:00:01.165  0x00000020  leaves: hidden  B\n"
                                                      "12:00:11.005  0x00000020  gone  B\n");
    outcome = Watch(std::string(szAB) + "at 1010ms set 0x20 hidden\nat 11200ms destroy 0x20\n", {"--for", "14"});
    EXPECT_EQ(outcome.sOut, std::string(szListedAB) + "12:00:01.165  0x00000020  leaves: hidden  B\n");
    outcome = Watch(std::string(szAB) + "at 1010ms set 0x20 hidden\nat 3000ms destroy 0x20\n", {"--tsv", "--for", "4"});
    const std::string sPlace = "\t0\t0\t640\t480\tnormal\t\\\\\\\\.\\\\DISPLAY1\tno\t?\t?\t0\t0\t640\t480\t\\\\\\\\.\\\\DISPLAY1\t\n";
    EXPECT_NE(outcome.sOut.find("2026-12-20T12:00:01.165\tleave\t0x00000020\t\thidden\t\t\tno\t0\t?\t\tB\tno\t" + sPlace +
                                "2026-12-20T12:00:03.005\tgone\t0x00000020\t1\tlisted\t0x00000020\t0x00000020\tno\t0\t?\t\tB"
                                "\tyes\t" + sPlace),
              std::string::npos)
        << outcome.sOut;
    // A window named is watched, hidden or not: its going is said once.
    outcome = Watch(std::string(szAB) + "at 1010ms set 0x20 hidden\nat 3000ms destroy 0x20\n", {"--for", "4", "B"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n"
                            "12:00:01.165  0x00000020  now hidden  B\n12:00:01.165  0x00000020  taskbar now no  B\n"
                            "12:00:03.005  0x00000020  gone  B\n");
}

// Twelve windows hidden at once, each followed after it left hidden: each
// is said gone as it goes, however many are followed together.
TEST(Watch, ManyWindowsThatLeftHiddenAreEachFollowed)
{
    std::string sDesktop, sChanges;
    for (int i = 0; i < 12; i++) {
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W" + std::to_string(i) + "\"\n";
        sChanges += "at 1010ms set " + std::to_string(0x100 + i) + " hidden\nat 3000ms destroy " + std::to_string(0x100 + i) + "\n";
    }
    Outcome outcome = Watch(sDesktop + sChanges, {"--for", "4"});
    std::vector<std::pair<int, std::string>> rgline = TimedLines(outcome.sOut);
    std::set<std::string> setGone;
    for (const auto &line : rgline) {
        if (line.first == 3005 && line.second.find("  gone  W") != std::string::npos)
            setGone.insert(line.second);
    }
    EXPECT_EQ(setGone.size(), 12u) << outcome.sOut;
}

// The record of a window that goes while its lines are held, as it was
// last listed, not as it was seen hidden; and a leave record carries the
// rectangle where the window was hidden, read anew with its state, not
// where it was listed.
TEST(Watch, RecordsOfAHideSayTheRowOfTheirMoment)
{
    const std::string sPlace = "\t0\t0\t640\t480\tnormal\t\\\\\\\\.\\\\DISPLAY1\tno\t?\t?\t0\t0\t640\t480\t\\\\\\\\.\\\\DISPLAY1\t\n";
    Outcome outcome = Watch(std::string(szAB) + "at 1010ms set 0x20 hidden\nat 1100ms destroy 0x20\n", {"--tsv", "--for", "2"});
    EXPECT_NE(outcome.sOut.find("\n2026-12-20T12:00:01.105\tgone\t0x00000020\t1\tlisted\t0x00000020\t0x00000020\tno\t0\t?\t\tB"
                                "\tyes\t" + sPlace),
              std::string::npos)
        << outcome.sOut;
    outcome = Watch(std::string(szAB) + "at 1010ms set 0x20 rect=5,6,300,400 hidden\n", {"--tsv", "--for", "2"});
    EXPECT_NE(outcome.sOut.find("\n2026-12-20T12:00:01.165\tleave\t0x00000020\t\thidden\t\t\tno\t0\t?\t\tB\tno\t\t5\t6\t300\t400"
                                "\tnormal\t\\\\\\\\.\\\\DISPLAY1\tno\t?\t?\t5\t6\t300\t400\t\\\\\\\\.\\\\DISPLAY1\t\n"),
              std::string::npos)
        << outcome.sOut;
}

// An owner above its dialog, back as its entry as the dialog is hidden,
// waits with the dialog's lines; the dialog gone before its own lines are
// held (between the look's finding it hidden for its owner and its own
// turn), it is said gone, and its owner, which waits with no window held,
// is said when its wait is over: the watch neither waits for ever nor
// spins.
TEST(Watch, FollowerOfAWindowNotHeldIsSaidWhenItsWaitIsOver)
{
    const std::string sDesktop = "window 0x20 popup=0x30 title=\"B\"\nwindow 0x30 owner=0x20 title=\"D\"\n"
                                 "at 1010ms set 0x30 hidden\nat 1010ms activate 0x20\n";
    std::vector<Waiting> rgwaiting;
    WatchNotingWaits(sDesktop, {"--watch", "--for", "2"}, &rgwaiting);
    size_t iCall = ICallAfter(rgwaiting, 1010, "IsWindow 0x30");
    Outcome outcome = Watch(sDesktop + "at " + std::to_string(iCall + 1) + " destroy 0x30\n", {"--for", "2"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000030  listed at 0  D\n12:00:01.015  0x00000030  leaves: gone  D\n"
                            "12:00:01.165  0x00000020  enters at 0  B\n");
}

// A window named of no area that goes as a look reads it, between its
// visibility and its rectangle: the rectangle not read says it has gone,
// though its verdict, its title (none) and its cloaking (which the desktop
// cannot say) read the same, and it is said gone at that look.
TEST(Watch, WindowWhoseRectangleCouldNotBeReadIsGoneAtThatLook)
{
    const std::string sDesktop = std::string("winevents none\n") + szAB + "window 0x30 rect=0,0,0,0 cloaked=?\n";
    std::vector<Waiting> rgwaiting;
    WatchNotingWaits(sDesktop, {"--watch", "--for", "2", "0x30"}, &rgwaiting);
    size_t iCall = ICallAfter(rgwaiting, 1000, "GetWindowRect 0x30");
    Outcome outcome = Watch(sDesktop + "at " + std::to_string(iCall) + " destroy 0x30\n", {"--for", "2", "0x30"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000030  is no area, taskbar yes, cloaked ?\n"
                            "12:00:01.250  0x00000030  gone\n");
}

// A window named whose lines are held, seen hidden, that goes as a look
// reads it (its title read, then gone): it is gone, said so once, never
// hidden first.
TEST(Watch, WindowHeldThatGoesWhileItIsReadIsGone)
{
    const std::string sDesktop = std::string(szAB) + "at 1010ms set 0x10 hidden\nat 1050ms set 0x10 title=\"A2\"\n";
    std::vector<Waiting> rgwaiting;
    WatchNotingWaits(sDesktop, {"--watch", "--for", "2", "A"}, &rgwaiting);
    size_t iCall = ICallAfter(rgwaiting, 1050, "GetWindowTextW 0x10");
    Outcome outcome = Watch(sDesktop + "at " + std::to_string(iCall + 1) + " destroy 0x10\n", {"--for", "2", "A"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000010  is listed at 0, taskbar yes, cloaked no  A\n"
                            "12:00:01.055  0x00000010  gone  A\n");
}

// A window named that goes as the census of an overflow reads it is gone,
// said once: its row goes with it, and no look after says it again.
TEST(Watch, WindowGoneAsTheCensusOfAnOverflowReadsItIsSaidOnce)
{
    std::string sDesktop = szAB;
    for (int i = 0; i < cnewsMax + 10; i++)
        sDesktop += "at 1010ms create " + std::to_string(0x1000 + i) + " hidden\n";
    std::vector<Waiting> rgwaiting;
    WatchNotingWaits(sDesktop, {"--watch", "--for", "2", "B"}, &rgwaiting);
    size_t iCall = ICallAfter(rgwaiting, 1010, "GetWindowTextW 0x20");
    Outcome outcome = Watch(sDesktop + "at " + std::to_string(iCall + 1) + " destroy 0x20\n", {"--for", "2", "B"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n"
                            "12:00:01.015  0x00000020  gone  B\n");
}

// A census of more news than its room reads each window as the same
// window's row before it: a window that leaves the list in it keeps its
// title.
TEST(Watch, WindowThatLeavesInTheCensusOfAnOverflowKeepsItsTitle)
{
    std::string sDesktop = std::string(szAB) + "at 1010ms set 0x20 hidden\n";
    for (int i = 0; i < cnewsMax + 10; i++)
        sDesktop += "at 1010ms create " + std::to_string(0x1000 + i) + " hidden\n";
    Outcome outcome = Watch(sDesktop, {"--for", "2"});
    EXPECT_EQ(outcome.sOut, std::string(szListedAB) + "12:00:01.165  0x00000020  leaves: hidden  B\n");
}

// It stops after --for, on Ctrl+C or Ctrl+Break at once, and when the
// console closes once the lines are written: exit 0, every line whole, no
// census after.
TEST(Watch, StopsWithWhatItPrintedComplete)
{
    const std::string sDesktop = std::string(szAB) + "at 1010ms set 0x20 hidden\nat 2010ms set 0x20 visible\n";
    const std::string sUntil = std::string(szListedAB) + "12:00:01.165  0x00000020  leaves: hidden  B\n";
    for (const char *szStop : {"ctrl-c", "ctrl-break", "close"}) {
        Outcome outcome = Watch(sDesktop + "at 1510ms " + szStop + "\n", {"--for", "10"});
        EXPECT_EQ(outcome.status, 0) << szStop;
        EXPECT_EQ(outcome.sOut, sUntil) << szStop;
        // The first census, the polls at 250, 500, 750 and 1000, the
        // event's at 1060 and the poll at 1310.
        EXPECT_EQ(CountCalls("EnumWindows"), 7u) << szStop;
        EXPECT_EQ(SimWm_HookCount(), 0u);
    }
    Outcome outcome = Watch(sDesktop, {"--for", "1.5"});
    EXPECT_EQ(outcome.sOut, sUntil);
    EXPECT_EQ(SimWm_Milliseconds(), 1500u);
}

// A watch runs for weeks: past the 49.7 days at which 32 bits of
// milliseconds wrap, a look an hour, it says each change on time until
// stopped.
TEST(Watch, RunsOnPastTheWrapOf32BitsOfMilliseconds)
{
    Outcome outcome = Watch(std::string(szAB) + "at 4294967000ms create 0x30 title=\"C\"\nat 4294967400ms set 0x10 hidden\n"
                                                "at 4294968000ms ctrl-c\n",
                            {"--interval", "3600000"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.sErr, "");
    // 4294967005 ms after 12:00:00.000 is 49 days, 17:02:47.005 later.
    EXPECT_EQ(outcome.sOut, std::string(szListedAB) + "05:02:47.005  0x00000030  enters at 0  C\n"
                                                      "05:02:47.555  0x00000010  leaves: hidden  A\n");
    EXPECT_EQ(SimWm_Milliseconds(), 4294968000ull);
}

// The console closing while a look is under way (its handler runs on a
// thread of its own, and the process ends when it returns): the look's
// lines reach the console all the same, the line of a window seen hidden
// that no longer waits among them, and the watch ends.
TEST(Watch, ConsoleClosingWaitsForTheLastLines)
{
    cbAllocMax = SIZE_MAX;
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(std::string(szAB) + "at 1010ms set 0x20 hidden\nbefore IsWindow 0x20 close\n", "desktop",
                               &sError))
        << sError;
    SimWm_AttachConsole(true, true);
    int status;
    RunSwitchwhyMain({"--watch", "--for", "10"}, &status);
    EXPECT_EQ(status, 0);
    std::string sScreen;
    for (const SimWmConsoleWrite &write : SimWm_ConsoleWrites())
        sScreen += write.sText;
    EXPECT_EQ(sScreen, std::string(szListedAB) + "12:00:01.015  0x00000020  leaves: hidden  B\n");
    EXPECT_EQ(SimWm_Milliseconds(), 1015u);
    // Its handler returned once the watch was done: the process has ended.
    EXPECT_TRUE(SimWm_ProcessEnded());
}

// Ctrl+C while a burst of events is still coming ends the watch there, with
// no look at the burst.
TEST(Watch, CtrlCInABurstEndsIt)
{
    Outcome outcome = Watch(std::string(szAB) + "at 1010ms set 0x20 hidden\nat 1012ms ctrl-c\n", {"--for", "10"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.sOut, szListedAB);
    EXPECT_EQ(SimWm_Milliseconds(), 1012u);
}

// Events that never rest, one every 4 ms: each burst is looked at 25 ms
// after its first event, to the millisecond (the second's first came at
// 1,038 ms).
TEST(Watch, BurstThatNeverRestsIsLookedAtAfter25Ms)
{
    std::string sDesktop = std::string(szAB) + "window 0x30 hidden title=\"C\"\nwindow 0x40 hidden\nat 1010ms set 0x30 visible\n";
    for (int ms = 1014; ms < 1100; ms += 4)
        sDesktop += "at " + std::to_string(ms) + "ms set 0x40 title=\"t" + std::to_string(ms) + "\"\n";
    sDesktop += "at 1040ms set 0x30 hidden\n";
    Outcome outcome = Watch(sDesktop, {"--for", "2", "--interval", "3600000"});
    EXPECT_EQ(outcome.sOut, std::string(szListedAB) + "12:00:01.035  0x00000030  enters at 2  C\n"
                                                      "12:00:01.213  0x00000030  leaves: hidden  C\n");
}

// A console that stops taking the lines halfway: exit 1 and the reason,
// once, at once.
TEST(Watch, WriteThatFailsEndsIt)
{
    cbAllocMax = SIZE_MAX;
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(std::string(szAB) + "at 1010ms set 0x20 hidden\nat 2010ms set 0x20 visible\n", "d", &sError));
    SimWm_AttachConsole(true, false);
    SimWm_FailConsoleWrites(ERROR_NO_DATA, 1500);
    int status;
    std::string sErr;
    RunSwitchwhyMain({"--watch", "--for", "10"}, &status, &sErr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(sErr, "switchwhy: the report could not be written: The pipe is being closed (error 232)\n");
    std::string sScreen;
    for (const SimWmConsoleWrite &write : SimWm_ConsoleWrites())
        sScreen += write.sText;
    EXPECT_EQ(sScreen, std::string(szListedAB) + "12:00:01.165  0x00000020  leaves: hidden  B\n");
    EXPECT_EQ(SimWm_Milliseconds(), 2015u);
}

// A pipe whose reader goes while nothing changes ends the watch within an
// interval, with exit 1 and the reason: on a small desktop, with windows
// named, and on a full desktop, whose sweep comes in slices less often.
TEST(Watch, PipeWhoseReaderGoesEndsItWithinAnInterval)
{
    std::string sFull = "querytime 100us\n";
    for (int i = 0; i < 300; i++)
        sFull += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    // Each with the error the pipe's writes then fail with, and its words.
    const struct {
        const char *szName;
        std::string sDesktop;
        std::vector<std::string> rgsArg;
        DWORD dwError;
        const char *szWords;
    } rgcase[] = {
        {"small", szAB, {"--watch", "--tsv"}, ERROR_NO_DATA, "The pipe is being closed (error 232)"},
        {"named", szAB, {"--watch", "--json", "B"}, ERROR_NO_DATA, "The pipe is being closed (error 232)"},
        {"full", sFull, {"--watch"}, ERROR_NO_DATA, "The pipe is being closed (error 232)"},
        {"ended", szAB, {"--watch"}, ERROR_BROKEN_PIPE, "The pipe has been ended (error 109)"},
        {"unconnected", szAB, {"--watch"}, ERROR_PIPE_NOT_CONNECTED,
         "No process is on the other end of the pipe (error 233)"},
    };
    cbAllocMax = SIZE_MAX;
    for (const auto &testCase : rgcase) {
        std::string sError;
        ASSERT_TRUE(SimWm_LoadText(testCase.sDesktop, "d", &sError)) << sError;
        SimWm_PipeOutput(1010, testCase.dwError);
        int status;
        std::string sErr;
        RunSwitchwhyMain(testCase.rgsArg, &status, &sErr);
        EXPECT_EQ(status, 1) << testCase.szName;
        EXPECT_EQ(sErr, std::string("switchwhy: the report could not be written: ") + testCase.szWords + "\n")
            << testCase.szName;
        EXPECT_GE(SimWm_Milliseconds(), 1010u) << testCase.szName;
        EXPECT_LE(SimWm_Milliseconds(), 1010u + 250 + 30) << testCase.szName;
    }
}

// A desktop where a window comes and goes every 20 ms, another shows and
// hides, and a third is hidden for good: the class, process id and image
// name of each window are read once in its life, and a watch of a minute
// holds no more memory and no more handles than one of five seconds, and
// gives back all it took. The windows that come and go have titles too
// long for the first read.
std::string Churn(int msFor)
{
    std::string s = "window 0x10 title=\"steady\" pid=1 process=\"a.exe\"\nwindow 0x11 title=\"blinks\" pid=1\n"
                    "window 0x12 title=\"once\" pid=1\nat 1001ms set 0x12 hidden\n";
    std::string sLong(300, 't');
    for (int ms = 1005, i = 0; ms < msFor; ms += 10, i++) {
        std::string sHwnd = std::to_string(0x100 + i / 2);
        s += "at " + std::to_string(ms) + "ms " +
             (i % 2 ? "destroy " + sHwnd : "create " + sHwnd + " title=\"" + sLong + "\" class=\"C\" pid=7 process=\"p.exe\"") +
             "\n";
        s += "at " + std::to_string(ms + 3) + "ms set 0x11 " + (i % 2 ? "visible" : "hidden") + "\n";
    }
    return s;
}

// The windows that some census saw, as each pass of the rules asks first
// whether the window is visible.
std::vector<std::string> WindowsSeen()
{
    std::vector<std::string> rgs;
    for (const std::string &s : SimWm_Log()) {
        if (s.rfind("IsWindowVisible 0x", 0) == 0)
            rgs.push_back(s.substr(16));
    }
    std::sort(rgs.begin(), rgs.end());
    rgs.erase(std::unique(rgs.begin(), rgs.end()), rgs.end());
    return rgs;
}

std::vector<std::string> HandlesOfCalls(const char *szCall)
{
    std::vector<std::string> rgs;
    for (const std::string &s : SimWm_Log()) {
        if (s.rfind(std::string(szCall) + " ", 0) == 0)
            rgs.push_back(s.substr(strlen(szCall) + 1));
    }
    std::sort(rgs.begin(), rgs.end());
    return rgs;
}

TEST(Watch, LongWatchHoldsNoMoreThanAShortOne)
{
    size_t rgcbPeak[2], rgcHandle[2];
    for (int i = 0; i < 2; i++) {
        int msFor = i == 0 ? 5000 : 60000;
        cbLivePeak = 0;
        size_t cbLiveBefore = cbLive;
        Outcome outcome = Watch(Churn(msFor), {"--tsv", "--for", std::to_string(msFor / 1000)});
        EXPECT_EQ(outcome.status, 0);
        // Every block it took is given back.
        EXPECT_EQ(cbLive, cbLiveBefore) << msFor;
        rgcbPeak[i] = cbLivePeak;
        rgcHandle[i] = SimWm_OpenHandleCount();
        // Each window a census saw, once: the steady three share a process.
        std::vector<std::string> rgsSeen = WindowsSeen();
        EXPECT_GT(rgsSeen.size(), (size_t)msFor / 200) << msFor;
        EXPECT_EQ(HandlesOfCalls("GetClassNameW"), rgsSeen) << msFor;
        EXPECT_EQ(HandlesOfCalls("GetWindowThreadProcessId"), rgsSeen) << msFor;
        EXPECT_EQ(HandlesOfCalls("OpenProcess").size(), rgsSeen.size() - 2) << msFor;
        EXPECT_GT(std::count(outcome.sOut.begin(), outcome.sOut.end(), '\n'), msFor / 100) << msFor;
    }
    EXPECT_GT(rgcbPeak[0], 0u);
    EXPECT_LE(rgcbPeak[1], rgcbPeak[0]);
    EXPECT_EQ(rgcHandle[1], rgcHandle[0]);
}

// Where handles alone name the windows watched, which windows those are is
// known before anything else of them is read: no other window's text is
// read, at the first census or at any look after, however it changes.
TEST(Watch, WindowsNamedByHandleAloneAreTheOnlyOnesWhoseTextIsRead)
{
    Outcome outcome = Watch(std::string(szAB) + "at 1010ms set 0x10 title=\"A2\"\nat 1510ms set 0x20 title=\"B2\"\n",
                            {"--for", "2", "0x20", "16"});
    EXPECT_EQ(outcome.sOut, "12:00:00.000  0x00000010  is listed at 0, taskbar yes, cloaked no  A\n"
                            "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n"
                            "12:00:01.015  0x00000010  retitled  A2\n12:00:01.515  0x00000020  retitled  B2\n");
    Outcome outcomeOne = Watch(std::string(szAB) + "at 1010ms set 0x10 title=\"A2\"\n", {"--for", "2", "0x20"});
    EXPECT_EQ(outcomeOne.sOut, "12:00:00.000  0x00000020  is listed at 1, taskbar yes, cloaked no  B\n");
    for (const char *szCall : {"GetWindowTextW", "GetWindowTextA", "DwmGetWindowAttribute"}) {
        std::vector<std::string> rgsHandle = HandlesOfCalls(szCall);
        EXPECT_FALSE(rgsHandle.empty()) << szCall;
        EXPECT_EQ(std::count(rgsHandle.begin(), rgsHandle.end(), "0x20"), (long)rgsHandle.size()) << szCall;
    }
}

// A census after the first reads a listed window's title as the window
// manager holds it, and its ANSI form only when that changed.
TEST(Watch, AnsiTitleIsReadAgainOnlyWhenTheTitleChanged)
{
    Outcome outcome = Watch(std::string(szAB) + "at 1010ms set 0x20 title=\"B2\"\n", {"--for", "1.5"});
    EXPECT_EQ(outcome.sOut, std::string(szListedAB) + "12:00:01.015  0x00000020  retitled  B2\n");
    // Six censuses (0, 250, 500, 750, 1000, 1250 ms) and, at 1010, a look at
    // the retitled window's text: six reads of 0x10's title as held and
    // seven of 0x20's, but of its ANSI form one for 0x10 and, for 0x20, one
    // more when it changed.
    EXPECT_EQ(HandlesOfCalls("GetWindowTextW"),
              (std::vector<std::string>{"0x10", "0x10", "0x10", "0x10", "0x10", "0x10", "0x20", "0x20", "0x20", "0x20",
                                        "0x20", "0x20", "0x20"}));
    EXPECT_EQ(HandlesOfCalls("GetWindowTextA"), (std::vector<std::string>{"0x10", "0x20", "0x20"}));
}

// Two retitles whose ANSI forms are one ("?"): the second is a record of
// --json all the same, whose title is the window's own.
TEST(Watch, RetitleToTheSameAnsiFormIsARecordOfItsOwn)
{
    Outcome outcome = Watch(std::string("window 0x10 title=\"A\"\nat 1010ms set 0x10 title=\"\\u65e5\"\n") +
                                "at 1510ms set 0x10 title=\"\\u4e2d\"\n",
                            {"--for", "2", "--json"});
    std::vector<std::string> rgsTitle;
    std::istringstream is(outcome.sOut);
    for (std::string s; std::getline(is, s);) {
        if (s.find("\"change\": \"title\"") != std::string::npos)
            rgsTitle.push_back(s.substr(s.find("\"title\": \""), 19));
    }
    EXPECT_EQ(rgsTitle, (std::vector<std::string>{"\"title\": \"\\u65e5\", ", "\"title\": \"\\u4e2d\", "}))
        << outcome.sOut;
    // So of a window named whose lines wait, seen hidden, as it is
    // retitled: its retitle is a record after those lines.
    outcome = Watch(std::string("window 0x10 title=\"\\u65e5\"\nat 1010ms set 0x10 hidden\nat 1050ms set 0x10 title=\"\\u4e2d\"\n"),
                    {"--for", "2", "--json", "0x10"});
    std::vector<std::string> rgsChange;
    std::istringstream isNamed(outcome.sOut);
    for (std::string s; std::getline(isNamed, s);)
        rgsChange.push_back(s.substr(0, s.find(", \"hwnd\"")));
    EXPECT_EQ(rgsChange, (std::vector<std::string>{"{\"time\": \"2026-12-20T12:00:00.000\", \"change\": \"state\"",
                                                   "{\"time\": \"2026-12-20T12:00:01.055\", \"change\": \"verdict\"",
                                                   "{\"time\": \"2026-12-20T12:00:01.055\", \"change\": \"taskbar\"",
                                                   "{\"time\": \"2026-12-20T12:00:01.055\", \"change\": \"title\""}))
        << outcome.sOut;
}

// Eight windows hidden at once, as many as the first room of held lines,
// and ten, more than it: all but one then closed one by one in no order of
// theirs, each said gone as it goes, the last hidden; what their lines
// held is given back.
TEST(Watch, ManyHeldAtOnceAreSaidAsEachGoes)
{
    for (int cWindow : {8, 10}) {
        std::vector<int> rgiClosed;
        for (int i : {3, 7, 1, 9, 0, 5, 2, 8, 6})
            if (i < cWindow)
                rgiClosed.push_back(i);
        std::string sDesktop, sExpected;
        for (int i = 0; i < cWindow; i++)
            sDesktop += "window " + std::to_string(256 + i) + " title=\"W" + std::to_string(i) + "\"\n";
        for (int i = 0; i < cWindow; i++)
            sDesktop += "at 1010ms set " + std::to_string(256 + i) + " hidden\n";
        for (size_t i = 0; i < rgiClosed.size(); i++) {
            char sz[96];
            sDesktop += "at " + std::to_string(1020 + 10 * i) + "ms destroy " + std::to_string(256 + rgiClosed[i]) + "\n";
            snprintf(sz, sizeof sz, "12:00:01.%03d  0x%08x  leaves: gone  W%d\n", (int)(25 + 10 * i), 256 + rgiClosed[i],
                     rgiClosed[i]);
            sExpected += sz;
        }
        sExpected += "12:00:01.165  0x00000104  leaves: hidden  W4\n";
        size_t cbLiveBefore = cbLive;
        Outcome outcome = Watch(sDesktop, {"--for", "2"});
        EXPECT_EQ(WatchLinesAfterItsStart(outcome.sOut), sExpected) << cWindow;
        EXPECT_EQ(cbLive, cbLiveBefore) << cWindow << ": blocks not given back";
    }
}

// A window that goes while it is read again reads as untitled and
// hidden, but it is gone, and said so, not retitled: after an event, or at
// the poll where none came. Its title of 300 units is read twice over,
// which the window does not outlive.
TEST(Watch, WindowThatGoesWhileItIsReadIsGone)
{
    for (const char *szEvents : {"winevents all\n", "winevents none\n"}) {
        Outcome outcome = Watch(std::string(szEvents) + szAB + "at 1010ms set 0x20 title=\"" + std::string(300, 'x') +
                                    "\"\nbefore GetWindowTextLengthW 0x20 destroy 0x20\n",
                                {"--for", "2"});
        const char *szSeen = strcmp(szEvents, "winevents all\n") == 0 ? "01.015" : "01.250";
        EXPECT_EQ(outcome.sOut, std::string(szListedAB) + "12:00:" + szSeen + "  0x00000020  leaves: gone  B\n") << szEvents;
        EXPECT_EQ(outcome.status, 0);
    }
    // One never listed, shown and gone as it is read, has no line at all.
    Outcome outcome = Watch(std::string(szAB) + "window 0x30 hidden title=\"" + std::string(300, 'x') +
                                "\"\nat 1010ms set 0x30 visible\nbefore GetWindowTextLengthW 0x30 destroy 0x30\n",
                            {"--for", "2"});
    EXPECT_EQ(outcome.sOut, szListedAB);
}

// The share of the time after the first census that queries of a tenth of
// a millisecond took, beside checking that no wait came after more than
// 40 ms of them.
double ShareOfQueries(const std::vector<Waiting> &rgwaiting, double msAll)
{
    for (size_t i = 1; i < rgwaiting.size(); i++)
        EXPECT_LE((rgwaiting[i].cCalls - rgwaiting[i - 1].cCalls) / 10, 40u) << "at " << rgwaiting[i].ms << " ms";
    EXPECT_FALSE(rgwaiting.empty());
    return rgwaiting.empty() ? 1 : (double)(SimWm_CallCount() - rgwaiting[0].cCalls) / 10 / (msAll - rgwaiting[0].ms);
}

// On a full desktop, where a census takes long (here each query a tenth of
// a millisecond), the census after the first is a sweep a slice at a time,
// each slice short and the next 25 times as long after it as it took,
// however short the interval: its queries take a 25th of the time or
// so, and what an event announces is seen at once all the same.
TEST(Watch, SweepOfAFullDesktopIsASmallShareOfTheTime)
{
    std::string sDesktop = "querytime 100us\nwindow 0x10 hidden title=\"Late\"\nat 10010ms set 0x10 visible\n";
    for (int i = 0; i < 200; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W" + std::to_string(i) + "\"\n";
    std::vector<Waiting> rgwaiting;
    std::string sOut = WatchNotingWaits(sDesktop, {"--watch", "--tsv", "--for", "30", "--interval", "100"}, &rgwaiting);
    std::vector<std::string> rgsEnter;
    for (size_t i = 0; (i = sOut.find("\tenter\t", i)) != std::string::npos; i++)
        rgsEnter.push_back(sOut.substr(i - 23, 23 + 17));
    ASSERT_EQ(rgsEnter.size(), 1u);
    EXPECT_EQ(rgsEnter[0].substr(rgsEnter[0].size() - 17), "\tenter\t0x00000010");
    EXPECT_LE(rgsEnter[0].substr(0, 23), "2026-12-20T12:00:10.040") << "a slice kept the news waiting";
    // Every query after the first census (which takes some 280 ms) is of a
    // slice or of the look at the change; between two waits, no slice
    // takes much longer than 25 ms.
    double share = ShareOfQueries(rgwaiting, 30000);
    EXPECT_LE(share, 1.0 / 25 * 1.1);
    EXPECT_GE(share, 1.0 / 25 * 0.8);
}

// On a full desktop, whose slices come far apart, a window followed since
// it left hidden is said gone within an interval of its going, which no
// event announces.
TEST(Watch, WindowFollowedOnAFullDesktopIsSaidGoneWithinAnInterval)
{
    std::string sDesktop = "winevents create,focus,hide\nquerytime 100us\nwindow 0x20 title=\"B\"\n"
                           "at 10010ms set 0x20 hidden\nat 12010ms destroy 0x20\n";
    for (int i = 0; i < 200; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W" + std::to_string(i) + "\"\n";
    std::vector<Waiting> rgwaiting;
    std::string sOut = WatchNotingWaits(sDesktop, {"--watch", "--for", "20"}, &rgwaiting);
    std::vector<std::pair<int, std::string>> rgline = TimedLines(sOut);
    ASSERT_GE(rgline.size(), 2u) << sOut;
    EXPECT_EQ(rgline[rgline.size() - 2].second, "  0x00000020  leaves: hidden  B");
    EXPECT_EQ(rgline.back().second, "  0x00000020  gone  B");
    EXPECT_GE(rgline.back().first, 12010);
    EXPECT_LE(rgline.back().first, 12010 + 250 + 30) << sOut.substr(sOut.size() - 200);
}

// Windows named that are many, on a full desktop (50 of 200, whose
// queries take a tenth of a millisecond each): read again every interval
// as many at a time as take a 52nd of it, round them, the sweep waiting
// the longer for them, so that all the watch's queries still take a 25th of
// the time or so, and a change of one of them that nothing announces is
// seen within a round of them, sooner than the sweep would see it.
TEST(Watch, WindowsNamedThatAreManyAreReadAtTheSweepsShare)
{
    std::string sDesktop = "winevents create,focus\nquerytime 100us\nat 10010ms set 0x160 hidden\n"
                           "at 12010ms set 0x1c0 hidden\n";
    for (int i = 0; i < 200; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"" + (i % 4 == 0 ? "N" : "W") + std::to_string(i) + "\"\n";
    std::vector<Waiting> rgwaiting;
    std::string sOut = WatchNotingWaits(sDesktop, {"--watch", "--for", "30", "N"}, &rgwaiting);
    std::vector<std::pair<int, std::string>> rgline = TimedLines(sOut);
    ASSERT_EQ(rgline.size(), 54u) << sOut;
    EXPECT_EQ(rgline[50].second, "  0x00000160  now hidden  N96");
    EXPECT_LE(rgline[50].first, 10010 + 4500) << sOut;
    EXPECT_EQ(rgline[52].second, "  0x000001c0  now hidden  N192");
    EXPECT_LE(rgline[52].first, 12010 + 4500) << sOut;
    EXPECT_LE(ShareOfQueries(rgwaiting, 30000), 1.0 / 25 * 1.1);
    // The looks that read windows named alone, each interval: as many as
    // make the queries of a 52nd of it, 4.8 ms, 48 queries of a slice of
    // 25 ms: three (14 queries each), a fourth where the slice measured
    // more, no more.
    // They are read in turn, round the rows: every one of the 50 in those
    // looks alone, each as often as any other, within two (a tick that
    // comes with a slice is no look of theirs alone).
    std::vector<std::string> rgsLog = SimWm_Log();
    std::vector<int> rgcNamed;
    std::map<unsigned, int> mpcReadOfHwnd;
    for (size_t i = 1; i + 1 < rgwaiting.size(); i++) {
        int cNamed = 0, cOther = 0;
        std::set<unsigned> sethwnd;
        for (size_t iCall = rgwaiting[i].cCalls; iCall < rgwaiting[i + 1].cCalls; iCall++) {
            const std::string &sCall = rgsLog[iCall];
            if (sCall.rfind("IsWindowVisible 0x", 0) != 0 || rgsLog[iCall - 1].rfind("GetWindowLongA", 0) == 0)
                continue;
            unsigned hwnd = (unsigned)std::stoul(sCall.substr(16), nullptr, 16);
            (hwnd >= 0x100 && (hwnd - 0x100) % 4 == 0 ? cNamed : cOther)++;
            sethwnd.insert(hwnd);
        }
        if (cNamed > 0 && cOther == 0) {
            rgcNamed.push_back(cNamed);
            for (unsigned hwnd : sethwnd)
                mpcReadOfHwnd[hwnd]++;
        }
    }
    EXPECT_EQ(mpcReadOfHwnd.size(), 50u);
    auto pairMinMax = std::minmax_element(mpcReadOfHwnd.begin(), mpcReadOfHwnd.end(),
                                          [](const auto &a, const auto &b) { return a.second < b.second; });
    EXPECT_LE(pairMinMax.second->second, pairMinMax.first->second + 2)
        << pairMinMax.first->second << " to " << pairMinMax.second->second << " times";
    std::sort(rgcNamed.begin(), rgcNamed.end());
    ASSERT_GE(rgcNamed.size(), 100u);
    EXPECT_EQ(rgcNamed[rgcNamed.size() / 2], 3);
    EXPECT_LE(rgcNamed.back(), 4);
}

// The foreground window is asked once a look; a window is news for being
// the foreground window only when it becomes it, or stops: the foreground
// window that stays, named or not, is not read again for it.
TEST(Watch, ForegroundWindowIsAskedOnceALookAndReadWhenItChanges)
{
    std::string sDesktop = "winevents create,focus\nquerytime 100us\nwindow 0x10 title=\"A\"\nwindow 0x20 title=\"B\"\n";
    for (int i = 0; i < 300; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    std::vector<Waiting> rgwaiting;
    WatchNotingWaits(sDesktop + "foreground 0x20\n", {"--watch", "--for", "10", "A"}, &rgwaiting);
    size_t cLook = 0;
    for (size_t i = 1; i < rgwaiting.size(); i++)
        cLook += rgwaiting[i].cCalls > rgwaiting[i - 1].cCalls;
    // A look each interval at the window named, with the slices of the
    // sweep between them.
    EXPECT_GE(cLook, 40u);
    EXPECT_EQ(CountCalls("GetForegroundWindow"), cLook + 1);
    // B's text as the watch begins, and as the sweep reaches it, some
    // seconds later.
    std::vector<std::string> rgsHandle = HandlesOfCalls("GetWindowTextW");
    EXPECT_EQ(std::count(rgsHandle.begin(), rgsHandle.end(), "0x20"), 2);
}

// Into a pipe the watch looks each interval for the pipe's reader, and
// reads nothing more for it: on a full desktop it asks what a watch into a
// file asks, at the same moments.
TEST(Watch, IntoAPipeItsTicksReadNoWindow)
{
    std::string sDesktop = "winevents create,focus\nquerytime 100us\nat 10010ms set 0x100 title=\"W2\"\n";
    for (int i = 0; i < 300; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    std::vector<size_t> rgcCall;
    std::vector<std::vector<std::string>> rgrgsLog;
    cbAllocMax = SIZE_MAX;
    for (bool fPipe : {false, true}) {
        std::string sError;
        ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
        if (fPipe)
            SimWm_PipeOutput(UINT32_MAX);
        int status;
        RunSwitchwhyMain({"--watch", "--for", "20"}, &status);
        EXPECT_EQ(status, 0);
        rgcCall.push_back(SimWm_CallCount());
        rgrgsLog.push_back(SimWm_Log());
    }
    EXPECT_EQ(rgcCall[1], rgcCall[0]);
    EXPECT_TRUE(rgrgsLog[1] == rgrgsLog[0]);
}

// A window named whose pass costs more than a 52nd of the interval (owned
// through a chain of ten) is still read each interval, alone: hidden where
// no event says so, on a full desktop, it is said so within about one.
TEST(Watch, WindowNamedDearerThanItsShareIsReadInItsTurn)
{
    std::string sDesktop = "winevents create,focus\nquerytime 100us\n";
    for (int i = 0; i < 300; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    sDesktop += "window 0x30 owner=0x40 title=\"N\"\n";
    for (int i = 0; i < 10; i++)
        sDesktop += "window " + std::to_string(0x40 + i) + (i < 9 ? " owner=" + std::to_string(0x41 + i) : "") + "\n";
    sDesktop += "at 1010ms set 0x30 hidden\n";
    Outcome outcome = Watch(sDesktop, {"--for", "30", "--interval", "100", "N"});
    std::vector<std::pair<int, std::string>> rgline = TimedLines(outcome.sOut);
    ASSERT_EQ(rgline.size(), 2u) << outcome.sOut;
    EXPECT_EQ(rgline[1].second, "  0x00000030  now hidden  N");
    EXPECT_LE(rgline[1].first, 1010 + 100 + 150 + 50) << outcome.sOut;
}

// A row that a slice reads for its news, beyond where the slice stops, is
// one the sweep has read: its slice, later, does not read it again. (The
// last window, shown again as a slice of the sweep far above it is due,
// is read by that slice, as the census read it, and no more.)
TEST(Watch, RowReadWithASliceBeyondItsEndIsNotReadAgainInItsSweep)
{
    std::string sDesktop = "querytime 100us\n";
    for (int i = 0; i < 300; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    std::vector<Waiting> rgwaiting;
    WatchNotingWaits(sDesktop, {"--watch", "--for", "5"}, &rgwaiting);
    ASSERT_GE(rgwaiting.size(), 8u);
    // The fifth slice is due 625 ms after the fourth, of 25 ms, ended.
    std::string sShown = "at " + std::to_string(rgwaiting[5].ms + 625 - 2) + "ms set 0x22b ";
    Outcome outcome = Watch(sDesktop + sShown + "hidden\n" + sShown + "visible\n", {"--for", "30"});
    EXPECT_EQ(outcome.sOut.find("0x0000022b  leaves"), std::string::npos) << outcome.sOut;
    std::vector<std::string> rgsLog = SimWm_Log();
    EXPECT_EQ(std::count(rgsLog.begin(), rgsLog.end(), "IsWindowVisible 0x22b"), 2);
}

// The sweep's pace, to the millisecond, on small desktops whose queries take
// long: each wait of the watch (when it began, the calls made since the
// wait before, and how long it was to last). A slice makes about the
// queries of 25 ms, as the slice before it measured them (the first census
// measures the first), and never fewer than 64; the next comes 25 times as
// long after its end as it took, and after a sweep's last slice an
// interval at the soonest; a slice that took no time sizes the next at twice
// its queries; the shortened last slice of a sweep measures nothing.
struct PaceCase {
    const char *szName;
    std::string sDesktop;
    const char *szFor;
    std::vector<std::vector<uint32_t>> rgwait;  // ms, calls since the last wait, timeout
    std::vector<std::string> rgsName = {};      // the windows named
};

void PrintTo(const PaceCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

void NoteWaitWithTimeout(void *pv, uint32_t msTimeout)
{
    ((std::vector<std::vector<uint32_t>> *)pv)->push_back({(uint32_t)SimWm_Milliseconds(), (uint32_t)SimWm_CallCount(), msTimeout});
}

// cWindow plain listed windows, each of whose rows makes 14 queries by the
// watch's count (a pass of 9, and its text) and 11 when read again.
std::string PlainDesktop(const char *szQueryTime, int cWindow)
{
    std::string s = std::string("querytime ") + szQueryTime + "\n";
    for (int i = 0; i < cWindow; i++)
        s += "window " + std::to_string(0x100 + i) + " title=\"W\"\n";
    return s;
}

// Four such windows, then cNoArea windows of no area (a row of 5 queries,
// 4 read again) and cHidden hidden ones (2, and 1), at 1 ms a query.
std::string MixedDesktop(int cNoArea, int cHidden)
{
    std::string s = PlainDesktop("1000us", 4);
    for (int i = 0; i < cNoArea; i++)
        s += "window " + std::to_string(0x300 + i) + " rect=0,0,0,0\n";
    for (int i = 0; i < cHidden; i++)
        s += "window " + std::to_string(0x200 + i) + " hidden\n";
    return s;
}

// A window owned by a chain of sixteen, at 1 ms a query: the passes of the
// first windows of the chain make more queries than a slice.
std::string LongChainDesktop()
{
    std::string s = "querytime 1000us\n";
    for (int i = 0; i < 16; i++)
        s += "window " + std::to_string(0x100 + i) + " owner=" + std::to_string(0x101 + i) + "\n";
    return s + "window 0x110\n";
}

// Sixty plain windows and 1,100 hidden ones at 20 us a query, the hidden
// ones shown at once at 200 ms: more news than its room, so a census.
std::string DesktopShownAtOnce()
{
    std::string s = PlainDesktop("20us", 60);
    for (int i = 0; i < 1100; i++)
        s += "window " + std::to_string(0x1000 + i) + " hidden title=\"H\"\n";
    for (int i = 0; i < 1100; i++)
        s += "at 200ms set " + std::to_string(0x1000 + i) + " visible\n";
    return s;
}

std::string DesktopThatGrows()
{
    std::string s = "querytime 1us\nwindow 0x10 title=\"A\"\nwindow 0x11 title=\"B\"\n";
    for (int i = 0; i < 100; i++)
        s += "at 50ms create " + std::to_string(0x100 + i) + " title=\"W\"\n";
    return s;
}

const PaceCase rgpace[] = {
    // The first census, 842 queries in 168 ms: a slice of 125 queries (8
    // rows' passes), with the text of every listed window (60 of them), 193
    // queries in 39 ms; then 112 * 25 / 39 = 71 (5 rows) and so on.
    {"SixtyWindowsAt200us", PlainDesktop("200us", 60), "5",
     {{168, 842, 100}, {307, 193, 975}, {1315, 165, 825}, {2171, 156, 775}, {2977, 156, 775}, {3783, 156, 775},
      {4589, 156, 411}}},
    // 140 queries of rows in 142 ms measure 24 a slice: 64 at the least,
    // 4 rows; the last slice, of the 2 rows left, ends the sweep, and the
    // next comes 25 times its 38 ms after it.
    {"TenWindowsAt1ms", PlainDesktop("1000us", 10), "5",
     {{142, 142, 100}, {299, 57, 1425}, {1780, 56, 1400}, {3218, 38, 950}, {4225, 57, 775}}},
    // Slices of 64 queries at the least, never more: rows of 56, 58, ...,
    // 64 queries are the first slice (4 plain windows and 4 hidden), the
    // one hidden window left the second; rows of 56, 61, 63 and 65 queries
    // leave out the one that would make 65.
    {"LeastSliceIsSixtyFourQueries", MixedDesktop(0, 5), "2", {{73, 73, 100}, {222, 49, 1225}, {1456, 9, 225}, {1730, 49, 270}}},
    {"LeastSliceIsNoMore", MixedDesktop(1, 3), "2", {{73, 73, 100}, {223, 50, 1250}, {1483, 10, 250}, {1783, 50, 217}}},
    // A row whose pass makes more queries than a slice (73) is a slice of
    // its own.
    {"RowLongerThanASliceIsASliceOfItsOwn", LongChainDesktop(), "3", {{736, 736, 100}, {912, 76, 1900}, {2883, 71, 117}}},
    // A census of every window, for more news than its room, measures no
    // slice: the sweep after it (25 times its 300 ms later) has the slices
    // of 1,653 queries that the slice before measured.
    {"CensusOfMoreNewsThanItsRoomKeepsThePace", DesktopShownAtOnce(), "8.1",
     {{82, 4142, 100}, {196, 704, 350}, {200, 0, 5}, {505, 14961, 7500}, {8031, 1311, 69}}},
    // A census of two windows takes no time: 64 queries at the least, then
    // the 100 windows made at 50 ms are swept in slices twice as long as
    // the one before, each at once, until one took a millisecond; each
    // slice reads the text of 64 listed windows too.
    // The window named, read each interval: after the first census, which
    // measures the slices, the tick comes with the first slice of the
    // sweep, which reads the window named as news too and does not count it
    // (115 calls, where counting it would leave out a row of the sweep);
    // each interval after, the window named alone.
    {"NewsReadWithASliceIsNotCountedInIt", "window 0x10 title=\"N\"\n" + PlainDesktop("200us", 30), "0.6",
     {{106, 532, 100}, {229, 115, 77}, {309, 16, 97}, {409, 16, 97}, {510, 16, 90}}, {"N"}},
    // The first census measures slices of 125 queries, 8 rows of 14 by the
    // watch's count; the last slice of the sweep, of the 1 row left (59
    // calls in 12 ms, with the text of every listed window), is cut short,
    // and measures nothing: the slices of the next sweep are of 8 rows too.
    {"LastSliceCutShortMeasuresNothing", PlainDesktop("200us", 25), "5",
     {{70, 352, 100}, {195, 123, 625}, {844, 122, 600}, {1468, 122, 600}, {2080, 59, 300}, {2405, 123, 625},
      {3054, 122, 600}, {3679, 122, 625}, {4315, 59, 275}, {4615, 123, 385}}},
    {"SlicesThatTakeNoTime", DesktopThatGrows(), "0.3",
     {{0, 30, 100}, {50, 0, 5}, {56, 1702, 44}, {100, 165, 0}, {101, 200, 25}, {127, 990, 100}, {228, 1123, 72}}},
};

class Pace : public testing::TestWithParam<PaceCase> {};

TEST_P(Pace, OfTheSweepIsItsOwnTimeTwentyFiveTimesOver)
{
    std::string sError;
    cbAllocMax = SIZE_MAX;
    ASSERT_TRUE(SimWm_LoadText(GetParam().sDesktop, "desktop", &sError)) << sError;
    std::vector<std::vector<uint32_t>> rgwait;
    SimWm_OnWait(NoteWaitWithTimeout, &rgwait);
    int status;
    std::vector<std::string> rgsArg = {"--watch", "--for", GetParam().szFor, "--interval", "100"};
    rgsArg.insert(rgsArg.end(), GetParam().rgsName.begin(), GetParam().rgsName.end());
    RunSwitchwhyMain(rgsArg, &status);
    SimWm_OnWait(nullptr, nullptr);
    EXPECT_EQ(status, 0);
    for (size_t i = rgwait.size(); i-- > 1;)
        rgwait[i][1] -= rgwait[i - 1][1];
    EXPECT_EQ(rgwait, GetParam().rgwait);
}

INSTANTIATE_TEST_SUITE_P(Desktops, Pace, testing::ValuesIn(rgpace),
                         [](const testing::TestParamInfo<PaceCase> &info) { return info.param.szName; });

// A window that stays hidden is asked once a census whether it is visible,
// its class and process once in its life, its title never; a window
// listed with a title longer than any buffer has it read again whole when
// it changes, with its length.
TEST(Watch, HiddenWindowIsNotReadAgainAndALongTitleIsReadWhole)
{
    const std::string sLong(300, 'l'), sLonger(400, 'm');
    Outcome outcome = Watch(std::string(szAB) + "window 0x30 hidden title=\"C\"\nwindow 0x40 title=\"" + sLong +
                                "\"\nat 1010ms set 0x40 title=\"" + sLonger + "\"\n",
                            {"--json", "--for", "2"});
    auto Count = [](const char *szCall) {
        std::vector<std::string> rgs = HandlesOfCalls(szCall);
        return std::count(rgs.begin(), rgs.end(), "0x30");
    };
    // The first census and the polls at 250 ms to 1,750.
    EXPECT_EQ(Count("IsWindowVisible"), 8);
    EXPECT_EQ(Count("GetClassNameW"), 1);
    EXPECT_EQ(Count("GetWindowThreadProcessId"), 1);
    EXPECT_EQ(Count("GetWindowTextW"), 0);
    EXPECT_NE(outcome.sOut.find("\"change\": \"title\", \"hwnd\": \"0x00000040\""), std::string::npos);
    EXPECT_NE(outcome.sOut.find("\"title\": \"" + sLonger + "\""), std::string::npos);
}

// Memory that runs out halfway: the lines so far, then the one line and
// exit 1.
TEST(Watch, MemoryThatRunsOutEndsIt)
{
    cAllocBeforeFailure = 30;
    Outcome outcome = Watch(Churn(5000), {"--for", "5"});
    cAllocBeforeFailure = -1;
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.sErr, "switchwhy: out of memory: the watch stops\n");
    EXPECT_EQ(outcome.sOut.rfind("12:00:00.000  0x00000010  listed at 0  steady\n", 0), 0u) << outcome.sOut;
    EXPECT_EQ(outcome.sOut.back(), '\n');
}

// The lines of --tsv or --json records without their times.
std::string WithoutTimes(const std::string &s)
{
    std::string sWithout;
    for (size_t i = 0; i < s.size(); i = s.find('\n', i) + 1) {
        std::string sLine = s.substr(i, s.find('\n', i) - i);
        size_t ichTime = sLine.find("\"time\": \"");
        if (ichTime != std::string::npos)
            sLine.erase(ichTime, sLine.find('"', ichTime + 9) + 1 - ichTime);
        else if (sLine.find('\t') != std::string::npos && sLine.rfind("time\t", 0) != 0)
            sLine.erase(0, sLine.find('\t'));
        sWithout += sLine + "\n";
    }
    return sWithout;
}

// Whichever allocation fails, in a census, in a look, taking the order
// again, of a long title, dropping a window that went as it was read,
// whether memory then comes back or not: the one line and exit 1, every
// line before whole and the same as with memory enough (no window the
// look did not reach is said to be gone), and every block given back.
TEST(Watch, WhereverMemoryRunsOutItEndsWithTheOneLine)
{
    const std::string sDesktop = std::string(szAB) + "window 0x30 owner=0x20 title=\"D\"\n"
                                                     "at 1010ms create 0x40 title=\"" + std::string(300, 'n') + "\"\n"
                                                     "at 1310ms activate 0x30\nat 1610ms set 0x10 hidden\n"
                                                     "at 1710ms create 0x50 title=\"E\"\nbefore GetWindowTextW 0x50 destroy 0x50\n"
                                                     "at 1910ms destroy 0x20\nat 2210ms set 0x40 title=\"m\"\n"
                                                     // A family whose tool window becomes its entry: the
                                                     // follow of its owner's change reads the window.
                                                     "window 0x61 owner=0x60 title=\"D2\"\n"
                                                     "window 0x62 owner=0x60 exstyle=0x80 title=\"T2\"\n"
                                                     "window 0x60 popup=0x61 title=\"O2\"\nat 2010ms set 0x62 exstyle=0\n"
                                                     "at 2010ms set 0x60 popup=0x62 hidden\nat 2010ms set 0x60 visible\n";
    for (const char *szOutput : {"--tsv", "--json"}) {
        long cAllocBefore = cAllocAsked;
        const Outcome whole = Watch(sDesktop, {szOutput, "--for", "2.5"});
        ASSERT_EQ(whole.status, 0);
        ASSERT_NE(whole.sOut.find(strcmp(szOutput, "--tsv") == 0 ? "12:00:02.015\tenter\t0x00000062"
                                                                  : "12:00:02.015\", \"change\": \"enter\", \"hwnd\": \"0x00000062\""),
                  std::string::npos)
            << whole.sOut;
        const long cAllocWhole = cAllocAsked - cAllocBefore;
        ASSERT_LT(cAllocWhole, 2000);
        // Failing for good, from each allocation on until one after the
        // last; failing once, at each.
        for (bool fForGood : {true, false}) {
            for (long cAlloc = 0; cAlloc <= cAllocWhole; cAlloc++) {
                cAllocBeforeFailure = cAlloc;
                fFailForGood = fForGood;
                size_t cbLiveBefore = cbLive;
                Outcome outcome = Watch(sDesktop, {szOutput, "--for", "2.5"});
                cAllocBeforeFailure = -1;
                fFailForGood = true;
                EXPECT_EQ(cbLive, cbLiveBefore) << "blocks not given back, " << cAlloc << " allocations";
                if (outcome.status == 0) {
                    EXPECT_EQ(outcome.sOut, whole.sOut) << cAlloc << " allocations";
                    EXPECT_TRUE(!fForGood || cAlloc == cAllocWhole) << cAlloc << " allocations";
                    continue;
                }
                EXPECT_EQ(outcome.status, 1) << cAlloc;
                EXPECT_EQ(outcome.sErr, "switchwhy: out of memory: the watch stops\n") << cAlloc;
                // The lines of windows seen hidden that still wait are said
                // as it stops, at that time.
                EXPECT_EQ(WithoutTimes(whole.sOut).rfind(WithoutTimes(outcome.sOut), 0), 0u)
                    << cAlloc << " allocations:\n" << outcome.sOut;
            }
        }
    }
}

// An enumeration of the look cut short by memory that fails once, the
// eighth block of the order's table: the watch stops there, and the
// windows the enumeration did not reach are not said to be gone.
TEST(Watch, EnumerationCutShortStopsTheWatch)
{
    std::string sDesktop = "querytime 1us\n";
    for (int i = 0; i < 300; i++)
        sDesktop += "window " + std::to_string(0x1000 + i) + " title=\"W" + std::to_string(i) + "\"\n";
    sDesktop += "at 1010ms create 0x30 title=\"C\"\n";
    const Outcome whole = Watch(sDesktop, {"--for", "2", "--interval", "3600000"});
    ASSERT_EQ(whole.status, 0);
    ASSERT_NE(whole.sOut.find("  0x00000030  enters at 0  C\n"), std::string::npos) << whole.sOut;
    int cFailed = 0;
    for (long cAlloc = 0; cAlloc < 400; cAlloc++) {
        cAllocBeforeFailure = cAlloc;
        fFailForGood = false;
        size_t cbLiveBefore = cbLive;
        Outcome outcome = Watch(sDesktop, {"--for", "2", "--interval", "3600000"});
        cAllocBeforeFailure = -1;
        fFailForGood = true;
        EXPECT_EQ(cbLive, cbLiveBefore) << "blocks not given back, " << cAlloc << " allocations";
        EXPECT_EQ(outcome.sOut.find("leaves: gone"), std::string::npos) << cAlloc;
        cFailed += outcome.status == 1;
        if (outcome.status == 0) {
            EXPECT_EQ(outcome.sOut, whole.sOut) << cAlloc;
        } else {
            EXPECT_EQ(outcome.sErr, "switchwhy: out of memory: the watch stops\n") << cAlloc;
            EXPECT_EQ(whole.sOut.rfind(outcome.sOut, 0), 0u) << cAlloc;
        }
    }
    EXPECT_GT(cFailed, 0);
}

}  // namespace
