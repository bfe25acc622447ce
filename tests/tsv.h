// Reads what switchwhy writes: --tsv, a header line, then rows of 26
// tab-separated fields with tab, CR, LF, backslash and other bytes escaped
// (line ends may be LF or, from Windows, CR LF); and its aligned table.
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

// The line of the output that starts with the handle, without its line end.
std::string LineOf(const std::string &sOut, const std::string &sHwnd);

// The cell of a line of the table in the column that the header names, as
// the header places it, without the blanks that pad it.
std::string CellOfTableLine(const std::string &sTable, const std::string &sLine, const std::string &sColumn);

// The field of a --tsv row, still escaped, in the column that the header
// names.
std::string FieldOfTsvRow(const std::string &sTsv, const std::string &sRow, const std::string &sColumn);
