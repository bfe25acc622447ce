// What keeps switchwhy honest: on a desktop that does not change, the
// windows it marks listed, in order, are switchlist's report, with their
// positions as its line numbers; the steps it shows of each window are the
// queries of a pass of the rules over it; and its --desktop snapshot serves
// the same desktop again.
#pragma once

#include <string>

#include "tsv.h"

// Runs switchlist and switchwhy in this process on the desktop (a desktop
// file without change lines); "" when they agree and the snapshot replays
// the desktop, else what went wrong.
std::string SwitchwhyDisagreement(const std::string &sDesktop);
