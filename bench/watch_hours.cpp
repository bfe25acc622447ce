// watch_hours: runs switchwhy.exe --watch --tsv for so many minutes while a
// thread of this program makes, shows, hides, activates, retitles and
// destroys windows every 100 ms, and every minute writes to OUT.txt what the
// watch holds, as the system counts it: its private bytes, its working set
// and its handles. Not part of the tests: bench/watch-hours runs it.
//
//   watch_hours SWITCHWHY OUT MINUTES     writes OUT.txt, and OUT.done last
#include <windows.h>

#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "child.h"

namespace {

const char szClass[] = "SwitchlistHours";
volatile LONG fStop;
volatile LONG cChange;

DWORD WINAPI ChurnThread(LPVOID)
{
    std::vector<HWND> rghwnd;
    unsigned cMade = 0;
    srand(2026);
    while (!fStop) {
        ChurnOnce(&rghwnd, &cMade, szClass, "hours ");
        InterlockedIncrement(&cChange);
        Pause(100);
    }
    for (HWND hwnd : rghwnd)
        DestroyWindow(hwnd);
    return 0;
}

// One line of what the watch holds now.
void Sample(FILE *pfile, HANDLE hProcess, int iMinute)
{
    PROCESS_MEMORY_COUNTERS_EX pmc = {};
    pmc.cb = sizeof pmc;
    DWORD cHandle = 0;
    BOOL fMemory = GetProcessMemoryInfo(hProcess, (PROCESS_MEMORY_COUNTERS *)&pmc, sizeof pmc);
    BOOL fHandles = GetProcessHandleCount(hProcess, &cHandle);
    fprintf(pfile, "minute %3d: %6ld changes, private %7lu KiB, working set %7lu KiB, handles %s%lu\n", iMinute,
            cChange, fMemory ? (unsigned long)(pmc.PrivateUsage / 1024) : 0, fMemory ? (unsigned long)(pmc.WorkingSetSize / 1024) : 0,
            fHandles ? "" : "? ", (unsigned long)cHandle);
    fflush(pfile);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: watch_hours SWITCHWHY OUT MINUTES\n");
        return 2;
    }
    std::string sOut = argv[2];
    int cMinute = atoi(argv[3]);
    FILE *pfile = fopen((sOut + ".txt").c_str(), "wb");
    if (!pfile)
        return 3;
    RegisterPlainClass(szClass);
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE hNul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, NULL);
    HANDLE hProcess = StartChild(Quoted(argv[1]) + " --watch --tsv", hNul, GetStdHandle(STD_ERROR_HANDLE));
    CloseHandle(hNul);
    if (!hProcess)
        return 3;
    fprintf(pfile, "Wine %s: switchwhy.exe --watch --tsv for %d minutes, windows changed every 100 ms\n", SzWineVersion(),
            cMinute);
    HANDLE hThread = CreateThread(NULL, 0, ChurnThread, NULL, 0, NULL);
    for (int iMinute = 0; iMinute <= cMinute; iMinute++) {
        Sample(pfile, hProcess, iMinute);
        if (iMinute < cMinute)
            Pause(60000);
    }
    DWORD dwExit = STILL_ACTIVE;
    GetExitCodeProcess(hProcess, &dwExit);
    fprintf(pfile, "the watch %s\n", dwExit == STILL_ACTIVE ? "still runs" : "had ended");
    InterlockedExchange(&fStop, 1);
    WaitForSingleObject(hThread, INFINITE);
    TerminateProcess(hProcess, 0);
    CloseHandle(hProcess);
    fclose(pfile);
    FILE *pfileDone = fopen((sOut + ".done").c_str(), "wb");
    if (pfileDone)
        fclose(pfileDone);
    return 0;
}
