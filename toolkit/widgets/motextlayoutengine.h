#pragma once

#include "base/mopointf.h"
#include "base/morectf.h"
#include "base/mostring.h"
#include "base/movector.h"
#include "toolkit/core/morttiobject.h"

class MoCharFormat;
class MoTextCursor;
class MoTextDocument;

// Lays out the character runs of a document as positioned fragments, finds the character
// under an x coordinate and computes the caret line and the selection rectangle. A run is
// never broken; a new line starts only after a run that ends beyond the width. The layout
// rectangle is the text item's own (x, y, width, height); its height is no limit.
class MoTextLayoutEngine : public MoRttiObject
{
    MO_DECLARE_CLASS(MoTextLayoutEngine)
    MO_DECLARE_REGISTRAR()

public:
    MoTextLayoutEngine() = default;

    // Clears the state bits 1, 2 and 4 given in the mask.
    void invalidate(int mask);
    int state() const { return m_state; }
    // The rectangle the bounding rectangle always covers.
    void setReferenceRect(const MoRectF &rect) { m_reference = rect; }

    // One rectangle from the caret further left to the other; false (none) without a
    // selection, else the anchor's caret result.
    virtual bool selectionRects(const MoTextDocument &document, const MoRectF &rect,
                                MoVector<MoRectF> *rects) const;
    // The caret line of the document's own cursor.
    virtual bool cursorLine(const MoTextDocument &document, const MoRectF &rect, MoPointF *top,
                            MoPointF *bottom) const;
    // One string, rectangle and format per run; true when anything was produced.
    virtual bool layout(const MoTextDocument &document, const MoRectF &rect,
                        MoVector<MoString> *strings, MoVector<MoRectF> *rects,
                        MoVector<MoCharFormat *> *formats) const;
    // The first character whose right edge less 2 pixels reaches x; the length when none.
    // Measures in each run's font directly (MoFontMetrics), not through its format.
    virtual int hitTest(const MoTextDocument &document, const MoPointF &origin, double x) const;
    // The reference rectangle united with every fragment; true when there are fragments.
    virtual bool boundingRect(const MoTextDocument &document, const MoRectF &rect,
                              MoRectF *bounds) const;
    // The caret drawn just inside the last character before the cursor.
    virtual bool caretLine(const MoTextDocument &document, const MoRectF &rect,
                           const MoTextCursor &cursor, MoPointF *top, MoPointF *bottom) const;

private:
    int m_state = 0;
    MoRectF m_reference;
};
