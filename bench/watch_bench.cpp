// watch_bench: makes 1,000 real windows (or WINDOWS) and holds them
// (OUT.ready) while bench/watch-run times switchwhy.exe on them from the
// Linux side, then (once OUT.go is there) times a census, and, with the
// watch's records read through a pipe as they come, the delay from each
// kind of change to its line: of the list, of a window named, and of the
// foreground. Not in a
// Wine virtual desktop, where a census takes five times as long;
// bench/watch-run has Wine's X11 driver manage no window instead, so that
// hiding and destroying take no time.
//
//   watch_bench SWITCHWHY OUT [TRIALS [WINDOWS]]   writes OUT.txt, and OUT.done last
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "child.h"
#include "desktop.h"
#include "tsv.h"

namespace {

FILE *pfileOut;

double Median(std::vector<double> rg)
{
    std::sort(rg.begin(), rg.end());
    return rg.empty() ? 0 : rg[rg.size() / 2];
}

double Now()
{
    LARGE_INTEGER liFrequency, li;
    QueryPerformanceFrequency(&liFrequency);
    QueryPerformanceCounter(&li);
    return (double)li.QuadPart / (double)liFrequency.QuadPart;
}

// What the watch has written so far, read from its pipe as it comes.
struct PIPE {
    HANDLE hRead;
    std::string sRead;
};

void ReadAvailable(PIPE *ppipe)
{
    DWORD cbAvailable = 0;
    while (PeekNamedPipe(ppipe->hRead, NULL, 0, NULL, &cbAvailable, NULL) && cbAvailable > 0) {
        char rgch[4096];
        DWORD cbRead = 0;
        if (!ReadFile(ppipe->hRead, rgch, cbAvailable < sizeof rgch ? cbAvailable : sizeof rgch, &cbRead, NULL))
            break;
        ppipe->sRead.append(rgch, cbRead);
    }
}

// Waits, reading the pipe, until it holds the text after ichFrom; the
// seconds it took, or -1 after thirty seconds.
double SecondsUntil(PIPE *ppipe, size_t ichFrom, const std::string &sText)
{
    double secStart = Now();
    while (ppipe->sRead.find(sText, ichFrom) == std::string::npos) {
        if (Now() - secStart > 30)
            return -1;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_ALLINPUT);
        PumpMessages();
        ReadAvailable(ppipe);
    }
    return Now() - secStart;
}

enum { changeShow, changeHide, changeMake, changeDestroy, changeActivate, changeRetitle };

// One kind of change timed, the record of the watch's that says so, and
// its delays.
struct KIND {
    int change;
    const char *szName;
    const char *szRecord;
    std::vector<double> rgsec;
    int cMissed;
};

// Makes the change to the windows of the trial; the window its record is
// of. A dialog to activate is made first, in its owner's family, where it
// is no entry of its own until it is activated.
HWND HwndChanged(int change, int iTrial, HWND hwndShown, HWND hwndOwner)
{
    switch (change) {
    case changeShow: ShowWindow(hwndShown, SW_SHOWNA); return hwndShown;
    case changeHide: ShowWindow(hwndShown, SW_HIDE); return hwndShown;
    case changeMake: return MakeBenchWindow(30000 + iTrial, NULL, 0, true, 200);
    case changeDestroy: {
        HWND hwnd = FindWindowA(NULL, ("Bench window " + std::to_string(30000 + iTrial)).c_str());
        DestroyWindow(hwnd);
        return hwnd;
    }
    case changeRetitle:
        SetWindowTextA(hwndOwner, ("Bench window 2001, retitled " + std::to_string(iTrial)).c_str());
        return hwndOwner;
    default: {
        HWND hwnd = MakeBenchWindow(40000 + iTrial, hwndOwner, 0, true, 200);
        Pause(300);
        SetActiveWindow(hwnd);
        return hwnd;
    }
    }
}

void PrintDelays(const char *szWatch, int cTrial, const KIND *rgkind, size_t ckind)
{
    fprintf(pfileOut, "%s: delay from a change to its line, %d times each: median (least, most), missed\n", szWatch, cTrial);
    for (size_t i = 0; i < ckind; i++) {
        const KIND &kind = rgkind[i];
        fprintf(pfileOut, "  %-17s %5.0f ms (%.0f, %.0f), %d missed\n", kind.szName, Median(kind.rgsec) * 1000,
                kind.rgsec.empty() ? 0 : *std::min_element(kind.rgsec.begin(), kind.rgsec.end()) * 1000,
                kind.rgsec.empty() ? 0 : *std::max_element(kind.rgsec.begin(), kind.rgsec.end()) * 1000, kind.cMissed);
    }
    fflush(pfileOut);
}

// Makes the changes of each kind cTrial times, at moments anywhere between
// two censuses, and times the record of each, read through the pipe of a
// watch of the list: a window shown, hidden, made (and shown), destroyed,
// retitled, and a dialog activated, which enters in its owner's stead; and
// as that dialog is destroyed, the time from its gone to its owner's enter;
// then of a watch of one window named, shown and hidden.
void TimeDelays(const std::string &sSwitchwhy, int cTrial)
{
    HWND hwndShown = MakeBenchWindow(20000, NULL, 0, false, 200);
    HWND hwndOwner = MakeBenchWindow(20001, NULL, 0, true, 200);
    for (bool fNamed : {false, true}) {
        SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
        PIPE pipe = {NULL, ""};
        HANDLE hWrite;
        CreatePipe(&pipe.hRead, &hWrite, &sa, 1 << 20);
        SetHandleInformation(pipe.hRead, HANDLE_FLAG_INHERIT, 0);
        std::string sWatch = Quoted(sSwitchwhy) + " --watch --tsv" + (fNamed ? " " + HwndField(hwndShown) : "");
        HANDLE hProcess = StartChild(sWatch, hWrite, GetStdHandle(STD_ERROR_HANDLE));
        CloseHandle(hWrite);
        SecondsUntil(&pipe, 0, fNamed ? "\tstate\t" + HwndField(hwndShown) + "\t" : "\tlisted\t" + HwndField(hwndOwner) + "\t");
        KIND rgkindList[] = {{changeShow, "shown", "enter", {}, 0},       {changeHide, "hidden", "leave", {}, 0},
                             {changeMake, "made", "enter", {}, 0},        {changeDestroy, "destroyed", "gone", {}, 0},
                             {changeRetitle, "retitled", "title", {}, 0}, {changeActivate, "dialog activated", "enter", {}, 0},
                             {-1, "owner back, after", "enter", {}, 0}};
        KIND rgkindNamed[] = {{changeShow, "shown", "verdict", {}, 0}, {changeHide, "hidden", "verdict", {}, 0}};
        KIND *rgkind = fNamed ? rgkindNamed : rgkindList;
        size_t ckind = fNamed ? 2 : 7;
        srand(1);
        for (int iTrial = 0; iTrial < cTrial; iTrial++) {
            for (size_t ikind = 0; ikind < ckind; ikind++) {
                KIND &kind = rgkind[ikind];
                if (kind.change < 0)
                    continue;
                Pause(300 + (DWORD)(rand() % 400));
                size_t ich = pipe.sRead.size();
                double secStart = Now();
                HWND hwnd = HwndChanged(kind.change, iTrial, hwndShown, hwndOwner);
                if (kind.change == changeActivate) {
                    ich = pipe.sRead.size();
                    secStart = Now();
                }
                double sec = SecondsUntil(&pipe, ich, "\t" + std::string(kind.szRecord) + "\t" + HwndField(hwnd) + "\t");
                if (sec < 0)
                    kind.cMissed++;
                else
                    kind.rgsec.push_back(Now() - secStart);
                if (kind.change != changeActivate)
                    continue;
                // The dialog closed: its owner's entry comes back, timed
                // from the dialog's gone (the wait for the enter begins as
                // the gone is read).
                ich = pipe.sRead.size();
                DestroyWindow(hwnd);
                KIND &kindBack = rgkind[ikind + 1];
                double secGone = SecondsUntil(&pipe, ich, "\tgone\t" + HwndField(hwnd) + "\t");
                double secBack = SecondsUntil(&pipe, ich, "\tenter\t" + HwndField(hwndOwner) + "\t");
                if (secGone < 0 || secBack < 0)
                    kindBack.cMissed++;
                else
                    kindBack.rgsec.push_back(secBack);
            }
        }
        TerminateProcess(hProcess, 0);
        CloseHandle(hProcess);
        CloseHandle(pipe.hRead);
        PrintDelays(fNamed ? "a window named" : "the list", cTrial, rgkind, ckind);
    }
}

// Gives the foreground to two windows of the bench's in turn, cTrial times
// each, and times each change's record, read through the pipe of a watch
// of the foreground.
void TimeForegroundDelays(const std::string &sSwitchwhy, int cTrial)
{
    HWND rghwnd[2] = {MakeBenchWindow(50000, NULL, 0, true, 200), MakeBenchWindow(50001, NULL, 0, true, 200)};
    SetForegroundWindow(rghwnd[0]);
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    PIPE pipe = {NULL, ""};
    HANDLE hWrite;
    CreatePipe(&pipe.hRead, &hWrite, &sa, 1 << 20);
    SetHandleInformation(pipe.hRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE hProcess = StartChild(Quoted(sSwitchwhy) + " --watch --foreground --tsv", hWrite, GetStdHandle(STD_ERROR_HANDLE));
    CloseHandle(hWrite);
    SecondsUntil(&pipe, 0, "\tforeground\t" + HwndField(rghwnd[0]) + "\t");
    KIND kind = {0, "foreground taken", "foreground", {}, 0};
    srand(1);
    for (int iTrial = 0; iTrial < 2 * cTrial; iTrial++) {
        Pause(300 + (DWORD)(rand() % 400));
        HWND hwnd = rghwnd[(iTrial + 1) % 2];
        size_t ich = pipe.sRead.size();
        double secStart = Now();
        SetForegroundWindow(hwnd);
        if (SecondsUntil(&pipe, ich, "\t" + std::string(kind.szRecord) + "\t" + HwndField(hwnd) + "\t") < 0)
            kind.cMissed++;
        else
            kind.rgsec.push_back(Now() - secStart);
    }
    TerminateProcess(hProcess, 0);
    CloseHandle(hProcess);
    CloseHandle(pipe.hRead);
    PrintDelays("the foreground", 2 * cTrial, &kind, 1);
}

bool FExists(const std::string &sPath)
{
    return GetFileAttributesA(sPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Touch(const std::string &sPath)
{
    FILE *pfile = fopen(sPath.c_str(), "wb");
    if (pfile)
        fclose(pfile);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: watch_bench SWITCHWHY OUT [TRIALS [WINDOWS]]\n");
        return 2;
    }
    std::string sSwitchwhy = argv[1], sOut = argv[2];
    int cTrial = argc > 3 ? atoi(argv[3]) : 20;
    int cWindowAsked = argc > 4 ? atoi(argv[4]) : 1000;
    pfileOut = fopen((sOut + ".txt").c_str(), "wb");
    if (!pfileOut)
        return 3;
    int cWindow = MakeDesktop(cWindowAsked);
    fprintf(pfileOut, "Wine %s, %d windows\n", SzWineVersion(), cWindow);
    fflush(pfileOut);
    Touch(sOut + ".ready");
    while (!FExists(sOut + ".go"))
        Pause(50);
    std::vector<double> rgsecCensus;
    for (int i = 0; i < 5; i++) {
        SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
        HANDLE hNul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, NULL);
        double secStart = Now();
        RunChild(Quoted(sSwitchwhy) + " --tsv", hNul, GetStdHandle(STD_ERROR_HANDLE));
        CloseHandle(hNul);
        rgsecCensus.push_back(Now() - secStart);
    }
    fprintf(pfileOut, "wall time of a run of switchwhy.exe --tsv: median of 5 %.0f ms\n", Median(rgsecCensus) * 1000);
    TimeDelays(sSwitchwhy, cTrial);
    TimeForegroundDelays(sSwitchwhy, cTrial);
    fclose(pfileOut);
    Touch(sOut + ".done");
    return 0;
}
