// wine_bench: makes 1,000 real windows of mixed kinds, then runs bare.exe,
// floor.exe, switchlist.exe and switchwhy.exe (its table), and any other
// programs named (each a path, and options after it: "X.exe --tsv"), in
// turn, each with its output sent to NUL, and prints the median wall time
// of each and its ratios to floor.exe and to switchlist.exe, numbered in
// the order given.
//
//   wine_bench BARE FLOOR SWITCHLIST SWITCHWHY [RUNS [PROGRAM...]]
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "child.h"
#include "desktop.h"

namespace {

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

// The first line that the program writes to standard output.
std::string FirstLine(const std::string &sCommandLine)
{
    HANDLE hfile = CreateInheritableFile("wine-bench-output.txt");
    RunChild(sCommandLine, hfile, GetStdHandle(STD_ERROR_HANDLE));
    CloseHandle(hfile);
    std::string s = ReadFileBytes("wine-bench-output.txt");
    DeleteFileA("wine-bench-output.txt");
    return s.substr(0, s.find('\r'));
}

// The command line of a program named: its path quoted, then the options
// that follow it, from the first " -".
std::string CommandLineOf(const std::string &sProgram)
{
    size_t iOptions = sProgram.find(" -");
    return iOptions == std::string::npos ? Quoted(sProgram) : Quoted(sProgram.substr(0, iOptions)) + sProgram.substr(iOptions);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: wine_bench BARE FLOOR SWITCHLIST SWITCHWHY [RUNS]\n");
        return 2;
    }
    const int iFloor = 1, iSwitchlist = 2;
    int cRun = argc > 5 ? atoi(argv[5]) : 30;
    std::vector<std::string> rgsProgram(argv + 1, argv + 5);
    rgsProgram.insert(rgsProgram.end(), argv + (argc > 6 ? 6 : argc), argv + argc);
    const int cProgram = (int)rgsProgram.size();
    int cWindow = MakeDesktop();

    // The floor must take the census that switchlist takes.
    std::string sCount = FirstLine(Quoted(rgsProgram[iSwitchlist]));
    if (FirstLine(Quoted(rgsProgram[iFloor])) != sCount) {
        fprintf(stderr, "wine_bench: floor.exe does not count what switchlist.exe counts: %s\n", sCount.c_str());
        return 1;
    }

    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE hNul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, NULL);
    std::vector<std::vector<double>> rgrgsec((size_t)cProgram);
    for (int iRun = 0; iRun < cRun; iRun++) {
        for (int iProgram = 0; iProgram < cProgram; iProgram++)
            rgrgsec[iProgram].push_back(Seconds(CommandLineOf(rgsProgram[iProgram]), hNul));
    }
    CloseHandle(hNul);

    printf("windows made: %d; switchlist lists: %s\n", cWindow, sCount.c_str());
    printf("median of %d runs each, alternating:\n", cRun);
    printf("%2s %-30s %10s %10s %14s\n", "#", "program", "median", "/floor", "/switchlist");
    double secFloor = Median(rgrgsec[iFloor]), secSwitchlist = Median(rgrgsec[iSwitchlist]);
    for (int iProgram = 0; iProgram < cProgram; iProgram++) {
        std::string sName = rgsProgram[iProgram];
        size_t iOptions = sName.find(" -");
        sName = sName.substr(sName.find_last_of("\\/", iOptions) + 1);
        double sec = Median(rgrgsec[iProgram]);
        printf("%2d %-30s %7.1f ms %10.3f %14.3f\n", iProgram + 1, sName.c_str(), sec * 1000, sec / secFloor,
               sec / secSwitchlist);
    }
    return 0;
}
