// watch: while switchwhy.exe --watch --tsv runs, changes windows on a
// schedule and closes listed windows in each of four ways (DestroyWindow,
// WM_CLOSE, the owner's destroy taking its pop-up, the process ending),
// then checks the records the watch wrote: for the windows made here, the
// changes in the scene's order, each no later than the README promises
// (3 s, and for a change no event announces, the interval more), every
// delay written to the log and summed up in the verdict. A window closed
// must be gone, never hidden. Before it, a window watched by its title is
// minimized and restored, and the last record of each must say where the
// window then is; after it, the foreground goes from window to window,
// once for a couple of milliseconds, and each change must be a record. Under Wine 10 and Windows, which send
// WinEvents for windows shown, hidden and destroyed, the watch polls once a
// second, so only its events can catch a dialog shown for 300 ms; under
// Wine 8, which does not, it polls every 100 ms.
//
//   watch SWITCHWHY OUT     writes OUT.placed and OUT.watch (the records), OUT.log, the verdict in OUT.line, and OUT.done last
//   watch child OUT         a window of a process of its own, its handle in OUT.child, until OUT.end appears
//   watch placed OUT        the window placed, its handle in OUT.placed-child, until OUT.placed-end appears
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "child.h"
#include "tsv.h"

namespace {

const char szClass[] = "SwitchlistWatch";
FILE *pfileLog;

HWND Make(const char *szTitle, HWND hwndOwner, bool fShow)
{
    HWND hwnd = CreateWindowExA(0, szClass, szTitle, WS_POPUP, 50, 50, 200, 100, hwndOwner, NULL,
                                GetModuleHandleA(NULL), NULL);
    if (fShow)
        ShowWindow(hwnd, SW_SHOWNA);
    PumpMessages();
    return hwnd;
}

// Milliseconds since midnight, local time.
long MsOfDay()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    return ((st.wHour * 60L + st.wMinute) * 60 + st.wSecond) * 1000 + st.wMilliseconds;
}

// The same of a record's time, "YYYY-MM-DDTHH:MM:SS.mmm".
long MsOfRecord(const std::string &sTime)
{
    int h = 0, m = 0, s = 0, ms = 0;
    sscanf(sTime.c_str() + 11, "%d:%d:%d.%d", &h, &m, &s, &ms);
    return ((h * 60L + m) * 60 + s) * 1000 + ms;
}

std::string OwnPath()
{
    char sz[MAX_PATH];
    DWORD cch = GetModuleFileNameA(NULL, sz, sizeof sz);
    return std::string(sz, cch < sizeof sz ? cch : 0);
}

int WineMajor()
{
    return atoi(SzWineVersion());
}

// A record the watch must write: its change of the window, within so many
// milliseconds after the step began.
struct EXPECTED {
    std::string sChange;
    HWND hwnd;
    long msStep;
    long msBound;
    const char *szWhat;
};

std::vector<EXPECTED> rgexpected;

void Expect(const char *szChange, HWND hwnd, long msStep, long msBound, const char *szWhat)
{
    rgexpected.push_back(EXPECTED{szChange, hwnd, msStep, msBound, szWhat});
}

// The records of the windows made here, in the watch's order.
std::vector<std::vector<std::string>> RecordsOfOurs(const std::string &sWatch)
{
    std::vector<std::vector<std::string>> rgrecord;
    for (size_t i = sWatch.find('\n') + 1; i > 0 && i < sWatch.size(); i = sWatch.find('\n', i) + 1) {
        std::string sLine = sWatch.substr(i, sWatch.find('\n', i) - i);
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        std::vector<std::string> rgsField = TsvFields(sLine);
        for (const EXPECTED &expected : rgexpected) {
            if (rgsField.size() > 2 && rgsField[2] == HwndField(expected.hwnd) && rgsField[1] != "listed") {
                rgrecord.push_back(rgsField);
                break;
            }
        }
    }
    return rgrecord;
}

bool FCheck(const std::string &sWatch)
{
    std::vector<std::vector<std::string>> rgrecord = RecordsOfOurs(sWatch);
    bool fOk = rgrecord.size() == rgexpected.size();
    std::vector<long> rgmsLate;
    for (size_t i = 0; i < rgexpected.size(); i++) {
        const EXPECTED &expected = rgexpected[i];
        long msLate = i < rgrecord.size() ? MsOfRecord(rgrecord[i][0]) - expected.msStep : -1;
        bool fRight = i < rgrecord.size() && rgrecord[i][1] == expected.sChange && rgrecord[i][2] == HwndField(expected.hwnd) &&
                      msLate >= -1 && msLate <= expected.msBound;
        if (i < rgrecord.size())
            rgmsLate.push_back(msLate);
        std::string sSeen =
            i < rgrecord.size() ? rgrecord[i][1] + " " + rgrecord[i][2] + ", " + std::to_string(msLate) + " ms after" : "no record";
        fprintf(pfileLog, "watch: %-32s %-6s %s: %s%s\n", expected.szWhat, expected.sChange.c_str(),
                HwndField(expected.hwnd).c_str(), sSeen.c_str(), fRight ? "" : "  WRONG");
        if (!fRight)
            Fault("watch: %s: expected %s %s within %ld ms, saw %s\n", expected.szWhat, expected.sChange.c_str(),
                  HwndField(expected.hwnd).c_str(), expected.msBound, sSeen.c_str());
        fOk = fRight && fOk;
    }
    for (size_t i = rgexpected.size(); i < rgrecord.size(); i++) {
        fprintf(pfileLog, "watch: a record more: %s %s  WRONG\n", rgrecord[i][1].c_str(), rgrecord[i][2].c_str());
        Fault("watch: a record more: %s %s\n", rgrecord[i][1].c_str(), rgrecord[i][2].c_str());
    }
    if (!rgmsLate.empty()) {
        std::sort(rgmsLate.begin(), rgmsLate.end());
        Note("delays: median " + std::to_string(rgmsLate[rgmsLate.size() / 2]) + " ms, worst " +
             std::to_string(rgmsLate.back()) + " ms");
    }
    return fOk;
}

// Starts the watch, its records into the file sPath (its standard error
// beside it, sPath-err), and waits until it has written sMark: its first
// census is taken. The watch's process, or null when it did not start or
// wrote no such record in 10 s.
HANDLE StartWatch(const std::string &sCommandLine, const std::string &sPath, const std::string &sMark)
{
    HANDLE hfileWatch = CreateInheritableFile(sPath), hfileErr = CreateInheritableFile(sPath + "-err");
    HANDLE hProcess = StartChild(sCommandLine, hfileWatch, hfileErr);
    CloseHandle(hfileWatch);
    CloseHandle(hfileErr);
    for (int cWait = 0; hProcess && cWait < 200; cWait++) {
        if (ReadFileBytes(sPath).find(sMark) != std::string::npos)
            return hProcess;
        Pause(50);
    }
    return NULL;
}

bool FRunScene(const std::string &sSwitchwhy, const std::string &sOut)
{
    // Windows sends them all.
    bool fEvents = strcmp(SzWineVersion(), "?") == 0 || WineMajor() >= 10;
    long msInterval = fEvents ? 1000 : 100, msPrompt = 3000, msPoll = msInterval + 3000;
    fprintf(pfileLog, "watch: Wine %s, so --interval %ld\n", SzWineVersion(), msInterval);

    // A window of another process, which ends without closing it.
    std::string sChild = sOut + ".child";
    HANDLE hNul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    HANDLE hChild = StartChild(Quoted(OwnPath()) + " child " + Quoted(sOut), hNul, hNul);
    HWND hwndOfChild = NULL;
    for (int cWait = 0; hChild && !hwndOfChild && cWait < 200; cWait++) {
        hwndOfChild = (HWND)(uintptr_t)strtoul(ReadFileBytes(sChild).c_str(), NULL, 10);
        Pause(hwndOfChild ? 0 : 50);
    }
    if (!hwndOfChild) {
        Fault("watch: the child made no window\n");
        return false;
    }
    HWND hwndDestroyed = Make("Destroyed", NULL, true);
    HWND hwndClosed = Make("Closed by WM_CLOSE", NULL, true);

    HWND hwndBlinks = Make("Blinks", NULL, true);
    HWND hwndRetitled = Make("Retitled", NULL, true);
    HWND hwndFlashOwner = Make("Flash owner", NULL, true);
    HWND hwndClosingOwner = Make("Closing owner", NULL, true);
    HWND hwndClosingDialog = Make("Closing dialog", hwndClosingOwner, true);
    SetActiveWindow(hwndClosingDialog);
    PumpMessages();

    HANDLE hProcess = StartWatch(Quoted(sSwitchwhy) + " --watch --tsv --for 14 --interval " + std::to_string(msInterval),
                                 sOut + ".watch", "\tlisted\t" + HwndField(hwndClosingDialog) + "\t");
    if (!hProcess) {
        fprintf(pfileLog, "watch: switchwhy.exe --watch wrote no list\n");
        Fault("watch: switchwhy.exe --watch wrote no list\n");
        return false;
    }

    HWND hwndLate = Make("Starts hidden", NULL, false);
    Pause(500);
    long ms = MsOfDay();
    ShowWindow(hwndLate, SW_SHOWNA);
    Expect("enter", hwndLate, ms, msPrompt, "shown later");
    Pause(500);

    HWND hwndDialog = Make("Flash dialog", hwndFlashOwner, false);
    ms = MsOfDay();
    ShowWindow(hwndDialog, SW_SHOWNA);
    SetActiveWindow(hwndDialog);
    Expect("enter", hwndDialog, ms, msPrompt, "a dialog shown");
    Expect("leave", hwndFlashOwner, ms, msPrompt, "its owner's entry taken");
    Pause(300);
    ms = MsOfDay();
    ShowWindow(hwndDialog, SW_HIDE);
    Expect("leave", hwndDialog, ms, msPrompt, "the dialog hidden 300 ms later");
    Expect("enter", hwndFlashOwner, ms, msPrompt, "its owner's entry back");
    Pause(500);

    ms = MsOfDay();
    ShowWindow(hwndBlinks, SW_HIDE);
    Expect("leave", hwndBlinks, ms, msPrompt, "hidden");
    Pause(500);
    ms = MsOfDay();
    ShowWindow(hwndBlinks, SW_SHOWNA);
    Expect("enter", hwndBlinks, ms, msPrompt, "shown again");
    Pause(500);

    ms = MsOfDay();
    SetWindowTextA(hwndRetitled, "Retitled, now");
    Expect("title", hwndRetitled, ms, msPoll, "retitled (no event: the poll)");
    Pause((DWORD)msPoll);

    ms = MsOfDay();
    DestroyWindow(hwndDestroyed);
    Expect("gone", hwndDestroyed, ms, msPrompt, "DestroyWindow");
    Pause(500);
    ms = MsOfDay();
    PostMessageA(hwndClosed, WM_CLOSE, 0, 0);
    PumpMessages();
    Expect("gone", hwndClosed, ms, msPrompt, "WM_CLOSE");
    Pause(500);
    ms = MsOfDay();
    CloseHandle(CreateFileA((sOut + ".end").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
    WaitForSingleObject(hChild, 5000);
    CloseHandle(hChild);
    CloseHandle(hNul);
    Expect("gone", hwndOfChild, ms, msPrompt, "its process ended");
    Pause(500);
    ms = MsOfDay();
    DestroyWindow(hwndClosingOwner);
    Expect("gone", hwndClosingDialog, ms, msPrompt, "its owner destroyed");
    PumpMessages();

    DWORD dwExit = WaitChild(hProcess);
    fprintf(pfileLog, "watch: switchwhy.exe --watch exited %lu, standard error \"%s\"\n", dwExit,
            ReadFileBytes(sOut + ".watch-err").c_str());
    bool fOk = FCheck(ReadFileBytes(sOut + ".watch"));
    if (dwExit != 0 || !ReadFileBytes(sOut + ".watch-err").empty())
        Fault("watch: switchwhy.exe --watch exited %lu, standard error \"%s\"\n", dwExit,
              ReadFileBytes(sOut + ".watch-err").c_str());
    return fOk && dwExit == 0 && ReadFileBytes(sOut + ".watch-err").empty();
}

size_t CountOf(const std::string &s, const std::string &sPart)
{
    size_t c = 0;
    for (size_t i = s.find(sPart); i != std::string::npos; i = s.find(sPart, i + 1))
        c++;
    return c;
}

// Where a window is, as a record's fields write it: its rectangle, show
// state and monitor.
std::string PlaceNow(HWND hwnd)
{
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(hwnd, &rect);
    const char *szShow = IsIconic(hwnd) ? "minimized" : IsZoomed(hwnd) ? "maximized" : "normal";
    std::string sMonitor;
    MONITORINFOEXA info;
    info.cbSize = sizeof info;
    HMONITOR hmonitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL);
    if (hmonitor && GetMonitorInfoA(hmonitor, &info)) {
        for (const char *pch = info.szDevice; *pch; pch++)
            sMonitor += *pch == '\\' ? std::string("\\\\") : std::string(1, *pch);
    }
    return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.right) + " " +
           std::to_string(rect.bottom) + " " + szShow + " " + sMonitor;
}

// The place the last record of the window made from msFrom to before
// msBefore says.
std::string LastPlaceRecorded(const std::string &sWatch, HWND hwnd, long msFrom, long msBefore)
{
    std::string sPlace = "no record";
    for (size_t i = sWatch.find('\n') + 1; i > 0 && i < sWatch.size(); i = sWatch.find('\n', i) + 1) {
        std::string sLine = sWatch.substr(i, sWatch.find('\n', i) - i);
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        std::vector<std::string> rgsField = TsvFields(sLine);
        if (rgsField.size() < 20 || rgsField[2] != HwndField(hwnd) || MsOfRecord(rgsField[0]) < msFrom ||
            MsOfRecord(rgsField[0]) >= msBefore)
            continue;
        sPlace = rgsField[14] + " " + rgsField[15] + " " + rgsField[16] + " " + rgsField[17] + " " + rgsField[18] + " " +
                 rgsField[19];
    }
    return sPlace;
}

// The scene's watch of the window placed, another process's.
bool FWatchPlaces(const std::string &sSwitchwhy, const std::string &sOut, HWND hwnd)
{
    std::string sPath = sOut + ".placed";
    HANDLE hProcess =
        StartWatch(Quoted(sSwitchwhy) + " --watch --tsv --for 18 Placed", sPath, "\tstate\t" + HwndField(hwnd) + "\t");
    if (!hProcess) {
        Fault("watch: switchwhy.exe --watch Placed wrote no state\n");
        return false;
    }
    const struct {
        int sw;
        const char *szWhat;
    } rgstep[] = {{SW_MINIMIZE, "minimized"}, {SW_RESTORE, "restored"}, {SW_MINIMIZE, "minimized"},
                  {SW_RESTORE, "restored"},  {SW_MINIMIZE, "minimized"}, {SW_RESTORE, "restored"}};
    struct PLACED {
        long msFrom, msAt;
        std::string sPlace;
    };
    std::vector<PLACED> rgplaced;
    for (const auto &step : rgstep) {
        long msFrom = MsOfDay();
        ShowWindow(hwnd, step.sw);
        PumpMessages();
        Pause(2600);
        rgplaced.push_back(PLACED{msFrom, MsOfDay(), PlaceNow(hwnd)});
    }
    DWORD dwExit = WaitChild(hProcess);
    std::string sWatch = ReadFileBytes(sPath);
    bool fOk = dwExit == 0;
    Note(std::to_string(CountOf(sWatch, "\tplace\t" + HwndField(hwnd) + "\t")) + " place records after " +
         std::to_string(rgplaced.size()) + " changes of state");
    for (size_t istep = 0; istep < rgplaced.size(); istep++) {
        const PLACED &placed = rgplaced[istep];
        std::string sRecorded = LastPlaceRecorded(sWatch, hwnd, placed.msFrom, placed.msAt);
        bool fRight = sRecorded == placed.sPlace;
        fprintf(pfileLog, "watch: %-32s its last record says %s, it is at %s%s\n", rgstep[istep].szWhat,
                sRecorded.c_str(), placed.sPlace.c_str(), fRight ? "" : "  WRONG");
        if (!fRight)
            Fault("watch: %s: the last record says %s, the window is at %s\n", rgstep[istep].szWhat, sRecorded.c_str(),
                  placed.sPlace.c_str());
        fOk = fOk && fRight;
    }
    return fOk;
}

// While switchwhy.exe --watch --tsv watches a window by its title, it is
// minimized, then restored, three times: the last record of each, within
// the 2 s the README gives a window's place to settle, carries the place
// the window has then (its state, rectangle and monitor), however late the
// platform moved it after changing its state. How many of the changes had
// a record `place` after the first (the platform moved the window after
// its state changed) goes to the log.
bool FRunPlaceScene(const std::string &sSwitchwhy, const std::string &sOut)
{
    HANDLE hNul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    HANDLE hChild = StartChild(Quoted(OwnPath()) + " placed " + Quoted(sOut), hNul, hNul);
    HWND hwnd = NULL;
    for (int cWait = 0; hChild && !hwnd && cWait < 200; cWait++) {
        hwnd = (HWND)(uintptr_t)strtoul(ReadFileBytes(sOut + ".placed-child").c_str(), NULL, 10);
        Pause(hwnd ? 0 : 50);
    }
    bool fOk = hwnd && FWatchPlaces(sSwitchwhy, sOut, hwnd);
    if (!hwnd)
        Fault("watch: the child made no window to place\n");
    CloseHandle(CreateFileA((sOut + ".placed-end").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
    WaitForSingleObject(hChild, 5000);
    CloseHandle(hChild);
    CloseHandle(hNul);
    return fOk;
}

// A window of the scene's class, shown, of the style and extended style.
HWND MakeStyled(const char *szTitle, DWORD style, DWORD exstyle, HWND hwndOwner, int cx, int cy)
{
    HWND hwnd = CreateWindowExA(exstyle, szClass, szTitle, style, 100, 100, cx, cy, hwndOwner, NULL, GetModuleHandleA(NULL),
                                NULL);
    ShowWindow(hwnd, SW_SHOWNA);
    PumpMessages();
    return hwnd;
}

// The windows that the foreground records name, in their order.
std::vector<std::string> ForegroundRecords(const std::string &sWatch)
{
    std::vector<std::string> rgsHwnd;
    for (size_t i = sWatch.find('\n') + 1; i > 0 && i < sWatch.size(); i = sWatch.find('\n', i) + 1) {
        std::string sLine = sWatch.substr(i, sWatch.find('\n', i) - i);
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        std::vector<std::string> rgsField = TsvFields(sLine);
        if (rgsField.size() > 2 && rgsField[1] == "foreground")
            rgsHwnd.push_back(rgsField[2]);
    }
    return rgsHwnd;
}

// While switchwhy.exe --watch --foreground --tsv runs, the scene gives the
// foreground in turn to a listed window, a tool window, a dialog, a window
// of no area and the listed window again, 400 ms apart, then to the tool
// window for a couple of milliseconds before the dialog: every change the
// system made (GetForegroundWindow said so) must be a record, in order;
// the brief one too where the system announces the foreground (Wine 10,
// Windows), and where it does not (Wine 8) it may be missed.
bool FRunForegroundScene(const std::string &sSwitchwhy, const std::string &sOut)
{
    HWND hwndListed = MakeStyled("Foreground listed", WS_POPUP, 0, NULL, 200, 100);
    HWND hwndTool = MakeStyled("Foreground tool", WS_POPUP, WS_EX_TOOLWINDOW, NULL, 200, 100);
    HWND hwndDialog = MakeStyled("Foreground dialog", WS_POPUP, 0, hwndListed, 200, 100);
    HWND hwndEmpty = MakeStyled("Foreground empty", WS_POPUP, 0, NULL, 0, 0);
    SetForegroundWindow(hwndListed);
    PumpMessages();
    std::string sPath = sOut + ".foreground";
    HANDLE hProcess = StartWatch(Quoted(sSwitchwhy) + " --watch --foreground --tsv --for 6", sPath, "\tforeground\t");
    if (!hProcess) {
        Fault("watch: switchwhy.exe --watch --foreground wrote no record\n");
        return false;
    }
    std::vector<std::string> rgsExpected;
    bool fEvents = strcmp(SzWineVersion(), "?") == 0 || WineMajor() >= 10;
    const struct {
        HWND hwnd;
        DWORD msAfter;
        bool fBrief;
    } rgstep[] = {{hwndTool, 400, false}, {hwndDialog, 400, false}, {hwndEmpty, 400, false}, {hwndListed, 400, false},
                  {hwndTool, 2, true},    {hwndDialog, 400, false}};
    for (const auto &step : rgstep) {
        SetForegroundWindow(step.hwnd);
        if (GetForegroundWindow() == step.hwnd && (!step.fBrief || fEvents))
            rgsExpected.push_back(HwndField(step.hwnd));
        else if (GetForegroundWindow() != step.hwnd)
            fprintf(pfileLog, "watch: the foreground: %s did not take it\n", HwndField(step.hwnd).c_str());
        Pause(step.msAfter);
    }
    DWORD dwExit = WaitChild(hProcess);
    std::vector<std::string> rgsSeen = ForegroundRecords(ReadFileBytes(sPath));
    // The first record is of the window that had it as the watch began.
    if (!rgsSeen.empty())
        rgsSeen.erase(rgsSeen.begin());
    // Windows of the scene's only; where nothing is announced, the brief
    // one may be there or not.
    std::vector<std::string> rgsOurs;
    for (const std::string &sHwnd : rgsSeen) {
        bool fBriefUnannounced = !fEvents && sHwnd == HwndField(hwndTool) && !rgsOurs.empty() &&
                                 rgsOurs.back() == HwndField(hwndListed);
        if (!fBriefUnannounced)
            rgsOurs.push_back(sHwnd);
    }
    std::string sExpected, sOurs;
    for (const std::string &s : rgsExpected)
        sExpected += " " + s;
    for (const std::string &s : rgsOurs)
        sOurs += " " + s;
    bool fOk = dwExit == 0 && rgsOurs == rgsExpected;
    fprintf(pfileLog, "watch: the foreground taken by%s; the records say%s%s\n", sExpected.c_str(), sOurs.c_str(),
            fOk ? "" : "  WRONG");
    if (!fOk)
        Fault("watch: the foreground was taken by%s, the records say%s (exit %lu)\n", sExpected.c_str(), sOurs.c_str(),
              dwExit);
    for (HWND hwnd : {hwndDialog, hwndListed, hwndTool, hwndEmpty})
        DestroyWindow(hwnd);
    PumpMessages();
    return fOk;
}

}  // namespace

// The child's part: its window, shown, until OUT.end appears (a minute at
// most); then the process ends, its window with it.
int RunChildWindow(const std::string &sOut)
{
    HWND hwnd = Make("Of a process that ends", NULL, true);
    FILE *pfile = fopen((sOut + ".child").c_str(), "wb");
    if (!pfile)
        return 1;
    fprintf(pfile, "%lu\n", (unsigned long)(uintptr_t)hwnd);
    fclose(pfile);
    for (int cWait = 0; cWait < 6000 && GetFileAttributesA((sOut + ".end").c_str()) == INVALID_FILE_ATTRIBUTES; cWait++)
        Pause(10);
    ExitProcess(0);
}

// The placed child's part: a window of the desktop's kind, that the scene
// minimizes and restores from its own process, until OUT.placed-end
// appears.
int RunPlacedWindow(const std::string &sOut)
{
    HWND hwnd = CreateWindowExA(0, szClass, "Placed", WS_OVERLAPPEDWINDOW, 60, 200, 300, 200, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
    ShowWindow(hwnd, SW_SHOWNA);
    PumpMessages();
    FILE *pfile = fopen((sOut + ".placed-child").c_str(), "wb");
    if (!pfile)
        return 1;
    fprintf(pfile, "%lu\n", (unsigned long)(uintptr_t)hwnd);
    fclose(pfile);
    for (int cWait = 0; cWait < 6000 && GetFileAttributesA((sOut + ".placed-end").c_str()) == INVALID_FILE_ATTRIBUTES;
         cWait++)
        Pause(10);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && (strcmp(argv[1], "child") == 0 || strcmp(argv[1], "placed") == 0)) {
        RegisterPlainClass(szClass);
        return strcmp(argv[1], "child") == 0 ? RunChildWindow(argv[2]) : RunPlacedWindow(argv[2]);
    }
    if (argc != 3) {
        fprintf(stderr, "usage: watch SWITCHWHY OUT | watch child OUT\n");
        return 2;
    }
    std::string sOut = argv[2];
    FUseDesktopOfOwn();
    pfileLog = fopen((sOut + ".log").c_str(), "wb");
    if (!pfileLog)
        return 3;
    RegisterPlainClass(szClass);
    bool fOk = FRunPlaceScene(argv[1], sOut);
    fOk = FRunScene(argv[1], sOut) && fOk;
    fOk = FRunForegroundScene(argv[1], sOut) && fOk;
    fprintf(pfileLog, "watch: %s\n", fOk ? "ok" : "FAILED");
    fclose(pfileLog);
    int status = Verdict(sOut, "watch", fOk);
    FILE *pfileDone = fopen((sOut + ".done").c_str(), "wb");
    if (pfileDone) {
        fputs(fOk ? "ok\n" : "failed\n", pfileDone);
        fclose(pfileDone);
    }
    return status;
}
