// Checks switchwhy against switchlist, and its snapshots against the desktop
// they were taken of, on simwm's desktops.
#include "agree.h"

#include <dwmapi.h>
#include <stdio.h>

#include "inprocess.h"
#include "probe.h"
#include "simwm.h"

namespace {

std::string HwndText(HWND hwnd)
{
    char sz[32];
    snprintf(sz, sizeof sz, "0x%08lx", (unsigned long)(uintptr_t)hwnd);
    return sz;
}

// Every answer that the desktop gives about its windows, a line a window.
std::string FactsOfDesktop()
{
    std::string sFacts;
    for (HWND hwnd : EnumerateWindows()) {
        RECT rect = {0, 0, 0, 0};
        BOOL fRect = GetWindowRect(hwnd, &rect);
        char szTitle[256] = "", szClass[256] = "";
        GetWindowTextA(hwnd, szTitle, sizeof szTitle);
        GetClassNameA(hwnd, szClass, sizeof szClass);
        DWORD pid = 0;
        DWORD tid = GetWindowThreadProcessId(hwnd, &pid);
        DWORD dwCloaked = 0;
        HRESULT hr = DwmGetWindowAttribute(hwnd, DWMWA_CLOAKED, &dwCloaked, sizeof dwCloaked);
        char sz[256];
        snprintf(sz, sizeof sz, "visible=%d exstyle=%x owner=%s popup=%s rect=%d:%ld,%ld,%ld,%ld tid=%lu pid=%lu cloaked=%d:%lu",
                 IsWindowVisible(hwnd), (unsigned)GetWindowLongA(hwnd, GWL_EXSTYLE),
                 HwndText(GetWindow(hwnd, GW_OWNER)).c_str(), HwndText(GetLastActivePopup(hwnd)).c_str(), fRect,
                 (long)rect.left, (long)rect.top, (long)rect.right, (long)rect.bottom, (unsigned long)(tid != 0),
                 (unsigned long)pid, SUCCEEDED(hr), (unsigned long)(dwCloaked != 0));
        // A snapshot keeps the image's name without its folder.
        std::string sProcess = ProcessImage(pid);
        sFacts += HwndText(hwnd) + " " + sz + " process=" + sProcess.substr(sProcess.find_last_of("\\/") + 1) +
                  " class=" + szClass +
                  " title=" + szTitle + "\n";
    }
    return sFacts;
}

std::string Load(const std::string &sDesktop, const char *szName)
{
    std::string sError;
    return SimWm_LoadText(sDesktop, szName, &sError) ? "" : std::string("the ") + szName + " was refused: " + sError;
}

// The report that switchlist must print for switchwhy's rows, and what is
// wrong with their positions and order.
std::string ReportOfRows(const std::vector<std::vector<std::string>> &rgrow, const std::vector<HWND> &rghwnd,
                         std::string *psFault)
{
    std::string sLines;
    int cListed = 0;
    if (rgrow.size() != rghwnd.size())
        *psFault = "switchwhy has " + std::to_string(rgrow.size()) + " rows for " + std::to_string(rghwnd.size()) +
                   " windows";
    for (size_t i = 0; i < rgrow.size(); i++) {
        const std::vector<std::string> &row = rgrow[i];
        bool fListed = row[2] == "listed";
        if (i < rghwnd.size() && row[0] != HwndText(rghwnd[i]))
            *psFault = "row " + std::to_string(i) + " is " + row[0] + ", not the window enumerated there";
        if (row[1] != (fListed ? std::to_string(cListed) : ""))
            *psFault = "row " + std::to_string(i) + " has position '" + row[1] + "'";
        if (fListed)
            sLines += std::to_string(cListed++) + ": " + row[9] + "\n";
    }
    return "cWindows: " + std::to_string(cListed) + "\n" + sLines;
}

}  // namespace

std::string SwitchwhyDisagreement(const std::string &sDesktop)
{
    std::string sFault = Load(sDesktop, "desktop");
    if (!sFault.empty())
        return sFault;
    int status;
    std::string sReport = RunSwitchlistMain(&status);
    std::string sTsv = RunSwitchwhyMain({"--tsv"}, &status);
    if (status != 0)
        return "switchwhy --tsv exited " + std::to_string(status);
    std::vector<std::vector<std::string>> rgrow;
    if (!FParseSwitchwhyTsv(sTsv, &rgrow, &sFault))
        return "switchwhy --tsv: " + sFault;
    std::string sExpected = ReportOfRows(rgrow, EnumerateWindows(), &sFault);
    if (!sFault.empty())
        return sFault;
    if (sReport != sExpected)
        return "switchlist reported\n" + sReport + "but switchwhy's listed rows are\n" + sExpected;

    // The snapshot: the same facts, and so the same rows.
    std::string sFacts = FactsOfDesktop();
    std::string sSnapshot = RunSwitchwhyMain({"--desktop"}, &status);
    if (status != 0)
        return "switchwhy --desktop exited " + std::to_string(status);
    sFault = Load(sSnapshot, "snapshot");
    if (!sFault.empty())
        return sFault + "\n" + sSnapshot;
    std::string sFactsReplayed = FactsOfDesktop();
    if (sFactsReplayed != sFacts)
        return "the snapshot serves\n" + sFactsReplayed + "instead of\n" + sFacts + "snapshot:\n" + sSnapshot;
    std::string sTsvReplayed = RunSwitchwhyMain({"--tsv"}, &status);
    if (sTsvReplayed != sTsv)
        return "switchwhy --tsv on the snapshot gives\n" + sTsvReplayed + "instead of\n" + sTsv;
    return "";
}
