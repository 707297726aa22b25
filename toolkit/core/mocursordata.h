#pragma once

#include <windows.h>

// Shape numbers of the toolkit's cursors; 24 and 25 stand for no cursor at all.
using MoCursorShape = int;

// The system cursor of a shape: LoadImageW of the standard cursor, shared, never destroyed.
HCURSOR systemCursorForShape(MoCursorShape shape);

// The shared record of one shape. The handle is a shared system cursor: deleting the
// record only forgets it. Counted by hand through MoCursorManager.
class MoCursorData
{
public:
    // Count 0; the system cursor is loaded unless the shape has none.
    explicit MoCursorData(MoCursorShape shape);
    MoCursorData(const MoCursorData &) = delete;
    MoCursorData &operator=(const MoCursorData &) = delete;

    static bool hasCursor(MoCursorShape shape) { return shape != 24 && shape != 25; }

    MoCursorShape shape() const { return m_shape; }
    HCURSOR handle() const { return m_handle; }
    void addRef() { ++m_count; }
    // True when the last reference went.
    bool release() { return --m_count == 0; }
    int count() const { return m_count; }

private:
    int m_count = 0;
    MoCursorShape m_shape;
    HCURSOR m_handle = nullptr;
};
