// simwm's clock and timeline: the simulated time, which moves only while
// the program waits (Sleep, MsgWaitForMultipleObjects, WaitForSingleObject),
// from the moment the desktop is served (each call here serves it first),
// the changes a desktop file makes at so many milliseconds, the WinEvents
// they send to out-of-context hooks, delivered as the program takes its
// messages, event objects, and the console's control handlers, which run
// as on Windows on a thread of their own. A test of a program that waits is
// exact and instant.
#include "served.h"
#include "simwm.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Hook {
    DWORD eventMin, eventMax;
    WINEVENTPROC pfn;
    bool fSet;
};

struct QueuedEvent {
    DWORD event;
    uint32_t hwnd;
    uint64_t msAt;
};

struct EventObject {
    bool fOpen, fManualReset, fSignaled;
};

struct Timeline {
    uint64_t msNow = 0;  // never wraps, as GetTickCount64 does not
    uint32_t usPast = 0;  // of the millisecond under way, the time queries took
    bool fOrdered = false;
    std::vector<size_t> rgichangeByTime;  // the changes at a time, in the order they are made
    size_t ichangeNext = 0;               // the next of them to make
    std::vector<Hook> rghook;
    std::vector<QueuedEvent> rgeventQueued;
    std::vector<EventObject> rgobject;
    std::vector<PHANDLER_ROUTINE> rgpfnCtrl;
    void (*pfnOnWait)(void *, uint32_t) = nullptr;
    void *pvOnWait = nullptr;
    uint64_t msLastWait = UINT64_MAX;  // when the program last began to wait
    uint32_t cWaitsAtOnce = 0;         // and how many times in a row it began then
};

// So many waits in a row with the clock stopped are a program that spins.
const uint32_t cWaitsSpinning = 1000000;

// The console's control handlers, run on a thread of their own as Windows
// runs them, while the program's thread waits until they return or wait
// for an event themselves; it then goes on, and the handlers' thread is
// woken, and waited for, when the program signals that event or its wait
// runs out on the clock. When a handler returns from the console's
// closing (or a log-off, a shutdown), the process ends: nothing it writes
// after reaches its console.
struct CtrlRun {
    std::thread thread;
    bool fRunning = false;        // the handlers' thread is there (set before it starts)
    std::thread::id idProgram;    // the program's own thread
    bool fWaiting = false;        // a handler waits for hAwaited
    HANDLE hAwaited = nullptr;
    uint64_t msDeadline = 0;      // until then on the clock
    bool fDone = false;           // the handlers have returned
    bool fTaken = false;          // and one took the event
    bool fAbandoned = false;      // the program has gone: a wait ends at once
};

CtrlRun ctrl;
std::mutex mutexCtrl;
std::condition_variable cvCtrl;
bool fProcessEnded;

Timeline timeline;

// The handle of the event object at index i: values of simwm's own, away
// from those of processes.
const uintptr_t hEventFirst = 0x5E000000;

HANDLE HandleOfEvent(size_t i)
{
    return (HANDLE)(hEventFirst + i);
}

EventObject *PobjectOf(HANDLE h)
{
    uintptr_t i = (uintptr_t)h - hEventFirst;
    return (uintptr_t)h >= hEventFirst && i < timeline.rgobject.size() && timeline.rgobject[i].fOpen
               ? &timeline.rgobject[i]
               : nullptr;
}

DWORD EventOfWevent(unsigned wevent)
{
    static const DWORD rgevent[] = {EVENT_OBJECT_CREATE, EVENT_OBJECT_DESTROY,        EVENT_OBJECT_SHOW,
                                    EVENT_OBJECT_HIDE,   EVENT_OBJECT_FOCUS,          EVENT_OBJECT_NAMECHANGE,
                                    EVENT_OBJECT_LOCATIONCHANGE, EVENT_SYSTEM_FOREGROUND, EVENT_OBJECT_CLOAKED,
                                    EVENT_OBJECT_UNCLOAKED};
    for (int i = 0; i < 10; i++) {
        if (wevent == 1u << i)
            return rgevent[i];
    }
    return 0;
}

// The changes at a time, in the order they are made: by their time, those
// of one time in the order of the file.
std::vector<size_t> &RgichangeByTime()
{
    if (!timeline.fOrdered) {
        const std::vector<SimChange> &rgchange = *PrgchangeOfDesktop();
        for (size_t i = 0; i < rgchange.size(); i++) {
            if (rgchange[i].when == whenTime)
                timeline.rgichangeByTime.push_back(i);
        }
        std::stable_sort(timeline.rgichangeByTime.begin(), timeline.rgichangeByTime.end(),
                         [&](size_t i1, size_t i2) { return rgchange[i1].msAt < rgchange[i2].msAt; });
        timeline.fOrdered = true;
    }
    return timeline.rgichangeByTime;
}

// The time of the next change of the file's still to come, or UINT64_MAX.
uint64_t MsNextFileChange()
{
    const std::vector<size_t> &rgichange = RgichangeByTime();
    return timeline.ichangeNext < rgichange.size() ? (*PrgchangeOfDesktop())[rgichange[timeline.ichangeNext]].msAt
                                                   : UINT64_MAX;
}

// The time of the next change still to come, the file's or the window
// manager's own, or UINT64_MAX.
uint64_t MsNextChange()
{
    return std::min(MsNextFileChange(), MsNextOwnChange());
}

// The changes due at the time of the clock: those whose time has come, the
// file's and then the window manager's own.
void FireDue()
{
    while (MsNextChange() <= timeline.msNow) {
        while (MsNextFileChange() <= timeline.msNow) {
            SimChange &change = (*PrgchangeOfDesktop())[RgichangeByTime()[timeline.ichangeNext++]];
            change.fFired = true;
            ApplyChange(change);
        }
        OwnChangesDue(timeline.msNow);
    }
}

// With fReady, lets the handler that waits go on, and waits until its
// handlers have returned or it waits again.
void WakeHandlerIf(bool fReady)
{
    if (!fReady || std::this_thread::get_id() != ctrl.idProgram)
        return;
    std::unique_lock<std::mutex> lock(mutexCtrl);
    ctrl.fWaiting = false;
    cvCtrl.notify_all();
    cvCtrl.wait(lock, [] { return ctrl.fWaiting || ctrl.fDone; });
}

// Moves the clock to msTarget, making each change at its own time.
void AdvanceTo(uint64_t msTarget)
{
    for (;;) {
        uint64_t msNext = MsNextChange();
        if (msNext > msTarget)
            break;
        timeline.msNow = std::max(timeline.msNow, msNext);
        FireDue();
    }
    timeline.msNow = std::max(timeline.msNow, msTarget);
    WakeHandlerIf(ctrl.fWaiting && timeline.msNow >= ctrl.msDeadline);
}

// The index of the first of the handles that is signaled, or -1; an
// auto-reset event is reset as it is taken.
int IhandleSignaled(DWORD nCount, const HANDLE *pHandles)
{
    for (DWORD i = 0; i < nCount; i++) {
        EventObject *pobject = PobjectOf(pHandles[i]);
        if (pobject && pobject->fSignaled) {
            pobject->fSignaled = pobject->fManualReset;
            return (int)i;
        }
    }
    return -1;
}

// Whether every one of the handles is signaled; those that reset
// themselves are reset.
bool FAllSignaled(DWORD nCount, const HANDLE *pHandles)
{
    for (DWORD i = 0; i < nCount; i++) {
        EventObject *pobject = PobjectOf(pHandles[i]);
        if (!pobject || !pobject->fSignaled)
            return false;
    }
    for (DWORD i = 0; i < nCount; i++)
        PobjectOf(pHandles[i])->fSignaled = PobjectOf(pHandles[i])->fManualReset;
    return true;
}

// Waits as the platform does, the clock moving to the next change or the
// deadline: for one of the handles, or (fMessages) for a WinEvent to take;
// with fWaitAll, for every handle and, with fMessages, a WinEvent as well.
DWORD WaitOfHandler(HANDLE h, DWORD dwMilliseconds);

DWORD Wait(DWORD nCount, const HANDLE *pHandles, DWORD dwMilliseconds, bool fMessages, bool fWaitAll = false)
{
    EnsureStarted();
    if (ctrl.fRunning && std::this_thread::get_id() != ctrl.idProgram)
        return nCount == 1 ? WaitOfHandler(pHandles[0], dwMilliseconds) : WAIT_FAILED;
    if (timeline.pfnOnWait)
        timeline.pfnOnWait(timeline.pvOnWait, dwMilliseconds);
    timeline.cWaitsAtOnce = timeline.msNow == timeline.msLastWait ? timeline.cWaitsAtOnce + 1 : 0;
    timeline.msLastWait = timeline.msNow;
    if (timeline.cWaitsAtOnce >= cWaitsSpinning) {
        fprintf(stderr, "simwm: the program spins: it began to wait %u times at %llu ms, with the clock stopped\n",
                cWaitsSpinning, (unsigned long long)timeline.msNow);
        exit(125);
    }
    uint64_t msDeadline = dwMilliseconds == INFINITE ? UINT64_MAX : (uint64_t)timeline.msNow + dwMilliseconds;
    for (;;) {
        FireDue();
        if (fWaitAll) {
            if ((!fMessages || !timeline.rgeventQueued.empty()) && FAllSignaled(nCount, pHandles))
                return fMessages ? WAIT_OBJECT_0 + nCount : WAIT_OBJECT_0;
        } else {
            int ihandle = IhandleSignaled(nCount, pHandles);
            if (ihandle >= 0)
                return WAIT_OBJECT_0 + (DWORD)ihandle;
            if (fMessages && !timeline.rgeventQueued.empty())
                return WAIT_OBJECT_0 + nCount;
        }
        uint64_t msNext = MsNextChange();
        if (msNext != UINT64_MAX && msNext <= msDeadline) {
            AdvanceTo(msNext);
            continue;
        }
        if (msDeadline == UINT64_MAX) {
            fprintf(stderr, "simwm: the program waits for ever at %llu ms, with no change left to come\n",
                    (unsigned long long)timeline.msNow);
            exit(125);
        }
        AdvanceTo(msDeadline);
        return WAIT_TIMEOUT;
    }
}

// A handler's wait on its own thread: the program's thread goes on, and
// wakes it (WakeHandlerIf) when the event is signaled or the clock passes
// the wait's end; or the program has gone.
DWORD WaitOfHandler(HANDLE h, DWORD dwMilliseconds)
{
    EventObject *pobject = PobjectOf(h);
    if (!pobject)
        return WAIT_FAILED;
    std::unique_lock<std::mutex> lock(mutexCtrl);
    if (pobject->fSignaled || dwMilliseconds == 0 || ctrl.fAbandoned)
        return pobject->fSignaled ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    ctrl.hAwaited = h;
    ctrl.msDeadline = dwMilliseconds == INFINITE ? UINT64_MAX : (uint64_t)timeline.msNow + dwMilliseconds;
    ctrl.fWaiting = true;
    cvCtrl.notify_all();
    cvCtrl.wait(lock, [] { return !ctrl.fWaiting || ctrl.fAbandoned; });
    ctrl.fWaiting = false;
    ctrl.hAwaited = nullptr;
    return PobjectOf(h) && PobjectOf(h)->fSignaled ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

// The handlers' thread: the handlers from the last set, until one takes
// the event.
void RunHandlers(std::vector<PHANDLER_ROUTINE> rgpfn, DWORD dwCtrlType)
{
    bool fTaken = false;
    for (size_t i = rgpfn.size(); i-- > 0 && !fTaken;)
        fTaken = rgpfn[i](dwCtrlType) != FALSE;
    std::lock_guard<std::mutex> lock(mutexCtrl);
    ctrl.fDone = true;
    ctrl.fTaken = fTaken;
    fProcessEnded |= fTaken && (dwCtrlType == CTRL_CLOSE_EVENT || dwCtrlType == CTRL_LOGOFF_EVENT ||
                                dwCtrlType == CTRL_SHUTDOWN_EVENT);
    cvCtrl.notify_all();
}

// Ends the handlers' thread of the control event before: the program has
// gone, so a wait of theirs ends at once.
void FinishCtrl()
{
    if (!ctrl.thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutexCtrl);
        ctrl.fAbandoned = true;
        cvCtrl.notify_all();
    }
    ctrl.thread.join();
}

// Days from 1970-01-01 to the date (the proleptic Gregorian calendar).
int64_t DaysOfDate(int year, int month, int day)
{
    year -= month <= 2;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yoe = year - era * 400;
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

void DateOfDays(int64_t days, WORD *pyear, WORD *pmonth, WORD *pday, WORD *pdow)
{
    *pdow = (WORD)((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t doe = days - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    *pday = (WORD)(doy - (153 * mp + 2) / 5 + 1);
    *pmonth = (WORD)(mp < 10 ? mp + 3 : mp - 9);
    *pyear = (WORD)(yoe + era * 400 + (*pmonth <= 2));
}

}  // namespace

void ResetTimeline()
{
    FinishCtrl();
    ctrl = CtrlRun();
    fProcessEnded = false;
    timeline = Timeline();
}

bool FProcessEnded()
{
    return fProcessEnded;
}

void TakeQueryTime(uint32_t us)
{
    timeline.usPast += us;
    timeline.msNow += timeline.usPast / 1000;
    timeline.usPast %= 1000;
}

void SendWinEvent(unsigned wevent, uint32_t hwnd)
{
    if (!(GrfWinEventsOfDesktop() & wevent))
        return;
    bool fHooked = std::any_of(timeline.rghook.begin(), timeline.rghook.end(), [](const Hook &hook) { return hook.fSet; });
    if (fHooked)
        timeline.rgeventQueued.push_back(QueuedEvent{EventOfWevent(wevent), hwnd, timeline.msNow});
}

void SendConsoleCtrl(DWORD dwCtrlType)
{
    static bool fAtExit;
    if (!fAtExit)
        fAtExit = atexit(FinishCtrl) == 0;
    FinishCtrl();
    ctrl = CtrlRun();
    ctrl.idProgram = std::this_thread::get_id();
    ctrl.fRunning = true;
    std::unique_lock<std::mutex> lock(mutexCtrl);
    ctrl.thread = std::thread(RunHandlers, timeline.rgpfnCtrl, dwCtrlType);
    cvCtrl.wait(lock, [] { return ctrl.fWaiting || ctrl.fDone; });
    if (!ctrl.fDone || ctrl.fTaken)
        return;
    // No handler took it: the platform ends the process.
    lock.unlock();
    ctrl.thread.join();
    fprintf(stderr, "simwm: console control event %lu ends the process\n", (unsigned long)dwCtrlType);
    exit(130);
}

bool FCloseEvent(HANDLE h)
{
    EventObject *pobject = PobjectOf(h);
    if (!pobject)
        return false;
    pobject->fOpen = false;
    return true;
}

size_t CEventsOpen()
{
    return (size_t)std::count_if(timeline.rgobject.begin(), timeline.rgobject.end(),
                                 [](const EventObject &object) { return object.fOpen; });
}

void SimWm_OnWait(void (*pfn)(void *pv, uint32_t msTimeout), void *pv)
{
    EnsureStarted();
    timeline.pfnOnWait = pfn;
    timeline.pvOnWait = pv;
}

uint64_t SimWm_Milliseconds()
{
    return timeline.msNow;
}

bool SimWm_ProcessEnded()
{
    std::lock_guard<std::mutex> lock(mutexCtrl);
    return fProcessEnded;
}

size_t SimWm_HookCount()
{
    return (size_t)std::count_if(timeline.rghook.begin(), timeline.rghook.end(), [](const Hook &hook) { return hook.fSet; });
}

extern "C" {

// The tick count starts an hour after boot; its 32 bits wrap every 49.7
// days, as the platform's do, where the 64 bits of GetTickCount64 never do.
ULONGLONG GetTickCount64(void)
{
    EnsureStarted();
    return 3600000 + (ULONGLONG)timeline.msNow;
}

DWORD GetTickCount(void)
{
    return (DWORD)GetTickCount64();
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    EnsureStarted();
    const SimClockStart &start = ClockStartOfDesktop();
    int64_t ms = (((DaysOfDate(start.year, start.month, start.day) * 24 + start.hour) * 60 + start.minute) * 60 +
                  start.second) * 1000 + start.ms + timeline.msNow;
    int64_t s = ms / 1000;
    DateOfDays(s / 86400, &lpSystemTime->wYear, &lpSystemTime->wMonth, &lpSystemTime->wDay, &lpSystemTime->wDayOfWeek);
    lpSystemTime->wHour = (WORD)(s / 3600 % 24);
    lpSystemTime->wMinute = (WORD)(s / 60 % 60);
    lpSystemTime->wSecond = (WORD)(s % 60);
    lpSystemTime->wMilliseconds = (WORD)(ms % 1000);
}

// Days from 1601-01-01, where FILETIME begins, to 1970-01-01.
const int64_t cdayBefore1970 = 134774;

// As documented: fails for a field out of its range (the day of the week
// is not looked at), and for a year before 1601 or after 30827.
BOOL SystemTimeToFileTime(const SYSTEMTIME *lpSystemTime, LPFILETIME lpFileTime)
{
    const SYSTEMTIME &st = *lpSystemTime;
    static const int rgcday[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool fLeap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > rgcday[st.wMonth - 1] - (st.wMonth == 2 && !fLeap) || st.wHour > 23 || st.wMinute > 59 ||
        st.wSecond > 59 || st.wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t t = (uint64_t)((((DaysOfDate(st.wYear, st.wMonth, st.wDay) + cdayBefore1970) * 24 + st.wHour) * 60 +
                             st.wMinute) * 60 + st.wSecond) * 1000 + st.wMilliseconds;
    t *= 10000;
    lpFileTime->dwLowDateTime = (DWORD)t;
    lpFileTime->dwHighDateTime = (DWORD)(t >> 32);
    return TRUE;
}

// As documented: fails for a time of the high bit set.
BOOL FileTimeToSystemTime(const FILETIME *lpFileTime, LPSYSTEMTIME lpSystemTime)
{
    uint64_t t = (uint64_t)lpFileTime->dwHighDateTime << 32 | lpFileTime->dwLowDateTime;
    if (t >> 63) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int64_t ms = (int64_t)(t / 10000), s = ms / 1000;
    DateOfDays(s / 86400 - cdayBefore1970, &lpSystemTime->wYear, &lpSystemTime->wMonth, &lpSystemTime->wDay,
               &lpSystemTime->wDayOfWeek);
    lpSystemTime->wHour = (WORD)(s / 3600 % 24);
    lpSystemTime->wMinute = (WORD)(s / 60 % 60);
    lpSystemTime->wSecond = (WORD)(s % 60);
    lpSystemTime->wMilliseconds = (WORD)(ms % 1000);
    return TRUE;
}

void Sleep(DWORD dwMilliseconds)
{
    Wait(0, nullptr, dwMilliseconds == INFINITE ? 0 : dwMilliseconds, false);
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE *pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask)
{
    (void)dwWakeMask;
    return Wait(nCount, pHandles, dwMilliseconds, true, fWaitAll != FALSE);
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    EnsureStarted();
    return PobjectOf(hHandle) ? Wait(1, &hHandle, dwMilliseconds, false) : WAIT_FAILED;
}

HANDLE CreateEventW(LPVOID lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName)
{
    EnsureStarted();
    (void)lpEventAttributes;
    (void)lpName;
    timeline.rgobject.push_back(EventObject{true, bManualReset != 0, bInitialState != 0});
    return HandleOfEvent(timeline.rgobject.size() - 1);
}

BOOL SetEvent(HANDLE hEvent)
{
    EnsureStarted();
    EventObject *pobject = PobjectOf(hEvent);
    if (pobject)
        pobject->fSignaled = true;
    WakeHandlerIf(pobject && ctrl.fWaiting && ctrl.hAwaited == hEvent);
    return pobject != nullptr;
}

HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE hmodWinEventProc, WINEVENTPROC pfnWinEventProc,
                              DWORD idProcess, DWORD idThread, DWORD dwFlags)
{
    EnsureStarted();
    (void)hmodWinEventProc;
    (void)idProcess;
    (void)idThread;
    if (!pfnWinEventProc || (dwFlags & WINEVENT_INCONTEXT))
        return nullptr;
    timeline.rghook.push_back(Hook{eventMin, eventMax, pfnWinEventProc, true});
    return (HWINEVENTHOOK)(uintptr_t)timeline.rghook.size();
}

BOOL UnhookWinEvent(HWINEVENTHOOK hWinEventHook)
{
    EnsureStarted();
    size_t i = (size_t)(uintptr_t)hWinEventHook - 1;
    if (i >= timeline.rghook.size() || !timeline.rghook[i].fSet)
        return FALSE;
    timeline.rghook[i].fSet = false;
    return TRUE;
}

// The WinEvents queued are delivered here, to each hook whose range holds
// them, as an out-of-context hook's are while its thread takes messages,
// each of the window's object, but the focus, which is of its client area,
// as Windows and Wine send them; there is no message of any other kind.
BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    EnsureStarted();
    (void)lpMsg;
    (void)hWnd;
    (void)wMsgFilterMin;
    (void)wMsgFilterMax;
    (void)wRemoveMsg;
    while (!timeline.rgeventQueued.empty()) {
        QueuedEvent queued = timeline.rgeventQueued.front();
        timeline.rgeventQueued.erase(timeline.rgeventQueued.begin());
        for (size_t i = 0; i < timeline.rghook.size(); i++) {
            const Hook &hook = timeline.rghook[i];
            if (hook.fSet && queued.event >= hook.eventMin && queued.event <= hook.eventMax)
                hook.pfn((HWINEVENTHOOK)(uintptr_t)(i + 1), queued.event, SimWm_Hwnd(queued.hwnd),
                         queued.event == EVENT_OBJECT_FOCUS ? OBJID_CLIENT : OBJID_WINDOW,
                         CHILDID_SELF, 1, (DWORD)(3600000 + queued.msAt));
        }
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG *lpMsg)
{
    (void)lpMsg;
    return FALSE;
}

LPARAM DispatchMessageW(const MSG *lpMsg)
{
    (void)lpMsg;
    return 0;
}

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE HandlerRoutine, BOOL Add)
{
    EnsureStarted();
    if (!HandlerRoutine)
        return FALSE;
    auto it = std::find(timeline.rgpfnCtrl.begin(), timeline.rgpfnCtrl.end(), HandlerRoutine);
    if (Add)
        timeline.rgpfnCtrl.push_back(HandlerRoutine);
    else if (it != timeline.rgpfnCtrl.end())
        timeline.rgpfnCtrl.erase(it);
    return TRUE;
}

}  // extern "C"
