// switchwhy --watch's looks at what the events name: after every change,
// what the watch says of each window must be what a census of the desktop
// as it stands says, over random timelines of many kinds of change; and
// each kind of event reads again just the windows it can have changed, as
// simwm's log of the calls shows.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "inprocess.h"
#include "rows.h"
#include "simwm.h"
#include "text.h"
#include "tsv.h"

namespace {

// What the watch's records say of a window, and what a census says: the
// fields of --tsv but its position, which the watch does not report.
struct WindowState {
    std::string sWhy, sEntry, sOwner, sCloaked, sTitle, sTaskbar;
    bool operator==(const WindowState &state) const
    {
        return sWhy == state.sWhy && sEntry == state.sEntry && sOwner == state.sOwner && sCloaked == state.sCloaked &&
               sTitle == state.sTitle && sTaskbar == state.sTaskbar;
    }
};

std::ostream &operator<<(std::ostream &os, const WindowState &state)
{
    return os << "{" << state.sWhy << " " << state.sEntry << " " << state.sOwner << " cloaked " << state.sCloaked
              << " '" << state.sTitle << "' taskbar " << state.sTaskbar << "}";
}

// A census of the desktop as it stands, at a moment the watch waits: each
// window's state, and each listed window's position. A wait no longer than
// the watch's for the rest of a burst of events (5 ms) comes before it
// looks at the news: the census then is no measure.
const uint32_t msBurstQuiet = 5;

struct Census {
    uint32_t ms;
    bool fBeforeALook;
    std::map<std::string, WindowState> mpHwndState;
    std::map<std::string, int> mpHwndPosition;
    std::set<std::string> setHwndGoing;  // whose destroy has begun
};

void TakeCensus(void *pv, uint32_t msTimeout)
{
    std::vector<Census> *prgcensus = (std::vector<Census> *)pv;
    DESKTOPROWS rows;
    ASSERT_TRUE(FReadRows(readVerdicts, placesNone, &rows));
    Census census;
    census.ms = SimWm_Milliseconds();
    census.fBeforeALook = msTimeout <= msBurstQuiet;
    for (int irow = 0; irow < rows.crow; irow++) {
        const WINDOWROW &row = rows.rgrow[irow];
        char szHwnd[16], szEntry[16] = "", szOwner[16] = "", szTitle[cchFieldMax];
        FormatHwnd(row.hwnd, szHwnd, sizeof szHwnd);
        if (FWalked(&row)) {
            FormatHwnd(row.verdict.hwndEntry, szEntry, sizeof szEntry);
            FormatHwnd(row.verdict.hwndOwner, szOwner, sizeof szOwner);
        }
        EscapeText(row.szTitle, escapeQuote, szTitle, sizeof szTitle);
        census.mpHwndState[szHwnd] =
            WindowState{SzWhyCode(row.verdict.why), szEntry, szOwner, SzCloaked(&row), szTitle, SzTaskbar(row.taskbar)};
        if (row.iPosition >= 0)
            census.mpHwndPosition[szHwnd] = row.iPosition;
        if (SimWm_FGoing(row.hwnd))
            census.setHwndGoing.insert(szHwnd);
    }
    FreeRows(&rows);
    prgcensus->push_back(census);
}

// A record of the watch: its time in milliseconds of the clock, its change,
// and the row's fields.
struct Record {
    uint32_t ms;
    std::string sChange, sHwnd;
    int iPosition;
    WindowState state;
};

std::vector<Record> RecordsOf(const std::string &sTsv)
{
    std::vector<Record> rgrecord;
    for (size_t i = sTsv.find('\n') + 1; i > 0 && i < sTsv.size(); i = sTsv.find('\n', i) + 1) {
        std::vector<std::string> rgs = TsvFields(sTsv.substr(i, sTsv.find('\n', i) - i));
        // The time, the change, the columns of --tsv, and held_ms.
        const size_t cField = 2 + TsvFields(szSwitchwhyTsvHeader).size() + 1;
        EXPECT_EQ(rgs.size(), cField) << sTsv.substr(i, 200);
        if (rgs.size() != cField)
            break;
        int h = 0, m = 0, s = 0, ms = 0;
        sscanf(rgs[0].c_str() + 11, "%d:%d:%d.%d", &h, &m, &s, &ms);
        rgrecord.push_back(Record{(uint32_t)(((h - 12) * 60 + m) * 60 + s) * 1000 + (uint32_t)ms, rgs[1], rgs[2],
                                  rgs[3].empty() ? -1 : atoi(rgs[3].c_str()),
                                  WindowState{rgs[4], rgs[5], rgs[6], rgs[7], rgs[11], rgs[12]}});
    }
    return rgrecord;
}

// The kinds of timeline: whether some changes go unannounced; whether the
// system says only that a window was made or activated (as Wine 8); and
// how long a destroyed window stays, hidden, before it goes (on Wine 10's
// display some 70 ms beside many windows).
struct TimelineKind {
    const char *szName;
    bool fUnannounced;
    uint32_t msDestroy;
    bool fOnlyMadeAndActivatedAnnounced = false;
};

void PrintTo(const TimelineKind &kind, std::ostream *pos)
{
    *pos << kind.szName;
}

// A random desktop of one process's windows and a timeline of its changes,
// a burst of one to three at each step, 300 ms apart: windows made (owned
// by another or not, hidden, tool windows, app windows, of no area),
// destroyed with those they own, shown, hidden, activated, retitled,
// cloaked and uncloaked, child windows made and focused; and with
// fUnannounced, also changes that no event announces: styles, owners,
// rectangles and last active pop-ups set.
struct Timeline {
    std::string sDesktop;
    std::vector<uint32_t> rgmsUnannounced;
    uint32_t msEnd;
};

Timeline RandomTimeline(unsigned seed, const TimelineKind &kind)
{
    std::mt19937 rng(seed);
    auto Random = [&](int c) { return (int)(rng() % (unsigned)c); };
    const bool fUnannounced = kind.fUnannounced;
    Timeline timeline;
    if (kind.msDestroy > 0)
        timeline.sDesktop += "destroytime " + std::to_string(kind.msDestroy) + "ms\n";
    if (kind.fOnlyMadeAndActivatedAnnounced)
        timeline.sDesktop += "winevents create,focus\n";
    std::vector<int> rghwnd, rghwndChild;
    int hwndNext = 0x100;
    auto Facts = [&]() {
        static const char *const rgszStyle[] = {"", "", "", " exstyle=0x80", " exstyle=0x40000", " exstyle=0x40080"};
        std::string s = " pid=7 process=\"r.exe\" class=\"C\"";
        s += rgszStyle[Random(6)];
        if (Random(5) == 0)
            s += " hidden";
        if (Random(10) == 0)
            s += " rect=0,0,0,10";
        if (!rghwnd.empty() && Random(2))
            s += " owner=" + std::to_string(rghwnd[Random((int)rghwnd.size())]);
        return s;
    };
    for (int i = 0, c = 3 + Random(6); i < c; i++) {
        int hwnd = hwndNext++;
        timeline.sDesktop += "window " + std::to_string(hwnd) + Facts() + " title=\"w" + std::to_string(hwnd) + "\"\n";
        rghwnd.push_back(hwnd);
    }
    uint32_t ms = 1000;
    for (int iStep = 0; iStep < 30; iStep++, ms += 300) {
        if (kind.fOnlyMadeAndActivatedAnnounced)
            timeline.rgmsUnannounced.push_back(ms);
        for (int c = 1 + Random(3); c > 0; c--) {
            std::string sAt = "at " + std::to_string(ms) + "ms ";
            std::string sHwnd = std::to_string(rghwnd[Random((int)rghwnd.size())]);
            int kind = Random(fUnannounced ? 13 : 9);
            std::string sChange;
            if (kind == 0) {
                int hwnd = hwndNext++;
                sChange = "create " + std::to_string(hwnd) + Facts() + " title=\"w" + std::to_string(hwnd) + "\"";
                rghwnd.push_back(hwnd);
            } else if (kind == 1 && Random(2)) {
                sChange = "destroy " + sHwnd;
            } else if (kind == 2) {
                sChange = "set " + sHwnd + (Random(2) ? " visible" : " hidden");
            } else if (kind == 3 || kind == 1) {
                sChange = "activate " + sHwnd;
            } else if (kind == 4) {
                sChange = "set " + sHwnd + " title=\"t" + std::to_string(Random(1000)) + "\"";
            } else if (kind == 5) {
                sChange = "set " + sHwnd + (Random(2) ? " cloaked=app" : " cloaked=no");
            } else if (kind == 6) {
                int hwnd = hwndNext++;
                sChange = "create " + std::to_string(hwnd) + " parent=" + sHwnd + " title=\"child\"";
                rghwndChild.push_back(hwnd);
            } else if (kind == 7 && !rghwndChild.empty()) {
                sChange = "focus " + std::to_string(rghwndChild[Random((int)rghwndChild.size())]);
            } else if (kind <= 8) {
                sChange = "set " + sHwnd + (Random(2) ? " visible" : " hidden");
            } else {
                static const char *const rgszFact[] = {" exstyle=0x80", " exstyle=0", " exstyle=0x40000", " rect=0,0,0,0",
                                                       " rect=0,0,50,50"};
                std::string sOther = std::to_string(rghwnd[Random((int)rghwnd.size())]);
                sChange = "set " + sHwnd +
                          (kind == 9    ? rgszFact[Random(5)]
                           : kind == 10 ? " owner=" + (Random(3) ? sOther : std::string("0"))
                           : kind == 11 ? " popup=" + sOther
                                        : std::string(" rect=0,0,") + (Random(2) ? "0" : "90") + ",90");
                timeline.rgmsUnannounced.push_back(ms);
            }
            timeline.sDesktop += sAt + sChange + "\n";
        }
    }
    timeline.msEnd = ms;
    return timeline;
}

// When the watch of the timeline ends: a second after its last change, or
// less.
uint32_t MsWatchEnd(const Timeline &timeline)
{
    return (timeline.msEnd / 1000 + 1) * 1000;
}

// Runs the watch on the timeline, a census taken each time it waits; the
// records it wrote and the censuses.
std::vector<Record> WatchTimeline(const Timeline &timeline, const std::vector<std::string> &rgsArg,
                                  std::vector<Census> *prgcensus)
{
    std::string sError;
    EXPECT_TRUE(SimWm_LoadText(timeline.sDesktop, "timeline", &sError)) << sError;
    SimWm_OnWait(TakeCensus, prgcensus);
    std::vector<std::string> rgsWatch = {"--watch", "--tsv", "--for", std::to_string(MsWatchEnd(timeline) / 1000)};
    rgsWatch.insert(rgsWatch.end(), rgsArg.begin(), rgsArg.end());
    int status;
    std::string sErr, sOut = RunSwitchwhyMain(rgsWatch, &status, &sErr);
    SimWm_OnWait(nullptr, nullptr);
    EXPECT_EQ(status, 0) << sErr;
    return RecordsOf(sOut);
}

// Whether the census stands where the watch must agree with it: always,
// when every change is announced; else once a census of the watch's has
// followed the last change that none announces.
bool FComparable(const Census &census, const Timeline &timeline, uint32_t msInterval)
{
    if (census.fBeforeALook)
        return false;
    for (uint32_t msChange : timeline.rgmsUnannounced) {
        if (msChange <= census.ms && census.ms < msChange + msInterval)
            return false;
    }
    return true;
}


// How long the watch holds the lines of a window seen hidden, to see
// whether it goes (150 ms), and a little more for its look (where no event
// says a window was hidden, the next poll's).
uint32_t MsHeld(const TimelineKind &kind, uint32_t msInterval)
{
    return 150 + 10 + (kind.fOnlyMadeAndActivatedAnnounced ? msInterval : 0);
}

// What the comparison leaves out, kept from census to census: when each
// window was first seen hidden or gone, and for each window whose family's
// entry that was, that entry.
struct Held {
    std::map<std::string, uint32_t> mpHwndHidden;
    std::map<std::string, std::string> mpHwndLead;
};

// Where a census and the watch may rightly disagree: a window the census
// has seen hidden, or gone, for less than msHeld, and a window whose
// family's entry it was in the census before; such windows are left out of
// the comparison.
void LeaveOutHeld(const Census &census, const Census *pcensusBefore, uint32_t msHeld, Held *pheld,
                  std::map<std::string, WindowState> *pmpWatch, std::map<std::string, WindowState> *pmpCensus)
{
    std::map<std::string, uint32_t> &mpHwndHidden = pheld->mpHwndHidden;
    for (const auto &[sHwnd, state] : *pmpWatch) {
        auto it = census.mpHwndState.find(sHwnd);
        bool fHidden = it == census.mpHwndState.end() || it->second.sWhy == "hidden";
        if (!fHidden) {
            mpHwndHidden.erase(sHwnd);
        } else if (!mpHwndHidden.count(sHwnd)) {
            mpHwndHidden[sHwnd] = census.ms;
            for (const auto &[sHwndBefore, stateBefore] : pcensusBefore ? pcensusBefore->mpHwndState
                                                                        : std::map<std::string, WindowState>()) {
                if (stateBefore.sEntry == sHwnd && sHwndBefore != sHwnd)
                    pheld->mpHwndLead[sHwndBefore] = sHwnd;
            }
        }
    }
    auto FHeld = [&](const std::string &sHwnd) {
        auto it = mpHwndHidden.find(sHwnd);
        return it != mpHwndHidden.end() && census.ms < it->second + msHeld;
    };
    for (auto it = pheld->mpHwndLead.begin(); it != pheld->mpHwndLead.end();)
        it = FHeld(it->second) ? std::next(it) : pheld->mpHwndLead.erase(it);
    for (const auto &[sHwnd, msHidden] : mpHwndHidden) {
        if (FHeld(sHwnd)) {
            pmpWatch->erase(sHwnd);
            pmpCensus->erase(sHwnd);
        }
    }
    for (const auto &[sHwnd, sLead] : pheld->mpHwndLead) {
        pmpWatch->erase(sHwnd);
        pmpCensus->erase(sHwnd);
    }
}

// A window the watch said left the list, or became, hidden (at its time,
// when its lines no longer waited, or later, when it changed again) was not
// being destroyed when it was hidden: at the first census of its last time
// hidden before then, its destroy had not begun. What the watch says as it
// ends, before its hold is up, it cannot know: the records from msEnd on
// are not asked.
void ExpectHiddenNotGone(const std::vector<Record> &rgrecord, const std::vector<Census> &rgcensus, uint32_t msEnd,
                         unsigned seed)
{
    for (const Record &record : rgrecord) {
        if (record.state.sWhy != "hidden" || (record.sChange != "leave" && record.sChange != "verdict") ||
            record.ms >= msEnd)
            continue;
        const Census *pcensusHidden = nullptr;
        bool fHidden = false;
        for (const Census &census : rgcensus) {
            if (census.ms >= record.ms)
                break;
            auto it = census.mpHwndState.find(record.sHwnd);
            bool fWasHidden = fHidden;
            fHidden = it != census.mpHwndState.end() && it->second.sWhy == "hidden";
            if (fHidden && !fWasHidden)
                pcensusHidden = &census;
        }
        ASSERT_NE(pcensusHidden, nullptr) << "seed " << seed << ": " << record.sHwnd << " said hidden at " << record.ms
                                          << " ms was not hidden before";
        EXPECT_FALSE(pcensusHidden->setHwndGoing.count(record.sHwnd))
            << "seed " << seed << ": " << record.sHwnd << " said hidden at " << record.ms << " ms was being destroyed at "
            << pcensusHidden->ms << " ms, when it was hidden";
    }
}

class RandomTimelines : public testing::TestWithParam<TimelineKind> {};

// With a window named that every window matches, the watch says every change
// of every window: after each of its looks, what its records last said of
// each window is what a census of the desktop says, and the windows it
// says are there are the census's.
TEST_P(RandomTimelines, WatchOfEveryWindowAgreesWithACensusAfterEachChange)
{
    const TimelineKind &kind = GetParam();
    const uint32_t msInterval = kind.fUnannounced ? 100 : 3600000;
    int cComparedAll = 0;
    for (unsigned seed = 1; seed <= 150; seed++) {
        Timeline timeline = RandomTimeline(seed, kind);
        std::vector<Census> rgcensus;
        std::vector<Record> rgrecord = WatchTimeline(timeline, {"--interval", std::to_string(msInterval), "r.exe"}, &rgcensus);
        std::map<std::string, WindowState> mpHwndState;
        Held held;
        size_t irecord = 0;
        int cCompared = 0;
        for (const Census &census : rgcensus) {
            for (; irecord < rgrecord.size() && rgrecord[irecord].ms <= census.ms; irecord++) {
                const Record &record = rgrecord[irecord];
                if (record.sChange == "gone")
                    mpHwndState.erase(record.sHwnd);
                else
                    mpHwndState[record.sHwnd] = record.state;
            }
            std::map<std::string, WindowState> mpWatch = mpHwndState, mpCensus = census.mpHwndState;
            LeaveOutHeld(census, &census == &rgcensus[0] ? nullptr : &census - 1, MsHeld(kind, msInterval), &held, &mpWatch,
                         &mpCensus);
            if (!FComparable(census, timeline, msInterval))
                continue;
            cCompared++;
            ASSERT_EQ(mpWatch, mpCensus) << "seed " << seed << " at " << census.ms << " ms:\n" << timeline.sDesktop;
        }
        EXPECT_GT(cCompared, 3) << "seed " << seed;
        cComparedAll += cCompared;
        ExpectHiddenNotGone(rgrecord, rgcensus, MsWatchEnd(timeline), seed);
    }
    EXPECT_GT(cComparedAll, 150 * 20);
}

// Without names, the watch's list: after each of its looks, the windows
// it says are listed, with their titles, are the census's, and each window
// that enters does so at the census's position.
TEST_P(RandomTimelines, ListAgreesWithACensusAfterEachChange)
{
    const TimelineKind &kind = GetParam();
    const uint32_t msInterval = kind.fUnannounced ? 100 : 3600000;
    for (unsigned seed = 1000; seed < 1150; seed++) {
        Timeline timeline = RandomTimeline(seed, kind);
        std::vector<Census> rgcensus;
        std::vector<Record> rgrecord = WatchTimeline(timeline, {"--interval", std::to_string(msInterval)}, &rgcensus);
        std::map<std::string, std::string> mpHwndTitle;
        Held held;
        size_t irecord = 0;
        for (const Census &census : rgcensus) {
            for (; irecord < rgrecord.size() && rgrecord[irecord].ms <= census.ms; irecord++) {
                const Record &record = rgrecord[irecord];
                if (record.sChange == "leave" || record.sChange == "gone")
                    mpHwndTitle.erase(record.sHwnd);
                else
                    mpHwndTitle[record.sHwnd] = record.state.sTitle;
                if (record.sChange == "enter" && record.ms == census.ms && FComparable(census, timeline, msInterval)) {
                    EXPECT_EQ(record.iPosition, census.mpHwndPosition.count(record.sHwnd) ? census.mpHwndPosition.at(record.sHwnd) : -1)
                        << "seed " << seed << ": " << record.sHwnd << " at " << census.ms << " ms";
                }
            }
            std::map<std::string, WindowState> mpWatch, mpCensus = census.mpHwndState;
            for (const auto &[sHwnd, sTitle] : mpHwndTitle)
                mpWatch[sHwnd] = WindowState{"listed", "", "", "", sTitle, ""};
            LeaveOutHeld(census, &census == &rgcensus[0] ? nullptr : &census - 1, MsHeld(kind, msInterval), &held, &mpWatch,
                         &mpCensus);
            if (!FComparable(census, timeline, msInterval))
                continue;
            std::map<std::string, std::string> mpHwndTitleWatch, mpHwndTitleListed;
            for (const auto &[sHwnd, state] : mpWatch)
                mpHwndTitleWatch[sHwnd] = state.sTitle;
            for (const auto &[sHwnd, state] : mpCensus) {
                if (state.sWhy == "listed")
                    mpHwndTitleListed[sHwnd] = state.sTitle;
            }
            ASSERT_EQ(mpHwndTitleWatch, mpHwndTitleListed) << "seed " << seed << " at " << census.ms << " ms:\n"
                                                           << timeline.sDesktop;
        }
        ExpectHiddenNotGone(rgrecord, rgcensus, MsWatchEnd(timeline), seed);
    }
}

const TimelineKind rgkind[] = {
    {"AllAnnounced", false, 0},
    {"SomeUnannounced", true, 0},
    {"AllAnnouncedClosedIn70Ms", false, 70},
    {"SomeUnannouncedClosedIn70Ms", true, 70},
    {"OnlyMadeAndActivatedAnnouncedClosedIn70Ms", true, 70, true},
};

INSTANTIATE_TEST_SUITE_P(Changes, RandomTimelines, testing::ValuesIn(rgkind),
                         [](const testing::TestParamInfo<TimelineKind> &info) { return info.param.szName; });

// Watches the desktop for two seconds with no census after the first (the
// next is an hour away), pfn called with pv at each wait.
void WatchTwoSeconds(const std::string &sDesktop, void (*pfn)(void *pv, uint32_t msTimeout), void *pv)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
    SimWm_OnWait(pfn, pv);
    int status;
    RunSwitchwhyMain({"--watch", "--for", "2", "--interval", "3600000"}, &status);
    SimWm_OnWait(nullptr, nullptr);
    ASSERT_EQ(status, 0);
}

// The calls made between two waits of the watch: those of each look.
void NoteCallCount(void *pv, uint32_t)
{
    ((std::vector<size_t> *)pv)->push_back(SimWm_CallCount());
}

// What one look made of the calls: the windows whose pass of the rules it
// took again (a pass starts by asking whether the window is visible, where
// a walk asks an owner's or a pop-up's style first), those whose title it
// read, how many enumerations it took, and which windows it asked the
// ancestor of.
struct LookCalls {
    std::vector<std::string> rgsPassed, rgsTitled;
    int cEnumeration;
    std::vector<std::string> rgsAncestor;
};

LookCalls LookCallsOf(const std::vector<std::string> &rgsLog, size_t iFirst, size_t iEnd)
{
    LookCalls calls = {{}, {}, 0, {}};
    for (size_t i = iFirst; i < iEnd; i++) {
        const std::string &s = rgsLog[i], sHwnd = s.substr(s.find(' ') + 1);
        if (s.rfind("IsWindowVisible 0x", 0) == 0 && (i == iFirst || rgsLog[i - 1] != "GetWindowLongA " + sHwnd))
            calls.rgsPassed.push_back(sHwnd);
        else if (s.rfind("GetWindowTextW ", 0) == 0)
            calls.rgsTitled.push_back(sHwnd);
        else if (s == "EnumWindows")
            calls.cEnumeration++;
        else if (s.rfind("GetAncestor ", 0) == 0)
            calls.rgsAncestor.push_back(sHwnd);
    }
    return calls;
}

// An owner and its dialog, which stands for it; another window, with a
// child window; a hidden window; a frame that stands for itself and the
// dialog it owns. Each kind of change, made at 1,010 ms.
const char szFamilyDesktop[] = "window 0x20 owner=0x10 title=\"Dialog\"\n"
                               "window 0x10 popup=0x20 title=\"Owner\"\n"
                               "window 0x30 title=\"Other\"\n"
                               "window 0x40 hidden title=\"Hidden\"\n"
                               "window 0x50 parent=0x30 title=\"Child\"\n"
                               "window 0x80 owner=0x90 title=\"Frame's dialog\"\n"
                               "window 0x90 title=\"Frame\"\n";

struct EventCase {
    const char *szName;
    const char *szChange;
    std::vector<std::string> rgsPassed, rgsTitled;
    int cEnumeration;
    std::vector<std::string> rgsAncestor;
    size_t cCalls;         // every call of the look, whatever it asks
    std::string sDesktop;  // lines beside the family desktop's
};

// A window (hwndFirst) owned by a chain of cOwner visible windows, each
// owned by the next: its pass asks about each of them.
std::string OwnerChain(int hwndFirst, int cOwner)
{
    std::string s;
    for (int i = 0; i <= cOwner; i++) {
        s += "window " + std::to_string(hwndFirst + i);
        if (i < cOwner)
            s += " owner=" + std::to_string(hwndFirst + i + 1);
        s += "\n";
    }
    return s;
}

void PrintTo(const EventCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const EventCase rgevent[] = {
    // The window shown; no other window's pass asked about it, and its
    // owner is asked (it has none), whose entry it may now be.
    {"ShowReadsTheWindowShown", "set 0x40 visible", {"0x40"}, {"0x40"}, 0, {}, 14, ""},
    // The dialog, and its owner, whose walk down ended on it; the owner is
    // no longer listed, nor was it, so its title is not read.
    {"HideReadsTheWindowsThatAskedAboutIt", "set 0x20 hidden", {"0x20", "0x10"}, {"0x20"}, 0, {}, 16, ""},
    {"RetitleReadsTheTitleAlone", "set 0x30 title=\"Renamed\"", {}, {"0x30"}, 0, {}, 4, ""},
    // A title is no fact of the rules: its owner, whose pass asked about the
    // dialog, is not read again.
    {"RetitleOfADialogReadsItsTitleAlone", "set 0x20 title=\"Renamed\"", {}, {"0x20"}, 0, {}, 4, ""},
    // A pass that asked about more windows than a row keeps is read again on
    // news of any window; one that asked about as many as it keeps (its own
    // window, the null window and a window asked twice not among them) only
    // on news of those.
    {"PassThatAskedAboutMoreIsReadOnAnyNews", "set 0x40 visible", {"0x40", "0x100"}, {"0x40"}, 0, {}, 59,
     OwnerChain(0x100, 9)},
    {"PassThatAskedAboutEightIsNot", "set 0x40 visible", {"0x40"}, {"0x40"}, 0, {}, 14, OwnerChain(0x100, 8)},
    {"CloakingReadsTheCloakingAlone", "set 0x30 cloaked=app", {}, {"0x30"}, 0, {}, 3, ""},
    // A window made: the order again, and the new window whole; it is shown,
    // so its owners are asked, whose entry it may be.
    {"CreateTakesTheOrderAgain", "create 0x60 title=\"New\"", {"0x60"}, {"0x60"}, 1, {"0x60"}, 19, ""},
    // Its owner and the dialog it owns go: the order again, and no pass.
    {"DestroyTakesTheOrderAgain", "destroy 0x10", {}, {}, 1, {}, 1, ""},
    // The dialog activated is its owner's last active pop-up again: both.
    {"ActivationReadsTheOwnersToo", "activate 0x20", {"0x20", "0x10"}, {"0x20"}, 1, {}, 31, ""},
    {"ActivationOfAWindowAlone", "activate 0x30", {"0x30"}, {"0x30"}, 1, {}, 13, ""},
    // The frame's last pass asked about no dialog, but the dialog is now its
    // last active pop-up: its owners are read too.
    {"ActivationReachesOwnersWhosePassesDidNotAskAboutIt", "activate 0x80", {"0x80", "0x90"}, {"0x80", "0x90"}, 1, {}, 39, ""},
    // A window that went unannounced, found gone when a window made takes
    // the order again: the owner whose walk down asked about it is read.
    {"WindowFoundGoneReadsThoseThatAskedAboutIt", "destroy 0x20\nat 1010ms create 0x60\nwinevents create",
     {"0x60", "0x10"}, {"0x60", "0x10"}, 1, {"0x60"}, 33, ""},
    // A child window's news costs one question, and nothing more.
    {"FocusOfAChildWindowIsOneQuestion", "focus 0x50", {}, {}, 0, {"0x50"}, 1, ""},
    {"ChildWindowMadeIsOneQuestion", "create 0x70 parent=0x30", {}, {}, 0, {"0x70"}, 1, ""},
    // No event announces a style: nothing is read until the next census.
    {"StyleIsNoNews", "set 0x30 exstyle=0x80", {}, {}, 0, {}, 0, ""},
};

class Event : public testing::TestWithParam<EventCase> {};

TEST_P(Event, ReadsAgainWhatItCanHaveChanged)
{
    const EventCase &event = GetParam();
    std::vector<size_t> rgcCalls;
    WatchTwoSeconds(std::string(szFamilyDesktop) + event.sDesktop + "at 1010ms " + event.szChange + "\n", NoteCallCount,
                    &rgcCalls);
    std::vector<std::string> rgsLog = SimWm_Log();
    // A wait after the first census, one for the rest of the burst, and one
    // after the look, when there is one.
    ASSERT_GE(rgcCalls.size(), 1u);
    size_t iEnd = rgsLog.size();
    for (size_t icalls = 1; icalls < rgcCalls.size() && iEnd == rgsLog.size(); icalls++)
        iEnd = rgcCalls[icalls] > rgcCalls[0] ? rgcCalls[icalls] : iEnd;
    LookCalls calls = LookCallsOf(rgsLog, rgcCalls[0], iEnd);
    EXPECT_EQ(calls.rgsPassed, event.rgsPassed);
    EXPECT_EQ(calls.rgsTitled, event.rgsTitled);
    EXPECT_EQ(calls.cEnumeration, event.cEnumeration);
    EXPECT_EQ(calls.rgsAncestor, event.rgsAncestor);
    EXPECT_EQ(iEnd - rgcCalls[0], event.cCalls);
    // The end of --for, not the census an hour away.
    EXPECT_EQ(SimWm_Milliseconds(), 2000u);
    // After the look, at most the end of the wait of a window seen hidden:
    // whether it is still there.
    for (size_t i = iEnd; i < rgsLog.size(); i++)
        EXPECT_EQ(rgsLog[i].rfind("IsWindow 0x", 0), 0u) << "a look after the one of the change: " << rgsLog[i];
}

INSTANTIATE_TEST_SUITE_P(Kinds, Event, testing::ValuesIn(rgevent),
                         [](const testing::TestParamInfo<EventCase> &info) { return info.param.szName; });

// When the watch began to wait, and how many calls it had made by then.
struct WaitAt {
    uint64_t ms;
    size_t cCalls;
};

void NoteWaitAt(void *pv, uint32_t)
{
    ((std::vector<WaitAt> *)pv)->push_back(WaitAt{SimWm_Milliseconds(), SimWm_CallCount()});
}

// What the look after the change at msChange asked, from the wait for the
// rest of its burst to the next wait.
LookCalls CallsOfLookAt(const std::vector<WaitAt> &rgwait, uint32_t msChange)
{
    std::vector<std::string> rgsLog = SimWm_Log();
    for (size_t i = 0; i + 1 < rgwait.size(); i++) {
        if (rgwait[i].ms == msChange && rgwait[i + 1].ms > msChange)
            return LookCallsOf(rgsLog, rgwait[i].cCalls, rgwait[i + 1].cCalls);
    }
    ADD_FAILURE() << "no look at " << msChange << " ms";
    return LookCalls{{}, {}, 0, {}};
}

// Each pass asks afresh: once the owner's last active pop-up is another
// dialog, news of the first no longer reads the owner again; once a pass
// asks about fewer windows, news of the others no longer reads its row.
TEST(Pass, KeepsOnlyWhatItAskedItself)
{
    std::vector<WaitAt> rgwait;
    WatchTwoSeconds("window 0x20 owner=0x10 title=\"D1\"\nwindow 0x30 owner=0x10 title=\"D2\"\n"
                    "window 0x10 popup=0x20 title=\"A\"\nat 1010ms activate 0x30\nat 1510ms set 0x20 hidden\n",
                    NoteWaitAt, &rgwait);
    EXPECT_EQ(CallsOfLookAt(rgwait, 1010).rgsPassed, (std::vector<std::string>{"0x30", "0x20", "0x10"}));
    EXPECT_EQ(CallsOfLookAt(rgwait, 1510).rgsPassed, (std::vector<std::string>{"0x20"}));
    // A pass that asked about more windows than a row keeps, then, its
    // owner hidden, about one: news of another window no longer reads it.
    rgwait.clear();
    WatchTwoSeconds(OwnerChain(0x100, 9) + "window 0x40 hidden\nat 1010ms set 0x101 hidden\nat 1510ms set 0x40 visible\n",
                    NoteWaitAt, &rgwait);
    // The window, now listed, may be the entry of its owners: they are read
    // too, in the same look.
    EXPECT_EQ(CallsOfLookAt(rgwait, 1010).rgsPassed,
              (std::vector<std::string>{"0x100", "0x101", "0x102", "0x103", "0x104", "0x105", "0x106", "0x107", "0x108",
                                        "0x109"}));
    EXPECT_EQ(CallsOfLookAt(rgwait, 1510).rgsPassed, (std::vector<std::string>{"0x40"}));
}

// A look's news is its own: a retitle after a look at the news of two
// windows shown reads no pass again, not even one that asked about more
// windows than a row keeps, which news of the rules of any window reads.
TEST(Pass, NewsOfTheLookBeforeIsNoNews)
{
    std::vector<WaitAt> rgwait;
    WatchTwoSeconds(OwnerChain(0x100, 9) +
                        "window 0x40 hidden\nwindow 0x50 hidden\nat 1010ms set 0x40 visible\nat 1010ms set 0x50 visible\n"
                        "at 1510ms set 0x40 title=\"Renamed\"\n",
                    NoteWaitAt, &rgwait);
    EXPECT_EQ(CallsOfLookAt(rgwait, 1010).rgsPassed, (std::vector<std::string>{"0x100", "0x40", "0x50"}));
    LookCalls calls = CallsOfLookAt(rgwait, 1510);
    EXPECT_EQ(calls.rgsPassed, std::vector<std::string>{});
    EXPECT_EQ(calls.rgsTitled, std::vector<std::string>{"0x40"});
}

}  // namespace
