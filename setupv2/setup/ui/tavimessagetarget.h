#pragma once

#include "base/ccriticalsection.h"

#include <windows.h>

#include <memory>

// One window as the target of messages posted from any thread, with their payloads freed
// on every path: the receiver takes them; a post without a window, or one that fails,
// frees them at once; retire() discards what is still queued when the window goes away,
// and no post reaches the window after that.
class TaviMessageTarget
{
public:
    using Release = void (*)(UINT message, WPARAM wParam, LPARAM lParam);

    explicit TaviMessageTarget(Release release) : m_release(release) {}
    TaviMessageTarget(const TaviMessageTarget &) = delete;
    TaviMessageTarget &operator=(const TaviMessageTarget &) = delete;

    void attach(HWND window);
    // On the window's thread, while the window still exists. The number discarded.
    int retire();
    HWND window();

    bool post(UINT message, WPARAM wParam = 0);

    template <typename W, typename L = char>
    bool post(UINT message, std::unique_ptr<W> wPayload, std::unique_ptr<L> lPayload = nullptr)
    {
        CCriticalSectionLocker locker(m_lock);
        if (!m_window || !PostMessageW(m_window, message, reinterpret_cast<WPARAM>(wPayload.get()),
                                       reinterpret_cast<LPARAM>(lPayload.get())))
            return false;
        wPayload.release();
        lPayload.release();
        return true;
    }

private:
    CCriticalSection m_lock;
    HWND m_window = nullptr;
    Release m_release;
};
