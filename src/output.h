// Standard output written through one full buffer and flushed once at the
// end, remembering why its first write failed, so that a program can say so
// once, at the end, and exit 1.
#pragma once

// Buffers standard output fully (a console or NUL would otherwise take
// every write as a call of its own) and forgets any failure noted before.
// Call it before the first write.
void BeginOutput(void);

// Notes the result of one write to standard output (printf's, say): a
// negative result is a write that failed.
void NoteOutput(int cch);

// Flushes standard output. When a write to it failed, here or before, says
// so on standard error, "PROGRAM: the report could not be written: REASON",
// and returns TRUE; else FALSE.
int FReportOutputFailure(const char *szProgram);
