// Where each window is: its rectangle, its show state (the style's
// WS_MINIMIZE and WS_MAXIMIZE, as IsIconic and IsZoomed read them), the
// monitor MonitorFromWindow gives for it, whether it is the foreground
// window, and the virtual desktop the shell's virtual desktop manager
// (IVirtualDesktopManager, Windows 10 and later) puts it on. A listing asks
// the foreground window once and each monitor's name once; the manager is
// made once, at the first window that needs it.
#include "places.h"

#include <shobjidl.h>

#include <stdio.h>
#include <string.h>

// The class and interface of the virtual desktop manager, as documented.
static const GUID clsidVirtualDesktopManager = {0xaa509086, 0x5ca9, 0x4c25,
                                                {0x8f, 0x95, 0x58, 0x9d, 0x3c, 0x07, 0xb4, 0x8a}};
static const GUID iidVirtualDesktopManager = {0xa5cd92ff, 0x29be, 0x454c,
                                              {0x8d, 0x04, 0xd8, 0x28, 0x79, 0xfb, 0x3f, 0x1b}};

// The monitors a listing has named, by handle, with their rectangles.
struct MONITORNAME {
    HMONITOR hmonitor;
    BOOL fNamed;
    WCHAR wzName[CCHDEVICENAME];
    RECT rect;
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

// Names the monitor into wz, asking once a listing for each monitor; FALSE
// when it has no name to give.
static BOOL FNameMonitor(HMONITOR hmonitor, WCHAR *wz, size_t cwch)
{
    MONITORNAME *pname = NULL;
    for (int imonitor = 0; imonitor < cmonitor && !pname; imonitor++)
        pname = rgmonitor[imonitor].hmonitor == hmonitor ? &rgmonitor[imonitor] : NULL;
    MONITORNAME nameNew;
    if (!pname) {
        pname = cmonitor < cmonitorMax ? &rgmonitor[cmonitor++] : &nameNew;
        MONITORINFOEXW info;
        memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        pname->hmonitor = hmonitor;
        pname->fNamed = GetMonitorInfoW(hmonitor, &info) && info.szDevice[0];
        memcpy(pname->wzName, info.szDevice, sizeof pname->wzName);
        pname->wzName[CCHDEVICENAME - 1] = 0;
        pname->rect = info.rcMonitor;
        pname->fPrimary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    }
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

BOOL FMonitorOfListing(int imonitor, const WCHAR **pwzName, RECT *prect, BOOL *pfPrimary)
{
    for (int i = 0, cNamed = 0; i < cmonitor; i++) {
        if (!rgmonitor[i].fNamed || cNamed++ != imonitor)
            continue;
        *pwzName = rgmonitor[i].wzName;
        *prect = rgmonitor[i].rect;
        *pfPrimary = rgmonitor[i].fPrimary;
        return TRUE;
    }
    return FALSE;
}
