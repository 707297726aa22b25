#pragma once

#include <string>

// "setup.ini" in the product's application-data folder: 8-bit key=value lines ending in
// CR LF, no sections. Keys are whole: a key matches only a line that starts with the key
// and "=".

// "<roaming app data>\marlo\kelotavi\setup.ini"; "" when the folder cannot be named.
std::wstring setupIniPath();

// The stored machine id, "" when absent.
std::string readMacId();
std::string readMacId(const std::wstring &iniPath);

// Stores key=value: a new key is appended, an existing one has its value replaced (the
// file is then written as UTF-8). The new content goes to a temporary file that then
// replaces the original, so an interrupted write never loses the stored values. False
// when the file cannot be written (its folder is not created here).
bool setIniValue(const std::string &key, const std::string &value);
bool setIniValue(const std::wstring &iniPath, const std::string &key, const std::string &value);
