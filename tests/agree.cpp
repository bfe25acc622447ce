// Checks switchwhy against switchlist, and its snapshots against the desktop
// they were taken of, on simwm's desktops.
#include "agree.h"

#include <dwmapi.h>
#include <stdio.h>

#include "inprocess.h"
#include "probe.h"
#include "simwm.h"

namespace {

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
                 HwndField(GetWindow(hwnd, GW_OWNER)).c_str(), HwndField(GetLastActivePopup(hwnd)).c_str(), fRect,
                 (long)rect.left, (long)rect.top, (long)rect.right, (long)rect.bottom, (unsigned long)(tid != 0),
                 (unsigned long)pid, SUCCEEDED(hr), (unsigned long)(dwCloaked != 0));
        // A snapshot keeps the image's name without its folder.
        std::string sProcess = ProcessImage(pid);
        sFacts += HwndField(hwnd) + " " + sz + " process=" + sProcess.substr(sProcess.find_last_of("\\/") + 1) +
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

// What is wrong with the order of switchwhy's rows: one per window
// enumerated, in that order; or an empty string.
std::string OrderFault(const std::vector<std::vector<std::string>> &rgrow, const std::vector<HWND> &rghwnd)
{
    if (rgrow.size() != rghwnd.size())
        return "switchwhy has " + std::to_string(rgrow.size()) + " rows for " + std::to_string(rghwnd.size()) +
               " windows";
    for (size_t i = 0; i < rgrow.size(); i++) {
        if (rgrow[i][0] != HwndField(rghwnd[i]))
            return "row " + std::to_string(i) + " is " + rgrow[i][0] + ", not the window enumerated there";
    }
    return "";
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
    sFault = OrderFault(rgrow, EnumerateWindows());
    if (!sFault.empty())
        return sFault;
    std::string sExpected;
    if (!FReportOfRows(rgrow, "\n", &sExpected, &sFault))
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
