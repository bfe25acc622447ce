// Reads desktop files, simwm's outside input: one window or one change a
// line. A file is taken whole or refused whole with the first fault found.
#include "desktop.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <unordered_set>

#include "codepage.h"

// Turns the text of a desktop file into a SimDesktop and finds windows in it by handle.
// FParseDesktop cuts the text into lines, FTokenize cuts each line into words, and FParseLine
// picks the kind of line by its first word and stores what it says. Windows may name owners,
// pop-ups and parents given further down, so FDesktopSound checks those links only after the last
// line. Helpers report a fault as plain words; the line number is added higher up, with rgiLine
// and rgiLineChange kept in step with rgwindow and rgchange. IndexOf, FOwnedBy and PwindowFind
// then serve the finished desktop.
const char *const rgszWinEventNames[10] = {"create",      "destroy",         "show",       "hide",
                                            "focus",       "namechange",      "locationchange",
                                            "foreground",  "cloaked",         "uncloaked"};

// Indexed by SimWmCall: FParseCallName casts the position of a matching name straight to the enum.
// The names must therefore stand in the enum's order, and a new call needs its name here, or the
// slots left over are null pointers that the search would compare with.
const char *const rgszCallNames[callMax] = {
    "EnumWindows",     "GetWindowTextA", "IsWindowVisible",    "GetWindowLongA",
    "GetWindow",       "GetWindowRect",  "IsRectEmpty",        "GetLastActivePopup",
    "GetClassNameA",   "GetWindowThreadProcessId",             "OpenProcess",
    "QueryFullProcessImageNameA",        "CloseHandle",        "DwmGetWindowAttribute",
    "GetWindowTextW",  "GetClassNameW",  "QueryFullProcessImageNameW",       "GetWindowTextLengthW",
    "GetAncestor",     "IsWindow",       "GetForegroundWindow", "MonitorFromWindow",
    "GetMonitorInfoW", "CoCreateInstance", "GetWindowDesktopId", "IsWindowOnCurrentVirtualDesktop",
    "GetWindowPlacement", "MonitorFromRect", "IsIconic", "ShowWindow", "SetForegroundWindow",
};

namespace {

// One blank-separated word of a line: "key" or "key=value", where the value
// may be a quoted string with escapes. A quoted string is text, as UTF-8,
// \u escapes of UTF-16 units, and bytes of the desktop's ANSI code page
// (\x escapes, and bytes that are no UTF-8); as bytes, it is the bytes that
// it gives, with no \u escape.
struct Token {
    std::string sKey;
    // Tells "title=" with an empty value from the bare word "title", which sValue alone cannot.
    bool fValue = false;
    std::string sValue;     // the bytes
    std::u16string wsValue;  // the text
    bool fUnicodeEscape = false;
};

// A fault found in a line; the reader stops at the first one.
struct Fault {
    // Counted from 1, as the fault is printed.
    int iLine = 0;
    std::string sWhat;
};

// A piece of the file quoted in a fault: printable, short and on one line.
std::string Shown(const std::string &s)
{
    // The limit counts bytes of the input, not of the result: a string of 41 bytes shows its first
    // 40 and then "...", and a byte outside printable ASCII takes four characters, so a tab shows
    // as \x09.
    const size_t cchMax = 40;
    std::string sShown = "'";
    for (size_t i = 0; i < s.size() && i < cchMax; i++) {
        // Unsigned, so that a byte such as 0xe9 is formatted as \xe9; as a negative char it would
        // be widened to ffffffe9 and compare as less than 0x20.
        unsigned char ch = (unsigned char)s[i];
        char sz[8];
        snprintf(sz, sizeof sz, "\\x%02x", ch);
        sShown += ch < 0x20 || ch >= 0x7f ? sz : std::string(1, (char)ch);
    }
    return sShown + (s.size() > cchMax ? "...'" : "'");
}

// Space and tab are the separators. A carriage return inside a line is an ordinary character of a
// word; FParseDesktop drops just the one at the end of a line.
bool FBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// Also reads decimal digits for FParseUnsigned, which itself turns down a digit not below its
// base. The -1 for any other character is what ends or fails a number.
int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// The value of cDigit hexadecimal digits at s[i], or -1.
long HexValue(const std::string &s, size_t i, int cDigit)
{
    // Takes exactly cDigit digits, so in "\x414" the escape is 0x41 and the last 4 is plain text.
    // Callers ask for two or four digits, which cannot overflow a long or be mistaken for the -1
    // of a failure.
    long l = 0;
    for (int iDigit = 0; iDigit < cDigit; iDigit++) {
        // A position past the end counts as no digit, so an escape cut off by the end of the line
        // fails instead of reading outside the string.
        int digit = i + iDigit < s.size() ? HexDigit(s[i + iDigit]) : -1;
        if (digit < 0)
            return -1;
        l = l * 16 + digit;
    }
    return l;
}

// Bytes of a file as text: UTF-8 where they are, else bytes of the code
// page.
std::u16string TextOfBytes(const std::string &s, uint32_t cp)
{
    // Where no UTF-8 character starts, a single byte goes through the code page and the search
    // resumes at the next one. With 1252, the bytes C3 A9 give one é as UTF-8, and a lone E9
    // followed by "a" gives é from the code page.
    std::u16string ws;
    for (size_t i = 0; i < s.size();) {
        uint32_t ch32;
        size_t cb;
        if (FUtf8Char(s, i, &ch32, &cb)) {
            AppendUtf16(&ws, ch32);
            i += cb;
        } else {
            ws += WideOfBytes(cp, s.substr(i++, 1));
        }
    }
    return ws;
}

// Reads the quoted string that starts at s[i] into the token, its text
// read with the code page cp, and leaves i past its closing quote.
bool FReadQuoted(const std::string &s, size_t &i, uint32_t cp, Token *ptoken, std::string *psWhat)
{
    // The caller passes i at the opening quote, which the first i++ skips. In the loop each branch
    // leaves i on the last byte it used, and the loop's own i++ moves on; that is why the UTF-8
    // branch adds cb - 1 and not cb.
    for (i++; i < s.size(); i++) {
        char ch = s[i];
        uint32_t ch32;
        size_t cb;
        if (ch == '"') {
            i++;
            return true;
        }
        // A character in UTF-8 keeps its bytes in sValue and is decoded into wsValue. A high byte
        // that starts no such character falls through to the next branch, which reads it with the
        // code page.
        if (ch != '\\' && (unsigned char)ch >= 0x80 && FUtf8Char(s, i, &ch32, &cb)) {
            ptoken->sValue.append(s, i, cb);
            AppendUtf16(&ptoken->wsValue, ch32);
            i += cb - 1;
            continue;
        }
        if (ch != '\\') {
            ptoken->sValue.push_back(ch);
            ptoken->wsValue += WideOfBytes(cp, std::string(1, ch));
            continue;
        }
        // A backslash as the last byte of the line escapes nothing; leaving the loop reports it as
        // a missing closing quote.
        if (++i == s.size())
            break;
        // The two strings run in parallel: the escape letter at one position stands for the
        // character at the same position in the other, so n, at index 2, gives a line feed.
        static const char szEscapes[] = "\\\"nrt", szEscaped[] = "\\\"\n\r\t";
        const char *pchEscape = strchr(szEscapes, s[i]);
        // strchr also finds the terminating zero of szEscapes, so a zero byte has to be ruled out
        // first.
        if (s[i] != '\0' && pchEscape) {
            char chEscaped = szEscaped[pchEscape - szEscapes];
            ptoken->sValue.push_back(chEscaped);
            ptoken->wsValue.push_back((char16_t)chEscaped);
        } else if (s[i] == 'x' || s[i] == 'u') {
            int cDigit = s[i] == 'x' ? 2 : 4;
            // i is at the letter x or u and the digits follow it. Adding cDigit afterwards leaves
            // i on the last digit, as the loop expects.
            long l = HexValue(s, i + 1, cDigit);
            if (l < 0) {
                *psWhat = s[i] == 'x' ? "\\x needs two hex digits" : "\\u needs four hex digits";
                return false;
            }
            // A zero would end the title or name early for whoever reads it as a zero-terminated
            // string.
            if (l == 0) {
                *psWhat = "a string cannot hold a zero";
                return false;
            }
            if (s[i] == 'x') {
                ptoken->sValue.push_back((char)l);
                ptoken->wsValue += WideOfBytes(cp, std::string(1, (char)l));
            } else {
                ptoken->fUnicodeEscape = true;
                ptoken->wsValue.push_back((char16_t)l);
            }
            i += cDigit;
        } else {
            *psWhat = "unknown escape " + Shown(std::string("\\") + s[i]);
            return false;
        }
    }
    *psWhat = "a quoted string has no closing quote";
    return false;
}

// Appends the words of one line to *prgtoken; a blank line or one with only a comment succeeds and
// adds none. A '#' opens a comment only where a word could start, so "a#b" is a word and a '#'
// within quotes is text.
bool FTokenize(const std::string &sLine, uint32_t cp, std::vector<Token> *prgtoken, std::string *psWhat)
{
    size_t i = 0;
    for (;;) {
        while (i < sLine.size() && FBlank(sLine[i]))
            i++;
        if (i == sLine.size() || sLine[i] == '#')
            return true;
        Token token;
        // The first '=' ends the key. Further ones belong to an unquoted value: "a=b=c" is the key
        // a with the value "b=c".
        while (i < sLine.size() && !FBlank(sLine[i]) && sLine[i] != '=')
            token.sKey.push_back(sLine[i++]);
        bool fQuoted = false;
        if (i < sLine.size() && sLine[i] == '=') {
            token.fValue = true;
            i++;
            fQuoted = i < sLine.size() && sLine[i] == '"';
            if (fQuoted) {
                if (!FReadQuoted(sLine, i, cp, &token, psWhat))
                    return false;
                // Without this, title="a"b would be read as a title and a separate word b. A
                // comment, too, must be set off from the quote by a blank.
                if (i < sLine.size() && !FBlank(sLine[i])) {
                    *psWhat = "a blank must follow the closing quote";
                    return false;
                }
            } else {
                while (i < sLine.size() && !FBlank(sLine[i]))
                    token.sValue.push_back(sLine[i++]);
                // An unquoted value has no escapes, so a backslash in it is a plain character, but
                // it still gets a text form: title=Plain and title="Plain" mean the same.
                token.wsValue = TextOfBytes(token.sValue, cp);
            }
        }
        // For a quoted value the quotes are already gone from sValue, and one found there came
        // from \" and is allowed. Anywhere else, as in title=a"b", a quote is refused rather than
        // taken literally.
        if (token.sKey.find('"') != std::string::npos ||
            (!fQuoted && token.sValue.find('"') != std::string::npos)) {
            *psWhat = "a quote stands only at the start of a value";
            return false;
        }
        prgtoken->push_back(token);
    }
}

// Reads a whole decimal or 0x-hexadecimal number no larger than ulMax.
bool FParseUnsigned(const std::string &s, uint64_t ulMax, uint64_t *pul)
{
    // Accepts no sign, blank or empty string, and leaves *pul alone on failure. A bare "0x" is too
    // short for the hexadecimal branch and then fails as a decimal at its x.
    size_t i = 0;
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        i = 2;
    }
    if (i == s.size())
        return false;
    uint64_t ul = 0;
    for (; i < s.size(); i++) {
        int digit = HexDigit(s[i]);
        // Tests before multiplying, so ul cannot overflow. With ulMax 4294967295 and ul at
        // 429496729, the digit 5 passes, since (4294967295 - 5) / 10 is 429496729, while 6 gives
        // 429496728 and is refused. ulMax must not be smaller than a single digit, or the
        // subtraction wraps; the callers' limits start at 9999.
        if (digit < 0 || digit >= base || ul > (ulMax - (uint64_t)digit) / (uint64_t)base)
            return false;
        ul = ul * base + digit;
    }
    *pul = ul;
    return true;
}

bool FParseDword(const std::string &s, uint32_t *pdw)
{
    // Starts at 0 because *pdw is stored even when the parse fails, and FParseUnsigned then leaves
    // ul untouched.
    uint64_t ul = 0;
    bool fOk = FParseUnsigned(s, 0xffffffffu, &ul);
    *pdw = (uint32_t)ul;
    return fOk;
}

bool FParseLong(const std::string &s, LONG *pl)
{
    // The sign is cut off first, so "-0x10" reads as -16 and "-" alone fails as an empty number.
    // The negative side goes one further, to 0x80000000, and is negated in 64 bits because that
    // magnitude does not fit a LONG.
    bool fNegative = !s.empty() && s[0] == '-';
    uint64_t ul;
    if (!FParseUnsigned(fNegative ? s.substr(1) : s, fNegative ? 0x80000000u : 0x7fffffffu, &ul))
        return false;
    *pl = (LONG)(fNegative ? -(int64_t)ul : (int64_t)ul);
    return true;
}

// A handle in a file: 0 only where fNullAllowed.
bool FParseHandle(const std::string &s, bool fNullAllowed, uint32_t *phwnd, std::string *psWhat)
{
    // Zero stands for no window. FParseAttributes allows it just for owner, where "owner=0" lets a
    // change take a window's owner away.
    uint64_t ul;
    if (!FParseUnsigned(s, 0xffffffffu, &ul) || (ul == 0 && !fNullAllowed)) {
        *psWhat = Shown(s) + " is no window handle (a number from 1 to 0xffffffff)";
        return false;
    }
    *phwnd = (uint32_t)ul;
    return true;
}

bool FParseRect(const std::string &s, RECT *prect)
{
    // Order is left, top, right, bottom. The last piece runs to the end of the string, so a fifth
    // number leaves a comma in it and FParseLong refuses it. The sides are not compared: an empty
    // or reversed rectangle is taken as given.
    LONG rgl[4];
    size_t iStart = 0;
    for (int il = 0; il < 4; il++) {
        size_t iComma = il < 3 ? s.find(',', iStart) : s.size();
        if (iComma == std::string::npos || !FParseLong(s.substr(iStart, iComma - iStart), &rgl[il]))
            return false;
        iStart = iComma + 1;
    }
    *prect = RECT{rgl[0], rgl[1], rgl[2], rgl[3]};
    return true;
}

// "no", "?" (the desktop cannot say), or why the window is cloaked: "yes"
// (by the shell, as on another virtual desktop), or any of "app", "shell",
// "inherited" and numbers of DWMWA_CLOAKED's bits, joined with "+".
bool FParseCloaked(const std::string &s, SimWindow *pwindow)
{
    static const struct {
        const char *sz;
        uint32_t dw;
    } rgreason[] = {{"app", 0x1}, {"shell", 0x2}, {"inherited", 0x4}};
    // With "?", the bits are 0 but fCloakKnown is false, which keeps "cannot say" apart from "no".
    pwindow->fCloakKnown = s != "?";
    pwindow->dwCloaked = s == "yes" ? 0x2 : 0;
    if (s == "no" || s == "?" || s == "yes")
        return true;
    // The bound is <= so that an empty piece after a trailing '+' is still seen and refused.
    // "app+shell" gives the pieces at 0 and 4 and the bits 0x1 | 0x2 = 0x3, then iStart becomes 10
    // and the loop ends; in "app+" the piece at 4 is empty and fails.
    for (size_t iStart = 0; iStart <= s.size();) {
        size_t iEnd = std::min(s.find('+', iStart), s.size());
        std::string sReason = s.substr(iStart, iEnd - iStart);
        uint32_t dw = 0;
        for (const auto &reason : rgreason)
            dw = sReason == reason.sz ? reason.dw : dw;
        // A piece that is none of the names must be a number. Zero is refused, as it would add no
        // reason.
        if (dw == 0 && (!FParseDword(sReason, &dw) || dw == 0))
            return false;
        pwindow->dwCloaked |= dw;
        iStart = iEnd + 1;
    }
    return true;
}

// Whether the text is a GUID in braces, as {aa509086-5ca9-4c25-8f95-589d3c07b48a}.
bool FGuidText(const std::string &s)
{
    // sizeof counts the terminating zero, hence the - 1 below. Hexadecimal letters of either case
    // pass, but desktops are later compared as exact strings, so a window must spell a GUID as its
    // 'virtualdesktop' line does.
    static const char szShape[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (s.size() != sizeof szShape - 1)
        return false;
    for (size_t i = 0; i < s.size(); i++) {
        if (szShape[i] == 'x' ? HexDigit(s[i]) < 0 : s[i] != szShape[i])
            return false;
    }
    return true;
}

// Reads the attributes of a window line or a "set" change.
bool FParseAttributes(const std::vector<Token> &rgtoken, size_t itoken, SimWindow *pwindow,
                      unsigned *pgrfAttr, std::string *psWhat)
{
    // Each attribute writes its field of *pwindow and sets its bit in *pgrfAttr; the bits tell
    // which fields a "set" really gives, since the others merely hold defaults. On failure
    // *pwindow may be partly written, and the callers drop it.
    for (; itoken < rgtoken.size(); itoken++) {
        const Token &token = rgtoken[itoken];
        const std::string &sKey = token.sKey;
        unsigned attr;
        bool fOk = true;
        // The three words share one bit, so "visible hidden" is refused as a repeat. A window
        // marked ownerminimized is hidden as well, with fHiddenWithOwner saying why.
        if ((sKey == "visible" || sKey == "hidden" || sKey == "ownerminimized") && !token.fValue) {
            attr = attrVisible;
            pwindow->fVisible = sKey == "visible";
            pwindow->fHiddenWithOwner = sKey == "ownerminimized";
        } else if (!token.fValue) {
            *psWhat = "unknown word " + Shown(sKey);
            return false;
        } else if (sKey == "exstyle") {
            attr = attrExStyle;
            fOk = FParseDword(token.sValue, &pwindow->exstyle);
        } else if (sKey == "owner") {
            attr = attrOwner;
            // May be 0, for no owner. A pop-up may not: leaving it out is how a window of the file
            // says that it is its own, which FDesktopSound fills in.
            if (!FParseHandle(token.sValue, true, &pwindow->hwndOwner, psWhat))
                return false;
        } else if (sKey == "popup") {
            attr = attrPopup;
            if (!FParseHandle(token.sValue, false, &pwindow->hwndPopup, psWhat))
                return false;
        } else if (sKey == "parent") {
            attr = attrParent;
            if (!FParseHandle(token.sValue, false, &pwindow->hwndParent, psWhat))
                return false;
        } else if (sKey == "rect") {
            attr = attrRect;
            fOk = FParseRect(token.sValue, &pwindow->rect);
        } else if (sKey == "normal") {
            attr = attrNormal;
            pwindow->fNormalGiven = true;
            fOk = FParseRect(token.sValue, &pwindow->rectNormal);
        } else if (sKey == "title") {
            attr = attrTitle;
            pwindow->wsTitle = token.wsValue;
        } else if (sKey == "ansi_title") {
            // Kept as the bytes given, beside the text of title, so a window can have an ANSI
            // title that is not simply its title converted. The flag tells an empty one from none.
            attr = attrAnsiTitle;
            pwindow->fAnsiTitle = true;
            pwindow->sAnsiTitle = token.sValue;
            if (token.fUnicodeEscape) {
                *psWhat = "ansi_title holds bytes, so no \\u escape";
                return false;
            }
        } else if (sKey == "class") {
            attr = attrClass;
            pwindow->wsClass = token.wsValue;
            // As RegisterClass refuses a longer name.
            if (pwindow->wsClass.size() > 256) {
                *psWhat = "a class name holds at most 256 characters";
                return false;
            }
        } else if (sKey == "pid") {
            attr = attrPid;
            fOk = FParseDword(token.sValue, &pwindow->pid);
        } else if (sKey == "process") {
            attr = attrProcess;
            pwindow->fProcess = true;
            pwindow->wsProcess = token.wsValue;
        } else if (sKey == "cloaked") {
            attr = attrCloaked;
            fOk = FParseCloaked(token.sValue, pwindow);
        } else if (sKey == "show") {
            attr = attrShow;
            // An unknown word gives the style 0 on the next line, but fOk is already false and the
            // line is refused below.
            fOk = token.sValue == "normal" || token.sValue == "minimized" || token.sValue == "maximized";
            pwindow->style = token.sValue == "minimized" ? WS_MINIMIZE : token.sValue == "maximized" ? WS_MAXIMIZE : 0;
        } else if (sKey == "monitor") {
            attr = attrMonitor;
            pwindow->fMonitorGiven = true;
            // "none" is stored as an empty name with fMonitorGiven set, which differs from a
            // window without the attribute. An empty name written as such is therefore refused on
            // the next line.
            pwindow->wsMonitor = token.sValue == "none" ? std::u16string() : token.wsValue;
            fOk = !pwindow->wsMonitor.empty() || token.sValue == "none";
        } else if (sKey == "desktop") {
            attr = attrDesktop;
            pwindow->sDesktop = token.sValue;
            // Checks the form only. Whether a 'virtualdesktop' line gives this GUID is left to
            // FPlacesSound, as that line may come later.
            fOk = token.sValue == "fail" || FGuidText(token.sValue);
        } else {
            *psWhat = "unknown attribute " + Shown(sKey);
            return false;
        }
        if (!fOk) {
            *psWhat = "bad value " + Shown(token.sValue) + " for " + sKey;
            return false;
        }
        // Comes after the value check, so a repeated attribute with a bad value is reported for
        // the value.
        if (*pgrfAttr & attr) {
            *psWhat = Shown(sKey) + " repeats an attribute given before";
            return false;
        }
        *pgrfAttr |= attr;
    }
    return true;
}

bool FParseCallName(const std::string &s, SimWmCall *pcall)
{
    for (int call = 0; call < callMax; call++) {
        if (s == rgszCallNames[call]) {
            *pcall = (SimWmCall)call;
            return true;
        }
    }
    return false;
}

// The point of "at N", "at Nms" or "before CALL [HANDLE]"; the index of the
// token that follows it.
bool FParsePoint(const std::vector<Token> &rgtoken, SimChange *pchange, size_t *pitoken, std::string *psWhat)
{
    // Leaves *pitoken at the action word: 2 in "at 2000ms destroy 0x10" and "before GetWindow
    // destroy 0x10", 3 in "before GetWindow 0x10 destroy 0x10".
    if (rgtoken.size() < 2 || rgtoken[1].fValue) {
        *psWhat = Shown(rgtoken[0].sKey) + " needs a point of the call sequence";
        return false;
    }
    *pitoken = 2;
    const std::string &sPoint = rgtoken[1].sKey;
    uint64_t ul;
    if (rgtoken[0].sKey == "at") {
        // Needs a character before the suffix, so "ms" alone is tried as a count and fails.
        bool fTime = sPoint.size() > 2 && sPoint.compare(sPoint.size() - 2, 2, "ms") == 0;
        // A time may lie past the 49.7 days at which 32 bits of milliseconds
        // wrap, as a watch of the platform's can run that long.
        if (!FParseUnsigned(fTime ? sPoint.substr(0, sPoint.size() - 2) : sPoint, fTime ? UINT64_MAX / 2 : UINT32_MAX,
                            &ul)) {
            *psWhat = Shown(sPoint) + " is no count of calls, nor a time in ms";
            return false;
        }
        // Both fields below get the number; 'when' says which of them counts.
        pchange->when = fTime ? whenTime : whenCount;
        pchange->msAt = ul;
        pchange->cCalls = (size_t)ul;
        return true;
    }
    pchange->when = whenCall;
    if (!FParseCallName(sPoint, &pchange->call)) {
        *psWhat = Shown(sPoint) + " is no call that simwm serves";
        return false;
    }
    // The handle is optional, so the third word is one only if it reads as a number; otherwise it
    // is the action and stays for FParseChange. A number 0 gets past this test and is then refused
    // as a handle.
    if (rgtoken.size() > 2 && !rgtoken[2].fValue && FParseUnsigned(rgtoken[2].sKey, UINT32_MAX, &ul)) {
        if (!FParseHandle(rgtoken[2].sKey, false, &pchange->hwndCall, psWhat))
            return false;
        *pitoken = 3;
    }
    return true;
}

// A point and an action: "destroy HANDLE", "set HANDLE ATTRIBUTES", "create
// HANDLE ATTRIBUTES", "activate HANDLE", or one of the console's "ctrl-c",
// "ctrl-break" and "close".
bool FParseChange(const std::vector<Token> &rgtoken, SimChange *pchange, std::string *psWhat)
{
    // The three console actions share actionCtrl and differ in dwCtrl, whose 0, 1 and 2 are
    // Windows' CTRL_C_EVENT, CTRL_BREAK_EVENT and CTRL_CLOSE_EVENT.
    static const struct {
        const char *szAction;
        int action;
        DWORD dwCtrl;
    } rgaction[] = {{"set", actionSet, 0},       {"destroy", actionDestroy, 0}, {"create", actionCreate, 0},
                    {"activate", actionActivate, 0}, {"focus", actionFocus, 0}, {"announce", actionAnnounce, 0},
                    {"ctrl-c", actionCtrl, 0},
                    {"ctrl-break", actionCtrl, 1}, {"close", actionCtrl, 2}};
    const int caction = sizeof rgaction / sizeof rgaction[0];
    size_t itoken;
    if (!FParsePoint(rgtoken, pchange, &itoken, psWhat))
        return false;
    int iaction = -1;
    // Stays -1 when the line ends at the point, when the word has a value ("set=1"), or when no
    // name matches; the message below tells the first case from the others.
    for (int i = 0; itoken < rgtoken.size() && !rgtoken[itoken].fValue && i < caction; i++)
        iaction = rgtoken[itoken].sKey == rgaction[i].szAction ? i : iaction;
    if (iaction < 0) {
        *psWhat = itoken < rgtoken.size() ? "unknown change " + Shown(rgtoken[itoken].sKey)
                                          : "a change needs an action: destroy, set, create, activate, focus or "
                                            "announce HANDLE, or ctrl-c, ctrl-break or close";
        return false;
    }
    pchange->action = rgaction[iaction].action;
    pchange->dwCtrl = rgaction[iaction].dwCtrl;
    itoken++;
    if (pchange->action == actionCtrl) {
        if (itoken < rgtoken.size()) {
            *psWhat = Shown(rgaction[iaction].szAction) + " takes nothing more";
            return false;
        }
        return true;
    }
    if (itoken >= rgtoken.size() || rgtoken[itoken].fValue) {
        *psWhat = Shown(rgaction[iaction].szAction) + " needs a handle";
        return false;
    }
    if (!FParseHandle(rgtoken[itoken].sKey, false, &pchange->hwnd, psWhat))
        return false;
    itoken++;
    // The other actions must end at the handle, so for them the call of FParseAttributes below
    // finds nothing to read. "create" may also end there and makes a window of defaults, but a
    // "set" without attributes would change nothing and is refused.
    bool fAttributes = pchange->action == actionSet || pchange->action == actionCreate;
    if (!fAttributes && itoken < rgtoken.size()) {
        *psWhat = Shown(rgaction[iaction].szAction) + " takes only a handle";
        return false;
    }
    if (pchange->action == actionSet && itoken == rgtoken.size()) {
        *psWhat = "'set' needs an attribute to change";
        return false;
    }
    if (!FParseAttributes(rgtoken, itoken, &pchange->window, &pchange->grfAttr, psWhat))
        return false;
    // Tests the bits, not the values, so giving the process a window already has is refused too.
    if (pchange->action == actionSet && (pchange->grfAttr & (attrPid | attrProcess))) {
        *psWhat = "a window's process cannot change";
        return false;
    }
    if (pchange->action == actionSet && (pchange->grfAttr & attrParent)) {
        *psWhat = "a window's parent cannot change";
        return false;
    }
    if (pchange->action == actionCreate && (pchange->grfAttr & attrPopup)) {
        *psWhat = "a window made anew owns no pop-up";
        return false;
    }
    // The attributes never set the handle, so it is copied for "create", whose window must know
    // its own.
    pchange->window.hwnd = pchange->hwnd;
    return true;
}

// "winevents all", "winevents none" or the names of those sent, joined with
// ",".
bool FParseWinEvents(const std::string &s, unsigned *pgrf)
{
    *pgrf = s == "all" ? weventAll : 0;
    if (s == "all" || s == "none")
        return true;
    // As in FParseCloaked, <= lets an empty piece be seen, so "show," and an empty string are
    // refused.
    for (size_t iStart = 0; iStart <= s.size();) {
        size_t iEnd = std::min(s.find(',', iStart), s.size());
        unsigned grf = 0;
        // The position in rgszWinEventNames is the bit: "show", at index 2, gives 0x4. Reordering
        // that table changes what each name turns on. The comparison covers the whole piece, so
        // the beginning of a name does not match.
        for (int i = 0; i < 10; i++)
            grf = s.compare(iStart, iEnd - iStart, rgszWinEventNames[i]) == 0 ? 1u << i : grf;
        if (!grf)
            return false;
        *pgrf |= grf;
        iStart = iEnd + 1;
    }
    return true;
}

// "YYYY-MM-DDTHH:MM:SS.mmm", the local time of the clock's start.
bool FParseClock(const std::string &s, SimClockStart *pclock)
{
    int rgn[7];
    // Where each number starts and how long it is; the separator stands just before it. The month
    // starts at 5, so s[4] must be the first '-', and the milliseconds start at 20, so s[19] must
    // be the '.'.
    static const size_t rgich[] = {0, 5, 8, 11, 14, 17, 20}, rgcch[] = {4, 2, 2, 2, 2, 2, 3};
    static const char szSeparators[] = "--T::.";
    if (s.size() != 23)
        return false;
    for (int i = 0; i < 7; i++) {
        uint64_t ul;
        if ((i > 0 && s[rgich[i] - 1] != szSeparators[i - 1]) || !FParseUnsigned(s.substr(rgich[i], rgcch[i]), 9999, &ul))
            return false;
        rgn[i] = (int)ul;
    }
    // Days end at 28, which exists in each month, so no table of month lengths or leap years is
    // needed. The milliseconds need no check, having three digits.
    if (rgn[1] < 1 || rgn[1] > 12 || rgn[2] < 1 || rgn[2] > 28 || rgn[3] > 23 || rgn[4] > 59 || rgn[5] > 59)
        return false;
    *pclock = SimClockStart{rgn[0], rgn[1], rgn[2], rgn[3], rgn[4], rgn[5], rgn[6]};
    return true;
}

// "Nus", the microseconds each query takes, a second at most.
bool FParseMicroseconds(const std::string &s, uint32_t *pus)
{
    uint64_t ul;
    // Three characters at least, a digit and the suffix. 1000000us is the longest time taken;
    // without the suffix a number is refused, so that the unit is never left to guess.
    if (s.size() < 3 || s.compare(s.size() - 2, 2, "us") != 0 || !FParseUnsigned(s.substr(0, s.size() - 2), 1000000, &ul))
        return false;
    *pus = (uint32_t)ul;
    return true;
}

// "Nms", how long a destroyed window stays, a minute at most.
bool FParseMilliseconds(const std::string &s, uint32_t *pms)
{
    uint64_t ul;
    if (s.size() < 3 || s.compare(s.size() - 2, 2, "ms") != 0 || !FParseUnsigned(s.substr(0, s.size() - 2), 60000, &ul))
        return false;
    *pms = (uint32_t)ul;
    return true;
}

// Whether the handle is none, or a window of the file or one a change makes.
bool FKnown(const SimDesktop &desktop, const std::unordered_set<uint32_t> &setMade, uint32_t hwnd, const char *szRole,
            Fault *pfault, int iLine)
{
    // For the windows of the file setMade is empty, so they cannot refer to a window that a change
    // makes later; changes can.
    if (hwnd == 0 || desktop.mpHwndIndex.count(hwnd) || setMade.count(hwnd))
        return true;
    char sz[96];
    snprintf(sz, sizeof sz, "%s 0x%x is no window of this desktop", szRole, hwnd);
    *pfault = Fault{iLine, sz};
    return false;
}

// A child window, of a top-level window, has no owner and owns nothing; no
// window is owned by a child window.
bool FFamilySound(const SimDesktop &desktop, const SimWindow &window, Fault *pfault, int iLine)
{
    // A handle that is 0 or not in the file counts as no child, so FKnown must have checked the
    // handles first. As a parent may not itself be a child, families of windows are one level
    // deep.
    auto FChild = [&](uint32_t hwnd) {
        auto it = desktop.mpHwndIndex.find(hwnd);
        return it != desktop.mpHwndIndex.end() && desktop.rgwindow[it->second].hwndParent != 0;
    };
    const char *szWhat = nullptr;
    if (window.hwndParent && (window.hwndOwner || (window.hwndPopup && window.hwndPopup != window.hwnd)))
        szWhat = "a child window has a parent, no owner or pop-up";
    else if (FChild(window.hwndParent))
        szWhat = "a parent is a top-level window, not a child window";
    else if (FChild(window.hwndOwner))
        szWhat = "an owner is a top-level window, not a child window";
    if (szWhat)
        *pfault = Fault{iLine, szWhat};
    return szWhat == nullptr;
}

// Finds an owner cycle: every window's owner chain must end at no owner.
bool FOwnersEnd(const SimDesktop &desktop, const std::vector<int> &rgiLine, Fault *pfault)
{
    // Walks up from each window, marking it open on the way and done once its chain is known to
    // end. A walk stops at a done window, so each one is opened once and the work grows with the
    // number of windows, not with the length of the chains.
    enum { stateNew, stateOpen, stateDone };
    std::vector<char> rgstate(desktop.rgwindow.size(), stateNew);
    std::vector<size_t> rgiChain;
    for (size_t iStart = 0; iStart < desktop.rgwindow.size(); iStart++) {
        size_t i = iStart;
        while (rgstate[i] == stateNew) {
            rgstate[i] = stateOpen;
            rgiChain.push_back(i);
            uint32_t hwndOwner = desktop.rgwindow[i].hwndOwner;
            if (hwndOwner == 0)
                break;
            // at() throws for an unknown handle; FDesktopSound has already put the owners of all
            // windows through FKnown.
            i = desktop.mpHwndIndex.at(hwndOwner);
        }
        // A chain that ends also stops on an open window, but on one without an owner. An open
        // window with an owner means that the walk came back to itself: if 1 is owned by 2 and 2
        // by 1, it opens both and returns to 1.
        if (rgstate[i] == stateOpen && desktop.rgwindow[i].hwndOwner != 0) {
            char sz[96];
            snprintf(sz, sizeof sz, "the owners of 0x%x form a cycle", desktop.rgwindow[i].hwnd);
            *pfault = Fault{rgiLine[i], sz};
            return false;
        }
        for (size_t iChain : rgiChain)
            rgstate[iChain] = stateDone;
        rgiChain.clear();
    }
    return true;
}

// Gathers the processes that can be opened: every window that names the
// image of its process must name the same one as the others of that process.
bool FProcessesAgree(SimDesktop &desktop, const std::vector<int> &rgiLine, Fault *pfault)
{
    // A process need not be named by each of its windows. One that no window names stays out of
    // mpPidProcess, which is how it is known as a process that cannot be opened.
    std::unordered_map<uint32_t, size_t> mpPidIndex;  // the first window naming each process
    for (size_t i = 0; i < desktop.rgwindow.size(); i++) {
        const SimWindow &window = desktop.rgwindow[i];
        if (!window.fProcess)
            continue;
        // emplace keeps an entry that is already there, so it->second remains the first window to
        // name the process, and the fault can give that line as well.
        auto [it, fNew] = mpPidIndex.emplace(window.pid, i);
        const SimWindow &windowFirst = desktop.rgwindow[it->second];
        if (!fNew && windowFirst.wsProcess != window.wsProcess) {
            char sz[64];
            snprintf(sz, sizeof sz, "process %u is named ", window.pid);
            *pfault = Fault{rgiLine[i], sz + Shown(BytesOfWide(cpUtf8, window.wsProcess)) + " here but " +
                                            Shown(BytesOfWide(cpUtf8, windowFirst.wsProcess)) + " on line " +
                                            std::to_string(rgiLine[it->second])};
            return false;
        }
        desktop.mpPidProcess.emplace(window.pid, window.wsProcess);
    }
    return true;
}

// The monitors (one of its own where the file gives none) and the virtual
// desktops that the windows and changes name are the desktop's.
bool FPlacesSound(SimDesktop &desktop, const std::vector<int> &rgiLine, const std::vector<int> &rgiLineChange,
                  Fault *pfault)
{
    // Has to come before the checks, so that a window may name \\.\DISPLAY1 in a file without
    // monitor lines. Its work area is the whole monitor.
    if (desktop.rgmonitor.empty()) {
        desktop.rgmonitor.push_back(SimMonitor{u"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true});
    }
    // grfAttr limits the check to what was given. Windows of the file pass both bits, and the
    // tests for an unset or empty field let those without the attribute through; a change passes
    // its own bits.
    auto FPlaceKnown = [&](const SimWindow &window, unsigned grfAttr, int iLine) {
        bool fMonitor = !(grfAttr & attrMonitor) || !window.fMonitorGiven || window.wsMonitor.empty() ||
                        std::any_of(desktop.rgmonitor.begin(), desktop.rgmonitor.end(),
                                    [&](const SimMonitor &m) { return m.wsName == window.wsMonitor; });
        bool fDesktop = !(grfAttr & attrDesktop) || window.sDesktop.empty() || window.sDesktop == "fail" ||
                        std::find(desktop.rgsDesktop.begin(), desktop.rgsDesktop.end(), window.sDesktop) !=
                            desktop.rgsDesktop.end();
        if (!fMonitor || !fDesktop)
            *pfault = Fault{iLine, !fMonitor ? "a window's monitor is one of a 'monitor' line"
                                             : "a window's virtual desktop is one of a 'virtualdesktop' line, or fail"};
        return fMonitor && fDesktop;
    };
    for (size_t i = 0; i < desktop.rgwindow.size(); i++) {
        if (!FPlaceKnown(desktop.rgwindow[i], attrMonitor | attrDesktop, rgiLine[i]))
            return false;
    }
    for (size_t i = 0; i < desktop.rgchange.size(); i++) {
        if (!FPlaceKnown(desktop.rgchange[i].window, desktop.rgchange[i].grfAttr, rgiLineChange[i]))
            return false;
    }
    return true;
}

// Checks what the platform guarantees of the windows once every line is read.
bool FDesktopSound(SimDesktop &desktop, const std::vector<int> &rgiLine,
                   const std::vector<int> &rgiLineChange, Fault *pfault)
{
    const std::unordered_set<uint32_t> setNone;
    // FKnown comes first for each window because the checks of families and owner chains look
    // those handles up. The first fault in this order is the one reported, not always the one on
    // the earliest line.
    for (size_t i = 0; i < desktop.rgwindow.size(); i++) {
        const SimWindow &window = desktop.rgwindow[i];
        if (!FKnown(desktop, setNone, window.hwndOwner, "owner", pfault, rgiLine[i]) ||
            !FKnown(desktop, setNone, window.hwndPopup, "pop-up", pfault, rgiLine[i]) ||
            !FKnown(desktop, setNone, window.hwndParent, "parent", pfault, rgiLine[i]) ||
            !FFamilySound(desktop, window, pfault, rgiLine[i]))
            return false;
    }
    if (!FOwnersEnd(desktop, rgiLine, pfault) || !FProcessesAgree(desktop, rgiLine, pfault) ||
        !FPlacesSound(desktop, rgiLine, rgiLineChange, pfault))
        return false;
    // A separate pass, after FOwnersEnd: FOwnedBy follows owners until they end and would never
    // return on a cycle.
    for (size_t i = 0; i < desktop.rgwindow.size(); i++) {
        SimWindow &window = desktop.rgwindow[i];
        if (window.hwndPopup == 0)
            window.hwndPopup = window.hwnd;
        // Owned at any depth will do: if 3 is owned by 2 and 2 by 1, window 1 may have 3 as its
        // pop-up.
        if (window.hwndPopup != window.hwnd && !FOwnedBy(desktop, window.hwndPopup, window.hwnd)) {
            char sz[128];
            snprintf(sz, sizeof sz, "pop-up 0x%x of 0x%x is neither the window nor owned by it",
                     window.hwndPopup, window.hwnd);
            *pfault = Fault{rgiLine[i], sz};
            return false;
        }
    }
    // A change may name a window that another makes, before or after it.
    std::unordered_set<uint32_t> setMade;
    // Collects the windows made before any change is checked, so that the order of the changes in
    // the file does not matter. insert fails for a handle made a second time, even if it would be
    // destroyed in between.
    for (size_t i = 0; i < desktop.rgchange.size(); i++) {
        const SimChange &change = desktop.rgchange[i];
        if (change.action == actionCreate && (desktop.mpHwndIndex.count(change.hwnd) || !setMade.insert(change.hwnd).second)) {
            char sz[96];
            snprintf(sz, sizeof sz, "window 0x%x is made once, and not as a window of the file", change.hwnd);
            *pfault = Fault{rgiLineChange[i], sz};
            return false;
        }
    }
    // The handles that a change does not use are 0, which FKnown accepts; a "ctrl-c" passes that
    // way.
    for (size_t i = 0; i < desktop.rgchange.size(); i++) {
        const SimChange &change = desktop.rgchange[i];
        if (!FKnown(desktop, setMade, change.hwndCall, "handle", pfault, rgiLineChange[i]) ||
            !FKnown(desktop, setMade, change.hwnd, "window", pfault, rgiLineChange[i]) ||
            !FKnown(desktop, setMade, change.window.hwndOwner, "owner", pfault, rgiLineChange[i]) ||
            !FKnown(desktop, setMade, change.window.hwndPopup, "pop-up", pfault, rgiLineChange[i]))
            return false;
    }
    return true;
}

// Reads one line that is not blank into the desktop.
bool FParseLine(const std::vector<Token> &rgtoken, int iLine, SimDesktop *pdesktop, bool *pfCodePage,
                std::vector<int> *prgiLine, std::vector<int> *prgiLineChange, Fault *pfault)
{
    // A branch either returns true or leaves its message in sWhat and falls through to the end,
    // where the line number is added. First words are matched only without a value, so "window=1"
    // ends in the last branch.
    std::string sWhat;
    const std::string &sFirst = rgtoken[0].sKey;
    if (sFirst == "window" && !rgtoken[0].fValue) {
        SimWindow window;
        unsigned grfAttr = 0;
        if (rgtoken.size() < 2 || rgtoken[1].fValue) {
            sWhat = "'window' needs a handle";
        } else if (FParseHandle(rgtoken[1].sKey, false, &window.hwnd, &sWhat) &&
                   FParseAttributes(rgtoken, 2, &window, &grfAttr, &sWhat)) {
            // The index is the size before the push below, so the two must stay together. On a
            // repeated handle emplace changes nothing and gives the first window, whose line the
            // message names.
            auto [it, fNew] = pdesktop->mpHwndIndex.emplace(window.hwnd, pdesktop->rgwindow.size());
            if (fNew) {
                pdesktop->rgwindow.push_back(window);
                prgiLine->push_back(iLine);
                return true;
            }
            char sz[96];
            snprintf(sz, sizeof sz, "handle 0x%x is given twice (first on line %d)", window.hwnd,
                     (*prgiLine)[it->second]);
            sWhat = sz;
        }
    } else if (sFirst == "codepage" && !rgtoken[0].fValue) {
        uint64_t ul = 0;
        // Strings are converted to text as they are read, so a code page given after a window
        // would leave earlier titles read with another one.
        if (!pdesktop->rgwindow.empty() || !pdesktop->rgchange.empty() || *pfCodePage)
            sWhat = "the code page comes once, before the windows";
        else if (rgtoken.size() != 2 || rgtoken[1].fValue || !FParseUnsigned(rgtoken[1].sKey, UINT32_MAX, &ul) ||
                 !FCodePageSimulated((uint32_t)ul))
            sWhat = "'codepage' needs 1252, 1251 or 65001, the code pages simwm simulates";
        else {
            pdesktop->cp = (uint32_t)ul;
            *pfCodePage = true;
            return true;
        }
    } else if (sFirst == "locale" && !rgtoken[0].fValue) {
        // 84 characters and the ending zero make up Windows' LOCALE_NAME_MAX_LENGTH of 85.
        bool fName = rgtoken.size() == 2 && !rgtoken[1].fValue && !rgtoken[1].sKey.empty() && rgtoken[1].sKey.size() <= 84 &&
                     std::all_of(rgtoken[1].sKey.begin(), rgtoken[1].sKey.end(),
                                 [](char ch) { return isalnum((unsigned char)ch) || ch == '-'; });
        if (fName) {
            // Clearing the whole array first leaves a zero after the name and removes the rest of
            // a longer default.
            std::fill(std::begin(pdesktop->wzUserLocale), std::end(pdesktop->wzUserLocale), u'\0');
            std::copy(rgtoken[1].sKey.begin(), rgtoken[1].sKey.end(), pdesktop->wzUserLocale);
            return true;
        }
        sWhat = "'locale' needs the name of a locale, as tr-TR";
    } else if ((sFirst == "winevents" || sFirst == "clock" || sFirst == "querytime" || sFirst == "destroytime" ||
                sFirst == "foregrounddelay") &&
               !rgtoken[0].fValue) {
        bool fOne = rgtoken.size() == 2 && !rgtoken[1].fValue;
        const std::string sValue = fOne ? rgtoken[1].sKey : "";
        // Each parser runs only for its own word. If the value is missing or bad, all five fall
        // through to the message for that word.
        if ((sFirst == "winevents" && fOne && FParseWinEvents(sValue, &pdesktop->grfWinEvents)) ||
            (sFirst == "clock" && fOne && FParseClock(sValue, &pdesktop->clockStart)) ||
            (sFirst == "querytime" && fOne && FParseMicroseconds(sValue, &pdesktop->usQuery)) ||
            (sFirst == "destroytime" && fOne && FParseMilliseconds(sValue, &pdesktop->msDestroy)) ||
            (sFirst == "foregrounddelay" && fOne && FParseMilliseconds(sValue, &pdesktop->msForegroundDelay)))
            return true;
        sWhat = sFirst == "winevents"   ? "'winevents' needs all, none, or names of events joined with ','"
                : sFirst == "clock"     ? "'clock' needs a local time, YYYY-MM-DDTHH:MM:SS.mmm"
                : sFirst == "querytime" ? "'querytime' needs microseconds, as 15us, no more than 1000000us"
                                        : "'" + sFirst + "' needs milliseconds, as 70ms, no more than 60000ms";
    } else if (sFirst == "monitor" && !rgtoken[0].fValue) {
        SimMonitor monitor;
        bool fName = false, fRect = false, fWork = false, fOk = true;
        // The flags make each attribute count once: a second rect= matches no branch and ends in
        // the last one, which refuses the line. The name stays under 32 characters because
        // Windows' device names hold 32 with the ending zero.
        for (size_t itoken = 1; itoken < rgtoken.size() && fOk; itoken++) {
            const Token &token = rgtoken[itoken];
            if (token.sKey == "name" && token.fValue && !fName && !token.wsValue.empty() && token.wsValue.size() < 32)
                monitor.wsName = token.wsValue, fName = true;
            else if (token.sKey == "rect" && token.fValue && !fRect)
                fOk = fRect = FParseRect(token.sValue, &monitor.rect);
            else if (token.sKey == "work" && token.fValue && !fWork)
                fOk = fWork = FParseRect(token.sValue, &monitor.rectWork);
            else if (token.sKey == "primary" && !token.fValue && !monitor.fPrimary)
                monitor.fPrimary = true;
            else
                fOk = false;
        }
        bool fNew = std::none_of(pdesktop->rgmonitor.begin(), pdesktop->rgmonitor.end(),
                                 [&](const SimMonitor &m) { return m.wsName == monitor.wsName; });
        if (fOk && fName && fRect && fNew) {
            // Without work= the work area is the whole monitor, as on one without a taskbar.
            monitor.rectWork = fWork ? monitor.rectWork : monitor.rect;
            pdesktop->rgmonitor.push_back(monitor);
            return true;
        }
        sWhat = !fNew ? "a monitor's name is given once"
                      : "'monitor' needs name=\"NAME\" (under 32 characters), rect=L,T,R,B and perhaps work=L,T,R,B "
                        "and primary";
    } else if (sFirst == "foreground" && !rgtoken[0].fValue) {
        if (rgtoken.size() == 2 && !rgtoken[1].fValue &&
            FParseHandle(rgtoken[1].sKey, false, &pdesktop->hwndForeground, &sWhat)) {
            // Looked up at once, so the window must stand above this line, unlike owners and
            // pop-ups, which may come later.
            if (pdesktop->mpHwndIndex.count(pdesktop->hwndForeground))
                return true;
            sWhat = "'foreground' names a window given before it";
        }
        // Keeps the more exact message when the handle was bad or unknown, and uses the general
        // one only when nothing was set.
        sWhat = sWhat.empty() ? "'foreground' needs the handle of a window of the file" : sWhat;
    } else if (sFirst == "foregroundlock" && !rgtoken[0].fValue) {
        if (rgtoken.size() == 1) {
            pdesktop->fForegroundLocked = true;
            return true;
        }
        sWhat = "'foregroundlock' stands alone";
    } else if (sFirst == "virtualdesktop" && !rgtoken[0].fValue) {
        bool fCurrent = rgtoken.size() == 3 && rgtoken[2].sKey == "current" && !rgtoken[2].fValue;
        if ((rgtoken.size() == 2 || fCurrent) && !rgtoken[1].fValue && FGuidText(rgtoken[1].sKey) &&
            std::find(pdesktop->rgsDesktop.begin(), pdesktop->rgsDesktop.end(), rgtoken[1].sKey) == pdesktop->rgsDesktop.end()) {
            pdesktop->fVirtualDesktops = true;
            // Taken before the push, when the size is the index that this desktop is about to get.
            // If several lines say current, the last one holds.
            if (fCurrent)
                pdesktop->iDesktopCurrent = pdesktop->rgsDesktop.size();
            pdesktop->rgsDesktop.push_back(rgtoken[1].sKey);
            return true;
        }
        sWhat = "'virtualdesktop' needs a GUID in braces, given once, and perhaps current";
    } else if (sFirst == "virtualdesktopmanager" && !rgtoken[0].fValue) {
        uint32_t hr = 0;
        // FAILED is true where the top bit is set, so 0x80080005 passes, and 0 or another success
        // code is refused.
        if (rgtoken.size() == 2 && !rgtoken[1].fValue && FParseDword(rgtoken[1].sKey, &hr) && FAILED((HRESULT)hr)) {
            pdesktop->hrManager = (HRESULT)hr;
            return true;
        }
        sWhat = "'virtualdesktopmanager' needs the failure that making it gives, as 0x80080005";
    } else if ((sFirst == "at" || sFirst == "before") && !rgtoken[0].fValue) {
        SimChange change;
        if (FParseChange(rgtoken, &change, &sWhat)) {
            // The two vectors grow together, so that change i can be traced to its line in
            // FDesktopSound.
            pdesktop->rgchange.push_back(change);
            prgiLineChange->push_back(iLine);
            return true;
        }
    } else {
        sWhat = "a line starts with 'window', 'at', 'before', 'codepage', 'locale', 'winevents', 'clock', "
                "'querytime', 'destroytime', 'monitor', 'foreground', 'foregroundlock', 'foregrounddelay', 'virtualdesktop' or 'virtualdesktopmanager', not " +
                Shown(sFirst);
    }
    *pfault = Fault{iLine, sWhat};
    return false;
}

}  // namespace

// Gives the position in rgwindow, or SIZE_MAX for no such window. It trusts the indexes: once
// rgwindow gains, loses or moves windows, IndexWindows must run before the next lookup.
size_t IndexOf(const SimDesktop &desktop, uint32_t hwnd)
{
    // The table holds the index plus 1, with 0 for no window. Widening before subtracting makes
    // that 0 wrap to SIZE_MAX; subtracted in 32 bits it would be 0xffffffff, which callers would
    // take for an index where size_t is 64 bits.
    if (!desktop.rgiByHwnd.empty())
        return hwnd < desktop.rgiByHwnd.size() ? (size_t)desktop.rgiByHwnd[hwnd] - 1 : SIZE_MAX;
    auto it = desktop.mpHwndIndex.find(hwnd);
    return it == desktop.mpHwndIndex.end() ? SIZE_MAX : it->second;
}

// Whether hwndOwner is above hwnd in its chain of owners, at any depth. A window does not count as
// its own owner, and an unknown hwnd gives false. The chain must end, as FOwnersEnd ensures for a
// file that was read.
bool FOwnedBy(const SimDesktop &desktop, uint32_t hwnd, uint32_t hwndOwner)
{
    for (size_t i = IndexOf(desktop, hwnd); i != SIZE_MAX;) {
        uint32_t hwndUp = desktop.rgwindow[i].hwndOwner;
        if (hwndUp == 0)
            return false;
        if (hwndUp == hwndOwner)
            return true;
        i = IndexOf(desktop, hwndUp);
    }
    return false;
}

// The pointer goes into rgwindow, so it must not be kept over anything that adds, removes or moves
// windows. It is null for an unknown handle.
SimWindow *PwindowFind(SimDesktop &desktop, uint32_t hwnd)
{
    size_t i = IndexOf(desktop, hwnd);
    return i == SIZE_MAX ? nullptr : &desktop.rgwindow[i];
}

// Handles of generated desktops run from 1 up: a table by handle then finds
// windows without hashing, as fast for a million windows as for ten.
static void IndexByHandle(SimDesktop *pdesktop)
{
    // Cleared first, so that returning early below leaves it empty and IndexOf falls back on
    // mpHwndIndex.
    pdesktop->rgiByHwnd.clear();
    uint32_t hwndMax = 0;
    for (const SimWindow &window : pdesktop->rgwindow)
        hwndMax = std::max(hwndMax, window.hwnd);
    // Keeps the table in proportion to the windows: ten windows get one if their highest handle is
    // at most 4 * 10 + 64 = 104, while a few windows around 0x100000 are left to the hash map
    // rather than given a million entries.
    if (pdesktop->rgwindow.empty() || hwndMax > 4 * pdesktop->rgwindow.size() + 64)
        return;
    pdesktop->rgiByHwnd.assign((size_t)hwndMax + 1, 0);
    for (size_t i = 0; i < pdesktop->rgwindow.size(); i++)
        pdesktop->rgiByHwnd[pdesktop->rgwindow[i].hwnd] = (uint32_t)(i + 1);
}

// Rebuilds both indexes from rgwindow, which is what counts. The map is cleared first so that
// handles of windows no longer there are not found.
void IndexWindows(SimDesktop *pdesktop)
{
    pdesktop->mpHwndIndex.clear();
    for (size_t i = 0; i < pdesktop->rgwindow.size(); i++)
        pdesktop->mpHwndIndex[pdesktop->rgwindow[i].hwnd] = i;
    IndexByHandle(pdesktop);
}

// On failure returns false with "name:line: what" in *psError, and *pdesktop holds what was read
// up to the fault, so it is not to be used. On success *psError is not touched. Empty text is a
// valid desktop with no windows and the default monitor.
bool FParseDesktop(const std::string &sText, const std::string &sName, SimDesktop *pdesktop,
                   std::string *psError)
{
    *pdesktop = SimDesktop();
    std::vector<int> rgiLine, rgiLineChange;
    Fault fault;
    bool fOk = true, fCodePage = false;
    size_t iStart = 0;
    // The last line needs no line feed. The loop stops at the first fault, so later lines cannot
    // replace it.
    for (int iLine = 1; fOk && iStart < sText.size(); iLine++) {
        size_t iEnd = sText.find('\n', iStart);
        if (iEnd == std::string::npos)
            iEnd = sText.size();
        std::string sLine = sText.substr(iStart, iEnd - iStart);
        iStart = iEnd + 1;
        // Takes off the carriage return of a CRLF line end, which would otherwise become part of
        // the last word.
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        // The tokenizer gets pdesktop->cp anew for each line, so a 'codepage' line takes effect
        // from the line after it.
        std::vector<Token> rgtoken;
        std::string sWhat;
        if (sLine.find('\0') != std::string::npos)
            fault = Fault{iLine, "a line cannot hold a zero byte"}, fOk = false;
        else if (!FTokenize(sLine, pdesktop->cp, &rgtoken, &sWhat))
            fault = Fault{iLine, sWhat}, fOk = false;
        else if (!rgtoken.empty())
            fOk = FParseLine(rgtoken, iLine, pdesktop, &fCodePage, &rgiLine, &rgiLineChange, &fault);
    }
    if (fOk)
        fOk = FDesktopSound(*pdesktop, rgiLine, rgiLineChange, &fault);
    // Built last, once all windows are in place. While the table is empty, the checks find windows
    // through mpHwndIndex, which FParseLine fills as it goes.
    if (fOk)
        IndexByHandle(pdesktop);
    if (!fOk)
        *psError = sName + ":" + std::to_string(fault.iLine) + ": " + fault.sWhat;
    return fOk;
}
