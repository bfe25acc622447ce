// Running switchlist.exe and the other tools from the Win32 test programs.
#pragma once

#include <windows.h>

#include <string>

// Runs the command line with the given standard output and error, pumping
// this thread's messages while it runs; its exit code, or 99 if it could not
// be started.
DWORD RunChild(const std::string &sCommandLine, HANDLE hStdout, HANDLE hStderr);

// A new, empty file open for writing that a child can inherit.
HANDLE CreateInheritableFile(const std::string &sPath);

std::string ReadFileBytes(const std::string &sPath);

// The path quoted for a command line.
std::string Quoted(const std::string &sPath);
