#pragma once

#include "base/chandle.h"
#include "base/fileutils.h"
#include "tests/support/startedprogram.h"
#include "tests/support/testpaths.h"

#include <windows.h>

#include <memory>
#include <string>

// The stand-in companion program (helper_kelotavi) copied to folder\KeloTavi.exe and
// started there; ready once its main frame exists.
class RunningKelo
{
public:
    RunningKelo(const std::wstring &folder, bool stubborn)
        : m_readyName(L"kt_kelo_ready_" + std::to_wstring(GetCurrentProcessId()) + L"_"
                      + std::to_wstring(++s_counter)),
          m_ready(CreateEventW(nullptr, TRUE, FALSE, m_readyName.c_str()))
    {
        createDirectoryChain(folder);
        const std::wstring program = folder + L"KeloTavi.exe";
        CopyFileW(besideTest(L"helper_kelotavi.exe").c_str(), program.c_str(), FALSE);
        m_process.reset(new StartedProgram(
            program, (stubborn ? L"-stubborn -ready " : L"-ready ") + m_readyName));
        m_isReady = m_process->started() && WaitForSingleObject(m_ready.get(), 120000) == WAIT_OBJECT_0;
    }
    bool isReady() const { return m_isReady; }
    StartedProgram &process() { return *m_process; }

private:
    static inline int s_counter = 0;
    std::wstring m_readyName;
    CHandle m_ready;
    std::unique_ptr<StartedProgram> m_process;
    bool m_isReady = false;
};
