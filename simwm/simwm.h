// Controls of the simulated window manager for tests and tools: which
// desktop it serves, and the log of the calls the program made.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "windows.h"

// Serves an empty desktop from now on, with no pending changes and an empty
// log. Until a desktop is set this way or loaded, the first call loads the
// file that SIMWM_DESKTOP names, or the sample desktop when it is unset.
void SimWm_Reset();

// Serves the desktop that the text (a desktop file) describes and empties the
// log. A faulty text changes nothing: the result is false and *psError says
// "NAME:LINE: what is wrong".
bool SimWm_LoadText(const std::string &sText, const std::string &sName, std::string *psError);
bool SimWm_LoadFile(const std::string &sPath, std::string *psError);

// The desktop served when SIMWM_DESKTOP is unset, as a desktop file.
const char *SimWm_SampleDesktop();

HWND SimWm_Hwnd(uint32_t hwnd);

// Whether the window's destroy has begun and it is not yet gone (on a
// desktop whose destroys take time).
bool SimWm_FGoing(HWND hwnd);

// The calls made since the desktop was set, one "Name HANDLE" each, as in
// "GetWindowLongA 0x10"; IsRectEmpty and EnumWindows name no handle, and
// the calls about a process name its id in decimal ("OpenProcess 1204").
std::vector<std::string> SimWm_Log();
size_t SimWm_CallCount();

// Empties the log and the count of calls, keeping the desktop as it stands.
void SimWm_ClearLog();

// With false, calls are only counted, not logged, nor titles recorded: for
// desktops too large to log.
void SimWm_KeepLog(bool fKeep);

// What each GetWindowTextA since the desktop was set delivered, in order.
struct SimWmTitleRead {
    HWND hwnd;
    bool fCopied;        // false when the call copied nothing
    std::string sTitle;  // the bytes copied, without the terminating zero
};
std::vector<SimWmTitleRead> SimWm_TitlesRead();

// How many handles are open: of processes, that OpenProcess gave, and of
// event objects, and CloseHandle has not closed.
size_t SimWm_OpenHandleCount();

// The simulated clock: the milliseconds since the desktop was set, which
// pass only while the program waits. It never wraps, as GetTickCount64
// does not; GetTickCount, its low 32 bits, does.
uint64_t SimWm_Milliseconds();

// Has pfn called with pv and the wait's timeout (INFINITE for none) each
// time the program starts to wait, before the clock moves: where a program
// that watches the desktop has done with what it was told, or waits a moment
// for more. Null for none (as every desktop starts).
void SimWm_OnWait(void (*pfn)(void *pv, uint32_t msTimeout), void *pv);

// How many calls of the linguistic search (FindNLSStringEx), comparison
// (CompareStringEx) and casing and sort keys (LCMapStringEx) were made
// since the desktop was set: they are no queries of the window manager, so
// the log has none. And what they cost: the units of text searched in (a
// text ended by a zero counted to its end) and the units mapped. The
// ordinal search and comparison (FindStringOrdinal, CompareStringOrdinal)
// are counted apart.
struct SimWmTextCalls {
    size_t cFind, cCompare, cMap;
    size_t cwchFind, cwchMap;
    size_t cOrdinal;
};
SimWmTextCalls SimWm_TextCalls();

// How many COM objects (virtual desktop managers) CoCreateInstance made
// and their last Release has not let go.
size_t SimWm_ComObjectsLive();

// How many WinEvent hooks are set.
size_t SimWm_HookCount();

// Whether the process has ended as Windows ends it when a console control
// handler returns from the console's closing (or a log-off, a shutdown):
// the handlers run on a thread of their own, and nothing the process
// writes to its console after its end reaches it.
bool SimWm_ProcessEnded();

// Makes standard output and standard error consoles, or not (as every
// desktop a test sets starts), whose writes are kept.
void SimWm_AttachConsole(bool fOutput, bool fErrors);

// From now on, or once the simulated clock reaches msFrom, every
// WriteConsoleW fails with the error; 0 for none.
void SimWm_FailConsoleWrites(DWORD dwError, uint32_t msFrom = 0);

// Makes standard output a pipe (as every desktop a test sets starts, it is
// a file) whose reader goes once the simulated clock reaches msReaderGone:
// from then on a WriteFile to it fails with dwError (ERROR_NO_DATA, as
// Windows fails it once the reader has closed its end; ERROR_BROKEN_PIPE
// or ERROR_PIPE_NOT_CONNECTED as it fails it otherwise), even of no bytes.
// What the C library writes to it is unchanged.
void SimWm_PipeOutput(uint32_t msReaderGone, DWORD dwError = ERROR_NO_DATA);

// Makes standard output a disk with cbRoom bytes left: a WriteFile that
// cannot take all its bytes takes what fits, and one that can take none
// fails with the error (ERROR_DISK_FULL, as a full disk fails it).
void SimWm_FailWrites(DWORD dwError, size_t cbRoom);

// How many bytes each WriteFile to standard output since the desktop was
// set asked to write (a program's probe of a pipe asks none).
std::vector<size_t> SimWm_OutputWrites();

// What each WriteConsoleW wrote to a console since the desktop was set.
struct SimWmConsoleWrite {
    bool fErrors;     // to standard error, else standard output
    std::string sText;  // in UTF-8
    size_t cch;        // the UTF-16 units written
    size_t cCallsBefore;  // the calls to the window manager made by then
};
std::vector<SimWmConsoleWrite> SimWm_ConsoleWrites();
