#include "toolkit/widgets/moclipboard.h"

#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "base/moglobalstatic.h"
#include "base/motextcodec.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>

namespace {

MoGlobalStatic<MoClipboard> s_clipboard;

// The clipboard held open for one operation.
class ClipboardSession
{
public:
    explicit ClipboardSession(HWND owner) : m_open(::OpenClipboard(owner) != FALSE) { }
    ~ClipboardSession()
    {
        if (m_open)
            ::CloseClipboard();
    }
    ClipboardSession(const ClipboardSession &) = delete;
    ClipboardSession &operator=(const ClipboardSession &) = delete;

    bool isOpen() const { return m_open; }

private:
    bool m_open;
};

// Global memory locked for as long as the object lives.
class GlobalLockGuard
{
public:
    explicit GlobalLockGuard(HGLOBAL memory)
        : m_memory(memory), m_data(memory ? ::GlobalLock(memory) : nullptr)
    {
    }
    ~GlobalLockGuard()
    {
        if (m_data)
            ::GlobalUnlock(m_memory);
    }
    GlobalLockGuard(const GlobalLockGuard &) = delete;
    GlobalLockGuard &operator=(const GlobalLockGuard &) = delete;

    void *data() const { return m_data; }

private:
    HGLOBAL m_memory;
    void *m_data;
};

} // namespace

MoClipboard::MoClipboard()
{
    m_window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    if (!m_window) {
        writeLog(L"MoClipboard, CreateWindowExW failed, error %u.", ::GetLastError());
        return;
    }
    ::SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(m_window, GWLP_WNDPROC,
                        reinterpret_cast<LONG_PTR>(&MoClipboard::windowProc));
    m_nextViewer = ::SetClipboardViewer(m_window);
}

MoClipboard::~MoClipboard()
{
    if (!m_window)
        return;
    ::ChangeClipboardChain(m_window, m_nextViewer);
    ::SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    ::DestroyWindow(m_window);
}

MoClipboard *MoClipboard::instance()
{
    return s_clipboard.instance();
}

LRESULT CALLBACK MoClipboard::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MoClipboard *self = reinterpret_cast<MoClipboard *>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
        switch (message) {
        case WM_CHANGECBCHAIN:
            if (reinterpret_cast<HWND>(wParam) == self->m_nextViewer)
                self->m_nextViewer = reinterpret_cast<HWND>(lParam);
            else if (self->m_nextViewer)
                ::SendMessageW(self->m_nextViewer, message, wParam, lParam);
            break;
        case WM_DRAWCLIPBOARD:
            if (self->m_nextViewer)
                ::SendMessageW(self->m_nextViewer, message, wParam, lParam);
            break;
        default: break;
        }
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

MoString MoClipboard::textFromData(UINT format, const void *data, size_t size)
{
    if (!data)
        return MoString();
    size = std::min<size_t>(size, INT_MAX);
    if (format == CF_UNICODETEXT) {
        const wchar_t *units = static_cast<const wchar_t *>(data);
        return MoString(units, static_cast<int>(wcsnlen(units, size / sizeof(wchar_t))));
    }
    const char *bytes = static_cast<const char *>(data);
    return MoTextCodec(MoTextCodec::Ansi).toUnicode(bytes, static_cast<int>(strnlen(bytes, size)));
}

int MoClipboard::text(MoString *out) const
{
    ClipboardSession session(m_window);
    if (!session.isOpen())
        return 1;
    UINT format = 0;
    if (::IsClipboardFormatAvailable(CF_UNICODETEXT))
        format = CF_UNICODETEXT;
    else if (::IsClipboardFormatAvailable(CF_TEXT))
        format = CF_TEXT;
    else
        return 1;
    const HGLOBAL memory = static_cast<HGLOBAL>(::GetClipboardData(format));
    const GlobalLockGuard lock(memory);
    if (!lock.data()) {
        writeLog(L"MoClipboard::text, the clipboard's text of format %u cannot be read, error %u.",
                 format, ::GetLastError());
        return 1;
    }
    *out = textFromData(format, lock.data(), ::GlobalSize(memory));
    return 0;
}

int MoClipboard::setText(const MoString &text) const
{
    ClipboardSession session(m_window);
    if (!session.isOpen()) {
        writeLog(L"MoClipboard::setText, OpenClipboard failed, error %u.", ::GetLastError());
        return 1;
    }
    ::EmptyClipboard();
    if (text.isEmpty())
        return 0;
    const size_t bytes = (static_cast<size_t>(text.size()) + 1) * sizeof(wchar_t);
    CGlobalMemory memory(::GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory) {
        writeLog(L"MoClipboard::setText, GlobalAlloc of %u bytes failed.",
                 static_cast<unsigned>(bytes));
        return 1;
    }
    {
        const GlobalLockGuard lock(memory.get());
        if (!lock.data())
            return 1;
        memcpy(lock.data(), text.utf16(), bytes - sizeof(wchar_t));
        static_cast<wchar_t *>(lock.data())[text.size()] = L'\0';
    }
    if (!::SetClipboardData(CF_UNICODETEXT, memory.get())) {
        writeLog(L"MoClipboard::setText, SetClipboardData failed, error %u.", ::GetLastError());
        return 1;
    }
    // The clipboard owns the block now.
    memory.release();
    return 0;
}

MoString clipboardText(int mode)
{
    MoString text;
    if (mode == 0) {
        if (const MoClipboard *clipboard = MoClipboard::instance())
            clipboard->text(&text);
    }
    return text;
}

bool setClipboardText(const MoString &text, int mode)
{
    if (mode != 0)
        return false;
    const MoClipboard *clipboard = MoClipboard::instance();
    return clipboard && clipboard->setText(text) == 0;
}
