// Runs a built program as a user would, and captures what it wrote.
#pragma once

#include <string>
#include <vector>

enum StdoutKind {
    stdoutPipe,        // read back by the test
    stdoutFull,        // /dev/full: every write fails
    stdoutClosed,      // no standard output at all
    stdoutBrokenPipe,  // a pipe whose reader has gone
    stdoutReadOnce,    // a pipe whose reader takes what first comes and goes, as head -1
};

struct RunResult {
    std::string sOut;
    std::string sErr;
    int status;  // the exit status, or 128 + the signal that ended it
};

// Runs rgsArgv[0] with the arguments that follow. Each entry of rgsEnv is
// "NAME=VALUE" to set or "NAME" to unset.
RunResult RunProgram(const std::vector<std::string> &rgsArgv, const std::vector<std::string> &rgsEnv,
                     StdoutKind stdoutKind = stdoutPipe);

// Writes the text to a new file in the test's temporary folder; its path.
std::string WriteTempFile(const std::string &sText);
