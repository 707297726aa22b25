#include "toolkit/widgets/moframehittest.h"

namespace {

bool inside(const MoPoint &p, int left, int top, int right, int bottom)
{
    return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
}

} // namespace

int frameHitTest(HWND window, const MoSize &size, const MoPoint &p, const MoMargins &border,
                 int captionHeight)
{
    if (window && ::IsZoomed(window))
        return HTCLIENT;
    const int w = size.width(), h = size.height();
    const int l = border.left(), t = border.top(), r = border.right(), b = border.bottom();
    if (captionHeight > 0 && inside(p, l, t, w - r - 1, t + captionHeight - 1))
        return HTCAPTION;
    if (l > 0) {
        if (inside(p, 0, 0, l - 1, t - 1))
            return HTTOPLEFT;
        if (inside(p, 0, t, l - 1, h - b - 1))
            return HTLEFT;
    }
    if (r > 0) {
        if (inside(p, w - r, 0, w - 1, t - 1))
            return HTTOPRIGHT;
        if (inside(p, w - r, t, w - 1, h - b - 1))
            return HTRIGHT;
    }
    if (t > 0 && inside(p, l, 0, w - r - 1, t - 1))
        return HTTOP;
    if (b > 0) {
        if (inside(p, 0, h - b, l - 1, h - 1))
            return HTBOTTOMLEFT;
        // Larger than the corner, up and to the left, so that it reaches into the content.
        if (inside(p, w - r - 10, h - b - 10, w - 1, h - 1))
            return HTBOTTOMRIGHT;
        if (inside(p, l, h - b, w - r - 1, h - 1))
            return HTBOTTOM;
    }
    return HTCLIENT;
}

MoWidgetItem::DragMode dragAreaAt(const MoGraphicsItem *item)
{
    for (; item; item = item->parentItem()) {
        const MoWidgetItem *widget = moCast<MoWidgetItem>(item);
        if (widget
            && (widget->dragMode() == MoWidgetItem::ClientArea
                || widget->dragMode() == MoWidgetItem::CaptionArea))
            return widget->dragMode();
    }
    return MoWidgetItem::ClientArea;
}
