// Controls of failalloc.cpp, which stands in for the program's own malloc,
// calloc, realloc and free (ld --wrap) so that tests can make memory run
// out, and count what the program holds.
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

// An allocation of exactly cbAllocOfSize bytes fails once, after so many
// others of that size (cAllocOfSizeBefore) were had; 0 (at first) for none.
extern size_t cbAllocOfSize;
extern long cAllocOfSizeBefore;

// How many allocations the program has asked for, failed or not.
extern long cAllocAsked;

// The bytes the program's blocks take now (as malloc_usable_size counts
// them), and the most they took since cbLivePeak was last set to 0. Only
// counted where free is wrapped too.
extern size_t cbLive, cbLivePeak;
