// Fuzz target: any bytes given as a desktop file either load, and are then
// served to the eligibility test window by window, or are refused with one
// line that names the file and a line of it.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "simwm.h"
#include "switcher.h"

static BOOL CALLBACK TestWindowProc(HWND hwnd, LPARAM lParam)
{
    (void)lParam;
    char szTitle[256];
    IsSwitcherWindow(hwnd);
    GetWindowTextA(hwnd, szTitle, sizeof szTitle);
    return TRUE;
}

static void Fail(const char *szWhat, const std::string &sError)
{
    fprintf(stderr, "fuzz_desktop: %s: %s\n", szWhat, sError.c_str());
    abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    std::string sText(reinterpret_cast<const char *>(pb), cb);
    std::string sError;
    if (SimWm_LoadText(sText, "fuzz", &sError)) {
        EnumWindows(TestWindowProc, 0);
        return 0;
    }
    size_t cLine = std::count(sText.begin(), sText.end(), '\n') + 1;
    size_t iColon = sError.find(": ", 5);
    if (sError.compare(0, 5, "fuzz:") != 0 || iColon == std::string::npos)
        Fail("the refusal does not name the file and line", sError);
    if (sError.find('\n') != std::string::npos)
        Fail("the refusal takes more than one line", sError);
    std::string sLine = sError.substr(5, iColon - 5);
    if (sLine.empty() || sLine.size() > 9 || sLine.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(sLine) < 1 || std::stoul(sLine) > cLine)
        Fail("the refusal names no line of the file", sError);
    return 0;
}
