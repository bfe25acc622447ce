// The programs run inside a test process, against simwm's desktop as it
// stands; the build compiles each with its main renamed for this.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

int SwitchlistMain();
extern "C" int SwitchwhyMain(int argc, WCHAR **argv);
extern "C" int SwitchtoMain(int argc, WCHAR **argv);

// Runs switchlist with its standard output caught in memory; what it wrote.
// With psErr, standard error is caught there too.
std::string RunSwitchlistMain(int *pstatus, std::string *psErr = nullptr);

// Runs switchwhy with the given arguments (in UTF-8, as a command line of
// Windows would give them in UTF-16), its standard output caught in memory;
// what it wrote. With psErr, standard error is caught there too.
std::string RunSwitchwhyMain(const std::vector<std::string> &rgsArg, int *pstatus, std::string *psErr = nullptr);

// Runs switchto so, as RunSwitchwhyMain runs switchwhy.
std::string RunSwitchtoMain(const std::vector<std::string> &rgsArg, int *pstatus, std::string *psErr = nullptr);

// Standard output as the tests compare it: each CR LF that the programs
// write, as Windows' text streams do, as LF; a bare LF, which they never
// write, stands out as "<bare LF>" before it.
std::string LinesOfOutput(const std::string &sOut);

// Standard output and standard error of a program run in the test process,
// and its exit status.
struct ProgramRun {
    int status;
    std::string sOut;
    std::string sErr;
};

// Serves the desktop (a desktop file) and runs switchwhy on it with the
// arguments; a desktop that cannot be served is status -2, its fault as
// standard error.
ProgramRun RunSwitchwhyOn(const std::string &sDesktop, const std::vector<std::string> &rgsArg);

// The lines of --watch for people after the list as it stood when the watch
// began (those stamped 12:00:00.000, as simwm's clock starts).
std::string WatchLinesAfterItsStart(const std::string &sOut);
