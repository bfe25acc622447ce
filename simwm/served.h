// What simwm's files share about the desktop they serve.
#pragma once

#include <string>
#include <vector>

#include "desktop.h"

// What the first call of a process does, whatever it asks: on Windows a
// write to a closed pipe fails instead of ending the process.
void EnsureProcessStarted();

// Loads the desktop that the environment names, once, before the first
// call about it of a program that no test has given a desktop.
void EnsureStarted();

// Whether a test set the desktop, rather than a program run as itself.
bool FSetByTest();

// The desktop served, and the start of every query about it: the desktop
// loaded, due changes made, the call logged and its time taken (simwm.cpp).
SimDesktop &DesktopServed();
void BeginQuery(SimWmCall call, uintptr_t hwnd);

// The live window of a handle (not destroyed), or null.
SimWindow *PwindowLiveOf(uintptr_t hwnd);

// The COM objects made and not yet let go, 0 as a desktop starts (places.cpp).
void ResetComObjects();

// Whether a length of text given to a call of the platform's is one it
// takes: -1, for text that ends in a zero, or above 0.
inline bool FTextLength(int cch)
{
    return cch == -1 || cch > 0;
}

// The count of calls of the text's calls (nls.cpp), 0 as a desktop starts.
void ResetTextCalls();

// Standard output and error as a desktop set by a test starts: no consoles.
void ResetConsole();

// Makes a change of the desktop's, as the platform would (simwm.cpp).
void ApplyChange(const SimChange &change);

// What the window manager does later of its own: on a desktop whose
// destroys take time, the windows destroyed going; on one whose foreground
// comes late, a foreground that SetForegroundWindow gave. When the next
// comes (UINT64_MAX for none), and makes those whose time is up.
uint64_t MsNextOwnChange();
void OwnChangesDue(uint64_t msNow);

// The desktop's changes, which WinEvents it sends and where its clock starts.
std::vector<SimChange> *PrgchangeOfDesktop();
unsigned GrfWinEventsOfDesktop();
std::u16string UserLocaleOfDesktop();
const SimClockStart &ClockStartOfDesktop();

// Sends the WinEvent (a wevent bit) about the window to the hooks set, when
// the desktop sends that kind (timeline.cpp).
void SendWinEvent(unsigned wevent, uint32_t hwnd);

// Calls the console's control handlers with the event, as Windows does when
// the user presses Ctrl+C or Ctrl+Break or closes the console.
void SendConsoleCtrl(DWORD dwCtrlType);

// Moves the clock on by the time a query takes (timeline.cpp); changes due
// by then are made at the next wait.
void TakeQueryTime(uint32_t us);

// The clock, hooks, queue, event objects and handlers as a desktop starts.
void ResetTimeline();

// Whether the process has ended: a console control handler returned from
// the console's closing, a log-off or a shutdown.
bool FProcessEnded();

// Closes a handle of an event object; false when it is none.
bool FCloseEvent(HANDLE h);
size_t CEventsOpen();
