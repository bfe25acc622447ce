// The windows a user names on switchwhy's command line: which forms name a
// handle, which are text, and how text is found.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "failalloc.h"
#include "inprocess.h"
#include "simwm.h"
#include "tsv.h"

namespace {

// What switchwhy --tsv shows on the desktop with the arguments: the handles
// of its rows, its status and its standard error.
struct Shown {
    std::vector<std::string> rgsHwnd;
    int status;
    std::string sErr;
};

Shown RowsShown(const char *szDesktop, const std::vector<std::string> &rgsArg)
{
    cbAllocMax = SIZE_MAX;
    std::string sError;
    EXPECT_TRUE(SimWm_LoadText(szDesktop, "desktop", &sError)) << sError;
    std::vector<std::string> rgsArgv = {"--tsv"};
    rgsArgv.insert(rgsArgv.end(), rgsArg.begin(), rgsArg.end());
    Shown shown;
    std::string sOut = RunSwitchwhyMain(rgsArgv, &shown.status, &shown.sErr);
    for (size_t i = sOut.find('\n') + 1; i > 0 && i < sOut.size(); i = sOut.find('\n', i) + 1)
        shown.rgsHwnd.push_back(sOut.substr(i, 10));
    return shown;
}

// Windows whose handles use every hexadecimal digit, and titles that hold
// what looks like a handle, letters in both cases and the characters on
// either side of the letters in ASCII.
const char szDesktop[] = "window 0xab title=\"one\"\n"
                         "window 0xf0 title=\"two\"\n"
                         "window 0x1234567 title=\"three\"\n"
                         "window 0x89abcdef title=\"four\"\n"
                         "window 0x20 title=\"plain\"\n"
                         "window 0x30 title=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"\n"
                         "window 0x40 title=\"abcdefghijklmnopqrstuvwxyz\"\n"
                         "window 0x50 title=\"0x99\"\n"
                         "window 0x61 title=\"@\"\nwindow 0x62 title=\"[\"\nwindow 0x63 title=\"`\"\n"
                         "window 0x64 title=\"{\"\n"
                         "window 0x70 title=\"has 0X20, 1x20, 0x and --\"\n"
                         "window 0x9 title=\"nine\"\nwindow 0x10 title=\"sixteen\"\n"
                         "window 0xffffffff title=\"last\"\n";

struct NameCase {
    const char *szName;
    std::vector<std::string> rgsArg;
    std::vector<std::string> rgsHwnd;  // the rows shown; none: no window matches
};

void PrintTo(const NameCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const NameCase rgname[] = {
    {"LowercaseHexDigits", {"0xab"}, {"0x000000ab"}},
    {"UppercaseHexDigits", {"0xAB"}, {"0x000000ab"}},
    {"HexDigitsAboveNine", {"0xf0"}, {"0x000000f0"}},
    {"LeadingZeros", {"0x000000ab"}, {"0x000000ab"}},
    {"DigitsZeroToSeven", {"0x01234567"}, {"0x01234567"}},
    {"DigitsEightToF", {"0x89abcdef"}, {"0x89abcdef"}},
    {"DigitsEightToFInCapitals", {"0x89ABCDEF"}, {"0x89abcdef"}},
    // A capital X too is a handle.
    {"CapitalX", {"0X20"}, {"0x00000020"}},
    {"CapitalXAndCapitalDigits", {"0X89ABCDEF"}, {"0x89abcdef"}},
    // Not handles, so text: found in a title, not as window 0x20.
    {"OtherFirstDigitIsText", {"1x20"}, {"0x00000070"}},
    {"PrefixAloneIsText", {"0x"}, {"0x00000050", "0x00000070"}},
    {"HexDigitsThenAnotherIsText", {"0X20,"}, {"0x00000070"}},
    // A handle of no window is not looked for as text as well.
    {"HandleOfNoWindowIsNoText", {"0x99"}, {}},
    {"LowercaseFindsBothCases", {"abcdefghijklmnopqrstuvwxyz"}, {"0x00000030", "0x00000040"}},
    {"UppercaseFindsBothCases", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {"0x00000030", "0x00000040"}},
    {"LastLetterInCapitals", {"Z"}, {"0x00000030", "0x00000040"}},
    {"LastLetterInSmall", {"z"}, {"0x00000030", "0x00000040"}},
    {"FirstLetter", {"A"}, {"0x00000020", "0x00000030", "0x00000040", "0x00000070", "0xffffffff"}},
    {"AtSignIsNoLetter", {"@"}, {"0x00000061"}},
    {"BracketIsNoLetter", {"["}, {"0x00000062"}},
    {"BackquoteIsNoLetter", {"`"}, {"0x00000063"}},
    {"BraceIsNoLetter", {"{"}, {"0x00000064"}},
    {"DoubleDashAfterTheEndOfOptions", {"--", "--"}, {"0x00000070"}},
    // Decimal digits, as PowerShell prints a handle, name the window that
    // has it; past 32 bits they are text, never wrapped round to a handle
    // (4294967305 would be 9, and 2^64 + 16 16).
    {"DecimalOfOneDigit", {"9"}, {"0x00000009"}},
    {"DecimalOfTwoDigits", {"16"}, {"0x00000010"}},
    {"DecimalOfTheLastHandle", {"4294967295"}, {"0xffffffff"}},
    {"DecimalPastThirtyTwoBitsIsText", {"4294967305"}, {}},
    {"DecimalPastSixtyFourBitsIsText", {"18446744073709551632"}, {}},
    // The first window enumerated is named by its decimal as any other.
    {"DecimalOfTheFirstWindow", {"171"}, {"0x000000ab"}},
};

class Name : public testing::TestWithParam<NameCase> {};

TEST_P(Name, ShowsTheRowsOfTheWindowsItNames)
{
    const NameCase &name = GetParam();
    Shown shown = RowsShown(szDesktop, name.rgsArg);
    EXPECT_EQ(shown.rgsHwnd, name.rgsHwnd);
    if (name.rgsHwnd.empty()) {
        EXPECT_EQ(shown.status, 3);
        EXPECT_EQ(shown.sErr.rfind("switchwhy: no window matches '", 0), 0u) << shown.sErr;
        return;
    }
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.sErr, "");
}

INSTANTIATE_TEST_SUITE_P(Desktop, Name, testing::ValuesIn(rgname),
                         [](const testing::TestParamInfo<NameCase> &info) { return info.param.szName; });

}  // namespace

namespace {

// Selectors, alone, together and with names: a window shown meets every
// selector and matches one of the names; a text selector finds its text in
// its own field as a name's text is found, and with --exact is the whole
// field; a process that cannot be named has no name to match, not even an
// empty one, as a process whose image is named so has; a window whose
// process id could not be read (it went as it was read) has no id to
// match, not even 0, as a window of process 0 has.
const char szSelectorDesktop[] = "window 0x10 title=\"P1-9 report\" class=\"Edit\" pid=100 process=\"notepad.exe\"\n"
                                 "window 0x20 title=\"P1-90\" class=\"Edit\" pid=100 process=\"notepad.exe\"\n"
                                 "window 0x30 title=\"Notes\" class=\"EditorFrame\" pid=200 process=\"editor.exe\"\n"
                                 "window 0x40 title=\"\" class=\"Edit\" pid=300 process=\"Edit.exe\"\n"
                                 "window 0x50 title=\"Caf\\u00e9\" class=\"#32770\" pid=200 process=\"editor.exe\"\n"
                                 "window 0x60 title=\"report\" hidden class=\"X\" pid=400\n"
                                 "window 0x70 title=\"Blank\" class=\"Y\" pid=500 process=\"\"\n"
                                 "window 0x80 title=\"Going\" hidden class=\"Z\"\n"
                                 "window 0x90 title=\"Idle\" hidden class=\"Z\"\n"
                                 "window 0xa0 title=\"A\" hidden class=\"Q\" pid=600\n"
                                 "before GetWindowThreadProcessId 0x80 destroy 0x80\n";

struct SelectorCase {
    const char *szName;
    std::vector<std::string> rgsArg;
    std::vector<std::string> rgsHwnd;  // the rows shown; none: exit 3
    std::string sErr;
};

void PrintTo(const SelectorCase &testCase, std::ostream *pos)
{
    *pos << testCase.szName;
}

const SelectorCase rgselector[] = {
    {"TitleHolds", {"--title", "P1-9"}, {"0x00000010", "0x00000020"}, ""},
    {"TitleIsWhole", {"--title", "p1-90", "--exact"}, {"0x00000020"}, ""},
    {"TitleIsNoPart", {"--title", "P1-9", "--exact"}, {}, "switchwhy: no window matches --title 'P1-9' --exact\n"},
    {"TitleThatIsEmpty", {"--exact", "--title", ""}, {"0x00000040"}, ""},
    // A title of one letter is that letter, in any case, and no other.
    {"TitleOfOneLetter", {"--exact", "--title", "a"}, {"0x000000a0"}, ""},
    {"TitleOfOneLetterIsNoOther", {"--exact", "--title", "B"}, {}, "switchwhy: no window matches --title 'B' --exact\n"},
    {"TitleOfALetterAndItsAccent", {"--title", "CAF\xc3\x89", "--exact"}, {"0x00000050"}, ""},
    {"TitleOfTheLetterWithoutItsAccent", {"--title", "cafe"}, {}, "switchwhy: no window matches --title 'cafe'\n"},
    {"ClassHolds", {"--class", "Edit"}, {"0x00000010", "0x00000020", "0x00000030", "0x00000040"}, ""},
    {"ClassIsWholeInAnyCase", {"--class", "edit", "--exact"}, {"0x00000010", "0x00000020", "0x00000040"}, ""},
    {"ProcessHolds", {"--process", "notepad"}, {"0x00000010", "0x00000020"}, ""},
    {"ProcessOfAnyCase", {"--process", "EDIT"}, {"0x00000030", "0x00000040", "0x00000050"}, ""},
    {"ProcessIsWhole", {"--process", "EDITOR.EXE", "--exact"}, {"0x00000030", "0x00000050"}, ""},
    {"ProcessNotNamedMatchesNone", {"--process", "?"}, {}, "switchwhy: no window matches --process '?'\n"},
    {"ProcessNamedEmptyIsAProcessNamed", {"--exact", "--process", ""}, {"0x00000070"}, ""},
    {"PidInDecimal", {"--pid", "200"}, {"0x00000030", "0x00000050"}, ""},
    {"PidInHexadecimal", {"--pid", "0xC8"}, {"0x00000030", "0x00000050"}, ""},
    {"PidInHexadecimalOfACapitalX", {"--pid", "0X0c8"}, {"0x00000030", "0x00000050"}, ""},
    {"PidOfAWindowHidden", {"--pid", "400"}, {"0x00000060"}, ""},
    {"PidOfNoWindow", {"--pid", "7"}, {}, "switchwhy: no window matches --pid 7\n"},
    {"PidZeroIsOfAWindowWhoseIdWasRead", {"--pid", "0"}, {"0x00000090"}, ""},
    {"SelectorsTogether", {"--pid", "200", "--class", "Edit"}, {"0x00000030"}, ""},
    {"SelectorsThatNoWindowMeetsTogether", {"--title", "Notes", "--class", "Edit", "--exact"}, {},
     "switchwhy: no window matches --title 'Notes' --class 'Edit' --exact\n"},
    {"TextAndPidThatNoWindowMeetsTogether", {"--pid", "3", "--title", "zz"}, {},
     "switchwhy: no window matches --title 'zz' --pid 3\n"},
    // A text that begins another, or that another begins, is not it; one
    // whose sort key is shorter than the other's primary weights is
    // compared no further than it holds.
    {"ClassThatBeginsAnotherIsNotIt", {"--class", "Ed", "--exact"}, {}, "switchwhy: no window matches --class 'Ed' --exact\n"},
    {"ClassThatAnotherBeginsIsNotIt", {"--class", "EditorFrames", "--exact"}, {},
     "switchwhy: no window matches --class 'EditorFrames' --exact\n"},
    // A name is text in any of the three fields, or a handle: with
    // selectors, a window shown matches one name and meets them all.
    {"NameAndSelector", {"--pid", "100", "P1-90"}, {"0x00000020"}, ""},
    {"NamesAnyOfWhich", {"Notes", "Caf\xc3\xa9", "--pid", "200"}, {"0x00000030", "0x00000050"}, ""},
    {"NameOfAHandleAndSelector", {"0x30", "--pid", "200"}, {"0x00000030"}, ""},
    {"NameMatchedOnlyBeyondTheSelector", {"Notes", "P1", "--pid", "200"}, {"0x00000030"},
     "switchwhy: no window matches 'P1' with --pid 200\n"},
    {"NoNameMatchesWithTheSelector", {"P1", "report", "--pid", "200"}, {},
     "switchwhy: no window matches 'P1' or 'report' with --pid 200\n"},
    {"NoNameMatchesWithTheSelectors", {"P1", "--class", "zz", "report", "--pid", "200"}, {},
     "switchwhy: no window matches 'P1' or 'report' with --class 'zz' --pid 200\n"},
    {"NameIsWhole", {"--exact", "notes"}, {"0x00000030"}, ""},
    {"NameIsWholeInAnyField", {"--exact", "EDIT"}, {"0x00000010", "0x00000020", "0x00000040"}, ""},
    {"NameIsNoPartOfAField", {"--exact", "P1-9"}, {}, "switchwhy: no window matches 'P1-9' with --exact\n"},
    {"NameOfAHandleWithExact", {"--exact", "0x20"}, {"0x00000020"}, ""},
};

class Selector : public testing::TestWithParam<SelectorCase> {};

TEST_P(Selector, ShowsTheRowsOfTheWindowsThatMeetIt)
{
    const SelectorCase &selector = GetParam();
    Shown shown = RowsShown(szSelectorDesktop, selector.rgsArg);
    EXPECT_EQ(shown.rgsHwnd, selector.rgsHwnd);
    EXPECT_EQ(shown.status, selector.rgsHwnd.empty() ? 3 : 0);
    EXPECT_EQ(shown.sErr, selector.sErr);
}

INSTANTIATE_TEST_SUITE_P(Desktop, Selector, testing::ValuesIn(rgselector),
                         [](const testing::TestParamInfo<SelectorCase> &info) { return info.param.szName; });

// With nothing asked for, no window is missed: an empty desktop is an empty
// listing, with no line on standard error.
TEST(Selector, NoneOnAnEmptyDesktopMatchesNothingAskedFor)
{
    for (const std::vector<std::string> &rgsArg : {std::vector<std::string>{}, std::vector<std::string>{"--json"}}) {
        std::string sError;
        ASSERT_TRUE(SimWm_LoadText("", "desktop", &sError)) << sError;
        int status;
        std::string sErr, sOut = RunSwitchwhyMain(rgsArg, &status, &sErr);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(sErr, "");
        EXPECT_NE(sOut, "");
    }
}

}  // namespace

namespace {

// Runs switchwhy --tsv on the desktop; the platform's searches and
// comparisons of text that it made.
size_t CSearchesOf(const std::string &sDesktop, const std::vector<std::string> &rgsArg, int *pstatus,
                   std::string *psOut = nullptr)
{
    cbAllocMax = SIZE_MAX;
    std::string sError;
    EXPECT_TRUE(SimWm_LoadText(sDesktop, "desktop", &sError)) << sError;
    std::vector<std::string> rgsArgv = {"--tsv"};
    rgsArgv.insert(rgsArgv.end(), rgsArg.begin(), rgsArg.end());
    std::string sErr, sOut = RunSwitchwhyMain(rgsArgv, pstatus, &sErr);
    if (psOut)
        *psOut = sOut;
    return SimWm_TextCalls().cFind + SimWm_TextCalls().cCompare;
}

// A text is searched only where the primary weights of the sort keys say
// that a match can be: names that no window's text holds cost no search,
// however many; a name is searched for in the titles whose weights hold
// its own, and no further than the field it is found in; a long title, a
// stretch at a time, only where the stretch's weights hold the name's, and
// no further than the first match.
TEST(Search, IsMadeOnlyWhereAMatchCanBe)
{
    std::string sDesktop;
    for (int i = 0; i < 100; i++)
        sDesktop += "window " + std::to_string(0x100 + i) + " title=\"Window " + std::to_string(i) +
                    "\" class=\"Frame\" pid=2 process=\"app.exe\"\n";
    int status;
    std::vector<std::string> rgsName;
    for (int i = 0; i < 10; i++)
        rgsName.push_back("zz" + std::to_string(i));
    EXPECT_EQ(CSearchesOf(sDesktop, rgsName, &status), 0u);
    EXPECT_EQ(status, 3);
    std::string sOut;
    EXPECT_EQ(CSearchesOf(sDesktop, {"WINDOW 5"}, &status, &sOut), 11u);
    EXPECT_EQ(std::count(sOut.begin(), sOut.end(), '\n'), 12) << sOut;
    // Selectors are searched so too.
    EXPECT_EQ(CSearchesOf(sDesktop, {"--title", "zz", "--class", "zz", "--process", "zz"}, &status), 0u);
    EXPECT_EQ(CSearchesOf(sDesktop, {"--exact", "--title", "window 7"}, &status, &sOut), 1u);
    EXPECT_NE(sOut.find("\tWindow 7\t"), std::string::npos) << sOut;

    const std::string sLong = std::string(2900, 'x') + "needle" + std::string(94, 'x');
    const std::string sLongDesktop = "window 0x10 title=\"" + sLong + "\"\nwindow 0x20 title=\"" + std::string(3000, 'x') +
                                     "\"\n";
    size_t cSearch = CSearchesOf(sLongDesktop, {"NEEDLE"}, &status, &sOut);
    EXPECT_GE(cSearch, 1u);
    EXPECT_LE(cSearch, 2u);
    EXPECT_EQ(status, 0);
    EXPECT_NE(sOut.find("0x00000010"), std::string::npos);
    EXPECT_EQ(sOut.find("0x00000020"), std::string::npos);
    // The match nearest the start ends the search.
    EXPECT_EQ(CSearchesOf("window 0x10 title=\"" + std::string(3000, 'x') + "\"\n", {"xxx"}, &status), 1u);
    EXPECT_EQ(status, 0);
}

// A match across a stretch's end is found all the same (the stretches of
// "needle" are 80 units, a stretch beginning 40 after the last), and so is
// one that a stretch of the search passes over inside a letter and its
// mark.
TEST(Search, FindsAMatchInALongTitleWhereverItIs)
{
    for (size_t ich : {size_t(0), size_t(15), size_t(16), size_t(40), size_t(41), size_t(77), size_t(79), size_t(117),
                       size_t(2990), size_t(2994)}) {
        std::string sTitle = std::string(ich, 'x') + "needle" + std::string(3000 - ich, 'x');
        int status;
        std::string sOut;
        CSearchesOf("window 0x10 title=\"" + sTitle + "\"\n", {"needle"}, &status, &sOut);
        EXPECT_EQ(status, 0) << "at " << ich;
    }
    int status;
    std::string sTitle = std::string(1000, 'x') + "cafe\\u0301 " + std::string(1000, 'x') + "cafe " + std::string(1000, 'x');
    std::string sOut;
    CSearchesOf("window 0x10 title=\"" + sTitle + "\"\n", {"cafe"}, &status, &sOut);
    EXPECT_EQ(status, 0);
    CSearchesOf("window 0x10 title=\"" + std::string(1000, 'x') + "cafe\\u0301 " + std::string(1000, 'x') + "\"\n", {"cafe"},
                &status);
    EXPECT_EQ(status, 3);
}

// A long title is searched a stretch at a time, each of four units for each
// of the name's and 16 more, twice over, so that a name of one character
// found at unit 400 of a title of 3,000 costs the sort keys of 20
// stretches beside those of the name and the title, and the search of
// that one stretch alone.
TEST(Search, OfALongTitleMakesTheSortKeysOfItsStretchesUpToTheMatch)
{
    int status;
    CSearchesOf("window 0x10 title=\"x\"\n", {"x"}, &status);  // the layout of the keys, asked once a run
    const std::string sTitle = std::string(400, 'y') + "x" + std::string(2599, 'y');
    EXPECT_EQ(CSearchesOf("window 0x10 title=\"" + sTitle + "\"\n", {"x"}, &status), 1u);
    EXPECT_EQ(status, 0);
    // The name and the title are each lowered, and keyed with two calls
    // (the key's size, then the key); then each of the stretches from 0,
    // 20, ..., 380, of which the last holds the match, is keyed so.
    EXPECT_EQ(SimWm_TextCalls().cMap, 3u + 3u + 2u * 20u);
}

// A long title costs the search in proportion to its length, wherever a
// near match lies in it (the letters of the name, but the last one's mark
// after it, so no whole match): each unit is lowered once and keyed twice
// (the key's size, then the key), and so in each of the two stretches it
// lies in, at most; only the stretches that hold the near match are
// searched, from where they begin, twice each at most (the match that ends
// inside a character passed over for another).
TEST(Search, OfALongTitleCostsInProportionToItsLength)
{
    for (const std::string &sTitle : {"cafe\\u0301" + std::string(3000, 'x'), std::string(3000, 'x') + "cafe\\u0301",
                                      std::string(1500, 'x') + "cafe\\u0301" + std::string(1500, 'x')}) {
        int status;
        size_t cSearch = CSearchesOf("window 0x10 title=\"" + sTitle + "\"\n", {"cafe"}, &status);
        EXPECT_EQ(status, 3);
        EXPECT_LE(cSearch, 4u) << sTitle.substr(0, 8);
        EXPECT_LE(SimWm_TextCalls().cwchMap, 7u * 3005u) << sTitle.substr(0, 8);
        EXPECT_LE(SimWm_TextCalls().cwchFind, 2u * 2u * 64u) << sTitle.substr(0, 8);
    }
}

// A text of 64 units or more, past the room kept for a short one, has room
// of its own, however long: a long name stays whole as the name after it
// is prepared, and a long title, class or process name as the fields
// after it are (the first name sought in all three, the second found at
// the end of the long one); --process is the last of a selection's texts.
TEST(Search, TextsPastTheRoomOfAShortOneStayWhole)
{
    for (size_t cwch : {64, 65, 66, 72, 80, 84, 100, 127, 128}) {
        const std::string sLong = std::string(cwch - 6, 'n') + "needle";
        int status;
        CSearchesOf("window 0x10 title=\"" + sLong + "\"\n", {sLong, "zz"}, &status);
        EXPECT_EQ(status, 0) << "a name of " << cwch;
        for (const char *szField : {"title", "class", "process"}) {
            std::string sDesktop = "window 0x10 title=\"t\" class=\"c\" pid=1 process=\"p\"\n";
            sDesktop.replace(sDesktop.find(std::string(szField) + "=") + strlen(szField) + 2, 1, sLong);
            CSearchesOf(sDesktop, {"zz", "needle"}, &status);
            EXPECT_EQ(status, 0) << "a " << szField << " of " << cwch;
            CSearchesOf(sDesktop, {"--pid", "1", std::string("--") + szField, "needle"}, &status);
            EXPECT_EQ(status, 0) << "--" << szField << " of " << cwch;
        }
        CSearchesOf("window 0x10 title=\"t\" pid=1 process=\"" + sLong + "\"\n", {"--process", sLong, "--exact"},
                    &status);
        EXPECT_EQ(status, 0) << "--process of " << cwch;
    }
}

// A match is of whole characters: one that begins or ends inside a letter
// and its marks is passed over for one after it, in a title of any length.
TEST(Search, MatchesAreOfWholeCharacters)
{
    std::string sMarked;
    for (int i = 0; i < 1500; i++)
        sMarked += "x\\u0301";
    const struct {
        const char *szName;
        std::string sTitle;  // in a desktop file's quotes
        const char *szWindow;
        bool fFound;
    } rgcase[] = {
        {"MatchThatEndsBeforeAMarkIsPassedOver", "a\\u0301a\\u0301", "\xc3\xa1" "a", false},
        {"WholeMatchAfterItIsFound", "a\\u0301a\\u0301a", "\xc3\xa1" "a", true},
        {"LetterOfAMarkIsNoMatch", "x\\u0301", "x", false},
        {"LetterAfterALetterAndItsMark", "x\\u0301x", "x", true},
        {"MarkAloneIsNoMatchInsideALetter", "e\\u0301", "\xcc\x81", false},
        {"NoWholeLetterInALongTitle", sMarked, "x", false},
        {"WholeLetterAtTheEndOfALongTitle", sMarked + "x", "x", true},
        {"WholeLetterInTheMiddleOfALongTitle", sMarked + "x" + sMarked, "x", true},
    };
    for (const auto &search : rgcase) {
        int status;
        std::string sOut;
        CSearchesOf("window 0x10 title=\"" + search.sTitle + "\"\n", {search.szWindow}, &status, &sOut);
        EXPECT_EQ(status, search.fFound ? 0 : 3) << search.szName;
    }
}

// Names and titles of every length about the room kept for a short text
// (64 units), and past it, are found whole, and give back all they took.
TEST(Search, LongNamesAndTitlesAreWholeAndGiveBackWhatTheyTook)
{
    for (size_t cwch : {size_t(62), size_t(63), size_t(64), size_t(65), size_t(80), size_t(100)}) {
        const std::string sName = std::string(cwch - 1, 'n') + "e";
        for (const std::string &sTitle : {sName, "[" + sName + "]", "[" + std::string(3000, 'n') + sName + "]"}) {
            size_t cbLiveBefore = cbLive;
            int status;
            std::string sOut;
            CSearchesOf("window 0x10 title=\"" + sTitle + "\"\nwindow 0x20 title=\"" + sName.substr(1) + "\"\n",
                        {sName}, &status, &sOut);
            EXPECT_EQ(status, 0) << cwch;
            EXPECT_EQ(std::count(sOut.begin(), sOut.end(), '\n'), 2) << cwch;
            CSearchesOf("window 0x10 title=\"" + sTitle + "\"\n", {"--exact", "--title", sName}, &status);
            EXPECT_EQ(status, sTitle == sName ? 0 : 3) << cwch;
            EXPECT_EQ(cbLive, cbLiveBefore) << cwch << ": blocks not given back";
        }
    }
}

}  // namespace
