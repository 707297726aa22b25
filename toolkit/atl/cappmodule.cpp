#include "toolkit/atl/cappmodule.h"

HRESULT CAppModule::Init(void *, HINSTANCE instance, const GUID *)
{
    CCriticalSectionLocker locker(m_lock);
    m_instance = instance;
    m_mainThreadId = ::GetCurrentThreadId();
    m_loops = std::make_unique<std::map<DWORD, CMessageLoop *>>();
    return S_OK;
}

void CAppModule::Term()
{
    CCriticalSectionLocker locker(m_lock);
    m_loops.reset();
    m_instance = nullptr;
}

BOOL CAppModule::AddMessageLoop(CMessageLoop *loop)
{
    CCriticalSectionLocker locker(m_lock);
    if (!m_loops)
        return FALSE;
    return m_loops->emplace(::GetCurrentThreadId(), loop).second ? TRUE : FALSE;
}

BOOL CAppModule::RemoveMessageLoop()
{
    CCriticalSectionLocker locker(m_lock);
    if (!m_loops)
        return FALSE;
    return m_loops->erase(::GetCurrentThreadId()) ? TRUE : FALSE;
}

CMessageLoop *CAppModule::GetMessageLoop(DWORD threadId) const
{
    CCriticalSectionLocker locker(m_lock);
    if (!m_loops)
        return nullptr;
    const auto it = m_loops->find(threadId);
    return it == m_loops->end() ? nullptr : it->second;
}

CAppModule &appModule()
{
    static CAppModule module;
    return module;
}
