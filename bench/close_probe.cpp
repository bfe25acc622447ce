// close_probe: how a window that closes looks to another process that
// watches it, as switchwhy --watch does: when its WinEvents of hiding and
// of destruction come, and when IsWindowVisible and IsWindow, asked every
// millisecond, first answer 0, each counted from the moment the closing
// began. A child process makes a shown window (and, for "owner", a shown
// dialog it owns, which is the one watched) and closes it in one of four
// ways: DestroyWindow, WM_CLOSE, the owner's DestroyWindow taking its
// pop-up, or the process ending. Not part of the tests.
//
//   close_probe MODE TRIALS [WINDOWS [OUT]]   MODE: destroy, close, owner, ownerself, exit, hide; WINDOWS more windows of
//                                        the probe's own, shown, beside them; one line a trial, then the
//                                        medians and the worst, to standard output or to OUT, where
//                                        "done" is the last line
//   close_probe child MODE               the child's part (started by the probe)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char szClass[] = "SwitchlistCloseProbe";

double MsNow()
{
    LARGE_INTEGER liFrequency, li;
    QueryPerformanceFrequency(&liFrequency);
    QueryPerformanceCounter(&li);
    return (double)li.QuadPart * 1000.0 / (double)liFrequency.QuadPart;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void Register()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = szClass;
    RegisterClassA(&wc);
}

HWND Make(const char *szTitle, HWND hwndOwner)
{
    HWND hwnd = CreateWindowExA(0, szClass, szTitle, WS_POPUP | WS_CAPTION, 60, 60, 300, 200, hwndOwner, NULL,
                                GetModuleHandleA(NULL), NULL);
    ShowWindow(hwnd, SW_SHOWNA);
    Pump();
    return hwnd;
}

// A moment more of its messages answered, so that the watcher sees the
// window gone while the process is still there.
void Pause300()
{
    for (DWORD msEnd = GetTickCount() + 300; GetTickCount() < msEnd;) {
        Pump();
        Sleep(1);
    }
}

// The child: makes its window (and the dialog watched, for "owner"), says
// which on standard output, waits for the line "go" on standard input, then
// closes it and says when it began, as the probe's clock counts.
int Child(const char *szMode)
{
    Register();
    HWND hwnd = Make("close_probe window", NULL);
    HWND hwndDialog = strcmp(szMode, "owner") == 0 || strcmp(szMode, "ownerself") == 0 ? Make("close_probe dialog", hwnd) : NULL;
    HWND hwndWatched = strcmp(szMode, "owner") == 0 ? hwndDialog : hwnd;
    printf("%lu\n", (unsigned long)(uintptr_t)hwndWatched);
    fflush(stdout);
    char sz[16];
    for (;;) {
        DWORD cb = 0;
        if (!PeekNamedPipe(GetStdHandle(STD_INPUT_HANDLE), NULL, 0, NULL, &cb, NULL))
            return 1;
        if (cb > 0)
            break;
        Pump();
        Sleep(1);
    }
    if (!fgets(sz, sizeof sz, stdin))
        return 1;
    printf("%.3f\n", MsNow());
    fflush(stdout);
    if (strcmp(szMode, "exit") == 0)
        ExitProcess(0);
    if (strcmp(szMode, "hide") == 0)
        ShowWindow(hwnd, SW_HIDE);
    else if (strcmp(szMode, "close") == 0)
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    else
        DestroyWindow(hwnd);
    // Until the windows are gone (their messages answered meanwhile), and
    // five seconds at most; a window hidden, for three seconds.
    for (DWORD msEnd = GetTickCount() + (strcmp(szMode, "hide") == 0 ? 3000 : 5000);
         GetTickCount() < msEnd && (IsWindow(hwnd) || IsWindow(hwndWatched));) {
        Pump();
        Sleep(1);
    }
    Pause300();
    return 0;
}

// What the probe saw of one closing, in milliseconds after it began, or -1.
struct SEEN {
    double msHideEvent, msDestroyEvent, msInvisible, msGone;
};

HWND hwndWatched;
double msEventHide, msEventDestroy;

void CALLBACK NoteEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD)
{
    if (hwnd != hwndWatched || idObject != OBJID_WINDOW || idChild != CHILDID_SELF)
        return;
    if (event == EVENT_OBJECT_HIDE && msEventHide < 0)
        msEventHide = MsNow();
    if (event == EVENT_OBJECT_DESTROY && msEventDestroy < 0)
        msEventDestroy = MsNow();
}

// A line of the child's standard output.
std::string ReadLine(HANDLE hRead)
{
    std::string s;
    char ch;
    DWORD cb;
    while (ReadFile(hRead, &ch, 1, &cb, NULL) && cb == 1 && ch != '\n')
        s += ch;
    return s;
}

bool FTrial(const char *szMode, SEEN *pseen)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE hOutRead, hOutWrite, hInRead, hInWrite;
    if (!CreatePipe(&hOutRead, &hOutWrite, &sa, 0) || !CreatePipe(&hInRead, &hInWrite, &sa, 0))
        return false;
    SetHandleInformation(hOutRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(hInWrite, HANDLE_FLAG_INHERIT, 0);
    char szExe[MAX_PATH];
    GetModuleFileNameA(NULL, szExe, sizeof szExe);
    std::string sCommand = std::string("\"") + szExe + "\" child " + szMode;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = hInRead;
    si.hStdOutput = hOutWrite;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(NULL, &sCommand[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi))
        return false;
    CloseHandle(hOutWrite);
    CloseHandle(hInRead);
    hwndWatched = (HWND)(uintptr_t)strtoul(ReadLine(hOutRead).c_str(), NULL, 10);
    msEventHide = msEventDestroy = -1;
    double msInvisible = -1, msGone = -1;
    for (int i = 0; i < 300; i++) {
        Pump();
        Sleep(1);
    }
    DWORD cb;
    WriteFile(hInWrite, "go\n", 3, &cb, NULL);
    double msBegan = atof(ReadLine(hOutRead).c_str());
    bool fSampled = false;
    for (double msNow = MsNow(); msNow < msBegan + 5000 && (msGone < 0 || msNow < msGone + 300); msNow = MsNow()) {
        Pump();
        if (msInvisible < 0 && !IsWindowVisible(hwndWatched))
            msInvisible = MsNow();
        if (!fSampled && msNow > msBegan + 200) {
            RECT rect = {};
            GetWindowRect(hwndWatched, &rect);
            WINDOWPLACEMENT wp = {};
            wp.length = sizeof wp;
            GetWindowPlacement(hwndWatched, &wp);
            WINDOWINFO wi = {};
            wi.cbSize = sizeof wi;
            GetWindowInfo(hwndWatched, &wi);
            DWORD_PTR dwResult = 0;
            double msSent = MsNow();
            LRESULT lSent = SendMessageTimeoutA(hwndWatched, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &dwResult);
            printf("sample at 200 ms: placement show %u flags %u, status %lu, parent %p, next %p, hung %d, WM_NULL %ld in %.0f ms\n",
                   wp.showCmd, wp.flags, (unsigned long)wi.dwWindowStatus, (void *)GetAncestor(hwndWatched, GA_PARENT),
                   (void *)GetWindow(hwndWatched, GW_HWNDNEXT), IsHungAppWindow(hwndWatched), (long)lSent, MsNow() - msSent);
            printf("sample at 200 ms: style 0x%08lx exstyle 0x%08lx enabled %d rect %ld,%ld,%ld,%ld title %d owner %p\n",
                   (unsigned long)GetWindowLongA(hwndWatched, GWL_STYLE), (unsigned long)GetWindowLongA(hwndWatched, GWL_EXSTYLE),
                   IsWindowEnabled(hwndWatched), rect.left, rect.top, rect.right, rect.bottom, GetWindowTextLengthA(hwndWatched),
                   (void *)GetWindow(hwndWatched, GW_OWNER));
            fSampled = true;
        }
        if (msGone < 0 && !IsWindow(hwndWatched))
            msGone = MsNow();
        Sleep(1);
    }
    WaitForSingleObject(pi.hProcess, 6000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(hOutRead);
    CloseHandle(hInWrite);
    auto After = [&](double ms) { return ms < 0 ? -1 : ms - msBegan; };
    *pseen = SEEN{After(msEventHide), After(msEventDestroy), After(msInvisible), After(msGone)};
    return true;
}

double Median(std::vector<double> rg)
{
    std::sort(rg.begin(), rg.end());
    return rg.empty() ? -1 : rg[rg.size() / 2];
}

void PrintSummary(const char *szWhat, const std::vector<double> &rg, size_t cTrial)
{
    printf("%s: %s", szWhat, rg.size() == cTrial ? "" : "not in every trial; ");
    if (rg.empty())
        printf("never\n");
    else
        printf("median %.0f ms, worst %.0f ms (%zu of %zu)\n", Median(rg), *std::max_element(rg.begin(), rg.end()),
               rg.size(), cTrial);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "child") == 0)
        return Child(argv[2]);
    if (argc < 3) {
        fprintf(stderr, "usage: close_probe destroy|close|owner|ownerself|exit TRIALS [WINDOWS [OUT]]\n");
        return 2;
    }
    if (argc > 4 && !freopen(argv[4], "w", stdout))
        return 1;
    Register();
    for (int i = 0; argc > 3 && i < atoi(argv[3]); i++)
        Make("close_probe background", NULL);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE, NULL, NoteEvent, 0, 0,
                                         WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    std::vector<double> rgHide, rgDestroy, rgInvisible, rgGone, rgGap;
    int cTrial = atoi(argv[2]);
    for (int i = 0; i < cTrial; i++) {
        SEEN seen;
        if (!FTrial(argv[1], &seen)) {
            fprintf(stderr, "close_probe: the child could not be run\n");
            return 1;
        }
        printf("trial %d: hide event %.0f, destroy event %.0f, not visible %.0f, gone %.0f\n", i, seen.msHideEvent,
               seen.msDestroyEvent, seen.msInvisible, seen.msGone);
        if (seen.msHideEvent >= 0)
            rgHide.push_back(seen.msHideEvent);
        if (seen.msDestroyEvent >= 0)
            rgDestroy.push_back(seen.msDestroyEvent);
        if (seen.msInvisible >= 0)
            rgInvisible.push_back(seen.msInvisible);
        if (seen.msGone >= 0)
            rgGone.push_back(seen.msGone);
        if (seen.msInvisible >= 0 && seen.msGone >= 0)
            rgGap.push_back(seen.msGone - seen.msInvisible);
        fflush(stdout);
    }
    printf("%s, %d trials:\n", argv[1], cTrial);
    PrintSummary("hide event", rgHide, (size_t)cTrial);
    PrintSummary("destroy event", rgDestroy, (size_t)cTrial);
    PrintSummary("IsWindowVisible 0", rgInvisible, (size_t)cTrial);
    PrintSummary("IsWindow 0", rgGone, (size_t)cTrial);
    PrintSummary("from IsWindowVisible 0 to IsWindow 0", rgGap, (size_t)cTrial);
    UnhookWinEvent(hook);
    printf("done\n");
    return 0;
}
