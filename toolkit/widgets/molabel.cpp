#include "toolkit/widgets/molabel.h"

#include "toolkit/core/moanchors.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/widgets/mographicssimpletextitem.h"

MO_IMPLEMENT_CLASS(MoLabel, MoWidgetItem, moClassId("LAEL"))
MO_IMPLEMENT_REGISTRAR(MoLabel, moClassId("LAEL"))

MoLabel::MoLabel(MoGraphicsItem *parent) : MoWidgetItem(parent)
{
    setFlag(ItemIsFocusable | ItemAcceptsHover | ItemStopsClickFocus | ItemStopsMouseSearch, false);
    setFocusPolicy(NoFocus);
    setAcceptedMouseButtons(
        MoMouseEvent::LeftButton | MoMouseEvent::RightButton | MoMouseEvent::MiddleButton, false);
    setName(MoString(L"label"));
    m_text = new MoGraphicsSimpleTextItem(this);
    m_text->setName(MoString(L"text"));
    m_text->anchors()->setCenterIn(this);
}

void MoLabel::setText(const MoString &text)
{
    m_text->setText(text);
    setBoundingRect(MoRectF(0, 0, m_text->width() + m_margins.left() + m_margins.right(),
                            m_text->height() + m_margins.top() + m_margins.bottom()));
}
