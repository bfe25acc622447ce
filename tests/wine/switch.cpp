// switch: switchto.exe switching among windows of another process, each
// case checked from this one, a third: the foreground and each window's
// state after it. The windows: a listed one, an owner shown as its dialog,
// a minimized one, a minimized owner shown as its dialog, a tool window, a
// hidden one, and one made only once switchto waits for it. On a desktop of
// the test's own where that desktop lets a program take the foreground;
// else on the user's, giving the foreground back at the end to the window
// that had it.
//
//   switch SWITCHTO OUT     the verdict in OUT.line, the cases in OUT.log
//   switch windows OUT      the windows, their handles in OUT.windows, until OUT.end appears
//   switch probe OUT        exits 0 when a window of its own takes the foreground here
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <string>

#include "child.h"

namespace {

const char szClass[] = "SwitchlistSwitch";

std::string ExePath()
{
    char sz[MAX_PATH];
    GetModuleFileNameA(NULL, sz, sizeof sz);
    return sz;
}

HWND Make(const char *szTitle, DWORD style, DWORD exstyle, HWND hwndOwner, int x)
{
    return CreateWindowExA(exstyle, szClass, szTitle, style, x, 100, 240, 160, hwndOwner, NULL, GetModuleHandleA(NULL),
                           NULL);
}

bool FExists(const std::string &sPath)
{
    return GetFileAttributesA(sPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits for the file, up to ms; whether it came.
bool FAwait(const std::string &sPath, DWORD ms)
{
    for (DWORD msWaited = 0; !FExists(sPath); msWaited += 10) {
        if (msWaited >= ms)
            return false;
        Pause(10);
    }
    return true;
}

// The windows' process: each made and shown as its kind asks, the
// owners' dialogs activated so that each is its owner's last active
// pop-up, then the minimized ones minimized; the late one once OUT.late
// appears.
int RunWindows(const std::string &sOut)
{
    const DWORD styleFrame = WS_OVERLAPPEDWINDOW, styleDialog = WS_POPUP | WS_CAPTION;
    HWND hwndA = Make("Switch listed A", styleFrame, 0, NULL, 40);
    HWND hwndB = Make("Switch owner B", styleFrame, 0, NULL, 80);
    HWND hwndD = Make("Switch dialog D", styleDialog, 0, hwndB, 120);
    HWND hwndM = Make("Switch minimized M", styleFrame, 0, NULL, 160);
    HWND hwndO = Make("Switch owner O", styleFrame, 0, NULL, 200);
    HWND hwndOD = Make("Switch dialog OD", styleDialog, 0, hwndO, 240);
    HWND hwndT = Make("Switch tool T", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, NULL, 280);
    HWND hwndH = Make("Switch hidden H", styleFrame, 0, NULL, 320);
    for (HWND hwnd : {hwndA, hwndB, hwndD, hwndM, hwndO, hwndOD, hwndT})
        ShowWindow(hwnd, SW_SHOWNORMAL);
    SetActiveWindow(hwndD);
    SetActiveWindow(hwndOD);
    PumpMessages();
    ShowWindow(hwndM, SW_MINIMIZE);
    ShowWindow(hwndO, SW_MINIMIZE);
    // A dialog that stays up while its owner is minimized.
    ShowWindow(hwndOD, SW_SHOWNA);
    PumpMessages();
    FILE *pfile = fopen((sOut + ".windows").c_str(), "wb");
    if (!pfile)
        return 1;
    const std::pair<const char *, HWND> rgwindow[] = {{"A", hwndA}, {"B", hwndB}, {"D", hwndD}, {"M", hwndM},
                                                      {"O", hwndO}, {"OD", hwndOD}, {"T", hwndT}, {"H", hwndH}};
    for (const auto &window : rgwindow)
        fprintf(pfile, "%s %lu\n", window.first, (unsigned long)(uintptr_t)window.second);
    fclose(pfile);
    if (FAwait(sOut + ".late", 60000)) {
        HWND hwndL = Make("Switch late L", styleFrame, 0, NULL, 360);
        ShowWindow(hwndL, SW_SHOWNOACTIVATE);
        pfile = fopen((sOut + ".late-window").c_str(), "wb");
        if (pfile) {
            fprintf(pfile, "L %lu\n", (unsigned long)(uintptr_t)hwndL);
            fclose(pfile);
        }
    }
    FAwait(sOut + ".end", 60000);
    return 0;
}

// Whether a window of this process's own takes the foreground here.
int RunProbe()
{
    HWND hwnd = Make("Switch probe", WS_OVERLAPPEDWINDOW, 0, NULL, 40);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    Pause(200);
    bool fTaken = GetForegroundWindow() == hwnd;
    DestroyWindow(hwnd);
    return fTaken ? 0 : 1;
}

std::map<std::string, HWND> ReadWindows(const std::string &sPath)
{
    std::map<std::string, HWND> mpWindow;
    std::string s = ReadFileBytes(sPath);
    char szName[8];
    unsigned long ul;
    for (size_t i = 0; i < s.size(); i = s.find('\n', i) + 1) {
        if (sscanf(s.c_str() + i, "%7s %lu", szName, &ul) == 2)
            mpWindow[szName] = (HWND)(uintptr_t)ul;
        if (s.find('\n', i) == std::string::npos)
            break;
    }
    return mpWindow;
}

std::string HwndText(HWND hwnd)
{
    char sz[16];
    snprintf(sz, sizeof sz, "0x%08lx", (unsigned long)(uintptr_t)hwnd);
    return sz;
}

struct SWITCHCASE {
    const char *szName;
    const char *szArgs;
    DWORD dwExit;
    const char *szSwitched;  // the window that must have the foreground, and be printed; null: the one before
    const char *szRestored;  // a window no longer minimized after it, or null
    const char *szOrFamily;  // or, where the family's entry is the platform's to say, this window of it
};

FILE *pfileLog;

// Runs one case; whether it held.
bool FRunCase(const std::string &sSwitchto, const std::string &sOut, const SWITCHCASE &testCase,
              std::map<std::string, HWND> &mpWindow, bool fLate)
{
    std::string sPath = sOut + "." + testCase.szName;
    HANDLE hfileOut = CreateInheritableFile(sPath + ".out"), hfileErr = CreateInheritableFile(sPath + ".err");
    HWND hwndBefore = GetForegroundWindow();
    HANDLE hProcess = StartChild(Quoted(sSwitchto) + " " + testCase.szArgs, hfileOut, hfileErr);
    CloseHandle(hfileOut);
    CloseHandle(hfileErr);
    if (fLate) {
        Pause(500);
        HANDLE hfile = CreateFileA((sOut + ".late").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        CloseHandle(hfile);
    }
    DWORD msStart = GetTickCount();
    DWORD dwExit = hProcess ? WaitChild(hProcess) : 99;
    DWORD msTook = GetTickCount() - msStart;
    if (fLate && FAwait(sOut + ".late-window", 2000))
        mpWindow["L"] = ReadWindows(sOut + ".late-window")["L"];
    Pause(100);
    HWND hwndAfter = GetForegroundWindow();
    std::string sOutText = ReadFileBytes(sPath + ".out"), sErr = ReadFileBytes(sPath + ".err");
    HWND hwndSwitched = testCase.szSwitched ? mpWindow[testCase.szSwitched] : hwndBefore;
    if (testCase.szOrFamily && hwndAfter == mpWindow[testCase.szOrFamily])
        hwndSwitched = hwndAfter;
    bool fOk = dwExit == testCase.dwExit && hwndAfter == hwndSwitched;
    if (testCase.dwExit == 0)
        fOk = fOk && sOutText.rfind(HwndText(hwndSwitched) + "  ", 0) == 0;
    else
        fOk = fOk && sOutText.empty() && !sErr.empty();
    bool fRestored = !testCase.szRestored || !IsIconic(mpWindow[testCase.szRestored]);
    fOk = fOk && fRestored;
    std::string sLine = sOutText.substr(0, sOutText.find('\r')) + sErr.substr(0, sErr.find('\r'));
    fprintf(pfileLog, "switch: %-16s exit %lu in %lu ms, foreground %s (before %s, expected %s)%s: %s%s\n",
            testCase.szName, dwExit, msTook, HwndText(hwndAfter).c_str(), HwndText(hwndBefore).c_str(),
            HwndText(hwndSwitched).c_str(), fRestored ? "" : ", still minimized", sLine.c_str(), fOk ? "" : "  WRONG");
    if (!fOk)
        Fault("switch: %s: exit %lu, the foreground with %s, not %s%s\n", testCase.szName, dwExit,
              HwndText(hwndAfter).c_str(), HwndText(hwndSwitched).c_str(), fRestored ? "" : ", still minimized");
    return fOk;
}

bool FRunScene(const std::string &sSwitchto, const std::string &sOut)
{
    for (const char *szLeft : {".windows", ".late", ".late-window", ".end"})
        DeleteFileA((sOut + szLeft).c_str());
    HANDLE hProcess = StartChild(Quoted(ExePath()) + " windows " + Quoted(sOut), NULL, NULL);
    if (!hProcess || !FAwait(sOut + ".windows", 20000)) {
        Fault("switch: the windows' process made no windows\n");
        return false;
    }
    Pause(300);
    std::map<std::string, HWND> mpWindow = ReadWindows(sOut + ".windows");
    const SWITCHCASE rgcase[] = {
        {"entry", "--title \"Switch listed A\"", 0, "A", NULL, NULL},
        {"in-front", "--title \"Switch listed A\"", 0, "A", NULL, NULL},
        {"shown-as", "--title \"Switch owner B\"", 0, "D", NULL, NULL},
        {"minimized", "--title \"Switch minimized M\"", 0, "M", "M", NULL},
        // Its dialog is the family's entry where the platform keeps it the
        // owner's last active pop-up through the minimize (Windows), else
        // the owner is (Wine).
        {"minimized-owner", "--exact --title \"Switch owner O\"", 0, "OD", "O", "O"},
        {"tool", "--title \"Switch tool T\"", 4, NULL, NULL, NULL},
        {"hidden", "--title \"Switch hidden H\"", 4, NULL, NULL, NULL},
        {"none", "--title \"Switch nothing\"", 3, NULL, NULL, NULL},
        // Every window of the scene: the first in the switcher's order is
        // the one in front.
        {"several", "--title \"Switch \"", 0, NULL, NULL, NULL},
        {"back", "--title \"Switch listed A\"", 0, "A", NULL, NULL},
        {"never", "--wait 1 --title \"Switch never\"", 3, NULL, NULL, NULL},
        {"wait", "--wait 10 --title \"Switch late L\"", 0, "L", NULL, NULL},
    };
    bool fOk = true;
    for (const SWITCHCASE &testCase : rgcase)
        fOk = FRunCase(sSwitchto, sOut, testCase, mpWindow, strcmp(testCase.szName, "wait") == 0) && fOk;
    HANDLE hfile = CreateFileA((sOut + ".end").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    CloseHandle(hfile);
    WaitChild(hProcess);
    return fOk;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && (strcmp(argv[1], "windows") == 0 || strcmp(argv[1], "probe") == 0)) {
        RegisterPlainClass(szClass);
        return strcmp(argv[1], "windows") == 0 ? RunWindows(argv[2]) : RunProbe();
    }
    if (argc != 3) {
        fprintf(stderr, "usage: switch SWITCHTO OUT | switch windows OUT | switch probe OUT\n");
        return 2;
    }
    std::string sOut = argv[2];
    pfileLog = fopen((sOut + ".log").c_str(), "wb");
    if (!pfileLog)
        return 3;
    HWND hwndUser = NULL;
    if (FUseDesktopOfOwn() && RunChild(Quoted(ExePath()) + " probe " + Quoted(sOut), NULL, NULL) != 0) {
        UseUserDesktop("since its own desktop lets no program take the foreground");
        hwndUser = GetForegroundWindow();
    } else if (!FOnDesktopOfOwn()) {
        hwndUser = GetForegroundWindow();
    } else {
        Note("on a desktop of its own, which lets a program take the foreground");
    }
    RegisterPlainClass(szClass);
    bool fOk = FRunScene(argv[1], sOut);
    if (hwndUser) {
        SetForegroundWindow(hwndUser);
        Pause(200);
        bool fBack = GetForegroundWindow() == hwndUser;
        fprintf(pfileLog, "switch: the foreground %s to the window that had it\n", fBack ? "given back" : "NOT given back");
        if (!fBack)
            Note("the foreground could not be given back to the window that had it");
    }
    fprintf(pfileLog, "switch: %s\n", fOk ? "ok" : "FAILED");
    fclose(pfileLog);
    return Verdict(sOut, "switch", fOk);
}
