// Reads what switchwhy writes.
#include "tsv.h"

#include <ctype.h>
#include <stdint.h>
#include <stdio.h>

namespace {

// Undoes the escapes of a --tsv field: \t \r \n \\ and \xHH.
bool FUnescape(const std::string &sField, std::string *ps)
{
    // The index is moved by hand past what an escape takes, and the loop's own step passes its
    // last character. Text before a bad escape is already in *ps when this returns false.
    for (size_t i = 0; i < sField.size(); i++) {
        char ch = sField[i];
        if (ch != '\\') {
            ps->push_back(ch);
            continue;
        }
        if (++i == sField.size())
            return false;
        switch (sField[i]) {
        case 't': ps->push_back('\t'); break;
        case 'r': ps->push_back('\r'); break;
        case 'n': ps->push_back('\n'); break;
        case '\\': ps->push_back('\\'); break;
        case 'x': {
            // Both digits must exist and be hex before std::stoi sees them, since it throws on
            // text it can't convert. In "\x4", i is 1 and the size 3, so 1 + 2 >= 3 refuses it;
            // "\x41" has size 4 and gives byte 65.
            if (i + 2 >= sField.size() || !isxdigit((unsigned char)sField[i + 1]) ||
                !isxdigit((unsigned char)sField[i + 2]))
                return false;
            ps->push_back((char)std::stoi(sField.substr(i + 1, 2), nullptr, 16));
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

}  // namespace

// The parser compares the header with this text exactly and takes the field count from it, while
// FReportOfRows reads hwnd, position, why and title by index (0, 1, 2, 9), so a column put before
// title moves those indexes.
const char szSwitchwhyTsvHeader[] =
    "hwnd\tposition\twhy\tentry\towner\tcloaked\tpid\tprocess\tclass\ttitle\ttaskbar\tcloaked_by\tleft\ttop\tright\t"
    "bottom\tshow\tmonitor\tforeground\tdesktop\ton_current_desktop\trestore_left\trestore_top\trestore_right\t"
    "restore_bottom\trestore_monitor";

std::vector<std::string> TsvFields(const std::string &sLine)
{
    // Starting with one empty field makes n tabs give n + 1 fields: an empty line is one empty
    // field, and "a\t" is "a" and "".
    std::vector<std::string> rgs(1);
    for (char ch : sLine) {
        if (ch == '\t')
            rgs.emplace_back();
        else
            rgs.back().push_back(ch);
    }
    return rgs;
}

bool FParseSwitchwhyTsv(const std::string &sTsv, std::vector<std::vector<std::string>> *prgrow, std::string *psError)
{
    std::vector<std::string> rgsLine;
    for (size_t iStart = 0; iStart < sTsv.size();) {
        size_t iEnd = sTsv.find('\n', iStart);
        if (iEnd == std::string::npos) {
            *psError = "the last line has no end";
            return false;
        }
        rgsLine.push_back(sTsv.substr(iStart, iEnd - iStart));
        // Only one CR is dropped, the one of a CR LF line end; a CR inside a field is written as
        // an escape.
        if (!rgsLine.back().empty() && rgsLine.back().back() == '\r')
            rgsLine.back().pop_back();
        iStart = iEnd + 1;
    }
    if (rgsLine.empty() || rgsLine[0] != szSwitchwhyTsvHeader) {
        *psError = "no header line";
        return false;
    }
    const size_t cField = TsvFields(szSwitchwhyTsvHeader).size();
    for (size_t iLine = 1; iLine < rgsLine.size(); iLine++) {
        const std::string &sLine = rgsLine[iLine];
        std::vector<std::string> row = TsvFields(sLine);
        if (row.size() != cField) {
            *psError = "a line of " + std::to_string(row.size()) + " fields: " + sLine;
            return false;
        }
        // Unescaping waits until the line is split, so an escaped tab can't be taken for a
        // separator. Rows are appended as they pass, so those before a bad line stay in *prgrow on
        // failure.
        for (std::string &sField : row) {
            std::string s;
            if (!FUnescape(sField, &s)) {
                *psError = "a bad escape in: " + sLine;
                return false;
            }
            sField = s;
        }
        prgrow->push_back(row);
    }
    return true;
}

std::string HwndField(HWND hwnd)
{
    char sz[32];
    // Eight digits are the least written, so handle 0x10 becomes "0x00000010".
    snprintf(sz, sizeof sz, "0x%08lx", (unsigned long)(uintptr_t)hwnd);
    return sz;
}

bool FReportOfRows(const std::vector<std::vector<std::string>> &rgrow, const char *szEol, std::string *psReport,
                   std::string *psError)
{
    std::string sLines;
    int cListed = 0;
    for (const std::vector<std::string> &row : rgrow) {
        bool fListed = row[2] == "listed";
        // The count so far is the position a listed row must have: the third listed one must say
        // "2". Rows need at least ten fields, already unescaped.
        if (row[1] != (fListed ? std::to_string(cListed) : "")) {
            *psError = "row " + row[0] + " has position '" + row[1] + "'";
            return false;
        }
        if (fListed)
            sLines += std::to_string(cListed++) + ": " + row[9] + szEol;
    }
    *psReport = "cWindows: " + std::to_string(cListed) + szEol + sLines;
    return true;
}

std::string LineOf(const std::string &sOut, const std::string &sHwnd)
{
    // The line break in the search ties the handle to a line's start, so the first line, the
    // header, is never matched.
    size_t i = sOut.find("\n" + sHwnd);
    // Without a later line break the length comes out huge, and substr stops at the end of the
    // text.
    return i == std::string::npos ? "" : sOut.substr(i + 1, sOut.find('\n', i + 1) - i - 1);
}

std::string CellOfTableLine(const std::string &sTable, const std::string &sLine, const std::string &sColumn)
{
    std::string sHeader = sTable.substr(0, sTable.find('\n'));
    // The blank put before the header shifts it by one, so the index of the blank found is that of
    // the name in sHeader itself. Blanks on both sides match whole names only.
    size_t iStart = (" " + sHeader + " ").find(" " + sColumn + " ");
    if (iStart == std::string::npos)
        return "(no such column)";
    // No line of the table ends in blanks: one that ends before the column
    // has that cell and those after it empty.
    if (iStart >= sLine.size())
        return "";
    size_t iEnd = sHeader.find_first_not_of(' ', iStart + sColumn.size());
    std::string s = sLine.substr(iStart, iEnd == std::string::npos ? std::string::npos : iEnd - iStart);
    // The last column has no next name to bound it and is returned untrimmed. For a cell of blanks
    // alone, find_last_not_of gives npos, and npos + 1 wraps to 0, leaving "".
    return iEnd == std::string::npos ? s : s.substr(0, s.find_last_not_of(' ') + 1);
}

std::string FieldOfTsvRow(const std::string &sTsv, const std::string &sRow, const std::string &sColumn)
{
    std::vector<std::string> rgsHeader = TsvFields(sTsv.substr(0, sTsv.find('\n'))), rgsRow = TsvFields(sRow);
    size_t i = 0;
    // An unknown column leaves i at the header's field count, which is past the end of a row with
    // as many fields.
    while (i < rgsHeader.size() && rgsHeader[i] != sColumn)
        i++;
    return i < rgsRow.size() ? rgsRow[i] : "(no such field)";
}
