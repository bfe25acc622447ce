// simwm: the window manager's calls that switchlist and switchwhy make,
// served over an in-memory desktop, with a log of every call and changes to
// the desktop at chosen points of the call sequence.
#include "simwm.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "codepage.h"
#include "desktop.h"
#include "dwmapi.h"
#include "served.h"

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
bool fFromEnvironment;
bool fCallChanges;  // whether the desktop has changes made at a call
// The processes opened and not yet closed: a handle is 1 + its index here.
std::vector<uint32_t> rgpidOpen;
const uint32_t pidClosed = UINT32_MAX;
// The desktop window's handle, as Windows' desktop usually has it.
const uint32_t hwndDesktop = 0x00010010;

const char szSampleDesktop[] = R"(# The sample desktop: one window of each kind, in enumeration order.
# A mail app that is suspended, and so cloaked by the shell.
window 0x10 title="Inbox - Mail" rect=0,0,800,600 class="MailFrame" pid=1204 process="mail.exe" cloaked=shell
# The editor's dialog is its last active pop-up and stands for it.
window 0x24 title="Find and Replace" owner=0x20 rect=200,150,560,330 class="#32770" pid=2210 process="editor.exe"
window 0x20 title="report.txt - Editor" popup=0x24 rect=40,40,1000,700 class="EditorFrame" pid=2210 process="editor.exe"
# An owned window with WS_EX_APPWINDOW stands for itself; it is maximized.
window 0x30 title="Print Preview" owner=0x20 exstyle=0x00040000 rect=-8,-8,1928,1048 show=maximized class="PreviewFrame" pid=2210 process="editor.exe"
# A tool palette, a hidden window and a window of no size are not offered;
# the updater runs elevated, so its process cannot be opened.
window 0x40 title="Colours" owner=0x20 exstyle=0x00000080 rect=1000,40,1200,400 class="ToolPalette" pid=2210 process="editor.exe"
window 0x50 title="Updater" hidden rect=0,0,300,200 class="UpdaterWindow" pid=3012
window 0x60 title="Splash" rect=400,300,400,500 class="SplashWindow" pid=3340 process="launcher.exe"
# A window whose owner is hidden is offered in its owner's stead.
window 0x74 title="Download complete" owner=0x70 rect=500,400,800,520 class="#32770" pid=4100 process="downloads.exe"
window 0x70 title="Download Manager" hidden rect=0,0,600,400 class="DownloadFrame" pid=4100 process="downloads.exe"
# The editor's dialog is the foreground window.
foreground 0x24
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

// Destroys the window and, as the platform does, every window it owns and
// its child windows.
// Whether the window is owned, or is a child, of one of the windows going
// or destroyed by the destroy under way.
bool FTakenBy(const SimWindow &window, bool (*pfnTaking)(const SimWindow &))
{
    const SimWindow *pwindowOwner = PwindowFind(desktopCur, window.hwndOwner ? window.hwndOwner : window.hwndParent);
    return pwindowOwner && pfnTaking(*pwindowOwner);
}

// Destroyed at once, with the windows it owns and its child windows, as
// the platform destroys them; or, on a desktop whose destroys take time
// (destroytime), hidden at once, the others with it, and destroyed when
// that time is up (DestroyDue).
void Destroy(SimWindow *pwindow)
{
    if (pwindow->fGoing)
        return;
    if (desktopCur.msDestroy > 0) {
        uint64_t msGone = SimWm_Milliseconds() + desktopCur.msDestroy;
        pwindow->fGoing = true;
        for (bool fMore = true; fMore;) {
            fMore = false;
            for (SimWindow &window : desktopCur.rgwindow) {
                if (!window.fDestroyed && !window.fGoing && FTakenBy(window, [](const SimWindow &w) { return w.fGoing; }))
                    window.fGoing = fMore = true;
            }
        }
        for (SimWindow &window : desktopCur.rgwindow) {
            if (!window.fGoing || window.msGone)
                continue;
            window.msGone = msGone;
            if (window.fVisible && !window.hwndParent)
                SendWinEvent(weventHide, window.hwnd);
            window.fVisible = false;
        }
        return;
    }
    pwindow->fDestroyed = true;
    SendWinEvent(weventDestroy, pwindow->hwnd);
    for (bool fMore = true; fMore;) {
        fMore = false;
        for (SimWindow &window : desktopCur.rgwindow) {
            if (!window.fDestroyed && FTakenBy(window, [](const SimWindow &w) { return w.fDestroyed; })) {
                window.fDestroyed = fMore = true;
                SendWinEvent(weventDestroy, window.hwnd);
            }
        }
    }
}

// Makes the window a change describes, at the top of the z-order, as the
// platform does: owned by a live window or none, its own last active
// pop-up; refused when its handle is a window's, live or gone.
void Create(const SimChange &change)
{
    const SimWindow *pwindowParent = PwindowLive(change.window.hwndParent);
    if (PwindowFind(desktopCur, change.hwnd) || (change.window.hwndParent && (!pwindowParent || pwindowParent->hwndParent)))
        return;
    SimWindow window = change.window;
    if (!(change.grfAttr & attrVisible))
        window.fVisible = true;
    if (!PwindowLive(window.hwndOwner) || window.hwndParent || PwindowLive(window.hwndOwner)->hwndParent)
        window.hwndOwner = 0;
    window.hwndPopup = window.hwnd;
    if (window.fProcess)
        desktopCur.mpPidProcess.emplace(window.pid, window.wsProcess);
    desktopCur.rgwindow.insert(desktopCur.rgwindow.begin(), window);
    IndexWindows(&desktopCur);
    SendWinEvent(weventCreate, window.hwnd);
    if (window.fVisible)
        SendWinEvent(weventShow, window.hwnd);
}

// Makes the window the foreground window, as the platform does: its owner
// family (owned windows stay above their owners) goes to the top of the
// z-order, it and the windows it owns first, and it becomes the last active
// pop-up of itself and of each of its owners.
void Activate(SimWindow *pwindow)
{
    uint32_t hwnd = pwindow->hwnd, hwndRoot = hwnd;
    for (const SimWindow *pwindowUp = pwindow; pwindowUp; pwindowUp = PwindowLive(pwindowUp->hwndOwner))
        hwndRoot = pwindowUp->hwnd;
    // Each window's place, worked out before any moves: 0 for the window
    // and those it owns, 1 for the rest of its family, 2 for the others.
    std::unordered_map<uint32_t, int> mpHwndRank;
    for (const SimWindow &window : desktopCur.rgwindow) {
        bool fMine = window.hwnd == hwnd || FOwnedBy(desktopCur, window.hwnd, hwnd);
        bool fFamily = window.hwnd == hwndRoot || FOwnedBy(desktopCur, window.hwnd, hwndRoot);
        mpHwndRank[window.hwnd] = fMine ? 0 : fFamily ? 1 : 2;
    }
    std::stable_sort(desktopCur.rgwindow.begin(), desktopCur.rgwindow.end(),
                     [&](const SimWindow &window1, const SimWindow &window2) {
                         return mpHwndRank[window1.hwnd] < mpHwndRank[window2.hwnd];
                     });
    IndexWindows(&desktopCur);
    for (SimWindow *pwindowUp = PwindowLive(hwnd); pwindowUp; pwindowUp = PwindowLive(pwindowUp->hwndOwner))
        pwindowUp->hwndPopup = hwnd;
    desktopCur.hwndForeground = hwnd;
    SendWinEvent(weventForeground, hwnd);
    SendWinEvent(weventFocus, hwnd);
}

// Sets the attributes a change names, refusing what the platform refuses:
// an owner that would close a cycle, or is being destroyed (whose owned
// windows were taken when its destroy began), a pop-up the window does not
// own.
void Set(SimWindow *pwindow, const SimChange &change)
{
    const SimWindow &window = change.window;
    uint32_t hwnd = pwindow->hwnd;
    if ((change.grfAttr & attrVisible) && pwindow->fVisible != window.fVisible)
        SendWinEvent(window.fVisible ? weventShow : weventHide, hwnd);
    if (change.grfAttr & attrVisible) {
        pwindow->fVisible = window.fVisible;
        pwindow->fHiddenWithOwner = window.fHiddenWithOwner;
    }
    if (change.grfAttr & attrExStyle)
        pwindow->exstyle = window.exstyle;
    if (change.grfAttr & attrRect) {
        pwindow->rect = window.rect;
        SendWinEvent(weventLocationChange, hwnd);
    }
    if (change.grfAttr & (attrTitle | attrAnsiTitle)) {
        pwindow->wsTitle = change.grfAttr & attrTitle ? window.wsTitle : pwindow->wsTitle;
        pwindow->fAnsiTitle = window.fAnsiTitle;
        pwindow->sAnsiTitle = window.sAnsiTitle;
        SendWinEvent(weventNameChange, hwnd);
    }
    if (change.grfAttr & attrClass)
        pwindow->wsClass = window.wsClass;
    if (change.grfAttr & attrShow)
        pwindow->style = window.style;
    if (change.grfAttr & attrMonitor) {
        pwindow->fMonitorGiven = window.fMonitorGiven;
        pwindow->wsMonitor = window.wsMonitor;
    }
    if (change.grfAttr & attrDesktop)
        pwindow->sDesktop = window.sDesktop;
    if (change.grfAttr & attrNormal) {
        pwindow->fNormalGiven = window.fNormalGiven;
        pwindow->rectNormal = window.rectNormal;
    }
    if (change.grfAttr & attrCloaked) {
        bool fWasCloaked = pwindow->fCloakKnown && pwindow->dwCloaked;
        pwindow->fCloakKnown = window.fCloakKnown;
        pwindow->dwCloaked = window.dwCloaked;
        bool fCloaked = pwindow->fCloakKnown && pwindow->dwCloaked;
        if (fCloaked != fWasCloaked)
            SendWinEvent(fCloaked ? weventCloaked : weventUncloaked, hwnd);
    }
    uint32_t hwndOwner = window.hwndOwner;
    const SimWindow *pwindowOwner = PwindowLive(hwndOwner);
    if ((change.grfAttr & attrOwner) && !pwindow->hwndParent &&
        (hwndOwner == 0 ||
         (pwindowOwner && !pwindowOwner->fGoing && !pwindowOwner->hwndParent && hwndOwner != hwnd && !FOwnedBy(desktopCur, hwndOwner, hwnd))))
        pwindow->hwndOwner = hwndOwner;
    uint32_t hwndPopup = window.hwndPopup;
    if ((change.grfAttr & attrPopup) &&
        (hwndPopup == hwnd || (PwindowLive(hwndPopup) && FOwnedBy(desktopCur, hwndPopup, hwnd))))
        pwindow->hwndPopup = hwndPopup;
}

}  // namespace

uint64_t MsNextOwnChange()
{
    uint64_t msNext = desktopCur.hwndForegroundLate ? desktopCur.msForegroundLate : UINT64_MAX;
    for (const SimWindow &window : desktopCur.rgwindow) {
        if (window.fGoing && !window.fDestroyed)
            msNext = std::min(msNext, window.msGone);
    }
    return msNext;
}

void OwnChangesDue(uint64_t msNow)
{
    if (desktopCur.hwndForegroundLate && desktopCur.msForegroundLate <= msNow) {
        SimWindow *pwindow = PwindowLive(desktopCur.hwndForegroundLate);
        desktopCur.hwndForegroundLate = 0;
        if (pwindow && !pwindow->fGoing)
            Activate(pwindow);
    }
    bool fSome = false;
    for (SimWindow &window : desktopCur.rgwindow) {
        if (window.fGoing && !window.fDestroyed && window.msGone <= msNow) {
            window.fDestroyed = fSome = true;
            SendWinEvent(weventDestroy, window.hwnd);
        }
    }
    for (bool fMore = fSome; fMore;) {
        fMore = false;
        for (SimWindow &window : desktopCur.rgwindow) {
            if (!window.fDestroyed && FTakenBy(window, [](const SimWindow &w) { return w.fDestroyed; })) {
                window.fDestroyed = fMore = true;
                SendWinEvent(weventDestroy, window.hwnd);
            }
        }
    }
}

// Makes one change, refusing what the platform refuses: any change to a
// window that is gone, and what Set refuses.
void ApplyChange(const SimChange &change)
{
    if (change.action == actionCtrl) {
        SendConsoleCtrl(change.dwCtrl);
        return;
    }
    if (change.action == actionCreate) {
        Create(change);
        return;
    }
    SimWindow *pwindow = PwindowLive(change.hwnd);
    if (!pwindow || pwindow->fGoing)
        return;
    if (change.action == actionDestroy)
        Destroy(pwindow);
    else if (change.action == actionFocus)
        SendWinEvent(weventFocus, pwindow->hwnd);
    else if (change.action == actionAnnounce)
        SendWinEvent(weventForeground, pwindow->hwnd);
    else if (change.action == actionActivate && !pwindow->hwndParent)
        Activate(pwindow);
    else if (change.action == actionSet)
        Set(pwindow, change);
}

std::vector<SimChange> *PrgchangeOfDesktop()
{
    return &desktopCur.rgchange;
}

std::u16string UserLocaleOfDesktop()
{
    EnsureStarted();
    return desktopCur.wzUserLocale;
}

unsigned GrfWinEventsOfDesktop()
{
    return desktopCur.grfWinEvents;
}

const SimClockStart &ClockStartOfDesktop()
{
    return desktopCur.clockStart;
}

namespace {

void FireChanges(SimWmCall call, uintptr_t hwnd)
{
    for (SimChange &change : desktopCur.rgchange) {
        bool fDue = change.when == whenCount ? change.cCalls == cCallsMade
                    : change.when == whenCall ? change.call == call && (change.hwndCall == 0 || change.hwndCall == hwnd)
                                              : false;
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
    fFromEnvironment = true;
}

}  // namespace

void EnsureProcessStarted()
{
    static bool fStarted;
    if (!fStarted) {
        // On Windows a write to a closed pipe fails instead of ending the
        // process; the program handles that failure, so it must see it here.
        signal(SIGPIPE, SIG_IGN);
        fStarted = true;
    }
}

// Every call about the desktop starts here: it is loaded on first use.
void EnsureStarted()
{
    EnsureProcessStarted();
    if (!fLoaded)
        LoadDesktopOfEnvironment();
}

namespace {

// Every query starts here: once started, due changes are made and the call
// is logged.
void BeginCall(SimWmCall call, uintptr_t hwnd, bool fArg = false, int nArg = 0)
{
    EnsureStarted();
    if (fCallChanges)
        FireChanges(call, hwnd);
    cCallsMade++;
    if (fKeepLog)
        rgentryLog.push_back(LogEntry{call, fArg, nArg, hwnd});
    TakeQueryTime(desktopCur.usQuery);
}

void BeginCall(SimWmCall call, HWND hwnd, bool fArg = false, int nArg = 0)
{
    BeginCall(call, (uintptr_t)hwnd, fArg, nArg);
}

// The calls about a process, which the log names by the process's id.
bool FProcessCall(SimWmCall call)
{
    return call == callOpenProcess || call == callQueryFullProcessImageNameA || call == callQueryFullProcessImageNameW ||
           call == callCloseHandle;
}

// The process that an open handle stands for, or pidClosed.
uint32_t PidOfHandle(HANDLE h)
{
    uintptr_t i = (uintptr_t)h - 1;
    return i < rgpidOpen.size() ? rgpidOpen[i] : pidClosed;
}

// Copies s into the caller's buffer of cch units, cut and terminated as the
// window manager's text queries do; the length copied.
template <class CH>
int CopyText(const std::basic_string<CH> &s, CH *lpString, int cch)
{
    size_t cchCopy = std::min(s.size(), (size_t)cch - 1);
    memcpy(lpString, s.data(), cchCopy * sizeof(CH));
    lpString[cchCopy] = 0;
    return (int)cchCopy;
}

// Text as an ANSI query gives it: in the desktop's code page, as much as
// fits in cb bytes with the terminating zero.
int CopyAnsiText(const std::u16string &ws, LPSTR lpString, int cb)
{
    return CopyText(BytesOfWide(desktopCur.cp, ws, (size_t)cb - 1), lpString, cb);
}

// The window's title as GetWindowTextA gives it: made from the title, or as
// the desktop gives it.
int CopyAnsiTitle(const SimWindow &window, LPSTR lpString, int cb)
{
    return window.fAnsiTitle ? CopyText(window.sAnsiTitle, lpString, cb) : CopyAnsiText(window.wsTitle, lpString, cb);
}

}  // namespace

SimDesktop &DesktopServed()
{
    EnsureStarted();
    return desktopCur;
}

void BeginQuery(SimWmCall call, uintptr_t hwnd)
{
    BeginCall(call, hwnd);
}

SimWindow *PwindowLiveOf(uintptr_t hwnd)
{
    return PwindowLive(hwnd);
}

// Serves the desktop from now on, with an empty log.
static void ServeDesktop(SimDesktop &&desktop)
{
    desktopCur = std::move(desktop);
    fCallChanges = std::any_of(desktopCur.rgchange.begin(), desktopCur.rgchange.end(),
                               [](const SimChange &change) { return change.when != whenTime; });
    rgpidOpen.clear();
    fKeepLog = true;
    fLoaded = true;
    fFromEnvironment = false;
    ResetConsole();
    ResetTimeline();
    ResetTextCalls();
    ResetComObjects();
    SimWm_ClearLog();
}

bool FSetByTest()
{
    return fLoaded && !fFromEnvironment;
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

bool SimWm_FGoing(HWND hwnd)
{
    const SimWindow *pwindow = PwindowLive(hwnd);
    return pwindow && pwindow->fGoing;
}

std::vector<std::string> SimWm_Log()
{
    std::vector<std::string> rgsLog;
    for (const LogEntry &entry : rgentryLog) {
        char sz[64];
        const char *szName = rgszCallNames[entry.call];
        if (entry.call == callEnumWindows || entry.call == callIsRectEmpty)
            snprintf(sz, sizeof sz, "%s", szName);
        else if (FProcessCall(entry.call))
            snprintf(sz, sizeof sz, "%s %ju", szName, (uintmax_t)entry.hwnd);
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

size_t SimWm_OpenHandleCount()
{
    return (size_t)std::count_if(rgpidOpen.begin(), rgpidOpen.end(), [](uint32_t pid) { return pid != pidClosed; }) +
           CEventsOpen();
}

extern "C" {

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    BeginCall(callEnumWindows, (uintptr_t)0);
    std::vector<uint32_t> rghwnd;
    for (const SimWindow &window : desktopCur.rgwindow) {
        if (!window.fDestroyed && !window.hwndParent)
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
        // Wine was seen to leave bytes of no meaning in the buffer of a
        // window gone: only the length returned says what holds.
        if (lpString && nMaxCount > 0)
            snprintf(lpString, (size_t)nMaxCount, "?v?v");
        return 0;
    }
    int cch = CopyAnsiTitle(*pwindow, lpString, nMaxCount);
    if (fKeepLog)
        rgtitleRead.push_back(SimWmTitleRead{hwnd, true, std::string(lpString, (size_t)cch)});
    return cch;
}

int GetWindowTextLengthW(HWND hwnd)
{
    BeginCall(callGetWindowTextLengthW, hwnd);
    const SimWindow *pwindow = PwindowLive(hwnd);
    return pwindow ? (int)pwindow->wsTitle.size() : 0;
}

int GetWindowTextW(HWND hwnd, LPWSTR lpString, int nMaxCount)
{
    BeginCall(callGetWindowTextW, hwnd);
    const SimWindow *pwindow = PwindowLive(hwnd);
    if (!pwindow || !lpString || nMaxCount <= 0)
        return 0;
    return CopyText(pwindow->wsTitle, lpString, nMaxCount);
}

BOOL IsWindowVisible(HWND hwnd)
{
    BeginCall(callIsWindowVisible, hwnd);
    const SimWindow *pwindow = PwindowLive(hwnd);
    return pwindow && pwindow->fVisible;
}

// The extended style, or the style: the show state, and WS_VISIBLE.
LONG GetWindowLongA(HWND hwnd, int nIndex)
{
    BeginCall(callGetWindowLongA, hwnd, nIndex != GWL_EXSTYLE, nIndex);
    const SimWindow *pwindow = PwindowLive(hwnd);
    if (!pwindow || (nIndex != GWL_EXSTYLE && nIndex != GWL_STYLE))
        return 0;
    return nIndex == GWL_EXSTYLE ? (LONG)pwindow->exstyle : (LONG)(pwindow->style | (pwindow->fVisible ? WS_VISIBLE : 0));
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

// A top-level window's parent is the desktop window, whose handle is the
// one Windows gives it; a child window's root is its top-level window.
HWND GetAncestor(HWND hwnd, UINT gaFlags)
{
    BeginCall(callGetAncestor, hwnd, gaFlags != GA_ROOT, (int)gaFlags);
    const SimWindow *pwindow = PwindowLive(hwnd);
    if (!pwindow || (gaFlags != GA_PARENT && gaFlags != GA_ROOT))
        return nullptr;
    if (gaFlags == GA_PARENT)
        return pwindow->hwndParent ? HwndOf(pwindow->hwndParent) : GetDesktopWindow();
    return HwndOf(pwindow->hwndParent ? pwindow->hwndParent : pwindow->hwnd);
}

HWND GetDesktopWindow(void)
{
    return HwndOf(hwndDesktop);
}

// As the platform lets a program take the foreground: unless the desktop
// locks it (a program in the background), the top-level window is
// activated, at once or as late as the desktop's foregrounddelay says;
// refused, nothing changes and the result is FALSE.
BOOL SetForegroundWindow(HWND hwnd)
{
    BeginCall(callSetForegroundWindow, hwnd);
    SimWindow *pwindow = PwindowLive(hwnd);
    if (!pwindow || pwindow->hwndParent || pwindow->fGoing) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (desktopCur.fForegroundLocked)
        return FALSE;
    if (desktopCur.msForegroundDelay > 0) {
        desktopCur.hwndForegroundLate = pwindow->hwnd;
        desktopCur.msForegroundLate = SimWm_Milliseconds() + desktopCur.msForegroundDelay;
        return TRUE;
    }
    Activate(pwindow);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    BeginCall(callIsWindow, hwnd);
    return PwindowLive(hwnd) != nullptr;
}

int GetClassNameA(HWND hwnd, LPSTR lpClassName, int nMaxCount)
{
    BeginCall(callGetClassNameA, hwnd);
    const SimWindow *pwindow = PwindowLive(hwnd);
    return pwindow && lpClassName && nMaxCount > 0 ? CopyAnsiText(pwindow->wsClass, lpClassName, nMaxCount) : 0;
}

int GetClassNameW(HWND hwnd, LPWSTR lpClassName, int nMaxCount)
{
    BeginCall(callGetClassNameW, hwnd);
    const SimWindow *pwindow = PwindowLive(hwnd);
    return pwindow && lpClassName && nMaxCount > 0 ? CopyText(pwindow->wsClass, lpClassName, nMaxCount) : 0;
}

// Every window's thread is thread 1; a window that is gone has none, and its
// process id is left unwritten.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD lpdwProcessId)
{
    BeginCall(callGetWindowThreadProcessId, hwnd);
    const SimWindow *pwindow = PwindowLive(hwnd);
    if (!pwindow)
        return 0;
    if (lpdwProcessId)
        *lpdwProcessId = pwindow->pid;
    return 1;
}

// Opens the processes whose image the desktop names; the others are closed
// to the caller, as an elevated process is.
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId)
{
    (void)dwDesiredAccess;
    (void)bInheritHandle;
    BeginCall(callOpenProcess, (uintptr_t)dwProcessId);
    if (!desktopCur.mpPidProcess.count(dwProcessId))
        return nullptr;
    rgpidOpen.push_back(dwProcessId);
    return (HANDLE)(uintptr_t)rgpidOpen.size();
}

}  // extern "C"

// The image's name as the desktop gives it, in the query's form; FALSE when
// the buffer of *lpdwSize units cannot hold it and its terminating zero.
template <class CH>
static BOOL FQueryImageName(SimWmCall call, HANDLE hProcess, CH *lpExeName, PDWORD lpdwSize,
                            std::basic_string<CH> (*pfnForm)(const std::u16string &))
{
    uint32_t pid = PidOfHandle(hProcess);
    BeginCall(call, (uintptr_t)(pid == pidClosed ? 0 : pid));
    auto it = desktopCur.mpPidProcess.find(pid);
    if (pid == pidClosed || it == desktopCur.mpPidProcess.end() || !lpExeName || !lpdwSize)
        return FALSE;
    std::basic_string<CH> sName = pfnForm(it->second);
    if (*lpdwSize <= sName.size())
        return FALSE;
    *lpdwSize = (DWORD)CopyText(sName, lpExeName, (int)sName.size() + 1);
    return TRUE;
}

static std::string AnsiForm(const std::u16string &ws)
{
    return BytesOfWide(desktopCur.cp, ws);
}

static std::u16string WideForm(const std::u16string &ws)
{
    return ws;
}

extern "C" {

BOOL QueryFullProcessImageNameA(HANDLE hProcess, DWORD dwFlags, LPSTR lpExeName, PDWORD lpdwSize)
{
    (void)dwFlags;
    return FQueryImageName(callQueryFullProcessImageNameA, hProcess, lpExeName, lpdwSize, AnsiForm);
}

BOOL QueryFullProcessImageNameW(HANDLE hProcess, DWORD dwFlags, LPWSTR lpExeName, PDWORD lpdwSize)
{
    (void)dwFlags;
    return FQueryImageName(callQueryFullProcessImageNameW, hProcess, lpExeName, lpdwSize, WideForm);
}

BOOL CloseHandle(HANDLE hObject)
{
    if (FCloseEvent(hObject))
        return TRUE;
    uint32_t pid = PidOfHandle(hObject);
    BeginCall(callCloseHandle, (uintptr_t)(pid == pidClosed ? 0 : pid));
    if (pid == pidClosed)
        return FALSE;
    rgpidOpen[(uintptr_t)hObject - 1] = pidClosed;
    return TRUE;
}

// The calling thread's last error: what SetLastError left, or the last
// failure of a conversion or of the console.
static DWORD dwLastError;

DWORD GetLastError(void)
{
    return dwLastError;
}

void SetLastError(DWORD dwErrCode)
{
    dwLastError = dwErrCode;
}

// The words of the system's message table for the errors a write of the
// programs' output meets, as Windows has them in English (one of them in
// two lines, with inserts left as they are); no words for any other error.
DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                     DWORD nSize, va_list *Arguments)
{
    (void)lpSource, (void)dwLanguageId, (void)Arguments;
    static const struct {
        DWORD dwError;
        const char16_t *wzWords;
    } rgmessage[] = {
        {ERROR_ACCESS_DENIED, u"Access is denied.\r\n"},
        {ERROR_INVALID_HANDLE, u"The handle is invalid.\r\n"},
        {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory resources are available to process this command.\r\n"},
        {ERROR_WRITE_FAULT, u"The system cannot write to the specified device.\r\n"},
        {ERROR_WRONG_DISK, u"The wrong diskette is in the drive.\r\nInsert %2 (Volume Serial Number: %3) into drive %1.\r\n"},
        {ERROR_HANDLE_DISK_FULL, u"The disk is full.\r\n"},
        {ERROR_BROKEN_PIPE, u"The pipe has been ended.\r\n"},
        {ERROR_DISK_FULL, u"There is not enough space on the disk.\r\n"},
        {ERROR_NO_DATA, u"The pipe is being closed.\r\n"},
        {ERROR_PIPE_NOT_CONNECTED, u"No process is on the other end of the pipe.\r\n"},
    };
    for (const auto &message : rgmessage) {
        std::u16string ws = message.wzWords;
        if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) || message.dwError != dwMessageId)
            continue;
        if (!lpBuffer || nSize <= ws.size()) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        return (DWORD)CopyText(ws, lpBuffer, (int)nSize);
    }
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
}

UINT GetACP(void)
{
    EnsureStarted();
    return desktopCur.cp;
}

}  // extern "C"

// The code page that a conversion names.
static uint32_t CpOf(UINT CodePage)
{
    return CodePage == CP_ACP ? desktopCur.cp : CodePage;
}

// Copies the converted text to the caller, as the conversions do: with a
// count of 0 its length; with room too small, 0 and
// ERROR_INSUFFICIENT_BUFFER. cchIn was -1: the text and its length hold the
// terminating zero.
template <class CH>
static int CchConverted(const std::basic_string<CH> &s, CH *pchOut, int cchOut)
{
    if (cchOut == 0)
        return (int)s.size();
    if (cchOut < (int)s.size() || !pchOut) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(s.begin(), s.end(), pchOut);
    return (int)s.size();
}

extern "C" {

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar)
{
    (void)dwFlags;
    EnsureStarted();
    if (!FTextLength(cbMultiByte)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t cb = cbMultiByte < 0 ? strlen(lpMultiByteStr) + 1 : (size_t)cbMultiByte;
    return CchConverted(WideOfBytes(CpOf(CodePage), std::string(lpMultiByteStr, cb)), lpWideCharStr, cchWideChar);
}

// simwm's code pages make no best fit, so WC_NO_BEST_FIT_CHARS changes
// nothing, and a character a code page lacks is '?' whatever lpDefaultChar.
// For UTF-8 the flags must be 0 or WC_ERR_INVALID_CHARS, as the
// documentation says: any other fails with ERROR_INVALID_FLAGS.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCCH lpDefaultChar, BOOL *lpUsedDefaultChar)
{
    (void)lpDefaultChar;
    EnsureStarted();
    if (CpOf(CodePage) == CP_UTF8 && (dwFlags & ~(DWORD)WC_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (!FTextLength(cchWideChar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t cch = 0;
    if (cchWideChar >= 0)
        cch = (size_t)cchWideChar;
    else
        while (lpWideCharStr[cch++]) {}
    std::u16string ws(lpWideCharStr, cch);
    std::string s = BytesOfWide(CpOf(CodePage), ws);
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = WideOfBytes(CpOf(CodePage), s) != ws;
    return CchConverted(s, lpMultiByteStr, cbMultiByte);
}

HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD dwAttribute, PVOID pvAttribute, DWORD cbAttribute)
{
    const HRESULT hrInvalidArg = (HRESULT)0x80070057u;
    BeginCall(callDwmGetWindowAttribute, hwnd, dwAttribute != DWMWA_CLOAKED, (int)dwAttribute);
    const SimWindow *pwindow = PwindowLive(hwnd);
    if (!pwindow || dwAttribute != DWMWA_CLOAKED || !pvAttribute || cbAttribute != sizeof(DWORD) ||
        !pwindow->fCloakKnown)
        return hrInvalidArg;
    DWORD dwCloaked = pwindow->dwCloaked;
    memcpy(pvAttribute, &dwCloaked, sizeof dwCloaked);
    return S_OK;
}

}  // extern "C"
