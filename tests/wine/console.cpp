// The console check: the programs write to a console made for the test, and
// the test reads back what its screen buffer holds, cell by cell.
#include "console.h"

#include <stdio.h>

#include "child.h"
#include "tsv.h"

const wchar_t wzActingTitle[] = L"TRK4 \x1b[31mRED\x1b[0m \x1b]0;pwned\x07 a\bb";

namespace {

const SHORT cxBuffer = 1200, cyBuffer = 400;

// A row of the screen: its text, and the cell each unit of it starts at (a
// wide character takes two, the second of which holds no unit).
struct SCREENROW {
    std::wstring ws;
    std::vector<int> rgicell;
};

// The rows of the screen up to the cursor's, each without the blanks that
// end it; a row that fills the screen's width goes on in the next.
std::vector<SCREENROW> ReadScreen(HANDLE hConsole)
{
    CONSOLE_SCREEN_BUFFER_INFO csbi;
    std::vector<SCREENROW> rgrow;
    if (!GetConsoleScreenBufferInfo(hConsole, &csbi))
        return rgrow;
    std::vector<CHAR_INFO> rgci((size_t)csbi.dwSize.X);
    bool fGoesOn = false;
    for (SHORT y = 0; y <= csbi.dwCursorPosition.Y; y++) {
        SMALL_RECT rect = {0, y, (SHORT)(csbi.dwSize.X - 1), y};
        if (!fGoesOn)
            rgrow.push_back(SCREENROW());
        SCREENROW &row = rgrow.back();
        int icellFirst = row.rgicell.empty() ? 0 : (row.rgicell.back() / csbi.dwSize.X + 1) * csbi.dwSize.X;
        fGoesOn = false;
        if (ReadConsoleOutputW(hConsole, rgci.data(), COORD{csbi.dwSize.X, 1}, COORD{0, 0}, &rect)) {
            for (int x = 0; x < csbi.dwSize.X; x++) {
                if (rgci[(size_t)x].Attributes & COMMON_LVB_TRAILING_BYTE)
                    continue;
                row.ws += rgci[(size_t)x].Char.UnicodeChar;
                row.rgicell.push_back(icellFirst + x);
            }
            WCHAR wchLast = rgci[(size_t)csbi.dwSize.X - 1].Char.UnicodeChar;
            fGoesOn = wchLast != L' ' && wchLast != L'\0';
        }
        size_t cwch = row.ws.find_last_not_of(std::wstring(L" \0", 2)) + 1;
        row.ws.resize(cwch);
        row.rgicell.resize(cwch);
    }
    return rgrow;
}

std::wstring Wide(const std::string &s)
{
    return std::wstring(s.begin(), s.end());
}

// The text in UTF-8, for a fault.
std::string Utf8(const std::wstring &ws)
{
    std::string s(4 * ws.size(), '\0');
    s.resize((size_t)WideCharToMultiByte(CP_UTF8, 0, ws.data(), (int)ws.size(), &s[0], (int)s.size(), NULL, NULL));
    return s;
}

std::wstring TitleOf(HWND hwnd)
{
    std::wstring ws((size_t)GetWindowTextLengthW(hwnd) + 1, L'\0');
    ws.resize((size_t)GetWindowTextW(hwnd, &ws[0], (int)ws.size()));
    return ws;
}

// A title as the table shows it on a console: a unit that is half of no
// pair, a C1 control, a line or paragraph separator and the controls of
// direction as \uXXXX.
std::wstring Shown(const std::wstring &wsTitle)
{
    std::wstring ws;
    for (size_t i = 0; i < wsTitle.size(); i++) {
        unsigned wch = wsTitle[i];
        bool fPair = wch >= 0xD800 && wch < 0xDC00 && i + 1 < wsTitle.size() && wsTitle[i + 1] >= 0xDC00 &&
                     wsTitle[i + 1] < 0xE000;
        if (fPair) {
            ws += wsTitle.substr(i++, 2);
        } else if ((wch >= 0xD800 && wch < 0xE000) || (wch >= 0x80 && wch < 0xA0) || wch == 0x2028 || wch == 0x2029 ||
                   wch == 0x061C || wch == 0x200E || wch == 0x200F || (wch >= 0x202A && wch <= 0x202E) ||
                   (wch >= 0x2066 && wch <= 0x2069)) {
            wchar_t wz[8];
            swprintf(wz, 8, L"\\u%04x", wch);
            ws += wz;
        } else {
            ws += (wchar_t)wch;
        }
    }
    return ws;
}

// The title as a console that has no character beyond U+FFFF may hold it:
// each pair as wchReplace, once or for each of its units.
std::wstring PairsReplaced(const std::wstring &wsTitle, int cwchEach)
{
    std::wstring ws;
    for (size_t i = 0; i < wsTitle.size(); i++) {
        if (wsTitle[i] >= 0xD800 && wsTitle[i] < 0xDC00 && i + 1 < wsTitle.size()) {
            ws.append((size_t)cwchEach, L'\xfffd');
            i++;
        } else {
            ws += wsTitle[i];
        }
    }
    return ws;
}

bool FEndsWith(const std::wstring &ws, const std::wstring &wsEnd)
{
    return ws.size() >= wsEnd.size() && ws.compare(ws.size() - wsEnd.size(), wsEnd.size(), wsEnd) == 0;
}

bool FAscii(const std::wstring &ws)
{
    for (wchar_t wch : ws) {
        if (wch >= 0x80)
            return false;
    }
    return true;
}

// The unit of the row where the title shown ends it, as the console holds
// it, or npos.
size_t IchTitle(const SCREENROW &row, const std::wstring &wsShown)
{
    static bool fNoted;
    for (int cwchEach = 0; cwchEach <= 2; cwchEach++) {
        std::wstring ws = cwchEach == 0 ? wsShown : PairsReplaced(wsShown, cwchEach);
        if (FEndsWith(row.ws, ws)) {
            if (cwchEach && !fNoted)
                Note("this console holds a character beyond U+FFFF as U+FFFD");
            fNoted = fNoted || cwchEach;
            return row.ws.size() - ws.size();
        }
    }
    return std::wstring::npos;
}

// The rows of the screen from iFirst that start with the handle.
std::vector<const SCREENROW *> RowsOf(const std::vector<SCREENROW> &rgrow, size_t iFirst, HWND hwnd)
{
    std::vector<const SCREENROW *> rgprow;
    std::wstring wsHwnd = Wide(HwndField(hwnd)) + L" ";
    for (size_t i = iFirst; i < rgrow.size(); i++) {
        if (rgrow[i].ws.compare(0, wsHwnd.size(), wsHwnd) == 0)
            rgprow.push_back(&rgrow[i]);
    }
    return rgprow;
}

bool FCheckTable(const std::vector<SCREENROW> &rgrow, const std::vector<HWND> &rghwnd, bool fWine)
{
    const SCREENROW *prowHeader = NULL;
    for (const SCREENROW &row : rgrow) {
        if (!prowHeader && row.ws.compare(0, 5, L"hwnd ") == 0)
            prowHeader = &row;
    }
    size_t ichHeader = prowHeader ? prowHeader->ws.find(L" title") : std::wstring::npos;
    if (ichHeader == std::wstring::npos) {
        Fault("console: the screen shows no table\n");
        return false;
    }
    int icellTitle = prowHeader->rgicell[ichHeader + 1];
    bool fOk = true, fUnaligned = false;
    for (HWND hwnd : rghwnd) {
        std::vector<const SCREENROW *> rgprow = RowsOf(rgrow, 0, hwnd);
        std::wstring wsShown = Shown(TitleOf(hwnd));
        size_t ich = rgprow.size() == 1 ? IchTitle(*rgprow[0], wsShown) : std::wstring::npos;
        if (ich == std::wstring::npos) {
            Fault("console: the screen has %d rows of %s, not one that ends with its title %s\n", (int)rgprow.size(),
                  HwndField(hwnd).c_str(), Utf8(wsShown).c_str());
            for (const SCREENROW *prow : rgprow)
                fprintf(stderr, "  %s\n", Utf8(prow->ws).c_str());
            fOk = false;
            continue;
        }
        // Wine's console keeps one cell for a character that a screen shows
        // in two.
        if (fWine && !FAscii(rgprow[0]->ws.substr(0, ich))) {
            fUnaligned = true;
            continue;
        }
        if (rgprow[0]->rgicell[ich] != icellTitle) {
            Fault("console: the title of %s starts at cell %d, not at the header's %d\n", HwndField(hwnd).c_str(),
                  rgprow[0]->rgicell[ich], icellTitle);
            fprintf(stderr, "  %s\n  %s\n", Utf8(prowHeader->ws).c_str(), Utf8(rgprow[0]->ws).c_str());
            fOk = false;
        }
    }
    if (fUnaligned)
        Note("Wine's console keeps a character a cell: rows with wide characters before their title lined up on a "
             "terminal only");
    return fOk;
}

// switchlist's report shows "Café «€»" as those characters, or as the ANSI
// code page has them.
bool FCheckReport(const std::vector<SCREENROW> &rgrow)
{
    std::wstring wsTitle = L"Caf\u00e9 \u00ab\u20ac\u00bb";
    if (GetACP() != 1252) {
        char szAnsi[64];
        int cch = WideCharToMultiByte(CP_ACP, 0, wsTitle.c_str(), -1, szAnsi, sizeof szAnsi, NULL, NULL);
        std::wstring ws(64, L'\0');
        ws.resize((size_t)MultiByteToWideChar(CP_ACP, 0, szAnsi, cch - 1, &ws[0], (int)ws.size()));
        wsTitle = ws;
        Note("ANSI code page " + std::to_string(GetACP()) + ": the report shows its characters of the titles");
    }
    for (const SCREENROW &row : rgrow) {
        if (FEndsWith(row.ws, L": " + wsTitle))
            return true;
    }
    Fault("console: the screen shows no line of the report that ends ': %s'\n", Utf8(wsTitle).c_str());
    return false;
}

// switchwhy's table and switchlist's report both show wzActingTitle escaped,
// and no row of the screen holds a character of it that would act.
bool FCheckActingTitle(const std::vector<SCREENROW> &rgrow)
{
    const std::wstring wsShown = L"TRK4 \\x1b[31mRED\\x1b[0m \\x1b]0;pwned\\x07 a\\x08b";
    int cShown = 0;
    bool fRaw = false;
    for (const SCREENROW &row : rgrow) {
        cShown += FEndsWith(row.ws, L"  " + wsShown) || FEndsWith(row.ws, L": " + wsShown);
        fRaw = fRaw || row.ws.find_first_of(L"\x1b\x07\x08") != std::wstring::npos;
    }
    if (cShown == 2 && !fRaw)
        return true;
    Fault("console: the title of escape sequences is shown escaped in %d rows, not 2 (the table's and the report's)%s\n",
          cShown, fRaw ? ", and the screen holds its raw characters" : "");
    return false;
}

BOOL WINAPI KeepOnCtrlC(DWORD dwCtrlType)
{
    return dwCtrlType == CTRL_C_EVENT;
}

// Whether a row of the watch is the whole line of the window's place in
// the list: its time, the handle, "listed at" and the position.
bool FListedLine(const std::vector<SCREENROW> &rgrow, size_t iFirst, HWND hwnd)
{
    std::wstring wsListed = L"  " + Wide(HwndField(hwnd)) + L"  listed at ";
    for (size_t i = iFirst; i < rgrow.size(); i++) {
        const std::wstring &ws = rgrow[i].ws;
        size_t ich = ws.find(wsListed);
        if (ich != std::wstring::npos && ich > 0 && ws.find_first_not_of(L"0123456789:.") == ich &&
            ws.size() > ich + wsListed.size())
            return true;
    }
    return false;
}

bool FCheckCtrlC(HANDLE hConsole, const std::vector<HWND> &rghwnd, const std::string &sSwitchwhy)
{
    // The watch writes from the row of the cursor on.
    size_t iFirst = ReadScreen(hConsole).size() - 1;
    HANDLE hProcess = StartChild(Quoted(sSwitchwhy) + " --watch", hConsole, hConsole);
    if (!hProcess)
        return false;
    bool fListed = false;
    for (int cWait = 0; cWait < 300 && !fListed; cWait++) {
        Pause(100);
        std::vector<SCREENROW> rgrow = ReadScreen(hConsole);
        fListed = true;
        for (HWND hwnd : rghwnd)
            fListed = fListed && FListedLine(rgrow, iFirst, hwnd);
    }
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    DWORD dwExit = 99;
    for (int cWait = 0; cWait < 100 && WaitForSingleObject(hProcess, 0) == WAIT_TIMEOUT; cWait++)
        Pause(100);
    if (WaitForSingleObject(hProcess, 0) == WAIT_TIMEOUT) {
        Fault("console: switchwhy.exe --watch did not end on Ctrl+C\n");
        TerminateProcess(hProcess, 99);
    } else {
        GetExitCodeProcess(hProcess, &dwExit);
    }
    CloseHandle(hProcess);
    bool fOk = fListed && dwExit == 0;
    if (!fListed)
        Fault("console: switchwhy.exe --watch showed no whole line of the list for each window\n");
    else if (dwExit != 0)
        Fault("console: Ctrl+C ended switchwhy.exe --watch with exit %lu, not 0\n", dwExit);
    return fOk;
}

}  // namespace

bool FCheckConsole(const std::vector<HWND> &rghwnd, const std::string &sSwitchlist, const std::string &sSwitchwhy,
                   bool fWine)
{
    FreeConsole();
    if (!AllocConsole()) {
        Fault("console: cannot make a console: error %lu\n", GetLastError());
        return false;
    }
    SetConsoleCtrlHandler(KeepOnCtrlC, TRUE);
    // A screen buffer of its own, never shown, so that no terminal that
    // shows the console sets its size: wide enough for a title of 255 wide
    // characters after the columns. Should it not be, rows that go on are
    // joined.
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE hConsole = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                                CONSOLE_TEXTMODE_BUFFER, NULL);
    if (hConsole == INVALID_HANDLE_VALUE) {
        Fault("console: cannot make a screen buffer: error %lu\n", GetLastError());
        return false;
    }
    if (!SetConsoleScreenBufferSize(hConsole, COORD{cxBuffer, cyBuffer}))
        Note("its screen would not be " + std::to_string(cxBuffer) + " cells wide: rows that go on joined");
    DWORD rgdwExit[2] = {RunChild(Quoted(sSwitchwhy), hConsole, hConsole), RunChild(Quoted(sSwitchlist), hConsole, hConsole)};
    bool fOk = true;
    for (int i = 0; i < 2; i++) {
        if (rgdwExit[i] != 0) {
            Fault("console: %s exited %lu\n", i == 0 ? "switchwhy.exe" : "switchlist.exe", rgdwExit[i]);
            fOk = false;
        }
    }
    std::vector<SCREENROW> rgrow = ReadScreen(hConsole);
    fOk = FCheckTable(rgrow, rghwnd, fWine) && fOk;
    fOk = FCheckReport(rgrow) && fOk;
    fOk = FCheckActingTitle(rgrow) && fOk;
    fOk = FCheckCtrlC(hConsole, rghwnd, sSwitchwhy) && fOk;
    if (!fOk) {
        fprintf(stderr, "console: the screen:\n");
        for (const SCREENROW &row : ReadScreen(hConsole))
            fprintf(stderr, "%s\n", Utf8(row.ws).c_str());
    }
    return fOk;
}
