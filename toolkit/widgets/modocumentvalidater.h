#pragma once

#include "toolkit/core/morttiobject.h"
#include "toolkit/widgets/mochar.h"

class MoTextDocument;

// A listener of a text document, asked about every single-character insertion and
// removal. It takes part in an operation when enabled and both its operation mask and its
// phase mask hold the operation and the phase. The document owns it once added.
class MoDocumentValidater : public MoRttiObject
{
    MO_DECLARE_CLASS(MoDocumentValidater)
    MO_DECLARE_REGISTRAR()

public:
    enum Operation { Insert = 1, Remove = 2 };
    enum Phase { Before = 1, After = 2 };

    // Disabled, no operation, phase "before".
    explicit MoDocumentValidater(MoTextDocument *document = nullptr);

    MoTextDocument *document() const { return m_document; }

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setOperation(Operation bit, bool on);
    bool hasOperation(Operation bit) const { return (m_operations & bit) != 0; }
    void setPhase(Phase bit, bool on);
    bool hasPhase(Phase bit) const { return (m_phases & bit) != 0; }
    bool takesPart(Operation operation, Phase phase) const;

    // Recomputes any state from the whole document; false when there is none.
    virtual bool recount();
    // False refuses the character (before the change) or reports a failure (after it).
    virtual bool validateInsert(MoChar c, int position);
    virtual bool validateRemove(MoChar c, int position);

private:
    MoTextDocument *m_document;
    int m_operations = 0;
    int m_phases = Before;
    bool m_enabled = false;
};
