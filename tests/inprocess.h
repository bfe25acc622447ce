// The programs run inside a test process, against simwm's desktop as it
// stands; the build compiles each with its main renamed for this.
#pragma once

#include <string>
#include <vector>

int SwitchlistMain();
int SwitchwhyMain(int argc, char **argv);

// Runs switchlist with its standard output caught in memory; what it wrote.
std::string RunSwitchlistMain(int *pstatus);

// Runs switchwhy with the given arguments, its standard output caught in
// memory; what it wrote. With psErr, standard error is caught there too.
std::string RunSwitchwhyMain(const std::vector<std::string> &rgsArg, int *pstatus, std::string *psErr = nullptr);
