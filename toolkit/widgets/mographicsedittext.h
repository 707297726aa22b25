#pragma once

#include "base/mopoint.h"
#include "base/mopointf.h"
#include "toolkit/core/mographicsitem.h"

class MoTextDocument;
class MoTextLayoutEngine;

// The text of an edit field: owns the document and its layout engine and paints the
// text, the caret and the selection, all shifted by the horizontal scroll offset.
class MoGraphicsEditText : public MoGraphicsItem
{
    MO_DECLARE_CLASS(MoGraphicsEditText)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoGraphicsEditText(MoGraphicsItem *parent = nullptr);
    ~MoGraphicsEditText() override;

    MoTextDocument *document() const { return m_document; }
    MoTextLayoutEngine *layoutEngine() const { return m_layoutEngine; }

    // Each coordinate rounded, halves up.
    MoPoint scrollOffset() const;
    // Repaints when the offset changes.
    void setScrollX(double x);

    void paint(MoPainter *painter, const void *option) override;

private:
    MoTextDocument *m_document;
    MoTextLayoutEngine *m_layoutEngine;
    MoPointF m_scrollOffset;
};
