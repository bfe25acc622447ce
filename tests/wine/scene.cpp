// scene: builds a desktop of real windows, runs switchlist.exe and
// switchwhy.exe (--tsv, --steps and --desktop) on it with their output sent
// to files, and checks that switchwhy's listed rows are switchlist's report
// and that it names this program and its window class for the windows made
// here; for a named scene, also switchlist's lines of those windows byte for
// byte against what the switcher must show (the whole report, when no other
// window is listed). Where Windows and Wine rightly answer otherwise, a
// scene expects Windows' documented answer on Windows and Wine's under Wine.
// Each run ends with its verdict in OUT.line.
//
//   scene NAME SWITCHLIST SWITCHWHY OUT          writes OUT.report, .tsv, .steps, .json, .desktop, .hwnds
//   scene hold NAME SWITCHLIST SWITCHWHY OUT     the same, then keeps the windows until OUT.stop
//   scene random SEED SWITCHLIST SWITCHWHY OUT   the same for a random scene
//   scene console SWITCHLIST SWITCHWHY OUT       the unicode scene's windows shown on a console of its own
//   scene crowd WINDOWS OUT                      another program's windows with hostile titles, until OUT.stop
//   scene place HWND...                          where the windows are, as another process sees them
//
// Each but hold runs on a desktop of its own where the platform gives one
// (and on the user's desktop where it lets a scene activate no window
// there), so that the user's windows neither enter the reports nor break
// the comparison; on the user's desktop it compares its own windows' lines,
// found by their handles, and says nothing of the others'.
//
// The windows go when the process ends: under Wine, hiding or destroying a
// shown WS_EX_APPWINDOW window waits two seconds on the absent taskbar.
#include <windows.h>
#include <dwmapi.h>
#include <shobjidl.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "child.h"
#include "console.h"
#include "tsv.h"

namespace {

const char szClass[] = "SwitchlistScene";
const wchar_t wzUnicodeClass[] = L"Fen\u00eatre\u65e5\u672c";
std::vector<HWND> rghwndMade;
std::vector<std::string> rgsClassMade;  // as switchwhy --tsv names each one's class
std::string sTestOut, sTestName;         // for the verdict

// Whether to expect Wine's answers: under Wine, unless told to expect
// Windows' (SCENE_EXPECT=windows), as the test of the kit does to see
// what a scene expects on Windows.
bool FOnWine()
{
    const char *szExpect = getenv("SCENE_EXPECT");
    return strcmp(SzWineVersion(), "?") != 0 && !(szExpect && strcmp(szExpect, "windows") == 0);
}

// Runs this scene again, as it was started, on the user's desktop, where a
// desktop of its own would not let it activate a window, and ends with its
// exit code; the run again writes the verdict.
[[noreturn]] void RunAgainOnTheUsersDesktop()
{
    fprintf(stderr, "scene: a desktop of its own activates no window: the scene runs again on the user's desktop\n");
    SetEnvironmentVariableA("SWITCHLIST_KIT_DESKTOP", "user, since a desktop of its own activates no window");
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    std::string sCommandLine = GetCommandLineA();
    DWORD dwExit = 3;
    if (CreateProcessA(NULL, &sCommandLine[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &dwExit);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    ExitProcess(dwExit);
}

// Ends a scene that cannot be built.
[[noreturn]] void GiveUp()
{
    Verdict(sTestOut, sTestName, false);
    exit(3);
}

// A top-level window, shown without activation unless fShow is false; the
// newest window is the topmost.
HWND Make(const char *szTitle, HWND hwndOwner = NULL, DWORD exstyle = 0, bool fShow = true, int cx = 240,
          int cy = 120)
{
    HWND hwnd = CreateWindowExA(exstyle, szClass, szTitle, WS_POPUP, 40, 40, cx, cy, hwndOwner, NULL,
                                GetModuleHandleA(NULL), NULL);
    if (!hwnd) {
        Fault("scene: cannot create window '%s': error %lu\n", szTitle, GetLastError());
        GiveUp();
    }
    if (fShow)
        ShowWindow(hwnd, SW_SHOWNA);
    rghwndMade.push_back(hwnd);
    rgsClassMade.push_back(szClass);
    return hwnd;
}

// A shown window titled in Unicode, of the scene's class or of one whose
// name is Unicode too.
HWND MakeW(const std::wstring &wsTitle, bool fUnicodeClass)
{
    HWND hwnd = CreateWindowExW(0, fUnicodeClass ? wzUnicodeClass : L"SwitchlistScene", wsTitle.c_str(), WS_POPUP, 40, 40,
                                240, 120, NULL, NULL, GetModuleHandleA(NULL), NULL);
    if (!hwnd) {
        Fault("scene: cannot create a window: error %lu\n", GetLastError());
        GiveUp();
    }
    ShowWindow(hwnd, SW_SHOWNA);
    rghwndMade.push_back(hwnd);
    char szAnsi[256];
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, fUnicodeClass ? wzUnicodeClass : L"SwitchlistScene", -1, szAnsi,
                        sizeof szAnsi, NULL, NULL);
    rgsClassMade.push_back(szAnsi);
    return hwnd;
}

// Activates the window, as its owner family's last active one. Windows
// lets a program in the background activate its windows only when it may
// take the foreground, which a program started from the console in front
// may.
void Activate(HWND hwnd)
{
    SetActiveWindow(hwnd);
    PumpMessages();
    if (GetActiveWindow() != hwnd) {
        SetForegroundWindow(hwnd);
        PumpMessages();
    }
    if (GetActiveWindow() != hwnd && FOnDesktopOfOwn())
        RunAgainOnTheUsersDesktop();
    if (GetActiveWindow() != hwnd) {
        char szTitle[256] = "";
        GetWindowTextA(hwnd, szTitle, sizeof szTitle);
        Fault("scene: cannot activate window '%s' (the scene needs to take the foreground: leave its console in front)\n",
              szTitle);
        GiveUp();
    }
}

void Hide(HWND hwnd)
{
    ShowWindow(hwnd, SW_HIDE);
    PumpMessages();
}

std::string Repeat(const char *sz, int c)
{
    std::string s;
    for (int i = 0; i < c; i++)
        s += sz;
    return s;
}

std::string Digits(size_t cch)
{
    std::string s;
    for (size_t i = 0; i < cch; i++)
        s.push_back((char)('0' + i % 10));
    return s;
}

struct Scene {
    const char *szName;
    void (*Build)();
    const char *szArgs;  // the command line after the program's name
    std::string sExpected;
    // More that the scene checks of switchwhy.exe, with OUT as for Record;
    // with no report expected, it checks the report itself.
    bool (*Check)(const std::string &sSwitchwhy, const std::string &sOut) = nullptr;
    // Where Windows documents another answer than Wine gives: the report
    // on Windows, and what the two answer differently.
    std::string sExpectedWindows = "";
    const char *szDiffers = nullptr;
};

bool CheckNames(const std::string &sSwitchwhy, const std::string &sOut);
bool CheckPlaces(const std::string &sSwitchwhy, const std::string &sOut);
void PrintEscaped(const char *szLabel, const std::string &s);
bool CheckUnicode(const std::string &sSwitchwhy, const std::string &sOut);
bool CheckCloaking(const std::string &sSwitchwhy, const std::string &sOut);
std::string SeenReport(const std::string &sOut, int *pcOther);

HRESULT hrCloak = E_FAIL;  // what cloaking the scene's window answered

void BuildCloaking()
{
    Make("Cloaked");
    BOOL fCloak = TRUE;
    hrCloak = DwmSetWindowAttribute(rghwndMade[0], DWMWA_CLOAK, &fCloak, sizeof fCloak);
    Make("Uncloaked");
}

// Windows where a script would look for them: one at the scene's own
// place, one moved, one minimized, one maximized, and one activated last,
// the foreground window.
void BuildPlaces()
{
    Make("Normal");
    HWND hwndMoved = Make("Moved");
    SetWindowPos(hwndMoved, NULL, 300, 200, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    HWND hwndMinimized = CreateWindowExA(0, szClass, "Minimized", WS_OVERLAPPEDWINDOW, 60, 60, 240, 120, NULL, NULL,
                                         GetModuleHandleA(NULL), NULL);
    HWND hwndMaximized = CreateWindowExA(0, szClass, "Maximized", WS_OVERLAPPEDWINDOW, 80, 80, 240, 120, NULL, NULL,
                                         GetModuleHandleA(NULL), NULL);
    for (HWND hwnd : {hwndMinimized, hwndMaximized}) {
        rghwndMade.push_back(hwnd);
        rgsClassMade.push_back(szClass);
    }
    ShowWindow(hwndMinimized, SW_SHOWMINNOACTIVE);
    ShowWindow(hwndMaximized, SW_SHOWMAXIMIZED);
    PumpMessages();
    Activate(Make("Front"));
    Pause(200);
}

// Titles in many scripts, as the window manager holds them: accented Latin,
// CJK, Cyrillic and an emoji (a surrogate pair), a combining mark, right to
// left, a right-to-left override and mark, Greek in capitals, a letter and
// its accent apart, a title longer than 255 units, and one of 255 emoji,
// whose 255th unit is half of a pair.
void BuildUnicode()
{
    MakeW(L"Caf\u00e9 \u00ab\u20ac\u00bb", true);
    MakeW(L"\u65e5\u672c\u8a9e \u0416 \U0001F600", true);
    MakeW(L"\u041f\u0440\u0438\u0432\u0435\u0442", false);
    MakeW(L"e\u0301 combining", false);
    MakeW(L"\u05e9\u05dc\u05d5\u05dd right to left", false);
    MakeW(L"\u202eevil", false);
    MakeW(L"mark\u200f here", false);
    MakeW(L"\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3", false);
    MakeW(L"e\u0301clair", false);
    MakeW(std::wstring(300, L'\u0436'), false);
    std::wstring wsEmoji;
    for (int i = 0; i < 255; i++)
        wsEmoji += L"\U0001F600";
    MakeW(wsEmoji, false);
}

void BuildMany()
{
    for (int i = 0; i < 300; i++) {
        char sz[16];
        snprintf(sz, sizeof sz, "W%03d", i);
        Make(sz);
    }
}

std::string ManyExpected()
{
    std::string s = "cWindows: 300\r\n";
    for (int i = 0; i < 300; i++) {
        char sz[32];
        snprintf(sz, sizeof sz, "%d: W%03d\r\n", i, 299 - i);
        s += sz;
    }
    return s;
}

// B21 is active, so it stands for owner B and comes first; owner A stands
// for itself, last; between them the windows alone, the newest first.
std::string BigFamiliesExpected()
{
    std::string s = "cWindows: 18\r\n0: B21\r\n";
    for (int i = 45, iLine = 1; i >= 0; i -= 3, iLine++) {
        char sz[32];
        snprintf(sz, sizeof sz, "%d: %c%02d alone\r\n", iLine, "AB"[i % 2], i);
        s += sz;
    }
    return s + "17: Owner A\r\n";
}

const Scene rgscene[] = {
    {"empty", [] {}, "", "cWindows: 0\r\n"},
    {"plain", [] { Make("Plain"); }, "", "cWindows: 1\r\n0: Plain\r\n"},
    {"arguments", [] { Make("Plain"); }, "--help /? %s%n \"a b\"", "cWindows: 1\r\n0: Plain\r\n"},
    {"tool", [] { Make("First"); Make("Tool", NULL, WS_EX_TOOLWINDOW); Make("Last"); }, "",
     "cWindows: 2\r\n0: Last\r\n1: First\r\n"},
    {"tool-appwindow", [] { Make("First"); Make("Tool", NULL, WS_EX_TOOLWINDOW | WS_EX_APPWINDOW); }, "",
     "cWindows: 1\r\n0: First\r\n"},
    {"zero-width", [] { Make("First"); Make("Zero width", NULL, 0, true, 0, 100); }, "",
     "cWindows: 1\r\n0: First\r\n"},
    {"zero-height", [] { Make("First"); Make("Zero height", NULL, 0, true, 100, 0); }, "",
     "cWindows: 1\r\n0: First\r\n"},
    {"one-pixel", [] { Make("One pixel", NULL, 0, true, 1, 1); }, "", "cWindows: 1\r\n0: One pixel\r\n"},
    {"hidden", [] { Make("First"); Make("Hidden", NULL, 0, false); }, "", "cWindows: 1\r\n0: First\r\n"},
    {"owned-never-active", [] { Make("Dialog", Make("Owner")); }, "", "cWindows: 1\r\n0: Owner\r\n"},
    {"owned-active", [] { HWND hwnd = Make("Owner"); Activate(Make("Dialog", hwnd)); }, "",
     "cWindows: 1\r\n0: Dialog\r\n"},
    {"owned-appwindow-active",
     [] { HWND hwnd = Make("Owner"); Activate(Make("Dialog", hwnd, WS_EX_APPWINDOW)); }, "",
     "cWindows: 1\r\n0: Dialog\r\n"},
    {"owned-appwindow-never-active", [] { Make("Dialog", Make("Owner"), WS_EX_APPWINDOW); }, "",
     "cWindows: 2\r\n0: Dialog\r\n1: Owner\r\n"},
    {"owned-tool", [] { HWND hwnd = Make("Owner"); Make("Palette", hwnd, WS_EX_TOOLWINDOW); }, "",
     "cWindows: 1\r\n0: Owner\r\n"},
    {"owned-tool-active",
     [] { HWND hwnd = Make("Owner"); Activate(Make("Palette", hwnd, WS_EX_TOOLWINDOW)); }, "",
     "cWindows: 0\r\n"},
    {"hidden-owner", [] { Make("Dialog", Make("Owner", NULL, 0, false)); }, "", "cWindows: 1\r\n0: Dialog\r\n"},
    {"tool-owner", [] { Make("Dialog", Make("Owner", NULL, WS_EX_TOOLWINDOW)); }, "",
     "cWindows: 1\r\n0: Dialog\r\n"},
    {"empty-owner", [] { Make("Dialog", Make("Owner", NULL, 0, true, 0, 0)); }, "", "cWindows: 0\r\n"},
    {"chain-of-three-never-active", [] { Make("C", Make("B", Make("A"))); }, "", "cWindows: 1\r\n0: A\r\n"},
    {"chain-of-three-active", [] { Activate(Make("C", Make("B", Make("A")))); }, "", "cWindows: 1\r\n0: C\r\n"},
    {"chain-of-three-middle-active", [] { HWND hwnd = Make("B", Make("A")); Make("C", hwnd); Activate(hwnd); },
     "", "cWindows: 1\r\n0: B\r\n"},
    // B stands for itself; it owns the active C. Wine takes C for the last
    // active pop-up of B too; Windows documents that an owned window is its
    // own.
    {"chain-of-three-middle-appwindow",
     [] { Activate(Make("C", Make("B", Make("A"), WS_EX_APPWINDOW))); }, "", "cWindows: 1\r\n0: C\r\n", nullptr,
     "cWindows: 1\r\n0: B\r\n", "the last active pop-up of an owned window"},
    {"chain-of-three-middle-appwindow-never-active",
     [] { Make("C", Make("B", Make("A"), WS_EX_APPWINDOW)); }, "", "cWindows: 2\r\n0: B\r\n1: A\r\n"},
    {"chain-of-three-hidden-middle", [] { Activate(Make("C", Make("B", Make("A"), 0, false))); }, "",
     "cWindows: 1\r\n0: C\r\n"},
    {"chain-of-three-tool-middle", [] { Activate(Make("C", Make("B", Make("A"), WS_EX_TOOLWINDOW))); }, "",
     "cWindows: 1\r\n0: C\r\n"},
    {"popup-activated-then-hidden",
     [] { HWND hwnd = Make("Owner"); HWND hwndDialog = Make("Dialog", hwnd); Activate(hwndDialog); Hide(hwndDialog); },
     "", "cWindows: 1\r\n0: Owner\r\n"},
    {"popups-last-activated-wins",
     [] {
         HWND hwnd = Make("Owner");
         HWND hwndB = Make("B", hwnd), hwndC = Make("C", hwnd), hwndD = Make("D", hwnd);
         Activate(hwndB);
         Activate(hwndD);
         Activate(hwndC);
     },
     "", "cWindows: 1\r\n0: C\r\n"},
    {"popups-owner-reactivated",
     [] {
         HWND hwnd = Make("Owner");
         HWND hwndB = Make("B", hwnd), hwndC = Make("C", hwnd);
         Activate(hwndC);
         Activate(hwndB);
         Activate(hwnd);
     },
     "", "cWindows: 1\r\n0: Owner\r\n"},
    {"popups-of-two-owners",
     [] {
         HWND hwndA = Make("A"), hwndB = Make("B");
         HWND hwndA1 = Make("A1", hwndA), hwndB1 = Make("B1", hwndB);
         Make("A2", hwndA);
         Activate(hwndA1);
         Activate(hwndB1);
     },
     "", "cWindows: 2\r\n0: B1\r\n1: A1\r\n"},
    {"titles",
     [] {
         Make("");
         Make(Digits(300).c_str());
         Make("%s%n%d %x %% %999999999s");
         Make("caf\xe9 \x80 \xff \xa0!");
         Make(Digits(255).c_str());
     },
     "",
     "cWindows: 5\r\n0: " + Digits(255) + "\r\n1: caf\xe9 \x80 \xff \xa0!\r\n2: %s%n%d %x %% %999999999s\r\n3: " +
         Digits(255) + "\r\n4: \r\n"},
    {"title-of-256", [] { Make(Digits(256).c_str()); }, "", "cWindows: 1\r\n0: " + Digits(255) + "\r\n"},
    {"title-of-254", [] { Make(Digits(254).c_str()); }, "", "cWindows: 1\r\n0: " + Digits(254) + "\r\n"},
    {"title-of-percents", [] { Make(Repeat("%n", 200).c_str()); }, "",
     "cWindows: 1\r\n0: " + Repeat("%n", 127) + "%\r\n"},
    {"many", BuildMany, "", ManyExpected()},
    // For the steps: a window under a hidden owner; a frame with an owned
    // app window, a tool pop-up and a dialog, activated in that order.
    {"steps",
     [] {
         Make("Under a hidden owner", Make("Hidden owner", NULL, 0, false));
         HWND hwndFrame = Make("Frame");
         Make("App window", hwndFrame, WS_EX_APPWINDOW);
         HWND hwndPalette = Make("Palette", hwndFrame, WS_EX_TOOLWINDOW);
         HWND hwndDialog = Make("Dialog", hwndFrame);
         Activate(hwndPalette);
         Activate(hwndDialog);
     },
     "", "cWindows: 3\r\n0: Dialog\r\n1: App window\r\n2: Under a hidden owner\r\n"},
    // Two families of many members, made in turn among windows of their
    // own: the rows of a family share the key they are sorted by, and
    // --steps must list them in enumeration order, replayed natively.
    {"big-families",
     [] {
         HWND rghwndOwner[2] = {Make("Owner A"), Make("Owner B")}, hwndActive = NULL;
         for (int i = 0; i < 48; i++) {
             char sz[16];
             snprintf(sz, sizeof sz, "%c%02d", "AB"[i % 2], i);
             HWND hwnd = Make(sz, rghwndOwner[i % 2], i % 7 == 6 ? WS_EX_TOOLWINDOW : 0);
             hwndActive = i == 21 ? hwnd : hwndActive;
             if (i % 3 == 0)
                 Make((sz + std::string(" alone")).c_str());
         }
         Activate(hwndActive);
     },
     "", BigFamiliesExpected()},
    // A window its program cloaks, beside one it does not: the rules list
    // both; Windows says which is cloaked, Wine cannot say.
    {"cloaking", BuildCloaking, "", "cWindows: 2\r\n0: Uncloaked\r\n1: Cloaked\r\n", CheckCloaking, "",
     "cloaking"},
    // Titles in many scripts; scene-test names them from the Linux side and
    // shows them on a console.
    {"unicode", BuildUnicode, "", "", CheckUnicode},
    // The windows named on switchwhy.exe's command line, as Wine passes it.
    {"names", [] { Make("Named one"); Make("Named two"); }, "", "cWindows: 2\r\n0: Named two\r\n1: Named one\r\n",
     CheckNames},
    // Where windows are, as the system gives it, and the selectors a script
    // picks them with.
    {"places", BuildPlaces, "", "", CheckPlaces},
};

// The lines of the report, each without its line end.
std::vector<std::string> LinesOf(const std::string &s)
{
    std::vector<std::string> rgs;
    for (size_t i = 0; i < s.size();) {
        size_t iEnd = s.find('\n', i);
        iEnd = iEnd == std::string::npos ? s.size() : iEnd;
        rgs.push_back(s.substr(i, iEnd - i - (iEnd > i && s[iEnd - 1] == '\r')));
        i = iEnd + 1;
    }
    return rgs;
}

// Where two texts first differ, line by line, as one line of text.
std::string FirstDifference(const std::string &sExpected, const std::string &sSeen)
{
    std::vector<std::string> rgsExpected = LinesOf(sExpected), rgsSeen = LinesOf(sSeen);
    for (size_t i = 0;; i++) {
        if (i >= rgsExpected.size() && i >= rgsSeen.size())
            return sExpected == sSeen ? "" : "they differ in their line ends";
        if (i >= rgsSeen.size())
            return "line " + std::to_string(i + 1) + " is missing; it should be '" + rgsExpected[i] + "'";
        if (i >= rgsExpected.size())
            return "line " + std::to_string(i + 1) + " is one too many: '" + rgsSeen[i] + "'";
        if (rgsExpected[i] != rgsSeen[i])
            return "line " + std::to_string(i + 1) + " is '" + rgsSeen[i] + "', not '" + rgsExpected[i] + "'";
    }
}

// Runs the command line with standard output sent to the file; its exit code.
DWORD RunToFile(const std::string &sCommandLine, const std::string &sOutPath)
{
    HANDLE hfile = CreateInheritableFile(sOutPath);
    DWORD dwExit = RunChild(sCommandLine, hfile, GetStdHandle(STD_ERROR_HANDLE));
    CloseHandle(hfile);
    return dwExit;
}

// The handles of the windows made here, as switchwhy names them, for its
// command line.
std::string MadeHandles()
{
    std::string s;
    for (HWND hwnd : rghwndMade)
        s += " " + HwndField(hwnd);
    return s;
}

// Runs switchlist and switchwhy on the scene that stands; whether each
// exited 0. The steps are of the windows made here (of all, when none
// were), whose handles OUT.hwnds keeps.
bool Record(const std::string &sSwitchlist, const char *szArgs, const std::string &sSwitchwhy,
            const std::string &sOut)
{
    PumpMessages();
    bool fOk = true;
    FILE *pfile = fopen((sOut + ".hwnds").c_str(), "wb");
    if (pfile) {
        fprintf(pfile, "%s\n", MadeHandles().c_str());
        fclose(pfile);
    }
    const std::string rgsCommandLine[] = {Quoted(sSwitchlist) + (*szArgs ? " " : "") + szArgs,
                                          Quoted(sSwitchwhy) + " --tsv", Quoted(sSwitchwhy) + " --steps" + MadeHandles(),
                                          Quoted(sSwitchwhy) + " --json", Quoted(sSwitchwhy) + " --desktop"};
    const char *const rgszExtension[] = {".report", ".tsv", ".steps", ".json", ".desktop"};
    for (int i = 0; i < 5; i++) {
        DWORD dwExit = RunToFile(rgsCommandLine[i], sOut + rgszExtension[i]);
        if (dwExit != 0) {
            Fault("scene: %s exited %lu\n", rgsCommandLine[i].c_str(), dwExit);
            fOk = false;
        }
    }
    return fOk;
}

// A command line of switchwhy.exe's, and what it must do: its exit code,
// the start of its standard output, and its standard error. In the
// arguments and the error, %d stands for the first window's handle in
// decimal, %D for it and 2 to the 32nd (no handle: text, never wrapped
// round to the window's), and %x for it as switchwhy writes it.
struct NamesCase {
    const char *szArgs;
    DWORD dwExit;
    const char *szOutStart;
    const char *szErr;
};

const NamesCase rgnames[] = {
    {"--tsv %d", 0, "hwnd\tposition", ""},
    {"/?", 0, "usage: switchwhy ", ""},
    {"-h", 0, "usage: switchwhy ", ""},
    {"--tsv %x zzznomatch", 0, "hwnd\tposition", "switchwhy: no window matches 'zzznomatch'\r\n"},
    {"-- /?", 3, "", "switchwhy: no window matches '/?'\r\n"},
    {"--tsv %D", 3, "", "switchwhy: no window matches '%D'\r\n"},
};

std::string Expanded(const char *szArgs)
{
    char szDecimal[16], szPast[32];
    snprintf(szDecimal, sizeof szDecimal, "%lu", (unsigned long)(uintptr_t)rghwndMade[0]);
    snprintf(szPast, sizeof szPast, "%llu", (unsigned long long)(uintptr_t)rghwndMade[0] + 4294967296ull);
    std::string s;
    for (const char *pch = szArgs; *pch; pch++) {
        if (pch[0] == '%' && (pch[1] == 'd' || pch[1] == 'D' || pch[1] == 'x')) {
            pch++;
            s += *pch == 'd' ? szDecimal : *pch == 'D' ? szPast : HwndField(rghwndMade[0]);
        } else {
            s += *pch;
        }
    }
    return s;
}

// Each command line of the table: the first window named by its handle,
// in decimal or in hexadecimal, gets its row alone.
bool CheckNames(const std::string &sSwitchwhy, const std::string &sOut)
{
    bool fOk = true;
    for (const NamesCase &names : rgnames) {
        std::string sCommandLine = Quoted(sSwitchwhy) + " " + Expanded(names.szArgs);
        HANDLE hfileOut = CreateInheritableFile(sOut + ".names-out"), hfileErr = CreateInheritableFile(sOut + ".names-err");
        DWORD dwExit = RunChild(sCommandLine, hfileOut, hfileErr);
        CloseHandle(hfileOut);
        CloseHandle(hfileErr);
        std::string sStdout = ReadFileBytes(sOut + ".names-out"), sStderr = ReadFileBytes(sOut + ".names-err");
        size_t iRow = sStdout.find('\n') + 1;
        bool fRow = names.dwExit != 0 || strstr(names.szArgs, "--tsv") == nullptr ||
                    (sStdout.substr(iRow, 11) == HwndField(rghwndMade[0]) + "\t" &&
                     sStdout.find('\n', iRow) == sStdout.size() - 1);
        if (dwExit != names.dwExit || sStdout.compare(0, strlen(names.szOutStart), names.szOutStart) != 0 ||
            sStderr != Expanded(names.szErr) || !fRow) {
            Fault("scene: %s exited %lu and wrote\n%s%s\n", sCommandLine.c_str(), dwExit, sStdout.c_str(),
                  sStderr.c_str());
            fOk = false;
        }
    }
    return fOk;
}

// The report of switchlist.exe is the titles as GetWindowTextA gives them,
// the windows made here being all listed; OUT.titles has the title of each
// as set, whole, and its class, for scene-test to check --json and the
// windows named against.
bool CheckUnicode(const std::string &, const std::string &sOut)
{
    std::string sExpected = "cWindows: " + std::to_string(rghwndMade.size()) + "\r\n", sTitles;
    for (size_t i = 0; i < rghwndMade.size(); i++) {
        HWND hwnd = rghwndMade[rghwndMade.size() - 1 - i];
        char sz[256] = "";
        GetWindowTextA(hwnd, sz, sizeof sz);
        sExpected += std::to_string(i) + ": " + sz + "\r\n";
        std::wstring wsTitle((size_t)GetWindowTextLengthW(hwnd) + 1, L'\0'), wsClass(256, L'\0');
        wsTitle.resize((size_t)GetWindowTextW(hwnd, &wsTitle[0], (int)wsTitle.size()));
        wsClass.resize((size_t)GetClassNameW(hwnd, &wsClass[0], (int)wsClass.size()));
        sTitles += HwndField(hwnd);
        for (const std::wstring &ws : {wsTitle, wsClass}) {
            sTitles += "\t";
            for (wchar_t wch : ws) {
                char szUnit[8];
                snprintf(szUnit, sizeof szUnit, "\\u%04x", (unsigned)wch);
                sTitles += szUnit;
            }
        }
        sTitles += "\n";
    }
    FILE *pfile = fopen((sOut + ".titles").c_str(), "wb");
    if (pfile) {
        fputs(sTitles.c_str(), pfile);
        fclose(pfile);
    }
    int cOther = 0;
    std::string sReport = SeenReport(sOut, &cOther);
    if (sReport != sExpected) {
        Fault("scene unicode: the report differs: %s\n", FirstDifference(sExpected, sReport).c_str());
        PrintEscaped("expected", sExpected);
        PrintEscaped("switchlist.exe wrote", sReport);
        return false;
    }
    return pfile != NULL;
}

// switchwhy's cloaked and cloaked_by of the two windows: on Windows the
// first is cloaked by its application and the second not; under Wine,
// whose desktop has no compositor to ask, neither can be told.
bool CheckCloaking(const std::string &, const std::string &sOut)
{
    std::string sTsv = ReadFileBytes(sOut + ".tsv");
    sTsv.erase(std::remove(sTsv.begin(), sTsv.end(), '\r'), sTsv.end());
    bool fKnown = !FOnWine() && SUCCEEDED(hrCloak);
    if (!FOnWine() && !fKnown) {
        char szHr[16];
        snprintf(szHr, sizeof szHr, "0x%08lx", (unsigned long)hrCloak);
        Note(std::string("this Windows cloaks no window: DwmSetWindowAttribute answered ") + szHr);
    }
    const char *const rgszExpected[2][2] = {{fKnown ? "yes" : "?", fKnown ? "app" : ""}, {fKnown ? "no" : "?", ""}};
    bool fOk = true;
    for (int i = 0; i < 2; i++) {
        std::string sRow = LineOf(sTsv, HwndField(rghwndMade[i]));
        std::string sCloaked = FieldOfTsvRow(sTsv, sRow, "cloaked"), sBy = FieldOfTsvRow(sTsv, sRow, "cloaked_by");
        if (sCloaked != rgszExpected[i][0] || sBy != rgszExpected[i][1]) {
            Fault("scene: switchwhy says window %d is cloaked '%s' by '%s', not '%s' by '%s'\n", i + 1, sCloaked.c_str(),
                  sBy.c_str(), rgszExpected[i][0], rgszExpected[i][1]);
            fOk = false;
        }
    }
    return fOk;
}

// This program's image name, as switchwhy shows it.
std::string OwnImageName()
{
    char sz[MAX_PATH];
    DWORD cch = GetModuleFileNameA(NULL, sz, sizeof sz);
    std::string s(sz, cch < sizeof sz ? cch : 0);
    return s.substr(s.find_last_of("\\/") + 1);
}

// The value of a field of a --json object as written: a number, true,
// false, null, or a string with its quotes, whose \\ and \" are undone.
std::string JsonField(const std::string &sObject, const std::string &sKey)
{
    size_t i = sObject.find("\"" + sKey + "\": ");
    if (i == std::string::npos)
        return "(none)";
    i += sKey.size() + 4;
    if (sObject[i] != '"')
        return sObject.substr(i, sObject.find_first_of(",}", i) - i);
    std::string s = "\"";
    for (i++; i < sObject.size() && sObject[i] != '"'; i++) {
        if (sObject[i] == '\\')
            i++;
        s += sObject[i];
    }
    return s + "\"";
}

// The virtual desktop manager of the system, as this program asks it, or
// null where the system has none; CLSID_VirtualDesktopManager and
// IID_IVirtualDesktopManager, as documented.
IVirtualDesktopManager *PmanagerOfDesktops()
{
    static const GUID clsid = {0xaa509086, 0x5ca9, 0x4c25, {0x8f, 0x95, 0x58, 0x9d, 0x3c, 0x07, 0xb4, 0x8a}};
    static const GUID iid = {0xa5cd92ff, 0x29be, 0x454c, {0x8d, 0x04, 0xd8, 0x28, 0x79, 0xfb, 0x3f, 0x1b}};
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    void *pv = NULL;
    return SUCCEEDED(CoCreateInstance(clsid, NULL, CLSCTX_ALL, iid, &pv)) ? (IVirtualDesktopManager *)pv : NULL;
}

// What switchwhy --json must say of where the window is, as this program
// asks the system itself; with a manager of virtual desktops, the time
// its two questions took in *pus.
std::vector<std::pair<std::string, std::string>> PlaceOf(HWND hwnd, IVirtualDesktopManager *pmanager, double *pus)
{
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    std::string sMonitor = "null";
    HMONITOR hmonitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL);
    MONITORINFOEXA info = {};
    info.cbSize = sizeof info;
    if (hmonitor && GetMonitorInfoA(hmonitor, &info))
        sMonitor = std::string("\"") + info.szDevice + "\"";
    std::string sDesktop = "null", sCurrent = "null";
    if (pmanager) {
        LARGE_INTEGER liFrequency, liStart, liEnd;
        QueryPerformanceFrequency(&liFrequency);
        QueryPerformanceCounter(&liStart);
        GUID guid;
        BOOL fCurrent;
        HRESULT hrDesktop = pmanager->GetWindowDesktopId(hwnd, &guid);
        HRESULT hrCurrent = pmanager->IsWindowOnCurrentVirtualDesktop(hwnd, &fCurrent);
        QueryPerformanceCounter(&liEnd);
        *pus += (double)(liEnd.QuadPart - liStart.QuadPart) * 1e6 / (double)liFrequency.QuadPart;
        char sz[64];
        snprintf(sz, sizeof sz, "\"{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}\"", (unsigned long)guid.Data1,
                 guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                 guid.Data4[5], guid.Data4[6], guid.Data4[7]);
        sDesktop = SUCCEEDED(hrDesktop) ? sz : "null";
        sCurrent = FAILED(hrCurrent) ? "null" : fCurrent ? "true" : "false";
    }
    std::vector<std::pair<std::string, std::string>> rgfield = {
        {"left", std::to_string(rect.left)},
        {"top", std::to_string(rect.top)},
        {"right", std::to_string(rect.right)},
        {"bottom", std::to_string(rect.bottom)},
        {"show", IsIconic(hwnd) ? "\"minimized\"" : IsZoomed(hwnd) ? "\"maximized\"" : "\"normal\""},
        {"monitor", sMonitor},
        {"foreground", GetForegroundWindow() == hwnd ? "true" : "false"},
        {"desktop", sDesktop},
        {"on_current_desktop", sCurrent}};
    // A window not minimized restores to where it is; a minimized one's is
    // checked against where the scene made it (CheckRestoreOfMinimized).
    if (!IsIconic(hwnd)) {
        for (const char *szSide : {"left", "top", "right", "bottom", "monitor"})
            rgfield.emplace_back(std::string("restore_") + szSide,
                                 std::find_if(rgfield.begin(), rgfield.end(), [&](const auto &field) {
                                     return field.first == szSide;
                                 })->second);
    }
    return rgfield;
}

// Where the scene's minimized window restores to, as switchwhy --json says:
// where the scene made it (60,60 240x120, on the monitor there), or, where
// the system gives another process nothing usable, unknown; never another
// place.
bool CheckRestoreOfMinimized(const std::string &sJson, HWND hwnd)
{
    size_t iRow = sJson.find("{\"hwnd\": \"" + HwndField(hwnd) + "\"");
    std::string sRow = iRow == std::string::npos ? "" : sJson.substr(iRow, sJson.find('\n', iRow) - iRow);
    std::string sRestore;
    for (const char *szSide : {"left", "top", "right", "bottom", "monitor"})
        sRestore += (sRestore.empty() ? "" : " ") + JsonField(sRow, std::string("restore_") + szSide);
    RECT rect = {60, 60, 300, 180};
    std::string sMonitor = "null";
    MONITORINFOEXA info = {};
    info.cbSize = sizeof info;
    HMONITOR hmonitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
    if (hmonitor && GetMonitorInfoA(hmonitor, &info))
        sMonitor = std::string("\"") + info.szDevice + "\"";
    std::string sMade = "60 60 300 180 " + sMonitor;
    Note(sRestore == sMade ? "a minimized window restores to where it was made"
                           : "where a minimized window restores to: " + sRestore);
    if (sRestore != sMade && sRestore != "null null null null null") {
        Fault("scene: switchwhy --json says the minimized window restores to %s, not %s\n", sRestore.c_str(),
              sMade.c_str());
        return false;
    }
    return true;
}

// A selection, and the scene's windows it picks (by their index in
// rghwndMade): the others of the desktop may be picked too, on the user's.
struct SelectionCase {
    std::vector<std::string> rgsArg;  // %p: this process's id, %x in hexadecimal
    std::vector<int> rgiPicked;
};

// The place mode of this program: as another process than the windows'
// own sees them (the system keeps some facts of a window, a minimized
// one's monitor among them, apart for its own process), where each window
// is, a line "HWND FIELD VALUE" each, then "virtual-desktops MICROSECONDS"
// (the time of the manager's two questions a window) or "virtual-desktops
// none".
int RunPlace(int cHwnd, char **rgszHwnd)
{
    IVirtualDesktopManager *pmanager = PmanagerOfDesktops();
    double usDesktops = 0;
    for (int i = 0; i < cHwnd; i++) {
        HWND hwnd = (HWND)(uintptr_t)strtoul(rgszHwnd[i], NULL, 16);
        for (const auto &field : PlaceOf(hwnd, pmanager, &usDesktops))
            printf("%s %s %s\n", HwndField(hwnd).c_str(), field.first.c_str(), field.second.c_str());
    }
    if (pmanager) {
        printf("virtual-desktops %.0f\n", usDesktops / (cHwnd ? cHwnd : 1));
        pmanager->Release();
    } else {
        printf("virtual-desktops none\n");
    }
    return 0;
}

// switchwhy's fields of where each window is, as the system gives them to
// another process; and each selector picks exactly the scene's windows it
// should.
bool CheckPlaces(const std::string &sSwitchwhy, const std::string &sOut)
{
    bool fOk = true;
    std::string sJson = ReadFileBytes(sOut + ".json");
    char szSelf[MAX_PATH];
    GetModuleFileNameA(NULL, szSelf, sizeof szSelf);
    std::string sCommandLine = Quoted(szSelf) + " place";
    for (HWND hwnd : rghwndMade)
        sCommandLine += " " + HwndField(hwnd);
    RunToFile(sCommandLine, sOut + ".place");
    std::string sPlace = ReadFileBytes(sOut + ".place");
    for (size_t i = 0; i < sPlace.size(); i = sPlace.find('\n', i) + 1) {
        std::string sLine = sPlace.substr(i, sPlace.find('\n', i) - i);
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        if (sLine.rfind("virtual-desktops ", 0) == 0) {
            std::string sTime = sLine.substr(17);
            Note(sTime == "none" ? "no virtual desktop manager: its fields unknown"
                                 : "the virtual desktop questions took " + sTime + " us a window");
            continue;
        }
        size_t iField = sLine.find(' '), iValue = sLine.find(' ', iField + 1);
        if (iValue == std::string::npos)
            continue;
        std::string sHwnd = sLine.substr(0, iField), sField = sLine.substr(iField + 1, iValue - iField - 1);
        size_t iRow = sJson.find("{\"hwnd\": \"" + sHwnd + "\"");
        std::string sRow = iRow == std::string::npos ? "" : sJson.substr(iRow, sJson.find('\n', iRow) - iRow);
        std::string sSeen = JsonField(sRow, sField);
        if (sSeen != sLine.substr(iValue + 1)) {
            Fault("scene: switchwhy --json says %s of %s is %s, not %s\n", sField.c_str(), sHwnd.c_str(), sSeen.c_str(),
                  sLine.substr(iValue + 1).c_str());
            fOk = false;
        }
    }
    if (sPlace.find("virtual-desktops ") == std::string::npos) {
        Fault("scene: %s wrote no place\n", sCommandLine.c_str());
        fOk = false;
    }
    fOk = CheckRestoreOfMinimized(sJson, rghwndMade[2]) && fOk;
    char szPid[16], szPidHex[16];
    snprintf(szPid, sizeof szPid, "%lu", (unsigned long)GetCurrentProcessId());
    snprintf(szPidHex, sizeof szPidHex, "0x%lx", (unsigned long)GetCurrentProcessId());
    const SelectionCase rgselection[] = {
        {{"--title", "Moved"}, {1}},
        {{"--title", "MOVED", "--exact"}, {1}},
        {{"--title", "Move", "--exact"}, {}},
        {{"--title", "imize"}, {2, 3}},
        {{"--class", "switchlistscene", "--exact"}, {0, 1, 2, 3, 4}},
        {{"--class", "SwitchlistSce"}, {0, 1, 2, 3, 4}},
        {{"--process", OwnImageName(), "--exact"}, {0, 1, 2, 3, 4}},
        {{"--pid", szPid}, {0, 1, 2, 3, 4}},
        {{"--pid", szPidHex, "Front", "Normal"}, {0, 4}},
        {{"--exact", "normal"}, {0}},
        {{"--pid", szPid, "--title", "Maximized", "--class", "Switchlist"}, {3}},
    };
    for (const SelectionCase &selection : rgselection) {
        std::string sCommandLine = Quoted(sSwitchwhy) + " --tsv";
        for (const std::string &sArg : selection.rgsArg)
            sCommandLine += " " + Quoted(sArg);
        DWORD dwExit = RunToFile(sCommandLine, sOut + ".selected");
        std::string sTsv = ReadFileBytes(sOut + ".selected");
        std::vector<int> rgiSeen;
        for (size_t i = 0; i < rghwndMade.size(); i++) {
            if (sTsv.find("\n" + HwndField(rghwndMade[i]) + "\t") != std::string::npos)
                rgiSeen.push_back((int)i);
        }
        if (rgiSeen != selection.rgiPicked || (dwExit != 0 && dwExit != 3)) {
            std::string sSeen;
            for (int i : rgiSeen)
                sSeen += " " + std::to_string(i);
            Fault("scene: %s picks the scene's windows%s (exit %lu)\n", sCommandLine.c_str(), sSeen.c_str(), dwExit);
            fOk = false;
        }
    }
    return fOk;
}

// switchlist's report as its entries: the title of each position, as
// written (a line break in it, which the C library writes as CR LF, makes
// it run over lines: a line that does not start with the next position
// goes on the entry before it); false when it is no report.
bool FEntriesOf(const std::string &sReport, std::vector<std::string> *prgsEntry)
{
    prgsEntry->clear();
    int cEntry = 0;
    if (sscanf(sReport.c_str(), "cWindows: %d", &cEntry) != 1 || cEntry < 0)
        return false;
    size_t i = sReport.find("\r\n");
    for (int iEntry = 0; iEntry < cEntry; iEntry++) {
        std::string sStart = "\r\n" + std::to_string(iEntry) + ": ";
        if (i == std::string::npos || sReport.compare(i, sStart.size(), sStart) != 0)
            return false;
        i += sStart.size();
        size_t iEnd = iEntry + 1 < cEntry ? sReport.find("\r\n" + std::to_string(iEntry + 1) + ": ", i)
                                          : sReport.size() - std::min<size_t>(2, sReport.size());
        if (iEnd == std::string::npos || iEnd < i)
            return false;
        prgsEntry->push_back(sReport.substr(i, iEnd - i));
        i = iEnd;
    }
    return true;
}

// A title as switchlist's report holds it: each LF after a CR.
std::string AsWritten(const std::string &sTitle)
{
    std::string s;
    for (char ch : sTitle)
        s += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return s;
}

bool FMadeHere(const std::string &sHwnd)
{
    for (HWND hwnd : rghwndMade) {
        if (sHwnd == HwndField(hwnd))
            return true;
    }
    return false;
}

// What is wrong with switchwhy's rows of the scene, or an empty string:
// its listed rows must be switchlist's report (where other windows are
// listed, its rows of the windows made here switchlist's entries at their
// positions, whatever the others' titles hold), and each window made here
// must have a row that names this process and the scene's class. What it
// says names no window but the scene's.
std::string SwitchwhyFault(const std::string &sOut)
{
    std::vector<std::vector<std::string>> rgrow;
    std::string sError;
    if (!FParseSwitchwhyTsv(ReadFileBytes(sOut + ".tsv"), &rgrow, &sError))
        return "switchwhy --tsv: " + sError;
    std::string sExpected;
    if (!FReportOfRows(rgrow, "\r\n", &sExpected, &sError))
        return "switchwhy --tsv: " + sError;
    int cOurs = 0, cListed = 0, cOtherListed = 0;
    char szPid[16];
    snprintf(szPid, sizeof szPid, "%lu", GetCurrentProcessId());
    for (const std::vector<std::string> &row : rgrow) {
        cListed += row[2] == "listed";
        cOtherListed += row[2] == "listed" && !FMadeHere(row[0]);
        for (size_t i = 0; i < rghwndMade.size(); i++) {
            if (row[0] != HwndField(rghwndMade[i]))
                continue;
            cOurs++;
            if (row[6] != szPid || row[7] != OwnImageName() || row[8] != rgsClassMade[i])
                return "row " + row[0] + " names pid " + row[6] + ", process " + row[7] + " and class " + row[8];
        }
    }
    if (cOurs != (int)rghwndMade.size())
        return "switchwhy has rows for " + std::to_string(cOurs) + " of the " + std::to_string(rghwndMade.size()) +
               " windows made";
    std::string sReport = ReadFileBytes(sOut + ".report");
    if (cOtherListed == 0) {
        if (sReport != sExpected)
            return "switchwhy's listed rows are not switchlist's report: " + FirstDifference(sExpected, sReport) +
                   "\nswitchwhy's rows make the report\n" + sExpected;
        return "";
    }
    std::vector<std::string> rgsEntry;
    if (!FEntriesOf(sReport, &rgsEntry))
        return "switchlist's report is no count line and its entries";
    if ((int)rgsEntry.size() != cListed)
        return "switchlist lists " + std::to_string(rgsEntry.size()) + " windows where switchwhy's rows list " +
               std::to_string(cListed);
    for (const std::vector<std::string> &row : rgrow) {
        if (row[2] != "listed" || !FMadeHere(row[0]))
            continue;
        size_t iEntry = (size_t)atoi(row[1].c_str());
        if (iEntry >= rgsEntry.size() || rgsEntry[iEntry] != AsWritten(row[9]))
            return "switchlist's entry " + row[1] + " is not switchwhy's row of " + row[0] + ", '" + row[9] + "'";
    }
    return "";
}

// switchlist's lines of the windows made here, numbered again from 0 under
// their own count line, as the report would be with no other window; the
// positions are those switchwhy's rows give them, and *pcOther counts the
// listed windows not made here.
std::string ReportOfOurs(const std::string &sOut, int *pcOther)
{
    std::vector<std::vector<std::string>> rgrow;
    std::vector<std::string> rgsEntry;
    std::string sError;
    *pcOther = 0;
    if (!FEntriesOf(ReadFileBytes(sOut + ".report"), &rgsEntry) ||
        !FParseSwitchwhyTsv(ReadFileBytes(sOut + ".tsv"), &rgrow, &sError))
        return "";
    std::string sLines;
    int cOurs = 0;
    for (const std::vector<std::string> &row : rgrow) {
        if (row[2] != "listed" || !FMadeHere(row[0]))
            continue;
        size_t iEntry = (size_t)atoi(row[1].c_str());
        sLines += std::to_string(cOurs++) + ": " + (iEntry < rgsEntry.size() ? rgsEntry[iEntry] : "") + "\r\n";
    }
    *pcOther = (int)rgsEntry.size() - cOurs;
    return "cWindows: " + std::to_string(cOurs) + "\r\n" + sLines;
}

// switchlist's report, or when other windows are listed (*pcOther of them,
// said in the verdict) its lines of the windows made here.
std::string SeenReport(const std::string &sOut, int *pcOther)
{
    std::string sSeen = ReportOfOurs(sOut, pcOther);
    if (*pcOther == 0)
        return ReadFileBytes(sOut + ".report");
    Note("its lines among " + std::to_string(*pcOther) + " other listed window" + (*pcOther == 1 ? "" : "s"));
    return sSeen;
}

// Runs the programs on the scene and checks that switchwhy agrees with
// switchlist. A disagreement with other windows listed may be theirs,
// changed between the runs: the programs run again, twice at most.
bool FRecordAgreeing(const std::string &sSwitchlist, const char *szArgs, const std::string &sSwitchwhy,
                     const std::string &sOut)
{
    for (int iRun = 0;; iRun++) {
        bool fOk = Record(sSwitchlist, szArgs, sSwitchwhy, sOut);
        std::string sFault = SwitchwhyFault(sOut);
        int cOther = 0;
        ReportOfOurs(sOut, &cOther);
        if (sFault.empty() || cOther == 0 || iRun == 2) {
            if (!sFault.empty())
                Fault("scene: %s\n", sFault.c_str());
            if (cOther > 0)
                Note("its lines among " + std::to_string(cOther) + " other listed window" + (cOther == 1 ? "" : "s"));
            return fOk && sFault.empty();
        }
        fprintf(stderr, "scene: %s\nscene: %d other windows are listed, which may have changed: once more\n",
                sFault.c_str(), cOther);
    }
}

void PrintEscaped(const char *szLabel, const std::string &s)
{
    fprintf(stderr, "%s:\n", szLabel);
    for (unsigned char ch : s) {
        if (ch == '\n')
            fputs("\\n\n", stderr);
        else if (ch == '\r')
            fputs("\\r", stderr);
        else if (ch < 0x20 || ch >= 0x7f)
            fprintf(stderr, "\\x%02x", ch);
        else
            fputc(ch, stderr);
    }
}

// The report's titles as a window of the ANSI code page keeps them: the
// scenes set their titles' bytes in code page 1252, which another code page
// may take otherwise and give back otherwise.
std::string InCodePage(const std::string &s)
{
    if (GetACP() == 1252)
        return s;
    std::wstring ws(s.size(), L'\0');
    ws.resize((size_t)MultiByteToWideChar(CP_ACP, 0, s.data(), (int)s.size(), &ws[0], (int)ws.size()));
    std::string sAnsi(2 * ws.size(), '\0');
    sAnsi.resize((size_t)WideCharToMultiByte(CP_ACP, 0, ws.data(), (int)ws.size(), &sAnsi[0], (int)sAnsi.size(), NULL,
                                             NULL));
    if (sAnsi != s)
        Note("ANSI code page " + std::to_string(GetACP()) + ": its bytes of the titles");
    return sAnsi;
}

int RunNamedScene(const Scene &scene, const std::string &sSwitchlist, const std::string &sSwitchwhy,
                  const std::string &sOut)
{
    scene.Build();
    bool fOk = FRecordAgreeing(sSwitchlist, scene.szArgs, sSwitchwhy, sOut);
    if (scene.Check)
        fOk = scene.Check(sSwitchwhy, sOut) && fOk;
    if (scene.szDiffers)
        Note((FOnWine() ? "Wine's answer for " : "Windows' documented answer for ") + std::string(scene.szDiffers));
    std::string sExpected = InCodePage(FOnWine() || scene.sExpectedWindows.empty() ? scene.sExpected : scene.sExpectedWindows);
    int cOther = 0;
    std::string sSeen = SeenReport(sOut, &cOther);
    if (!(scene.sExpected.empty() && scene.Check) && sSeen != sExpected) {
        Fault("scene %s: the report%s differs: %s\n", scene.szName, cOther ? "'s lines of the scene's windows" : "",
              FirstDifference(sExpected, sSeen).c_str());
        PrintEscaped("expected", sExpected);
        PrintEscaped(cOther ? "switchlist.exe wrote of them" : "switchlist.exe wrote", sSeen);
        fOk = false;
    }
    return Verdict(sOut, scene.szName, fOk);
}

// A random desktop: an owner forest a few levels deep, mixed styles and
// sizes, pop-ups activated in random order and some hidden again.
void BuildRandom(unsigned seed)
{
    srand(seed);
    int cWindow = 3 + rand() % 25;
    std::vector<HWND> rghwnd;
    for (int i = 0; i < cWindow; i++) {
        HWND hwndOwner = !rghwnd.empty() && rand() % 2 ? rghwnd[rand() % rghwnd.size()] : NULL;
        static const DWORD rgexstyle[] = {0, 0, 0, WS_EX_TOOLWINDOW, WS_EX_APPWINDOW,
                                          WS_EX_TOOLWINDOW | WS_EX_APPWINDOW};
        DWORD exstyle = rgexstyle[rand() % 6];
        int cx = rand() % 8 == 0 ? 0 : 1 + rand() % 300;
        int cy = rand() % 8 == 0 ? 0 : 1 + rand() % 200;
        char szTitle[64];
        snprintf(szTitle, sizeof szTitle, "R%u-%d%s", seed, i, rand() % 5 == 0 ? " %s \xe9" : "");
        rghwnd.push_back(Make(szTitle, hwndOwner, exstyle, rand() % 5 != 0, cx, cy));
    }
    // Hidden windows among them, whose activation need not take.
    for (int cActivate = rand() % cWindow; cActivate > 0; cActivate--) {
        SetActiveWindow(rghwnd[rand() % rghwnd.size()]);
        PumpMessages();
    }
    for (int cHide = rand() % 4; cHide > 0; cHide--)
        Hide(rghwnd[rand() % rghwnd.size()]);
}

}  // namespace

// Keeps the scene's windows until OUT.stop appears (at most so many
// minutes), once OUT.ready says they are there, so that others can look at
// them.
void Hold(const std::string &sOut, int cMinutes)
{
    FILE *pfile = fopen((sOut + ".ready").c_str(), "wb");
    if (pfile)
        fclose(pfile);
    for (int cWait = 0; cWait < cMinutes * 1200 && GetFileAttributesA((sOut + ".stop").c_str()) == INVALID_FILE_ATTRIBUTES;
         cWait++)
        Pause(50);
}

// Another program's windows, on the user's desktop, for the kit's test:
// cWindow of them, shown, whose titles hold line breaks, a terminal's
// escape sequences and a marker that nothing the kit writes may hold, until
// OUT.stop appears (half an hour at most), once OUT.ready says they are
// there.
int RunCrowd(int cWindow, const std::string &sOut)
{
    static const char *const rgszTitle[] = {
        "PRIVATE-MARKER-%d first line\r\n1: a line of a report\r\n", "PRIVATE-MARKER-%d \x1b[2J\x1b]0;retitled\x07",
        "PRIVATE-MARKER-%d\ttab\nlone LF", "cWindows: %d PRIVATE-MARKER\r\n0: PRIVATE-MARKER",
    };
    for (int i = 0; i < cWindow; i++) {
        char szTitle[128];
        snprintf(szTitle, sizeof szTitle, rgszTitle[i % 4], i);
        Make(szTitle, NULL, i % 7 == 0 ? WS_EX_TOOLWINDOW : 0);
    }
    Hold(sOut, 30);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc >= 2 && strcmp(argv[1], "place") == 0)
        return RunPlace(argc - 2, argv + 2);
    if (argc == 4 && strcmp(argv[1], "crowd") == 0) {
        RegisterPlainClass(szClass);
        return RunCrowd(atoi(argv[2]), argv[3]);
    }
    // Every scene but one held for others to see runs on a desktop of its
    // own, where it can.
    if (!(argc == 6 && strcmp(argv[1], "hold") == 0))
        FUseDesktopOfOwn();
    RegisterPlainClass(szClass);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = wzUnicodeClass;
    RegisterClassW(&wc);

    sTestOut = argv[argc - 1];
    if (argc == 6 && strcmp(argv[1], "hold") == 0) {
        for (const Scene &scene : rgscene) {
            if (strcmp(scene.szName, argv[2]) == 0) {
                sTestName = scene.szName;
                int status = RunNamedScene(scene, argv[3], argv[4], argv[5]);
                Hold(argv[5], 2);
                return status;
            }
        }
    }

    if (argc == 6 && strcmp(argv[1], "random") == 0) {
        sTestName = std::string("random-") + argv[2];
        BuildRandom((unsigned)strtoul(argv[2], NULL, 10));
        return Verdict(argv[5], sTestName, FRecordAgreeing(argv[3], "", argv[4], argv[5]));
    }
    if (argc == 5 && strcmp(argv[1], "console") == 0) {
        sTestName = "console";
        BuildUnicode();
        std::vector<HWND> rghwndUnicode = rghwndMade;
        // A title that would act on a terminal, shown escaped by both.
        MakeW(wzActingTitle, false);
        return Verdict(argv[4], sTestName, FCheckConsole(rghwndUnicode, argv[2], argv[3], FOnWine()));
    }
    if (argc == 5) {
        for (const Scene &scene : rgscene) {
            if (strcmp(scene.szName, argv[1]) == 0) {
                sTestName = scene.szName;
                return RunNamedScene(scene, argv[2], argv[3], argv[4]);
            }
        }
    }
    fprintf(stderr, "usage: scene [hold] NAME SWITCHLIST SWITCHWHY OUT | random SEED SWITCHLIST SWITCHWHY OUT\n"
                    "       scene console SWITCHLIST SWITCHWHY OUT | crowd WINDOWS OUT\n");
    return 2;
}
