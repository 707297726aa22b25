#pragma once

#include <windows.h>

// A Win32 critical section owned for the object's lifetime, and its scoped lock.
class CCriticalSection
{
public:
    CCriticalSection() { InitializeCriticalSection(&m_cs); }
    ~CCriticalSection() { DeleteCriticalSection(&m_cs); }
    CCriticalSection(const CCriticalSection &) = delete;
    CCriticalSection &operator=(const CCriticalSection &) = delete;

    void lock() { EnterCriticalSection(&m_cs); }
    void unlock() { LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION m_cs;
};

class CCriticalSectionLocker
{
public:
    explicit CCriticalSectionLocker(CCriticalSection &cs) : m_cs(cs) { m_cs.lock(); }
    ~CCriticalSectionLocker() { m_cs.unlock(); }
    CCriticalSectionLocker(const CCriticalSectionLocker &) = delete;
    CCriticalSectionLocker &operator=(const CCriticalSectionLocker &) = delete;

private:
    CCriticalSection &m_cs;
};
