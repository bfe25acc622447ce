// simwm's stand-in for the window manager's header: the types, constants and
// calls that switchlist and switchwhy use, served by the in-memory desktop
// of simwm.cpp.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

typedef int BOOL;
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef intptr_t LPARAM;
typedef char *LPSTR;
typedef const char *LPCSTR, *LPCCH;
typedef char16_t WCHAR;  // a UTF-16 unit, as on Windows
typedef WCHAR *LPWSTR;
typedef const WCHAR *LPCWSTR, *LPCWCH;
typedef void *LPVOID;
typedef const void *LPCVOID;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef uint64_t ULONGLONG;
typedef void *HMODULE;
typedef void *PVOID;
typedef DWORD *LPDWORD, *PDWORD;
typedef int *LPINT;
typedef int32_t HRESULT;

// A handle of an open process: a value of simwm's, never dereferenced.
typedef void *HANDLE;

// A window handle: compared for identity only, never dereferenced.
typedef struct SimWmWindow *HWND;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;

// A monitor's handle: compared for identity only, never dereferenced.
typedef struct SimWmMonitor *HMONITOR;

#define CCHDEVICENAME 32
#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001

typedef struct tagMONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
} MONITORINFO, *LPMONITORINFO;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

// Where a window is shown, minimized, maximized and restored: its normal
// position in workspace coordinates (screen coordinates offset by the
// taskbar: (0,0) is the top left of the work area of the window's
// monitor), but for a WS_EX_TOOLWINDOW window, in screen coordinates.
typedef struct tagWINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
} WINDOWPLACEMENT;

#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_RESTORE 9

// As in C++ on Windows: MONITORINFO with the device's name after it.
typedef struct tagMONITORINFOEXW : public tagMONITORINFO {
    WCHAR szDevice[CCHDEVICENAME];
} MONITORINFOEXW;

// A GUID, as COM and the virtual desktops name things by.
typedef struct SimWmGuid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;

#define CALLBACK
#define WINAPI

// Returning FALSE stops the enumeration, as CollectWindowProc does when its table cannot grow.
typedef BOOL(CALLBACK *WNDENUMPROC)(HWND, LPARAM);

// The clock, the WinEvents of out-of-context hooks, waiting and the
// console's control events (timeline.cpp).
typedef struct SimWmSystemTime {
    WORD wYear;
    WORD wMonth;
    // Counted from Sunday as 0: DateOfDays gives 4, Thursday, for day 0, as (0 % 7 + 11) % 7 is 4.
    // It stands before wDay, so an initializer by position must keep this order.
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;

// A time in 100-nanosecond intervals since 1601-01-01.
typedef struct SimWmFileTime {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

// The value is the hook's index in the timeline's table plus one, so that null can mean failure.
// Unhooking only marks the slot unset, so the handles of later hooks keep their meaning.
typedef struct SimWmHook *HWINEVENTHOOK;
// Called from inside PeekMessageW, on the caller's thread. dwmsEventTime is the time of queueing,
// not of delivery, on the base of GetTickCount64: an event queued at 250 ms carries 3600250.
typedef void(CALLBACK *WINEVENTPROC)(HWINEVENTHOOK hWinEventHook, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                                     DWORD idEventThread, DWORD dwmsEventTime);
// A nonzero return takes the event and keeps the handlers set earlier from running; zero passes it
// on to them. When all return zero the process exits with status 130.
typedef BOOL(WINAPI *PHANDLER_ROUTINE)(DWORD dwCtrlType);

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    uintptr_t wParam;
    LPARAM lParam;
    DWORD time;
} MSG, *LPMSG;

#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 258L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define QS_ALLINPUT 0x04FF
#define PM_REMOVE 0x0001

#define WINEVENT_OUTOFCONTEXT 0x0000
#define WINEVENT_SKIPOWNPROCESS 0x0002
#define WINEVENT_INCONTEXT 0x0004
#define EVENT_SYSTEM_FOREGROUND 0x0003
#define EVENT_OBJECT_CREATE 0x8000
#define EVENT_OBJECT_DESTROY 0x8001
#define EVENT_OBJECT_SHOW 0x8002
#define EVENT_OBJECT_HIDE 0x8003
#define EVENT_OBJECT_REORDER 0x8004
#define EVENT_OBJECT_FOCUS 0x8005
#define EVENT_OBJECT_LOCATIONCHANGE 0x800B
#define EVENT_OBJECT_NAMECHANGE 0x800C
#define EVENT_OBJECT_CLOAKED 0x8017
#define EVENT_OBJECT_UNCLOAKED 0x8018
#define OBJID_WINDOW 0
#define OBJID_CLIENT (-4)
#define CHILDID_SELF 0

#define CTRL_C_EVENT 0
#define CTRL_BREAK_EVENT 1
#define CTRL_CLOSE_EVENT 2
#define CTRL_LOGOFF_EVENT 5
#define CTRL_SHUTDOWN_EVENT 6

#define FALSE 0
#define TRUE 1

#define GWL_EXSTYLE (-20)
#define GWL_STYLE (-16)
#define WS_MAXIMIZE 0x01000000L
#define WS_VISIBLE 0x10000000L
#define WS_MINIMIZE 0x20000000L
#define GW_OWNER 4
#define GA_PARENT 1
#define GA_ROOT 2

#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_APPWINDOW 0x00040000L

#define MAX_PATH 260
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000

#define CP_ACP 0
#define CP_UTF8 65001
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080

// The linguistic search and casing.
#define LOCALE_NAME_INVARIANT u""
#define LOCALE_NAME_USER_DEFAULT NULL
#define LINGUISTIC_IGNORECASE 0x00000010
#define FIND_FROMSTART 0x00400000
#define LCMAP_LOWERCASE 0x00000100
#define LCMAP_SORTKEY 0x00000400
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3
#define LCMAP_LINGUISTIC_CASING 0x01000000
typedef struct SimWmNlsVersionInfo *LPNLSVERSIONINFO;

#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define STD_ERROR_HANDLE ((DWORD)-12)
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003

// The system's errors that the programs name.
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_WRITE_FAULT 29L
#define ERROR_WRONG_DISK 34L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_DISK_FULL 112L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_NO_DATA 232L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_PIPE_NOT_CONNECTED 233L
#define ERROR_INVALID_WINDOW_HANDLE 1400L

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define ERROR_MR_MID_NOT_FOUND 317L

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001u)
#define E_NOINTERFACE ((HRESULT)0x80004002u)
#define E_POINTER ((HRESULT)0x80004003u)
#define E_INVALIDARG ((HRESULT)0x80070057u)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154u)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0u)
#define TYPE_E_ELEMENTNOTFOUND ((HRESULT)0x8002802Bu)
// Only the sign decides: 1 is a success, while 0x80070005 is negative as an HRESULT and so a
// failure.
#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)
#define FAILED(hr) ((HRESULT)(hr) < 0)

extern "C" {
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
int GetWindowTextA(HWND hwnd, LPSTR lpString, int nMaxCount);
int GetWindowTextW(HWND hwnd, LPWSTR lpString, int nMaxCount);
int GetWindowTextLengthW(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
LONG GetWindowLongA(HWND hwnd, int nIndex);
HWND GetWindow(HWND hwnd, UINT uCmd);
BOOL GetWindowRect(HWND hwnd, LPRECT lpRect);
BOOL IsRectEmpty(const RECT *lprc);
HWND GetLastActivePopup(HWND hwnd);
HWND GetAncestor(HWND hwnd, UINT gaFlags);
HWND GetDesktopWindow(void);
HWND GetForegroundWindow(void);
BOOL SetForegroundWindow(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
// The monitors (places.cpp).
HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags);
HMONITOR MonitorFromRect(const RECT *lprc, DWORD dwFlags);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT *lpwndpl);
BOOL GetMonitorInfoW(HMONITOR hMonitor, LPMONITORINFO lpmi);
BOOL IsWindow(HWND hwnd);
int GetClassNameA(HWND hwnd, LPSTR lpClassName, int nMaxCount);
int GetClassNameW(HWND hwnd, LPWSTR lpClassName, int nMaxCount);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD lpdwProcessId);
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
BOOL QueryFullProcessImageNameA(HANDLE hProcess, DWORD dwFlags, LPSTR lpExeName, PDWORD lpdwSize);
BOOL QueryFullProcessImageNameW(HANDLE hProcess, DWORD dwFlags, LPWSTR lpExeName, PDWORD lpdwSize);
BOOL CloseHandle(HANDLE hObject);
DWORD GetLastError(void);
void SetLastError(DWORD dwErrCode);
// The system's words for its errors: those the programs meet.
DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                     DWORD nSize, va_list *Arguments);

// Text: the desktop's ANSI code page and conversions, as kernel32 serves
// them; these are no queries of the window manager, so the log has none.
UINT GetACP(void);
// A cbMultiByte of -1 converts up to and including the terminator, which the result then counts:
// "ab" gives 3. Zero means failure, on which PrintWindowLine shows an empty title.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCCH lpDefaultChar, BOOL *lpUsedDefaultChar);

// The linguistic search and casing (nls.cpp), which are no queries either.
int FindNLSStringEx(LPCWSTR lpLocaleName, DWORD dwFindNLSStringFlags, LPCWSTR lpStringSource, int cchSource,
                    LPCWSTR lpStringValue, int cchValue, LPINT pcchFound, LPNLSVERSIONINFO lpVersionInformation,
                    LPVOID lpReserved, LPARAM sortHandle);
int LCMapStringEx(LPCWSTR lpLocaleName, DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr, int cchDest,
                  LPNLSVERSIONINFO lpVersionInformation, LPVOID lpReserved, LPARAM sortHandle);
int CompareStringEx(LPCWSTR lpLocaleName, DWORD dwCmpFlags, LPCWCH lpString1, int cchCount1, LPCWCH lpString2,
                    int cchCount2, LPNLSVERSIONINFO lpVersionInformation, LPVOID lpReserved, LPARAM lParam);
// The ordinal search and comparison, as file and class names are compared:
// unit for unit, in any case by the system's table of capitals, the same
// in every locale.
int FindStringOrdinal(DWORD dwFindStringOrdinalFlags, LPCWSTR lpStringSource, int cchSource, LPCWSTR lpStringValue,
                      int cchValue, BOOL bIgnoreCase);
int CompareStringOrdinal(LPCWCH lpString1, int cchCount1, LPCWCH lpString2, int cchCount2, BOOL bIgnoreCase);

// The clock and waiting, WinEvents and messages, event objects and the
// console's control handlers (timeline.cpp).
ULONGLONG GetTickCount64(void);
DWORD GetTickCount(void);
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME *lpSystemTime, LPFILETIME lpFileTime);
BOOL FileTimeToSystemTime(const FILETIME *lpFileTime, LPSYSTEMTIME lpSystemTime);
void Sleep(DWORD dwMilliseconds);
DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE *pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask);
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
HANDLE CreateEventW(LPVOID lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName);
BOOL SetEvent(HANDLE hEvent);
HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE hmodWinEventProc, WINEVENTPROC pfnWinEventProc,
                              DWORD idProcess, DWORD idThread, DWORD dwFlags);
BOOL UnhookWinEvent(HWINEVENTHOOK hWinEventHook);
BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL TranslateMessage(const MSG *lpMsg);
LPARAM DispatchMessageW(const MSG *lpMsg);
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE HandlerRoutine, BOOL Add);

// The console (console.cpp).
HANDLE GetStdHandle(DWORD nStdHandle);
BOOL GetConsoleMode(HANDLE hConsoleHandle, LPDWORD lpMode);
// The length counts UTF-16 units, whereas that of WriteFile counts bytes.
BOOL WriteConsoleW(HANDLE hConsoleOutput, const void *lpBuffer, DWORD nNumberOfCharsToWrite,
                   LPDWORD lpNumberOfCharsWritten, LPVOID lpReserved);
DWORD GetFileType(HANDLE hFile);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPVOID lpOverlapped);
}
