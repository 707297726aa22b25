#pragma once

#include "base/momargins.h"
#include "toolkit/widgets/mowidgetitem.h"

class MoGraphicsSimpleTextItem;

// A text that sizes the widget to itself with 2 pixels around; transparent to the mouse
// and to focus.
class MoLabel : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoLabel)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoLabel(MoGraphicsItem *parent = nullptr);

    void setText(const MoString &text);
    MoGraphicsSimpleTextItem *textItem() const { return m_text; }

private:
    MoGraphicsSimpleTextItem *m_text = nullptr;
    MoMargins m_margins {2, 2, 2, 2};
};
