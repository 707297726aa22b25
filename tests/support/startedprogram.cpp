#include "tests/support/startedprogram.h"

#include "tests/support/helperprocess.h"

#include <gtest/gtest.h>

StartedProgram::StartedProgram(const std::wstring &program, const std::wstring &arguments)
    : m_process(startHelper(program, arguments))
{
    if (!started())
        ADD_FAILURE() << "cannot start the program, error " << GetLastError();
}

StartedProgram::~StartedProgram()
{
    if (!isRunning())
        return;
    TerminateProcess(handle(), 99);
    WaitForSingleObject(handle(), 60000);
}

bool StartedProgram::isRunning() const
{
    return started() && WaitForSingleObject(handle(), 0) == WAIT_TIMEOUT;
}

bool StartedProgram::waitEnd(DWORD ms) const
{
    return started() && WaitForSingleObject(handle(), ms) == WAIT_OBJECT_0;
}

DWORD StartedProgram::exitCode() const
{
    DWORD code = STILL_ACTIVE;
    if (started())
        GetExitCodeProcess(handle(), &code);
    return code;
}
