// Fuzz target: switchwhy against switchlist on a desktop that does not
// change. The input builds a valid desktop of windows of a few processes;
// the windows that switchwhy marks listed, in order and with their
// positions, must be switchlist's report, and its --desktop snapshot must
// load and serve the same desktop again.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "agree.h"
#include "generate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    FuzzedDataProvider fdp(pb, cb);
    std::vector<int> rgiOrder;
    std::string sDesktop = BuildWindows(fdp, &rgiOrder, true);
    std::string sFault = SwitchwhyDisagreement(sDesktop);
    if (!sFault.empty()) {
        fprintf(stderr, "fuzz_switchwhy: %s\n--- desktop\n%s", sFault.c_str(), sDesktop.c_str());
        abort();
    }
    return 0;
}
