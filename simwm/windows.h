// simwm's stand-in for the window manager's header: the types, constants and
// calls that switchlist and switchwhy use, served by the in-memory desktop
// of simwm.cpp.
#pragma once

#include <stddef.h>
#include <stdint.h>

typedef int BOOL;
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef intptr_t LPARAM;
typedef char *LPSTR;
typedef void *PVOID;
typedef DWORD *LPDWORD, *PDWORD;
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

#define CALLBACK

typedef BOOL(CALLBACK *WNDENUMPROC)(HWND, LPARAM);

#define FALSE 0
#define TRUE 1

#define GWL_EXSTYLE (-20)
#define GW_OWNER 4

#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_APPWINDOW 0x00040000L

#define MAX_PATH 260
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000

// The system's errors that the programs name.
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_DISK_FULL 112L
#define ERROR_NO_DATA 232L

#define S_OK ((HRESULT)0)
#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)
#define FAILED(hr) ((HRESULT)(hr) < 0)

extern "C" {
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
int GetWindowTextA(HWND hwnd, LPSTR lpString, int nMaxCount);
BOOL IsWindowVisible(HWND hwnd);
LONG GetWindowLongA(HWND hwnd, int nIndex);
HWND GetWindow(HWND hwnd, UINT uCmd);
BOOL GetWindowRect(HWND hwnd, LPRECT lpRect);
BOOL IsRectEmpty(const RECT *lprc);
HWND GetLastActivePopup(HWND hwnd);
int GetClassNameA(HWND hwnd, LPSTR lpClassName, int nMaxCount);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD lpdwProcessId);
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
BOOL QueryFullProcessImageNameA(HANDLE hProcess, DWORD dwFlags, LPSTR lpExeName, PDWORD lpdwSize);
BOOL CloseHandle(HANDLE hObject);
DWORD GetLastError(void);
void SetLastError(DWORD dwErrCode);
}
