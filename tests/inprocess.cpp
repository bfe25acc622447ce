// Runs the programs' mains in the test process, their output caught in memory.
#include "inprocess.h"

#include "codepage.h"
#include "simwm.h"

#include <stdio.h>

#include <functional>

// A temporary file in place of one of the standard streams, a stream like
// the real one that the program may buffer as it likes.
static bool FRedirect(FILE **ppfile, FILE **ppfileSaved)
{
    *ppfileSaved = *ppfile;
    *ppfile = tmpfile();
    if (*ppfile)
        return true;
    *ppfile = *ppfileSaved;
    return false;
}

// Puts the stream back; what was written to it.
static std::string Restore(FILE **ppfile, FILE *pfileSaved)
{
    fflush(*ppfile);
    rewind(*ppfile);
    std::string s;
    char rgch[65536];
    size_t cb;
    while ((cb = fread(rgch, 1, sizeof rgch, *ppfile)) > 0)
        s.append(rgch, cb);
    fclose(*ppfile);
    *ppfile = pfileSaved;
    return s;
}

std::string LinesOfOutput(const std::string &sOut)
{
    std::string s;
    for (size_t i = 0; i < sOut.size(); i++) {
        if (sOut[i] == '\r' && i + 1 < sOut.size() && sOut[i + 1] == '\n')
            continue;
        if (sOut[i] == '\n' && (i == 0 || sOut[i - 1] != '\r'))
            s += "<bare LF>";
        s += sOut[i];
    }
    return s;
}

// Runs the main with standard output, and with psErr standard error, sent
// to temporary files; what it wrote to standard output.
static std::string CaptureOutput(const std::function<int()> &fnMain, int *pstatus, std::string *psErr)
{
    FILE *pfileStdout, *pfileStderr = nullptr;
    *pstatus = -1;
    if (!FRedirect(&stdout, &pfileStdout))
        return "";
    if (psErr && !FRedirect(&stderr, &pfileStderr))
        return Restore(&stdout, pfileStdout);
    *pstatus = fnMain();
    if (psErr)
        *psErr = Restore(&stderr, pfileStderr);
    return LinesOfOutput(Restore(&stdout, pfileStdout));
}

std::string RunSwitchlistMain(int *pstatus, std::string *psErr)
{
    return CaptureOutput(SwitchlistMain, pstatus, psErr);
}

// Runs a program's wmain with the arguments, as UTF-16, after its name.
static std::string RunWmain(int (*pfnMain)(int, WCHAR **), const char16_t *wzProgram,
                            const std::vector<std::string> &rgsArg, int *pstatus, std::string *psErr)
{
    std::vector<std::u16string> rgwsArgv = {wzProgram};
    for (const std::string &s : rgsArg)
        rgwsArgv.push_back(WideOfBytes(cpUtf8, s));
    std::vector<WCHAR *> rgwzArgv;
    for (std::u16string &ws : rgwsArgv)
        rgwzArgv.push_back(&ws[0]);
    rgwzArgv.push_back(nullptr);
    return CaptureOutput([&] { return pfnMain((int)rgwsArgv.size(), rgwzArgv.data()); }, pstatus, psErr);
}

std::string RunSwitchwhyMain(const std::vector<std::string> &rgsArg, int *pstatus, std::string *psErr)
{
    return RunWmain(SwitchwhyMain, u"switchwhy", rgsArg, pstatus, psErr);
}

std::string RunSwitchtoMain(const std::vector<std::string> &rgsArg, int *pstatus, std::string *psErr)
{
    return RunWmain(SwitchtoMain, u"switchto", rgsArg, pstatus, psErr);
}

ProgramRun RunSwitchwhyOn(const std::string &sDesktop, const std::vector<std::string> &rgsArg)
{
    ProgramRun run = {-2, "", ""};
    if (!SimWm_LoadText(sDesktop, "desktop", &run.sErr))
        return run;
    run.sOut = RunSwitchwhyMain(rgsArg, &run.status, &run.sErr);
    return run;
}

std::string WatchLinesAfterItsStart(const std::string &sOut)
{
    std::string sLines;
    for (size_t i = 0; i < sOut.size(); i = sOut.find('\n', i) + 1) {
        std::string sLine = sOut.substr(i, sOut.find('\n', i) + 1 - i);
        if (sLine.rfind("12:00:00.000", 0) != 0)
            sLines += sLine;
    }
    return sLines;
}
