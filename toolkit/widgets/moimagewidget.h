#pragma once

#include "base/mourl.h"
#include "toolkit/widgets/mowidgetitem.h"

class MoGraphicsPixmapItem;

// A framed picture; the widget fits itself around the picture.
class MoImageWidget : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoImageWidget)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoImageWidget(MoGraphicsItem *parent = nullptr);

    void setImage(const MoUrl &url);
    MoGraphicsPixmapItem *imageItem() const { return m_image; }

private:
    MoGraphicsPixmapItem *m_image = nullptr;
};
