// Fuzz target: the whole program on a desktop that changes under it. The
// input builds a valid desktop and changes made at points of the call
// sequence that it picks; after every run the report must hold exactly the
// windows whose titles were read, in enumeration order, each line with the
// title as it was when read, or empty if the window was gone.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "inprocess.h"
#include "simwm.h"

namespace {

const char *const rgszCall[] = {"EnumWindows", "GetWindowTextA", "IsWindowVisible", "GetWindowLongA",
                                "GetWindow",   "GetWindowRect",  "IsRectEmpty",     "GetLastActivePopup"};

std::string Quoted(const std::string &s)
{
    std::string sQuoted = "\"";
    for (unsigned char ch : s) {
        char sz[8];
        snprintf(sz, sizeof sz, "\\x%02x", ch);
        sQuoted += ch == 0 ? "" : sz;
    }
    return sQuoted + "\"";
}

std::string ExStyle(FuzzedDataProvider &fdp)
{
    static const char *const rgsz[] = {"0", "0x80", "0x40000", "0x40080", "0x08000000"};
    return rgsz[fdp.ConsumeIntegralInRange<size_t>(0, 4)];
}

std::string Rect(FuzzedDataProvider &fdp)
{
    int left = fdp.ConsumeIntegralInRange(-3, 3), top = fdp.ConsumeIntegralInRange(-3, 3);
    int right = left + fdp.ConsumeIntegralInRange(-2, 3), bottom = top + fdp.ConsumeIntegralInRange(-2, 3);
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom);
}

std::string Title(FuzzedDataProvider &fdp)
{
    return Quoted(fdp.ConsumeRandomLengthString(300));
}

// A valid desktop of up to 24 windows: owners form a forest (each window
// owned by one made before it), last active pop-ups lie in the owner's own
// subtree, and the enumeration order is a permutation picked by the input.
std::string BuildDesktop(FuzzedDataProvider &fdp, std::vector<int> *prgiOrder)
{
    int cWindow = fdp.ConsumeIntegralInRange(0, 24);
    std::vector<int> rgiOwner(cWindow, -1), rgiPopup(cWindow);
    for (int i = 1; i < cWindow; i++)
        rgiOwner[i] = fdp.ConsumeBool() ? fdp.ConsumeIntegralInRange(0, i - 1) : -1;
    for (int i = 0; i < cWindow; i++) {
        std::vector<int> rgiOwned = {i};
        for (int j = i + 1; j < cWindow; j++) {
            for (int k = rgiOwner[j]; k >= 0; k = rgiOwner[k]) {
                if (k == i) {
                    rgiOwned.push_back(j);
                    break;
                }
            }
        }
        rgiPopup[i] = rgiOwned[fdp.ConsumeIntegralInRange<size_t>(0, rgiOwned.size() - 1)];
    }
    std::vector<int> &rgiOrder = *prgiOrder;
    rgiOrder.resize(cWindow);
    std::iota(rgiOrder.begin(), rgiOrder.end(), 0);
    for (int i = 0; i + 1 < cWindow; i++)
        std::swap(rgiOrder[i], rgiOrder[fdp.ConsumeIntegralInRange(i, cWindow - 1)]);

    std::string sDesktop;
    for (int i : rgiOrder) {
        sDesktop += "window " + std::to_string(i + 1) + (fdp.ConsumeIntegralInRange(0, 4) ? "" : " hidden") +
                    " exstyle=" + ExStyle(fdp) + " owner=" + std::to_string(rgiOwner[i] + 1) +
                    " popup=" + std::to_string(rgiPopup[i] + 1) + " rect=" + Rect(fdp) + " title=" + Title(fdp) +
                    "\n";
    }
    if (cWindow == 0)
        return sDesktop;
    for (int cChange = fdp.ConsumeIntegralInRange(0, 16); cChange > 0; cChange--) {
        std::string sTrigger = fdp.ConsumeBool()
                                   ? "at " + std::to_string(fdp.ConsumeIntegralInRange(0, 400))
                                   : std::string("before ") + rgszCall[fdp.ConsumeIntegralInRange(0, 7)] +
                                         (fdp.ConsumeBool() ? " " + std::to_string(fdp.ConsumeIntegralInRange(1, cWindow)) : "");
        std::string sWindow = std::to_string(fdp.ConsumeIntegralInRange(1, cWindow));
        std::string sOther = std::to_string(fdp.ConsumeIntegralInRange(0, cWindow));
        std::string sAction;
        switch (fdp.ConsumeIntegralInRange(0, 7)) {
        case 0: sAction = "destroy " + sWindow; break;
        case 1: sAction = "set " + sWindow + " hidden"; break;
        case 2: sAction = "set " + sWindow + " visible"; break;
        case 3: sAction = "set " + sWindow + " exstyle=" + ExStyle(fdp); break;
        case 4: sAction = "set " + sWindow + " title=" + Title(fdp); break;
        case 5: sAction = "set " + sWindow + " owner=" + sOther; break;
        case 6: sAction = "set " + sWindow + " popup=" + (sOther == "0" ? sWindow : sOther); break;
        default: sAction = "set " + sWindow + " rect=" + Rect(fdp); break;
        }
        sDesktop += sTrigger + " " + sAction + "\n";
    }
    return sDesktop;
}

void Fail(const char *szWhat, const std::string &sDesktop, const std::string &sDetail)
{
    fprintf(stderr, "fuzz_census: %s\n--- desktop\n%s--- detail\n%s\n", szWhat, sDesktop.c_str(), sDetail.c_str());
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    FuzzedDataProvider fdp(pb, cb);
    std::vector<int> rgiOrder;
    std::string sDesktop = BuildDesktop(fdp, &rgiOrder);
    std::string sError;
    if (!SimWm_LoadText(sDesktop, "fuzz", &sError))
        Fail("a valid desktop was refused", sDesktop, sError);

    int status;
    std::string sOut = RunSwitchlistMain(&status);
    if (status != 0)
        Fail("the program did not exit 0", sDesktop, std::to_string(status));

    std::vector<SimWmTitleRead> rgtitle = SimWm_TitlesRead();
    std::string sExpected = "cWindows: " + std::to_string(rgtitle.size()) + "\n";
    for (size_t i = 0; i < rgtitle.size(); i++)
        sExpected += std::to_string(i) + ": " + (rgtitle[i].fCopied ? rgtitle[i].sTitle : "") + "\n";
    if (sOut != sExpected)
        Fail("the report is not the census with the titles as read", sDesktop, sOut);

    std::map<uintptr_t, size_t> mpHwndPosition;
    for (size_t i = 0; i < rgiOrder.size(); i++)
        mpHwndPosition[(uintptr_t)rgiOrder[i] + 1] = i;
    for (size_t i = 1; i < rgtitle.size(); i++) {
        if (mpHwndPosition.at((uintptr_t)rgtitle[i - 1].hwnd) >= mpHwndPosition.at((uintptr_t)rgtitle[i].hwnd))
            Fail("the report leaves the enumeration order or repeats a window", sDesktop, sOut);
    }
    return 0;
}
