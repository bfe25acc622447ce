// Valid desktop files made from fuzz input.
#include "generate.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <numeric>

namespace {

// BuildChanges picks from these by a fixed index, 0 to 7, so a name added or removed here means
// changing that range too.
const char *const rgszCall[] = {"EnumWindows", "GetWindowTextA", "IsWindowVisible", "GetWindowLongA",
                                "GetWindow",   "GetWindowRect",  "IsRectEmpty",     "GetLastActivePopup"};

// A quoted string of the bytes; those from 0xf0 up stand for UTF-16 units
// beyond the code page: letters of other scripts, an emoji, a lone
// surrogate, a bidi control, a combining mark. At most cwchMax units.
std::string Quoted(const std::string &s, size_t cwchMax = SIZE_MAX)
{
    // Each escape is six characters for one UTF-16 unit, so strlen / 6 counts the units: the entry
    // with two escapes has 12 characters and counts 2. The % 10 below must match the number of
    // entries.
    static const char *const rgszUnit[] = {"\\u00e9",       "\\u20ac", "\\u0416", "\\u65e5", "\\ud83d\\ude00",
                                           "\\ud83d",       "\\u202e", "\\u0301", "\\u0100", "\\ude00"};
    std::string sQuoted = "\"";
    size_t cwch = 0;
    // Bytes are written as escapes, never raw, so a quote, a backslash or a newline in the input
    // cannot end the string or the line. A zero byte adds nothing.
    for (unsigned char ch : s) {
        char sz[8];
        snprintf(sz, sizeof sz, "\\x%02x", ch);
        const char *szUnits = ch >= 0xf0 ? rgszUnit[ch % 10] : sz;
        size_t cwchChar = ch == 0 ? 0 : ch >= 0xf0 ? strlen(szUnits) / 6 : 1;
        // Tested before the append, so a surrogate pair is never cut in half: with 255 of 256
        // units used, a pair ends the string at 255.
        if (cwch + cwchChar > cwchMax)
            break;
        cwch += cwchChar;
        sQuoted += cwchChar == 0 ? "" : szUnits;
    }
    return sQuoted + "\"";
}

std::string ExStyle(FuzzedDataProvider &fdp)
{
    // Neither style bit, each alone, both together (0x40080 is 0x80 | 0x40000), and an unrelated
    // bit.
    static const char *const rgsz[] = {"0", "0x80", "0x40000", "0x40080", "0x08000000"};
    return rgsz[fdp.ConsumeIntegralInRange<size_t>(0, 4)];
}

std::string Rect(FuzzedDataProvider &fdp)
{
    int left = fdp.ConsumeIntegralInRange(-3, 3), top = fdp.ConsumeIntegralInRange(-3, 3);
    // The size may be zero or negative, so empty and inverted rectangles occur: left 1 with -2
    // gives right -1.
    int right = left + fdp.ConsumeIntegralInRange(-2, 3), bottom = top + fdp.ConsumeIntegralInRange(-2, 3);
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom);
}

std::string Title(FuzzedDataProvider &fdp)
{
    return Quoted(fdp.ConsumeRandomLengthString(300));
}

// A class, one of four processes (the fourth cannot be opened) and a
// cloaking, with its reasons; a process's windows all name the same image.
std::string ProcessFacts(FuzzedDataProvider &fdp)
{
    static const char *const rgszCloaked[] = {"yes", "no", "?", "app", "inherited+shell", "0x18"};
    int pid = fdp.ConsumeIntegralInRange(1, 4);
    // A class name, as the window manager registers it, holds at most 256.
    std::string s = " class=" + Quoted(fdp.ConsumeRandomLengthString(300), 256) + " pid=" + std::to_string(pid);
    // The path depends on the pid alone, which keeps windows of one process in agreement. The four
    // backslashes here become two in the desktop file, where they are again an escape for one.
    if (pid < 4)
        s += " process=\"C:\\\\Apps\\\\p" + std::to_string(pid) + ".exe\"";
    return s + " cloaked=" + rgszCloaked[fdp.ConsumeIntegralInRange(0, 5)];
}

}  // namespace

std::string BuildWindows(FuzzedDataProvider &fdp, std::vector<int> *prgiOrder, bool fProcesses)
{
    int cWindow = fdp.ConsumeIntegralInRange(0, 24);
    std::vector<int> rgiOwner(cWindow, -1), rgiPopup(cWindow);
    // An owner's index is always below its window's, so owner chains fall to -1 and the walk below
    // ends.
    for (int i = 1; i < cWindow; i++)
        rgiOwner[i] = fdp.ConsumeBool() ? fdp.ConsumeIntegralInRange(0, i - 1) : -1;
    for (int i = 0; i < cWindow; i++) {
        // Window i and all it owns, directly or not. If 1 is owned by 0 and 2 by 1, then for i = 0
        // the walk from 2 goes 1, 0 and adds 2. Holding i from the start, the list is never empty,
        // so size() - 1 cannot wrap.
        std::vector<int> rgiOwned = {i};
        for (int j = i + 1; j < cWindow; j++) {
            for (int k = rgiOwner[j]; k >= 0; k = rgiOwner[k]) {
                if (k == i) {
                    rgiOwned.push_back(j);
                    break;
                }
            }
        }
        rgiPopup[i] = rgiOwned[fdp.ConsumeIntegralInRange<size_t>(0, rgiOwned.size() - 1)];
    }
    std::vector<int> &rgiOrder = *prgiOrder;
    rgiOrder.resize(cWindow);
    std::iota(rgiOrder.begin(), rgiOrder.end(), 0);
    // Each place swaps only with itself or a later one, so every index stays in the order exactly
    // once.
    for (int i = 0; i + 1 < cWindow; i++)
        std::swap(rgiOrder[i], rgiOrder[fdp.ConsumeIntegralInRange(i, cWindow - 1)]);

    static const char *const rgszCodePage[] = {"1252", "1251", "65001"};
    std::string sDesktop = fProcesses ? std::string("codepage ") + rgszCodePage[fdp.ConsumeIntegralInRange(0, 2)] + "\n" : "";
    // Lines follow the enumeration order while handles keep the index plus 1, so a line may name
    // an owner that comes further down. An owner of -1 is written as 0, for none.
    for (int i : rgiOrder) {
        sDesktop += "window " + std::to_string(i + 1) + (fdp.ConsumeIntegralInRange(0, 4) ? "" : " hidden") +
                    " exstyle=" + ExStyle(fdp) + " owner=" + std::to_string(rgiOwner[i] + 1) +
                    " popup=" + std::to_string(rgiPopup[i] + 1) + " rect=" + Rect(fdp) + " title=" + Title(fdp);
        if (fProcesses)
            sDesktop += ProcessFacts(fdp);
        sDesktop += "\n";
    }
    return sDesktop;
}

std::string BuildChanges(FuzzedDataProvider &fdp, int cWindow)
{
    std::string sDesktop;
    // Without windows the ranges from 1 to cWindow below would be empty, which FuzzedDataProvider
    // does not accept.
    if (cWindow == 0)
        return sDesktop;
    for (int cChange = fdp.ConsumeIntegralInRange(0, 16); cChange > 0; cChange--) {
        std::string sTrigger = fdp.ConsumeBool()
                                   ? "at " + std::to_string(fdp.ConsumeIntegralInRange(0, 400))
                                   : std::string("before ") + rgszCall[fdp.ConsumeIntegralInRange(0, 7)] +
                                         (fdp.ConsumeBool() ? " " + std::to_string(fdp.ConsumeIntegralInRange(1, cWindow)) : "");
        std::string sWindow = std::to_string(fdp.ConsumeIntegralInRange(1, cWindow));
        std::string sOther = std::to_string(fdp.ConsumeIntegralInRange(0, cWindow));
        std::string sAction;
        switch (fdp.ConsumeIntegralInRange(0, 7)) {
        case 0: sAction = "destroy " + sWindow; break;
        case 1: sAction = "set " + sWindow + " hidden"; break;
        case 2: sAction = "set " + sWindow + " visible"; break;
        case 3: sAction = "set " + sWindow + " exstyle=" + ExStyle(fdp); break;
        case 4: sAction = "set " + sWindow + " title=" + Title(fdp); break;
        // Unlike in BuildWindows, the new owner may be any window, even this one or one it owns,
        // so changes can close an owner chain into a loop; 0 takes the owner away.
        case 5: sAction = "set " + sWindow + " owner=" + sOther; break;
        // A pop-up of 0 is replaced by the window itself, the way BuildWindows writes a window
        // that has no other active pop-up.
        case 6: sAction = "set " + sWindow + " popup=" + (sOther == "0" ? sWindow : sOther); break;
        default: sAction = "set " + sWindow + " rect=" + Rect(fdp); break;
        }
        sDesktop += sTrigger + " " + sAction + "\n";
    }
    return sDesktop;
}

