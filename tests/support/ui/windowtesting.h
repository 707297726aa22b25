#pragma once

// What the window tests share: the message pump that waits for an outcome, a counted
// payload that senders allocate for their messages, and a plain filled item.
#include "tests/support/polling.h"
#include "toolkit/core/mocolor.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mopainter.h"

#include <windows.h>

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
