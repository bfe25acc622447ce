// Standard output whose first failure is kept for the end of the run.
#include "output.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

static int errnoOutput;  // why the first write to standard output failed

void BeginOutput(void)
{
    static char rgchStdout[1 << 16];
    setvbuf(stdout, rgchStdout, _IOFBF, sizeof rgchStdout);
    errnoOutput = 0;
}

void NoteOutput(int cch)
{
    if (cch < 0 && errnoOutput == 0)
        errnoOutput = errno ? errno : EIO;
}

int FReportOutputFailure(const char *szProgram)
{
    NoteOutput(fflush(stdout) == 0 && !ferror(stdout) ? 0 : -1);
    if (errnoOutput == 0)
        return 0;
    fprintf(stderr, "%s: the report could not be written: %s\n", szProgram, strerror(errnoOutput));
    return 1;
}
