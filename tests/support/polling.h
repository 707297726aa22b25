#pragma once

#include <windows.h>

#include <functional>

// The bounds below only guard against a hang: each wait ends as soon as its outcome is there,
// and none is a measure of speed.

// The one generous bound on an awaited outcome, for every wait of the tests.
constexpr DWORD kOutcomeTimeoutMs = 60000;

// Asks done every few milliseconds until it says yes, at most timeoutMs, for something another
// process or thread does; its last answer.
bool waitUntil(const std::function<bool()> &done, DWORD timeoutMs = kOutcomeTimeoutMs);

// Dispatches what this thread's queue holds now, turning key messages into characters as a
// message loop does.
void dispatchQueuedMessages();

// Dispatches this thread's messages until done says yes, at most timeoutMs; its last answer.
bool pumpUntil(const std::function<bool()> &done, DWORD timeoutMs = kOutcomeTimeoutMs);

// Dispatches every message posted to this thread before the call (a marker posted behind them
// comes back after them) and what the queue then holds; whether the marker came back.
bool dispatchPostedMessages(DWORD timeoutMs = kOutcomeTimeoutMs);
