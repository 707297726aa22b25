#include "toolkit/widgets/motextlayoutengine.h"

#include "base/moglobal.h"
#include "toolkit/core/mofontmetrics.h"
#include "toolkit/widgets/mocharformat.h"
#include "toolkit/widgets/motextdocument.h"

#include <algorithm>
#include <cmath>

MO_IMPLEMENT_CLASS(MoTextLayoutEngine, MoRttiObject, moClassId("TLEE"))
MO_IMPLEMENT_REGISTRAR(MoTextLayoutEngine, moClassId("TLEE"))

namespace {

MoSizeF measureRange(const MoTextDocument &document, int run, int end)
{
    const MoCharFormat *format = document.charRunFormat(run);
    if (!format)
        return MoSizeF(0, 0);
    return format->measure(document.textRange(document.charRunStart(run), end));
}

} // namespace

void MoTextLayoutEngine::invalidate(int mask)
{
    m_state &= ~(mask & 7);
}

bool MoTextLayoutEngine::selectionRects(const MoTextDocument &document, const MoRectF &rect,
                                        MoVector<MoRectF> *rects) const
{
    if (document.cursor().position() == document.anchor().position())
        return false;
    MoPointF cursorTop, cursorBottom, anchorTop, anchorBottom;
    caretLine(document, rect, document.cursor(), &cursorTop, &cursorBottom);
    const bool result = caretLine(document, rect, document.anchor(), &anchorTop, &anchorBottom);
    const bool cursorLeft = cursorTop.x() < anchorTop.x();
    const MoPointF &leftTop = cursorLeft ? cursorTop : anchorTop;
    const MoPointF &rightTop = cursorLeft ? anchorTop : cursorTop;
    const MoPointF &rightBottom = cursorLeft ? anchorBottom : cursorBottom;
    rects->append(MoRectF(leftTop.x(), leftTop.y(), rightTop.x() - leftTop.x() + 1,
                          rightBottom.y() - rightTop.y() + 1));
    return result;
}

bool MoTextLayoutEngine::cursorLine(const MoTextDocument &document, const MoRectF &rect,
                                    MoPointF *top, MoPointF *bottom) const
{
    return caretLine(document, rect, document.cursor(), top, bottom);
}

bool MoTextLayoutEngine::layout(const MoTextDocument &document, const MoRectF &rect,
                                MoVector<MoString> *strings, MoVector<MoRectF> *rects,
                                MoVector<MoCharFormat *> *formats) const
{
    if (document.length() == 0)
        return true;
    double penX = rect.x();
    double penY = rect.y();
    bool produced = false;
    for (int run = 0; run < document.charRunCount(); ++run) {
        const int end = document.charRunEnd(run);
        const MoSizeF size = measureRange(document, run, end);
        strings->append(document.textRange(document.charRunStart(run), end));
        rects->append(MoRectF(penX, penY, size.width(), size.height()));
        formats->append(document.charRunFormat(run));
        produced = true;
        penX += size.width();
        if (penX > rect.width()) {
            penY += size.height();
            penX = rect.x();
        }
    }
    return produced;
}

// A prefix's width grows with its length, so the first prefix that reaches x is searched
// for between two measured prefixes, the next one tried where the widths put x: a few
// measurements in one font made for the run, even in a full field of 65,537 characters.
// Where that does not halve the range (widths far from even), the next try halves it.
int MoTextLayoutEngine::hitTest(const MoTextDocument &document, const MoPointF &origin,
                                double x) const
{
    const double needed = x - origin.x() + 2; // about the width of the prefix that reaches x
    for (int run = 0; run < document.charRunCount(); ++run) {
        const MoCharFormat *format = document.charRunFormat(run);
        const int start = document.charRunStart(run);
        const MoString text = document.textRange(start, document.charRunEnd(run));
        if (!format || text.isEmpty())
            continue;
        const MoFontMetrics metrics(format->font());
        const auto widthOf
            = [&](int length) { return metrics.boundingRect(text.utf16(), length).width(); };
        const auto reaches = [&](double width) { return origin.x() + width - 2 >= x; };
        int high = text.size(); // a prefix that reaches x
        double highWidth = widthOf(high);
        if (!reaches(highWidth))
            continue;
        int low = 0; // a prefix short of it
        double lowWidth = 0;
        bool halve = false;
        while (high - low > 1) {
            int next = low + (high - low) / 2;
            if (!halve && highWidth > lowWidth) {
                const double share = (needed - lowWidth) / (highWidth - lowWidth);
                next = std::min(
                    std::max(low + static_cast<int>(std::ceil(share * (high - low))), low + 1),
                    high - 1);
            }
            const int range = high - low;
            const double width = widthOf(next);
            if (reaches(width)) {
                high = next;
                highWidth = width;
            } else {
                low = next;
                lowWidth = width;
            }
            halve = !halve && 2 * (high - low) > range;
        }
        return start + high - 1;
    }
    return document.length();
}

bool MoTextLayoutEngine::boundingRect(const MoTextDocument &document, const MoRectF &rect,
                                      MoRectF *bounds) const
{
    MoVector<MoString> strings;
    MoVector<MoRectF> rects;
    MoVector<MoCharFormat *> formats;
    layout(document, rect, &strings, &rects, &formats);
    *bounds = m_reference;
    for (const MoRectF &fragment : rects)
        *bounds |= fragment;
    return !rects.isEmpty();
}

bool MoTextLayoutEngine::caretLine(const MoTextDocument &document, const MoRectF &rect,
                                   const MoTextCursor &cursor, MoPointF *top,
                                   MoPointF *bottom) const
{
    *top = MoPointF(moRound(rect.x()), moRound(rect.y()));
    *bottom = MoPointF(moRound(rect.x()), moRound(rect.y() + rect.height()));
    const int position = cursor.position();
    if (document.length() == 0 || position == 0) {
        *top = MoPointF(top->x() + 1, top->y());
        *bottom = MoPointF(bottom->x() + 1, bottom->y());
        return true;
    }
    double penX = rect.x();
    double penY = rect.y();
    for (int run = 0; run < document.charRunCount(); ++run) {
        const int end = std::min(position, document.charRunEnd(run));
        const MoSizeF size = measureRange(document, run, end);
        if (end == position) {
            *top = MoPointF(penX + size.width(), penY);
            *bottom = MoPointF(penX + size.width(), penY + size.height());
            break;
        }
        penX += size.width();
        if (penX > rect.width()) {
            penY += size.height();
            penX = rect.x();
        }
    }
    const double shift = position == document.length() ? 3 : 2;
    *top = MoPointF(top->x() - shift, top->y());
    *bottom = MoPointF(bottom->x() - shift, bottom->y());
    return true;
}
