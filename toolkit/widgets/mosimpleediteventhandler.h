#pragma once

#include "base/mostring.h"
#include "toolkit/widgets/mowidgeteventhandler.h"

class MoMouseEvent;
class MoSimpleEdit;

// The edit's handler: keys, characters and the mouse move the cursor, select and change
// the document; the caret is kept visible by scrolling the text and blinks while the edit
// has the focus.
class MoSimpleEditEventHandler : public MoWidgetEventHandler
{
    MO_DECLARE_CLASS(MoSimpleEditEventHandler)
    MO_DECLARE_REGISTRAR()

public:
    // Invalidation bits of the layout engine; every change of the text invalidates all.
    enum { AllBits = 7 };

    explicit MoSimpleEditEventHandler(MoSimpleEdit *edit = nullptr,
                                      MoGraphicsFrameItem *frame = nullptr);

    void mouseDownEvent(MoMouseDownEvent *event) override;
    void mouseUpEvent(MoMouseUpEvent *event) override;
    void mouseMoveEvent(MoMouseMoveEvent *event) override;
    void mouseDbClickEvent(MoMouseDbClickEvent *event) override;
    void mouseClickedEvent(MoMouseClickedEvent *event) override;
    void keyDownEvent(MoKeyDownEvent *event) override;
    void charEvent(MoCharEvent *event) override;
    void focusInEvent(MoFocusInEvent *event) override;
    void focusOutEvent(MoFocusOutEvent *event) override;

    // Scrolls the text so that the caret lies inside the text item.
    virtual void ensureCursorVisible();

    // Removes the selected characters one by one and collapses at the selection's start.
    void deleteSelection();
    // Empty for an empty selection.
    MoString selectedText() const;

private:
    void copy();
    bool cut();
    void paste();
    // The character under the event's position.
    int hitTest(const MoMouseEvent *event) const;
    // After any change: invalidate, repaint, show the caret at once, keep it visible.
    void update(int mask);

    MoSimpleEdit *m_edit;
    bool m_selecting = false;
    bool m_doubleClicked = false;
};
