// Reads what switchwhy --tsv writes: a header line, then rows of twelve
// tab-separated fields with tab, CR, LF, backslash and other bytes escaped;
// line ends may be LF or, from Windows, CR LF.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The header line of --tsv, without its line end.
extern const char szSwitchwhyTsvHeader[];

// The fields of a line, as its tabs separate them, still escaped.
std::vector<std::string> TsvFields(const std::string &sLine);

// The rows after the header, each field unescaped; false with *psError when
// the text is not a well-formed table of its columns.
bool FParseSwitchwhyTsv(const std::string &sTsv, std::vector<std::vector<std::string>> *prgrow,
                        std::string *psError);

// A handle as the hwnd, entry and owner columns write it.
std::string HwndField(HWND hwnd);

// The report that switchlist prints of the desktop these rows describe: the
// count line, then "POSITION: TITLE" for each listed row, each line ended by
// szEol. False, with *psError, when a row's position is not its line in that
// report, or a row that is not listed has one.
bool FReportOfRows(const std::vector<std::vector<std::string>> &rgrow, const char *szEol, std::string *psReport,
                   std::string *psError);
