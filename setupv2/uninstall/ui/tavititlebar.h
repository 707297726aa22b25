#pragma once

#include "base/mostring.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"

class MoGraphicsSimpleTextItem;
class MoPushButton;

// The uninstaller windows' title strip: 34 pixels across the top of the window item with
// the title on the left and the close button on the right. It drags the window.
class TaviTitleBar : public MoGraphicsMarginsPixmapItem
{
public:
    static constexpr int kHeight = 34;

    TaviTitleBar(MoGraphicsItem *window, const MoString &title);

    MoGraphicsSimpleTextItem *titleText() const { return m_title; }
    MoPushButton *closeButton() const { return m_close; }

private:
    MoGraphicsSimpleTextItem *m_title = nullptr;
    MoPushButton *m_close = nullptr;
};
