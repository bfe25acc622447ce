// Rows found by a key, such as a window's handle: the keys sorted, each with
// its row's number, and looked up by halving.
#pragma once

#include <stdint.h>

struct ROWKEY {
    uintptr_t key;
    int irow;
};

// Sorts the keys by key and, where keys are equal, by row, whatever the C
// library's sort does with what compares equal.
void SortKeys(ROWKEY *rgkey, int ckey);

// The keys of rgkey (ckey of them, sorted) that are key: the first, or
// null, and how many in *pckey, in the order of their rows.
const ROWKEY *PkeyFind(const ROWKEY *rgkey, int ckey, uintptr_t key, int *pckey);
