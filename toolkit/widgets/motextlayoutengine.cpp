#include "toolkit/widgets/motextlayoutengine.h"

#include "base/moglobal.h"
#include "toolkit/widgets/mocharformat.h"
#include "toolkit/widgets/motextdocument.h"

#include <algorithm>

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

int MoTextLayoutEngine::hitTest(const MoTextDocument &document, const MoPointF &origin,
                                double x) const
{
    for (int run = 0; run < document.charRunCount(); ++run) {
        for (int i = document.charRunStart(run); i < document.charRunEnd(run); ++i) {
            if (origin.x() + measureRange(document, run, i + 1).width() - 2 >= x)
                return i;
        }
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
