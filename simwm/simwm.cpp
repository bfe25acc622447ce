// simwm: the window manager's calls that switchlist makes, served over an
// in-memory desktop, with a log of every call and changes to the desktop at
// chosen points of the call sequence.
#include "simwm.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "desktop.h"

namespace {

struct LogEntry {
    SimWmCall call;
    bool fArg;  // whether the call had an index other than the usual one
    int nArg;
    uintptr_t hwnd;
};

SimDesktop desktopCur;
std::vector<LogEntry> rgentryLog;
size_t cCallsMade;
bool fKeepLog = true;
std::vector<SimWmTitleRead> rgtitleRead;
bool fLoaded;

const char szSampleDesktop[] = R"(# The sample desktop: one window of each kind, in enumeration order.
window 0x10 title="Inbox - Mail" rect=0,0,800,600
# The editor's dialog is its last active pop-up and stands for it.
window 0x24 title="Find and Replace" owner=0x20 rect=200,150,560,330
window 0x20 title="report.txt - Editor" popup=0x24 rect=40,40,1000,700
# An owned window with WS_EX_APPWINDOW stands for itself.
window 0x30 title="Print Preview" owner=0x20 exstyle=0x00040000 rect=60,60,900,680
# A tool palette, a hidden window and a window of no size are not offered.
window 0x40 title="Colours" owner=0x20 exstyle=0x00000080 rect=1000,40,1200,400
window 0x50 title="Updater" hidden rect=0,0,300,200
window 0x60 title="Splash" rect=400,300,400,500
# A window whose owner is hidden is offered in its owner's stead.
window 0x74 title="Download complete" owner=0x70 rect=500,400,800,520
window 0x70 title="Download Manager" hidden rect=0,0,600,400
)";

HWND HwndOf(uint32_t hwnd)
{
    return (HWND)(uintptr_t)hwnd;
}

SimWindow *PwindowLive(uintptr_t hwnd)
{
    if (hwnd == 0 || hwnd > UINT32_MAX)
        return nullptr;
    SimWindow *pwindow = PwindowFind(desktopCur, (uint32_t)hwnd);
    return pwindow && !pwindow->fDestroyed ? pwindow : nullptr;
}

SimWindow *PwindowLive(HWND hwnd)
{
    return PwindowLive((uintptr_t)hwnd);
}

// Destroys the window and, as the platform does, every window it owns.
void Destroy(SimWindow *pwindow)
{
    pwindow->fDestroyed = true;
    for (bool fMore = true; fMore;) {
        fMore = false;
        for (SimWindow &window : desktopCur.rgwindow) {
            SimWindow *pwindowOwner = PwindowFind(desktopCur, window.hwndOwner);
            if (!window.fDestroyed && pwindowOwner && pwindowOwner->fDestroyed)
                window.fDestroyed = fMore = true;
        }
    }
}

// Makes one change, refusing what the platform refuses: any change to a
// window that is gone, an owner that would close a cycle, a pop-up the
// window does not own.
void ApplyChange(const SimChange &change)
{
    SimWindow *pwindow = PwindowLive(change.hwnd);
    if (!pwindow)
        return;
    if (change.fDestroy) {
        Destroy(pwindow);
        return;
    }
    const SimWindow &window = change.window;
    if (change.grfAttr & attrVisible)
        pwindow->fVisible = window.fVisible;
    if (change.grfAttr & attrExStyle)
        pwindow->exstyle = window.exstyle;
    if (change.grfAttr & attrRect)
        pwindow->rect = window.rect;
    if (change.grfAttr & attrTitle)
        pwindow->sTitle = window.sTitle;
    uint32_t hwndOwner = window.hwndOwner;
    if ((change.grfAttr & attrOwner) &&
        (hwndOwner == 0 || (PwindowLive(hwndOwner) && hwndOwner != pwindow->hwnd &&
                            !FOwnedBy(desktopCur, hwndOwner, pwindow->hwnd))))
        pwindow->hwndOwner = hwndOwner;
    uint32_t hwndPopup = window.hwndPopup;
    if ((change.grfAttr & attrPopup) &&
        (hwndPopup == pwindow->hwnd ||
         (PwindowLive(hwndPopup) && FOwnedBy(desktopCur, hwndPopup, pwindow->hwnd))))
        pwindow->hwndPopup = hwndPopup;
}

void FireChanges(SimWmCall call, uintptr_t hwnd)
{
    for (SimChange &change : desktopCur.rgchange) {
        bool fDue = change.fAtCount ? change.cCalls == cCallsMade
                                    : change.call == call && (change.hwndCall == 0 || change.hwndCall == hwnd);
        if (fDue && !change.fFired) {
            change.fFired = true;
            ApplyChange(change);
        }
    }
}

bool FReadFile(const std::string &sPath, std::string *psText, std::string *psError)
{
    FILE *pfile = fopen(sPath.c_str(), "rb");
    bool fOk = pfile != nullptr;
    char rgch[65536];
    while (fOk) {
        size_t cch = fread(rgch, 1, sizeof rgch, pfile);
        psText->append(rgch, cch);
        if (cch < sizeof rgch) {
            fOk = !ferror(pfile);
            break;
        }
    }
    if (!fOk)
        *psError = sPath + ": cannot be read: " + strerror(errno);
    if (pfile)
        fclose(pfile);
    return fOk;
}

// Loads the desktop that SIMWM_DESKTOP names, or the sample; a desktop that
// cannot be served ends the process before the program's first query.
void LoadDesktopOfEnvironment()
{
    const char *szPath = getenv("SIMWM_DESKTOP");
    std::string sError;
    bool fOk = szPath ? SimWm_LoadFile(szPath, &sError)
                      : SimWm_LoadText(szSampleDesktop, "sample desktop", &sError);
    if (!fOk) {
        fprintf(stderr, "simwm: %s\n", sError.c_str());
        exit(2);
    }
}

// Every call starts here: the desktop is loaded on first use, due changes
// are made, and the call is logged.
void BeginCall(SimWmCall call, uintptr_t hwnd, bool fArg = false, int nArg = 0)
{
    static bool fStarted;
    if (!fStarted) {
        // On Windows a write to a closed pipe fails instead of ending the
        // process; the program handles that failure, so it must see it here.
        signal(SIGPIPE, SIG_IGN);
        fStarted = true;
    }
    if (!fLoaded)
        LoadDesktopOfEnvironment();
    if (!desktopCur.rgchange.empty())
        FireChanges(call, hwnd);
    cCallsMade++;
    if (fKeepLog)
        rgentryLog.push_back(LogEntry{call, fArg, nArg, hwnd});
}

void BeginCall(SimWmCall call, HWND hwnd, bool fArg = false, int nArg = 0)
{
    BeginCall(call, (uintptr_t)hwnd, fArg, nArg);
}

}  // namespace

// Serves the desktop from now on, with an empty log.
static void ServeDesktop(SimDesktop &&desktop)
{
    desktopCur = std::move(desktop);
    fKeepLog = true;
    fLoaded = true;
    SimWm_ClearLog();
}

void SimWm_Reset()
{
    ServeDesktop(SimDesktop());
}

bool SimWm_LoadText(const std::string &sText, const std::string &sName, std::string *psError)
{
    SimDesktop desktop;
    if (!FParseDesktop(sText, sName, &desktop, psError))
        return false;
    ServeDesktop(std::move(desktop));
    return true;
}

bool SimWm_LoadFile(const std::string &sPath, std::string *psError)
{
    std::string sText;
    return FReadFile(sPath, &sText, psError) && SimWm_LoadText(sText, sPath, psError);
}

const char *SimWm_SampleDesktop()
{
    return szSampleDesktop;
}

HWND SimWm_Hwnd(uint32_t hwnd)
{
    return HwndOf(hwnd);
}

std::vector<std::string> SimWm_Log()
{
    std::vector<std::string> rgsLog;
    for (const LogEntry &entry : rgentryLog) {
        char sz[64];
        const char *szName = rgszCallNames[entry.call];
        if (entry.call == callEnumWindows || entry.call == callIsRectEmpty)
            snprintf(sz, sizeof sz, "%s", szName);
        else if (entry.hwnd == 0)
            snprintf(sz, sizeof sz, "%s 0", szName);
        else
            snprintf(sz, sizeof sz, "%s 0x%jx", szName, (uintmax_t)entry.hwnd);
        rgsLog.push_back(sz);
        if (entry.fArg)
            rgsLog.back() += " " + std::to_string(entry.nArg);
    }
    return rgsLog;
}

size_t SimWm_CallCount()
{
    return cCallsMade;
}

void SimWm_ClearLog()
{
    rgentryLog.clear();
    rgtitleRead.clear();
    cCallsMade = 0;
}

void SimWm_KeepLog(bool fKeep)
{
    fKeepLog = fKeep;
}

std::vector<SimWmTitleRead> SimWm_TitlesRead()
{
    return rgtitleRead;
}

extern "C" {

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    BeginCall(callEnumWindows, (uintptr_t)0);
    std::vector<uint32_t> rghwnd;
    for (const SimWindow &window : desktopCur.rgwindow) {
        if (!window.fDestroyed)
            rghwnd.push_back(window.hwnd);
    }
    for (uint32_t hwnd : rghwnd) {
        // A window destroyed during the enumeration is no longer offered.
        if (PwindowLive(hwnd) && lpEnumFunc && !lpEnumFunc(HwndOf(hwnd), lParam))
            return FALSE;
    }
    return TRUE;
}

int GetWindowTextA(HWND hwnd, LPSTR lpString, int nMaxCount)
{
    BeginCall(callGetWindowTextA, hwnd);
    const SimWindow *pwindow = PwindowLive(hwnd);
    if (!pwindow || !lpString || nMaxCount <= 0) {
        if (fKeepLog)
            rgtitleRead.push_back(SimWmTitleRead{hwnd, false, ""});
        return 0;
    }
    size_t cch = pwindow->sTitle.size();
    if (cch > (size_t)nMaxCount - 1)
        cch = (size_t)nMaxCount - 1;
    memcpy(lpString, pwindow->sTitle.data(), cch);
    lpString[cch] = '\0';
    if (fKeepLog)
        rgtitleRead.push_back(SimWmTitleRead{hwnd, true, std::string(lpString, cch)});
    return (int)cch;
}

BOOL IsWindowVisible(HWND hwnd)
{
    BeginCall(callIsWindowVisible, hwnd);
    const SimWindow *pwindow = PwindowLive(hwnd);
    return pwindow && pwindow->fVisible;
}

LONG GetWindowLongA(HWND hwnd, int nIndex)
{
    BeginCall(callGetWindowLongA, hwnd, nIndex != GWL_EXSTYLE, nIndex);
    const SimWindow *pwindow = PwindowLive(hwnd);
    return pwindow && nIndex == GWL_EXSTYLE ? (LONG)pwindow->exstyle : 0;
}

HWND GetWindow(HWND hwnd, UINT uCmd)
{
    BeginCall(callGetWindow, hwnd, uCmd != GW_OWNER, (int)uCmd);
    const SimWindow *pwindow = PwindowLive(hwnd);
    return pwindow && uCmd == GW_OWNER ? HwndOf(pwindow->hwndOwner) : nullptr;
}

BOOL GetWindowRect(HWND hwnd, LPRECT lpRect)
{
    BeginCall(callGetWindowRect, hwnd);
    const SimWindow *pwindow = PwindowLive(hwnd);
    if (!pwindow || !lpRect)
        return FALSE;
    *lpRect = pwindow->rect;
    return TRUE;
}

BOOL IsRectEmpty(const RECT *lprc)
{
    BeginCall(callIsRectEmpty, (uintptr_t)0);
    return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

HWND GetLastActivePopup(HWND hwnd)
{
    BeginCall(callGetLastActivePopup, hwnd);
    const SimWindow *pwindow = PwindowLive(hwnd);
    // As under Wine, a handle that is no window's answers itself.
    if (!pwindow)
        return hwnd;
    // A pop-up that is gone or no longer owned by the window leaves the
    // window as its own last active pop-up.
    uint32_t hwndPopup = pwindow->hwndPopup;
    if (hwndPopup != pwindow->hwnd && PwindowLive(hwndPopup) &&
        FOwnedBy(desktopCur, hwndPopup, pwindow->hwnd))
        return HwndOf(hwndPopup);
    return HwndOf(pwindow->hwnd);
}

}  // extern "C"
