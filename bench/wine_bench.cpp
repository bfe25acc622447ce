// wine_bench: makes 1,000 real windows of mixed kinds, then runs
// switchlist.exe, switchwhy.exe and bare.exe in turn, each with its output
// sent to NUL, and prints the median wall time of each and their ratios.
//
//   wine_bench SWITCHLIST SWITCHWHY BARE [RUNS]
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "child.h"

namespace {

const char szClass[] = "SwitchlistBench";

HWND Make(int i, HWND hwndOwner, DWORD exstyle, bool fShow, int cx)
{
    char szTitle[32];
    snprintf(szTitle, sizeof szTitle, "Bench window %d", i);
    HWND hwnd = CreateWindowExA(exstyle, szClass, szTitle, WS_POPUP, 20, 20, cx, 100, hwndOwner, NULL,
                                GetModuleHandleA(NULL), NULL);
    if (hwnd && fShow)
        ShowWindow(hwnd, SW_SHOWNA);
    return hwnd;
}

// 1,000 windows in families: plain, hidden, tool, empty, an owner with its
// active dialog, an owner with an app window, a chain of three.
int MakeDesktop()
{
    int cMade = 0;
    for (int iFamily = 0; cMade < 1000; iFamily++) {
        switch (iFamily % 7) {
        case 0: Make(cMade++, NULL, 0, true, 200); break;
        case 1: Make(cMade++, NULL, 0, false, 200); break;
        case 2: Make(cMade++, NULL, WS_EX_TOOLWINDOW, true, 200); break;
        case 3: Make(cMade++, NULL, 0, true, 0); break;
        case 4: {
            HWND hwnd = Make(cMade++, NULL, 0, true, 200);
            SetActiveWindow(Make(cMade++, hwnd, 0, true, 200));
            break;
        }
        case 5: {
            HWND hwnd = Make(cMade++, NULL, 0, true, 200);
            Make(cMade++, hwnd, WS_EX_APPWINDOW, true, 200);
            break;
        }
        default: {
            HWND hwndTop = Make(cMade++, NULL, 0, true, 200);
            HWND hwnd = Make(cMade++, hwndTop, 0, true, 200);
            SetActiveWindow(Make(cMade++, hwnd, 0, true, 200));
            break;
        }
        }
    }
    return cMade;
}

double Seconds(const std::string &sCommandLine, HANDLE hNul)
{
    LARGE_INTEGER liFrequency, liStart, liEnd;
    QueryPerformanceFrequency(&liFrequency);
    QueryPerformanceCounter(&liStart);
    RunChild(sCommandLine, hNul, GetStdHandle(STD_ERROR_HANDLE));
    QueryPerformanceCounter(&liEnd);
    return (double)(liEnd.QuadPart - liStart.QuadPart) / (double)liFrequency.QuadPart;
}

double Median(std::vector<double> rg)
{
    std::sort(rg.begin(), rg.end());
    return rg[rg.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: wine_bench SWITCHLIST SWITCHWHY BARE [RUNS]\n");
        return 2;
    }
    int cRun = argc > 4 ? atoi(argv[4]) : 30;
    RegisterPlainClass(szClass);
    int cWindow = MakeDesktop();

    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE hNul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, NULL);
    std::vector<double> rgrgsec[3];
    for (int iRun = 0; iRun < cRun; iRun++) {
        for (int iProgram = 0; iProgram < 3; iProgram++)
            rgrgsec[iProgram].push_back(Seconds(Quoted(argv[1 + iProgram]), hNul));
    }
    CloseHandle(hNul);

    HANDLE hfile = CreateInheritableFile("wine-bench-report.txt");
    RunChild(Quoted(argv[1]), hfile, GetStdHandle(STD_ERROR_HANDLE));
    CloseHandle(hfile);
    std::string sReport = ReadFileBytes("wine-bench-report.txt");
    DeleteFileA("wine-bench-report.txt");

    double secSwitchlist = Median(rgrgsec[0]), secSwitchwhy = Median(rgrgsec[1]), secBare = Median(rgrgsec[2]);
    printf("windows made: %d; switchlist lists: %s\n", cWindow, sReport.substr(0, sReport.find('\r')).c_str());
    printf("median of %d runs: switchlist.exe %.1f ms, switchwhy.exe %.1f ms, bare.exe %.1f ms\n", cRun,
           secSwitchlist * 1000, secSwitchwhy * 1000, secBare * 1000);
    printf("ratios: switchlist/bare %.3f, switchwhy/switchlist %.3f\n", secSwitchlist / secBare,
           secSwitchwhy / secSwitchlist);
    return 0;
}
