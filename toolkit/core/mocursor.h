#pragma once

#include "toolkit/core/mocursordata.h"
#include "toolkit/core/morttiobject.h"

// A counted reference to the shared record of one cursor shape.
class MoCursor : public MoRttiObject
{
    MO_DECLARE_CLASS(MoCursor)
    MO_DECLARE_REGISTRAR()

public:
    MoCursor() = default;
    explicit MoCursor(MoCursorShape shape);
    ~MoCursor() override;

    MoCursorData *data() const { return m_data; }

private:
    MoCursorData *m_data = nullptr;
};

// Shows the shape's cursor (no change on screen for the shapes without one).
void setCursorShape(MoCursorShape shape);
// Saves the current cursor; popCursor shows the last saved one again.
void pushCursor();
void popCursor();
