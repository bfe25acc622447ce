// What the Win32 test programs share: running children with chosen standard
// handles, pumping messages, a plain window class, and the verdict that
// run-tests.cmd shows.
#include "child.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

// Gives a test its surroundings, then sums up its result. FUseDesktopOfOwn moves the calling
// thread to a private desktop and keeps its name here; StartChild passes that name on, so children
// open their windows there too. An empty name means the user's desktop. Waits for a child or for
// time to pass keep dispatching this thread's messages. Faults and notes gather in file-level
// state until Verdict joins them into one line, so they must be recorded before it is called.
static char szDesktopOfOwn[64];
static HDESK hdeskUser;

bool FUseDesktopOfOwn()
{
    const char *szWhere = getenv("SWITCHLIST_KIT_DESKTOP");
    // Only the first four characters are compared; the rest goes into the note as it stands, so
    // "user, by request" gives "on the user's desktop, by request".
    if (szWhere && strncmp(szWhere, "user", 4) == 0) {
        Note("on the user's desktop" + std::string(szWhere + 4));
        return false;
    }
    char szName[48];
    snprintf(szName, sizeof szName, "switchlist-kit-%lu", GetCurrentProcessId());
    // Kept before the switch, since UseUserDesktop needs this handle to go back.
    hdeskUser = GetThreadDesktop(GetCurrentThreadId());
    HDESK hdesk = CreateDesktopA(szName, NULL, NULL, 0, GENERIC_ALL, NULL);
    if (!hdesk || !SetThreadDesktop(hdesk)) {
        Note("on the user's desktop, since it gives no desktop of its own (error " + std::to_string(GetLastError()) + ")");
        if (hdesk)
            CloseDesktop(hdesk);
        return false;
    }
    // Set only once the thread has really moved, because a filled name is what FOnDesktopOfOwn and
    // StartChild go by.
    snprintf(szDesktopOfOwn, sizeof szDesktopOfOwn, "%s", szName);
    // Wine starts a process that serves the desktop when its window is
    // first asked for, and that process inherits the handles of the one
    // that asks: here, not a child's whose files the test goes on to use.
    GetDesktopWindow();
    return true;
}

bool FOnDesktopOfOwn()
{
    return szDesktopOfOwn[0] != '\0';
}

void UseUserDesktop(const std::string &sWhy)
{
    // SetThreadDesktop fails if the thread already has windows; the name then stays, so children
    // still start on the desktop this thread is on.
    if (FOnDesktopOfOwn() && SetThreadDesktop(hdeskUser))
        szDesktopOfOwn[0] = '\0';
    Note("on the user's desktop, " + sWhy);
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void Pause(DWORD ms)
{
    DWORD msEnd = GetTickCount() + ms;
    // A message can end the wait early, so the time left is worked out afresh on each pass.
    for (DWORD msNow; (msNow = GetTickCount()) < msEnd;) {
        MsgWaitForMultipleObjects(0, NULL, FALSE, msEnd - msNow, QS_ALLINPUT);
        PumpMessages();
    }
}

const char *SzWineVersion()
{
    typedef const char *(CDECL * PFNVERSION)(void);
    // Wine's ntdll exports this function and Windows' does not, so a null pointer means "?".
    PFNVERSION pfn = (PFNVERSION)(void *)GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version");
    return pfn ? pfn() : "?";
}

void RegisterPlainClass(const char *szClass)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = szClass;
    RegisterClassA(&wc);
}

HANDLE StartChild(const std::string &sCommandLine, HANDLE hStdout, HANDLE hStderr)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    // With NULL the child takes over this process's desktop.
    si.lpDesktop = FOnDesktopOfOwn() ? szDesktopOfOwn : NULL;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = hStdout;
    si.hStdError = hStderr;
    PROCESS_INFORMATION pi;
    // CreateProcessA takes a non-const buffer, so it gets a terminated copy.
    std::vector<char> rgchCommandLine(sCommandLine.begin(), sCommandLine.end());
    rgchCommandLine.push_back('\0');
    // Handle inheritance must be on for the three standard handles to reach the child; they must
    // be inheritable themselves.
    if (!CreateProcessA(NULL, rgchCommandLine.data(), NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) {
        fprintf(stderr, "cannot run %s: error %lu\n", sCommandLine.c_str(), GetLastError());
        return NULL;
    }
    CloseHandle(pi.hThread);
    // The caller now owns the process handle; WaitChild closes it.
    return pi.hProcess;
}

DWORD WaitChild(HANDLE hProcess)
{
    // The windows of a test program answer their messages while the child
    // asks about them.
    while (MsgWaitForMultipleObjects(1, &hProcess, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        PumpMessages();
    DWORD dwExit = 99;
    GetExitCodeProcess(hProcess, &dwExit);
    CloseHandle(hProcess);
    return dwExit;
}

DWORD RunChild(const std::string &sCommandLine, HANDLE hStdout, HANDLE hStderr)
{
    HANDLE hProcess = StartChild(sCommandLine, hStdout, hStderr);
    return hProcess ? WaitChild(hProcess) : 99;
}

void ChurnOnce(std::vector<HWND> *prghwnd, unsigned *pcMade, const char *szClass, const char *szPrefix)
{
    std::vector<HWND> &rghwnd = *prghwnd;
    char szTitle[64];
    int op = rand() % 8;
    // Below 4 windows every call tries to make one. From 4 to 63, op 0 and 1 do so; at 64 they
    // fall through to the destroying cases, which caps the list.
    if (rghwnd.size() < 4 || (op <= 1 && rghwnd.size() < 64)) {
        HWND hwndOwner = !rghwnd.empty() && rand() % 3 == 0 ? rghwnd[rand() % rghwnd.size()] : NULL;
        snprintf(szTitle, sizeof szTitle, "%s%u", szPrefix, (*pcMade)++);
        HWND hwnd = CreateWindowExA(rand() % 4 == 0 ? WS_EX_TOOLWINDOW : 0, szClass, szTitle, WS_POPUP, 10, 10,
                                    1 + rand() % 200, rand() % 8 == 0 ? 0 : 1 + rand() % 200, hwndOwner, NULL,
                                    GetModuleHandleA(NULL), NULL);
        if (hwnd) {
            ShowWindow(hwnd, rand() % 4 ? SW_SHOWNA : SW_HIDE);
            rghwnd.push_back(hwnd);
        }
        return;
    }
    HWND hwnd = rghwnd[rand() % rghwnd.size()];
    switch (op) {
    case 0:
    case 1:
    case 2:
        // Destroying an owner destroys what it owns: forget those too.
        DestroyWindow(hwnd);
        // Runs backwards so that an erase shifts only entries already checked.
        for (size_t j = rghwnd.size(); j-- > 0;) {
            if (!IsWindow(rghwnd[j]))
                rghwnd.erase(rghwnd.begin() + j);
        }
        break;
    case 3: ShowWindow(hwnd, SW_HIDE); break;
    case 4: ShowWindow(hwnd, SW_SHOWNA); break;
    case 5: SetActiveWindow(hwnd); break;
    default:
        // The "%s%n" is an argument here, not part of the format, so the title holds those
        // characters literally.
        snprintf(szTitle, sizeof szTitle, "%s%u renamed %d%s", szPrefix, (*pcMade)++, rand(), rand() % 2 ? " %s%n" : "");
        SetWindowTextA(hwnd, szTitle);
        break;
    }
}

HANDLE CreateInheritableFile(const std::string &sPath)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE hfile = CreateFileA(sPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    // Ends the whole program with code 3, so callers need not check the handle.
    if (hfile == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot write %s: error %lu\n", sPath.c_str(), GetLastError());
        ExitProcess(3);
    }
    return hfile;
}

std::string ReadFileBytes(const std::string &sPath)
{
    std::string s;
    // A file that cannot be opened reads as an empty string; binary mode keeps CR LF intact.
    FILE *pfile = fopen(sPath.c_str(), "rb");
    if (pfile) {
        char rgch[4096];
        size_t cb;
        while ((cb = fread(rgch, 1, sizeof rgch, pfile)) > 0)
            s.append(rgch, cb);
        fclose(pfile);
    }
    return s;
}

std::string Quoted(const std::string &sPath)
{
    return "\"" + sPath + "\"";
}

static std::string sFirstFault;
static std::vector<std::string> rgsNote;

void Fault(const char *szFormat, ...)
{
    char sz[1024];
    va_list args;
    va_start(args, szFormat);
    vsnprintf(sz, sizeof sz, szFormat, args);
    va_end(args);
    fputs(sz, stderr);
    // Later faults are still printed but do not replace the first; the text is cut at its first CR
    // or LF to keep the verdict on one line.
    if (sFirstFault.empty())
        sFirstFault.assign(sz, strcspn(sz, "\r\n"));
}

void Note(const std::string &sNote)
{
    if (std::find(rgsNote.begin(), rgsNote.end(), sNote) == rgsNote.end())
        rgsNote.push_back(sNote);
}

int Verdict(const std::string &sOut, const std::string &sTest, bool fOk, const char *szWhy)
{
    std::string sLine = fOk ? "ok " + sTest : "FAILED " + sTest + ": " + (sFirstFault.empty() ? szWhy : sFirstFault);
    // Notes "a" and "b" give "ok NAME (a; b)".
    for (size_t i = 0; i < rgsNote.size(); i++)
        sLine += (i == 0 ? " (" : "; ") + rgsNote[i] + (i + 1 == rgsNote.size() ? ")" : "");
    FILE *pfile = fopen((sOut + ".line").c_str(), "wb");
    if (pfile) {
        fprintf(pfile, "%s\r\n", sLine.c_str());
        fclose(pfile);
    }
    // A passing test still returns 1 if its line file could not be opened.
    return fOk && pfile ? 0 : 1;
}
