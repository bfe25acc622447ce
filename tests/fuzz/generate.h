// Valid desktop files made from fuzz input, for the targets that run the
// programs on them.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

// The window lines of a valid desktop of up to 24 windows: owners form a
// forest (each window owned by one made before it), last active pop-ups lie
// in the owner's own subtree, and the enumeration order, returned in
// *prgiOrder, is a permutation picked by the input; window i has handle
// i + 1. With fProcesses, each window also has a class, one of a few
// processes (one of which cannot be opened) and a cloaking, with its reasons.
std::string BuildWindows(FuzzedDataProvider &fdp, std::vector<int> *prgiOrder, bool fProcesses);

// Up to 16 change lines for a desktop of cWindow windows, each at a point of
// the call sequence that the input picks.
std::string BuildChanges(FuzzedDataProvider &fdp, int cWindow);
