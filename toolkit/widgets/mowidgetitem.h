#pragma once

#include "toolkit/core/mographicsitem.h"

class MoEventSignalDispatch;
class MoGraphicsFrameItem;

// Base of every widget: a focusable, hoverable item whose background frame item shows one
// image per interaction state. The drag mode tells the frame window's hit test whether
// a press here drags the window.
class MoWidgetItem : public MoGraphicsItem
{
    MO_DECLARE_CLASS(MoWidgetItem)
    MO_DECLARE_REGISTRAR()

public:
    enum DragMode { ClientArea = 0, CaptionArea = 1, Transparent = 2 };

    explicit MoWidgetItem(MoGraphicsItem *parent = nullptr);

    DragMode dragMode() const { return m_dragMode; }
    void setDragMode(DragMode mode) { m_dragMode = mode; }
    // Owned child named "background", filling the widget.
    MoGraphicsFrameItem *background() const { return m_background; }

    void registerClassProperties() override { registerProperties(); }
    static void registerProperties();

    // The table through which windows hear of the widget's clicks and changes, made on
    // first use; null when the item's handler is not a widget handler.
    virtual MoEventSignalDispatch *eventSignalDispatch();

private:
    DragMode m_dragMode = ClientArea;
    MoGraphicsFrameItem *m_background = nullptr;
};
