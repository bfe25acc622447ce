// names_bench: makes about 1,000 real windows as a busy user's desktop has
// them (owners with dialogs, tool, app, hidden, minimized and untitled
// windows) titled in many scripts, with every 97th title 3,000 characters
// long, writes OUT.ready, and holds them until OUT.stop appears, for
// bench/names-run to time switchwhy.exe naming windows among them; when
// OUT.hide appears, it hides the last of the windows titled "report.txt"
// that it showed, once.
//
//   names_bench OUT [WINDOWS]
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "child.h"

namespace {

const wchar_t wzClass[] = L"SwitchlistNamesBench";
HWND hwndLastReport;

// Titles of the scripts and shapes a user's windows have: Turkish, German,
// Greek, Japanese, Arabic, Hebrew, an emoji, accents composed and apart, a
// ligature, an escape sequence, a bidi override.
const wchar_t *const rgwzTitle[] = {
    L"\u0130stanbul \u015fehir haritas\u0131",
    L"Stra\u00dfenverzeichnis \u00fcbersicht",
    L"\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3 \u03ba\u03b5\u03af\u03bc\u03b5\u03bd\u03bf",
    L"\u65e5\u672c\u8a9e\u306e\u6587\u66f8 - \u30e1\u30e2\u5e33",
    L"\u0645\u0633\u062a\u0646\u062f \u062c\u062f\u064a\u062f",
    L"\u05de\u05e1\u05de\u05da \u05d7\u05d3\u05e9",
    L"Party \U0001F389 invitations",
    L"Cafe\u0301 menu \u00e9clair",
    L"\ufb01le manager \ufb02ow",
    L"\x1b[31mred\x1b[0m terminal",
    L"\u202eevil.exe",
    L"Inbox (3) - Mail",
    L"report.txt - Notepad",
};

HWND Make(const std::wstring &wsTitle, HWND hwndOwner, DWORD exstyle, int nShow)
{
    HWND hwnd = CreateWindowExW(exstyle, wzClass, wsTitle.c_str(), WS_OVERLAPPEDWINDOW, 20, 20, 300, 200, hwndOwner,
                                NULL, GetModuleHandleW(NULL), NULL);
    if (hwnd && nShow != SW_HIDE)
        ShowWindow(hwnd, nShow);
    if (hwnd && nShow == SW_SHOWNA && !hwndOwner && exstyle == 0 && wsTitle.rfind(L"report.txt", 0) == 0)
        hwndLastReport = hwnd;
    return hwnd;
}

// The title of window i: one of the scripts', numbered, or 3,000
// characters of them for every 97th.
std::wstring TitleOf(int i)
{
    std::wstring ws = rgwzTitle[i % (sizeof rgwzTitle / sizeof rgwzTitle[0])] + std::wstring(L" ") + std::to_wstring(i);
    if (i % 97 == 96) {
        std::wstring wsLong;
        while (wsLong.size() < 3000)
            wsLong += ws + L" ";
        ws = wsLong.substr(0, 3000);
    }
    return ws;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: names_bench OUT [WINDOWS]\n");
        return 2;
    }
    std::string sOut = argv[1];
    int cWindow = argc > 2 ? atoi(argv[2]) : 1000;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = wzClass;
    RegisterClassW(&wc);
    for (int i = 0; i < cWindow;) {
        switch (i % 9) {
        case 0: {
            HWND hwnd = Make(TitleOf(i++), NULL, 0, SW_SHOWNA);
            SetActiveWindow(Make(TitleOf(i++), hwnd, 0, SW_SHOWNA));
            break;
        }
        case 2: Make(TitleOf(i++), NULL, WS_EX_TOOLWINDOW, SW_SHOWNA); break;
        case 3: {
            HWND hwnd = Make(TitleOf(i++), NULL, 0, SW_SHOWNA);
            Make(TitleOf(i++), hwnd, WS_EX_APPWINDOW, SW_SHOWNA);
            break;
        }
        case 5: Make(TitleOf(i++), NULL, 0, SW_HIDE); break;
        case 6: Make(TitleOf(i++), NULL, 0, SW_SHOWMINNOACTIVE); break;
        case 7:
            Make(L"", NULL, 0, SW_SHOWNA);
            i++;
            break;
        default: Make(TitleOf(i++), NULL, 0, SW_SHOWNA); break;
        }
    }
    PumpMessages();
    CloseHandle(CreateFileA((sOut + ".ready").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
    BOOL fHidden = FALSE;
    while (GetFileAttributesA((sOut + ".stop").c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (!fHidden && GetFileAttributesA((sOut + ".hide").c_str()) != INVALID_FILE_ATTRIBUTES) {
            ShowWindow(hwndLastReport, SW_HIDE);
            fHidden = TRUE;
        }
        Pause(10);
    }
    return 0;
}
