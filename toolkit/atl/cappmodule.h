#pragma once

#include "base/ccriticalsection.h"

#include <windows.h>

#include <map>
#include <memory>

class CMessageLoop;

// The program's module: its instance handle, its main thread and the message loop
// running on each thread.
class CAppModule
{
public:
    CAppModule() = default;
    CAppModule(const CAppModule &) = delete;
    CAppModule &operator=(const CAppModule &) = delete;

    HRESULT Init(void *objectMap, HINSTANCE instance, const GUID *libId = nullptr);
    void Term();

    BOOL AddMessageLoop(CMessageLoop *loop);
    BOOL RemoveMessageLoop();
    CMessageLoop *GetMessageLoop(DWORD threadId = ::GetCurrentThreadId()) const;

    HINSTANCE GetModuleInstance() const { return m_instance; }
    DWORD mainThreadId() const { return m_mainThreadId; }

private:
    HINSTANCE m_instance = nullptr;
    DWORD m_mainThreadId = 0;
    mutable CCriticalSection m_lock;
    std::unique_ptr<std::map<DWORD, CMessageLoop *>> m_loops;
};

// The one module object of the process.
CAppModule &appModule();
