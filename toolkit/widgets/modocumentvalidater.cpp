#include "toolkit/widgets/modocumentvalidater.h"

MO_IMPLEMENT_CLASS(MoDocumentValidater, MoRttiObject, moClassId("DVER"))
MO_IMPLEMENT_REGISTRAR(MoDocumentValidater, moClassId("DVER"))

MoDocumentValidater::MoDocumentValidater(MoTextDocument *document) : m_document(document) {}

void MoDocumentValidater::setOperation(Operation bit, bool on)
{
    m_operations = on ? m_operations | bit : m_operations & ~bit;
}

void MoDocumentValidater::setPhase(Phase bit, bool on)
{
    m_phases = on ? m_phases | bit : m_phases & ~bit;
}

bool MoDocumentValidater::takesPart(Operation operation, Phase phase) const
{
    return m_enabled && hasOperation(operation) && hasPhase(phase);
}

bool MoDocumentValidater::recount()
{
    return false;
}

bool MoDocumentValidater::validateInsert(MoChar, int)
{
    return true;
}

bool MoDocumentValidater::validateRemove(MoChar, int)
{
    return true;
}
