// versioninfo: reads each program's version resource and manifest with the
// platform's own calls, as Explorer and PowerShell do, and checks them
// against the version the build was made from; or says the version each
// holds; or, for results.txt, says the platform, the date, how many
// windows the user has open (naming none), the monitors, and whether the
// platform is still starting.
//
//   versioninfo SWITCHLIST.EXE SWITCHWHY.EXE [OUT]    the verdict in OUT.line
//   versioninfo --versions PROGRAM.EXE...
//   versioninfo --platform
//   versioninfo --started                             ends at once, for --platform to time
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "child.h"

namespace {

// Running count of failed checks over both programs. Check only ever adds to it, and main reads it
// once at the end.
int cWrong;

// Reports one check and carries on whatever the result, so a single run shows all the mismatches.
// sSeen is what was found, not what was expected.
void Check(const std::string &sExe, const char *szWhat, bool fOk, const std::string &sSeen)
{
    printf("versioninfo: %s: %s: %s%s\n", sExe.c_str(), szWhat, sSeen.c_str(), fOk ? "" : "  WRONG");
    if (!fOk)
        Fault("versioninfo: %s: %s: %s\n", sExe.c_str(), szWhat, sSeen.c_str());
    cWrong += !fOk;
}

// The program's version information, empty when it has none.
std::vector<char> VersionInfo(const std::string &sExe)
{
    DWORD dwHandle = 0;
    // A size of zero means nothing can be read. The buffer is then empty and the test below stops
    // before the second call.
    DWORD cb = GetFileVersionInfoSizeA(sExe.c_str(), &dwHandle);
    std::vector<char> rgbInfo(cb);
    // A failed read also leaves the vector empty, so callers need only test empty().
    if (!cb || !GetFileVersionInfoA(sExe.c_str(), 0, cb, rgbInfo.data()))
        rgbInfo.clear();
    return rgbInfo;
}

// Looks up one named string under the fixed 040904B0 table, so a resource that keeps its strings
// under another key gives "(none)". Both callers make sure rgbInfo is not empty first.
std::string StringValue(const std::vector<char> &rgbInfo, const char *szName)
{
    std::string sPath = std::string("\\StringFileInfo\\040904B0\\") + szName;
    char *pch = NULL;
    UINT cch = 0;
    if (!VerQueryValueA(rgbInfo.data(), sPath.c_str(), (void **)&pch, &cch) || !pch)
        return "(none)";
    // pch points into rgbInfo, so the text is copied out. strnlen stops at the terminator, which
    // would otherwise join the string and break the exact comparisons, and never reads past cch.
    return std::string(pch, strnlen(pch, cch));
}

std::string VersionText(DWORD dwMS, DWORD dwLS)
{
    char sz[64];
    snprintf(sz, sizeof sz, "%lu.%lu.%lu.%lu", dwMS >> 16, dwMS & 0xffff, dwLS >> 16, dwLS & 0xffff);
    return sz;
}

// switchwhy --version and switchto --version say the version that the
// resource holds.
void CheckVersionOption(const std::string &sExe, const std::string &sName, const std::string &sVersion)
{
    const char szOut[] = "versioninfo-version.txt";
    HANDLE hfile = CreateInheritableFile(szOut);
    DWORD dwExit = RunChild(Quoted(sExe) + " --version", hfile, GetStdHandle(STD_ERROR_HANDLE));
    CloseHandle(hfile);
    std::string sOut = ReadFileBytes(szOut);
    DeleteFileA(szOut);
    Check(sExe, "--version", dwExit == 0 && sOut == sName + " " + sVersion + "\r\n",
          sOut.substr(0, sOut.find('\r')) + ", exit " + std::to_string(dwExit));
}

void CheckVersionResource(const std::string &sExe, const std::string &sName)
{
    std::vector<char> rgbInfo = VersionInfo(sExe);
    bool fRead = !rgbInfo.empty();
    Check(sExe, "version resource", fRead, fRead ? "read" : "none");
    if (!fRead)
        return;

    VS_FIXEDFILEINFO *pffi = NULL;
    UINT cbFfi = 0;
    bool fFixed = VerQueryValueA(rgbInfo.data(), "\\", (void **)&pffi, &cbFfi) && pffi &&
                  pffi->dwSignature == 0xFEEF04BD;
    const std::string sVersion4 = SWITCHLIST_VERSION ".0";
    Check(sExe, "fixed file version", fFixed && VersionText(pffi->dwFileVersionMS, pffi->dwFileVersionLS) == sVersion4,
          fFixed ? VersionText(pffi->dwFileVersionMS, pffi->dwFileVersionLS) : "none");
    Check(sExe, "fixed product version",
          fFixed && VersionText(pffi->dwProductVersionMS, pffi->dwProductVersionLS) == sVersion4,
          fFixed ? VersionText(pffi->dwProductVersionMS, pffi->dwProductVersionLS) : "none");
    Check(sExe, "file type", fFixed && pffi->dwFileType == VFT_APP && pffi->dwFileOS == VOS_NT_WINDOWS32,
          fFixed ? "application for 32-bit Windows NT" : "none");

    struct {
        const char *szName;
        std::string sExpected;  // empty: any text
    } rgvalue[] = {
        {"FileVersion", SWITCHLIST_VERSION},
        {"ProductVersion", SWITCHLIST_BUILD_VERSION},
        {"Comments", SWITCHLIST_COMMIT[0] ? "Built from commit " SWITCHLIST_COMMIT : "Built from a tree of no known commit"},
        {"ProductName", "switchlist"},
        {"OriginalFilename", sName + ".exe"},
        {"InternalName", sName},
        {"FileDescription", ""},
        {"LegalCopyright", ""},
    };
    for (const auto &value : rgvalue) {
        std::string s = StringValue(rgbInfo, value.szName);
        bool fOk = value.sExpected.empty() ? s != "(none)" && !s.empty() : s == value.sExpected;
        if (strcmp(value.szName, "LegalCopyright") == 0)
            fOk = s.find("the switchlist authors") != std::string::npos && s.find("MIT") != std::string::npos;
        Check(sExe, value.szName, fOk, s);
    }
    if (sName != "switchlist")
        CheckVersionOption(sExe, sName, StringValue(rgbInfo, "ProductVersion"));
}

void CheckManifest(const std::string &sExe)
{
    // Loaded as data, the program's resources can be read without running any of its code.
    HMODULE hmod = LoadLibraryExA(sExe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC hrsrc = hmod ? FindResourceA(hmod, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)) : NULL;
    HGLOBAL hglobal = hrsrc ? LoadResource(hmod, hrsrc) : NULL;
    const char *pch = hglobal ? (const char *)LockResource(hglobal) : NULL;
    // A failure at any step above ends as an empty string. The size comes from the resource
    // because its text need not end in a null.
    std::string sManifest = pch ? std::string(pch, SizeofResource(hmod, hrsrc)) : "";
    Check(sExe, "manifest", !sManifest.empty(), sManifest.empty() ? "none" : std::to_string(sManifest.size()) + " bytes");
    const struct {
        const char *szWhat;
        const char *szText;
        // False means that the text must be absent.
        bool fPresent;
    } rgpart[] = {
        {"runs as its invoker", "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>", true},
        {"supports Windows 7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", true},
        {"supports Windows 8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", true},
        {"supports Windows 8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", true},
        {"supports Windows 10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", true},
        {"keeps the ANSI code page", "activeCodePage", false},
    };
    for (const auto &part : rgpart) {
        // This is a plain text search, not XML parsing, so other spacing or attribute order counts
        // as absent. An empty manifest fails the five required parts and passes the last one.
        bool fFound = sManifest.find(part.szText) != std::string::npos;
        Check(sExe, part.szWhat, fFound == part.fPresent, fFound ? "said" : "not said");
    }
    if (hmod)
        FreeLibrary(hmod);
}

// lParam carries a two-element array: all windows, then visible ones. Returning TRUE keeps the
// enumeration going.
BOOL CALLBACK CountWindow(HWND hwnd, LPARAM lParam)
{
    int *rgc = (int *)lParam;
    rgc[0]++;
    rgc[1] += IsWindowVisible(hwnd) != FALSE;
    return TRUE;
}

// A monitor: its device's name, its rectangle, and whether it is the
// primary one.
BOOL CALLBACK PrintMonitor(HMONITOR hmonitor, HDC hdc, LPRECT prect, LPARAM lParam)
{
    (void)hdc, (void)prect, (void)lParam;
    MONITORINFOEXA info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(hmonitor, &info))
        return TRUE;
    const RECT &rect = info.rcMonitor;
    printf("monitor: %s at %ld,%ld,%ld,%ld%s\n", info.szDevice, (long)rect.left, (long)rect.top, (long)rect.right,
           (long)rect.bottom, info.dwFlags & MONITORINFOF_PRIMARY ? ", the primary one" : "");
    return TRUE;
}

// How long a program takes here to start and end: a second under Wine's
// first session of a new prefix, where each program stalls some 10 s
// (Wine 10), says that the platform is still starting, and that the tests
// will be slow, their watch late.
void PrintStart()
{
    char szSelf[MAX_PATH];
    DWORD cch = GetModuleFileNameA(NULL, szSelf, sizeof szSelf);
    HANDLE hNul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    DWORD msStart = GetTickCount();
    RunChild(Quoted(std::string(szSelf, cch < sizeof szSelf ? cch : 0)) + " --started", hNul, hNul);
    DWORD msTook = GetTickCount() - msStart;
    CloseHandle(hNul);
    printf("start: a program started and ended in %.2f s\n", msTook / 1000.0);
    if (msTook >= 3000)
        printf("start: the platform is still starting: the tests will be slow and their watch late; run the kit again "
               "once it has settled (under Wine, after 'wineserver -w' returns)\n");
}

// Windows' version and build as the system holds them (RtlGetVersion,
// which no manifest bends), under Wine its version and its host's, the
// local date and time, the count of the top-level windows open on the
// user's desktop, the monitors (no window named), and how long a program
// takes to start.
void PrintPlatform()
{
    typedef LONG(WINAPI * PFNGETVERSION)(OSVERSIONINFOW *);
    typedef const char *(CDECL * PFNWINE)(void);
    typedef void(CDECL * PFNHOST)(const char **, const char **);
    HMODULE hmodNtdll = GetModuleHandleA("ntdll.dll");
    OSVERSIONINFOW osvi = {};
    osvi.dwOSVersionInfoSize = sizeof osvi;
    PFNGETVERSION pfnGetVersion = (PFNGETVERSION)(void *)GetProcAddress(hmodNtdll, "RtlGetVersion");
    if (pfnGetVersion)
        pfnGetVersion(&osvi);
    printf("platform: Windows %lu.%lu build %lu", osvi.dwMajorVersion, osvi.dwMinorVersion, osvi.dwBuildNumber);
    PFNWINE pfnWine = (PFNWINE)(void *)GetProcAddress(hmodNtdll, "wine_get_version");
    PFNHOST pfnHost = (PFNHOST)(void *)GetProcAddress(hmodNtdll, "wine_get_host_version");
    if (pfnWine) {
        const char *szSystem = "?", *szRelease = "?";
        if (pfnHost)
            pfnHost(&szSystem, &szRelease);
        printf(", as Wine %s gives it on %s %s", pfnWine(), szSystem, szRelease);
    }
    SYSTEMTIME st;
    GetLocalTime(&st);
    printf("\ndate: %04u-%02u-%02u %02u:%02u local time\n", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
    int rgc[2] = {0, 0};
    EnumWindows(CountWindow, (LPARAM)rgc);
    printf("other windows: %d top-level windows open on the user's desktop, %d of them visible\n", rgc[0], rgc[1]);
    EnumDisplayMonitors(NULL, NULL, PrintMonitor, 0);
    PrintStart();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && strcmp(argv[1], "--started") == 0)
        return 0;
    if (argc == 2 && strcmp(argv[1], "--platform") == 0) {
        PrintPlatform();
        return 0;
    }
    if (argc >= 2 && strcmp(argv[1], "--versions") == 0) {
        for (int i = 2; i < argc; i++) {
            std::vector<char> rgbInfo = VersionInfo(argv[i]);
            printf("%s: version %s\n", argv[i], rgbInfo.empty() ? "(none)" : StringValue(rgbInfo, "ProductVersion").c_str());
        }
        return 0;
    }
    if (argc != 4 && argc != 5) {
        fprintf(stderr, "usage: versioninfo SWITCHLIST.EXE SWITCHWHY.EXE SWITCHTO.EXE [OUT]\n"
                        "       versioninfo --versions PROGRAM.EXE...\n"
                        "       versioninfo --platform\n");
        return 2;
    }
    const char *const rgszName[] = {"switchlist", "switchwhy", "switchto"};
    for (int i = 0; i < 3; i++) {
        CheckVersionResource(argv[1 + i], rgszName[i]);
        CheckManifest(argv[1 + i]);
    }
    return argc == 5 ? Verdict(argv[4], "version-resources", cWrong == 0) : cWrong == 0 ? 0 : 1;
}
