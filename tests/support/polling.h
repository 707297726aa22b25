#pragma once

#include <windows.h>

#include <functional>

// Asks done every few milliseconds until it says yes, at most timeoutMs (a generous bound
// for something another process or thread does, never a measure of speed); its last answer.
bool waitUntil(const std::function<bool()> &done, DWORD timeoutMs = 60000);
