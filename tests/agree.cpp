// Checks switchwhy against switchlist, and its snapshots against the desktop
// they were taken of, on simwm's desktops.
#include "agree.h"

#include <dwmapi.h>
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

#include "codepage.h"
#include "inprocess.h"
#include "probe.h"
#include "simwm.h"
#include "switcher.h"

namespace {

// Every answer that the desktop gives about its windows, a line a window.
std::string FactsOfDesktop()
{
    std::string sFacts = "code page " + std::to_string(GetACP()) + "\n";
    for (HWND hwnd : EnumerateWindows()) {
        RECT rect = {0, 0, 0, 0};
        BOOL fRect = GetWindowRect(hwnd, &rect);
        char szTitle[256] = "", szClass[2 * 256 + 1] = "";
        GetWindowTextA(hwnd, szTitle, sizeof szTitle);
        GetClassNameA(hwnd, szClass, sizeof szClass);
        DWORD pid = 0;
        DWORD tid = GetWindowThreadProcessId(hwnd, &pid);
        DWORD dwCloaked = 0;
        HRESULT hr = DwmGetWindowAttribute(hwnd, DWMWA_CLOAKED, &dwCloaked, sizeof dwCloaked);
        char sz[256];
        snprintf(sz, sizeof sz, "visible=%d exstyle=%x owner=%s popup=%s rect=%d:%ld,%ld,%ld,%ld tid=%lu pid=%lu cloaked=%d:%lx",
                 IsWindowVisible(hwnd), (unsigned)GetWindowLongA(hwnd, GWL_EXSTYLE),
                 HwndField(GetWindow(hwnd, GW_OWNER)).c_str(), HwndField(GetLastActivePopup(hwnd)).c_str(), fRect,
                 (long)rect.left, (long)rect.top, (long)rect.right, (long)rect.bottom, (unsigned long)(tid != 0),
                 (unsigned long)pid, SUCCEEDED(hr), (unsigned long)dwCloaked);
        WCHAR wzTitle[256] = {0}, wzClass[256 + 1] = {0};
        GetWindowTextW(hwnd, wzTitle, 256);
        GetClassNameW(hwnd, wzClass, 256 + 1);
        // A snapshot keeps the image's name without its folder.
        std::string sProcess = ProcessImage(pid);
        sFacts += HwndField(hwnd) + " " + sz + " process=" + sProcess.substr(sProcess.find_last_of("\\/") + 1) +
                  " class=" + szClass + " wide class=" + BytesOfWide(cpUtf8, wzClass) + " title=" + szTitle +
                  " wide title=" + BytesOfWide(cpUtf8, wzTitle) + "\n";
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

// A query line of --steps, "    Name(0x00000020, ...)  answer", as simwm's
// log names the call: "Name 0x20"; or "" for any other line.
std::string LoggedCallOfStep(const std::string &sLine)
{
    size_t iParen = sLine.find('(');
    if (sLine.compare(0, 4, "    ") != 0 || iParen == std::string::npos || !isupper((unsigned char)sLine[4]) ||
        sLine.find(' ', 4) < iParen)
        return "";
    std::string sCall = sLine.substr(4, iParen - 4);
    if (sLine[iParen + 1] == '&')
        return sCall;
    unsigned long hwnd = strtoul(sLine.c_str() + iParen + 1, nullptr, 16);
    char sz[16];
    snprintf(sz, sizeof sz, hwnd ? "0x%lx" : "%lu", hwnd);
    return sCall + " " + sz;
}

// What is wrong with the steps that --steps shows: there must be one window
// for each window enumerated, in that order, and each must show the very
// queries that a pass of the rules over it makes, as simwm logs them.
std::string StepsFault(const std::string &sSteps, const std::vector<HWND> &rghwnd)
{
    std::vector<std::vector<std::string>> rgrgsCall;
    std::vector<std::string> rgsHwnd;
    for (size_t iStart = 0; iStart < sSteps.size();) {
        size_t iEnd = sSteps.find('\n', iStart);
        std::string sLine = sSteps.substr(iStart, iEnd - iStart);
        iStart = iEnd == std::string::npos ? sSteps.size() : iEnd + 1;
        if (sLine.compare(0, 2, "0x") == 0) {
            rgsHwnd.push_back(sLine.substr(0, 10));
            rgrgsCall.emplace_back();
        } else if (!LoggedCallOfStep(sLine).empty() && !rgrgsCall.empty()) {
            rgrgsCall.back().push_back(LoggedCallOfStep(sLine));
        }
    }
    if (rgsHwnd.size() != rghwnd.size())
        return "--steps shows " + std::to_string(rgsHwnd.size()) + " windows of " + std::to_string(rghwnd.size());
    for (size_t i = 0; i < rghwnd.size(); i++) {
        if (rgsHwnd[i] != HwndField(rghwnd[i]))
            return "--steps shows " + rgsHwnd[i] + " where " + HwndField(rghwnd[i]) + " was enumerated";
        SimWm_ClearLog();
        SWITCHERVERDICT verdict;
        ExplainSwitcherWindow(rghwnd[i], &verdict, nullptr);
        if (rgrgsCall[i] != SimWm_Log()) {
            std::string sFault = "--steps of " + rgsHwnd[i] + " shows these queries:";
            for (const std::string &s : rgrgsCall[i])
                sFault += " " + s + ",";
            sFault += " where its pass makes these:";
            for (const std::string &s : SimWm_Log())
                sFault += " " + s + ",";
            return sFault;
        }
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
    sFault = StepsFault(RunSwitchwhyMain({"--steps"}, &status), EnumerateWindows());
    if (!sFault.empty())
        return sFault;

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
