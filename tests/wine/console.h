// The console check: switchwhy.exe and switchlist.exe on a console of the
// test's own, read back from its screen buffer.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Shows the windows' table and report on a new console and checks what its
// screen holds: each window's row shows its title as the table must (the
// characters, with what could spoof a line escaped), titles start in the
// header's column, and the report's line of "Café «€»" shows those
// characters, and the title wzActingTitle (a window the caller made, not
// among rghwnd) is shown escaped in both, nothing of it acting on the
// console. Then switchwhy.exe --watch, stopped by Ctrl+C once it has
// listed the windows, must exit 0 with each line whole. Under Wine, whose
// console keeps a character a cell however wide, rows with wide characters
// before their title are not lined up. Faults go to Fault().
// A title of escape sequences, a bell and a backspace.
extern const wchar_t wzActingTitle[];

bool FCheckConsole(const std::vector<HWND> &rghwnd, const std::string &sSwitchlist, const std::string &sSwitchwhy,
                   bool fWine);
