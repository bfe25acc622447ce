// Asks the simulated window manager what the tests want to know.
#include "probe.h"

#include "codepage.h"

// Gathers window handles by having EnumWindows pass a vector's address back to the callback, and
// reads a process's image path through a short-lived handle.
static BOOL CALLBACK CollectProc(HWND hwnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND> *>(lParam)->push_back(hwnd);
    // FALSE would end the enumeration at this window.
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
    WCHAR wz[MAX_PATH];
    DWORD cch = MAX_PATH;
    // On success cch changes from the buffer's capacity to the path's length without its
    // terminator.
    std::string s = QueryFullProcessImageNameW(hProcess, 0, wz, &cch) ? BytesOfWide(cpUtf8, std::u16string(wz, cch))
                                                                        : "(failed)";
    CloseHandle(hProcess);
    return s;
}
