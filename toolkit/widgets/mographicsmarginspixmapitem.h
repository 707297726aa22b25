#pragma once

#include "base/momargins.h"
#include "base/mourl.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/moimage.h"

// A nine-patch image: corners 1:1, edges stretched along, the centre stretched both ways
// (or left out). Used for state images, shadows, backgrounds and bars.
class MoGraphicsMarginsPixmapItem : public MoGraphicsItem
{
    MO_DECLARE_CLASS(MoGraphicsMarginsPixmapItem)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoGraphicsMarginsPixmapItem(MoGraphicsItem *parent = nullptr);

    const MoImage &image() const { return m_image; }
    // The item takes the image's size.
    void setImage(const MoImage &image);
    void setImageUrl(const MoUrl &url);
    const MoMargins &margins() const { return m_margins; }
    void setMargins(const MoMargins &margins);
    bool drawsCenter() const { return m_drawCenter; }
    void setDrawCenter(bool on) { m_drawCenter = on; }

    void paint(MoPainter *painter, const void *option) override;

private:
    MoMargins m_margins;
    MoImage m_image;
    bool m_drawCenter = true;
};
