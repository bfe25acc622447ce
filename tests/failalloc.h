// Controls of failalloc.cpp, which stands in for the program's own malloc
// and realloc (ld --wrap) so that tests can make memory run out.
#pragma once

#include <stddef.h>

// Blocks larger than this fail; at first, a window table of more than 261
// handles.
extern size_t cbAllocMax;

// How many more allocations succeed before one fails; -1 (at first) for no
// such limit.
extern long cAllocBeforeFailure;

// Whether every allocation after that one fails too (at first), or only
// that one.
extern bool fFailForGood;
