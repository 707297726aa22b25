#include "toolkit/widgets/mographicsedittext.h"

#include "base/moglobal.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/widgets/mocharformat.h"
#include "toolkit/widgets/moinputfocuspainter.h"
#include "toolkit/widgets/motextdocument.h"
#include "toolkit/widgets/motextlayoutengine.h"

MO_IMPLEMENT_CLASS(MoGraphicsEditText, MoGraphicsItem, moClassId("GETT"))
MO_IMPLEMENT_REGISTRAR(MoGraphicsEditText, moClassId("GETT"))

namespace {

const MoColor kCaretColor(0, 0, 0, 255);
const MoColor kSelectionColor(0, 0, 151, 64);

} // namespace

MoGraphicsEditText::MoGraphicsEditText(MoGraphicsItem *parent)
    : MoGraphicsItem(parent), m_document(new MoTextDocument), m_layoutEngine(new MoTextLayoutEngine)
{
    setName(MoString(L"graphicsEditText"));
    setFlag(ItemClipsToShape);
}

MoGraphicsEditText::~MoGraphicsEditText()
{
    delete m_layoutEngine;
    delete m_document;
}

MoPoint MoGraphicsEditText::scrollOffset() const
{
    return MoPoint(moRound(m_scrollOffset.x()), moRound(m_scrollOffset.y()));
}

void MoGraphicsEditText::setScrollX(double x)
{
    if (x == m_scrollOffset.x())
        return;
    m_scrollOffset = MoPointF(x, m_scrollOffset.y());
    update();
}

void MoGraphicsEditText::paint(MoPainter *painter, const void *)
{
    const MoRectF rect = boundingRect();
    MoVector<MoString> strings;
    MoVector<MoRectF> rects;
    MoVector<MoCharFormat *> formats;
    m_layoutEngine->layout(*m_document, rect, &strings, &rects, &formats);
    for (int i = 0; i < strings.size(); ++i) {
        if (const MoCharFormat *format = formats.at(i))
            format->draw(painter, rects.at(i).translated(m_scrollOffset), strings.at(i));
    }

    MoPointF top, bottom;
    if (m_layoutEngine->cursorLine(*m_document, rect, &top, &bottom)) {
        if (MoInputFocusPainter *caret = MoInputFocusPainter::instance())
            caret->paintCaret(painter, this, top + m_scrollOffset, bottom + m_scrollOffset,
                              kCaretColor);
    }

    MoVector<MoRectF> selection;
    m_layoutEngine->selectionRects(*m_document, rect, &selection);
    for (const MoRectF &band : selection)
        painter->fillRect(band.translated(m_scrollOffset), kSelectionColor);
}
