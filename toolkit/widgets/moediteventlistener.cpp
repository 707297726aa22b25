#include "toolkit/widgets/moediteventlistener.h"

#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mowidgetevent.h"

MO_IMPLEMENT_CLASS(MoEditEventListener, MoDocumentValidater, moClassId("EELR"))
MO_IMPLEMENT_REGISTRAR(MoEditEventListener, moClassId("EELR"))

MoEditEventListener::MoEditEventListener(MoTextDocument *document, MoGraphicsItem *edit)
    : MoDocumentValidater(document), m_edit(edit)
{
    setEnabled(true);
    setOperation(Insert, true);
    setOperation(Remove, true);
    setPhase(Before, false);
    setPhase(After, true);
}

bool MoEditEventListener::validateInsert(MoChar c, int)
{
    report(MoTextEditEvent::CharacterInserted, c);
    return true;
}

bool MoEditEventListener::validateRemove(MoChar c, int)
{
    report(MoTextEditEvent::CharacterRemoved, c);
    return true;
}

void MoEditEventListener::report(MoTextEditEvent::Kind kind, MoChar c)
{
    if (!m_edit)
        return;
    MoTextEditEvent event;
    event.setKind(kind);
    event.setCharacter(static_cast<wchar_t>(c.unicode()));
    m_edit->sendEvent(&event);
}
