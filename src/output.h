// Where the programs' text goes: standard output and standard error are
// each a console or bytes (a file, a pipe, NUL). To bytes, text goes as it
// stands; to a console, it is converted from the code page the program
// writes it in and written as UTF-16 with WriteConsoleW, so that the
// console shows the characters it means whatever its own code page.
// Standard output goes through one buffer, written at the end (or when a
// program flushes it), and its first failure is kept, so that a program can
// say so once, at the end, and exit 1.
#pragma once

#include <windows.h>

// Finds out which streams are consoles, buffers standard output and forgets
// any failure noted before. Text for a console is read as in cpErrors on
// standard error and as ANSI on standard output until SetOutputCodePage.
// Call it before the first write.
void BeginOutput(UINT cpErrors);

BOOL FOutputIsConsole(void);
BOOL FErrorsIsConsole(void);
BOOL FOutputIsPipe(void);

// The code page in which the text written to standard output from now on
// is to be read on a console: CP_ACP or CP_UTF8.
void SetOutputCodePage(UINT cp);
UINT OutputCodePage(void);

// Writes to standard output, as printf does, noting a failure.
void OutPrintf(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));

// Writes what standard output holds now, as a program that writes as
// things happen must after each line.
void FlushOutput(void);

// Finds out, where standard output is a pipe, whether its reader has gone,
// as far as the system tells without text written (a write of no bytes
// fails then on Windows; under Wine it does not, and only the next line's
// write finds out), noting it as a failed write.
void ProbeOutput(void);

// Writes to standard error, at once, as fprintf does.
void ErrPrintf(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));

// Writes what standard output holds. When a write to it failed, here or
// before, says so on standard error, "PROGRAM: the report could not be
// written: REASON", and returns TRUE; else FALSE.
int FReportOutputFailure(const char *szProgram);

// Whether a write to standard output has failed.
BOOL FOutputFailed(void);
