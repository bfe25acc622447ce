// Runs the programs' mains in the test process, their output caught in memory.
#include "inprocess.h"

#include <stdio.h>

#include <functional>

// Runs the main with standard output sent to a temporary file, a stream
// like the real one that the program may buffer as it likes; what it wrote.
static std::string CaptureStdout(const std::function<int()> &fnMain, int *pstatus)
{
    FILE *pfileStdout = stdout;
    stdout = tmpfile();
    if (!stdout) {
        stdout = pfileStdout;
        *pstatus = -1;
        return "";
    }
    *pstatus = fnMain();
    fflush(stdout);
    rewind(stdout);
    std::string sOut;
    char rgch[65536];
    size_t cb;
    while ((cb = fread(rgch, 1, sizeof rgch, stdout)) > 0)
        sOut.append(rgch, cb);
    fclose(stdout);
    stdout = pfileStdout;
    return sOut;
}

std::string RunSwitchlistMain(int *pstatus)
{
    return CaptureStdout(SwitchlistMain, pstatus);
}

std::string RunSwitchwhyMain(const std::vector<std::string> &rgsArg, int *pstatus)
{
    std::vector<std::string> rgsArgv = {"switchwhy"};
    rgsArgv.insert(rgsArgv.end(), rgsArg.begin(), rgsArg.end());
    std::vector<char *> rgszArgv;
    for (std::string &s : rgsArgv)
        rgszArgv.push_back(&s[0]);
    rgszArgv.push_back(nullptr);
    return CaptureStdout([&] { return SwitchwhyMain((int)rgsArgv.size(), rgszArgv.data()); }, pstatus);
}
