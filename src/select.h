// switchwhy's choice of rows: the windows a user names.
#pragma once

#include <windows.h>

#include "rows.h"

// Marks the rows of the windows named: by a handle, or by text found in the
// title, the class or the process name, ASCII letters without regard to
// case; with no name, every row. The number of rows marked.
int SelectRows(DESKTOPROWS *prows, char **rgszWindow, int cszWindow);
