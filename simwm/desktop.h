// The in-memory desktop that simwm serves, and the reader of desktop files.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "windows.h"

// The calls that simwm serves, as the log records them.
enum SimWmCall {
    callEnumWindows,
    callGetWindowTextA,
    callIsWindowVisible,
    callGetWindowLongA,
    callGetWindow,
    callGetWindowRect,
    callIsRectEmpty,
    callGetLastActivePopup,
    callGetClassNameA,
    callGetWindowThreadProcessId,
    callOpenProcess,
    callQueryFullProcessImageNameA,
    callCloseHandle,
    callDwmGetWindowAttribute,
    callGetWindowTextW,
    callGetClassNameW,
    callQueryFullProcessImageNameW,
    callGetWindowTextLengthW,
    callGetAncestor,
    callIsWindow,
    callGetForegroundWindow,
    callMonitorFromWindow,
    callGetMonitorInfoW,
    callCoCreateInstance,
    callGetWindowDesktopId,
    callIsWindowOnCurrentVirtualDesktop,
    callGetWindowPlacement,
    callMonitorFromRect,
    callIsIconic,
    callShowWindow,
    callSetForegroundWindow,
    callMax
};

extern const char *const rgszCallNames[callMax];

struct SimWindow {
    uint32_t hwnd = 0;
    bool fVisible = true;
    bool fHiddenWithOwner = false;  // hidden as its owner was minimized: shown again when the owner is restored
    uint32_t exstyle = 0;
    uint32_t hwndOwner = 0;
    uint32_t hwndPopup = 0;  // the last active pop-up; 0 until resolved to the window itself
    uint32_t hwndParent = 0;  // a child window's parent; 0 for a top-level window
    RECT rect = {0, 0, 640, 480};
    RECT rectNormal = {0, 0, 0, 0};  // GetWindowPlacement's normal position, where fNormalGiven
    std::u16string wsTitle;  // as the window manager holds it
    bool fAnsiTitle = false;  // whether its ANSI form is given, not made from it
    std::string sAnsiTitle;
    std::u16string wsClass;
    uint32_t pid = 0;
    bool fProcess = false;    // whether the window names the image of its process
    std::u16string wsProcess;  // that image, which may be empty
    bool fCloakKnown = true;  // false when the desktop cannot say whether it is cloaked
    uint32_t dwCloaked = 0;   // DWMWA_CLOAKED's answer: 0, or why it is cloaked
    uint32_t style = 0;       // WS_MINIMIZE or WS_MAXIMIZE, as its show state
    bool fMonitorGiven = false;  // whether MonitorFromWindow answers wsMonitor, not the monitor of its rectangle
    bool fNormalGiven = false;   // whether the normal position is rectNormal, not made from rect
    std::u16string wsMonitor;    // that monitor's name; empty: none
    std::string sDesktop;     // its virtual desktop: empty for the current one, "fail" for none the manager can say
    bool fDestroyed = false;
    bool fGoing = false;     // destroyed, hidden, and gone at msGone
    uint64_t msGone = 0;
};

// A monitor: its device's name, its rectangle, and whether it is the
// primary one.
struct SimMonitor {
    std::u16string wsName;
    RECT rect = {0, 0, 1920, 1080};
    RECT rectWork = {0, 0, 1920, 1080};  // its work area: the rectangle but the taskbar's
    bool fPrimary = false;
};

// Which attributes a window line or a "set" change gives.
enum {
    attrVisible = 1 << 0,
    attrExStyle = 1 << 1,
    attrOwner = 1 << 2,
    attrPopup = 1 << 3,
    attrRect = 1 << 4,
    attrTitle = 1 << 5,
    attrClass = 1 << 6,
    attrPid = 1 << 7,
    attrProcess = 1 << 8,
    attrCloaked = 1 << 9,
    attrAnsiTitle = 1 << 10,
    attrParent = 1 << 11,
    attrShow = 1 << 12,
    attrMonitor = 1 << 13,
    attrDesktop = 1 << 14,
    attrNormal = 1 << 15,
};

// What a change does.
enum {
    actionSet,       // sets the attributes that grfAttr names
    actionDestroy,   // destroys the window and those it owns
    actionCreate,    // makes the window, at the top of the z-order
    actionActivate,  // makes it the foreground window: on top, and the last
                     // active pop-up of its owners
    actionCtrl,      // the console's control event dwCtrl
    actionFocus,     // the keyboard focus moves to it: EVENT_OBJECT_FOCUS alone
    actionAnnounce,  // EVENT_SYSTEM_FOREGROUND of it alone: it does not become the foreground window
};

// When a change is made while the program runs: "at N" after the program's
// Nth call, "before CALL [HANDLE]" just before the first such call, "at
// Nms" once the simulated clock reaches N milliseconds.
enum { whenCount, whenCall, whenTime };

struct SimChange {
    int when = whenCount;
    size_t cCalls = 0;
    uint64_t msAt = 0;
    SimWmCall call = callEnumWindows;
    uint32_t hwndCall = 0;  // 0: any handle
    int action = actionSet;
    uint32_t hwnd = 0;
    DWORD dwCtrl = 0;
    unsigned grfAttr = 0;
    SimWindow window;  // the attributes that grfAttr names
    bool fFired = false;
};

// The WinEvents that simwm sends for the changes it makes: EVENT_... as
// Windows names them, a bit each.
enum {
    weventCreate = 1 << 0,          // EVENT_OBJECT_CREATE
    weventDestroy = 1 << 1,         // EVENT_OBJECT_DESTROY
    weventShow = 1 << 2,            // EVENT_OBJECT_SHOW
    weventHide = 1 << 3,            // EVENT_OBJECT_HIDE
    weventFocus = 1 << 4,           // EVENT_OBJECT_FOCUS
    weventNameChange = 1 << 5,      // EVENT_OBJECT_NAMECHANGE
    weventLocationChange = 1 << 6,  // EVENT_OBJECT_LOCATIONCHANGE
    weventForeground = 1 << 7,      // EVENT_SYSTEM_FOREGROUND
    weventCloaked = 1 << 8,         // EVENT_OBJECT_CLOAKED
    weventUncloaked = 1 << 9,       // EVENT_OBJECT_UNCLOAKED
    weventAll = (1 << 10) - 1,
};

// The local time at which the simulated clock starts.
struct SimClockStart {
    int year = 2026, month = 12, day = 20, hour = 12, minute = 0, second = 0, ms = 0;
};

struct SimDesktop {
    uint32_t cp = 1252;  // the ANSI code page
    char16_t wzUserLocale[85] = u"en-US";  // the user's locale, as its name (84 units at most)
    uint32_t usQuery = 0;  // the microseconds of simulated time each query takes
    uint32_t msDestroy = 0;  // how long a window destroyed stays, hidden, before it goes
    unsigned grfWinEvents = weventAll;  // the WinEvents sent
    SimClockStart clockStart;
    std::vector<SimWindow> rgwindow;  // in enumeration order
    std::unordered_map<uint32_t, size_t> mpHwndIndex;
    std::vector<uint32_t> rgiByHwnd;  // 1 + index by handle, where handles are dense enough
    std::vector<SimChange> rgchange;
    // The monitors (none given: one, \\.\DISPLAY1, 1920 by 1080), the
    // foreground window, and whether there is a virtual desktop manager, with
    // the identifiers of the virtual desktops, as text in braces, and which is
    // the current one.
    std::vector<SimMonitor> rgmonitor;
    uint32_t hwndForeground = 0;
    bool fForegroundLocked = false;  // SetForegroundWindow is refused, as to a program in the background
    uint32_t msForegroundDelay = 0;  // how long after SetForegroundWindow the window takes the foreground
    uint32_t hwndForegroundLate = 0;  // the window to take it then, and when
    uint64_t msForegroundLate = 0;
    bool fVirtualDesktops = false;
    HRESULT hrManager = S_OK;  // what making the manager fails with, or S_OK
    std::vector<std::string> rgsDesktop;
    size_t iDesktopCurrent = 0;
    // The image name of each process that can be opened, by its id; a
    // process the desktop names no image for cannot be opened.
    std::unordered_map<uint32_t, std::u16string> mpPidProcess;
};

// The names of the WinEvents in a desktop file, in the order of their bits.
extern const char *const rgszWinEventNames[10];

// Reads a desktop file's text. On a fault returns false, leaves *pdesktop
// unspecified and puts "NAME:LINE: what is wrong" in *psError.
bool FParseDesktop(const std::string &sText, const std::string &sName, SimDesktop *pdesktop,
                   std::string *psError);

// True when hwndOwner owns hwnd directly or through other owners.
bool FOwnedBy(const SimDesktop &desktop, uint32_t hwnd, uint32_t hwndOwner);

// The window's place in the enumeration order, or SIZE_MAX for no window.
size_t IndexOf(const SimDesktop &desktop, uint32_t hwnd);

SimWindow *PwindowFind(SimDesktop &desktop, uint32_t hwnd);

// Finds the windows by handle again, after they were added or reordered.
void IndexWindows(SimDesktop *pdesktop);
