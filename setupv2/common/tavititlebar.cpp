#include "setupv2/common/tavititlebar.h"

#include "toolkit/core/moanchors.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/mopushbutton.h"

using TaviSetupStyle::pin;

TaviTitleBar::TaviTitleBar(MoGraphicsItem *window, const MoString &title, const Look &look)
    : MoGraphicsMarginsPixmapItem(window)
{
    if (look.picture)
        setImageUrl(MoUrl(look.picture));
    setMargins(look.patch);
    setHeight(kHeight);
    pin(this, window, MoAnchorLine::Top, MoAnchorLine::Top, 0);
    pin(this, window, MoAnchorLine::Left, MoAnchorLine::Left, 0);
    pin(this, window, MoAnchorLine::Right, MoAnchorLine::Right, 0);

    m_title = TaviSetupStyle::text(this, title, 12, TaviSetupStyle::kGreyText);
    pin(m_title, this, MoAnchorLine::Top, MoAnchorLine::Top, look.titleTop);
    pin(m_title, this, MoAnchorLine::Left, MoAnchorLine::Left, 10);

    // The strip spans the window, so its top-right corner is the window's.
    MoGraphicsItem *closeParent = look.closeOnWindow ? window : this;
    m_close = new MoPushButton(closeParent);
    TaviSetupStyle::setButtonImages(m_close, look.close);
    pin(m_close, closeParent, MoAnchorLine::Top, MoAnchorLine::Top, look.closeTop);
    pin(m_close, closeParent, MoAnchorLine::Right, MoAnchorLine::Right, look.closeRight);
}
