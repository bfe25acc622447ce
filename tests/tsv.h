// Reads what switchwhy --tsv writes: a header line, then rows of ten
// tab-separated fields with tab, CR, LF, backslash and other bytes escaped;
// line ends may be LF or, from Windows, CR LF.
#pragma once

#include <string>
#include <vector>

// The rows after the header, each field unescaped; false with *psError when
// the text is not a well-formed table of ten columns.
bool FParseSwitchwhyTsv(const std::string &sTsv, std::vector<std::vector<std::string>> *prgrow,
                        std::string *psError);
