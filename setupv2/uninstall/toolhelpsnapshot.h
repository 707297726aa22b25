#pragma once

#include "base/chandle.h"

#include <windows.h>

#include <tlhelp32.h>

// Walks one Toolhelp process snapshot; a failed snapshot walks as empty.
class ToolhelpSnapshot
{
public:
    ToolhelpSnapshot();

    bool firstProcess(PROCESSENTRY32W &entry) const;
    bool nextProcess(PROCESSENTRY32W &entry) const;

private:
    CHandle m_snapshot;
};
