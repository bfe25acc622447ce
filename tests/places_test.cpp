// Where each window is: simwm's monitors, show states, foreground window and
// virtual desktop manager, as the platform documents them; and what
// switchwhy's outputs say of them, what they cost, and what the watch says
// when they change.
#include <gtest/gtest.h>

#include <shobjidl.h>

#include <string>
#include <vector>

#include "failalloc.h"
#include "inprocess.h"
#include "simwm.h"
#include "tsv.h"

namespace {

void Load(const std::string &sDesktop)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
}

typedef ProgramRun Output;

Output RunWhy(const std::string &sDesktop, const std::vector<std::string> &rgsArg)
{
    cbAllocMax = SIZE_MAX;
    Output output = RunSwitchwhyOn(sDesktop, rgsArg);
    EXPECT_NE(output.status, -2) << output.sErr;
    return output;
}

const GUID clsidVirtualDesktopManager = {0xaa509086, 0x5ca9, 0x4c25, {0x8f, 0x95, 0x58, 0x9d, 0x3c, 0x07, 0xb4, 0x8a}};
const GUID iidVirtualDesktopManager = {0xa5cd92ff, 0x29be, 0x454c, {0x8d, 0x04, 0xd8, 0x28, 0x79, 0xfb, 0x3f, 0x1b}};

const char szGuidFirst[] = "{11111111-2222-3333-4455-66778899AABB}";
const char szGuidSecond[] = "{AAAAAAAA-BBBB-CCCC-DDEE-F00112233445}";
// A desktop whose identifier is the first's but for its last byte.
const char szGuidNearFirst[] = "{11111111-2222-3333-4455-66778899AABC}";

// Two monitors side by side, the second the primary; two virtual desktops,
// the first the current one; a window on each monitor, one across both
// (mostly on the second), one on neither, minimized and maximized ones, a
// window on the second desktop, one whose desktop the manager cannot say,
// and the foreground window.
const std::string sDesktopOfPlaces = std::string("monitor name=\"\\\\\\\\.\\\\DISPLAY1\" rect=0,0,1000,800\n"
                                                 "monitor name=\"\\\\\\\\.\\\\DISPLAY2\" rect=1000,0,2000,800 primary\n"
                                                 "virtualdesktop ") +
                                     szGuidFirst + " current\nvirtualdesktop " + szGuidSecond +
                                     "\n"
                                     "window 0x10 title=\"Left\" rect=10,10,500,500\n"
                                     "window 0x20 title=\"Right\" rect=1100,10,1500,500 show=maximized\n"
                                     "window 0x30 title=\"Across\" rect=900,10,1500,500\n"
                                     "window 0x40 title=\"Nowhere\" rect=5000,5000,5100,5100\n"
                                     "window 0x50 title=\"Minimized\" rect=-32000,-32000,-31840,-31972 show=minimized "
                                     "monitor=\"\\\\\\\\.\\\\DISPLAY1\"\n"
                                     "window 0x60 title=\"Elsewhere\" rect=10,10,500,500 desktop=" +
                                     szGuidSecond +
                                     "\n"
                                     "window 0x70 title=\"Unsaid\" rect=10,10,500,500 desktop=fail\n"
                                     "window 0x80 title=\"Front\" rect=10,10,500,500\n"
                                     "foreground 0x80\n";

TEST(Places, MonitorsAnswerAsDocumented)
{
    Load(sDesktopOfPlaces + "window 0x90 parent=0x10\n");
    struct {
        uint32_t hwnd;
        DWORD dwFlags;
        const char16_t *wzMonitor;  // null: none
    } rgcase[] = {
        {0x10, MONITOR_DEFAULTTONULL, u"\\\\.\\DISPLAY1"},
        {0x20, MONITOR_DEFAULTTONULL, u"\\\\.\\DISPLAY2"},
        // The monitor it shares the most with.
        {0x30, MONITOR_DEFAULTTONULL, u"\\\\.\\DISPLAY2"},
        {0x40, MONITOR_DEFAULTTONULL, nullptr},
        {0x40, MONITOR_DEFAULTTOPRIMARY, u"\\\\.\\DISPLAY2"},
        {0x40, MONITOR_DEFAULTTONEAREST, u"\\\\.\\DISPLAY1"},
        // As the file says, where it keeps a minimized window.
        {0x50, MONITOR_DEFAULTTONULL, u"\\\\.\\DISPLAY1"},
        {0x99, MONITOR_DEFAULTTONULL, nullptr},
    };
    for (const auto &test : rgcase) {
        HMONITOR hmonitor = MonitorFromWindow(SimWm_Hwnd(test.hwnd), test.dwFlags);
        ASSERT_EQ(hmonitor != nullptr, test.wzMonitor != nullptr) << test.hwnd << " " << test.dwFlags;
        if (!hmonitor)
            continue;
        MONITORINFOEXW info = {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetMonitorInfoW(hmonitor, &info));
        EXPECT_TRUE(std::u16string(info.szDevice) == test.wzMonitor) << test.hwnd;
        EXPECT_EQ(info.dwFlags, std::u16string(test.wzMonitor).back() == u'2' ? (DWORD)MONITORINFOF_PRIMARY : 0u);
    }
    // A MONITORINFO of the wrong size, and a handle of no monitor, fail.
    MONITORINFO info = {};
    info.cbSize = sizeof info - 1;
    EXPECT_FALSE(GetMonitorInfoW(MonitorFromWindow(SimWm_Hwnd(0x10), MONITOR_DEFAULTTONULL), &info));
    info.cbSize = sizeof info;
    EXPECT_TRUE(GetMonitorInfoW(MonitorFromWindow(SimWm_Hwnd(0x10), MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(info.rcMonitor.right, 1000);
    EXPECT_EQ(info.rcWork.right, 1000);
    // A work area is the monitor's but for the taskbar's, where it has one.
    Load("monitor name=\"M\" rect=0,0,1000,800 work=0,0,1000,760\nwindow 0x10\n");
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(SimWm_Hwnd(0x10), MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(std::vector<LONG>({info.rcMonitor.bottom, info.rcWork.bottom}), std::vector<LONG>({800, 760}));
    EXPECT_FALSE(GetMonitorInfoW((HMONITOR)(uintptr_t)99, &info));
    // One monitor where the file names none.
    Load("window 0x10\n");
    MONITORINFOEXW infoex = {};
    infoex.cbSize = sizeof infoex;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(SimWm_Hwnd(0x10), MONITOR_DEFAULTTONULL), &infoex));
    EXPECT_TRUE(std::u16string(infoex.szDevice) == u"\\\\.\\DISPLAY1");
}

// MonitorFromRect gives the monitor the rectangle shares the most with, or
// as its flags ask; GetWindowPlacement the show state and the normal
// position, as the file gives it, or else the rectangle in workspace
// coordinates (a tool window's in screen coordinates), and fails for a
// window gone or a WINDOWPLACEMENT whose length is not its size.
TEST(Places, PlacementAnswersAsDocumented)
{
    Load("monitor name=\"A\" rect=0,0,1000,800 work=0,40,1000,800\nmonitor name=\"B\" rect=1000,0,2000,800 "
         "work=1060,0,2000,800 primary\n"
         "window 0x10 rect=1100,10,1500,500\nwindow 0x20 rect=1100,10,1500,500 exstyle=0x80\n"
         "window 0x30 show=minimized rect=-32000,-32000,-31840,-31972 normal=1040,10,1440,500\n"
         "window 0x40 show=maximized rect=0,40,1000,800\n");
    auto Name = [](HMONITOR hmonitor) {
        MONITORINFOEXW info = {};
        info.cbSize = sizeof info;
        return hmonitor && GetMonitorInfoW(hmonitor, &info) ? std::u16string(info.szDevice) : u"-";
    };
    RECT rectAcross = {900, 10, 1500, 500}, rectOff = {5000, 5000, 5100, 5100};
    EXPECT_TRUE(Name(MonitorFromRect(&rectAcross, MONITOR_DEFAULTTONULL)) == u"B");
    EXPECT_TRUE(Name(MonitorFromRect(&rectOff, MONITOR_DEFAULTTONULL)) == u"-");
    EXPECT_TRUE(Name(MonitorFromRect(&rectOff, MONITOR_DEFAULTTOPRIMARY)) == u"B");
    EXPECT_TRUE(Name(MonitorFromRect(&rectOff, MONITOR_DEFAULTTONEAREST)) == u"A");
    const struct {
        uint32_t hwnd;
        UINT showCmd;
        RECT rectNormal;
    } rgcase[] = {
        {0x10, SW_SHOWNORMAL, {1040, 10, 1440, 500}},
        {0x20, SW_SHOWNORMAL, {1100, 10, 1500, 500}},
        {0x30, SW_SHOWMINIMIZED, {1040, 10, 1440, 500}},
        {0x40, SW_SHOWMAXIMIZED, {0, 0, 1000, 760}},
    };
    for (const auto &test : rgcase) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        ASSERT_TRUE(GetWindowPlacement(SimWm_Hwnd(test.hwnd), &placement)) << test.hwnd;
        EXPECT_EQ(placement.showCmd, test.showCmd) << test.hwnd;
        const RECT &rect = placement.rcNormalPosition;
        EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}),
                  std::vector<LONG>({test.rectNormal.left, test.rectNormal.top, test.rectNormal.right, test.rectNormal.bottom}))
            << test.hwnd;
    }
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement - 1;
    SetLastError(0);
    EXPECT_FALSE(GetWindowPlacement(SimWm_Hwnd(0x10), &placement));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    placement.length = sizeof placement;
    EXPECT_FALSE(GetWindowPlacement(SimWm_Hwnd(0x99), &placement));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

TEST(Places, ShowStateAndForegroundAnswerAsDocumented)
{
    Load(sDesktopOfPlaces + "at 10ms activate 0x10\nat 20ms destroy 0x10\n");
    EXPECT_EQ((DWORD)GetWindowLongA(SimWm_Hwnd(0x20), GWL_STYLE), (DWORD)(WS_MAXIMIZE | WS_VISIBLE));
    EXPECT_EQ((DWORD)GetWindowLongA(SimWm_Hwnd(0x50), GWL_STYLE), (DWORD)(WS_MINIMIZE | WS_VISIBLE));
    EXPECT_EQ((DWORD)GetWindowLongA(SimWm_Hwnd(0x10), GWL_STYLE), (DWORD)WS_VISIBLE);
    EXPECT_EQ(GetForegroundWindow(), SimWm_Hwnd(0x80));
    Sleep(15);
    EXPECT_EQ(GetForegroundWindow(), SimWm_Hwnd(0x10));
    // The foreground window gone, there is none.
    Sleep(10);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST(Places, VirtualDesktopManagerAnswersAsDocumented)
{
    Load(sDesktopOfPlaces + "window 0x90 parent=0x10\n");
    void *pv = nullptr;
    EXPECT_EQ(CoCreateInstance(clsidVirtualDesktopManager, nullptr, CLSCTX_ALL, iidVirtualDesktopManager, &pv),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    EXPECT_EQ(CoCreateInstance(iidVirtualDesktopManager, nullptr, CLSCTX_ALL, iidVirtualDesktopManager, &pv),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(clsidVirtualDesktopManager, nullptr, CLSCTX_ALL, clsidVirtualDesktopManager, &pv),
              E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(SimWm_ComObjectsLive(), 0u);
    ASSERT_EQ(CoCreateInstance(clsidVirtualDesktopManager, nullptr, CLSCTX_ALL, iidVirtualDesktopManager, &pv), S_OK);
    IVirtualDesktopManager *pmanager = (IVirtualDesktopManager *)pv;
    EXPECT_EQ(SimWm_ComObjectsLive(), 1u);
    struct {
        uint32_t hwnd;
        HRESULT hr;
        const char *szGuid;
        BOOL fCurrent;
    } rgcase[] = {
        {0x10, S_OK, szGuidFirst, TRUE},
        {0x60, S_OK, szGuidSecond, FALSE},
        {0x70, TYPE_E_ELEMENTNOTFOUND, nullptr, FALSE},
        {0x90, E_INVALIDARG, nullptr, FALSE},
        {0x99, E_INVALIDARG, nullptr, FALSE},
    };
    for (const auto &test : rgcase) {
        GUID guid = {};
        BOOL fCurrent = 2;
        EXPECT_EQ(pmanager->GetWindowDesktopId(SimWm_Hwnd(test.hwnd), &guid), test.hr) << test.hwnd;
        EXPECT_EQ(pmanager->IsWindowOnCurrentVirtualDesktop(SimWm_Hwnd(test.hwnd), &fCurrent), test.hr) << test.hwnd;
        if (test.hr != S_OK)
            continue;
        char sz[64];
        snprintf(sz, sizeof sz, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned)guid.Data1, guid.Data2,
                 guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                 guid.Data4[6], guid.Data4[7]);
        EXPECT_STREQ(sz, test.szGuid);
        EXPECT_EQ(fCurrent, test.fCurrent) << test.hwnd;
    }
    EXPECT_EQ(pmanager->GetWindowDesktopId(SimWm_Hwnd(0x10), nullptr), E_POINTER);
    EXPECT_EQ(pmanager->Release(), 0u);
    EXPECT_EQ(SimWm_ComObjectsLive(), 0u);
    CoUninitialize();
    // Where the system has no manager, its class is not registered; where
    // it has one that cannot be made, it fails as the desktop says.
    Load("window 0x10\n");
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(CoCreateInstance(clsidVirtualDesktopManager, nullptr, CLSCTX_ALL, iidVirtualDesktopManager, &pv),
              REGDB_E_CLASSNOTREG);
    CoUninitialize();
    Load(std::string("virtualdesktop ") + szGuidFirst + "\nvirtualdesktopmanager 0x80080005\nwindow 0x10\n");
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(CoCreateInstance(clsidVirtualDesktopManager, nullptr, CLSCTX_ALL, iidVirtualDesktopManager, &pv),
              (HRESULT)0x80080005);
    EXPECT_EQ(pv, nullptr);
    CoUninitialize();
}

// What --json says of each window of the desktop of places.
struct JsonPlaceCase {
    const char *szHwnd;
    std::string sPlace;  // the fields from "left" to the end of the object
};

const std::string sOnFirst = ", \"desktop\": \"" + std::string(szGuidFirst) + "\", \"on_current_desktop\": true";

// The fields of where a window will be when restored: for one not
// minimized, where it is.
std::string RestoreFields(const char *szRect, const char *szMonitor)
{
    int l = 0, t = 0, r = 0, b = 0;
    if (!szRect)
        return ", \"restore_left\": null, \"restore_top\": null, \"restore_right\": null, \"restore_bottom\": null, "
               "\"restore_monitor\": null}";
    sscanf(szRect, "%d,%d,%d,%d", &l, &t, &r, &b);
    return ", \"restore_left\": " + std::to_string(l) + ", \"restore_top\": " + std::to_string(t) +
           ", \"restore_right\": " + std::to_string(r) + ", \"restore_bottom\": " + std::to_string(b) +
           ", \"restore_monitor\": " + szMonitor + "}";
}

const char szDisplay1[] = "\"\\\\\\\\.\\\\DISPLAY1\"", szDisplay2[] = "\"\\\\\\\\.\\\\DISPLAY2\"";

const JsonPlaceCase rgjsonPlace[] = {
    {"0x00000010", "\"left\": 10, \"top\": 10, \"right\": 500, \"bottom\": 500, \"show\": \"normal\", \"monitor\": "
                   "\"\\\\\\\\.\\\\DISPLAY1\", \"foreground\": false" + sOnFirst + RestoreFields("10,10,500,500", szDisplay1)},
    {"0x00000020", "\"left\": 1100, \"top\": 10, \"right\": 1500, \"bottom\": 500, \"show\": \"maximized\", \"monitor\": "
                   "\"\\\\\\\\.\\\\DISPLAY2\", \"foreground\": false" + sOnFirst + RestoreFields("1100,10,1500,500", szDisplay2)},
    {"0x00000030", "\"left\": 900, \"top\": 10, \"right\": 1500, \"bottom\": 500, \"show\": \"normal\", \"monitor\": "
                   "\"\\\\\\\\.\\\\DISPLAY2\", \"foreground\": false" + sOnFirst + RestoreFields("900,10,1500,500", szDisplay2)},
    {"0x00000040", "\"left\": 5000, \"top\": 5000, \"right\": 5100, \"bottom\": 5100, \"show\": \"normal\", \"monitor\": "
                   "null, \"foreground\": false" + sOnFirst + RestoreFields("5000,5000,5100,5100", "null")},
    // Minimized, its normal position the parked one: where it restores to
    // is not known.
    {"0x00000050", "\"left\": -32000, \"top\": -32000, \"right\": -31840, \"bottom\": -31972, \"show\": \"minimized\", "
                   "\"monitor\": \"\\\\\\\\.\\\\DISPLAY1\", \"foreground\": false" + sOnFirst + RestoreFields(nullptr, nullptr)},
    {"0x00000060", "\"left\": 10, \"top\": 10, \"right\": 500, \"bottom\": 500, \"show\": \"normal\", \"monitor\": "
                   "\"\\\\\\\\.\\\\DISPLAY1\", \"foreground\": false, \"desktop\": \"" + std::string(szGuidSecond) +
                   "\", \"on_current_desktop\": false" + RestoreFields("10,10,500,500", szDisplay1)},
    {"0x00000070", "\"left\": 10, \"top\": 10, \"right\": 500, \"bottom\": 500, \"show\": \"normal\", \"monitor\": "
                   "\"\\\\\\\\.\\\\DISPLAY1\", \"foreground\": false, \"desktop\": null, \"on_current_desktop\": null" +
                   RestoreFields("10,10,500,500", szDisplay1)},
    {"0x00000080", "\"left\": 10, \"top\": 10, \"right\": 500, \"bottom\": 500, \"show\": \"normal\", \"monitor\": "
                   "\"\\\\\\\\.\\\\DISPLAY1\", \"foreground\": true" + sOnFirst + RestoreFields("10,10,500,500", szDisplay1)},
};

void PrintTo(const JsonPlaceCase &testCase, std::ostream *pos)
{
    *pos << testCase.szHwnd;
}

class JsonPlace : public testing::TestWithParam<JsonPlaceCase> {};

TEST_P(JsonPlace, IsEachFieldAsTheSystemGivesIt)
{
    Output output = RunWhy(sDesktopOfPlaces, {"--json"});
    ASSERT_EQ(output.status, 0);
    size_t iRow = output.sOut.find("{\"hwnd\": \"" + std::string(GetParam().szHwnd));
    ASSERT_NE(iRow, std::string::npos) << output.sOut;
    std::string sRow = output.sOut.substr(iRow, output.sOut.find('\n', iRow) - iRow);
    EXPECT_EQ(sRow.substr(sRow.find("\"left\"")), GetParam().sPlace + (sRow.back() == ',' ? "," : "")) << sRow;
}

INSTANTIATE_TEST_SUITE_P(Windows, JsonPlace, testing::ValuesIn(rgjsonPlace),
                         [](const testing::TestParamInfo<JsonPlaceCase> &info) { return info.param.szHwnd; });

// --tsv has the same, as columns after cloaked_by; --steps says them in the
// header of the window; --desktop writes them, and its replay gives them
// back.
TEST(Places, EveryOutputSaysThem)
{
    Output tsv = RunWhy(sDesktopOfPlaces, {"--tsv"});
    std::vector<std::vector<std::string>> rgrow;
    std::string sError;
    ASSERT_TRUE(FParseSwitchwhyTsv(tsv.sOut, &rgrow, &sError)) << sError;
    ASSERT_EQ(rgrow.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(rgrow[1].begin() + 12, rgrow[1].end()),
              (std::vector<std::string>{"1100", "10", "1500", "500", "maximized", "\\\\.\\DISPLAY2", "no", szGuidFirst, "yes",
                                        "1100", "10", "1500", "500", "\\\\.\\DISPLAY2"}));
    EXPECT_EQ(std::vector<std::string>(rgrow[3].begin() + 12, rgrow[3].end()),
              (std::vector<std::string>{"5000", "5000", "5100", "5100", "normal", "", "no", szGuidFirst, "yes", "5000",
                                        "5000", "5100", "5100", ""}));
    EXPECT_EQ(std::vector<std::string>(rgrow[6].begin() + 12, rgrow[6].end()),
              (std::vector<std::string>{"10", "10", "500", "500", "normal", "\\\\.\\DISPLAY1", "no", "?", "?", "10",
                                        "10", "500", "500", "\\\\.\\DISPLAY1"}));
    EXPECT_EQ(rgrow[7][18], "yes");

    Output steps = RunWhy(sDesktopOfPlaces, {"--steps", "0x20", "0x40", "0x60", "0x70", "0x80"});
    for (const char *szLine :
         {"0x00000020  Right\n  pid 0, process ?, class \n  at 1100,10,1500,500, maximized, on \\\\.\\DISPLAY2, not the "
          "foreground window\n  virtual desktop: {11111111-2222-3333-4455-66778899AABB}, the current one\n",
          "  at 5000,5000,5100,5100, normal, on no monitor, not the foreground window\n",
          "  virtual desktop: {AAAAAAAA-BBBB-CCCC-DDEE-F00112233445}, not the current one\n",
          "  virtual desktop: ?: the manager says none for it (0x8002802b)\n",
          "  at 10,10,500,500, normal, on \\\\.\\DISPLAY1, the foreground window\n"})
        EXPECT_NE(steps.sOut.find(szLine), std::string::npos) << szLine << "\n" << steps.sOut;

    Output snapshot = RunWhy(sDesktopOfPlaces, {"--desktop"});
    for (const char *szLine :
         {"\nmonitor name=\"\\\\\\\\.\\\\DISPLAY1\" rect=0,0,1000,800\n",
          "\nmonitor name=\"\\\\\\\\.\\\\DISPLAY2\" rect=1000,0,2000,800 primary\n",
          "\nvirtualdesktop {11111111-2222-3333-4455-66778899AABB} current\n",
          "\nvirtualdesktop {AAAAAAAA-BBBB-CCCC-DDEE-F00112233445}\n", " show=maximized monitor=\"\\\\\\\\.\\\\DISPLAY2\" desktop=",
          " monitor=none desktop=", " desktop=fail title=\"Unsaid\"", "\nforeground 0x80\n"})
        EXPECT_NE(snapshot.sOut.find(szLine), std::string::npos) << szLine << "\n" << snapshot.sOut;
    Output replay = RunWhy(snapshot.sOut, {"--tsv"});
    EXPECT_EQ(replay.sOut, tsv.sOut);
    Output replaySteps = RunWhy(snapshot.sOut, {"--steps"});
    EXPECT_EQ(replaySteps.sOut, RunWhy(sDesktopOfPlaces, {"--steps"}).sOut);
}

// A window gone before its place could be read, as its show state is read
// or after it, before its rectangle: every field of its place is unknown,
// in every output, whatever the style read before it went said, however
// the foreground window was that one.
TEST(Places, OfAWindowGoneBeforeTheyAreReadAreUnknown)
{
    for (const char *szCall : {"GetWindowLongA", "GetWindowRect"}) {
        const std::string sDesktop = std::string("virtualdesktop ") + szGuidFirst +
                                     " current\nwindow 0x10 title=\"A\"\n"
                                     "window 0x90 hidden title=\"Going\" show=minimized\nforeground 0x90\n"
                                     "before " + szCall + " 0x90 destroy 0x90\n";
        Output json = RunWhy(sDesktop, {"--json"});
        EXPECT_NE(json.sOut.find("\"title\": \"Going\""), std::string::npos) << json.sOut;
        EXPECT_NE(json.sOut.find("\"title_ansi\": \"Going\", \"left\": null, \"top\": null, \"right\": null, \"bottom\": "
                                 "null, \"show\": null, \"monitor\": null, \"foreground\": null, \"desktop\": null, "
                                 "\"on_current_desktop\": null" +
                                 RestoreFields(nullptr, nullptr)),
                  std::string::npos)
            << szCall << "\n" << json.sOut;
        Output tsv = RunWhy(sDesktop, {"--tsv"});
        std::vector<std::vector<std::string>> rgrow;
        std::string sError;
        ASSERT_TRUE(FParseSwitchwhyTsv(tsv.sOut, &rgrow, &sError)) << sError;
        ASSERT_EQ(rgrow.size(), 2u);
        EXPECT_EQ(rgrow[1][9], "Going");
        EXPECT_EQ(std::vector<std::string>(rgrow[1].begin() + 12, rgrow[1].end()),
                  (std::vector<std::string>{"", "", "", "", "", "", "?", "?", "?", "", "", "", "", ""}))
            << szCall;
        Output steps = RunWhy(sDesktop, {"--steps", "0x90"});
        EXPECT_NE(steps.sOut.find("  pid 0, process ?, class \n  at ?: the window has gone, and where it was is not "
                                  "known\n  virtual desktop: ?: the window has gone\n  its own tests\n"),
                  std::string::npos)
            << szCall << "\n" << steps.sOut;
    }
    // A hidden window there, whose pass reads no rectangle, is where its
    // own rectangle says.
    Output steps = RunWhy("window 0x90 hidden title=\"Hidden\" rect=5,6,70,80\n", {"--steps"});
    EXPECT_NE(steps.sOut.find("  at 5,6,70,80, normal, on \\\\.\\DISPLAY1, not the foreground window\n"),
              std::string::npos)
        << steps.sOut;
}

// A snapshot writes what a listing reads of where windows are, and each
// thing once, as it is: more monitors than a listing names for itself (33
// and more: the windows on them have their monitors' names, and those
// monitors no line), each monitor's rectangle and not its work area (the
// rectangle but the taskbar's), and each virtual desktop once, two whose
// identifiers differ in their last byte alone being two.
TEST(Places, SnapshotSaysEachMonitorAndVirtualDesktopAsItIs)
{
    std::string sDesktop = std::string("virtualdesktop ") + szGuidFirst + " current\nvirtualdesktop " + szGuidNearFirst +
                           "\nmonitor name=\"M0\" rect=0,0,1000,800 work=0,0,1000,760 primary\n";
    for (int i = 1; i < 40; i++)
        sDesktop += "monitor name=\"M" + std::to_string(i) + "\" rect=" + std::to_string(1000 * i) + ",0," +
                    std::to_string(1000 * i + 1000) + ",800\n";
    for (int i = 0; i < 40; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"W" + std::to_string(i) + "\" rect=" +
                    std::to_string(1000 * i + 10) + ",10," + std::to_string(1000 * i + 500) + ",500 desktop=" +
                    (i % 2 ? szGuidNearFirst : szGuidFirst) + "\n";
    Output json = RunWhy(sDesktop, {"--json"});
    for (int i = 0; i < 40; i++)
        EXPECT_NE(json.sOut.find("\"title_ansi\": \"W" + std::to_string(i) + "\", \"left\": " + std::to_string(1000 * i + 10) +
                                 ", \"top\": 10, \"right\": " + std::to_string(1000 * i + 500) +
                                 ", \"bottom\": 500, \"show\": \"normal\", \"monitor\": \"M" + std::to_string(i) + "\""),
                  std::string::npos)
            << i << "\n" << json.sOut;
    Output snapshot = RunWhy(sDesktop, {"--desktop"});
    EXPECT_NE(snapshot.sOut.find("\nmonitor name=\"M0\" rect=0,0,1000,800 work=0,0,1000,760 primary\n"), std::string::npos)
        << snapshot.sOut;
    EXPECT_NE(snapshot.sOut.find("\nmonitor name=\"M31\" rect=31000,0,32000,800\n"), std::string::npos) << snapshot.sOut;
    EXPECT_EQ(snapshot.sOut.find("\nmonitor name=\"M32\""), std::string::npos) << snapshot.sOut;
    EXPECT_NE(snapshot.sOut.find(std::string("\nvirtualdesktop ") + szGuidFirst + " current\nvirtualdesktop " +
                                 szGuidNearFirst + "\nwindow "),
              std::string::npos)
        << snapshot.sOut;
    // The current desktop found where the first window alone is on it.
    snapshot = RunWhy(std::string("virtualdesktop ") + szGuidSecond + "\nvirtualdesktop " + szGuidFirst +
                          " current\nwindow 0x10 desktop=" + szGuidFirst + "\nwindow 0x20 desktop=" + szGuidSecond + "\n",
                      {"--desktop"});
    EXPECT_NE(snapshot.sOut.find(std::string("\nvirtualdesktop ") + szGuidFirst + " current\nvirtualdesktop " +
                                 szGuidSecond + "\nwindow "),
              std::string::npos)
        << snapshot.sOut;
}

// A virtual desktop manager that the system has but that could not be made
// is said so, with the failure, not as one the system has not; and a
// snapshot keeps it so.
TEST(Places, ManagerThatCouldNotBeMadeIsSaidWithItsFailure)
{
    const std::string sDesktop = std::string("virtualdesktop ") + szGuidFirst +
                                 " current\nvirtualdesktopmanager 0x80080005\nwindow 0x10 title=\"A\"\n";
    Output steps = RunWhy(sDesktop, {"--steps"});
    EXPECT_NE(steps.sOut.find("  virtual desktop: ?: the virtual desktop manager could not be made (0x80080005)\n"),
              std::string::npos)
        << steps.sOut;
    Output snapshot = RunWhy(sDesktop, {"--desktop"});
    EXPECT_EQ(RunWhy(snapshot.sOut, {"--steps"}).sOut, steps.sOut) << snapshot.sOut;
    Output json = RunWhy(sDesktop, {"--json"});
    EXPECT_NE(json.sOut.find("\"desktop\": null, \"on_current_desktop\": null, \"restore_left\""), std::string::npos) << json.sOut;
}

// Where the system has no virtual desktop manager, or none for a window,
// its fields are unknown; a snapshot then writes none, and replays so.
// A monitor's name is outside input too: of the longest a monitor has (31
// units), whole in --json, and in --steps escaped as any text for people,
// on a console (each of 31 C1 controls as \u0085) and redirected (DEL as
// \x7f).
TEST(Places, MonitorNamesAreWholeAndEscaped)
{
    std::string sControls, sShown;
    for (int i = 0; i < 31; i++) {
        sControls += "\\u0085";
        sShown += "\\u0085";
    }
    const std::string sDesktop = "monitor name=\"" + sControls + "\" rect=0,0,1000,800 primary\n"
                                 "monitor name=\"\\\\\\\\.\\\\" + std::string(22, 'D') + "\\x7f\" rect=1000,0,2000,800\n"
                                 "window 0x10 title=\"A\"\nwindow 0x20 title=\"B\" rect=1100,0,1500,400\n"
                                 "window 0x30 title=\"C\" show=minimized rect=-32000,-32000,-31840,-31972 normal=10,10,500,500\n";
    Output json = RunWhy(sDesktop, {"--json"});
    EXPECT_NE(json.sOut.find("\"monitor\": \"" + sShown + "\""), std::string::npos) << json.sOut;
    // Where a minimized window restores to, by the same name.
    size_t ichMinimized = json.sOut.find("\"hwnd\": \"0x00000030\"");
    ASSERT_NE(ichMinimized, std::string::npos) << json.sOut;
    EXPECT_NE(json.sOut.find("\"restore_monitor\": \"" + sShown + "\"}", ichMinimized), std::string::npos) << json.sOut;
    EXPECT_NE(json.sOut.find("\"monitor\": \"\\\\\\\\.\\\\" + std::string(22, 'D') + "\\u007f\""), std::string::npos)
        << json.sOut;
    Output steps = RunWhy(sDesktop, {"--steps", "0x20"});
    EXPECT_NE(steps.sOut.find(", on \\\\\\.\\" + std::string(22, 'D') + "\\x7f, "), std::string::npos) << steps.sOut;
    Load(sDesktop);
    SimWm_AttachConsole(true, false);
    int status;
    RunSwitchwhyMain({"--steps", "0x10"}, &status);
    std::string sScreen;
    for (const SimWmConsoleWrite &write : SimWm_ConsoleWrites())
        sScreen += write.sText;
    EXPECT_NE(sScreen.find(", on " + sShown + ", "), std::string::npos) << sScreen;
}

TEST(Places, VirtualDesktopsUnknownWithoutAManager)
{
    Output json = RunWhy("window 0x10 title=\"A\"\n", {"--json"});
    EXPECT_NE(json.sOut.find("\"desktop\": null, \"on_current_desktop\": null, \"restore_left\""), std::string::npos) << json.sOut;
    Output steps = RunWhy("window 0x10 title=\"A\"\n", {"--steps"});
    EXPECT_NE(steps.sOut.find("  virtual desktop: ?: the system has no virtual desktop manager (as Windows 7 and 8.1, "
                              "and Wine)\n"),
              std::string::npos)
        << steps.sOut;
    Output snapshot = RunWhy("window 0x10 title=\"A\"\n", {"--desktop"});
    EXPECT_EQ(snapshot.sOut.find("desktop"), snapshot.sOut.find("desktop, read by switchwhy")) << snapshot.sOut;
    EXPECT_EQ(snapshot.sOut.find("virtualdesktop"), std::string::npos) << snapshot.sOut;
    // A manager where no window is on the current desktop: a desktop of
    // none stands for it, so that a replay says the same.
    const std::string sNoneCurrent =
        "virtualdesktop " + std::string(szGuidFirst) + " current\nvirtualdesktop " + szGuidSecond +
        "\nwindow 0x10 desktop=" + szGuidSecond + "\n";
    Output tsv = RunWhy(sNoneCurrent, {"--tsv"});
    snapshot = RunWhy(sNoneCurrent, {"--desktop"});
    EXPECT_NE(snapshot.sOut.find("virtualdesktop {00000000-0000-0000-0000-000000000000} current\n"), std::string::npos);
    EXPECT_EQ(RunWhy(snapshot.sOut, {"--tsv"}).sOut, tsv.sOut);
}

// Each fact is read once a window a listing, and what a listing asks once,
// once: the foreground window, each monitor's name, the manager, which is
// let go before the program ends. The table asks none of it.
TEST(Places, EachFactIsAskedOnce)
{
    Output output = RunWhy(sDesktopOfPlaces, {"--tsv"});
    ASSERT_EQ(output.status, 0);
    std::vector<std::string> rgsLog = SimWm_Log();
    auto CountOf = [&](const char *szCall) {
        size_t c = 0;
        for (const std::string &s : rgsLog)
            c += s.rfind(szCall, 0) == 0;
        return c;
    };
    EXPECT_EQ(CountOf("GetForegroundWindow"), 1u);
    EXPECT_EQ(CountOf("GetMonitorInfoW"), 2u);
    EXPECT_EQ(CountOf("CoCreateInstance"), 1u);
    EXPECT_EQ(CountOf("MonitorFromWindow"), 8u);
    EXPECT_EQ(CountOf("GetWindowDesktopId"), 8u);
    EXPECT_EQ(CountOf("IsWindowOnCurrentVirtualDesktop"), 8u);
    EXPECT_EQ(SimWm_ComObjectsLive(), 0u);
    // --json asks what --tsv asks, and no more.
    RunWhy(sDesktopOfPlaces, {"--json"});
    EXPECT_EQ(SimWm_Log(), rgsLog);
    RunWhy(sDesktopOfPlaces, {});
    rgsLog = SimWm_Log();
    for (const char *szCall : {"GetForegroundWindow", "GetMonitorInfoW", "CoCreateInstance", "MonitorFromWindow",
                               "GetWindowDesktopId", "IsWindowOnCurrentVirtualDesktop"})
        EXPECT_EQ(CountOf(szCall), 0u) << szCall;
}

// The watch of windows named says when one becomes minimized, maximized or
// normal, moves to another monitor, or to another virtual desktop, or
// becomes or stops being the foreground window, a line each in that order,
// after its other lines; never for a move alone. The list's own watch says
// none of it, but its records carry it.
struct PlaceChangeCase {
    const char *szName;
    std::string sChanges;
    std::vector<std::string> rgsArg;
    std::string sLines;  // after the state of each window named
};

void PrintTo(const PlaceChangeCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const std::string sTwoMonitors = std::string("monitor name=\"\\\\\\\\.\\\\DISPLAY1\" rect=0,0,1000,800 primary\n"
                                             "monitor name=\"\\\\\\\\.\\\\DISPLAY2\" rect=1000,0,2000,800\n"
                                             "virtualdesktop ") +
                                 szGuidFirst + " current\nvirtualdesktop " + szGuidSecond + "\nvirtualdesktop " +
                                 szGuidNearFirst +
                                 "\nwindow 0x10 title=\"A\" rect=10,10,500,500\nwindow 0x20 title=\"B\" rect=10,10,500,500\n";

// More windows made at once than the watch's news has room for.
std::string CreatedAt(const char *szAt, int cWindow)
{
    std::string s;
    for (int i = 0; i < cWindow; i++)
        s += std::string("at ") + szAt + " create " + std::to_string(0x1000 + i) + " hidden\n";
    return s;
}

const std::string sCreatedAt1510 = CreatedAt("1510ms", 1100);

const PlaceChangeCase rgplaceChange[] = {
    {"Minimized", "at 1010ms set 0x10 show=minimized", {"A"}, "12:00:01.250  0x00000010  now minimized  A\n"},
    {"MaximizedThenNormal", "at 1010ms set 0x10 show=maximized\nat 1510ms set 0x10 show=normal", {"A"},
     "12:00:01.250  0x00000010  now maximized  A\n12:00:01.750  0x00000010  now normal  A\n"},
    {"ToAnotherMonitor", "at 1010ms set 0x10 rect=1100,10,1500,500", {"A"},
     "12:00:01.250  0x00000010  now on \\\\.\\DISPLAY2  A\n"},
    {"OffEveryMonitor", "at 1010ms set 0x10 rect=5000,10,5500,500", {"A"}, "12:00:01.250  0x00000010  now on no monitor  A\n"},
    // A census of more news than its room reads every window anew: one on
    // no monitor before it is on none after it, which is no change.
    {"OnNoMonitorThroughTheCensusOfAnOverflow", "at 1010ms set 0x10 rect=5000,10,5500,500\n" + sCreatedAt1510, {"A"},
     "12:00:01.250  0x00000010  now on no monitor  A\n"},
    {"MoveAloneIsNoLine", "at 1010ms set 0x10 rect=20,20,600,600", {"A"}, ""},
    {"ToAnotherDesktop", std::string("at 1010ms set 0x10 desktop=") + szGuidSecond, {"A"},
     "12:00:01.250  0x00000010  now on virtual desktop {AAAAAAAA-BBBB-CCCC-DDEE-F00112233445}  A\n"},
    {"DesktopNoLongerSaid", "at 1010ms set 0x10 desktop=fail", {"A"}, "12:00:01.250  0x00000010  now on virtual desktop ?  A\n"},
    {"DesktopSaidAgain", std::string("at 1010ms set 0x10 desktop=fail\nat 1510ms set 0x10 desktop=") + szGuidFirst, {"A"},
     "12:00:01.250  0x00000010  now on virtual desktop ?  A\n"
     "12:00:01.750  0x00000010  now on virtual desktop {11111111-2222-3333-4455-66778899AABB}  A\n"},
    {"ToADesktopOfAnIdentifierNearlyTheSame", std::string("at 1010ms set 0x10 desktop=") + szGuidNearFirst, {"A"},
     "12:00:01.250  0x00000010  now on virtual desktop {11111111-2222-3333-4455-66778899AABC}  A\n"},
    {"ForegroundAndNoLonger", "at 1010ms activate 0x10\nat 1510ms activate 0x20", {"A"},
     "12:00:01.015  0x00000010  now the foreground window  A\n12:00:01.515  0x00000010  no longer the foreground window  A\n"},
    {"OtherWindowsForegroundIsNotOfTheWatched", "at 1010ms activate 0x20", {"A"}, ""},
    {"AllAtOnceInTheirOrder",
     std::string("at 1010ms set 0x10 show=maximized rect=1000,0,2000,800 desktop=") + szGuidSecond + "\nat 1010ms activate 0x10",
     {"A"},
     "12:00:01.015  0x00000010  now maximized  A\n12:00:01.015  0x00000010  now on \\\\.\\DISPLAY2  A\n"
     "12:00:01.015  0x00000010  now on virtual desktop {AAAAAAAA-BBBB-CCCC-DDEE-F00112233445}  A\n"
     "12:00:01.015  0x00000010  now the foreground window  A\n"},
    // Every kind of change of a window watched at once, nine lines of one
    // look, in their order.
    {"EveryKindAtOnce",
     std::string("at 0 set 0x10 owner=0x20\nat 1010ms set 0x10 exstyle=0x40000 title=\"A2\" cloaked=app show=maximized "
                 "rect=1000,0,2000,800 desktop=") +
         szGuidSecond + "\nat 1010ms activate 0x10",
     {"A"},
     "12:00:01.015  0x00000010  now listed at 0  A2\n12:00:01.015  0x00000010  its walk up now stops at 0x00000010  A2\n"
     "12:00:01.015  0x00000010  taskbar now yes  A2\n12:00:01.015  0x00000010  retitled  A2\n"
     "12:00:01.015  0x00000010  cloaked now app  A2\n12:00:01.015  0x00000010  now maximized  A2\n"
     "12:00:01.015  0x00000010  now on \\\\.\\DISPLAY2  A2\n"
     "12:00:01.015  0x00000010  now on virtual desktop {AAAAAAAA-BBBB-CCCC-DDEE-F00112233445}  A2\n"
     "12:00:01.015  0x00000010  now the foreground window  A2\n"},
    {"AfterTheRetitle", "at 1010ms set 0x10 title=\"A2\" show=minimized", {"A"},
     "12:00:01.015  0x00000010  retitled  A2\n12:00:01.015  0x00000010  now minimized  A2\n"},
    // The list's own watch says changes of the list alone.
    {"ListWatchSaysNone",
     std::string("at 1010ms set 0x10 show=minimized rect=1100,10,1500,500 desktop=") + szGuidSecond + "\nat 1010ms activate 0x10",
     {}, ""},
};

class PlaceChange : public testing::TestWithParam<PlaceChangeCase> {};

TEST_P(PlaceChange, IsALineOfAWindowNamed)
{
    std::vector<std::string> rgsArg = {"--watch", "--for", "2"};
    rgsArg.insert(rgsArg.end(), GetParam().rgsArg.begin(), GetParam().rgsArg.end());
    Output output = RunWhy(sTwoMonitors + GetParam().sChanges + "\n", rgsArg);
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(WatchLinesAfterItsStart(output.sOut), GetParam().sLines) << output.sOut;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlaceChange, testing::ValuesIn(rgplaceChange),
                         [](const testing::TestParamInfo<PlaceChangeCase> &info) { return info.param.szName; });

// The records of --tsv carry where each window is, and their changes have
// codes of their own.
TEST(Places, WatchRecordsCarryThem)
{
    Output output = RunWhy(sTwoMonitors + "at 1010ms set 0x10 show=minimized\nat 1510ms activate 0x10\n",
                           {"--watch", "--tsv", "--for", "2", "A"});
    std::vector<std::string> rgsLine;
    for (size_t i = 0; i < output.sOut.size(); i = output.sOut.find('\n', i) + 1)
        rgsLine.push_back(output.sOut.substr(i, output.sOut.find('\n', i) - i));
    ASSERT_EQ(rgsLine.size(), 4u) << output.sOut;
    EXPECT_EQ(TsvFields(rgsLine[1])[1], "state");
    EXPECT_EQ(TsvFields(rgsLine[2])[1], "show");
    EXPECT_EQ(TsvFields(rgsLine[2])[18], "minimized");
    EXPECT_EQ(TsvFields(rgsLine[3])[1], "foreground");
    EXPECT_EQ(TsvFields(rgsLine[3])[20], "yes");
    EXPECT_EQ(TsvFields(rgsLine[3])[21], szGuidFirst);
}

// Where a window will be when restored: a minimized one's normal position,
// from the workspace coordinates of its monitor (whose work area leaves out
// a taskbar: at the top of the first monitor, at the left of the second) to
// screen coordinates, but a tool window's, which are screen coordinates
// already; and the monitor of that rectangle. Unknown where the system
// gives nothing usable: the parked -32000 (as Wine 8 gives of another
// process's minimized window), the minimized rectangle itself, or no
// answer at all. A window not minimized restores to where it is, whatever
// its normal position. --steps says it of a minimized window, and
// --desktop writes the normal position as the system gave it, which its
// replay gives back.
TEST(Places, RestoredPlaceOfAMinimizedWindowIsItsNormalPositionOnTheScreen)
{
    const std::string sMonitors = "monitor name=\"\\\\\\\\.\\\\DISPLAY1\" rect=0,0,1000,800 work=0,40,1000,800\n"
                                  "monitor name=\"\\\\\\\\.\\\\DISPLAY2\" rect=1000,0,2000,800 work=1060,0,2000,800 primary\n";
    const std::string sMinimized = " show=minimized rect=-32000,-32000,-31840,-31972";
    const std::string sOn2 = " monitor=\"\\\\\\\\.\\\\DISPLAY2\"", sOn1 = " monitor=\"\\\\\\\\.\\\\DISPLAY1\"";
    const struct {
        const char *szName;
        std::string sFacts;
        const char *szRestore;  // restore_left to restore_monitor, tab-separated
    } rgcase[] = {
        {"OnTheSecond", sMinimized + sOn2 + " normal=1040,10,1440,500", "1100\t10\t1500\t500\t\\\\\\\\.\\\\DISPLAY2"},
        {"OnTheFirst", sMinimized + sOn1 + " normal=10,10,500,500", "10\t50\t500\t540\t\\\\\\\\.\\\\DISPLAY1"},
        {"ToolWindow", sMinimized + sOn2 + " exstyle=0x80 normal=1100,10,1500,500",
         "1100\t10\t1500\t500\t\\\\\\\\.\\\\DISPLAY2"},
        {"OffEveryMonitor", sMinimized + " monitor=none normal=5000,5000,5100,5100", "5000\t5040\t5100\t5140\t"},
        {"ParkedAsWine8GivesIt", sMinimized + " monitor=none", "\t\t\t\t"},
        {"ParkedOnAMonitor", sMinimized + sOn2 + " normal=-32000,-32000,-31840,-31972", "\t\t\t\t"},
        {"ItsMinimizedRectangle", " show=minimized rect=1000,776,1160,800 normal=1000,776,1160,800", "\t\t\t\t"},
        {"Empty", sMinimized + sOn2 + " normal=1100,10,1100,500", "\t\t\t\t"},
        {"Maximized", " show=maximized rect=1060,0,2000,800 normal=1040,10,1440,500",
         "1060\t0\t2000\t800\t\\\\\\\\.\\\\DISPLAY2"},
        {"Normal", " rect=-5000,-5000,-4000,-4000 normal=1040,10,1440,500", "-5000\t-5000\t-4000\t-4000\t"},
    };
    for (const auto &test : rgcase) {
        const std::string sDesktop = sMonitors + "window 0x10 title=\"W\"" + test.sFacts + "\n";
        Output tsv = RunWhy(sDesktop, {"--tsv"});
        std::string sRow = tsv.sOut.substr(tsv.sOut.find('\n') + 1);
        std::vector<std::string> rgsField = TsvFields(sRow.substr(0, sRow.find('\n')));
        ASSERT_EQ(rgsField.size(), 26u) << test.szName << "\n" << tsv.sOut;
        std::string sRestore = rgsField[21];
        for (size_t iField = 22; iField < rgsField.size(); iField++)
            sRestore += "\t" + rgsField[iField];
        EXPECT_EQ(sRestore, test.szRestore) << test.szName;
        Output snapshot = RunWhy(sDesktop, {"--desktop"});
        EXPECT_EQ(RunWhy(snapshot.sOut, {"--tsv"}).sOut, tsv.sOut) << test.szName << "\n" << snapshot.sOut;
    }

    const std::string sDesktop = sMonitors + "window 0x10 title=\"W\"" + sMinimized + sOn2 +
                                 " normal=1040,10,1440,500\nwindow 0x20 title=\"P\"" + sMinimized + " monitor=none\n"
                                 "window 0x30 title=\"N\" rect=1060,0,1200,100\n";
    Output steps = RunWhy(sDesktop, {"--steps"});
    for (const char *szLine : {"  at -32000,-32000,-31840,-31972, minimized, on \\\\.\\DISPLAY2, not the foreground window\n"
                               "  restores to 1100,10,1500,500, on \\\\.\\DISPLAY2\n",
                               "  at -32000,-32000,-31840,-31972, minimized, on no monitor, not the foreground window\n"
                               "  restores to ?: the system gives no position it can be restored to\n"})
        EXPECT_NE(steps.sOut.find(szLine), std::string::npos) << szLine << "\n" << steps.sOut;
    EXPECT_EQ(steps.sOut.find("restores to", steps.sOut.find("0x00000030  N")), std::string::npos) << steps.sOut;
    Output json = RunWhy(sDesktop, {"--json"});
    EXPECT_NE(json.sOut.find("\"show\": \"minimized\", \"monitor\": \"\\\\\\\\.\\\\DISPLAY2\", \"foreground\": false, \"desktop\": "
                             "null, \"on_current_desktop\": null, \"restore_left\": 1100, \"restore_top\": 10, "
                             "\"restore_right\": 1500, \"restore_bottom\": 500, \"restore_monitor\": "
                             "\"\\\\\\\\.\\\\DISPLAY2\"}"),
              std::string::npos)
        << json.sOut;
    // A window gone as its placement is asked: where it was is known, where
    // it would be restored to not.
    Output gone = RunWhy(sDesktop + "before GetWindowPlacement 0x10 destroy 0x10\n", {"--json"});
    EXPECT_NE(gone.sOut.find("\"show\": \"minimized\", \"monitor\": \"\\\\\\\\.\\\\DISPLAY2\", \"foreground\": false, "
                             "\"desktop\": null, \"on_current_desktop\": null" + RestoreFields(nullptr, nullptr)),
              std::string::npos)
        << gone.sOut;
}

// The records of a window after the watch's start, each as its time, code,
// rectangle, show state and monitor.
std::vector<std::string> PlaceRecordsOf(const std::string &sTsv, const char *szHwnd)
{
    std::vector<std::string> rgs;
    for (size_t i = sTsv.find('\n') + 1; i > 0 && i < sTsv.size(); i = sTsv.find('\n', i) + 1) {
        std::vector<std::string> rgsField = TsvFields(sTsv.substr(i, sTsv.find('\n', i) - i));
        if (rgsField.size() < 20 || rgsField[2] != szHwnd || rgsField[1] == "listed" || rgsField[1] == "state")
            continue;
        std::string sRecord = rgsField[0].substr(11) + " " + rgsField[1];
        for (int iField = 14; iField < 20; iField++)
            sRecord += " " + rgsField[iField];
        rgs.push_back(sRecord);
    }
    return rgs;
}

// A window whose state changes before its rectangle and monitor do, as
// under Wine 8 (a restore carried the minimized rectangle, a minimize the
// rectangle and monitor before it, the right ones some 250 ms later), has
// its records followed by one that is true, `place`, within 2 s of the
// change, and only then: a move later, or of a window no record was just
// made of, is no record. So for a window that enters the list and is then
// moved, in the list's watch.
TEST(Places, RecordThatALaterLookFindsStaleIsFollowedByOneThatIsTrue)
{
    const char szMinimized[] = "rect=-32000,-32000,-31840,-31976 monitor=none";
    const struct {
        const char *szName;
        std::string sChanges;
        std::vector<std::string> rgsArg;
        const char *szHwnd;
        std::vector<std::string> rgsRecord;
    } rgcase[] = {
        {"RestoredAndMinimized",
         std::string("at 1010ms set 0x10 show=minimized\nat 1300ms set 0x10 ") + szMinimized +
             "\nat 3010ms set 0x10 show=normal monitor=\"\\\\\\\\.\\\\DISPLAY1\"\nat 3300ms set 0x10 rect=60,500,360,700\n",
         {"A"},
         "0x00000010",
         {"12:00:01.250 show 10 10 500 500 minimized \\\\\\\\.\\\\DISPLAY1",
          "12:00:01.500 monitor -32000 -32000 -31840 -31976 minimized ",
          "12:00:03.250 show -32000 -32000 -31840 -31976 normal \\\\\\\\.\\\\DISPLAY1",
          "12:00:03.250 monitor -32000 -32000 -31840 -31976 normal \\\\\\\\.\\\\DISPLAY1",
          "12:00:03.500 place 60 500 360 700 normal \\\\\\\\.\\\\DISPLAY1"}},
        {"MaximizedThenMovedTwice",
         "at 1010ms set 0x10 show=maximized\nat 1300ms set 0x10 rect=0,0,1000,800\nat 1800ms set 0x10 rect=-8,-8,1008,808\n",
         {"A"},
         "0x00000010",
         {"12:00:01.250 show 10 10 500 500 maximized \\\\\\\\.\\\\DISPLAY1",
          "12:00:01.500 place 0 0 1000 800 maximized \\\\\\\\.\\\\DISPLAY1",
          "12:00:02.000 place -8 -8 1008 808 maximized \\\\\\\\.\\\\DISPLAY1"}},
        {"MovedAfterItSettled", "at 1010ms set 0x10 show=maximized\nat 3500ms set 0x10 rect=0,0,1000,800\n", {"A"},
         "0x00000010", {"12:00:01.250 show 10 10 500 500 maximized \\\\\\\\.\\\\DISPLAY1"}},
        {"MovedWithNoRecordBefore", "at 1010ms set 0x10 rect=0,0,1000,800\n", {"A"}, "0x00000010", {}},
        // A retitle is no change of where the window is: a move after it is
        // no record.
        {"RetitledThenMoved", "at 1010ms set 0x10 title=\"A2\"\nat 1300ms set 0x10 rect=0,0,1000,800\n", {"A"},
         "0x00000010", {"12:00:01.015 title 10 10 500 500 normal \\\\\\\\.\\\\DISPLAY1"}},
        // Looks at a window settling come at their own times, whatever the
        // interval: a window named, seen minimized at the tick of 2 s, is read
        // again 250 ms later.
        {"LooksAgainAtTheirTimeBetweenLongIntervals",
         "at 1010ms set 0x10 show=minimized\nat 2100ms set 0x10 rect=-32000,-32000,-31840,-31976\n",
         {"--interval", "1000", "A"},
         "0x00000010",
         {"12:00:02.000 show 10 10 500 500 minimized \\\\\\\\.\\\\DISPLAY1",
          "12:00:02.250 monitor -32000 -32000 -31840 -31976 minimized "}},
        // Another window's news brings a look while the window entered is
        // still settling and not due: nothing of it is said then, and its
        // move is said at its own look.
        {"EnteredThenAnotherRetitledThenItMoved",
         "at 1010ms create 0x30 title=\"C\" rect=10,10,100,100\nat 1100ms set 0x20 title=\"B2\"\n"
         "at 1400ms set 0x30 rect=1200,10,1300,100\n",
         {},
         "0x00000030",
         {"12:00:01.015 enter 10 10 100 100 normal \\\\\\\\.\\\\DISPLAY1",
          "12:00:01.515 place 1200 10 1300 100 normal \\\\\\\\.\\\\DISPLAY2"}},
        // Two windows settling, the one entered first (the lower) noted again
        // as it changes: the other still has its own looks, and its move is
        // said.
        {"TwoSettlingTheSecondNotedAgain",
         "at 1010ms create 0x30 title=\"C\" rect=10,10,100,100\nat 1010ms create 0x40 title=\"D\" rect=20,20,120,120\n"
         "at 1100ms set 0x30 show=maximized\nat 1400ms set 0x40 rect=30,30,130,130\n",
         {"C", "D"},
         "0x00000040",
         {"12:00:01.015 appear 20 20 120 120 normal \\\\\\\\.\\\\DISPLAY1",
          "12:00:01.515 place 30 30 130 130 normal \\\\\\\\.\\\\DISPLAY1"}},
        {"EnteredThenMoved",
         "at 1010ms create 0x30 title=\"C\" rect=10,10,100,100\nat 1100ms set 0x30 rect=1200,10,1300,100\n",
         {},
         "0x00000030",
         {"12:00:01.015 enter 10 10 100 100 normal \\\\\\\\.\\\\DISPLAY1",
          "12:00:01.265 place 1200 10 1300 100 normal \\\\\\\\.\\\\DISPLAY2"}},
    };
    for (const auto &test : rgcase) {
        std::vector<std::string> rgsArg = {"--watch", "--tsv", "--for", "5"};
        rgsArg.insert(rgsArg.end(), test.rgsArg.begin(), test.rgsArg.end());
        Output output = RunWhy(sTwoMonitors + test.sChanges, rgsArg);
        EXPECT_EQ(output.status, 0) << test.szName;
        EXPECT_EQ(PlaceRecordsOf(output.sOut, test.szHwnd), test.rgsRecord) << test.szName << "\n" << output.sOut;
        // For people, the rectangle is no line.
        rgsArg.erase(rgsArg.begin() + 1);
        output = RunWhy(sTwoMonitors + test.sChanges, rgsArg);
        EXPECT_EQ(output.sOut.find("now at"), std::string::npos) << test.szName << "\n" << output.sOut;
    }
}

}  // namespace
