// wrongline: stands in for switchlist.exe to show that the test kit fails
// when the report is wrong. It runs switchlist-real.exe, beside it, with its
// own arguments and passes its report on with one wrong line: the last,
// with a character more before its line end.
//
//   wrongline [ARGS]    (as switchlist.exe)
#include <windows.h>

#include <string.h>

#include <string>

#include "child.h"

int main()
{
    char szPath[MAX_PATH];
    DWORD cch = GetModuleFileNameA(NULL, szPath, sizeof szPath);
    std::string sReal(szPath, cch < sizeof szPath ? cch : 0);
    sReal = sReal.substr(0, sReal.find_last_of("\\/") + 1) + "switchlist-real.exe";
    // The arguments as given, after the program's own name.
    const char *szArgs = GetCommandLineA();
    bool fQuoted = *szArgs == '"';
    szArgs = fQuoted ? strchr(szArgs + 1, '"') : szArgs + strcspn(szArgs, " \t");
    szArgs = szArgs ? szArgs + fQuoted : "";

    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE hRead, hWrite;
    CreatePipe(&hRead, &hWrite, &sa, 0);
    SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE hProcess = StartChild(Quoted(sReal) + szArgs, hWrite, GetStdHandle(STD_ERROR_HANDLE));
    CloseHandle(hWrite);
    if (!hProcess)
        return 99;
    std::string sReport;
    char rgch[4096];
    DWORD cb;
    while (ReadFile(hRead, rgch, sizeof rgch, &cb, NULL) && cb > 0)
        sReport.append(rgch, cb);
    DWORD dwExit = WaitChild(hProcess);
    size_t ichEnd = sReport.size() >= 2 && sReport.compare(sReport.size() - 2, 2, "\r\n") == 0 ? sReport.size() - 2
                                                                                              : sReport.size();
    sReport.insert(ichEnd, "!");
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), sReport.data(), (DWORD)sReport.size(), &cb, NULL);
    return (int)dwExit;
}
