// Runs the program's main in the test process, its output caught in memory.
#include "inprocess.h"

#include <stdio.h>
#include <stdlib.h>

std::string RunSwitchlistMain(int *pstatus)
{
    char *pchOut = nullptr;
    size_t cbOut = 0;
    FILE *pfileStdout = stdout;
    stdout = open_memstream(&pchOut, &cbOut);
    *pstatus = SwitchlistMain();
    fclose(stdout);
    stdout = pfileStdout;
    std::string sOut(pchOut, cbOut);
    free(pchOut);
    return sOut;
}
