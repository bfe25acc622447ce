// Standard output that remembers why its first write failed, so that a
// program can say so once, at the end, and exit 1.
#pragma once

// Forgets any failure noted before.
void ResetOutput(void);

// Notes the result of one write to standard output (printf's, say): a
// negative result is a write that failed.
void NoteOutput(int cch);

// Flushes standard output. When a write to it failed, says so on standard
// error, "PROGRAM: the report could not be written: REASON", and returns
// TRUE; else FALSE.
int FReportOutputFailure(const char *szProgram);
