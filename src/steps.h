// switchwhy --steps: the whole answer for each window, for people.
#pragma once

#include "rows.h"

// For each selected row of rows read with readSteps: every query of its
// pass of the rules with its answer and what the test did on it, the
// verdict, its family and the windows it owns, its taskbar button and its
// cloaking.
void PrintSteps(const DESKTOPROWS *prows);
