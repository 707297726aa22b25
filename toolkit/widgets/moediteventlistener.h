#pragma once

#include "toolkit/core/mowidgetevent.h"
#include "toolkit/widgets/modocumentvalidater.h"

class MoGraphicsItem;

// The first listener of an edit's document: tells the edit of every character inserted
// or removed, after the change, as a MoTextEditEvent. It never refuses.
class MoEditEventListener : public MoDocumentValidater
{
    MO_DECLARE_CLASS(MoEditEventListener)
    MO_DECLARE_REGISTRAR()

public:
    explicit MoEditEventListener(MoTextDocument *document = nullptr,
                                 MoGraphicsItem *edit = nullptr);

    MoGraphicsItem *edit() const { return m_edit; }

    bool validateInsert(MoChar c, int position) override;
    bool validateRemove(MoChar c, int position) override;

private:
    void report(MoTextEditEvent::Kind kind, MoChar c);

    MoGraphicsItem *m_edit;
};
