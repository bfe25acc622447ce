// The simulated window manager: what its desktop files mean, what it
// refuses, and that its calls answer as the window manager's do.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "dwmapi.h"
#include "probe.h"
#include "simwm.h"

namespace {

// Serves a new desktop, which also starts the count of calls and the clock again from 0.
// ASSERT_TRUE returns from this helper alone: after a refusal the test goes on, with the desktop
// loaded before it still served.
void Load(const std::string &sDesktop)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
}

// Builds the string from the length returned, so a window that is gone gives "" whatever the
// buffer holds. The read is itself a served call: it moves the count that "at N" changes wait for,
// and it can set off a "before GetWindowTextA" change.
std::string Title(uint32_t hwnd)
{
    char sz[1024];
    int cch = GetWindowTextA(SimWm_Hwnd(hwnd), sz, sizeof sz);
    return std::string(sz, cch);
}

RECT Rect(uint32_t hwnd)
{
    // Filled with -1 so that a call that fails, and so leaves the rectangle alone, shows up as
    // four -1s and not as a plausible rectangle.
    RECT rect = {-1, -1, -1, -1};
    GetWindowRect(SimWm_Hwnd(hwnd), &rect);
    return rect;
}

TEST(DesktopFile, WindowLineGivesEveryFact)
{
    // The first line names an owner that only the second line declares, so owners and pop-ups are
    // looked up once the whole text is read. 0x20 may be the pop-up of 0x10 because 0x10 owns it.
    Load("window 0x20 owner=0x10 hidden exstyle=0x00040080 rect=-1,-2,3,4 title=\"Find\"\n"
         "window 0x10 popup=0x20\n");
    HWND hwnd = SimWm_Hwnd(0x20);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE), 0x00040080);
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), SimWm_Hwnd(0x10));
    RECT rect = Rect(0x20);
    EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}), std::vector<LONG>({-1, -2, 3, 4}));
    EXPECT_EQ(Title(0x20), "Find");
    EXPECT_EQ(GetLastActivePopup(SimWm_Hwnd(0x10)), hwnd);
}

// As with Title, the length returned bounds the string, and the read counts as one call for the
// changes that wait on a count.
std::string ClassName(uint32_t hwnd)
{
    char sz[1024];
    int cch = GetClassNameA(SimWm_Hwnd(hwnd), sz, sizeof sz);
    return std::string(sz, cch);
}

// "yes", "no" or "failed", as DwmGetWindowAttribute answers for the window.
std::string Cloaked(uint32_t hwnd)
{
    // Starts at 0, and the result of the call is tested first, so a failure is told apart from a
    // window that is simply not cloaked.
    DWORD dw = 0;
    if (FAILED(DwmGetWindowAttribute(SimWm_Hwnd(hwnd), DWMWA_CLOAKED, &dw, sizeof dw)))
        return "failed";
    return dw ? "yes" : "no";
}

// What DwmGetWindowAttribute answers, exactly: the bits, or "failed".
std::string CloakedBits(uint32_t hwnd)
{
    DWORD dw = 0;
    if (FAILED(DwmGetWindowAttribute(SimWm_Hwnd(hwnd), DWMWA_CLOAKED, &dw, sizeof dw)))
        return "failed";
    return std::to_string(dw);
}

// The reasons are bits: app is 1, shell 2 and inherited 4, and plain "yes" reads as 2, the same as
// shell. They are joined by OR and not by adding: inherited+app gives 5, 0x18+shell gives 24 + 2 =
// 26, and app+app stays 1. Window 10 starts without cloaking, but its "at 0" change is made before
// the first call, so it already reads 4.
TEST(DesktopFile, CloakingTakesItsReasons)
{
    Load("window 1 cloaked=no\nwindow 2 cloaked=?\nwindow 3 cloaked=yes\nwindow 4 cloaked=app\n"
         "window 5 cloaked=shell\nwindow 6 cloaked=inherited\nwindow 7 cloaked=inherited+app\n"
         "window 8 cloaked=0x18+shell\nwindow 9 cloaked=app+app\nwindow 10\nat 0 set 10 cloaked=inherited");
    std::vector<std::string> rgs;
    for (uint32_t hwnd = 1; hwnd <= 10; hwnd++)
        rgs.push_back(CloakedBits(hwnd));
    EXPECT_EQ(rgs, (std::vector<std::string>{"0", "failed", "2", "1", "2", "4", "5", "26", "1", "4"}));
}

// The pid starts at 12345 so that a call that writes nothing is noticed. The thread returned must
// not be 0 for a window that exists, even where its process is 0, as it is when the line gives no
// pid.
DWORD Pid(uint32_t hwnd)
{
    DWORD pid = 12345;
    EXPECT_NE(GetWindowThreadProcessId(SimWm_Hwnd(hwnd), &pid), 0u);
    return pid;
}

TEST(DesktopFile, WindowLineGivesTheFactsOfItsProcess)
{
    // 0x4d2 is 1234, so the first two windows share one process, and the image named on the first
    // line serves for both. Process 99 has a window but no image, and cannot be opened. The
    // backslashes are halved twice: four in this source are two in the desktop's text and one in
    // the name.
    Load("window 0x10 class=\"Frame\\x01\" pid=0x4d2 process=\"C:\\\\Apps\\\\ed.exe\" cloaked=yes\n"
         "window 0x20 pid=1234 cloaked=?\nwindow 0x30 pid=99\nwindow 0x40 class=Plain cloaked=no\n"
         "window 0x50 pid=7 process=\"\"");
    EXPECT_EQ(ClassName(0x10), "Frame\x01");
    EXPECT_EQ(ClassName(0x40), "Plain");
    EXPECT_EQ(Pid(0x10), 1234u);
    EXPECT_EQ(Pid(0x20), 1234u);
    EXPECT_EQ(ProcessImage(1234), "C:\\Apps\\ed.exe");
    EXPECT_EQ(ProcessImage(99), "(closed)");
    // An empty image still opens: the process is there, and names nothing.
    EXPECT_EQ(ProcessImage(7), "");
    EXPECT_EQ(Cloaked(0x10), "yes");
    EXPECT_EQ(Cloaked(0x20), "failed");
    EXPECT_EQ(Cloaked(0x40), "no");
    // Each process handle opened while the images were read must have been closed again, on the
    // paths that found no image too.
    EXPECT_EQ(SimWm_OpenHandleCount(), 0u);
}

TEST(DesktopFile, OmittedFactsTakeTheirDefaults)
{
    // Handles are read in decimal as well as in hex: 16 is the window asked for as 0x10 below.
    Load("window 16");
    HWND hwnd = SimWm_Hwnd(0x10);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE), 0);
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), nullptr);
    // With no popup given, a window is its own last active pop-up.
    EXPECT_EQ(GetLastActivePopup(hwnd), hwnd);
    RECT rect = Rect(0x10);
    EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}), std::vector<LONG>({0, 0, 640, 480}));
    EXPECT_EQ(Title(0x10), "");
    EXPECT_EQ(ClassName(0x10), "");
    EXPECT_EQ(Pid(0x10), 0u);
    EXPECT_EQ(ProcessImage(0), "(closed)");
    EXPECT_EQ(Cloaked(0x10), "no");
}

TEST(DesktopFile, TitleEscapesCarryAnyByte)
{
    // Two layers of escapes meet here. "\\x80" reaches the loader as a backslash and digits, which
    // it must decode, while "\xe9" is already one raw byte in the text and must pass unchanged.
    // The %s%n would show if a title were ever used as a format.
    Load("window 0x10 title=\"a\\\\b\\\"c %s%n \\t\\r\\n\\x80\\xFF\\x01 \xe9\"");
    EXPECT_EQ(Title(0x10), std::string("a\\b\"c %s%n \t\r\n\x80\xff\x01 \xe9"));
}

TEST(DesktopFile, CommentsBlankLinesAndCrLfAreSkipped)
{
    // A # starts a comment only outside quotes, and the carriage return before each line feed is
    // no part of the last word. 0xffffffff is the largest handle a file may give.
    Load("# a desktop\r\n\r\n   \t\r\nwindow 0x10 title=\"# not a comment\" # a comment\r\nwindow 0xffffffff\r\n");
    EXPECT_EQ(EnumerateWindows(), (std::vector<HWND>{SimWm_Hwnd(0x10), SimWm_Hwnd(0xffffffff)}));
    EXPECT_EQ(Title(0x10), "# not a comment");
}

TEST(DesktopFile, EmptyTextIsAnEmptyDesktop)
{
    Load("");
    EXPECT_TRUE(EnumerateWindows().empty());
}

// One desktop that must be refused, with the whole message expected. The message starts with the
// name handed to SimWm_LoadText and the line at fault, as "desktop:2: ".
struct RefusalCase {
    // Becomes part of the test's name, so it holds only letters and digits and is unique within
    // its table.
    const char *szName;
    // A std::string and not a char pointer, since one case carries a zero byte inside its text and
    // others are built from repeated characters.
    std::string sDesktop;
    std::string sError;
};

// googletest finds this by the argument's type, which is why it stands in the same namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const RefusalCase rgrefusal[] = {
    {"HandleTwice", "window 0x10\nwindow 16", "desktop:2: handle 0x10 is given twice (first on line 1)"},
    {"NullHandle", "window 0", "desktop:1: '0' is no window handle (a number from 1 to 0xffffffff)"},
    {"HandleTooLarge", "window 0x100000000",
     "desktop:1: '0x100000000' is no window handle (a number from 1 to 0xffffffff)"},
    {"HandleNotANumber", "window 12ab", "desktop:1: '12ab' is no window handle (a number from 1 to 0xffffffff)"},
    {"NoHandle", "window", "desktop:1: 'window' needs a handle"},
    {"UnknownOwner", "window 0x10 owner=0x20", "desktop:1: owner 0x20 is no window of this desktop"},
    {"UnknownPopup", "window 0x10 popup=0x20", "desktop:1: pop-up 0x20 is no window of this desktop"},
    {"OwnOwner", "window 0x10 owner=0x10", "desktop:1: the owners of 0x10 form a cycle"},
    {"OwnerCycle", "window 0x10\nwindow 0x20 owner=0x30\nwindow 0x30 owner=0x40\nwindow 0x40 owner=0x20",
     "desktop:2: the owners of 0x20 form a cycle"},
    {"PopupNotOwned", "window 0x10 popup=0x20\nwindow 0x20", "desktop:1: pop-up 0x20 of 0x10 is neither the window nor owned by it"},
    {"PopupIsTheOwner", "window 0x20 owner=0x10 popup=0x10\nwindow 0x10",
     "desktop:1: pop-up 0x10 of 0x20 is neither the window nor owned by it"},
    {"PopupOwnedBySibling", "window 0x10\nwindow 0x20 owner=0x10\nwindow 0x30 owner=0x10 popup=0x20",
     "desktop:3: pop-up 0x20 of 0x30 is neither the window nor owned by it"},
    {"UnterminatedTitle", "window 0x10 title=\"abc", "desktop:1: a quoted string has no closing quote"},
    {"BackslashAtEnd", "window 0x10 title=\"abc\\", "desktop:1: a quoted string has no closing quote"},
    {"UnknownEscape", "window 0x10 title=\"\\q\"", "desktop:1: unknown escape '\\q'"},
    {"ShortHexEscape", "window 0x10 title=\"\\x4\"", "desktop:1: \\x needs two hex digits"},
    {"ZeroByteEscape", "window 0x10 title=\"\\x00\"", "desktop:1: a string cannot hold a zero"},
    {"RawZeroByte", std::string("window 0x10 title=\"a\0b\"", sizeof "window 0x10 title=\"a\0b\"" - 1),
     "desktop:1: a line cannot hold a zero byte"},
    {"TextAfterClosingQuote", "window 0x10 title=\"a\"b", "desktop:1: a blank must follow the closing quote"},
    {"StrayQuote", "window 0x10 title=a\"b", "desktop:1: a quote stands only at the start of a value"},
    {"ValueWithALineBreakIsShownOnOneLine", "window 0x10 rect=\"1,\\n2\\xff\"",
     "desktop:1: bad value '1,\\x0a2\\xff' for rect"},
    {"ControlByteIsShownEscaped", "window\x01 0x10",
     "desktop:1: a line starts with 'window', 'at', 'before', 'codepage', 'locale', 'winevents', 'clock', 'querytime', 'destroytime', 'monitor', 'foreground', 'foregroundlock', 'foregrounddelay', 'virtualdesktop' or 'virtualdesktopmanager', not 'window\\x01'"},
    {"LongValueIsShownCut", "window 0x10 exstyle=" + std::string(60, '7'),
     "desktop:1: bad value '" + std::string(40, '7') + "...' for exstyle"},
    {"ProcessNamedTwoWays", "window 0x10 pid=5 process=a.exe\nwindow 0x20\nwindow 0x30 pid=5 process=\"b.exe\"",
     "desktop:3: process 5 is named 'b.exe' here but 'a.exe' on line 1"},
    {"ProcessNamedEmptyAndNot", "window 0x10 pid=5 process=\"\"\nwindow 0x20 pid=5 process=a.exe",
     "desktop:2: process 5 is named 'a.exe' here but '' on line 1"},
    {"PidBeyond32Bits", "window 0x10 pid=4294967296", "desktop:1: bad value '4294967296' for pid"},
    {"CloakedOfAnotherWord", "window 0x10 cloaked=maybe", "desktop:1: bad value 'maybe' for cloaked"},
    {"CloakedByNothing", "window 0x10 cloaked=0", "desktop:1: bad value '0' for cloaked"},
    {"CloakedReasonMissing", "window 0x10 cloaked=app+", "desktop:1: bad value 'app+' for cloaked"},
    {"CloakedYesWithAReason", "window 0x10 cloaked=yes+app", "desktop:1: bad value 'yes+app' for cloaked"},
    {"PidCannotChange", "window 0x10\nat 1 set 0x10 pid=4", "desktop:2: a window's process cannot change"},
    {"ProcessCannotChange", "window 0x10\nat 1 set 0x10 process=x.exe", "desktop:2: a window's process cannot change"},
    {"UnknownAttribute", "window 0x10 colour=red", "desktop:1: unknown attribute 'colour'"},
    {"ClassOfMoreThan256", "window 0x10 class=\"" + std::string(256, 'c') + "\\ud83d\"",
     "desktop:1: a class name holds at most 256 characters"},
    {"ClassSetTooLong", "window 0x10\nat 1 set 0x10 class=\"" + std::string(257, 'c') + "\"",
     "desktop:2: a class name holds at most 256 characters"},
    {"UnknownWord", "window 0x10 shown", "desktop:1: unknown word 'shown'"},
    {"AttributeTwice", "window 0x10 hidden visible", "desktop:1: 'visible' repeats an attribute given before"},
    {"RectOfThree", "window 0x10 rect=1,2,3", "desktop:1: bad value '1,2,3' for rect"},
    {"RectOfFive", "window 0x10 rect=1,2,3,4,5", "desktop:1: bad value '1,2,3,4,5' for rect"},
    {"RectBeyond32Bits", "window 0x10 rect=0,0,2147483648,1", "desktop:1: bad value '0,0,2147483648,1' for rect"},
    {"RectWithPlusSign", "window 0x10 rect=0,0,+5,1", "desktop:1: bad value '0,0,+5,1' for rect"},
    {"ExStyleBeyond32Bits", "window 0x10 exstyle=0x100000000", "desktop:1: bad value '0x100000000' for exstyle"},
    {"UnknownLine", "\n# two\nwindw 0x10", "desktop:3: a line starts with 'window', 'at', 'before', 'codepage', 'locale', 'winevents', 'clock', 'querytime', 'destroytime', 'monitor', 'foreground', 'foregroundlock', 'foregrounddelay', 'virtualdesktop' or 'virtualdesktopmanager', not 'windw'"},
    {"LocaleOfTwoWords", "locale tr TR\nwindow 0x10", "desktop:1: 'locale' needs the name of a locale, as tr-TR"},
    {"DestroyTimeWithoutItsUnit", "destroytime 70\nwindow 0x10", "desktop:1: 'destroytime' needs milliseconds, as 70ms, no more than 60000ms"},
    {"ForegroundDelayWithoutItsUnit", "foregrounddelay 70", "desktop:1: 'foregrounddelay' needs milliseconds, as 70ms, no more than 60000ms"},
    {"ForegroundLockWithAValue", "foregroundlock yes", "desktop:1: 'foregroundlock' stands alone"},
    {"OwnerMinimizedWithAValue", "window 0x10 ownerminimized=1", "desktop:1: unknown attribute 'ownerminimized'"},
    {"DestroyTimeOfMoreThanAMinute", "destroytime 60001ms\nwindow 0x10", "desktop:1: 'destroytime' needs milliseconds, as 70ms, no more than 60000ms"},
    {"AtWithoutCount", "window 0x10\nat x destroy 0x10", "desktop:2: 'x' is no count of calls, nor a time in ms"},
    {"AtWithoutChange", "window 0x10\nat 1",
     "desktop:2: a change needs an action: destroy, set, create, activate, focus or announce HANDLE, or ctrl-c, "
     "ctrl-break or close"},
    {"BeforeUnknownCall", "window 0x10\nbefore SetWindowPos destroy 0x10",
     "desktop:2: 'SetWindowPos' is no call that simwm serves"},
    {"BeforeUnknownHandle", "window 0x10\nbefore GetWindowRect 0x99 destroy 0x10",
     "desktop:2: handle 0x99 is no window of this desktop"},
    {"ChangeOfUnknownWindow", "window 0x10\nat 1 destroy 0x99", "desktop:2: window 0x99 is no window of this desktop"},
    {"ChangeToUnknownOwner", "window 0x10\nat 1 set 0x10 owner=0x99", "desktop:2: owner 0x99 is no window of this desktop"},
    {"UnknownChange", "window 0x10\nat 1 explode 0x10", "desktop:2: unknown change 'explode'"},
    {"SetWithoutAttribute", "window 0x10\nat 1 set 0x10", "desktop:2: 'set' needs an attribute to change"},
    {"DestroyWithAttribute", "window 0x10\nat 1 destroy 0x10 hidden", "desktop:2: 'destroy' takes only a handle"},
    {"ShortUnicodeEscape", "window 0x10 title=\"\\u12g4\"", "desktop:1: \\u needs four hex digits"},
    {"ZeroUnicodeEscape", "window 0x10 title=\"\\u0000\"", "desktop:1: a string cannot hold a zero"},
    {"UnicodeEscapeInTheAnsiTitle", "window 0x10 ansi_title=\"\\u00e9\"",
     "desktop:1: ansi_title holds bytes, so no \\u escape"},
    {"CodePageAfterAWindow", "window 0x10\ncodepage 1251",
     "desktop:2: the code page comes once, before the windows"},
    {"CodePageTwice", "codepage 1251\ncodepage 1252", "desktop:2: the code page comes once, before the windows"},
    {"CodePageNotSimulated", "codepage 932",
     "desktop:1: 'codepage' needs 1252, 1251 or 65001, the code pages simwm simulates"},
    {"CodePageWithoutNumber", "codepage", "desktop:1: 'codepage' needs 1252, 1251 or 65001, the code pages simwm simulates"},
    // Where windows are: monitors, show states, the foreground window and
    // virtual desktops.
    {"ShowOfAnotherWord", "window 0x10 show=hidden", "desktop:1: bad value 'hidden' for show"},
    {"MonitorOfNoLine", "window 0x10 monitor=\"\\\\\\\\.\\\\DISPLAY2\"", "desktop:1: a window's monitor is one of a 'monitor' line"},
    {"MonitorEmpty", "window 0x10 monitor=\"\"", "desktop:1: bad value '' for monitor"},
    {"MonitorWithoutRect", "monitor name=\"M\"",
     "desktop:1: 'monitor' needs name=\"NAME\" (under 32 characters), rect=L,T,R,B and perhaps work=L,T,R,B and primary"},
    {"MonitorWithoutName", "monitor rect=0,0,1,1",
     "desktop:1: 'monitor' needs name=\"NAME\" (under 32 characters), rect=L,T,R,B and perhaps work=L,T,R,B and primary"},
    {"MonitorOfALongName", "monitor name=\"" + std::string(32, 'm') + "\" rect=0,0,1,1",
     "desktop:1: 'monitor' needs name=\"NAME\" (under 32 characters), rect=L,T,R,B and perhaps work=L,T,R,B and primary"},
    {"MonitorTwice", "monitor name=\"M\" rect=0,0,1,1\nmonitor name=\"M\" rect=0,0,2,2",
     "desktop:2: a monitor's name is given once"},
    {"MonitorOfTwoWorkAreas", "monitor name=\"M\" rect=0,0,9,9 work=0,0,9,8 work=0,0,9,7",
     "desktop:1: 'monitor' needs name=\"NAME\" (under 32 characters), rect=L,T,R,B and perhaps work=L,T,R,B and primary"},
    {"ManagerThatMakesItself", "virtualdesktopmanager 0",
     "desktop:1: 'virtualdesktopmanager' needs the failure that making it gives, as 0x80080005"},
    {"ForegroundOfNoWindow", "window 0x10\nforeground 0x20", "desktop:2: 'foreground' names a window given before it"},
    {"ForegroundBeforeItsWindow", "foreground 0x10\nwindow 0x10", "desktop:1: 'foreground' names a window given before it"},
    {"ForegroundWithoutHandle", "foreground", "desktop:1: 'foreground' needs the handle of a window of the file"},
    {"DesktopOfNoLine", "window 0x10 desktop={aa509086-5ca9-4c25-8f95-589d3c07b48a}",
     "desktop:1: a window's virtual desktop is one of a 'virtualdesktop' line, or fail"},
    {"DesktopNoGuid", "window 0x10 desktop=second", "desktop:1: bad value 'second' for desktop"},
    {"VirtualDesktopNoGuid", "virtualdesktop {aa509086-5ca9-4c25-8f95-589d3c07b48}",
     "desktop:1: 'virtualdesktop' needs a GUID in braces, given once, and perhaps current"},
    {"VirtualDesktopTwice",
     "virtualdesktop {aa509086-5ca9-4c25-8f95-589d3c07b48a}\nvirtualdesktop {aa509086-5ca9-4c25-8f95-589d3c07b48a}",
     "desktop:2: 'virtualdesktop' needs a GUID in braces, given once, and perhaps current"},
};

// Has no state of its own. Two tables are run through it, this one and the one for the timeline
// further down, so a change to its test body touches both.
class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesTheLineAndKeepsTheDesktopServed)
{
    // A good desktop is served first, to show that loading is all or nothing: after the refusal
    // its one window is still listed, under its old title, with nothing taken over from the
    // refused text.
    Load("window 0x77 title=\"kept\"");
    std::string sError;
    EXPECT_FALSE(SimWm_LoadText(GetParam().sDesktop, "desktop", &sError));
    EXPECT_EQ(sError, GetParam().sError);
    EXPECT_EQ(EnumerateWindows(), std::vector<HWND>{SimWm_Hwnd(0x77)});
    EXPECT_EQ(Title(0x77), "kept");
}

// Names each test by its szName in place of a number, so that a case keeps its name when others
// are added before it.
INSTANTIATE_TEST_SUITE_P(Desktops, Refusal, testing::ValuesIn(rgrefusal),
                         [](const testing::TestParamInfo<RefusalCase> &info) { return info.param.szName; });

TEST(Calls, GoneAndNullWindowsAnswerAsNoWindow)
{
    // Three ways to be no window: 0x10 is destroyed before the first call is answered, 0 is the
    // null handle, and 0x99 was never declared. Each must give the same answers.
    Load("window 0x10 owner=0x20 title=\"Gone\"\nwindow 0x20\nat 0 destroy 0x10");
    for (uint32_t hwnd : {0x10u, 0u, 0x99u}) {
        SCOPED_TRACE(hwnd);
        EXPECT_FALSE(IsWindowVisible(SimWm_Hwnd(hwnd)));
        EXPECT_EQ(GetWindowLongA(SimWm_Hwnd(hwnd), GWL_EXSTYLE), 0);
        EXPECT_EQ(GetWindow(SimWm_Hwnd(hwnd), GW_OWNER), nullptr);
        // This call does not answer null for a window that is not there: it hands back the handle
        // it was given.
        EXPECT_EQ(GetLastActivePopup(SimWm_Hwnd(hwnd)), SimWm_Hwnd(hwnd));
        // Known values go in first, to show that the failing call leaves the caller's rectangle as
        // it was.
        RECT rect = {1, 2, 3, 4};
        EXPECT_FALSE(GetWindowRect(SimWm_Hwnd(hwnd), &rect));
        EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}), std::vector<LONG>({1, 2, 3, 4}));
        // As Wine was seen to, the ANSI title of no window leaves bytes of
        // no meaning: only the length returned holds.
        char sz[8] = "before";
        EXPECT_EQ(GetWindowTextA(SimWm_Hwnd(hwnd), sz, sizeof sz), 0);
        EXPECT_STREQ(sz, "?v?v");
        // Filled again because the title call wrote over it. The class call, unlike that one, must
        // leave the buffer untouched.
        snprintf(sz, sizeof sz, "before");
        EXPECT_EQ(GetClassNameA(SimWm_Hwnd(hwnd), sz, sizeof sz), 0);
        EXPECT_STREQ(sz, "before");
        // Here too a failure is seen only in the thread returned, 0; the pid keeps what the caller
        // put there.
        DWORD pid = 12345;
        EXPECT_EQ(GetWindowThreadProcessId(SimWm_Hwnd(hwnd), &pid), 0u);
        EXPECT_EQ(pid, 12345u);
        EXPECT_EQ(Cloaked(hwnd), "failed");
    }
}

TEST(Calls, ProcessHandlesOpenQueryAndClose)
{
    Load("window 0x10 pid=7 process=\"seven.exe\"");
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 7);
    ASSERT_NE(hProcess, nullptr);
    EXPECT_EQ(SimWm_OpenHandleCount(), 1u);
    char sz[16];
    // The x's show whether the call that fails for want of room wrote a part of the name first.
    memset(sz, 'x', sizeof sz);
    DWORD cch = 9;  // room for the name but not its zero
    EXPECT_FALSE(QueryFullProcessImageNameA(hProcess, 0, sz, &cch));
    EXPECT_EQ(sz[0], 'x');
    // The count goes in as room with the terminating zero and comes out as length without it:
    // "seven.exe" needs 10 and reports 9. One less, as above, fails.
    cch = 10;
    EXPECT_TRUE(QueryFullProcessImageNameA(hProcess, 0, sz, &cch));
    EXPECT_EQ(cch, 9u);
    EXPECT_STREQ(sz, "seven.exe");
    EXPECT_TRUE(CloseHandle(hProcess));
    EXPECT_EQ(SimWm_OpenHandleCount(), 0u);
    // Set anew because the call before wrote 9 into it, which would make this one fail for lack of
    // room and not because the handle is closed.
    cch = sizeof sz;
    EXPECT_FALSE(QueryFullProcessImageNameA(hProcess, 0, sz, &cch));
    EXPECT_FALSE(CloseHandle(hProcess));
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST(Calls, OnlyTheCloakedAttributeIsServed)
{
    Load("window 0x10 cloaked=yes");
    DWORD dw = 0;
    EXPECT_TRUE(FAILED(DwmGetWindowAttribute(SimWm_Hwnd(0x10), 9, &dw, sizeof dw)));
    // Two bytes cannot hold the DWORD of the answer, so the size is checked even for the attribute
    // that is served.
    EXPECT_TRUE(FAILED(DwmGetWindowAttribute(SimWm_Hwnd(0x10), DWMWA_CLOAKED, &dw, 2)));
    EXPECT_EQ(DwmGetWindowAttribute(SimWm_Hwnd(0x10), DWMWA_CLOAKED, &dw, sizeof dw), S_OK);
    EXPECT_NE(dw, 0u);
}

TEST(Calls, TitleIsCutToTheBufferAndTerminated)
{
    Load("window 0x10 title=\"abcdef\"");
    char sz[8];
    memset(sz, 'x', sizeof sz);
    // Room for 4 means three letters and the zero. Comparing five bytes shows the fifth still an
    // x, so nothing is written past the size given.
    EXPECT_EQ(GetWindowTextA(SimWm_Hwnd(0x10), sz, 4), 3);
    EXPECT_EQ(std::string(sz, 5), std::string("abc\0x", 5));
    // With no room at all not even a zero is written: the 'a' of the call before is still there.
    EXPECT_EQ(GetWindowTextA(SimWm_Hwnd(0x10), sz, 0), 0);
    EXPECT_EQ(sz[0], 'a');
}

TEST(Calls, IsRectEmptyNeedsPositiveWidthAndHeight)
{
    // {5, 5, 4, 6} has a width of -1 and counts as empty, as a width of 0 does; {-3, -3, -2, -2}
    // lies at negative coordinates but is 1 by 1, so it is not.
    const RECT rgrect[] = {{0, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 1, 0}, {5, 5, 4, 6}, {-3, -3, -2, -2}};
    const BOOL rgfEmpty[] = {FALSE, TRUE, TRUE, TRUE, FALSE};
    for (size_t i = 0; i < 5; i++)
        EXPECT_EQ(IsRectEmpty(&rgrect[i]), rgfEmpty[i]) << i;
}

TEST(Calls, EnumWindowsOffersWindowsInOrderAndStopsWhenAsked)
{
    // The handles are out of numeric order on purpose of the check: windows come in the order of
    // the file's lines, the first line being the topmost.
    Load("window 0x30\nwindow 0x10\nwindow 0x20");
    EXPECT_EQ(EnumerateWindows(), (std::vector<HWND>{SimWm_Hwnd(0x30), SimWm_Hwnd(0x10), SimWm_Hwnd(0x20)}));
    int cCalls = 0;
    // The callback returns whether its count is still below 2: TRUE at the first window, FALSE at
    // the second. The third is then never offered, and the count ends at 2.
    EnumWindows([](HWND, LPARAM lParam) -> BOOL { return ++*reinterpret_cast<int *>(lParam) < 2; },
                reinterpret_cast<LPARAM>(&cCalls));
    EXPECT_EQ(cCalls, 2);
}

TEST(Changes, DestroyingAnOwnerDestroysWhatItOwns)
{
    // 0x20 takes 0x30 with it, since it owns it. Its own owner 0x10 stays, as destruction goes
    // down from owner to owned and not up.
    Load("window 0x30 owner=0x20\nwindow 0x20 owner=0x10\nwindow 0x10\nwindow 0x40\nat 0 destroy 0x20");
    EXPECT_EQ(EnumerateWindows(), (std::vector<HWND>{SimWm_Hwnd(0x10), SimWm_Hwnd(0x40)}));
}

TEST(Changes, WindowDestroyedDuringEnumerationIsNotOffered)
{
    // The change waits for the callback's own call on 0x10, so 0x20 goes while the enumeration is
    // under way and before its turn. The enumeration must pass over it and still reach 0x30.
    Load("window 0x10\nwindow 0x20\nwindow 0x30\nbefore IsWindowVisible 0x10 destroy 0x20");
    std::vector<HWND> rghwnd;
    // A lambda that captures nothing is needed to convert to the callback's type, so the list
    // travels through lParam.
    EnumWindows(
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            IsWindowVisible(hwnd);
            reinterpret_cast<std::vector<HWND> *>(lParam)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&rghwnd));
    EXPECT_EQ(rghwnd, (std::vector<HWND>{SimWm_Hwnd(0x10), SimWm_Hwnd(0x30)}));
}

TEST(Changes, AtCountFiresAfterThatManyCalls)
{
    // The visibility and the title are calls one and two, and both still see the old window. The
    // change is made before the third is answered, with its two attributes together.
    Load("window 0x10\nat 2 set 0x10 hidden title=\"later\"");
    EXPECT_TRUE(IsWindowVisible(SimWm_Hwnd(0x10)));
    EXPECT_EQ(Title(0x10), "");
    EXPECT_FALSE(IsWindowVisible(SimWm_Hwnd(0x10)));
    EXPECT_EQ(Title(0x10), "later");
}

TEST(Changes, BeforeFiresOnceOnTheNamedCallAndHandle)
{
    // The first change needs both the call and the handle to match: asking about 0x10 does not set
    // it off, asking about 0x20 does, and 0x10 is hidden from then on. The second names no handle,
    // so reading the title of 0x10 is enough to change that of 0x20.
    Load("window 0x10\nwindow 0x20\nbefore IsWindowVisible 0x20 set 0x10 hidden\n"
         "before GetWindowTextA set 0x20 title=\"B\"");
    EXPECT_TRUE(IsWindowVisible(SimWm_Hwnd(0x10)));
    EXPECT_TRUE(IsWindowVisible(SimWm_Hwnd(0x20)));
    EXPECT_FALSE(IsWindowVisible(SimWm_Hwnd(0x10)));
    EXPECT_EQ(Title(0x10), "");
    EXPECT_EQ(Title(0x20), "B");
}

TEST(Changes, LastActivePopupFallsBackWhenThePopupLeaves)
{
    // Each query is one call, so one change falls between each two. First 0x20 goes over to
    // another owner and 0x10 falls back to itself; then 0x30 is made its pop-up; then 0x30 is
    // destroyed and 0x10 falls back to itself again.
    Load("window 0x20 owner=0x10\nwindow 0x30 owner=0x10\nwindow 0x10 popup=0x20\nwindow 0x40\n"
         "at 1 set 0x20 owner=0x40\nat 2 set 0x10 popup=0x30\nat 3 destroy 0x30");
    EXPECT_EQ(GetLastActivePopup(SimWm_Hwnd(0x10)), SimWm_Hwnd(0x20));
    EXPECT_EQ(GetLastActivePopup(SimWm_Hwnd(0x10)), SimWm_Hwnd(0x10));
    EXPECT_EQ(GetLastActivePopup(SimWm_Hwnd(0x10)), SimWm_Hwnd(0x30));
    EXPECT_EQ(GetLastActivePopup(SimWm_Hwnd(0x10)), SimWm_Hwnd(0x10));
}

TEST(Changes, ClassAndCloakingChange)
{
    // The first query still sees the old facts, and its end brings in the new class and cloaking.
    // Two more calls make three, and the window is then destroyed, so the last class name is
    // empty.
    Load("window 0x10 class=Old pid=3 process=p.exe\nat 1 set 0x10 class=New cloaked=yes\nat 3 destroy 0x10");
    EXPECT_EQ(Cloaked(0x10), "no");
    EXPECT_EQ(ClassName(0x10), "New");
    EXPECT_EQ(Cloaked(0x10), "yes");
    EXPECT_EQ(ClassName(0x10), "");
    // The process outlives its windows.
    EXPECT_EQ(ProcessImage(3), "p.exe");
}

TEST(Changes, WhatThePlatformRefusesChangesNothing)
{
    // The four changes are made in the file's order before the first call is answered. A window
    // line that closed a cycle would have the file refused, but a change that would do so loads
    // and is passed over when its time comes. The last line shows that setting attributes does not
    // bring a destroyed window back.
    Load("window 0x20 owner=0x10\nwindow 0x10\nwindow 0x30\n"
         "at 0 set 0x10 owner=0x20\n"   // would close a cycle
         "at 0 set 0x30 popup=0x20\n"   // not a window 0x30 owns
         "at 0 destroy 0x30\n"
         "at 0 set 0x30 visible title=\"back\"");
    EXPECT_EQ(GetWindow(SimWm_Hwnd(0x10), GW_OWNER), nullptr);
    EXPECT_EQ(GetWindow(SimWm_Hwnd(0x20), GW_OWNER), SimWm_Hwnd(0x10));
    EXPECT_FALSE(IsWindowVisible(SimWm_Hwnd(0x30)));
    EXPECT_EQ(Title(0x30), "");
}

TEST(Log, NamesEachCallWithItsHandleAndAnyUnusualIndex)
{
    Load("window 0x10");
    RECT rect;
    char sz[4];
    // An enumeration is one entry in the log, and its callback adds none unless it makes calls
    // itself.
    EnumWindows([](HWND, LPARAM) -> BOOL { return TRUE; }, 0);
    GetWindowLongA(SimWm_Hwnd(0x10), -16);
    GetWindow(nullptr, 2);
    GetWindowRect(SimWm_Hwnd(0xabc), &rect);
    IsRectEmpty(&rect);
    GetWindowTextA(SimWm_Hwnd(0x10), sz, sizeof sz);
    DWORD dw;
    DwmGetWindowAttribute(SimWm_Hwnd(0x10), 9, &dw, sizeof dw);
    GetClassNameA(SimWm_Hwnd(0x10), sz, sizeof sz);
    GetWindowThreadProcessId(SimWm_Hwnd(0x10), &dw);
    // No window has process 1204, so opening it gives null, and the null is what CloseHandle is
    // logged with.
    CloseHandle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 1204));
    // An index is logged only where it is not the usual one: -16, 2 and 9 appear here. Reading the
    // log is no call itself, so the count below is the 11 entries listed.
    EXPECT_EQ(SimWm_Log(), (std::vector<std::string>{"EnumWindows", "GetWindowLongA 0x10 -16", "GetWindow 0 2",
                                                     "GetWindowRect 0xabc", "IsRectEmpty", "GetWindowTextA 0x10",
                                                     "DwmGetWindowAttribute 0x10 9", "GetClassNameA 0x10",
                                                     "GetWindowThreadProcessId 0x10", "OpenProcess 1204",
                                                     "CloseHandle 0"}));
    EXPECT_EQ(SimWm_CallCount(), 11u);
    // Loading again starts the count afresh, so the tests that follow do not depend on the calls
    // made here.
    Load("window 0x10");
    EXPECT_EQ(SimWm_CallCount(), 0u);
}

}  // namespace

namespace {

// The WinEvents a hook took, as "EVENT HANDLE", and " client" for an event
// of the window's client area.
std::vector<std::string> rgsEventTaken;

// The callback has no parameter for the caller's data, so it writes to a list outside it. An event
// for an object other than the window or its client area is marked and not dropped, so that an
// unexpected one makes the comparison fail.
void CALLBACK TakeEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD)
{
    char sz[48];
    snprintf(sz, sizeof sz, "%04lx 0x%lx%s", (unsigned long)event, (unsigned long)(uintptr_t)hwnd,
             idChild != CHILDID_SELF       ? " (not the window)"
             : idObject == OBJID_CLIENT    ? " client"
             : idObject != OBJID_WINDOW    ? " (not the window)"
                                           : "");
    rgsEventTaken.push_back(sz);
}

// What the hooked WinEvents say of the desktop's changes, the clock moved
// past them.
std::vector<std::string> EventsOf(const std::string &sDesktop)
{
    Load(sDesktop);
    // The list is shared by the tests of this process, so what an earlier one left must go before
    // the hook is set.
    rgsEventTaken.clear();
    // The range from 0 to 0xffff with process and thread 0 takes in the events of the whole
    // desktop; which kinds are sent is left to the desktop's own winevents line.
    HWINEVENTHOOK hook = SetWinEventHook(0, 0xffff, NULL, TakeEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    // Far beyond the latest change in the table, at 300ms, and beyond the end of a destroy that
    // takes time.
    Sleep(5000);
    MSG msg;
    // An out-of-context hook is called from the message loop of the thread that set it. Without
    // this the events would wait in the queue and the list would stay empty; it must come before
    // the unhooking.
    PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE);
    UnhookWinEvent(hook);
    return rgsEventTaken;
}

// The change is added to a desktop that is the same for each case, so its lines may count on 0x10
// being shown and on 0x20 being hidden and owned by it.
struct EventCase {
    const char *szName;
    const char *szChange;  // on a desktop of 0x10 and its hidden dialog 0x20
    std::vector<std::string> rgsEvent;
};

void PrintTo(const EventCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

// Only a real difference is announced: showing a shown window sends nothing, and going from
// cloaked by the shell to cloaked by the app sends no second 8017, so three changes give two
// events. An owner comes before what it owns. In the destroy that takes 70ms, the windows are
// hidden at 200ms and destroyed at 270ms, which gives both 8003 events before both 8001 events. A
// window created visible is announced twice, as made and as shown.
const EventCase rgevent[] = {
    {"Show", "at 100ms set 0x20 visible", {"8002 0x20"}},
    {"Hide", "at 100ms set 0x10 hidden", {"8003 0x10"}},
    {"ShowOfAShownWindowIsNone", "at 100ms set 0x10 visible", {}},
    {"Title", "at 100ms set 0x10 title=\"T\"", {"800c 0x10"}},
    {"Rectangle", "at 100ms set 0x10 rect=1,1,9,9", {"800b 0x10"}},
    {"StyleOwnerAndPopupAnnounceNothing", "at 100ms set 0x20 exstyle=0x80 popup=0x20 owner=0", {}},
    {"Cloaking", "at 100ms set 0x10 cloaked=shell\nat 200ms set 0x10 cloaked=app\nat 300ms set 0x10 cloaked=no",
     {"8017 0x10", "8018 0x10"}},
    {"DestroyOfAnOwner", "at 100ms destroy 0x10", {"8001 0x10", "8001 0x20"}},
    // As Wine's display destroys a shown window: hidden at once, with the
    // windows it owns, and destroyed once the desktop's destroy time is up.
    {"DestroyThatTakesTime", "destroytime 70ms\nat 100ms set 0x20 visible\nat 200ms destroy 0x10",
     {"8002 0x20", "8003 0x10", "8003 0x20", "8001 0x10", "8001 0x20"}},
    {"Create", "at 100ms create 0x30 title=\"N\"", {"8000 0x30", "8002 0x30"}},
    {"CreateHidden", "at 100ms create 0x30 hidden", {"8000 0x30"}},
    // As Windows and Wine send it, the focus is the client area's.
    {"Activate", "at 100ms activate 0x20", {"0003 0x20", "8005 0x20 client"}},
    {"FocusAlone", "at 100ms focus 0x10", {"8005 0x10 client"}},
    {"OnlyTheKindsNamed", "winevents create,hide\nat 100ms create 0x30\nat 200ms set 0x10 hidden\nat 300ms activate 0x30",
     {"8000 0x30", "8003 0x10"}},
    {"None", "winevents none\nat 100ms create 0x30", {}},
    {"ChangeAtACallToo", "before GetWindowTextA set 0x10 hidden", {}},
};

class Event : public testing::TestWithParam<EventCase> {};

TEST_P(Event, IsSentAsWindowsSendsIt)
{
    // The events are compared as a whole list, so one too many or a different order fails as well
    // as one missing.
    EXPECT_EQ(EventsOf(std::string("window 0x10\nwindow 0x20 owner=0x10 hidden\n") + GetParam().szChange),
              GetParam().rgsEvent);
}

INSTANTIATE_TEST_SUITE_P(Timeline, Event, testing::ValuesIn(rgevent),
                         [](const testing::TestParamInfo<EventCase> &info) { return info.param.szName; });

// A destroy that takes time: the windows are hidden and still there until
// it is up, then gone; a destroy meanwhile changes nothing.
TEST(Timeline, DestroyThatTakesTimeHidesFirst)
{
    Load("destroytime 70ms\nwindow 0x10\nwindow 0x20 owner=0x10\nat 100ms destroy 0x10\nat 150ms destroy 0x20\n");
    // The destroy begins at 100ms and takes 70, so at 169 both windows still exist but are hidden,
    // and the one millisecond more below ends them. Had the second destroy, at 150ms, started a
    // time of its own, 0x20 would last until 220.
    Sleep(169);
    EXPECT_TRUE(IsWindow(SimWm_Hwnd(0x10)) && IsWindow(SimWm_Hwnd(0x20)));
    EXPECT_FALSE(IsWindowVisible(SimWm_Hwnd(0x10)) || IsWindowVisible(SimWm_Hwnd(0x20)));
    Sleep(1);
    EXPECT_FALSE(IsWindow(SimWm_Hwnd(0x10)) || IsWindow(SimWm_Hwnd(0x20)));
}

// Activating a window brings its owner family to the top, the window and
// those it owns first, and makes it the last active pop-up of its owners.
TEST(Timeline, ActivationBringsTheFamilyUp)
{
    Load("window 0x10\nwindow 0x20\nwindow 0x30 owner=0x20\nwindow 0x40 owner=0x30\nwindow 0x50 owner=0x20\n"
         "at 100ms activate 0x30");
    Sleep(100);
    std::vector<HWND> rghwnd = EnumerateWindows();
    // 0x30 comes up with 0x40, which it owns; then its owner 0x20 and the other window of that
    // owner, 0x50. The stranger 0x10, topmost in the file, ends last.
    EXPECT_EQ(rghwnd, (std::vector<HWND>{SimWm_Hwnd(0x30), SimWm_Hwnd(0x40), SimWm_Hwnd(0x20), SimWm_Hwnd(0x50),
                                         SimWm_Hwnd(0x10)}));
    // The owner now points to the activated window, while the activated window, whose own 0x40 was
    // not activated, points to itself.
    EXPECT_EQ(GetLastActivePopup(SimWm_Hwnd(0x20)), SimWm_Hwnd(0x30));
    EXPECT_EQ(GetLastActivePopup(SimWm_Hwnd(0x30)), SimWm_Hwnd(0x30));
}

// The clock moves only while the program waits, each change made at its
// own time; a wait for an event object ends when it is set.
TEST(Timeline, ClockMovesOnlyWhileWaiting)
{
    // The start is 100ms before midnight at the end of February in a year that is no leap year, so
    // that a wait of 200ms carries through each field up to the month.
    Load("clock 2026-02-28T23:59:59.900\nwindow 0x10\nat 150ms set 0x10 hidden\nat 300ms set 0x10 visible");
    SYSTEMTIME st;
    GetLocalTime(&st);
    EXPECT_EQ(std::vector<int>({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMilliseconds}),
              std::vector<int>({2026, 2, 28, 23, 900}));
    // Ticks are compared with this start because they do not begin at 0 when the clock of the
    // desktop does.
    ULONGLONG msStart = GetTickCount64();
    EXPECT_TRUE(IsWindowVisible(SimWm_Hwnd(0x10)));
    // Passes the change at 150ms but not the one at 300, so the window is hidden. The whole test
    // stops at 260ms, before it would be shown again.
    Sleep(200);
    EXPECT_EQ(GetTickCount64() - msStart, 200u);
    EXPECT_FALSE(IsWindowVisible(SimWm_Hwnd(0x10)));
    GetLocalTime(&st);
    EXPECT_EQ(std::vector<int>({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds}),
              std::vector<int>({2026, 3, 1, 0, 0, 0, 100}));
    // The second argument makes it reset itself: a wait that succeeds uses the signal up, which
    // matters for the two waits after SetEvent.
    HANDLE hEvent = CreateEventW(NULL, FALSE, FALSE, NULL);
    // Not yet set, so the wait runs its full time and moves the clock from 200 to 250.
    EXPECT_EQ(WaitForSingleObject(hEvent, 50), (DWORD)WAIT_TIMEOUT);
    SetEvent(hEvent);
    // Waiting for all, the event and a message, with no message to come.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &hEvent, TRUE, 10, QS_ALLINPUT), (DWORD)WAIT_TIMEOUT);
    // 200 + 50 + 10. The wait for all that failed must not have used up the signal, or the next
    // wait would run for its whole second.
    EXPECT_EQ(GetTickCount64() - msStart, 260u);
    // Waiting for either one finds the event still set and returns at once, so the clock stays at
    // 260 whatever the timeout.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &hEvent, FALSE, 1000, QS_ALLINPUT), (DWORD)WAIT_OBJECT_0);
    EXPECT_EQ(GetTickCount64() - msStart, 260u);
    EXPECT_EQ(SimWm_OpenHandleCount(), 1u);
    CloseHandle(hEvent);
    EXPECT_EQ(SimWm_OpenHandleCount(), 0u);
}

// The event times a hook is given, as GetTickCount says them.
std::vector<DWORD> rgmsEventTaken;

void CALLBACK TakeEventTime(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD dwmsEventTime)
{
    // Keeps the stamp as given. The hook is called later, when messages are taken, so a stamp made
    // at that moment would come out the same for each event.
    rgmsEventTaken.push_back(dwmsEventTime);
}

// The clock runs on past the 49.7 days at which 32 bits of milliseconds
// wrap: GetTickCount wraps, as the platform's does, GetTickCount64 never,
// and an event is stamped with GetTickCount as it is sent, before and after
// the wrap.
TEST(Timeline, ClockRunsOnPastTheWrapOfItsLow32Bits)
{
    // GetTickCount starts at 3600000 when the desktop's clock is at 0. The first change thus comes
    // at 4291367295 + 3600000 = 4294967295, the last value before the wrap. The other two times in
    // the text are beyond 32 bits themselves, so a loader that kept them in 32 bits would make
    // these changes far too early.
    Load("window 0x10\nat 4291367295ms set 0x10 hidden\nat 4294967296ms set 0x10 visible\n"
         "at 4294967297ms set 0x10 hidden\n");
    rgmsEventTaken.clear();
    HWINEVENTHOOK hook = SetWinEventHook(0, 0xffff, NULL, TakeEventTime, 0, 0, WINEVENT_OUTOFCONTEXT);
    EXPECT_EQ(GetTickCount(), 3600000u);
    Sleep(4291367295u);
    EXPECT_EQ(GetTickCount(), 0xffffffffu);
    EXPECT_EQ(GetTickCount64(), 0xffffffffull);
    // One more millisecond takes the 32-bit count to 0, while the 64-bit one goes on to
    // 0x100000000.
    Sleep(1);
    EXPECT_EQ(GetTickCount(), 0u);
    EXPECT_EQ(GetTickCount64(), 0x100000000ull);
    // Brings the desktop's own clock to 4291367296 + 3600000 = 4294967296, where the second change
    // shows the window again. SimWm_Milliseconds counts from the loading, so it is 3600000 behind
    // GetTickCount64.
    Sleep(3600000);
    EXPECT_EQ(SimWm_Milliseconds(), 4294967296ull);
    EXPECT_TRUE(IsWindowVisible(SimWm_Hwnd(0x10)));
    Sleep(1);
    EXPECT_FALSE(IsWindowVisible(SimWm_Hwnd(0x10)));
    MSG msg;
    // The three events have waited in the queue until now and are delivered together, yet each
    // must carry the time at which it was sent.
    PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE);
    UnhookWinEvent(hook);
    // The second stamp is 4294967296 + 3600000 cut to 32 bits, which is 3600000 again, and the
    // third is one more.
    EXPECT_EQ(rgmsEventTaken, (std::vector<DWORD>{0xffffffffu, 3600000u, 3600001u}));
}

// A program that would hang a test ends instead, with a line that says
// why: one that waits for ever with no change to come, and one that spins,
// waiting again and again with the clock stopped; a program that waits
// with no timeout often, the clock moving, is no such program.
TEST(Timeline, ProgramThatWouldHangIsEnded)
{
    // The statement runs in a process of its own, so its ending does not end the tests; the exit
    // status and the text on standard error are both compared. The wait first takes the clock to
    // the last change, at 150ms, and only then is there nothing left that could end it.
    EXPECT_EXIT(
        {
            Load("window 0x10\nat 150ms set 0x10 hidden");
            HANDLE hEvent = CreateEventW(NULL, FALSE, FALSE, NULL);
            WaitForSingleObject(hEvent, INFINITE);
        },
        testing::ExitedWithCode(125), "simwm: the program waits for ever at 150 ms, with no change left to come");
    // Sleep(0) counts as a wait but does not move the clock, so the change at 150ms is never
    // reached, and the number of waits is what ends the loop.
    EXPECT_EXIT(
        {
            Load("window 0x10\nat 150ms set 0x10 hidden");
            for (;;)
                Sleep(0);
        },
        testing::ExitedWithCode(125), "simwm: the program spins: it began to wait 1000000 times at 0 ms, with the clock stopped");
    Load("window 0x10");
    // Sleeps 1ms at each thousandth turn and 0 otherwise: 2000000 waits move the clock by 2000ms.
    // That is twice the number that ends a spinning program, so the count must begin again
    // whenever the clock moves.
    for (int i = 0; i < 2000000; i++)
        Sleep(i % 1000 == 0);
    EXPECT_EQ(SimWm_Milliseconds(), 2000u);
}

// The console's control handlers run on a thread of their own, as on
// Windows: one that waits for the program goes on once the program signals
// it; its return from the console's closing ends the process, and what the
// process writes to its console after that reaches nothing; Ctrl+C ends
// nothing.
HANDLE hHandlerStop, hHandlerGo;
// Written by the handler before it sets hHandlerStop and read by the test after waiting for that
// event, so the two threads do not touch it at once.
std::thread::id idHandler;

BOOL WINAPI WaitForTheProgram(DWORD dwCtrlType)
{
    idHandler = std::this_thread::get_id();
    // Tells the test that the handler has begun. It must come before the wait below, as the test
    // sets hHandlerGo only after it has seen this.
    SetEvent(hHandlerStop);
    // Only the closing waits, for at most 4000ms; at Ctrl+C the handler returns at once.
    if (dwCtrlType == CTRL_CLOSE_EVENT)
        WaitForSingleObject(hHandlerGo, 4000);
    return TRUE;
}

TEST(Timeline, ControlHandlersRunOnAThreadOfTheirOwn)
{
    for (const char *szCtrl : {"close", "ctrl-c"}) {
        Load(std::string("window 0x10\nat 100ms ") + szCtrl + "\n");
        SimWm_AttachConsole(true, false);
        // Both events stay set once they are set, so it does not matter whether a wait begins
        // before or after the signal.
        hHandlerStop = CreateEventW(NULL, TRUE, FALSE, NULL);
        hHandlerGo = CreateEventW(NULL, TRUE, FALSE, NULL);
        ASSERT_TRUE(SetConsoleCtrlHandler(WaitForTheProgram, TRUE));
        // Allowed 1000ms, but the control comes at 100ms and the handler's signal ends the wait
        // there, which the clock confirms below.
        EXPECT_EQ(WaitForSingleObject(hHandlerStop, 1000), (DWORD)WAIT_OBJECT_0);
        EXPECT_NE(idHandler, std::this_thread::get_id());
        EXPECT_EQ(SimWm_Milliseconds(), 100u);
        DWORD cwch;
        const WCHAR wzBefore[] = {'a', 0}, wzAfter[] = {'b', 0};
        WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), wzBefore, 1, &cwch, NULL);
        // At the closing the handler is still waiting for hHandlerGo, and the process lasts as
        // long as the handler has not returned, so the write just made still reaches the screen.
        EXPECT_FALSE(SimWm_ProcessEnded());
        SetEvent(hHandlerGo);
        // Setting the event lets the closing handler return, and that ends the process; no wait is
        // needed in between. After Ctrl+C the process goes on.
        EXPECT_EQ(SimWm_ProcessEnded(), strcmp(szCtrl, "close") == 0) << szCtrl;
        WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), wzAfter, 1, &cwch, NULL);
        std::string sScreen;
        for (const SimWmConsoleWrite &write : SimWm_ConsoleWrites())
            sScreen += write.sText;
        // The 'b' written after the end is lost at the closing, which leaves "a"; after Ctrl+C
        // both letters arrive.
        EXPECT_EQ(sScreen, strcmp(szCtrl, "close") == 0 ? "a" : "ab") << szCtrl;
        SetConsoleCtrlHandler(WaitForTheProgram, FALSE);
    }
    // A handler that waits for what never comes waits until its time is up
    // on the clock, then returns.
    Load("window 0x10\nat 100ms close\n");
    hHandlerStop = CreateEventW(NULL, TRUE, FALSE, NULL);
    hHandlerGo = CreateEventW(NULL, TRUE, FALSE, NULL);
    SetConsoleCtrlHandler(WaitForTheProgram, TRUE);
    // Returns at 100ms, when the handler begins its wait. From here hHandlerGo is never set.
    WaitForSingleObject(hHandlerStop, 1000);
    EXPECT_FALSE(SimWm_ProcessEnded());
    // The handler's 4000ms began at 100, so it returns at 4100. This sleep reaches 4099, with the
    // process still there, and the one after it makes the difference.
    Sleep(3999);
    EXPECT_FALSE(SimWm_ProcessEnded());
    Sleep(1);
    EXPECT_TRUE(SimWm_ProcessEnded());
    SetConsoleCtrlHandler(WaitForTheProgram, FALSE);
}

// Rules for changes tied to time, checked when the file is loaded and not when the time comes. A
// handle can be created only once in a file, even where the second time is later, and not if a
// window line already has it.
const RefusalCase rgtimelinerefusal[] = {
    {"MadeTwice", "window 0x10\nat 5ms create 0x20\nat 9ms create 0x20",
     "desktop:3: window 0x20 is made once, and not as a window of the file"},
    {"MadeAsAWindowOfTheFile", "window 0x10\nat 5ms create 0x10",
     "desktop:2: window 0x10 is made once, and not as a window of the file"},
    {"MadeWithAPopup", "window 0x10\nat 5ms create 0x20 popup=0x10", "desktop:2: a window made anew owns no pop-up"},
    {"ActivateWithAttributes", "window 0x10\nat 5ms activate 0x10 hidden", "desktop:2: 'activate' takes only a handle"},
    {"CtrlWithAHandle", "window 0x10\nat 5ms ctrl-c 0x10", "desktop:2: 'ctrl-c' takes nothing more"},
    {"TimeOfNoNumber", "window 0x10\nat xms hidden", "desktop:2: 'xms' is no count of calls, nor a time in ms"},
    {"UnknownWinEvent", "winevents create,shake", "desktop:1: 'winevents' needs all, none, or names of events joined with ','"},
    {"ClockOfNoDate", "clock 2026-13-01T00:00:00.000", "desktop:1: 'clock' needs a local time, YYYY-MM-DDTHH:MM:SS.mmm"},
};

// A second run of the same test over another table; the different prefix keeps its test names
// apart from those of the first.
INSTANTIATE_TEST_SUITE_P(Timeline, Refusal, testing::ValuesIn(rgtimelinerefusal),
                         [](const testing::TestParamInfo<RefusalCase> &info) { return info.param.szName; });

// FindNLSStringEx as the platform documents it for the invariant locale:
// where the value is found in the source, and how many units of the source
// it covers; a decomposed letter is its composed form, case is ignored only
// when asked, and a match never ends before a mark of its last letter.
struct FindCase {
    const char *szName;
    std::u16string wsSource, wsValue;
    bool fIgnoreCase;
    // Counted in UTF-16 units of the source and not of the value. A case that must find nothing
    // has -1 here, and its length is then not compared.
    int iFound, cchFound;
};

void PrintTo(const FindCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const FindCase rgfind[] = {
    {"Plain", u"Hello", u"ll", false, 2, 2},
    {"FirstOfTwo", u"abab", u"b", false, 1, 1},
    {"CaseOnlyWhenAsked", u"Hello", u"LL", false, -1, 0},
    {"CaseIgnored", u"Hello", u"LL", true, 2, 2},
    {"ComposedFindsDecomposed", u"xe\u0301clair", u"\u00e9clair", true, 1, 7},
    {"DecomposedFindsComposed", u"x\u00e9clair", u"E\u0301CLAIR", true, 1, 6},
    {"GreekFinalSigma", u"\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3", u"\u03c3\u03af\u03c3\u03c5\u03c6\u03bf\u03c2",
     true, 0, 7},
    {"CyrillicShortI", u"\u0419\u0430", u"\u0438\u0306\u0430", true, 0, 2},
    // As Wine finds it: before a combining mark of the text's own, but not
    // inside a letter that decomposes; a sharp s as ss and a ligature as
    // its letters.
    {"BeforeAMarkOfItsOwn", u"cafe\u0301", u"cafe", true, 0, 4},
    {"NotInsideALetterComposed", u"caf\u00e9", u"cafe", true, -1, 0},
    {"LetterAfterAMark", u"x\u0301e", u"e", true, 2, 1},
    {"SharpSIsDoubleS", u"Stra\u00dfe", u"STRASSE", true, 0, 6},
    {"NotHalfOfASharpS", u"Stra\u00dfe", u"STRAS", true, -1, 0},
    {"LigatureIsItsLetters", u"\ufb01le", u"file", true, 0, 3},
    {"NoTurkishIInTheSearch", u"\u0131spanak", u"ISPANAK", true, -1, 0},
    {"NothingInNothing", u"", u"a", true, -1, 0},
};

class Find : public testing::TestWithParam<FindCase> {};

TEST_P(Find, FindsAsTheLinguisticSearchDoes)
{
    const FindCase &find = GetParam();
    int cchFound = 0;
    // The source is given as -1, read up to its zero, and the value with its length, so both ways
    // of passing a string are used.
    int iFound = FindNLSStringEx(LOCALE_NAME_INVARIANT, FIND_FROMSTART | (find.fIgnoreCase ? LINGUISTIC_IGNORECASE : 0),
                                 find.wsSource.c_str(), -1, find.wsValue.c_str(), (int)find.wsValue.size(), &cchFound,
                                 NULL, NULL, 0);
    EXPECT_EQ(iFound, find.iFound);
    // The length means something only when there is a match.
    if (find.iFound >= 0) {
        EXPECT_EQ(cchFound, find.cchFound);
    }
}

INSTANTIATE_TEST_SUITE_P(Nls, Find, testing::ValuesIn(rgfind),
                         [](const testing::TestParamInfo<FindCase> &info) { return info.param.szName; });


// The linguistic casing to small letters, unit for unit: İ as i, and in a
// Turkish locale I as ı, which the casing of the file system (without
// LCMAP_LINGUISTIC_CASING) keeps; the user's locale is the desktop's.
TEST(Nls, LowersAsTheLocaleLowers)
{
    const struct {
        const char16_t *wzLocale;  // null: the user's
        const char *szDesktop;
        DWORD dwFlags;
        std::u16string wsFrom, wsTo;
    } rgcase[] = {
        {u"en-US", "", LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, u"\u0130I\u0131i\u00c9\u0416\u03a3", u"ii\u0131i\u00e9\u0436\u03c3"},
        {u"tr-TR", "", LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, u"\u0130I\u0131i", u"i\u0131\u0131i"},
        {u"tr-TR", "", LCMAP_LOWERCASE, u"\u0130I\u0131i", u"\u0130i\u0131i"},
        {u"", "", LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, u"\u0130I", u"ii"},
        {nullptr, "locale tr-TR\n", LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, u"ISPANAK", u"\u0131spanak"},
        {nullptr, "", LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, u"ISPANAK", u"ispanak"},
    };
    for (const auto &lower : rgcase) {
        Load(lower.szDesktop);
        char16_t wz[32];
        // A length of -1 takes the terminating zero along, so the count returned is one more than
        // the letters, and wz is terminated for the comparison that follows.
        int cwch = LCMapStringEx(lower.wzLocale, lower.dwFlags, lower.wsFrom.c_str(), -1, wz, 32, NULL, NULL, 0);
        EXPECT_EQ(cwch, (int)lower.wsFrom.size() + 1);
        EXPECT_TRUE(std::u16string(wz) == lower.wsTo) << (lower.wzLocale ? "a locale named" : "the user's");
    }
}

}  // namespace
