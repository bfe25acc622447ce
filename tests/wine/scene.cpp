// scene: builds a desktop of real windows, runs switchlist.exe and
// switchwhy.exe (--tsv, --steps and --desktop) on it with their output sent
// to files,
// and checks that switchwhy's listed rows are switchlist's report and that
// it names this program and its window class for the windows made here; for
// a named scene, also the report byte for byte against what the switcher
// must show.
//
//   scene NAME SWITCHLIST SWITCHWHY OUT          writes OUT.report, .tsv, .steps, .json, .desktop, .hwnds
//   scene hold NAME SWITCHLIST SWITCHWHY OUT     the same, then keeps the windows until OUT.stop
//   scene random SEED SWITCHLIST SWITCHWHY OUT   the same for a random scene
//
// The windows go when the process ends: under Wine, hiding or destroying a
// shown WS_EX_APPWINDOW window waits two seconds on the absent taskbar.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "child.h"
#include "tsv.h"

namespace {

const char szClass[] = "SwitchlistScene";
const wchar_t wzUnicodeClass[] = L"Fen\u00eatre\u65e5\u672c";
std::vector<HWND> rghwndMade;
std::vector<std::string> rgsClassMade;  // as switchwhy --tsv names each one's class

// A top-level window, shown without activation unless fShow is false; the
// newest window is the topmost.
HWND Make(const char *szTitle, HWND hwndOwner = NULL, DWORD exstyle = 0, bool fShow = true, int cx = 240,
          int cy = 120)
{
    HWND hwnd = CreateWindowExA(exstyle, szClass, szTitle, WS_POPUP, 40, 40, cx, cy, hwndOwner, NULL,
                                GetModuleHandleA(NULL), NULL);
    if (!hwnd) {
        fprintf(stderr, "scene: cannot create window '%s': error %lu\n", szTitle, GetLastError());
        exit(3);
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
        fprintf(stderr, "scene: cannot create a window: error %lu\n", GetLastError());
        exit(3);
    }
    ShowWindow(hwnd, SW_SHOWNA);
    rghwndMade.push_back(hwnd);
    char szAnsi[256];
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, fUnicodeClass ? wzUnicodeClass : L"SwitchlistScene", -1, szAnsi,
                        sizeof szAnsi, NULL, NULL);
    rgsClassMade.push_back(szAnsi);
    return hwnd;
}

void Activate(HWND hwnd)
{
    SetActiveWindow(hwnd);
    PumpMessages();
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
};

bool CheckNames(const std::string &sSwitchwhy, const std::string &sOut);
void PrintEscaped(const char *szLabel, const std::string &s);
bool CheckUnicode(const std::string &sSwitchwhy, const std::string &sOut);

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
    {"chain-of-three-middle-appwindow",
     [] { Activate(Make("C", Make("B", Make("A"), WS_EX_APPWINDOW))); }, "", "cWindows: 1\r\n0: C\r\n"},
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
    // Titles in many scripts; scene-test names them from the Linux side and
    // shows them on a console.
    {"unicode", BuildUnicode, "", "", CheckUnicode},
    // The windows named on switchwhy.exe's command line, as Wine passes it.
    {"names", [] { Make("Named one"); Make("Named two"); }, "", "cWindows: 2\r\n0: Named two\r\n1: Named one\r\n",
     CheckNames},
};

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
            fprintf(stderr, "scene: %s exited %lu\n", rgsCommandLine[i].c_str(), dwExit);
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
            fprintf(stderr, "scene: %s exited %lu and wrote\n%s%s\n", sCommandLine.c_str(), dwExit, sStdout.c_str(),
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
    std::string sReport = ReadFileBytes(sOut + ".report");
    if (sReport != sExpected) {
        PrintEscaped("expected", sExpected);
        PrintEscaped("switchlist.exe wrote", sReport);
        return false;
    }
    return pfile != NULL;
}

// This program's image name, as switchwhy shows it.
std::string OwnImageName()
{
    char sz[MAX_PATH];
    DWORD cch = GetModuleFileNameA(NULL, sz, sizeof sz);
    std::string s(sz, cch < sizeof sz ? cch : 0);
    return s.substr(s.find_last_of("\\/") + 1);
}

// What is wrong with switchwhy's rows of the scene, or an empty string:
// its listed rows must be switchlist's report, and each window made here
// must have a row that names this process and the scene's class.
std::string SwitchwhyFault(const std::string &sOut)
{
    std::vector<std::vector<std::string>> rgrow;
    std::string sError;
    if (!FParseSwitchwhyTsv(ReadFileBytes(sOut + ".tsv"), &rgrow, &sError))
        return "switchwhy --tsv: " + sError;
    std::string sExpected;
    if (!FReportOfRows(rgrow, "\r\n", &sExpected, &sError))
        return "switchwhy --tsv: " + sError;
    int cOurs = 0;
    char szPid[16];
    snprintf(szPid, sizeof szPid, "%lu", GetCurrentProcessId());
    for (const std::vector<std::string> &row : rgrow) {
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
    if (ReadFileBytes(sOut + ".report") != sExpected)
        return "switchwhy's listed rows are not switchlist's report:\n" + sExpected;
    return "";
}

bool FSwitchwhyAgrees(const std::string &sOut)
{
    std::string sFault = SwitchwhyFault(sOut);
    if (!sFault.empty())
        fprintf(stderr, "scene: %s\n", sFault.c_str());
    return sFault.empty();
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

int RunNamedScene(const Scene &scene, const std::string &sSwitchlist, const std::string &sSwitchwhy,
                  const std::string &sOut)
{
    scene.Build();
    bool fOk = Record(sSwitchlist, scene.szArgs, sSwitchwhy, sOut);
    fOk = FSwitchwhyAgrees(sOut) && fOk;
    if (scene.Check)
        fOk = scene.Check(sSwitchwhy, sOut) && fOk;
    std::string sReport = ReadFileBytes(sOut + ".report");
    if (!(scene.sExpected.empty() && scene.Check) && sReport != scene.sExpected) {
        fprintf(stderr, "scene %s: the report differs\n", scene.szName);
        PrintEscaped("expected", scene.sExpected);
        PrintEscaped("switchlist.exe wrote", sReport);
        fOk = false;
    }
    return fOk ? 0 : 1;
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
    for (int cActivate = rand() % cWindow; cActivate > 0; cActivate--)
        Activate(rghwnd[rand() % rghwnd.size()]);
    for (int cHide = rand() % 4; cHide > 0; cHide--)
        Hide(rghwnd[rand() % rghwnd.size()]);
}

}  // namespace

// Keeps the scene's windows until OUT.stop appears (at most two minutes),
// once OUT.ready says they are there, so that others can look at them.
void Hold(const std::string &sOut)
{
    FILE *pfile = fopen((sOut + ".ready").c_str(), "wb");
    if (pfile)
        fclose(pfile);
    for (int cWait = 0; cWait < 2400 && GetFileAttributesA((sOut + ".stop").c_str()) == INVALID_FILE_ATTRIBUTES; cWait++)
        Pause(50);
}

int main(int argc, char **argv)
{
    RegisterPlainClass(szClass);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = wzUnicodeClass;
    RegisterClassW(&wc);

    if (argc == 6 && strcmp(argv[1], "hold") == 0) {
        for (const Scene &scene : rgscene) {
            if (strcmp(scene.szName, argv[2]) == 0) {
                int status = RunNamedScene(scene, argv[3], argv[4], argv[5]);
                Hold(argv[5]);
                return status;
            }
        }
    }

    if (argc == 6 && strcmp(argv[1], "random") == 0) {
        BuildRandom((unsigned)strtoul(argv[2], NULL, 10));
        bool fOk = Record(argv[3], "", argv[4], argv[5]);
        return FSwitchwhyAgrees(argv[5]) && fOk ? 0 : 1;
    }
    if (argc == 5) {
        for (const Scene &scene : rgscene) {
            if (strcmp(scene.szName, argv[1]) == 0)
                return RunNamedScene(scene, argv[2], argv[3], argv[4]);
        }
    }
    fprintf(stderr, "usage: scene [hold] NAME SWITCHLIST SWITCHWHY OUT | random SEED SWITCHLIST SWITCHWHY OUT\n");
    return 2;
}
