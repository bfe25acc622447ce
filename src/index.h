// The indexes of switchwhy's rows: by handle, by the window where their
// family's walks up stop, by their owner.
#pragma once

#include <stdint.h>

#include "rows.h"

// Room for a key for every row; null when no memory could be had.
ROWKEY *RgkeyForRows(const DESKTOPROWS *prows);

// Fills rgkey with the keys of the rows that fKeyed picks, sorted by key and
// then by row; how many.
int CkeyFill(const DESKTOPROWS *prows, BOOL (*fKeyed)(const WINDOWROW *, uintptr_t *), ROWKEY *rgkey);

// Builds the index by handle and, with fFamilies, those of the families and
// the owners; FALSE when memory ran out.
BOOL FIndexRows(DESKTOPROWS *prows, BOOL fFamilies);

// The keys of rgkey (ckey of them, in order) that are hwnd: the first, or
// null, and how many in *pckey, in enumeration order.
const ROWKEY *PkeyFind(const ROWKEY *rgkey, int ckey, HWND hwnd, int *pckey);

// The row of the window, or -1 when the census has none for it.
int IrowOfHwnd(const DESKTOPROWS *prows, HWND hwnd);
