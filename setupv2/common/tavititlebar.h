#pragma once

#include "base/momargins.h"
#include "base/mostring.h"
#include "setupv2/common/tavisetupstyle.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"

class MoGraphicsSimpleTextItem;
class MoPushButton;

// A dialog window's title strip: 34 pixels across the top of the window item with the title
// on the left and the close button at the top-right corner. It drags the window.
class TaviTitleBar : public MoGraphicsMarginsPixmapItem
{
public:
    static constexpr int kHeight = 34;

    // Where the programs' strips differ.
    struct Look
    {
        const char *picture; // nullptr: the window's content shows through
        MoMargins patch;
        double titleTop;
        TaviSetupStyle::ButtonImages close;
        double closeTop;
        double closeRight;
        // The close button is the window's child rather than the strip's.
        bool closeOnWindow;
    };

    TaviTitleBar(MoGraphicsItem *window, const MoString &title, const Look &look);

    MoGraphicsSimpleTextItem *titleText() const { return m_title; }
    MoPushButton *closeButton() const { return m_close; }

private:
    MoGraphicsSimpleTextItem *m_title = nullptr;
    MoPushButton *m_close = nullptr;
};
