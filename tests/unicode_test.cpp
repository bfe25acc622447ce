// Text in every script: simwm's code pages and desktop files, the programs
// on a console (UTF-16 through WriteConsoleW) and as bytes, switchwhy's
// escapes for people, its JSON, its cuts, and windows named in any script.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codepage.h"
#include "inprocess.h"
#include "output.h"
#include "simwm.h"
#include "text.h"
#include "tsv.h"

namespace {

void Load(const std::string &sDesktop)
{
    std::string sError;
    ASSERT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
}

// The text c times over.
std::string Repeated(const std::string &s, int c)
{
    std::string sAll;
    for (int i = 0; i < c; i++)
        sAll += s;
    return sAll;
}

std::u16string WideTitle(uint32_t hwnd)
{
    std::u16string ws((size_t)GetWindowTextLengthW(SimWm_Hwnd(hwnd)) + 1, u'\0');
    ws.resize((size_t)GetWindowTextW(SimWm_Hwnd(hwnd), &ws[0], (int)ws.size()));
    return ws;
}

std::string AnsiTitle(uint32_t hwnd)
{
    char sz[1024];
    int cch = GetWindowTextA(SimWm_Hwnd(hwnd), sz, sizeof sz);
    return std::string(sz, (size_t)cch);
}

// A few characters of each code page, both ways, as a desktop's ANSI code
// page (CP_ACP) converts them.
struct CodePageCase {
    const char *szName;
    int cp;
    std::string sBytes;
    std::u16string wsText;
    bool fBothWays;  // else only the text to the bytes
};

void PrintTo(const CodePageCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const CodePageCase rgcodepage[] = {
    {"AsciiIsItself", 1252, "Az~", u"Az~", true},
    {"WesternEuroSign", 1252, "\x80", u"\u20ac", true},
    {"WesternAccentedLetter", 1252, "caf\xe9", u"caf\u00e9", true},
    {"WesternLastByte", 1252, "\xff", u"\u00ff", true},
    {"WesternUndefinedByteIsItsControl", 1252, "\x81\x9d", u"\u0081\u009d", true},
    {"WesternLacksCyrillic", 1252, "?", u"\u0416", false},
    {"EmojiIsAQuestionMarkAUnit", 1252, "??", u"\U0001F600", false},
    {"CyrillicCapitalZhe", 1251, "\xc6", u"\u0416", true},
    {"CyrillicYo", 1251, "\xa8\xb8", u"\u0401\u0451", true},
    {"CyrillicEuroSign", 1251, "\x88", u"\u20ac", true},
    {"CyrillicUndefinedByte", 1251, "\x98", u"\u0098", true},
    {"CyrillicLacksAccentedLatin", 1251, "?", u"\u00e9", false},
    {"Utf8TwoBytes", 65001, "\xc3\xa9", u"\u00e9", true},
    {"Utf8FourBytes", 65001, "\xf0\x9f\x98\x80", u"\U0001F600", true},
    {"Utf8LoneSurrogateIsReplaced", 65001, "\xef\xbf\xbd", u"\xd83d", false},
};

class CodePage : public testing::TestWithParam<CodePageCase> {};

TEST_P(CodePage, ConvertsAsWindowsDoes)
{
    const CodePageCase &codepage = GetParam();
    Load("codepage " + std::to_string(codepage.cp));
    EXPECT_EQ(GetACP(), (UINT)codepage.cp);
    const std::u16string &ws = codepage.wsText;
    char sz[64];
    int cch = WideCharToMultiByte(CP_ACP, 0, ws.data(), (int)ws.size(), sz, sizeof sz, NULL, NULL);
    EXPECT_EQ(std::string(sz, (size_t)cch), codepage.sBytes);
    if (codepage.fBothWays) {
        WCHAR wz[64];
        int cwch = MultiByteToWideChar(CP_ACP, 0, codepage.sBytes.data(), (int)codepage.sBytes.size(), wz, 64);
        EXPECT_EQ(std::u16string(wz, (size_t)cwch), ws);
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, CodePage, testing::ValuesIn(rgcodepage),
                         [](const testing::TestParamInfo<CodePageCase> &info) { return info.param.szName; });

TEST(CodePage, BytesThatAreNoUtf8AreReplaced)
{
    WCHAR wz[16];
    int cwch = MultiByteToWideChar(CP_UTF8, 0, "a\xe9z\xc3", 4, wz, 16);
    EXPECT_EQ(std::u16string(wz, (size_t)cwch), u"a\ufffdz\ufffd");
}

// A desktop file's strings: UTF-8, \u escapes of UTF-16 units, and bytes of
// its code page (\x escapes, and bytes that are no UTF-8, as files written
// before UTF-8 have them); and the title as the ANSI query gives it.
struct TextCase {
    const char *szName;
    std::string sLines;  // window 0x10 and what it needs
    std::u16string wsTitle;
    std::string sAnsiTitle;
};

void PrintTo(const TextCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const TextCase rgtext[] = {
    {"Utf8", "window 0x10 title=\"Caf\xc3\xa9 \xe2\x82\xac\"", u"Caf\u00e9 \u20ac", "Caf\xe9 \x80"},
    {"UnicodeEscapes", "window 0x10 title=\"\\u65e5\\u672c \\ud83d\\ude00\"", u"\u65e5\u672c \U0001F600", "?? ??"},
    {"LoneSurrogateEscape", "window 0x10 title=\"a\\ud83d\"", u"a\xd83d", "a?"},
    {"ByteEscapeIsOfTheCodePage", "window 0x10 title=\"caf\\xe9\"", u"caf\u00e9", "caf\xe9"},
    {"ByteEscapeOfAnotherCodePage", "codepage 1251\nwindow 0x10 title=\"\\xc6\"", u"\u0416", "\xc6"},
    {"RawByteThatIsNoUtf8IsOfTheCodePage", "window 0x10 title=\"caf\xe9\"", u"caf\u00e9", "caf\xe9"},
    {"Utf8AsTheAnsiCodePage", "codepage 65001\nwindow 0x10 title=\"\\u00e9\"", u"\u00e9", "\xc3\xa9"},
    {"AnsiTitleGivenApart", "window 0x10 title=\"\\u0100\" ansi_title=\"A\"", u"\u0100", "A"},
    {"UnquotedUtf8", "window 0x10 title=\xc3\xa9t\xc3\xa9", u"\u00e9t\u00e9", "\xe9t\xe9"},
};

class Text : public testing::TestWithParam<TextCase> {};

TEST_P(Text, IsHeldInUtf16AndGivenInTheCodePage)
{
    Load(GetParam().sLines);
    EXPECT_EQ(WideTitle(0x10), GetParam().wsTitle);
    EXPECT_EQ(AnsiTitle(0x10), GetParam().sAnsiTitle);
}

INSTANTIATE_TEST_SUITE_P(DesktopFile, Text, testing::ValuesIn(rgtext),
                         [](const testing::TestParamInfo<TextCase> &info) { return info.param.szName; });

// A title longer than the buffer: the ANSI query gives the whole characters
// that fit, the wide one its units.
TEST(Text, TitlesAreCutInTheirOwnUnits)
{
    std::string sAccents;
    sAccents += Repeated("\xc3\xa9", 200);
    Load("codepage 65001\nwindow 0x10 title=\"" + sAccents + "\"");
    char sz[256];
    EXPECT_EQ(GetWindowTextA(SimWm_Hwnd(0x10), sz, sizeof sz), 254);
    WCHAR wz[256];
    EXPECT_EQ(GetWindowTextW(SimWm_Hwnd(0x10), wz, 256), 200);
    EXPECT_EQ(GetWindowTextW(SimWm_Hwnd(0x10), wz, 100), 99);
}

struct Outcome {
    int status;
    std::string sOut;
    std::string sErr;
};

Outcome RunWhy(const std::vector<std::string> &rgsArg)
{
    Outcome run;
    run.sOut = RunSwitchwhyMain(rgsArg, &run.status, &run.sErr);
    return run;
}

// The text of a console's writes, together.
std::string ConsoleText()
{
    std::string s;
    for (const SimWmConsoleWrite &write : SimWm_ConsoleWrites())
        s += write.sText;
    return s;
}

const char szCafe[] = "window 0x10 title=\"Caf\xc3\xa9 \xc2\xab\xe2\x82\xac\xc2\xbb\" class=\"Frame\" pid=3 "
                      "process=\"caf\xc3\xa9.exe\"\n";

// switchlist's report: the bytes of the ANSI code page, unchanged, to a
// file or a pipe; to a console, in one write, the characters they mean.
TEST(Console, SwitchlistShowsItsBytesAsTheirCharacters)
{
    Load(szCafe);
    int status;
    EXPECT_EQ(RunSwitchlistMain(&status), "cWindows: 1\n0: Caf\xe9 \xab\x80\xbb\n");
    EXPECT_TRUE(SimWm_ConsoleWrites().empty());

    Load(szCafe);
    SimWm_AttachConsole(true, true);
    EXPECT_EQ(RunSwitchlistMain(&status), "");
    EXPECT_EQ(status, 0);
    std::vector<SimWmConsoleWrite> rgwrite = SimWm_ConsoleWrites();
    ASSERT_EQ(rgwrite.size(), 1u);
    EXPECT_FALSE(rgwrite[0].fErrors);
    EXPECT_EQ(rgwrite[0].sText, "cWindows: 1\n0: Caf\xc3\xa9 \xc2\xab\xe2\x82\xac\xc2\xbb\n");
}

// Titles that would act on a terminal: colour, clear the screen, retitle
// it, go back to the start of the line, ring or erase. On a console
// switchlist shows them escaped, each on its own line, the backslashes of a
// path as they are but the one before "notes", which would read as a line
// end; redirected, their bytes go as they are.
TEST(Console, SwitchlistShowsTitlesThatWouldActOnItEscaped)
{
    const std::string sDesktop = "window 0x10 title=\"TRK4 \\x1b[31mRED \\x1b[0m\"\n"
                                 "window 0x20 title=\"\\x1b[2J\\x1b[H\"\n"
                                 "window 0x30 title=\"\\x1b]0;pwned\\x07next\"\n"
                                 "window 0x40 title=\"abc\\rXYZ\\x07\\x08\"\n"
                                 "window 0x50 title=\"C:\\\\Users\\\\me\\\\notes.txt\"\n";
    Load(sDesktop);
    SimWm_AttachConsole(true, true);
    int status;
    EXPECT_EQ(RunSwitchlistMain(&status), "");
    EXPECT_EQ(ConsoleText(), "cWindows: 5\n0: TRK4 \\x1b[31mRED \\x1b[0m\n1: \\x1b[2J\\x1b[H\n2: \\x1b]0;pwned\\x07next\n"
                             "3: abc\\rXYZ\\x07\\x08\n4: C:\\Users\\me\\\\notes.txt\n");
    Load(sDesktop);
    EXPECT_EQ(RunSwitchlistMain(&status), "cWindows: 5\n0: TRK4 \x1b[31mRED \x1b[0m\n1: \x1b[2J\x1b[H\n2: \x1b]0;pwned\x07next\n"
                                          "3: abc\rXYZ\x07\x08\n4: C:\\Users\\me\\notes.txt\n");
}

// A report too large for the buffer it starts in is still one write to the
// console, given to WriteConsoleW in pieces it takes.
TEST(Console, LongReportIsWrittenAtTheEnd)
{
    std::string sDesktop;
    for (int i = 1; i <= 400; i++)
        sDesktop += "window " + std::to_string(i) + " title=\"" + std::string(200, 'x') + "\"\n";
    Load(sDesktop);
    SimWm_AttachConsole(true, true);
    int status;
    RunSwitchlistMain(&status);
    EXPECT_EQ(status, 0);
    std::string sScreen, sExpected = "cWindows: 400\n";
    for (const SimWmConsoleWrite &write : SimWm_ConsoleWrites()) {
        EXPECT_LE(write.cch, 8192u);
        EXPECT_EQ(write.cCallsBefore, SimWm_CallCount());
        sScreen += write.sText;
    }
    for (int i = 0; i < 400; i++)
        sExpected += std::to_string(i) + ": " + std::string(200, 'x') + "\n";
    EXPECT_EQ(sScreen, sExpected);
    EXPECT_GT(SimWm_ConsoleWrites().size(), 1u);
}

// switchwhy's table and steps on a console are in Unicode; --tsv is its
// bytes, shown as their characters; --json is ASCII; nothing reaches the
// standard output's bytes.
TEST(Console, SwitchwhyWritesEachOutputInItsText)
{
    const std::string sDesktop = std::string(szCafe) + "window 0x20 title=\"\\u65e5\\u672c\" class=\"\\u65e5\"\n";
    const struct {
        const char *szFormat;
        const char *szHolds;
    } rgcase[] = {
        {"", "  Caf\xc3\xa9 \xc2\xab\xe2\x82\xac\xc2\xbb\n"},
        {"--steps", "0x00000010  Caf\xc3\xa9 \xc2\xab\xe2\x82\xac\xc2\xbb\n  pid 3, process caf\xc3\xa9.exe, class Frame\n"},
        {"--tsv", "\tcaf\xc3\xa9.exe\tFrame\tCaf\xc3\xa9 \xc2\xab\xe2\x82\xac\xc2\xbb\t"},
        {"--tsv", "\t?\t??\t"},
        {"--json", "\"title\": \"\\u65e5\\u672c\""},
    };
    for (const auto &format : rgcase) {
        Load(sDesktop);
        SimWm_AttachConsole(true, true);
        std::vector<std::string> rgsArg;
        if (*format.szFormat)
            rgsArg.push_back(format.szFormat);
        Outcome run = RunWhy(rgsArg);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.sOut, "");
        std::string sScreen;
        for (const SimWmConsoleWrite &write : SimWm_ConsoleWrites())
            sScreen += write.sText;
        EXPECT_NE(sScreen.find(format.szHolds), std::string::npos) << format.szFormat << ":\n" << sScreen;
    }
}

// On a console an error shows the argument as typed; else in the ANSI
// code page, escaped as bytes.
TEST(Console, ErrorsShowTheArgumentInTheirStreamsText)
{
    Load(szCafe);
    Outcome run = RunWhy({"na\xc3\xafve", "\xe6\x97\xa5"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.sErr, "switchwhy: no window matches 'na\xefve' or '?'\n");
    Load(szCafe);
    SimWm_AttachConsole(false, true);
    run = RunWhy({"na\xc3\xafve", "\xe6\x97\xa5"});
    EXPECT_EQ(run.sErr, "");
    std::vector<SimWmConsoleWrite> rgwrite = SimWm_ConsoleWrites();
    std::string sScreen;
    for (const SimWmConsoleWrite &write : rgwrite) {
        EXPECT_TRUE(write.fErrors);
        sScreen += write.sText;
    }
    EXPECT_EQ(sScreen, "switchwhy: no window matches 'na\xc3\xafve' or '\xe6\x97\xa5'\n");
}

// Where the ANSI code page is UTF-8 (65001, a setting of Windows), which
// refuses the flag of no best fit, every ANSI form is still whole: the
// argument in an error line, and the title of a snapshot, whose ANSI form
// is then made of the title and so not written apart.
TEST(Console, AnsiFormsInUtf8AreWhole)
{
    const std::string sDesktop = "codepage 65001\nwindow 0x10 title=\"caf\\u00e9\"\n";
    Load(sDesktop);
    Outcome run = RunWhy({"na\xc3\xafve"});
    EXPECT_EQ(run.sErr, "switchwhy: no window matches 'na\xc3\xafve'\n");
    Load(sDesktop);
    std::string sSnapshot = RunWhy({"--desktop"}).sOut;
    EXPECT_NE(sSnapshot.find(" title=\"caf\\u00e9\"\n"), std::string::npos) << sSnapshot;
    EXPECT_EQ(sSnapshot.find("ansi_title"), std::string::npos) << sSnapshot;
}

// On a console as redirected, a name that matches no window is said after
// the output of those that do; a name echoed is cut at 63 units, at a whole
// character, however long.
TEST(Console, UnmatchedNameIsSaidAfterTheOutputAndCutWhole)
{
    std::string sEmoji;
    sEmoji += Repeated("\xf0\x9f\x98\x80", 100);
    std::string sShownEmoji;
    sShownEmoji += Repeated("\xf0\x9f\x98\x80", 31);
    Load(szCafe);
    SimWm_AttachConsole(true, true);
    RunWhy({"0x10", sEmoji});
    std::string sErrors;
    bool fOutputAfterErrors = false;
    for (const SimWmConsoleWrite &write : SimWm_ConsoleWrites()) {
        fOutputAfterErrors |= !write.fErrors && !sErrors.empty();
        sErrors += write.fErrors ? write.sText : "";
    }
    EXPECT_FALSE(fOutputAfterErrors);
    EXPECT_EQ(sErrors, "switchwhy: no window matches '" + sShownEmoji + "'\n");
    Load(szCafe);
    Outcome run = RunWhy({"0x10", sEmoji});
    EXPECT_EQ(run.sErr, "switchwhy: no window matches '" + std::string(62, '?') + "'\n");
}

// A name of 63 control characters, the most an error echoes, is echoed
// whole, each escaped, DEL too, on a console as redirected.
TEST(Console, EchoedNameOfControlsIsWholeAndEscaped)
{
    const std::string sName = std::string(62, '\x01') + "\x7f";
    std::string sShown;
    sShown += Repeated("\\x01", 62);
    sShown += "\\x7f";
    Load(szCafe);
    Outcome run = RunWhy({sName});
    EXPECT_EQ(run.sErr, "switchwhy: no window matches '" + sShown + "'\n");
    Load(szCafe);
    SimWm_AttachConsole(true, true);
    RunWhy({sName});
    EXPECT_EQ(ConsoleText(), "switchwhy: no window matches '" + sShown + "'\n");
}

// On a console a process that could not be named is a question mark, and
// nothing more.
TEST(Console, ProcessNotNamedIsAQuestionMark)
{
    Load("window 0x10 title=\"A\"\n");
    SimWm_AttachConsole(true, true);
    RunWhy({});
    EXPECT_EQ(ConsoleText(), "hwnd        pos  why     taskbar  cloaked  pid  process  class  title\n"
                             "0x00000010  0    listed  yes      no       0    ?               A\n");
}

// A piece of text for a console longer than the buffer it is first
// formatted in (4 KiB) is written whole, and ends where it ends.
TEST(Console, PieceLongerThanItsFormatBufferIsWrittenWhole)
{
    Load("window 0x10\n");
    SimWm_AttachConsole(true, true);
    BeginOutput(CP_UTF8);
    SetOutputCodePage(CP_UTF8);
    std::string sLong;
    for (int i = 0; i < 2000; i++)
        sLong += "caf\xc3\xa9";
    OutPrintf("%s|%d", sLong.c_str(), 7);
    FlushOutput();
    EXPECT_EQ(ConsoleText(), sLong + "|7");
}

// Characters at the bounds of UTF-8's lengths are shown as themselves on a
// console: U+007E, U+00A0, U+07FF, U+0800, U+FFFD, U+10000.
TEST(Console, CharactersAtTheBoundsOfTheirLengthsAreThemselves)
{
    Load("window 0x10 title=\"\\u007e \\u00a0 \\u07ff \\u0800 \\ufffd \\ud800\\udc00\"\n");
    SimWm_AttachConsole(true, true);
    RunWhy({"--steps"});
    std::string sScreen = ConsoleText();
    EXPECT_EQ(sScreen.substr(0, sScreen.find('\n')),
              "0x00000010  ~ \xc2\xa0 \xdf\xbf \xe0\xa0\x80 \xef\xbf\xbd \xf0\x90\x80\x80");
}

// On a console, a title whose ANSI form is empty (it was set between the
// two reads) is shown as the window manager holds it.
TEST(Console, TitleWithoutAnAnsiFormIsShown)
{
    const std::string sDesktop = "window 0x10 title=\"\"\nbefore GetWindowTextW 0x10 set 0x10 title=\"Late\"\n";
    Load(sDesktop);
    SimWm_AttachConsole(true, true);
    RunWhy({});
    std::string sScreen = ConsoleText();
    EXPECT_NE(sScreen.find("  Late\n"), std::string::npos) << sScreen;
    Load(sDesktop);
    SimWm_AttachConsole(true, true);
    RunWhy({"--steps"});
    sScreen = ConsoleText();
    EXPECT_EQ(sScreen.substr(0, sScreen.find('\n')), "0x00000010  Late");
}

// A console that cannot take the report fails as a file does: exit 1 and
// the reason, once, on one line in the system's words for its error (some
// run to two) with its number beside them, or by its number alone where
// the system has no words.
TEST(Console, WriteThatFailsIsSaidInTheSystemsWords)
{
    const struct {
        DWORD dwError;
        bool fWords;
    } rgcase[] = {{ERROR_NO_DATA, true}, {ERROR_PIPE_NOT_CONNECTED, true}, {ERROR_WRONG_DISK, true}, {1450, false}};
    for (const auto &failure : rgcase) {
        for (const char *szProgram : {"switchlist", "switchwhy"}) {
            Load(szCafe);
            SimWm_AttachConsole(true, false);
            SimWm_FailConsoleWrites(failure.dwError);
            int status;
            std::string sErr;
            if (strcmp(szProgram, "switchwhy") == 0)
                RunSwitchwhyMain({}, &status, &sErr);
            else
                RunSwitchlistMain(&status, &sErr);
            EXPECT_EQ(status, 1) << szProgram;
            const std::string sStart = std::string(szProgram) + ": the report could not be written: ";
            const std::string sNumber = std::to_string(failure.dwError);
            ASSERT_EQ(sErr.rfind(sStart, 0), 0u) << sErr;
            std::string sWhy = sErr.substr(sStart.size());
            if (!failure.fWords) {
                EXPECT_EQ(sWhy, "Windows error " + sNumber + "\n");
                continue;
            }
            const std::string sEnd = " (error " + sNumber + ")\n";
            ASSERT_GT(sWhy.size(), sEnd.size()) << sErr;
            EXPECT_EQ(sWhy.substr(sWhy.size() - sEnd.size()), sEnd) << sErr;
            std::string sWords = sWhy.substr(0, sWhy.size() - sEnd.size());
            EXPECT_EQ(sWords.find("Windows error"), std::string::npos) << sErr;
            EXPECT_EQ(sWords.find_first_of("\r\n"), std::string::npos) << sErr;
            EXPECT_NE(sWords.back(), '.') << sErr;
            EXPECT_GT(sWords.size(), 3u) << sErr;
        }
    }
}

// A backslash that starts no escape is one backslash wherever people read
// it, on a console or not: of a class in the table, and of a name in the
// line of the names that match nothing.
TEST(Console, BackslashThatStartsNoEscapeIsShownOnce)
{
    const std::string sDesktop = "window 0x10 class=\"My\\\\Class\" title=\"A\"\n";
    for (bool fConsole : {true, false}) {
        Load(sDesktop);
        SimWm_AttachConsole(fConsole, fConsole);
        Outcome run = RunWhy({});
        std::string sText = fConsole ? ConsoleText() : run.sOut;
        EXPECT_NE(sText.find("  My\\Class  A\n"), std::string::npos) << sText;
        Load(sDesktop);
        SimWm_AttachConsole(fConsole, fConsole);
        run = RunWhy({"C:\\Users"});
        EXPECT_EQ(fConsole ? ConsoleText() : run.sErr, "switchwhy: no window matches 'C:\\Users'\n");
    }
}

// What could make a title spoof the line it sits on is shown escaped on a
// console: controls, C1 controls, Unicode's bidi controls, line and
// paragraph separators, lone surrogates; the rest is shown as it is, emoji
// and combining marks included. Each range at its edges, the characters
// beside it shown as they are; and redirected, the title's bytes with the
// controls, DEL among them, escaped.
struct EscapeCase {
    const char *szName;
    std::string sTitle;  // in a desktop file's quotes
    std::string sShown;  // on a console, in UTF-8
    std::string sShownAsBytes;  // redirected, in code page 1252; empty: as sShown
};

void PrintTo(const EscapeCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const EscapeCase rgescape[] = {
    {"ControlBelowSpace", "a\\x1fb", "a\\x1fb", ""},
    {"Tab", "a\\tb", "a\\tb", ""},
    // A backslash is itself but where it would start an escape: before a
    // backslash, before t, r, n, x or u, before a character escaped.
    {"Backslash", "a\\\\b", "a\\b", ""},
    {"BackslashesOfAPath", "C:\\\\Users\\\\me\\\\x.txt", "C:\\Users\\me\\\\x.txt", ""},
    {"BackslashBeforeALetterOfAnEscape", "\\\\t\\\\r\\\\n\\\\u", "\\\\t\\\\r\\\\n\\\\u", ""},
    {"TwoBackslashes", "\\\\\\\\server", "\\\\\\server", ""},
    {"BackslashBeforeAnEscapedCharacter", "a\\\\\\tb", "a\\\\\\tb", ""},
    {"BackslashLast", "a\\\\", "a\\", ""},
    {"BackslashBeforeDel", "a\\\\\\x7f", "a\\\\\\x7f", ""},
    {"Del", "a\\x7fb", "a\\x7fb", ""},
    {"FirstC1Control", "a\\u0080b", "a\\u0080b", "a?b"},
    {"LastC1Control", "a\\u009fb", "a\\u009fb", "a?b"},
    {"NoBreakSpaceAfterThem", "a\\u00a0b", "a\xc2\xa0" "b", "a\xa0" "b"},
    {"ArabicSemicolonBeforeTheArabicLetterMark", "a\\u061bb", "a\xd8\x9b" "b", "a?b"},
    {"ArabicLetterMark", "a\\u061cb", "a\\u061cb", "a?b"},
    {"ZeroWidthJoinerBeforeTheMarks", "a\\u200db", "a\xe2\x80\x8d" "b", "a?b"},
    {"LeftToRightMark", "a\\u200eb", "a\\u200eb", "a?b"},
    {"RightToLeftMark", "a\\u200fb", "a\\u200fb", "a?b"},
    {"HyphenAfterTheMarks", "a\\u2010b", "a\xe2\x80\x90" "b", "a?b"},
    {"HyphenationPointBeforeTheSeparators", "a\\u2027b", "a\xe2\x80\xa7" "b", "a?b"},
    {"LineSeparator", "a\\u2028b", "a\\u2028b", "a?b"},
    {"ParagraphSeparator", "a\\u2029b", "a\\u2029b", "a?b"},
    {"FirstEmbedding", "a\\u202ab", "a\\u202ab", "a?b"},
    {"Override", "a\\u202eb", "a\\u202eb", "a?b"},
    {"NarrowNoBreakSpaceAfterThem", "a\\u202fb", "a\xe2\x80\xaf" "b", "a?b"},
    {"BeforeTheIsolates", "a\\u2065b", "a\xe2\x81\xa5" "b", "a?b"},
    {"FirstIsolate", "a\\u2066b", "a\\u2066b", "a?b"},
    {"LastIsolate", "a\\u2069b", "a\\u2069b", "a?b"},
    {"AfterTheIsolates", "a\\u206ab", "a\xe2\x81\xaa" "b", "a?b"},
    {"BeforeTheSurrogates", "a\\ud7ffb", "a\xed\x9f\xbf" "b", "a?b"},
    {"PairIsACharacter", "a\\ud83c\\udfffb", "a\xf0\x9f\x8f\xbf" "b", "a??b"},
    {"LoneFirstHalf", "a\\ud83cb", "a\\ud83cb", "a?b"},
    {"LoneSecondHalf", "a\\udfffb", "a\\udfffb", "a?b"},
    {"CombiningMark", "e\\u0301", "e\xcc\x81", "e?"},
    {"BackslashBeforeAnEmoji", "a\\\\\\ud83d\\ude00", "a\\\xf0\x9f\x98\x80", "a\\??"},
};

class Escape : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, KeepsTheTitleOnItsLine)
{
    const EscapeCase &escape = GetParam();
    const std::string sDesktop = "window 0x10 title=\"" + escape.sTitle + "\"\n";
    for (bool fConsole : {true, false}) {
        Load(sDesktop);
        SimWm_AttachConsole(fConsole, false);
        Outcome run = RunWhy({"--steps"});
        std::string sText = fConsole ? ConsoleText() : run.sOut;
        const std::string &sShown = fConsole || escape.sShownAsBytes.empty() ? escape.sShown : escape.sShownAsBytes;
        EXPECT_EQ(sText.substr(0, sText.find('\n')), "0x00000010  " + sShown) << (fConsole ? "console" : "bytes");
        Load(sDesktop);
        SimWm_AttachConsole(fConsole, false);
        run = RunWhy({});
        sText = fConsole ? ConsoleText() : run.sOut;
        EXPECT_NE(sText.find("  " + sShown + "\n"), std::string::npos) << (fConsole ? "console" : "bytes");
    }
    // switchlist on a console shows its title's bytes as the characters
    // they mean, escaped by the same rules: in code page 65001, whose bytes
    // hold every character, as switchwhy shows the title (a lone surrogate
    // has no bytes: it is U+FFFD); redirected, the bytes as they are.
    Load("codepage 65001\n" + sDesktop);
    SimWm_AttachConsole(true, false);
    int status;
    RunSwitchlistMain(&status);
    const bool fLone = escape.sShown.find("\\ud8") != std::string::npos || escape.sShown.find("\\udf") != std::string::npos;
    EXPECT_EQ(ConsoleText(), "cWindows: 1\n0: " + (fLone ? std::string("a\xef\xbf\xbd" "b") : escape.sShown) + "\n");
    Load(sDesktop);
    char sz[1024];
    int cch = GetWindowTextA(SimWm_Hwnd(0x10), sz, 256);
    Load(sDesktop);
    EXPECT_EQ(RunSwitchlistMain(&status), "cWindows: 1\n0: " + std::string(sz, (size_t)cch) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Ranges, Escape, testing::ValuesIn(rgescape),
                         [](const testing::TestParamInfo<EscapeCase> &info) { return info.param.szName; });

// What could make a title spoof the line it sits on is shown escaped on a
// console: controls, C1 controls, bidi controls, line and paragraph
// separators, lone surrogates; the rest is shown as it is, emoji and
// combining marks included.
TEST(Console, TextThatCouldSpoofItsLineIsEscaped)
{
    Load("window 0x10 title=\"a\\u202eb\\u2066c\\u0085d\\u2028e\\x7f\\tf\\udc00g\\u0301 \\ud83d\\ude00 \\ud83d\"");
    SimWm_AttachConsole(true, true);
    RunWhy({"--steps"});
    std::string sScreen = SimWm_ConsoleWrites().at(0).sText;
    EXPECT_EQ(sScreen.substr(0, sScreen.find('\n')),
              "0x00000010  a\\u202eb\\u2066c\\u0085d\\u2028e\\x7f\\tf\\udc00g\xcc\x81 \xf0\x9f\x98\x80 \\ud83d");
}

// switchlist on a console shows all that its bytes hold of a title of 200
// C1 controls (127 of them in 255 bytes of UTF-8), each escaped: a line
// three times as long as the bytes.
TEST(Console, SwitchlistShowsALongTitleOfControlsWhole)
{
    Load("codepage 65001\nwindow 0x10 title=\"" + Repeated("\\u0085", 200) + "\"\n");
    SimWm_AttachConsole(true, false);
    int status;
    RunSwitchlistMain(&status);
    EXPECT_EQ(status, 0);
    std::string sShown;
    for (int i = 0; i < 127; i++)
        sShown += "\\u0085";
    EXPECT_EQ(ConsoleText(), "cWindows: 1\n0: " + sShown + "\n");
    // In code page 1252, a byte a control: 255 of them, its longest title,
    // each shown as the six characters of its escape.
    Load("window 0x10 title=\"" + Repeated("\\u0081", 300) + "\"\n");
    SimWm_AttachConsole(true, false);
    RunSwitchlistMain(&status);
    EXPECT_EQ(ConsoleText(), "cWindows: 1\n0: " + Repeated("\\u0081", 255) + "\n");
}

// On a console the columns line up by the cells the console shows: an East
// Asian wide character takes two, a combining mark none.
TEST(Console, ColumnsLineUpByCells)
{
    Load("window 0x10 class=\"\\u65e5\\u672c\" pid=1 process=\"e\\u0301.exe\" title=\"T1\"\n"
         "window 0x20 class=\"abcd\" pid=2 process=\"ab.exe\" title=\"T2\"\n");
    SimWm_AttachConsole(true, true);
    RunWhy({});
    EXPECT_EQ(SimWm_ConsoleWrites().at(0).sText,
              "hwnd        pos  why     taskbar  cloaked  pid  process  class  title\n"
              "0x00000010  0    listed  yes      no       1    e\xcc\x81.exe    \xe6\x97\xa5\xe6\x9c\xac   T1\n"
              "0x00000020  1    listed  yes      no       2    ab.exe   abcd   T2\n");
}

// The console takes at most 8,192 units a write: a surrogate pair that would
// straddle that bound goes whole into the next write, for both programs. A
// desktop of emoji titles after a first title of some length puts a pair
// at the bound for one length or another.
TEST(Console, PairAtTheBoundOfAWriteStaysWhole)
{
    std::string sEmoji;
    sEmoji += Repeated("\xf0\x9f\x98\x80", 63);
    for (bool fSwitchwhy : {false, true}) {
        bool fCutBefore = false;
        for (int cchFirst = 0; cchFirst < 130; cchFirst += 7) {
            std::string sDesktop = "codepage 65001\nwindow 0x10 title=\"" + std::string((size_t)cchFirst, 'x') + "\"\n";
            for (int i = 0; i < 100; i++)
                sDesktop += "window " + std::to_string(0x100 + i) + " title=\"" + sEmoji + "\"\n";
            Load(sDesktop);
            SimWm_AttachConsole(true, false);
            int status;
            if (fSwitchwhy)
                RunSwitchwhyMain({}, &status);
            else
                RunSwitchlistMain(&status);
            EXPECT_EQ(status, 0);
            std::vector<SimWmConsoleWrite> rgwrite = SimWm_ConsoleWrites();
            ASSERT_GT(rgwrite.size(), 1u) << fSwitchwhy;
            for (const SimWmConsoleWrite &write : rgwrite) {
                EXPECT_LE(write.cch, 8192u);
                EXPECT_EQ(write.sText.find("\xef\xbf\xbd"), std::string::npos) << "a pair split, " << fSwitchwhy;
                fCutBefore |= write.cch == 8191;
            }
            // The count line or the header, and a line a window.
            std::string sScreen = ConsoleText();
            EXPECT_EQ(std::count(sScreen.begin(), sScreen.end(), '\n'), 102);
        }
        EXPECT_TRUE(fCutBefore) << "no pair stood at the bound, " << fSwitchwhy;
    }
}

// The cells a console gives a character, at the edges of the ranges of
// width: each class below in a column of the table, padded to the widest
// (six cells), so that the title after it starts where every row's does;
// and characters of each length of UTF-8, each a cell.
struct WidthCase {
    const char *szName;
    const char *szClass;  // in a desktop file's quotes
    int ccell;
};

void PrintTo(const WidthCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const WidthCase rgwidth[] = {
    {"LastHangulSyllableIsWide", "\\ud7a3", 2},
    {"AfterTheHangulSyllables", "\\ud7a4", 1},
    {"FirstHangulJamoIsWide", "\\u1100", 2},
    {"CombiningGraveIsNone", "a\\u0300", 1},
    {"IdeographicToneMarkIsNone", "a\\u302a", 1},
    {"KanaVoicedMarkIsNone", "a\\u3099", 1},
    {"FirstCjkIdeographIsWide", "\\u4e00", 2},
    {"LastCjkIdeographIsWide", "\\u9fff", 2},
    {"IdeographOfTheThirdPlaneIsWide", "\\ud880\\udc00", 2},
    {"LastEmojiOfTheirBlockIsWide", "\\ud83d\\ude4f", 2},
    {"AfterTheEmojiIsNarrow", "\\ud83d\\ude50", 1},
    {"ThreeBytesOfUtf8", "\\u0800", 1},
    {"FourBytesOfUtf8", "\\ud800\\udc00", 1},
    {"LastCharacter", "\\udbff\\udfff", 1},
    {"Ascii", "a", 1},
    // The last leads of two and three bytes of UTF-8: a combining mark of
    // NKo (none) and the replacement character (one).
    {"CombiningMarkOfTwoBytes", "a\\u07eb", 1},
    {"ReplacementCharacterOfThreeBytes", "\\ufffd", 1},
    {"FullwidthFormIsWide", "\\uff01", 2},
};

class Width : public testing::TestWithParam<WidthCase> {};

TEST_P(Width, GivesThePaddingAfterIt)
{
    Load(std::string("window 0x10 class=\"") + GetParam().szClass + "\" title=\"T1\"\nwindow 0x20 class=\"wwwwww\" title=\"T2\"\n");
    SimWm_AttachConsole(true, false);
    RunWhy({});
    std::string sScreen = ConsoleText();
    std::string sLine = sScreen.substr(sScreen.find("\n0x00000010") + 1);
    sLine = sLine.substr(0, sLine.find('\n'));
    std::string sPadded = std::string(6 + 2 - GetParam().ccell, ' ') + "T1";
    EXPECT_EQ(sLine.substr(sLine.size() - sPadded.size()), sPadded) << sScreen;
    EXPECT_NE(sLine.substr(0, sLine.size() - sPadded.size()).back(), ' ') << sScreen;
}

INSTANTIATE_TEST_SUITE_P(Edges, Width, testing::ValuesIn(rgwidth),
                         [](const testing::TestParamInfo<WidthCase> &info) { return info.param.szName; });

// Redirected, in a UTF-8 ANSI code page, the table's bytes are UTF-8, and
// its columns line up by the characters they make, not by bytes.
TEST(Width, TableOfUtf8BytesLinesUpByCharacters)
{
    Load("codepage 65001\nwindow 0x10 class=\"\\u00e9\\u0800\\ud800\\udc00\" title=\"T1\"\n"
         "window 0x20 class=\"abcdef\" title=\"T2\"\n");
    std::string sTable = RunWhy({}).sOut;
    EXPECT_NE(sTable.find("  \xc3\xa9\xe0\xa0\x80\xf0\x90\x80\x80     T1\n"), std::string::npos) << sTable;
    EXPECT_NE(sTable.find("  abcdef  T2\n"), std::string::npos) << sTable;
}

// Redirected in code page 1252, a byte is a character: names with accents
// line up as the ASCII ones do, those whose bytes would make a character of
// UTF-8 (\xe9\xbb, \u00e9\u00bb) too.
TEST(Width, TableOfBytesOfACodePageLinesUpByBytes)
{
    Load("window 0x10 class=\"caf\\u00e9\" pid=3 process=\"\\u00e9t\\u00e9.exe\" title=\"T1\"\n"
         "window 0x20 class=\"cafe\" pid=4 process=\"ete.exe\" title=\"T2\"\n"
         "window 0x30 class=\"c\\u00e9\\u00bb\" pid=5 process=\"\\u00e9\\u00bb.exe\" title=\"T3\"\n");
    std::string sTable = RunWhy({}).sOut;
    EXPECT_NE(LineOf(sTable, "0x00000010").find("  \xe9t\xe9.exe  caf\xe9   T1"), std::string::npos) << sTable;
    EXPECT_NE(LineOf(sTable, "0x00000020").find("  ete.exe  cafe   T2"), std::string::npos) << sTable;
    EXPECT_NE(LineOf(sTable, "0x00000030").find("  \xe9\xbb.exe   c\xe9\xbb    T3"), std::string::npos) << sTable;
    for (const char *szRow : {"0x00000010", "0x00000020", "0x00000030"})
        EXPECT_EQ(LineOf(sTable, szRow).find("  T"), sTable.find("  title")) << szRow;
}

// A class whose ANSI form is not the class (characters the code page lacks,
// a lone surrogate) lines up by the characters of that form: "???é" in
// code page 1252, "a\uFFFDb" in 65001.
TEST(Width, TableOfAnsiFormsUnlikeTheClassLinesUp)
{
    const struct {
        const char *szCodePage, *szClass, *szShown;
    } rgcase[] = {{"1252", "\\u65e5\\u672c\\u8a9e\\u00e9", "???\xe9   "},
                  {"65001", "a\\udc00b", "a\xef\xbf\xbd" "b    "}};
    for (const auto &mojibake : rgcase) {
        Load(std::string("codepage ") + mojibake.szCodePage + "\nwindow 0x10 class=\"" + mojibake.szClass +
             "\" title=\"T1\"\nwindow 0x20 class=\"Plain\" title=\"T2\"\n");
        std::string sTable = RunWhy({}).sOut;
        EXPECT_NE(LineOf(sTable, "0x00000010").find(std::string("  ") + mojibake.szShown + "T1"), std::string::npos)
            << sTable;
        EXPECT_NE(LineOf(sTable, "0x00000020").find("  Plain  T2"), std::string::npos) << sTable;
    }
}

// In code page 65001 a character's ANSI form takes up to three bytes: the
// longest class and a long process name are whole in every output of bytes,
// never cut inside a character, and the table lines up by characters.
TEST(Width, LongNamesInUtf8AreWhole)
{
    std::string sClass, sClassUtf8, sProcess, sProcessUtf8;
    sClass += Repeated("\\u65e5", 256);
    sClassUtf8 += Repeated("\xe6\x97\xa5", 256);
    sProcess += Repeated("\\u00e9", 250);
    sProcessUtf8 += Repeated("\xc3\xa9", 250);
    const std::string sDesktop = "codepage 65001\nwindow 0x10 class=\"" + sClass + "\" pid=3 process=\"" + sProcess +
                                 ".exe\" title=\"T1\"\nwindow 0x20 class=\"c\" pid=4 process=\"p.exe\" title=\"T2\"\n";
    Load(sDesktop);
    std::string sTsv = RunWhy({"--tsv"}).sOut;
    EXPECT_TRUE(FieldOfTsvRow(sTsv, LineOf(sTsv, "0x00000010"), "class") == sClassUtf8);
    EXPECT_TRUE(FieldOfTsvRow(sTsv, LineOf(sTsv, "0x00000010"), "process") == sProcessUtf8 + ".exe");
    Load(sDesktop);
    std::string sJsonProcess = "\"process\": \"";
    sJsonProcess += Repeated("\\u00e9", 250);
    EXPECT_NE(RunWhy({"--json"}).sOut.find(sJsonProcess + ".exe\""), std::string::npos);
    Load(sDesktop);
    std::string sTable = RunWhy({}).sOut;
    EXPECT_NE(LineOf(sTable, "0x00000010").find("  " + sProcessUtf8 + ".exe  " + sClassUtf8 + "  T1"), std::string::npos);
    // The cells before a text of the line: 日 takes two, é one.
    auto CcellBefore = [](const std::string &sLine, const std::string &sText) {
        int ccell = 0;
        for (size_t i = 0; i < sLine.find(sText); i++)
            ccell += (unsigned char)sLine[i] == 0xe6 ? 2 : ((unsigned char)sLine[i] & 0xc0) != 0x80;
        return ccell;
    };
    std::string sHeader = sTable.substr(0, sTable.find('\n'));
    EXPECT_EQ(CcellBefore(LineOf(sTable, "0x00000020"), "T2"), CcellBefore(sHeader, "title"));
    EXPECT_EQ(CcellBefore(LineOf(sTable, "0x00000010"), "T1"), CcellBefore(sHeader, "title"));
}

// The longest names are whole, and all that follows them in a row stays as
// read: a class of 256 bidi controls shown escaped on a console, every one;
// a process image of 259 characters, the longest a path holds, beside the
// window's cloaking.
TEST(Width, LongestNamesAreWholeOnAConsole)
{
    Load("window 0x10 class=\"" + Repeated("\\u202e", 256) + "\" pid=3 process=\"" + std::string(259, 'p') +
         "\" cloaked=app title=\"T\"\n");
    SimWm_AttachConsole(true, false);
    RunWhy({});
    std::string sLine = LineOf(ConsoleText(), "0x00000010");
    EXPECT_NE(sLine.find("  " + std::string(259, 'p') + "  " + Repeated("\\u202e", 256) + "  T"), std::string::npos)
        << sLine;
    Load("window 0x10 pid=3 process=\"" + std::string(259, 'p') + "\" cloaked=app title=\"T\"\n");
    std::string sTsv = RunWhy({"--tsv"}).sOut;
    EXPECT_EQ(FieldOfTsvRow(sTsv, LineOf(sTsv, "0x00000010"), "cloaked"), "yes");
    EXPECT_EQ(FieldOfTsvRow(sTsv, LineOf(sTsv, "0x00000010"), "cloaked_by"), "app");
    EXPECT_EQ(FieldOfTsvRow(sTsv, LineOf(sTsv, "0x00000010"), "process"), std::string(259, 'p'));
}

// Text in UTF-8 whose last character is cut short ends where its bytes
// end: what lies after the terminating zero is not measured.
TEST(Width, CharacterCutShortEndsTheText)
{
    Load("codepage 65001\n");
    const char rgch[] = {'a', '\xe6', '\x97', '\0', 'x', 'x', 'x', 'x', '\0'};
    EXPECT_EQ(CcellOfPeopleText(rgch), 1 + CcellOfChar(0x6 << 6 | 0x17));
    const char rgchLead[] = {'a', '\xf0', '\0', 'x', 'x', 'x', 'x', '\0'};
    EXPECT_EQ(CcellOfPeopleText(rgchLead), 1 + CcellOfChar(0));
}

// In a buffer too small for the whole of it, escaped text is cut at the
// buffer, never inside an escape or a character.
TEST(Escape, IntoASmallBufferIsCutAtAWholePiece)
{
    const struct {
        const char *sz;
        size_t cch;
        const char *szCut;
    } rgcut[] = {{"abcdef", 4, "abc"}, {"ab\tcd", 5, "ab\\t"}, {"ab\tcd", 4, "ab"}, {"a\x01z", 5, "a"}, {"", 1, ""}};
    for (const auto &cut : rgcut) {
        char sz[16];
        EscapeText(cut.sz, 0, sz, cut.cch);
        EXPECT_STREQ(sz, cut.szCut) << cut.sz << " in " << cut.cch;
    }
    const struct {
        std::u16string ws;
        size_t cch;
        const char *szCut;
    } rgcutWide[] = {{u"a\u00e9", 3, "a"}, {u"a\u00e9", 4, "a\xc3\xa9"}, {u"\u65e5\u672c", 7, "\xe6\x97\xa5\xe6\x9c\xac"},
                     {u"\u65e5\u672c", 6, "\xe6\x97\xa5"}, {u"a\u202e", 7, "a"}};
    for (const auto &cut : rgcutWide) {
        char sz[16];
        EscapeWide((const WCHAR *)cut.ws.c_str(), sz, cut.cch);
        EXPECT_STREQ(sz, cut.szCut) << cut.cch;
    }
}

// --json escapes DEL and every control below U+0020; a family's row names
// the window its walk up stopped at; title_ansi is a character of the code
// page as it stands.
TEST(Json, ControlsFamiliesAndTheAnsiTitle)
{
    std::string sControls, sEscaped;
    for (int ch = 1; ch < 0x20; ch++) {
        char sz[8];
        snprintf(sz, sizeof sz, "\\x%02x", ch);
        sControls += sz;
        snprintf(sz, sizeof sz, "\\u%04x", ch);
        sEscaped += sz;
    }
    Load("window 0x24 owner=0x20 title=\"" + sControls + "\\x7f\"\nwindow 0x20 popup=0x24 title=\"caf\\u00e9\"\n");
    std::string sJson = RunWhy({"--json"}).sOut;
    EXPECT_NE(sJson.find("\"title\": \"" + sEscaped + "\\u007f\""), std::string::npos) << sJson;
    EXPECT_NE(sJson.find("{\"hwnd\": \"0x00000020\", \"position\": null, \"why\": \"family\", \"entry\": \"0x00000024\", "
                         "\"owner\": \"0x00000020\""),
              std::string::npos)
        << sJson;
    EXPECT_NE(sJson.find("\"title\": \"caf\\u00e9\", \"taskbar\": \"yes\", \"cloaked_by\": \"\", \"title_ansi\": \"caf\\u00e9\", "),
              std::string::npos)
        << sJson;
}

// A snapshot writes a C1 control as the unit it is (\u0080, which replays
// as itself, where the byte \x80 would replay as the euro sign), escapes a
// double quote in the ANSI title, a backslash as one, and gives the ANSI
// title only where the title alone would not give it.
TEST(Snapshot, WritesWhatReplaysAsItWas)
{
    Load("window 0x10 title=\"a\\u0080b\"\nwindow 0x20 title=\"q\\u0100\" ansi_title=\"q\\\"A\"\n"
         "window 0x30 title=\"plain \\u00e9\"\nwindow 0x40 title=\"back\\\\slash\"\n");
    std::string sSnapshot = RunWhy({"--desktop"}).sOut;
    EXPECT_NE(sSnapshot.find(" title=\"a\\u0080b\"\n"), std::string::npos) << sSnapshot;
    EXPECT_NE(sSnapshot.find(" title=\"q\\u0100\" ansi_title=\"q\\x22A\"\n"), std::string::npos) << sSnapshot;
    EXPECT_NE(sSnapshot.find(" title=\"plain \\u00e9\"\n"), std::string::npos) << sSnapshot;
    Load(sSnapshot);
    EXPECT_EQ(WideTitle(0x10), u"a\u0080b");
    EXPECT_EQ(WideTitle(0x40), u"back\\slash");
    EXPECT_EQ(AnsiTitle(0x40), "back\\slash");
    EXPECT_EQ(AnsiTitle(0x20), "q\"A");
    EXPECT_EQ(AnsiTitle(0x30), "plain \xe9");
}

// A long title is written whole, every escape whole, and gets no ANSI form
// of its own where its ANSI form is what the title makes (cut at 255
// bytes); an ANSI form of its own escapes its high bytes and DEL. --json
// keeps every escape of a long title of emoji whole too.
TEST(Snapshot, LongTitlesAreWholeAndAnAnsiFormIsEscaped)
{
    std::string sAccents, sEmoji;
    sAccents += Repeated("\\u00e9", 300);
    sEmoji += Repeated("\\ud83d\\ude00", 50);
    const std::string sDesktop = "window 0x10 title=\"" + std::string(300, 'x') + "\"\nwindow 0x20 title=\"" + sAccents +
                                 "\"\nwindow 0x30 title=\"e\\u20ac\" ansi_title=\"e\\x80\\x7f\"\nwindow 0x40 title=\"" + sEmoji +
                                 "\"\n";
    Load(sDesktop);
    std::string sSnapshot = RunWhy({"--desktop"}).sOut;
    EXPECT_NE(sSnapshot.find(" title=\"" + std::string(300, 'x') + "\"\n"), std::string::npos) << sSnapshot;
    EXPECT_NE(sSnapshot.find(" title=\"" + sAccents + "\"\n"), std::string::npos) << sSnapshot;
    EXPECT_NE(sSnapshot.find(" title=\"e\\u20ac\" ansi_title=\"e\\x80\\x7f\"\n"), std::string::npos) << sSnapshot;
    EXPECT_NE(sSnapshot.find(" title=\"" + sEmoji + "\"\n"), std::string::npos) << sSnapshot;
    Load(sDesktop);
    std::string sJson = RunWhy({"--json"}).sOut;
    EXPECT_NE(sJson.find("\"title\": \"" + sEmoji + "\""), std::string::npos) << sJson;
    EXPECT_NE(sJson.find("\"title\": \"" + sAccents + "\""), std::string::npos) << sJson;
    // After a few ASCII characters, the escapes fall anywhere in what is
    // written at a time.
    for (int cch = 1; cch < 12; cch++) {
        const std::string sTitle = std::string((size_t)cch, 'a') + sEmoji + sAccents;
        Load("window 0x10 title=\"" + sTitle + "\"\n");
        EXPECT_NE(RunWhy({"--desktop"}).sOut.find(" title=\"" + sTitle + "\"\n"), std::string::npos) << cch;
        Load("window 0x10 title=\"" + sTitle + "\"\n");
        EXPECT_NE(RunWhy({"--json"}).sOut.find("\"title\": \"" + sTitle + "\""), std::string::npos) << cch;
    }
}

// Titles longer than 255: the title as switchlist reads it (title_ansi)
// is cut at 255 bytes, at a whole character; the title as the window
// manager holds it is whole, however long, a surrogate pair never split.
TEST(Json, TitlesAreWholeAndTheirAnsiFormsCutAt255Bytes)
{
    std::string sEmoji, sAccents;
    sEmoji += Repeated("\xf0\x9f\x98\x80", 300);
    sAccents += Repeated("\xc3\xa9", 200);
    Load("codepage 65001\nwindow 0x10 title=\"" + sEmoji + "\"\nwindow 0x20 title=\"" + sAccents + "\"\n");
    Outcome run = RunWhy({"--json"});
    std::string sEscapedEmoji, sEscapedAccents;
    sEscapedEmoji += Repeated("\\ud83d\\ude00", 300);
    sEscapedAccents += Repeated("\\u00e9", 200);
    EXPECT_NE(run.sOut.find("\"title\": \"" + sEscapedEmoji + "\""), std::string::npos) << run.sOut;
    EXPECT_NE(run.sOut.find("\"title_ansi\": \"" + sEscapedEmoji.substr(0, 63 * 12) + "\""), std::string::npos);
    EXPECT_NE(run.sOut.find("\"title\": \"" + sEscapedAccents + "\""), std::string::npos);
    EXPECT_NE(run.sOut.find("\"title_ansi\": \"" + sEscapedAccents.substr(0, 127 * 6) + "\""), std::string::npos);
    int status;
    std::string sReport = RunSwitchlistMain(&status);
    EXPECT_EQ(sReport.substr(sReport.find("1: ")), "1: " + sAccents.substr(0, 254) + "\n");
    // In a code page of a byte a character, the ANSI form is 255
    // characters long, every one of them kept.
    Load("window 0x10 title=\"" + Repeated("\\u00e9", 300) + "\"\n");
    EXPECT_NE(RunWhy({"--json"}).sOut.find("\"title_ansi\": \"" + Repeated("\\u00e9", 255) + "\""), std::string::npos);
}

// A title far longer than any buffer, of emoji: every output in Unicode
// shows it whole, no pair split: the table, --steps and the watch's lines
// on a console, --json and the watch's objects, and --desktop, whose
// snapshot replays it. Reading it costs two queries more than a short one.
TEST(Text, LongTitleIsWholeInEveryUnicodeOutput)
{
    std::string sEmoji, sEscaped;
    for (int i = 0; i < 1000; i++) {
        sEmoji += "\xf0\x9f\x98\x80";
        sEscaped += "\\ud83d\\ude00";
    }
    const std::string sDesktop = "window 0x10 title=\"" + sEmoji + "\"\nwindow 0x20 title=\"B\"\nat 500ms ctrl-c\n";
    const struct {
        std::vector<std::string> rgsArg;
        bool fConsole;
        std::string sHolds;
    } rgcase[] = {
        {{}, true, "  " + sEmoji + "\n"},
        {{"--steps"}, true, "0x00000010  " + sEmoji + "\n  pid 0"},
        {{"--watch"}, true, "0x00000010  listed at 0  " + sEmoji + "\n"},
        {{"--json"}, false, "\"title\": \"" + sEscaped + "\""},
        {{"--watch", "--json"}, false, "\"title\": \"" + sEscaped + "\""},
        {{"--desktop"}, false, " title=\"" + sEscaped + "\""},
    };
    for (const auto &output : rgcase) {
        Load(sDesktop);
        SimWm_AttachConsole(output.fConsole, false);
        Outcome run = RunWhy(output.rgsArg);
        EXPECT_EQ(run.status, 0) << output.rgsArg.size();
        std::string sText = output.fConsole ? ConsoleText() : run.sOut;
        EXPECT_NE(sText.find(output.sHolds), std::string::npos) << sText.substr(0, 300);
        if (output.rgsArg == std::vector<std::string>{"--desktop"}) {
            Load(run.sOut);
            EXPECT_TRUE(WideTitle(0x10) == WideOfBytes(cpUtf8, sEmoji));
        }
    }
    Load("window 0x10 title=\"" + sEmoji + "\"\nwindow 0x20 title=\"" + std::string(254, 'x') + "\"\n");
    RunWhy({"--json"});
    std::vector<std::string> rgsTitleQueries;
    for (const std::string &sCall : SimWm_Log()) {
        if (sCall.rfind("GetWindowText", 0) == 0)
            rgsTitleQueries.push_back(sCall);
    }
    EXPECT_EQ(rgsTitleQueries, (std::vector<std::string>{"GetWindowTextA 0x10", "GetWindowTextW 0x10",
                                                          "GetWindowTextLengthW 0x10", "GetWindowTextW 0x10",
                                                          "GetWindowTextA 0x20", "GetWindowTextW 0x20"}));
}

// A title whose text changes while it is read, growing past what its length
// said, is still read whole: the read that fills its buffer is tried again
// with more room.
TEST(Text, TitleThatGrowsWhileReadIsReadWhole)
{
    const std::string sLong(3000, 'y');
    Load("window 0x10 title=\"" + std::string(300, 'x') + "\"\nbefore GetWindowTextLengthW set 0x10 title=\"" + sLong +
         "\"\n");
    EXPECT_NE(RunWhy({"--json"}).sOut.find("\"title\": \"" + sLong + "\""), std::string::npos);
}

// The longest class name the window manager registers is read whole, a
// surrogate pair at its end too, and replays as it was.
TEST(Text, LongestClassIsReadWhole)
{
    const std::string sClass = std::string(254, 'c') + "\\ud83d\\ude00";
    Load("window 0x10 class=\"" + sClass + "\"\n");
    EXPECT_NE(RunWhy({"--json"}).sOut.find("\"class\": \"" + sClass + "\", "), std::string::npos);
    Load("window 0x10 class=\"" + sClass + "\"\n");
    std::string sSnapshot = RunWhy({"--desktop"}).sOut;
    EXPECT_NE(sSnapshot.find(" class=\"" + sClass + "\""), std::string::npos) << sSnapshot;
}

// A title may hold any UTF-16, a lone half of a surrogate pair too (two
// first halves in a row as well): --json writes it as U+FFFD, so that
// strict readers take the document; the desktop file keeps the unit, so
// that it replays as it was; a console shows it escaped.
TEST(Text, LoneSurrogateIsReplacedOnlyInJson)
{
    const std::string sDesktop = "window 0x10 title=\"a\\udc00b\\ud83d\\ude00c\\udbff\\udbff\\ud83d\"\n";
    Load(sDesktop);
    EXPECT_NE(RunWhy({"--json"}).sOut.find("\"title\": \"a\\ufffdb\\ud83d\\ude00c\\ufffd\\ufffd\\ufffd\""), std::string::npos);
    Load(sDesktop);
    std::string sSnapshot = RunWhy({"--desktop"}).sOut;
    EXPECT_NE(sSnapshot.find(" title=\"a\\udc00b\\ud83d\\ude00c\\udbff\\udbff\\ud83d\""), std::string::npos) << sSnapshot;
    Load(sSnapshot);
    EXPECT_EQ(WideTitle(0x10), (std::u16string{u'a', 0xdc00, u'b', 0xd83d, 0xde00, u'c', 0xdbff, 0xdbff, 0xd83d}));
    Load(sDesktop);
    SimWm_AttachConsole(true, false);
    RunWhy({});
    EXPECT_NE(ConsoleText().find("  a\\udc00b\xf0\x9f\x98\x80" "c\\udbff\\udbff\\ud83d\n"), std::string::npos) << ConsoleText();
}

// Every field of --tsv under its name, as JSON in ASCII: numbers or null,
// handles as strings, the text as the window manager holds it, and the
// title as switchlist prints it.
// Printable ASCII is itself, the tilde too; DEL and above are escapes.
TEST(Json, PrintableAsciiIsWrittenAsIs)
{
    Load("window 0x10 title=\" ~}\x7f\"\n");
    Outcome run = RunWhy({"--json"});
    EXPECT_NE(run.sOut.find("\"title\": \" ~}\\u007f\""), std::string::npos) << run.sOut;
}

TEST(Json, RowsAreObjectsOfTheTsvFields)
{
    Load("window 0x20 owner=0x10 title=\"D\\u202e\\\"\\\\\\t\" class=\"\\u00e9\" pid=4 process=\"p.exe\" cloaked=app\n"
         "window 0x10 hidden popup=0x20\n"
         "window 0x30 pid=5\n");
    Outcome run = RunWhy({"--json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.sOut,
              "[\n"
              "{\"hwnd\": \"0x00000020\", \"position\": 0, \"why\": \"listed\", \"entry\": \"0x00000020\", \"owner\": "
              "\"0x00000020\", \"cloaked\": \"yes\", \"pid\": 4, \"process\": \"p.exe\", \"class\": \"\\u00e9\", "
              "\"title\": \"D\\u202e\\\"\\\\\\u0009\", \"taskbar\": \"no\", \"cloaked_by\": \"app\", \"title_ansi\": "
              "\"D?\\\"\\\\\\u0009\", \"left\": 0, \"top\": 0, \"right\": 640, \"bottom\": 480, \"show\": \"normal\", \"monitor\": "
              "\"\\\\\\\\.\\\\DISPLAY1\", \"foreground\": false, \"desktop\": null, \"on_current_desktop\": null, \"restore_left\": 0, "
              "\"restore_top\": 0, \"restore_right\": 640, \"restore_bottom\": 480, \"restore_monitor\": "
              "\"\\\\\\\\.\\\\DISPLAY1\"},\n"
              "{\"hwnd\": \"0x00000010\", \"position\": null, \"why\": \"hidden\", \"entry\": null, \"owner\": null, "
              "\"cloaked\": \"no\", \"pid\": 0, \"process\": null, \"class\": \"\", \"title\": \"\", \"taskbar\": "
              "\"no\", \"cloaked_by\": \"\", \"title_ansi\": \"\", \"left\": 0, \"top\": 0, \"right\": 640, \"bottom\": 480, \"show\": \"normal\", \"monitor\": "
              "\"\\\\\\\\.\\\\DISPLAY1\", \"foreground\": false, \"desktop\": null, \"on_current_desktop\": null, \"restore_left\": 0, "
              "\"restore_top\": 0, \"restore_right\": 640, \"restore_bottom\": 480, \"restore_monitor\": "
              "\"\\\\\\\\.\\\\DISPLAY1\"},\n"
              "{\"hwnd\": \"0x00000030\", \"position\": 1, \"why\": \"listed\", \"entry\": \"0x00000030\", \"owner\": "
              "\"0x00000030\", \"cloaked\": \"no\", \"pid\": 5, \"process\": null, \"class\": \"\", \"title\": \"\", "
              "\"taskbar\": \"yes\", \"cloaked_by\": \"\", \"title_ansi\": \"\", \"left\": 0, \"top\": 0, \"right\": 640, \"bottom\": 480, \"show\": \"normal\", \"monitor\": "
              "\"\\\\\\\\.\\\\DISPLAY1\", \"foreground\": false, \"desktop\": null, \"on_current_desktop\": null, \"restore_left\": 0, "
              "\"restore_top\": 0, \"restore_right\": 640, \"restore_bottom\": 480, \"restore_monitor\": "
              "\"\\\\\\\\.\\\\DISPLAY1\"}\n"
              "]\n");
    for (unsigned char ch : run.sOut)
        EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << (int)ch;
    EXPECT_EQ(RunWhy({"--json", "0x30"}).sOut.find("0x00000020"), std::string::npos);
    // A window gone before its process could be asked: no pid.
    Load("window 0x10 title=\"A\" pid=4\nbefore GetWindowThreadProcessId 0x10 destroy 0x10\n");
    std::string sGone = RunWhy({"--json"}).sOut;
    EXPECT_NE(sGone.find("\"pid\": null, \"process\": null"), std::string::npos) << sGone;
    Load("");
    EXPECT_EQ(RunWhy({"--json"}).sOut, "[\n]\n");
}

// A window named by text in any script, as the platform's linguistic search
// finds it: ignoring case for every letter that has one, whether an
// accented letter is written composed or as its letter and a combining
// mark, a sharp s as ss and a ligature as its letters, from a whole
// character to a whole character (never between a letter and its mark);
// in the title, class or process name as the window manager holds them.
struct NameCase {
    const char *szName;
    std::string sWindow;
    std::vector<std::string> rgsHwnd;
};

void PrintTo(const NameCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const NameCase rgname[] = {
    {"CjkInATitle", "\xe6\x97\xa5\xe6\x9c\xac", {"0x00000020"}},
    {"AccentedAsWritten", "caf\xc3\xa9", {"0x00000010", "0x00000090"}},
    {"AccentedInCapitals", "CAF\xc3\x89", {"0x00000010", "0x00000090"}},
    {"CyrillicInSmall", "\xd0\xb6", {"0x00000020"}},
    {"EmojiInATitleAndAClass", "\xf0\x9f\x98\x80", {"0x00000020", "0x00000030"}},
    {"ProcessInCapitals", "\xc3\x89T\xc3\x89.EXE", {"0x00000030"}},
    // \u03c3\u03af\u03c3\u03c5\u03c6\u03bf\u03c2, its last sigma final, finds
    // \u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3.
    {"GreekInSmallWithAFinalSigma", "\xcf\x83\xce\xaf\xcf\x83\xcf\x85\xcf\x86\xce\xbf\xcf\x82", {"0x00000040"}},
    {"GreekInCapitals", "\xce\xa3\xce\x8a\xce\xa3\xce\xa5\xce\xa6\xce\x9f\xce\xa3", {"0x00000040"}},
    {"ComposedFindsDecomposedToo", "\xc3\xa9" "clair", {"0x00000050", "0x00000060"}},
    {"DecomposedFindsComposedToo", "e\xcc\x81" "clair", {"0x00000050", "0x00000060"}},
    {"ComposedCapitalFindsBoth", "\xc3\x89" "CLAIR", {"0x00000050", "0x00000060"}},
    {"LetterWithoutItsAccentIsAnother", "eclair", {}},
    {"LetterOfNoCaseIsItself", "\xc3\x9f", {"0x00000070"}},
    {"SharpSIsDoubleS", "STRASSE", {"0x00000070"}},
    {"LigatureIsItsLetters", "FILE", {"0x00000080"}},
    // Not the letter before its accent, written apart or composed.
    {"NotTheLetterBeforeItsAccentApart", "cafe", {}},
    {"NotTheLetterBeforeItsAccentComposed", "caf", {"0x00000010", "0x00000090"}},
    {"AccentComposedFindsItApart", "caf\xc3\xa9", {"0x00000010", "0x00000090"}},
    {"NotFromTheMarkOfALetter", "\xcc\x81 noir", {}},
    // Out of a Turkish locale, I and i are one letter, and so is the
    // dotted capital İ; the dotless ı is another.
    {"DottedCapitalIIsI", "istanbul", {"0x000000a0"}},
    {"CapitalIIsI", "ISTANBUL", {"0x000000a0"}},
    {"DotlessIIsNoI", "ISPANAK", {}},
};

class Named : public testing::TestWithParam<NameCase> {};

TEST_P(Named, IsFoundAsTheLinguisticSearchFindsIt)
{
    Load("window 0x10 title=\"Caf\\u00e9 \\u00ab\\u20ac\\u00bb\"\n"
         "window 0x20 title=\"\\u65e5\\u672c\\u8a9e \\u0416 \\ud83d\\ude00\"\n"
         "window 0x30 class=\"Smile\\ud83d\\ude00\" pid=2 process=\"\\u00e9t\\u00e9.exe\"\n"
         "window 0x40 title=\"\\u03a3\\u038a\\u03a3\\u03a5\\u03a6\\u039f\\u03a3\"\n"
         "window 0x50 title=\"e\\u0301clair\"\n"
         "window 0x60 title=\"\\u00e9clair\"\n"
         "window 0x70 title=\"Stra\\u00dfe\"\n"
         "window 0x80 title=\"\\ufb01le\"\n"
         "window 0x90 title=\"Cafe\\u0301 noir\"\n"
         "window 0xa0 title=\"\\u0130stanbul\"\n"
         "window 0xb0 title=\"\\u0131spanak\"\n");
    Outcome run = RunWhy({"--tsv", GetParam().sWindow});
    std::vector<std::string> rgsHwnd;
    for (size_t i = run.sOut.find('\n') + 1; i > 0 && i < run.sOut.size(); i = run.sOut.find('\n', i) + 1)
        rgsHwnd.push_back(run.sOut.substr(i, 10));
    EXPECT_EQ(rgsHwnd, GetParam().rgsHwnd);
    EXPECT_EQ(run.status, GetParam().rgsHwnd.empty() ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(AnyScript, Named, testing::ValuesIn(rgname),
                         [](const testing::TestParamInfo<NameCase> &info) { return info.param.szName; });

// In a Turkish user's locale the dotted and the dotless i are letters of
// their own, each with its capital: İ is i, I is ı.
TEST(Named, InATurkishLocaleAsTurkishFoldsIt)
{
    const std::string sDesktop = "locale tr-TR\nwindow 0x10 title=\"\\u0130stanbul\"\nwindow 0x20 title=\"\\u0131spanak\"\n"
                                 "window 0x30 title=\"ISTANBUL\"\n";
    const struct {
        const char *szName;
        std::vector<std::string> rgsHwnd;
    } rgcase[] = {{"istanbul", {"0x00000010"}},
                  {"\xc4\xb0STANBUL", {"0x00000010"}},
                  {"ISTANBUL", {"0x00000030"}},
                  {"ISPANAK", {"0x00000020"}},
                  {"\xc4\xb1spanak", {"0x00000020"}}};
    for (const auto &name : rgcase) {
        Load(sDesktop);
        Outcome run = RunWhy({"--tsv", name.szName});
        std::vector<std::string> rgsHwnd;
        for (size_t i = run.sOut.find('\n') + 1; i > 0 && i < run.sOut.size(); i = run.sOut.find('\n', i) + 1)
            rgsHwnd.push_back(run.sOut.substr(i, 10));
        EXPECT_EQ(rgsHwnd, name.rgsHwnd) << name.szName;
    }
}

// File and class names are compared as Windows compares them, in any case
// by its table of capitals, the same in every locale: in a Turkish one
// winword.exe is WINWORD.EXE, and INPUT is input, as a selector and as a
// name's text; titles keep the user's locale, where I is ı. The same in
// English, where the title's I is i too.
TEST(Named, FileAndClassNamesAreComparedAsWindowsComparesThem)
{
    const std::string sWindows = "window 0x10 title=\"Report\" class=\"INPUTBOX\" pid=5 process=\"WINWORD.EXE\"\n"
                                 "window 0x20 title=\"\\u0131spanak\" class=\"Edit\" pid=6 process=\"ed.exe\"\n"
                                 "window 0x30 title=\"Ispanak\" class=\"Edit\" pid=6 process=\"ed.exe\"\n";
    const struct {
        const char *szName;
        std::vector<std::string> rgsArg;
        std::vector<std::string> rgsHwndTurkish, rgsHwndEnglish;
    } rgcase[] = {
        {"ProcessHolds", {"--process", "winword"}, {"0x00000010"}, {"0x00000010"}},
        {"ProcessIs", {"--exact", "--process", "winword.exe"}, {"0x00000010"}, {"0x00000010"}},
        {"ClassHolds", {"--class", "input"}, {"0x00000010"}, {"0x00000010"}},
        {"ClassIs", {"--exact", "--class", "inputbox"}, {"0x00000010"}, {"0x00000010"}},
        {"NameFoundInTheProcess", {"winword.exe"}, {"0x00000010"}, {"0x00000010"}},
        {"NameIsTheClass", {"--exact", "InputBox"}, {"0x00000010"}, {"0x00000010"}},
        {"DotlessIOfTheTitleIsNoI", {"--process", "\xc4\xb1nput"}, {}, {}},
        {"TitleInTheUsersLocale", {"--title", "ISPANAK"}, {"0x00000020", "0x00000030"}, {"0x00000030"}},
        {"TitleOfTheOtherI", {"--title", "ispanak"}, {}, {"0x00000030"}},
    };
    for (const char *szLocale : {"tr-TR", "en-US"}) {
        for (const auto &test : rgcase) {
            Load(std::string("locale ") + szLocale + "\n" + sWindows);
            std::vector<std::string> rgsArg = {"--tsv"};
            rgsArg.insert(rgsArg.end(), test.rgsArg.begin(), test.rgsArg.end());
            Outcome run = RunWhy(rgsArg);
            std::vector<std::string> rgsHwnd;
            for (size_t i = run.sOut.find('\n') + 1; i > 0 && i < run.sOut.size(); i = run.sOut.find('\n', i) + 1)
                rgsHwnd.push_back(run.sOut.substr(i, 10));
            EXPECT_EQ(rgsHwnd, strcmp(szLocale, "tr-TR") == 0 ? test.rgsHwndTurkish : test.rgsHwndEnglish)
                << szLocale << " " << test.szName;
        }
    }
}

// In a Danish user's locale å is a letter of its own, and aa is å (so that
// the a of "alborg" is not the second of Aalborg's): the search is in the
// user's locale, not the invariant one, where neither holds.
TEST(Named, InADanishLocaleAsDanishSortsIt)
{
    const struct {
        const char *szLocale, *szName;
        std::vector<std::string> rgsHwnd;
    } rgcase[] = {{"da-DK", "\xc3\xa5lborg", {"0x00000010", "0x00000030"}},
                  {"da-DK", "alborg", {"0x00000020"}},
                  {"en-US", "\xc3\xa5lborg", {"0x00000030"}},
                  {"en-US", "alborg", {"0x00000010", "0x00000020"}}};
    for (const auto &name : rgcase) {
        Load(std::string("locale ") + name.szLocale +
             "\nwindow 0x10 title=\"Aalborg\"\nwindow 0x20 title=\"Alborg\"\nwindow 0x30 title=\"\\u00c5lborg\"\n");
        Outcome run = RunWhy({"--tsv", name.szName});
        std::vector<std::string> rgsHwnd;
        for (size_t i = run.sOut.find('\n') + 1; i > 0 && i < run.sOut.size(); i = run.sOut.find('\n', i) + 1)
            rgsHwnd.push_back(run.sOut.substr(i, 10));
        EXPECT_EQ(rgsHwnd, name.rgsHwnd) << name.szLocale << " " << name.szName;
    }
}

// A snapshot holds the text as the window manager holds it, with the title
// as switchlist read it where the code page alone would not give it, so
// that a replay shows what the user saw; a desktop file of switchwhy 1.2,
// which wrote bytes of the code page, replays as it did.
TEST(Snapshot, KeepsTheTextAndReplaysIt)
{
    Load("window 0x10 title=\"\\u65e5 \\u0100\" ansi_title=\"? A\" class=\"\\u00e9\" pid=2 process=\"\\u0416.exe\"\n");
    Outcome run = RunWhy({"--desktop"});
    EXPECT_NE(run.sOut.find("\ncodepage 1252\n"), std::string::npos) << run.sOut;
    EXPECT_NE(run.sOut.find("class=\"\\u00e9\" pid=2 process=\"\\u0416.exe\" cloaked=no monitor=\"\\\\\\\\.\\\\DISPLAY1\" "
                            "title=\"\\u65e5 \\u0100\" "
                            "ansi_title=\"? A\""),
              std::string::npos)
        << run.sOut;
    Outcome json = RunWhy({"--json"});
    Load(run.sOut);
    EXPECT_EQ(RunWhy({"--json"}).sOut, json.sOut);

    Load("# The live desktop, read by switchwhy: its top-level windows in enumeration order.\n"
         "window 0x10 visible exstyle=0x00000000 owner=0 popup=0x10 rect=0,0,640,480 class=\"C\" pid=2 "
         "process=\"caf\\xe9.exe\" cloaked=no title=\"caf\\xe9 \\x80\"\n");
    int status;
    EXPECT_EQ(RunSwitchlistMain(&status), "cWindows: 1\n0: caf\xe9 \x80\n");
    EXPECT_NE(RunWhy({"--json"}).sOut.find("\"process\": \"caf\\u00e9.exe\", \"class\": \"C\", \"title\": \"caf\\u00e9 "
                                           "\\u20ac\""),
              std::string::npos);
}

}  // namespace
