// Where each window is, for switchwhy's rows: its rectangle, its show
// state, its monitor, whether it is the foreground window, and its virtual
// desktop, each read once for a window of a listing, with what a listing
// asks once (the foreground window, each monitor's name, the virtual
// desktop manager) asked once.
#pragma once

#include <windows.h>

// What is read of where a window is: nothing (the table), or everything.
enum { placesNone, placesAll };

// A window's show state, and an answer that may be unknown.
enum { showNormal, showMinimized, showMaximized };
enum { answerNo, answerYes, answerUnknown };

// Where a window is, all of it read together: its rectangle as
// GetWindowRect gave it; its show state; its monitor, by its device's name,
// or none; whether it is the foreground window; its virtual desktop, or why
// it is unknown, and whether that is the current one; and where it will be
// when restored. Until it is read, and of a window gone before its
// rectangle could be read, nothing is known (zero-filled, it is not known).
struct WINDOWPLACE {
    BOOL fKnown;  // read, of a window that was there: every field holds
    RECT rectWindow;
    int show;
    BOOL fMonitor;
    WCHAR wzMonitor[32];
    BOOL fForeground;
    BOOL fDesktop;
    GUID guidDesktop;
    HRESULT hrDesktop;
    int onCurrentDesktop;
    // Of a minimized window, its normal position as GetWindowPlacement gave
    // it (in workspace coordinates, but a tool window's), when it did.
    BOOL fPlacement;
    RECT rectPlacement;
    // Where it will be when restored, in screen coordinates, and that
    // rectangle's monitor, or none: for a window not minimized, where it
    // is; for one minimized, its normal position, unknown where the system
    // gives none that is usable (the parked -32000 or its minimized
    // rectangle, as Wine gives of another process's minimized window).
    BOOL fRestoreKnown;
    RECT rectRestore;
    BOOL fRestoreMonitor;
    WCHAR wzRestoreMonitor[32];
};

// Begins a listing that reads the places of its windows: asks which window
// is the foreground window, and forgets the monitors' names of the listing
// before. The virtual desktop manager is made at the first window that
// needs it, and kept until EndPlaces.
void BeginPlaces(void);

// The foreground window as BeginPlaces asked it.
HWND HwndForegroundOfListing(void);

// Reads where the window is: its show state, then its rectangle, so that
// the two are of one moment (a window whose rectangle cannot be read has
// gone, and nothing of its place is known), then the rest.
void ReadPlaceOf(HWND hwnd, WINDOWPLACE *pplace);

// The monitor imonitor (from 0) of those the listing named: its name, its
// rectangle, its work area and whether it is the primary one; FALSE past
// the last.
BOOL FMonitorOfListing(int imonitor, const WCHAR **pwzName, RECT *prect, RECT *prectWork, BOOL *pfPrimary);

// Lets the virtual desktop manager go, for a listing after to make anew.
void EndPlaces(void);

// Why the virtual desktops are unknown for every window: the failure of
// the manager's creation (REGDB_E_CLASSNOTREG where the system has none),
// or S_OK where it was made, or S_FALSE before any listing asked.
HRESULT HrVirtualDesktops(void);

// Whether both windows are on a known virtual desktop, and the same one.
BOOL FSameDesktop(const WINDOWPLACE *pplace, const WINDOWPLACE *pplaceOther);

// A GUID as text in braces, {AA509086-5CA9-4C25-8F95-589D3C07B48A}, as
// Windows writes one.
void FormatGuid(const GUID &guid, char *sz, size_t cch);
