#pragma once

#include <windows.h>

// Sole owner of one Win32 handle, closed by Closer::close. Win32 reports a failed open
// either as null or as INVALID_HANDLE_VALUE depending on the call, so both count as
// empty. Movable, not copyable.
template <typename Closer, typename Handle = HANDLE>
class CHandleT
{
public:
    CHandleT() noexcept = default;
    explicit CHandleT(Handle handle) noexcept : m_handle(handle) {}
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
    Handle get() const noexcept { return m_handle; }

    // Gives up ownership without closing.
    Handle release() noexcept
    {
        const Handle handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    // Closes the owned handle (if any) and takes `handle`.
    void reset(Handle handle = nullptr) noexcept
    {
        if (handle == m_handle)
            return;
        if (isValid())
            Closer::close(m_handle);
        m_handle = handle;
    }

    // Closes the owned handle (if any) and gives the address for a call that opens one
    // into an out parameter: RegOpenKeyExW(root, path, 0, KEY_READ, key.receive()).
    Handle *receive() noexcept
    {
        reset();
        return &m_handle;
    }

    static bool isValidHandle(Handle handle) noexcept
    {
        return handle && handle != reinterpret_cast<Handle>(INVALID_HANDLE_VALUE);
    }

private:
    Handle m_handle = nullptr;
};

struct CCloseHandleCloser
{
    static void close(HANDLE handle) { ::CloseHandle(handle); }
};

struct CFindCloseCloser
{
    static void close(HANDLE handle) { ::FindClose(handle); }
};

struct CRegCloseKeyCloser
{
    static void close(HKEY key) { ::RegCloseKey(key); }
};

struct CFreeLibraryCloser
{
    static void close(HMODULE module) { ::FreeLibrary(module); }
};

struct CGlobalFreeCloser
{
    static void close(HGLOBAL block) { ::GlobalFree(block); }
};

struct CDeleteObjectCloser
{
    static void close(HGDIOBJ object) { ::DeleteObject(object); }
};

struct CDeleteDCCloser
{
    static void close(HDC dc) { ::DeleteDC(dc); }
};

// Kernel objects: files, processes, threads, events, tokens, snapshots.
using CHandle = CHandleT<CCloseHandleCloser>;
// FindFirstFileW searches.
using CFindHandle = CHandleT<CFindCloseCloser>;
// Registry keys opened or created by the caller (never a predefined root such as
// HKEY_CURRENT_USER).
using CRegKey = CHandleT<CRegCloseKeyCloser, HKEY>;
// Modules loaded with LoadLibrary.
using CModule = CHandleT<CFreeLibraryCloser, HMODULE>;
// Blocks from GlobalAlloc, until a call that takes them over succeeds (then release()).
using CGlobalMemory = CHandleT<CGlobalFreeCloser, HGLOBAL>;
// GDI objects made by the caller: regions, bitmaps, fonts.
using CRegion = CHandleT<CDeleteObjectCloser, HRGN>;
using CBitmap = CHandleT<CDeleteObjectCloser, HBITMAP>;
using CFont = CHandleT<CDeleteObjectCloser, HFONT>;
// Memory device contexts made with CreateCompatibleDC.
using CMemoryDC = CHandleT<CDeleteDCCloser, HDC>;

// The device context of a window (or of the screen, for a null window), released with it.
class CWindowDC
{
public:
    explicit CWindowDC(HWND window) noexcept : m_window(window), m_dc(::GetDC(window)) {}
    ~CWindowDC()
    {
        if (m_dc)
            ::ReleaseDC(m_window, m_dc);
    }
    CWindowDC(const CWindowDC &) = delete;
    CWindowDC &operator=(const CWindowDC &) = delete;

    explicit operator bool() const noexcept { return m_dc != nullptr; }
    HDC get() const noexcept { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};
