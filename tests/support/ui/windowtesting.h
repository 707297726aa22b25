#pragma once

// What the window tests share: a message pump that waits for an outcome, a counted
// payload that senders allocate for their messages, and a plain filled item.
#include "toolkit/core/mocolor.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mopainter.h"

#include <windows.h>

#include <functional>

// Dispatches this thread's messages until done() or the time is up (a generous bound,
// never a wait for its own sake); whether done() holds in the end.
inline bool pumpUntil(DWORD ms, const std::function<bool()> &done)
{
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return done();
}

// An object a sender allocates for a message (passed as lParam); the live ones are counted.
struct Payload
{
    Payload() { ++alive(); }
    ~Payload() { --alive(); }
    static int &alive()
    {
        static int count = 0;
        return count;
    }
    static void release(UINT, WPARAM, LPARAM lParam) { delete reinterpret_cast<Payload *>(lParam); }
};

// A rectangle filled with one colour.
class FillItem : public MoGraphicsItem
{
public:
    FillItem(const MoRectF &geometry, const MoColor &color) : m_color(color) { setGeometry(geometry); }
    void paint(MoPainter *painter, const void *) override { painter->fillRect(boundingRect(), m_color); }

private:
    MoColor m_color;
};
