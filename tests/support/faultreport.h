#pragma once

// Faults in a test program, made visible the way a debugger would show them.

// From now on a fault ends the process with the fault's code, saying where on the standard
// output, instead of starting the debugger.
void reportFaultsAndExit();

// From now on the faults that something catches before the filter above sees them (Wine, like
// 64-bit Windows, swallows exceptions in window procedures it calls back from the system, such
// as WM_SIZE during SetWindowPos) are counted when they happen, first chance. Only accesses
// through a freed-memory pattern count (a block filled with 0xDD or 0xDB bytes, or a
// non-canonical address, reported as all ones): Wine's own probes of readable memory fault too.
// The first few are written to the standard output.
void countFreedMemoryFaults();
// The faults counted so far.
long freedMemoryFaults();
