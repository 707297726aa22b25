#pragma once

#include <windows.h>

// Sole owner of one Win32 handle, closed by Closer::close. Win32 reports a failed open
// either as null or as INVALID_HANDLE_VALUE depending on the call, so both count as
// empty. Movable, not copyable.
template <typename Closer>
class CHandleT
{
public:
    CHandleT() noexcept = default;
    explicit CHandleT(HANDLE handle) noexcept : m_handle(handle) {}
    ~CHandleT() { reset(); }
    CHandleT(CHandleT &&other) noexcept : m_handle(other.release()) {}
    CHandleT &operator=(CHandleT &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    CHandleT(const CHandleT &) = delete;
    CHandleT &operator=(const CHandleT &) = delete;

    bool isValid() const noexcept { return isValidHandle(m_handle); }
    explicit operator bool() const noexcept { return isValid(); }
    HANDLE get() const noexcept { return m_handle; }

    // Gives up ownership without closing.
    HANDLE release() noexcept
    {
        const HANDLE handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    // Closes the owned handle (if any) and takes `handle`.
    void reset(HANDLE handle = nullptr) noexcept
    {
        if (handle == m_handle)
            return;
        if (isValid())
            Closer::close(m_handle);
        m_handle = handle;
    }

    static bool isValidHandle(HANDLE handle) noexcept
    {
        return handle && handle != INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle = nullptr;
};

struct CCloseHandleCloser
{
    static void close(HANDLE handle) { ::CloseHandle(handle); }
};

struct CFindCloseCloser
{
    static void close(HANDLE handle) { ::FindClose(handle); }
};

// Kernel objects: files, processes, threads, events, tokens, snapshots.
using CHandle = CHandleT<CCloseHandleCloser>;
// FindFirstFileW searches.
using CFindHandle = CHandleT<CFindCloseCloser>;
