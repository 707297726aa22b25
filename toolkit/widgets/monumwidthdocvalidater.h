#pragma once

#include "toolkit/widgets/modocumentvalidater.h"

// Limits a document by width: a code unit below 256 counts 1, any other 2, so wide
// characters take two places. The text may fill the limit exactly.
class MoNumWidthDocValidater : public MoDocumentValidater
{
    MO_DECLARE_CLASS(MoNumWidthDocValidater)
    MO_DECLARE_REGISTRAR()

public:
    // Enabled for insertions and removals, before the change.
    explicit MoNumWidthDocValidater(MoTextDocument *document = nullptr, int limit = 0);

    static int charWidth(MoChar c);
    int total() const { return m_total; }
    int limit() const { return m_limit; }

    bool recount() override;
    bool validateInsert(MoChar c, int position) override;
    bool validateRemove(MoChar c, int position) override;

private:
    int m_total = 0;
    int m_limit;
};
