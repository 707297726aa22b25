#pragma once

#include "base/ccriticalsection.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/core/motrackable.h"

#include <windows.h>

#include <memory>
#include <new>
#include <utility>

// One window as the target of messages posted from any thread, with their payloads freed
// on every path: the receiver takes them; a post without a window, or one that fails,
// frees them at once; retire() discards what is still queued when the window goes away,
// and no post reaches the window after that. On a toolkit window the release is also the
// window's deleter of these messages: it frees what no receiver accepts.
class TaviMessageTarget : public MoTrackable
{
public:
    // Frees the payloads that a message of its kind carries.
    using Release = MoMessageDataDeleter;

    // The messages firstMessage to lastMessage are the ones posted through this target.
    TaviMessageTarget(UINT firstMessage, UINT lastMessage, Release release)
        : m_firstMessage(firstMessage), m_lastMessage(lastMessage), m_release(release)
    {
    }
    TaviMessageTarget(const TaviMessageTarget &) = delete;
    TaviMessageTarget &operator=(const TaviMessageTarget &) = delete;

    // Points at the window from now on; a toolkit window attached before no longer retires
    // the target when it goes.
    void attach(HWND window);
    // Points at the toolkit window's native window, hands the window the release of the
    // target's messages and retires when that is destroyed (its handle still valid then); a
    // window without one leaves the target as it was.
    void attach(MoWindow *window);
    // On the window's thread, while the window still exists. The number discarded.
    int retire();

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
    void windowDestroyed();
    // Stops hearing the end of the toolkit window attached before, if any.
    void detachToolkitWindow();

    // The toolkit window whose end retires the target; the GUI thread's only.
    MoWeakPointer m_toolkitWindow;
    CCriticalSection m_lock;
    HWND m_window = nullptr;
    const UINT m_firstMessage;
    const UINT m_lastMessage;
    const Release m_release;
};

// The receiver's side of a payload: it owns the object from now on.
template <typename T>
std::unique_ptr<T> takePayload(UINT_PTR value)
{
    return std::unique_ptr<T>(reinterpret_cast<T *>(value));
}

// Null instead of ending the process when memory runs out: receivers cope with a null payload.
template <typename T, typename... Args>
std::unique_ptr<T> newPayload(Args &&...args)
{
    return std::unique_ptr<T>(new (std::nothrow) T(std::forward<Args>(args)...));
}
