// Asks the simulated window manager what the tests want to know.
#include "probe.h"

static BOOL CALLBACK CollectProc(HWND hwnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND> *>(lParam)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> EnumerateWindows()
{
    std::vector<HWND> rghwnd;
    EnumWindows(CollectProc, reinterpret_cast<LPARAM>(&rghwnd));
    return rghwnd;
}

std::string ProcessImage(DWORD pid)
{
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!hProcess)
        return "(closed)";
    char sz[MAX_PATH];
    DWORD cch = sizeof sz;
    std::string s = QueryFullProcessImageNameA(hProcess, 0, sz, &cch) ? std::string(sz, cch) : "(failed)";
    CloseHandle(hProcess);
    return s;
}
