// churn: keeps creating, destroying, hiding, showing, activating and
// retitling windows on a thread of its own while switchlist.exe and
// switchwhy.exe run against them again and again. Every switchlist run must
// exit 0 with a count line that equals its window lines, positions from 0
// without gaps, and only titles of this program's windows, or empty ones;
// every switchwhy --tsv run likewise, with its rows whole. Every tenth run
// also keeps a switchwhy --desktop snapshot in OUTDIR, for the native build
// to load.
//
//   churn SWITCHLIST SWITCHWHY RUNS OUTDIR
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "child.h"
#include "tsv.h"

namespace {

const char szClass[] = "SwitchlistChurn";
const char szTitlePrefix[] = "churn ";
volatile LONG fStop;

DWORD WINAPI ChurnThread(LPVOID)
{
    std::vector<HWND> rghwnd;
    unsigned cMade = 0;
    srand(GetCurrentThreadId());
    while (!fStop) {
        ChurnOnce(&rghwnd, &cMade, szClass, szTitlePrefix);
        PumpMessages();
    }
    for (HWND hwnd : rghwnd)
        DestroyWindow(hwnd);
    return 0;
}

// Runs the command line with its standard output caught in a file; its
// exit code.
DWORD RunCaught(const std::string &sCommandLine, std::string *psOut)
{
    const char szOut[] = "churn-report.txt";
    HANDLE hfile = CreateInheritableFile(szOut);
    DWORD dwExit = RunChild(sCommandLine, hfile, GetStdHandle(STD_ERROR_HANDLE));
    CloseHandle(hfile);
    *psOut = ReadFileBytes(szOut);
    DeleteFileA(szOut);
    return dwExit;
}

bool FTitleOfOurs(const std::string &sTitle)
{
    return sTitle.empty() || sTitle.compare(0, strlen(szTitlePrefix), szTitlePrefix) == 0;
}

// What is wrong with one report, or an empty string.
std::string Fault(const std::string &sOut)
{
    size_t iEnd = sOut.find("\r\n");
    int cWindows;
    char chEnd;
    if (iEnd == std::string::npos || sscanf(sOut.substr(0, iEnd).c_str(), "cWindows: %d%c", &cWindows, &chEnd) != 1)
        return "no count line";
    int cLine = 0;
    for (size_t iStart = iEnd + 2; iStart < sOut.size(); iStart = iEnd + 2, cLine++) {
        iEnd = sOut.find("\r\n", iStart);
        if (iEnd == std::string::npos)
            return "a line without CR LF";
        std::string sLine = sOut.substr(iStart, iEnd - iStart);
        std::string sPosition = std::to_string(cLine) + ": ";
        if (sLine.compare(0, sPosition.size(), sPosition) != 0)
            return "line " + std::to_string(cLine) + " has the wrong position";
        if (!FTitleOfOurs(sLine.substr(sPosition.size())))
            return "line " + std::to_string(cLine) + " has a title of no window of ours";
    }
    if (cLine != cWindows)
        return "the count is " + std::to_string(cWindows) + " but " + std::to_string(cLine) + " lines follow";
    return "";
}

// What is wrong with one run of switchwhy --tsv, or an empty string: its
// listed rows must make a report that passes as switchlist's.
std::string TsvFault(const std::string &sOut)
{
    std::vector<std::vector<std::string>> rgrow;
    std::string sReport, sError;
    if (!FParseSwitchwhyTsv(sOut, &rgrow, &sError) || !FReportOfRows(rgrow, "\r\n", &sReport, &sError))
        return sError;
    return Fault(sReport);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: churn SWITCHLIST SWITCHWHY RUNS OUTDIR\n");
        return 2;
    }
    RegisterPlainClass(szClass);
    const std::string sSwitchlist = Quoted(argv[1]), sSwitchwhy = Quoted(argv[2]), sOutDir = argv[4];

    HANDLE hThread = CreateThread(NULL, 0, ChurnThread, NULL, 0, NULL);
    int cRun = atoi(argv[3]), cFailed = 0, cListed = 0, cEmpty = 0, cRow = 0;
    for (int iRun = 0; iRun < cRun; iRun++) {
        std::string sOut, sTsv, sDesktop;
        DWORD dwExit = RunCaught(sSwitchlist, &sOut);
        std::string sFault = dwExit != 0 ? "exit code " + std::to_string(dwExit) : Fault(sOut);
        DWORD dwExitTsv = RunCaught(sSwitchwhy + " --tsv", &sTsv);
        std::string sFaultTsv = dwExitTsv != 0 ? "exit code " + std::to_string(dwExitTsv) : TsvFault(sTsv);
        if (!sFault.empty() || !sFaultTsv.empty()) {
            fprintf(stderr, "churn: run %d: %s%s%s\n%s%s", iRun, sFault.c_str(), sFault.empty() ? "" : "; ",
                    sFaultTsv.c_str(), sOut.c_str(), sTsv.c_str());
            cFailed++;
        }
        if (iRun % 10 == 0) {
            DWORD dwExitDesktop = RunCaught(sSwitchwhy + " --desktop", &sDesktop);
            FILE *pfile = fopen((sOutDir + "\\churn-" + std::to_string(iRun) + ".desktop").c_str(), "wb");
            if (dwExitDesktop != 0 || !pfile) {
                fprintf(stderr, "churn: run %d: switchwhy --desktop exited %lu\n", iRun, dwExitDesktop);
                cFailed++;
            }
            if (pfile) {
                fwrite(sDesktop.data(), 1, sDesktop.size(), pfile);
                fclose(pfile);
            }
        }
        int cWindows = 0;
        sscanf(sOut.c_str(), "cWindows: %d", &cWindows);
        cListed += cWindows;
        for (size_t i = sOut.find(": \r\n"); i != std::string::npos; i = sOut.find(": \r\n", i + 1))
            cEmpty++;
        for (size_t i = sTsv.find('\n'); i != std::string::npos && i + 1 < sTsv.size(); i = sTsv.find('\n', i + 1))
            cRow++;
    }
    InterlockedExchange(&fStop, 1);
    WaitForSingleObject(hThread, INFINITE);
    printf("churn: %d runs of each, %d failed; switchlist listed %d windows, %d of them untitled; "
           "switchwhy gave %d rows\n",
           cRun, cFailed, cListed, cEmpty, cRow);
    return cFailed == 0 ? 0 : 1;
}
