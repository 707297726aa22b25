#pragma once

#include <string>

// Starts a program with the given command line (used as it stands, so a program that
// expects its own name first does not get it). With wait, waits up to 10 s for it.
// True when the process was started.
bool runExeFile(const std::wstring &program, const std::wstring &commandLine, bool wait);
