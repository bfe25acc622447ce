// switchwhy --desktop: the live desktop as a desktop file that the simulated
// window manager replays.
#pragma once

#include "rows.h"

// Writes the rows, read with readFacts, as a desktop file that always loads:
// what changed while it was read so that no desktop could hold it (a gone
// owner or pop-up, owners read as a cycle) is left out, and said so.
void PrintDesktop(DESKTOPROWS *prows);
