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

// The handles that the process holds, as the system's table of every
// process's handles lists them (GetProcessHandleCount says 0 under Wine);
// -1 when the table cannot be had.
long CHandlesOf(DWORD pid)
{
    struct HANDLEENTRY {
        ULONG pid;
        BYTE bType, bFlags;
        USHORT wValue;
        PVOID pvObject;
        ULONG dwAccess;
    };
    typedef LONG(WINAPI * PFNQUERY)(int, PVOID, ULONG, PULONG);
    PFNQUERY pfn = (PFNQUERY)(void *)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation");
    const int SystemHandleInformation = 16;
    std::vector<char> rgb(1 << 20);
    ULONG cb = 0;
    LONG status;
    while (pfn && (status = pfn(SystemHandleInformation, rgb.data(), (ULONG)rgb.size(), &cb)) == (LONG)0xC0000004L &&
           rgb.size() < (1u << 28))
        rgb.resize(rgb.size() * 2);
    if (!pfn || status != 0)
        return -1;
    ULONG centry = *(ULONG *)rgb.data();
    const HANDLEENTRY *rgentry = (const HANDLEENTRY *)(rgb.data() + sizeof(void *));
    long cHandle = 0;
    for (ULONG ientry = 0; ientry < centry; ientry++)
        cHandle += rgentry[ientry].pid == pid;
    return cHandle;
}

// One line of what the watch holds now.
void Sample(FILE *pfile, HANDLE hProcess, int iMinute)
{
    PROCESS_MEMORY_COUNTERS_EX pmc = {};
    pmc.cb = sizeof pmc;
    BOOL fMemory = GetProcessMemoryInfo(hProcess, (PROCESS_MEMORY_COUNTERS *)&pmc, sizeof pmc);
    fprintf(pfile, "minute %3d: %6ld changes, working set %7lu KiB, committed %7lu KiB, handles %ld\n", iMinute, cChange,
            fMemory ? (unsigned long)(pmc.WorkingSetSize / 1024) : 0, fMemory ? (unsigned long)(pmc.PagefileUsage / 1024) : 0,
            CHandlesOf(GetProcessId(hProcess)));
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
