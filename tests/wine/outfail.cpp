// outfail: runs switchlist.exe and switchwhy.exe with standard output that
// cannot take the report (a pipe whose reader has gone, or goes part way,
// no handle at all, a full device) and checks that each exits 1 with one
// line on standard error that says the system's words for the write that
// failed, and that with a device that takes the report it exits 0 and says
// nothing: first with a short report, which fails only when it is flushed
// at the end, then with one longer than the programs' output buffer, which
// fails on a write while it is formed; and that a watch writing nothing
// ends soon after its pipe's reader goes.
//
// There is no full device on Windows; that case runs under Wine only.
//
//   outfail SWITCHLIST SWITCHWHY [OUT]    the verdict in OUT.line
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "child.h"

namespace {

struct Outcome {
    DWORD dwExit;
    std::string sErr;
};

// Runs the command line with the given standard output, catching standard
// error.
Outcome Run(const std::string &sCommandLine, HANDLE hStdout)
{
    const char szErr[] = "outfail-stderr.txt";
    HANDLE hfile = CreateInheritableFile(szErr);
    Outcome outcome;
    outcome.dwExit = RunChild(sCommandLine, hStdout, hfile);
    CloseHandle(hfile);
    outcome.sErr = ReadFileBytes(szErr);
    DeleteFileA(szErr);
    return outcome;
}

// Whether standard error is the one line that starts with sErrPrefix and,
// with szEnd, ends with it after words of the system's.
bool Check(const char *szCase, const Outcome &outcome, DWORD dwExit, const std::string &sErrPrefix,
           const char *szEnd = NULL)
{
    const std::string &sErr = outcome.sErr;
    bool fOneLine = sErrPrefix.empty() ? sErr.empty()
                                       : sErr.compare(0, sErrPrefix.size(), sErrPrefix) == 0 &&
                                             sErr.find("\r\n") == sErr.size() - 2;
    if (fOneLine && szEnd) {
        std::string sWhy = sErr.substr(sErrPrefix.size(), sErr.size() - 2 - sErrPrefix.size());
        size_t cchEnd = strlen(szEnd);
        fOneLine = sWhy.size() > cchEnd + 3 && sWhy.compare(sWhy.size() - cchEnd, cchEnd, szEnd) == 0 &&
                   sWhy.find("Windows error") == std::string::npos;
    }
    bool fOk = outcome.dwExit == dwExit && fOneLine;
    printf("outfail: %s: exit %lu, standard error \"%s\"%s\n", szCase, outcome.dwExit,
           outcome.sErr.substr(0, outcome.sErr.find('\r')).c_str(), fOk ? "" : "  WRONG");
    if (!fOk)
        Fault("outfail: %s: exit %lu, standard error \"%s\"\n", szCase, outcome.dwExit,
              outcome.sErr.substr(0, outcome.sErr.find('\r')).c_str());
    return fOk;
}

HANDLE OpenForWriting(const char *szPath)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    return CreateFileA(szPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, NULL);
}

// The reader of a pipe that takes a few bytes and goes.
DWORD WINAPI ReadAFewBytes(LPVOID pv)
{
    HANDLE hRead = (HANDLE)pv;
    char rgch[16];
    DWORD cb;
    ReadFile(hRead, rgch, sizeof rgch, &cb, NULL);
    CloseHandle(hRead);
    return 0;
}

// Every way the report cannot be written, for one program.
bool FFailsEachWay(const std::string &sCommandLine, const std::string &sFailed, bool fLong)
{
    bool fOk = true;
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE hRead, hWrite;
    CreatePipe(&hRead, &hWrite, &sa, 0);
    CloseHandle(hRead);
    // msvcrt takes the system's error for EINVAL: the system's own says, in
    // its words.
    fOk = Check("pipe whose reader has gone", Run(sCommandLine, hWrite), 1, sFailed, " (error 232)") && fOk;
    CloseHandle(hWrite);

    // A long report outlasts a reader that takes its first bytes: the
    // write that fails, part way through the report, says why.
    if (fLong) {
        CreatePipe(&hRead, &hWrite, &sa, 0);
        SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
        HANDLE hThread = CreateThread(NULL, 0, ReadAFewBytes, hRead, 0, NULL);
        Outcome outcome = Run(sCommandLine, hWrite);
        CloseHandle(hWrite);
        WaitForSingleObject(hThread, INFINITE);
        CloseHandle(hThread);
        // The pipe is being closed (232), or has been ended (109).
        const char *szEnd = outcome.sErr.find(" (error 109)") != std::string::npos ? " (error 109)" : " (error 232)";
        fOk = Check("pipe whose reader goes part way", outcome, 1, sFailed, szEnd) && fOk;
    }

    fOk = Check("no standard output handle", Run(sCommandLine, NULL), 1, sFailed) && fOk;

    if (strcmp(SzWineVersion(), "?") != 0) {
        HANDLE hFull = OpenForWriting("Z:\\dev\\full");
        fOk = Check("full device", Run(sCommandLine, hFull), 1, sFailed, " (error 112)") && fOk;
        CloseHandle(hFull);
    }

    HANDLE hNul = OpenForWriting("NUL");
    fOk = Check("a device that takes everything", Run(sCommandLine, hNul), 0, "") && fOk;
    CloseHandle(hNul);
    return fOk;
}

// A watch that writes nothing (it waits for a window that never comes) to a
// pipe whose reader goes: it asks every interval whether the reader is
// there, and ends with exit 1 within a second or so, where Windows, and
// Wine for a pipe a Windows program made, fail a write of no bytes once the
// reader has gone. (A pipe of a Linux shell tells nothing under Wine: the
// README says to give such a watch --for.)
bool FWatchEndsWithItsReader(const std::string &sSwitchwhy)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE hRead, hWrite;
    CreatePipe(&hRead, &hWrite, &sa, 0);
    SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    const char szErr[] = "outfail-watch-stderr.txt";
    HANDLE hfileErr = CreateInheritableFile(szErr);
    HANDLE hProcess = StartChild(sSwitchwhy + " --watch --interval 100 zz-no-such-window", hWrite, hfileErr);
    CloseHandle(hWrite);
    CloseHandle(hfileErr);
    Pause(1500);
    CloseHandle(hRead);
    DWORD msGone = GetTickCount();
    DWORD dwWait = hProcess ? WaitForSingleObject(hProcess, 10000) : WAIT_FAILED;
    DWORD msTook = GetTickCount() - msGone;
    Outcome outcome = {99, ReadFileBytes(szErr)};
    if (dwWait == WAIT_OBJECT_0)
        GetExitCodeProcess(hProcess, &outcome.dwExit);
    else if (hProcess)
        TerminateProcess(hProcess, 99);
    if (hProcess)
        CloseHandle(hProcess);
    DeleteFileA(szErr);
    // Its standard error says first that no window matches yet.
    outcome.sErr = outcome.sErr.substr(outcome.sErr.find('\n') + 1);
    printf("outfail: the watch ended %lu ms after its reader went\n", (unsigned long)msTook);
    bool fOk = Check("watch whose reader goes", outcome, 1, "switchwhy: the report could not be written: ", " (error 232)");
    if (dwWait == WAIT_OBJECT_0 && msTook > 3000) {
        Fault("outfail: the watch ended %lu ms after its reader went\n", (unsigned long)msTook);
        fOk = false;
    }
    return fOk;
}

// Enough titled windows for a report larger than the programs' 64 KiB
// output buffer, so that a write fails while the report is formed, not only
// the flush at its end.
void MakeLongReport()
{
    const char szClass[] = "SwitchlistOutfail";
    RegisterPlainClass(szClass);
    std::string sTitle(200, 'x');
    for (int i = 0; i < 400; i++) {
        HWND hwnd = CreateWindowExA(0, szClass, sTitle.c_str(), WS_POPUP, 10, 10, 100, 100, NULL, NULL,
                                    GetModuleHandleA(NULL), NULL);
        ShowWindow(hwnd, SW_SHOWNA);
    }
    PumpMessages();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: outfail SWITCHLIST SWITCHWHY [OUT]\n");
        return 2;
    }
    FUseDesktopOfOwn();
    if (strcmp(SzWineVersion(), "?") == 0)
        Note("no full device on Windows: that case runs under Wine");
    bool fOk = true;
    for (bool fLong : {false, true}) {
        if (fLong)
            MakeLongReport();
        printf("outfail: %s\n", fLong ? "a long report, failing on a write" : "a short report, failing at the final flush");
        fOk = FFailsEachWay(Quoted(argv[1]), "switchlist: the report could not be written: ", fLong) && fOk;
        fOk = FFailsEachWay(Quoted(argv[2]) + " --tsv", "switchwhy: the report could not be written: ", fLong) && fOk;
    }
    fOk = FWatchEndsWithItsReader(Quoted(argv[2])) && fOk;
    return argc == 4 ? Verdict(argv[3], "output-failure", fOk) : fOk ? 0 : 1;
}
