#include "toolkit/widgets/moaccessibleframewindow.h"

#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/moframewindow.h"

MoAccessibleFrameWindow::MoAccessibleFrameWindow(MoFrameWindow *window) : MoAccessibleWidget(window, ClientRole)
{
}

MoVector<MoGraphicsItem *> MoAccessibleFrameWindow::children() const
{
    MoVector<MoGraphicsItem *> list;
    const auto *window = moCast<MoFrameWindow>(item());
    if (!window)
        return list;
    if (window->background())
        appendChildrenOf(window->background(), list);
    appendChildrenOf(window, list);
    if (window->popupLayer())
        appendChildrenOf(window->popupLayer(), list);
    return list;
}
