#pragma once

#include <string>

// Small files for the tests. A failure to write fails the running test.

// Writes the bytes, creating the missing parent folders.
void writeFile(const std::wstring &path, const std::string &bytes);
// The file's bytes; "<missing>" when it cannot be opened (shared for reading and writing).
std::string readFile(const std::wstring &path);
// The same into bytes; false when the file cannot be opened or read whole.
bool readFile(const std::wstring &path, std::string *bytes);
bool pathExists(const std::wstring &path);
// Waits until the path exists (a marker another process writes), at most timeoutMs; true
// when it does.
bool waitForFile(const std::wstring &path, unsigned long timeoutMs = 60000);
