// What simwm's files share about the desktop they serve.
#pragma once

// What the first call of a process does, whatever it asks: on Windows a
// write to a closed pipe fails instead of ending the process.
void EnsureProcessStarted();

// Loads the desktop that the environment names, once, before the first
// call about it of a program that no test has given a desktop.
void EnsureStarted();

// Whether a test set the desktop, rather than a program run as itself.
bool FSetByTest();

// Standard output and error as a desktop set by a test starts: no consoles.
void ResetConsole();
