#include "toolkit/widgets/mosimpleedit.h"

#include "toolkit/core/moanchors.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/widgets/moediteventlistener.h"
#include "toolkit/widgets/mographicsedittext.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mosimpleediteventhandler.h"
#include "toolkit/widgets/motextdocument.h"
#include "toolkit/widgets/motextlayoutengine.h"

MO_IMPLEMENT_CLASS(MoSimpleEdit, MoWidgetItem, moClassId("SEIT"))
MO_IMPLEMENT_REGISTRAR(MoSimpleEdit, moClassId("SEIT"))

MoSimpleEdit::MoSimpleEdit(MoGraphicsItem *parent) : MoWidgetItem(parent)
{
    setName(MoString(L"SimpleEdit"));
    setBoundingRect(MoRectF(0, 0, 102, 23));
    setFocusPolicy(StrongFocus);
    MoGraphicsFrameItem *frame = background();
    frame->setStateImages({"mogui:edit_normal.png", "mogui:edit_hover.png",
                           "mogui:edit_pressdown.png", "mogui:edit_focus.png",
                           "mogui:edit_disable.png"});
    frame->setMargins(MoMargins(6, 6, 6, 6));

    m_text = new MoGraphicsEditText(this);
    m_text->setName(MoString(L"text"));
    m_text->anchors()->setFill(this);
    m_text->anchors()->setMargins(2);
    m_text->layoutEngine()->setReferenceRect(m_text->boundingRect());
    document()->addListener(new MoEditEventListener(document(), this));
    setEventHandler(new MoSimpleEditEventHandler(this, frame));
}

MoTextDocument *MoSimpleEdit::document() const
{
    return m_text->document();
}

MoString MoSimpleEdit::text() const
{
    return document()->toPlainText();
}

void MoSimpleEdit::setText(const MoString &text)
{
    // The windows hear of every character and may delete the edit meanwhile.
    const MoWeakPointer alive(this);
    MoTextDocument *doc = document();
    doc->clear();
    if (alive.isValid())
        doc->appendText(text);
    if (!alive.isValid())
        return;
    doc->cursor().moveToEnd();
    doc->anchor().moveToEnd();
    update();
}
