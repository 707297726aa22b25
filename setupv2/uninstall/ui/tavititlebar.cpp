#include "setupv2/uninstall/ui/tavititlebar.h"

#include "setupv2/uninstall/ui/taviwindowstyle.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/mopushbutton.h"

TaviTitleBar::TaviTitleBar(MoGraphicsItem *window, const MoString &title)
    : MoGraphicsMarginsPixmapItem(window)
{
    setImageUrl(MoUrl("uninstall:title_bg.png"));
    setMargins(MoMargins(0, 0, 0, 0));
    setHeight(kHeight);
    anchors()->setTop(MoAnchorLine(window, MoAnchorLine::Top));
    anchors()->setLeft(MoAnchorLine(window, MoAnchorLine::Left));
    anchors()->setRight(MoAnchorLine(window, MoAnchorLine::Right));

    m_title = createUninstallText(this, title, MoColor(120, 120, 120));
    m_title->anchors()->setTop(MoAnchorLine(this, MoAnchorLine::Top));
    m_title->anchors()->setLeft(MoAnchorLine(this, MoAnchorLine::Left));
    m_title->anchors()->setTopMargin(8);
    m_title->anchors()->setLeftMargin(10);

    // The strip spans the window, so its top-right corner is the window's.
    m_close = new MoPushButton(this);
    m_close->setBackgroundImage(MoUrl("uninstall:normal_close.png"));
    m_close->setStateImage(MoGraphicsFrameItem::Hover, MoUrl("uninstall:hover_close.png"));
    m_close->setStateImage(MoGraphicsFrameItem::Pressed, MoUrl("uninstall:press_close.png"));
    m_close->anchors()->setTop(MoAnchorLine(this, MoAnchorLine::Top));
    m_close->anchors()->setRight(MoAnchorLine(this, MoAnchorLine::Right));
    m_close->anchors()->setTopMargin(2);
    m_close->anchors()->setRightMargin(5);
}
