// What the Win32 test programs share: running switchlist.exe and the other
// tools, and the windows they make.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Makes this thread, and every program started from now on, run on a
// desktop of this test's own, which it never shows (on Windows; Wine shows
// its windows on its display all the same), so that no window of the
// user's enters what the programs report; false, on the user's desktop,
// where the platform gives none or SWITCHLIST_KIT_DESKTOP starts "user"
// (what follows is noted in the verdict). Call it before this thread makes
// a window.
bool FUseDesktopOfOwn();
bool FOnDesktopOfOwn();

// Goes back to the user's desktop, this thread and the programs started
// from now on, noting why in the verdict; before this thread makes a window.
void UseUserDesktop(const std::string &sWhy);

// Runs the command line with the given standard output and error, pumping
// this thread's messages while it runs; its exit code, or 99 if it could not
// be started.
DWORD RunChild(const std::string &sCommandLine, HANDLE hStdout, HANDLE hStderr);

// The same in two halves: starts it (null when it cannot be), then waits
// for it to end, pumping messages; its exit code.
HANDLE StartChild(const std::string &sCommandLine, HANDLE hStdout, HANDLE hStderr);
DWORD WaitChild(HANDLE hProcess);

// Dispatches the messages waiting for this thread's windows.
void PumpMessages();

// Waits as long, this thread's windows answering their messages meanwhile
// (a program that reads their titles waits for the answers).
void Pause(DWORD ms);

// The release of Wine this runs under, as "10.0", or "?" off Wine.
const char *SzWineVersion();

// Registers a window class whose windows do only what DefWindowProcA does.
void RegisterPlainClass(const char *szClass);

// Makes one change to the windows of the list, picked at random: makes a
// window of the class (now and then owned by another of them, a tool window
// or of no area, and shown or left hidden), destroys one with those it
// owns, hides, shows, activates or retitles one; every title starts with
// szPrefix.
void ChurnOnce(std::vector<HWND> *prghwnd, unsigned *pcMade, const char *szClass, const char *szPrefix);

// A new, empty file open for writing that a child can inherit.
HANDLE CreateInheritableFile(const std::string &sPath);

std::string ReadFileBytes(const std::string &sPath);

// The path quoted for a command line.
std::string Quoted(const std::string &sPath);

// Prints a fault of the test to standard error, as printf would; the first
// line of the first fault is what the test's verdict says differed.
void Fault(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));

// Adds a note to the verdict, once: what the test took as right where
// Windows and Wine rightly differ, or what it could not check here.
void Note(const std::string &sNote);

// The test's one line for run-tests.cmd, written to OUT.line: "ok NAME" or
// "FAILED NAME: " and the first fault (or sWhy when there was none), each
// with its notes after it in parentheses; its exit code, 0 or 1.
int Verdict(const std::string &sOut, const std::string &sTest, bool fOk, const char *szWhy = "it failed");
