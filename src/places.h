// Where each window is, for switchwhy's rows: its rectangle, its show
// state, its monitor, whether it is the foreground window, and its virtual
// desktop, each read once for a window of a listing, with what a listing
// asks once (the foreground window, each monitor's name, the virtual
// desktop manager) asked once.
#pragma once

#include <windows.h>

#include "rows.h"

// Begins a listing that reads places (placesShow or placesAll) of its
// windows: for placesAll, asks which window is the foreground window, and
// forgets the monitors' names of the listing before. The virtual desktop
// manager is made at the first window that needs it, and kept until
// EndPlaces.
void BeginPlaces(int places);

// The foreground window as BeginPlaces asked it.
HWND HwndForegroundOfListing(void);

// Reads where the row's window is: with placesShow its show state alone,
// with placesAll everything (the rectangle its pass read, or else
// GetWindowRect's).
void ReadPlaceOf(WINDOWROW *prow, int places);

// The monitor imonitor (from 0) of those the listing named: its name, its
// rectangle and whether it is the primary one; FALSE past the last.
BOOL FMonitorOfListing(int imonitor, const WCHAR **pwzName, RECT *prect, BOOL *pfPrimary);

// Lets the virtual desktop manager go, for a listing after to make anew.
void EndPlaces(void);

// Why the virtual desktops are unknown for every window: the failure of
// the manager's creation (REGDB_E_CLASSNOTREG where the system has none),
// or S_OK where it was made, or S_FALSE before any listing asked.
HRESULT HrVirtualDesktops(void);

// A GUID as text in braces, {AA509086-5CA9-4C25-8F95-589D3C07B48A}, as
// Windows writes one.
void FormatGuid(const GUID &guid, char *sz, size_t cch);
