// Where each window is: its rectangle, its show state (the style's
// WS_MINIMIZE and WS_MAXIMIZE, as IsIconic and IsZoomed read them), the
// monitor MonitorFromWindow gives for it, whether it is the foreground
// window, and the virtual desktop the shell's virtual desktop manager
// (IVirtualDesktopManager, Windows 10 and later) puts it on; and where a
// minimized window will be when restored (GetWindowPlacement's normal
// position). A listing asks the foreground window once and each monitor's
// name and work area once; the manager is made once, at the first window
// that needs it.
#include "places.h"

#include <shobjidl.h>

#include <stdio.h>
#include <string.h>

// The class and interface of the virtual desktop manager, as documented.
static const GUID clsidVirtualDesktopManager = {0xaa509086, 0x5ca9, 0x4c25,
                                                {0x8f, 0x95, 0x58, 0x9d, 0x3c, 0x07, 0xb4, 0x8a}};
static const GUID iidVirtualDesktopManager = {0xa5cd92ff, 0x29be, 0x454c,
                                              {0x8d, 0x04, 0xd8, 0x28, 0x79, 0xfb, 0x3f, 0x1b}};

// The monitors a listing has asked about, by handle, with their names,
// rectangles and work areas.
struct MONITORNAME {
    HMONITOR hmonitor;
    BOOL fNamed;
    WCHAR wzName[CCHDEVICENAME];
    RECT rect;
    RECT rectWork;
    BOOL fKnown;  // GetMonitorInfoW answered
    BOOL fPrimary;
};

static const int cmonitorMax = 32;
static MONITORNAME rgmonitor[cmonitorMax];
static int cmonitor;

static HWND hwndForeground;

static IVirtualDesktopManager *pmanager;
static HRESULT hrManager = S_FALSE;  // S_FALSE: not yet asked
static BOOL fComStarted;

void BeginPlaces(void)
{
    cmonitor = 0;
    hwndForeground = GetForegroundWindow();
}

HWND HwndForegroundOfListing(void)
{
    return hwndForeground;
}

// The manager, made once; null where the system has none.
static IVirtualDesktopManager *PmanagerOfDesktops(void)
{
    if (hrManager == S_FALSE) {
        HRESULT hrStart = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        fComStarted = SUCCEEDED(hrStart);
        void *pv = NULL;
        hrManager = CoCreateInstance(clsidVirtualDesktopManager, NULL, CLSCTX_ALL, iidVirtualDesktopManager, &pv);
        pmanager = SUCCEEDED(hrManager) ? (IVirtualDesktopManager *)pv : NULL;
        hrManager = SUCCEEDED(hrManager) && !pmanager ? E_POINTER : hrManager;
    }
    return pmanager;
}

HRESULT HrVirtualDesktops(void)
{
    return hrManager;
}

void EndPlaces(void)
{
    if (pmanager)
        pmanager->Release();
    pmanager = NULL;
    if (fComStarted)
        CoUninitialize();
    fComStarted = FALSE;
    hrManager = S_FALSE;
}

// What the listing knows of the monitor, asked once a listing for each
// (into *pnameNew when there is no more room).
static const MONITORNAME *PnameOfMonitor(HMONITOR hmonitor, MONITORNAME *pnameNew)
{
    for (int imonitor = 0; imonitor < cmonitor; imonitor++) {
        if (rgmonitor[imonitor].hmonitor == hmonitor)
            return &rgmonitor[imonitor];
    }
    MONITORNAME *pname = cmonitor < cmonitorMax ? &rgmonitor[cmonitor++] : pnameNew;
    MONITORINFOEXW info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    pname->hmonitor = hmonitor;
    pname->fKnown = GetMonitorInfoW(hmonitor, &info);
    pname->fNamed = pname->fKnown && info.szDevice[0];
    memcpy(pname->wzName, info.szDevice, sizeof pname->wzName);
    pname->wzName[CCHDEVICENAME - 1] = 0;
    pname->rect = info.rcMonitor;
    pname->rectWork = info.rcWork;
    pname->fPrimary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    return pname;
}

// Names the monitor into wz; FALSE when it has no name to give.
static BOOL FNameMonitor(HMONITOR hmonitor, WCHAR *wz, size_t cwch)
{
    MONITORNAME nameNew;
    const MONITORNAME *pname = PnameOfMonitor(hmonitor, &nameNew);
    if (pname->fNamed)
        memcpy(wz, pname->wzName, cwch * sizeof(WCHAR) < sizeof pname->wzName ? cwch * sizeof(WCHAR) : sizeof pname->wzName);
    wz[cwch - 1] = 0;
    return pname->fNamed;
}

// Reads the window's virtual desktop into a place that says none yet.
static void ReadDesktopOf(HWND hwnd, WINDOWPLACE *pplace)
{
    IVirtualDesktopManager *pmanagerNow = PmanagerOfDesktops();
    pplace->hrDesktop = pmanagerNow ? pmanagerNow->GetWindowDesktopId(hwnd, &pplace->guidDesktop) : hrManager;
    pplace->fDesktop = SUCCEEDED(pplace->hrDesktop);
    BOOL fOnCurrent = FALSE;
    if (pmanagerNow && SUCCEEDED(pmanagerNow->IsWindowOnCurrentVirtualDesktop(hwnd, &fOnCurrent)))
        pplace->onCurrentDesktop = fOnCurrent ? answerYes : answerNo;
}

// Whether a normal position of a minimized window is one it can be
// restored to: not the parked -32000 (what Windows puts a minimized window
// at, and Wine gives as its normal position too), nor its minimized
// rectangle, nor empty.
static BOOL FRestorable(const RECT &rect, const RECT &rectMinimized)
{
    return rect.left > -32000 && rect.top > -32000 && rect.right > rect.left && rect.bottom > rect.top &&
           memcmp(&rect, &rectMinimized, sizeof rect) != 0;
}

// Reads where the window will be when restored into a place read but for
// it: for a minimized window, its normal position, from the workspace
// coordinates of its monitor (for a minimized window, the monitor it was
// on before) to screen coordinates, by the offset of that monitor's work
// area; for a tool window, already in screen coordinates.
static void ReadRestoreOf(HWND hwnd, WINDOWPLACE *pplace)
{
    if (pplace->show != showMinimized) {
        pplace->fRestoreKnown = TRUE;
        pplace->rectRestore = pplace->rectWindow;
        pplace->fRestoreMonitor = pplace->fMonitor;
        memcpy(pplace->wzRestoreMonitor, pplace->wzMonitor, sizeof pplace->wzRestoreMonitor);
        return;
    }
    WINDOWPLACEMENT placement;
    memset(&placement, 0, sizeof placement);
    placement.length = sizeof placement;
    pplace->fPlacement = GetWindowPlacement(hwnd, &placement);
    if (!pplace->fPlacement)
        return;
    RECT rect = pplace->rectPlacement = placement.rcNormalPosition;
    if (!FRestorable(rect, pplace->rectWindow))
        return;
    if (!((DWORD)GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
        MONITORNAME nameNew;
        HMONITOR hmonitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
        const MONITORNAME *pname = hmonitor ? PnameOfMonitor(hmonitor, &nameNew) : NULL;
        if (!pname || !pname->fKnown)
            return;
        LONG dx = pname->rectWork.left - pname->rect.left, dy = pname->rectWork.top - pname->rect.top;
        rect = RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    }
    pplace->fRestoreKnown = TRUE;
    pplace->rectRestore = rect;
    HMONITOR hmonitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
    pplace->fRestoreMonitor = hmonitor && FNameMonitor(hmonitor, pplace->wzRestoreMonitor,
                                                       sizeof pplace->wzRestoreMonitor / sizeof(WCHAR));
}

void ReadPlaceOf(HWND hwnd, WINDOWPLACE *pplace)
{
    memset(pplace, 0, sizeof *pplace);
    pplace->onCurrentDesktop = answerUnknown;
    DWORD style = (DWORD)GetWindowLongA(hwnd, GWL_STYLE);
    if (!GetWindowRect(hwnd, &pplace->rectWindow))
        return;
    pplace->fKnown = TRUE;
    pplace->show = style & WS_MINIMIZE ? showMinimized : style & WS_MAXIMIZE ? showMaximized : showNormal;
    HMONITOR hmonitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL);
    pplace->fMonitor = hmonitor && FNameMonitor(hmonitor, pplace->wzMonitor, sizeof pplace->wzMonitor / sizeof(WCHAR));
    pplace->fForeground = hwnd == hwndForeground && hwndForeground;
    ReadDesktopOf(hwnd, pplace);
    ReadRestoreOf(hwnd, pplace);
}

BOOL FSameDesktop(const WINDOWPLACE *pplace, const WINDOWPLACE *pplaceOther)
{
    return pplace->fDesktop && pplaceOther->fDesktop &&
           memcmp(&pplace->guidDesktop, &pplaceOther->guidDesktop, sizeof pplace->guidDesktop) == 0;
}

void FormatGuid(const GUID &guid, char *sz, size_t cch)
{
    snprintf(sz, cch, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned long)guid.Data1,
             (unsigned)guid.Data2, (unsigned)guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
             guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
}

BOOL FMonitorOfListing(int imonitor, const WCHAR **pwzName, RECT *prect, RECT *prectWork, BOOL *pfPrimary)
{
    for (int i = 0, cNamed = 0; i < cmonitor; i++) {
        if (!rgmonitor[i].fNamed || cNamed++ != imonitor)
            continue;
        *pwzName = rgmonitor[i].wzName;
        *prect = rgmonitor[i].rect;
        *prectWork = rgmonitor[i].rectWork;
        *pfPrimary = rgmonitor[i].fPrimary;
        return TRUE;
    }
    return FALSE;
}
