// Where windows are, as simwm serves it: the foreground window, the
// monitors and which of them a window is on, COM's start and the virtual
// desktop manager that CoCreateInstance makes, with the failures their
// documentation gives.
#include "served.h"
#include "shobjidl.h"
#include "simwm.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace {

// A monitor's handle is 1 + its index among the desktop's monitors.
HMONITOR HmonitorOf(size_t imonitor)
{
    return (HMONITOR)(uintptr_t)(imonitor + 1);
}

// The monitor a handle stands for, or null.
const SimMonitor *PmonitorOf(HMONITOR hmonitor)
{
    const SimDesktop &desktop = DesktopServed();
    uintptr_t i = (uintptr_t)hmonitor - 1;
    return i < desktop.rgmonitor.size() ? &desktop.rgmonitor[i] : nullptr;
}

// The area that two rectangles share.
long long AreaShared(const RECT &rect1, const RECT &rect2)
{
    long long cx = (long long)std::min(rect1.right, rect2.right) - std::max(rect1.left, rect2.left);
    long long cy = (long long)std::min(rect1.bottom, rect2.bottom) - std::max(rect1.top, rect2.top);
    return cx > 0 && cy > 0 ? cx * cy : 0;
}

// The documented identifiers of the class and interface of the virtual
// desktop manager, and of IUnknown.
const GUID clsidVirtualDesktopManager = {0xaa509086, 0x5ca9, 0x4c25, {0x8f, 0x95, 0x58, 0x9d, 0x3c, 0x07, 0xb4, 0x8a}};
const GUID iidVirtualDesktopManager = {0xa5cd92ff, 0x29be, 0x454c, {0x8d, 0x04, 0xd8, 0x28, 0x79, 0xfb, 0x3f, 0x1b}};
const GUID iidUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

bool FSameGuid(const GUID &guid1, const GUID &guid2)
{
    return memcmp(&guid1, &guid2, sizeof guid1) == 0;
}

// The value of the hexadecimal digits of s from ich, cch of them.
uint32_t HexOf(const std::string &s, size_t ich, size_t cch)
{
    return (uint32_t)strtoul(s.substr(ich, cch).c_str(), nullptr, 16);
}

// The GUID that text in braces writes (the desktop file's reader has
// checked its shape): {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
GUID GuidOfText(const std::string &s)
{
    GUID guid = {};
    guid.Data1 = HexOf(s, 1, 8);
    guid.Data2 = (uint16_t)HexOf(s, 10, 4);
    guid.Data3 = (uint16_t)HexOf(s, 15, 4);
    static const size_t rgich[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; i++)
        guid.Data4[i] = (uint8_t)HexOf(s, rgich[i], 2);
    return guid;
}

bool fComStarted;
size_t cObjectsLive;

// The virtual desktop manager: every window's desktop is the current one
// but where the desktop file says otherwise; a window that is gone, or
// whose desktop the manager cannot say, fails.
class VirtualDesktopManager final : public IVirtualDesktopManager {
    ULONG cRef = 1;

  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        if (!FSameGuid(riid, iidVirtualDesktopManager) && !FSameGuid(riid, iidUnknown))
            return E_NOINTERFACE;
        *ppvObject = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return ++cRef;
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG cLeft = --cRef;
        if (cLeft == 0) {
            cObjectsLive--;
            delete this;
        }
        return cLeft;
    }
    // The window's desktop, as text in braces, or the failure.
    static HRESULT HrDesktopOf(HWND hwnd, std::string *psDesktop)
    {
        const SimDesktop &desktop = DesktopServed();
        const SimWindow *pwindow = PwindowLiveOf((uintptr_t)hwnd);
        if (!pwindow || pwindow->hwndParent)
            return E_INVALIDARG;
        if (pwindow->sDesktop == "fail")
            return TYPE_E_ELEMENTNOTFOUND;
        *psDesktop = pwindow->sDesktop.empty() ? desktop.rgsDesktop[desktop.iDesktopCurrent] : pwindow->sDesktop;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsWindowOnCurrentVirtualDesktop(HWND topLevelWindow, BOOL *onCurrentDesktop) override
    {
        BeginQuery(callIsWindowOnCurrentVirtualDesktop, (uintptr_t)topLevelWindow);
        if (!onCurrentDesktop)
            return E_POINTER;
        std::string sDesktop;
        HRESULT hr = HrDesktopOf(topLevelWindow, &sDesktop);
        const SimDesktop &desktop = DesktopServed();
        if (SUCCEEDED(hr))
            *onCurrentDesktop = sDesktop == desktop.rgsDesktop[desktop.iDesktopCurrent];
        return hr;
    }
    HRESULT STDMETHODCALLTYPE GetWindowDesktopId(HWND topLevelWindow, GUID *desktopId) override
    {
        BeginQuery(callGetWindowDesktopId, (uintptr_t)topLevelWindow);
        if (!desktopId)
            return E_POINTER;
        std::string sDesktop;
        HRESULT hr = HrDesktopOf(topLevelWindow, &sDesktop);
        if (SUCCEEDED(hr))
            *desktopId = GuidOfText(sDesktop);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE MoveWindowToDesktop(HWND topLevelWindow, REFIID desktopId) override
    {
        (void)topLevelWindow, (void)desktopId;
        return E_NOTIMPL;
    }
};

}  // namespace

void ResetComObjects()
{
    fComStarted = false;
    cObjectsLive = 0;
}

size_t SimWm_ComObjectsLive()
{
    return cObjectsLive;
}

extern "C" {

HWND GetForegroundWindow(void)
{
    BeginQuery(callGetForegroundWindow, 0);
    const SimDesktop &desktop = DesktopServed();
    return PwindowLiveOf(desktop.hwndForeground) ? (HWND)(uintptr_t)desktop.hwndForeground : nullptr;
}

// The monitor the rectangle shares the most with, the first of them where
// two share as much; with none shared, as dwFlags asks: none (SIZE_MAX),
// the primary monitor or the nearest (the first).
size_t ImonitorOfRect(const SimDesktop &desktop, const RECT &rect, DWORD dwFlags)
{
    long long areaMost = 0;
    size_t imonitorMost = SIZE_MAX, imonitorPrimary = 0;
    for (size_t i = 0; i < desktop.rgmonitor.size(); i++) {
        imonitorPrimary = desktop.rgmonitor[i].fPrimary ? i : imonitorPrimary;
        long long area = AreaShared(rect, desktop.rgmonitor[i].rect);
        if (area > areaMost) {
            areaMost = area;
            imonitorMost = i;
        }
    }
    if (imonitorMost != SIZE_MAX || dwFlags == MONITOR_DEFAULTTONULL || desktop.rgmonitor.empty())
        return imonitorMost;
    return dwFlags == MONITOR_DEFAULTTOPRIMARY ? imonitorPrimary : 0;
}

// The monitor the desktop file names for the window, or else the one its
// rectangle shares the most with, as ImonitorOfRect.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags)
{
    BeginQuery(callMonitorFromWindow, (uintptr_t)hwnd);
    const SimDesktop &desktop = DesktopServed();
    const SimWindow *pwindow = PwindowLiveOf((uintptr_t)hwnd);
    if (pwindow && pwindow->fMonitorGiven) {
        for (size_t i = 0; i < desktop.rgmonitor.size(); i++) {
            if (desktop.rgmonitor[i].wsName == pwindow->wsMonitor)
                return HmonitorOf(i);
        }
    }
    RECT rectNone = {0, 0, 0, 0};
    size_t imonitor = ImonitorOfRect(desktop, pwindow && !pwindow->fMonitorGiven ? pwindow->rect : rectNone, dwFlags);
    return imonitor == SIZE_MAX ? nullptr : HmonitorOf(imonitor);
}

HMONITOR MonitorFromRect(const RECT *lprc, DWORD dwFlags)
{
    BeginQuery(callMonitorFromRect, 0);
    const SimDesktop &desktop = DesktopServed();
    RECT rectNone = {0, 0, 0, 0};
    size_t imonitor = ImonitorOfRect(desktop, lprc ? *lprc : rectNone, dwFlags);
    return imonitor == SIZE_MAX ? nullptr : HmonitorOf(imonitor);
}

// The window's show state, its normal position as the desktop file gives
// it, or else its rectangle: in workspace coordinates of the monitor it
// shares the most with (the first where it shares none), or for a tool
// window in screen coordinates. No minimized or maximized position is
// kept (-1,-1), nor any flag.
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT *lpwndpl)
{
    BeginQuery(callGetWindowPlacement, (uintptr_t)hwnd);
    const SimDesktop &desktop = DesktopServed();
    const SimWindow *pwindow = PwindowLiveOf((uintptr_t)hwnd);
    if (!pwindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpwndpl->flags = 0;
    lpwndpl->showCmd = pwindow->style & WS_MINIMIZE   ? SW_SHOWMINIMIZED
                       : pwindow->style & WS_MAXIMIZE ? SW_SHOWMAXIMIZED
                                                      : SW_SHOWNORMAL;
    lpwndpl->ptMinPosition = POINT{-1, -1};
    lpwndpl->ptMaxPosition = POINT{-1, -1};
    RECT rect = pwindow->fNormalGiven ? pwindow->rectNormal : pwindow->rect;
    size_t imonitor = ImonitorOfRect(desktop, pwindow->rect, MONITOR_DEFAULTTONEAREST);
    if (!pwindow->fNormalGiven && !(pwindow->exstyle & WS_EX_TOOLWINDOW) && imonitor != SIZE_MAX) {
        const SimMonitor &monitor = desktop.rgmonitor[imonitor];
        LONG dx = monitor.rectWork.left - monitor.rect.left, dy = monitor.rectWork.top - monitor.rect.top;
        rect = RECT{rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy};
    }
    lpwndpl->rcNormalPosition = rect;
    return TRUE;
}

BOOL IsIconic(HWND hWnd)
{
    BeginQuery(callIsIconic, (uintptr_t)hWnd);
    const SimWindow *pwindow = PwindowLiveOf((uintptr_t)hWnd);
    return pwindow && (pwindow->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// SW_RESTORE alone: a minimized or maximized window takes its normal
// position (the desktop file's, from workspace coordinates of the monitor
// it shares the most with; else it stays where it is), a hidden one is
// shown, and the pop-ups hidden as their owner was minimized are shown
// again. It does not activate the window: the program's
// SetForegroundWindow does. Whether the window was visible before.
BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    BeginQuery(callShowWindow, (uintptr_t)hWnd);
    SimDesktop &desktop = DesktopServed();
    SimWindow *pwindow = PwindowLiveOf((uintptr_t)hWnd);
    if (!pwindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    BOOL fWasVisible = pwindow->fVisible;
    if (nCmdShow != SW_RESTORE)
        return fWasVisible;
    uint32_t hwnd = pwindow->hwnd;
    if (pwindow->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        bool fMinimized = pwindow->style & WS_MINIMIZE;
        pwindow->style = 0;
        if (pwindow->fNormalGiven) {
            RECT rect = pwindow->rectNormal;
            size_t imonitor = ImonitorOfRect(desktop, rect, MONITOR_DEFAULTTONEAREST);
            if (!(pwindow->exstyle & WS_EX_TOOLWINDOW) && imonitor != SIZE_MAX) {
                const SimMonitor &monitor = desktop.rgmonitor[imonitor];
                LONG dx = monitor.rectWork.left - monitor.rect.left, dy = monitor.rectWork.top - monitor.rect.top;
                rect = RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
            }
            pwindow->rect = rect;
            pwindow->fNormalGiven = false;
        }
        pwindow->fMonitorGiven = false;
        SendWinEvent(weventLocationChange, hwnd);
        if (fMinimized) {
            for (SimWindow &window : desktop.rgwindow) {
                if (window.fHiddenWithOwner && window.hwndOwner == hwnd && !window.fDestroyed) {
                    window.fHiddenWithOwner = false;
                    window.fVisible = true;
                    SendWinEvent(weventShow, window.hwnd);
                }
            }
        }
    }
    pwindow = PwindowLiveOf(hwnd);
    if (pwindow && !pwindow->fVisible) {
        pwindow->fVisible = true;
        pwindow->fHiddenWithOwner = false;
        SendWinEvent(weventShow, hwnd);
    }
    return fWasVisible;
}

// Fills MONITORINFO, and with cbSize of MONITORINFOEXW the device's name.
BOOL GetMonitorInfoW(HMONITOR hMonitor, LPMONITORINFO lpmi)
{
    BeginQuery(callGetMonitorInfoW, 0);
    const SimMonitor *pmonitor = PmonitorOf(hMonitor);
    if (!pmonitor || !lpmi || (lpmi->cbSize != sizeof(MONITORINFO) && lpmi->cbSize != sizeof(MONITORINFOEXW))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpmi->rcMonitor = pmonitor->rect;
    lpmi->rcWork = pmonitor->rectWork;
    lpmi->dwFlags = pmonitor->fPrimary ? MONITORINFOF_PRIMARY : 0;
    if (lpmi->cbSize == sizeof(MONITORINFOEXW)) {
        MONITORINFOEXW *pmiex = static_cast<MONITORINFOEXW *>(lpmi);
        size_t cwch = std::min(pmonitor->wsName.size(), (size_t)CCHDEVICENAME - 1);
        std::copy(pmonitor->wsName.begin(), pmonitor->wsName.begin() + (long)cwch, pmiex->szDevice);
        pmiex->szDevice[cwch] = 0;
    }
    return TRUE;
}

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit)
{
    (void)pvReserved, (void)dwCoInit;
    EnsureStarted();
    bool fStarted = fComStarted;
    fComStarted = true;
    return fStarted ? S_FALSE : S_OK;
}

void CoUninitialize(void)
{
    fComStarted = false;
}

// Makes the virtual desktop manager, where the desktop has one; any other
// class is not registered.
HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID *ppv)
{
    (void)pUnkOuter, (void)dwClsContext;
    BeginQuery(callCoCreateInstance, 0);
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!fComStarted)
        return CO_E_NOTINITIALIZED;
    if (!FSameGuid(rclsid, clsidVirtualDesktopManager) || !DesktopServed().fVirtualDesktops)
        return REGDB_E_CLASSNOTREG;
    if (FAILED(DesktopServed().hrManager))
        return DesktopServed().hrManager;
    VirtualDesktopManager *pmanager = new VirtualDesktopManager;
    cObjectsLive++;
    HRESULT hr = pmanager->QueryInterface(riid, ppv);
    pmanager->Release();
    return hr;
}

}  // extern "C"
