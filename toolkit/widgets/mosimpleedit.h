#pragma once

#include "base/mostring.h"
#include "toolkit/widgets/mowidgetitem.h"

class MoGraphicsEditText;
class MoTextDocument;

// Single-line text entry: the edit-box state images around a scrolling text item that
// owns the document. Takes the focus by click and by Tab; keys, characters, the mouse and
// the clipboard are handled by its MoSimpleEditEventHandler, and every inserted or removed
// character reaches the edit as a MoTextEditEvent.
class MoSimpleEdit : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoSimpleEdit)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoSimpleEdit(MoGraphicsItem *parent = nullptr);

    // The child named "text", 2 pixels inside the edit.
    MoGraphicsEditText *textItem() const { return m_text; }
    MoTextDocument *document() const;

    MoString text() const;
    // Replaces the text character by character (listeners see each one), puts the cursor
    // at the end and repaints.
    void setText(const MoString &text);

private:
    MoGraphicsEditText *m_text;
};
