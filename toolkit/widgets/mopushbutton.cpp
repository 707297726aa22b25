#include "toolkit/widgets/mopushbutton.h"

#include "toolkit/core/moanchors.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moloadimage.h"

MO_IMPLEMENT_CLASS(MoPushButton, MoWidgetItem, moClassId("PBTN"))
MO_IMPLEMENT_REGISTRAR(MoPushButton, moClassId("PBTN"))

MoPushButton::MoPushButton(MoGraphicsItem *parent) : MoWidgetItem(parent)
{
    setName(MoString(L"pushButton"));
    background()->setMargins(MoMargins(3, 3, 3, 3));
    background()->setStateImages(
        {"mogui:btn_4word_normal.png", "mogui:btn_4word_hover.png", "mogui:btn_4word_pushed.png"});
    setBackgroundImage(MoUrl("mogui:btn_4word_normal.png"));
    m_content = new MoGraphicsItem(this);
    m_content->anchors()->setFill(this);
    setHorizontalLayout(true);
    eventHandler()->addEventHook(MoMouseDownEvent::staticClassInfo(), &MoPushButton::onMouseDown);
    eventHandler()->addEventHook(MoMouseUpEvent::staticClassInfo(), &MoPushButton::onMouseUp);
}

void MoPushButton::setStateImage(MoGraphicsFrameItem::State state, const MoUrl &url)
{
    background()->setStateImage(state, url);
}

void MoPushButton::setBackgroundImage(const MoUrl &url)
{
    const MoImage image = loadImage(url);
    const MoSize size = image.size();
    setBoundingRect(MoRectF(0, 0, size.width(), size.height()));
    background()->setStateImage(MoGraphicsFrameItem::Normal, image);
}

void MoPushButton::setIcon(const MoUrl &url)
{
    if (!m_icon) {
        m_icon = new MoGraphicsPixmapItem(m_content);
        m_icon->setName(MoString(L"icon"));
        m_icon->hide();
        applyLayout();
    }
    m_icon->setImage(loadImage(url));
    m_icon->show();
}

void MoPushButton::setText(const MoString &text)
{
    if (!m_text) {
        m_text = new MoGraphicsSimpleTextItem(m_content);
        m_text->setName(MoString(L"text"));
        m_text->hide();
        applyLayout();
    }
    m_text->setText(text);
    m_text->show();
}

void MoPushButton::setHorizontalLayout(bool horizontal)
{
    m_horizontal = horizontal;
    applyLayout();
}

void MoPushButton::applyLayout()
{
    using Line = MoAnchorLine;
    if (m_icon) {
        m_icon->removeAnchors();
        MoAnchors *a = m_icon->anchors();
        if (m_horizontal) {
            a->setLeft(Line(m_content, Line::Left));
            a->setVerticalCenter(Line(m_content, Line::VCenter));
        } else {
            a->setTop(Line(m_content, Line::Top));
            a->setHorizontalCenter(Line(m_content, Line::HCenter));
        }
    }
    if (m_text) {
        m_text->removeAnchors();
        MoAnchors *a = m_text->anchors();
        if (m_horizontal) {
            a->setLeft(m_icon ? Line(m_icon, Line::Right) : Line(m_content, Line::Left));
            a->setVerticalCenter(Line(m_content, Line::VCenter));
        } else {
            a->setTop(m_icon ? Line(m_icon, Line::Bottom) : Line(m_content, Line::Top));
            a->setHorizontalCenter(Line(m_content, Line::HCenter));
        }
    }
}

void MoPushButton::setTextOnlyLayout()
{
    delete m_icon;
    m_icon = nullptr;
    if (!m_text) {
        m_text = new MoGraphicsSimpleTextItem(m_content);
        m_text->setName(MoString(L"text"));
        m_text->hide();
    }
    m_text->removeAnchors();
    m_text->anchors()->setCenterIn(m_content);
}

void MoPushButton::setPartMargins(double iconMargin, double textMargin, double textRightMargin)
{
    if (!m_icon || !m_text)
        return;
    if (m_horizontal) {
        m_icon->anchors()->setLeftMargin(iconMargin);
        m_text->anchors()->setLeftMargin(textMargin);
    } else {
        m_icon->anchors()->setTopMargin(iconMargin);
        m_text->anchors()->setTopMargin(textMargin);
    }
    m_text->anchors()->setRightMargin(textRightMargin);
}

void MoPushButton::adjustSize()
{
    if (!m_icon || !m_text)
        return;
    const MoAnchors *iconAnchors = m_icon->anchors();
    const MoAnchors *textAnchors = m_text->anchors();
    if (m_horizontal)
        setWidth(m_text->width() + m_icon->width() + textAnchors->leftMargin()
                 + iconAnchors->leftMargin() + textAnchors->rightMargin());
    else
        setHeight(m_text->height() + m_icon->height() + textAnchors->topMargin()
                  + iconAnchors->topMargin() + textAnchors->bottomMargin());
}

void MoPushButton::setContentOffset(const MoPointF &d)
{
    MoAnchors *a = m_content->anchors();
    a->setLeftMargin(d.x());
    a->setRightMargin(-d.x());
    a->setTopMargin(d.y());
    a->setBottomMargin(-d.y());
}

void MoPushButton::pressContent(bool down)
{
    setContentOffset(down ? m_pressedOffset : MoPointF(0, 0));
}

void MoPushButton::onMouseDown(MoGraphicsItem *button, MoEvent *)
{
    if (MoPushButton *self = moCast<MoPushButton>(button))
        self->pressContent(true);
}

void MoPushButton::onMouseUp(MoGraphicsItem *button, MoEvent *)
{
    if (MoPushButton *self = moCast<MoPushButton>(button))
        self->pressContent(false);
}
