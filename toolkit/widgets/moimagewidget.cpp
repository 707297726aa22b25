#include "toolkit/widgets/moimagewidget.h"

#include "toolkit/core/moanchors.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/moloadimage.h"

MO_IMPLEMENT_CLASS(MoImageWidget, MoWidgetItem, moClassId("IEWT"))
MO_IMPLEMENT_REGISTRAR(MoImageWidget, moClassId("IEWT"))

MoImageWidget::MoImageWidget(MoGraphicsItem *parent) : MoWidgetItem(parent)
{
    setName(MoString(L"imagewidget"));
    MoGraphicsFrameItem *frame = background();
    frame->setStateImages({"mogui:edit_normal.png", "mogui:edit_hover.png",
                           "mogui:edit_pressdown.png", "mogui:edit_focus.png",
                           "mogui:edit_disable.png"});
    frame->setMargins(MoMargins(6, 6, 6, 6));
}

void MoImageWidget::setImage(const MoUrl &url)
{
    if (!m_image) {
        m_image = new MoGraphicsPixmapItem(this);
        m_image->setName(MoString(L"image"));
        m_image->anchors()->setMargins(2);
        m_image->anchors()->setCenterIn(this);
    }
    m_image->setImage(loadImage(url));
    const MoAnchors *a = m_image->anchors();
    setBoundingRect(MoRectF(0, 0, m_image->width() + a->leftMargin() + a->rightMargin(),
                            m_image->height() + a->topMargin() + a->bottomMargin()));
}
