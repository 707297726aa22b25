#pragma once

#include <objbase.h>

// COM on the calling thread (a single-threaded apartment) for the object's lifetime; only
// a successful initialisation is undone.
class CComScope
{
public:
    CComScope() noexcept : m_result(CoInitialize(nullptr)) {}
    ~CComScope()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    CComScope(const CComScope &) = delete;
    CComScope &operator=(const CComScope &) = delete;

    bool isInitialized() const noexcept { return SUCCEEDED(m_result); }
    HRESULT result() const noexcept { return m_result; }

private:
    HRESULT m_result;
};
