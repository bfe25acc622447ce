// Standard output whose first failure is kept for the end of the run.
#include "output.h"

#include <windows.h>

#include <errno.h>
#include <stdio.h>
#include <string.h>

static int errnoOutput;      // why the first write to standard output failed
static DWORD dwErrorOutput;  // and the system's error just after it

void BeginOutput(void)
{
    static char rgchStdout[1 << 16];
    setvbuf(stdout, rgchStdout, _IOFBF, sizeof rgchStdout);
    errnoOutput = 0;
    dwErrorOutput = 0;
}

void NoteOutput(int cch)
{
    if (cch < 0 && errnoOutput == 0) {
        dwErrorOutput = GetLastError();
        errnoOutput = errno ? errno : EIO;
    }
}

// Why the write failed, in words. The C library of Windows takes some of
// the system's errors, a pipe whose reader has gone among them, for
// EINVAL, which says nothing of what happened: the system's own error says.
static void FormatWriteFailure(char *sz, size_t cch)
{
    static const struct {
        DWORD dwError;
        const char *szWhat;
    } rgerror[] = {
        {ERROR_NO_DATA, "The pipe is being closed"},
        {ERROR_BROKEN_PIPE, "The pipe has been ended"},
        {ERROR_DISK_FULL, "There is not enough space on the disk"},
        {ERROR_HANDLE_DISK_FULL, "The disk is full"},
        {ERROR_INVALID_HANDLE, "The handle is invalid"},
        {ERROR_ACCESS_DENIED, "Access is denied"},
    };
    if (errnoOutput != EINVAL || dwErrorOutput == 0) {
        snprintf(sz, cch, "%s", strerror(errnoOutput));
        return;
    }
    const char *szWhat = "Windows error";
    for (const auto &error : rgerror)
        szWhat = error.dwError == dwErrorOutput ? error.szWhat : szWhat;
    snprintf(sz, cch, "%s (error %lu)", szWhat, (unsigned long)dwErrorOutput);
}

int FReportOutputFailure(const char *szProgram)
{
    NoteOutput(fflush(stdout) == 0 && !ferror(stdout) ? 0 : -1);
    if (errnoOutput == 0)
        return 0;
    char szWhy[128];
    FormatWriteFailure(szWhy, sizeof szWhy);
    fprintf(stderr, "%s: the report could not be written: %s\n", szProgram, szWhy);
    return 1;
}
