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

#include "generate.h"
#include "inprocess.h"
#include "simwm.h"

namespace {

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
    std::string sDesktop = BuildWindows(fdp, &rgiOrder, false);
    sDesktop += BuildChanges(fdp, (int)rgiOrder.size());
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
