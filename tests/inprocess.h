// The program run inside a test process, against simwm's desktop as it
// stands; the build compiles census.cpp with its main renamed for this.
#pragma once

#include <string>

int SwitchlistMain();

// Runs the program with its standard output caught in memory; what it wrote.
std::string RunSwitchlistMain(int *pstatus);
