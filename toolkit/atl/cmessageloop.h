#pragma once

#include <windows.h>

// The thread's message loop: runs until WM_QUIT and returns its code. Idle handlers
// and message filters are left out: nothing in the programs installs any.
class CMessageLoop
{
public:
    int Run();
};
