// Benchmark, not a test: what switchwhy --watch asks of the window manager
// on desktops of 100, 1,000 and 10,000 windows in families of known kinds,
// each query taking 15 us of the simulated clock, as a query takes under
// Wine: the queries of the look that each kind of event leads to, and per
// second of a desktop that does not change, where the looks at every
// window (a slice at a time on a full desktop, each no sooner after the
// last than 25 times as long as it took) are all it asks.
#include <stdio.h>

#include <string>
#include <vector>

#include "families.h"
#include "inprocess.h"
#include "simwm.h"

namespace {

// When the watch began to wait, and how many calls it had made by then.
struct WAITING {
    uint64_t ms;
    size_t cCalls;
};

void NoteWait(void *pv, uint32_t)
{
    ((std::vector<WAITING> *)pv)->push_back(WAITING{SimWm_Milliseconds(), SimWm_CallCount()});
}

// Runs the watch on the desktop; each time it began to wait.
std::vector<WAITING> RunWatch(const std::string &sDesktop, const std::vector<std::string> &rgsArg)
{
    std::vector<WAITING> rgwaiting;
    std::string sError;
    if (!SimWm_LoadText(sDesktop, "bench", &sError)) {
        fprintf(stderr, "watch_queries: %s\n", sError.c_str());
        return rgwaiting;
    }
    SimWm_KeepLog(false);
    SimWm_OnWait(NoteWait, &rgwaiting);
    std::vector<std::string> rgsWatch = {"--watch", "--tsv"};
    rgsWatch.insert(rgsWatch.end(), rgsArg.begin(), rgsArg.end());
    int status;
    RunSwitchwhyMain(rgsWatch, &status);
    SimWm_OnWait(nullptr, nullptr);
    if (status != 0)
        fprintf(stderr, "watch_queries: the watch exited %d\n", status);
    return rgwaiting;
}

// The events, each its own look, two seconds apart, at windows of their
// own beside the families: a plain window hidden, shown and retitled, a
// window made and destroyed, a dialog activated, and the focus moving to a
// child window.
const struct {
    const char *szKind;
    const char *szChange;
} rgevent[] = {
    {"hidden", "set 0x100000 hidden"},
    {"shown", "set 0x100000 visible"},
    {"retitled", "set 0x100000 title=\"Retitled\""},
    {"made", "create 0x100010 title=\"Made\""},
    {"destroyed", "destroy 0x100010"},
    {"dialog activated", "activate 0x100002"},
    {"child focused", "focus 0x100020"},
};

const char szWindowsOfTheEvents[] = "querytime 15us\n"
                                    "window 0x100000 title=\"Plain\"\n"
                                    "window 0x100020 parent=0x100000\n"
                                    "window 0x100002 owner=0x100001 title=\"Dialog\"\n"
                                    "window 0x100001 title=\"Owner\"\n";

void MeasureDesktop(size_t cWindowMin)
{
    FamilyDesktop families = MakeFamilyDesktop(cWindowMin, 2026);
    std::string sDesktop = szWindowsOfTheEvents + families.sText;
    size_t cWindow = families.cWindow + 3;

    // Idle: the first census, then only the looks at every window, whole
    // or a slice at a time.
    const int secIdle = 120;
    std::vector<WAITING> rgwaiting = RunWatch(sDesktop, {"--for", std::to_string(secIdle)});
    if (rgwaiting.size() < 2)
        return;
    const WAITING &waitingFirst = rgwaiting.front(), &waitingLast = rgwaiting.back();
    double secAfterFirst = (secIdle * 1000.0 - waitingFirst.ms) / 1000.0;
    double cQueryPerSec = (double)(waitingLast.cCalls - waitingFirst.cCalls) / secAfterFirst;
    printf("%6zu windows: first census %zu queries (%u ms); idle %.0f queries a second (%.1f %% of the time), "
           "every window looked at every %.1f s\n",
           cWindow, waitingFirst.cCalls, (unsigned)waitingFirst.ms, cQueryPerSec, cQueryPerSec * 15e-6 * 100,
           (double)waitingFirst.cCalls / cQueryPerSec);

    // Events, with no census after the first: each wait after it follows a
    // look.
    std::string sTimeline = sDesktop;
    uint32_t ms = 2000;
    for (const auto &event : rgevent) {
        sTimeline += "at " + std::to_string(ms) + "ms " + event.szChange + "\n";
        ms += 2000;
    }
    rgwaiting = RunWatch(sTimeline, {"--for", std::to_string(ms / 1000), "--interval", "3600000"});
    // Between two waits there is a look, or none when the watch waited for
    // the rest of a burst.
    std::vector<size_t> rgcCallsOfLook;
    for (size_t iwaiting = 1; iwaiting < rgwaiting.size(); iwaiting++) {
        if (rgwaiting[iwaiting].cCalls > rgwaiting[iwaiting - 1].cCalls)
            rgcCallsOfLook.push_back(rgwaiting[iwaiting].cCalls - rgwaiting[iwaiting - 1].cCalls);
    }
    printf("        queries of the look at one event:");
    for (size_t ievent = 0; ievent < sizeof rgevent / sizeof rgevent[0]; ievent++)
        printf("%s %s %zu", ievent ? "," : "", rgevent[ievent].szKind, ievent < rgcCallsOfLook.size() ? rgcCallsOfLook[ievent] : 0);
    printf("\n");
}

}  // namespace

int main()
{
    printf("switchwhy --watch natively, each query 15 us of the simulated clock:\n");
    for (size_t cWindow : {100, 1000, 10000})
        MeasureDesktop(cWindow);
    return 0;
}
