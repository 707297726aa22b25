#include "toolkit/widgets/monumwidthdocvalidater.h"

#include "toolkit/widgets/motextdocument.h"

MO_IMPLEMENT_CLASS(MoNumWidthDocValidater, MoDocumentValidater, moClassId("NDVR"))
MO_IMPLEMENT_REGISTRAR(MoNumWidthDocValidater, moClassId("NDVR"))

MoNumWidthDocValidater::MoNumWidthDocValidater(MoTextDocument *document, int limit)
    : MoDocumentValidater(document), m_limit(limit)
{
    setEnabled(true);
    setOperation(Insert, true);
    setOperation(Remove, true);
}

int MoNumWidthDocValidater::charWidth(MoChar c)
{
    return c.unicode() < 256 ? 1 : 2;
}

bool MoNumWidthDocValidater::recount()
{
    m_total = 0;
    if (const MoTextDocument *text = document()) {
        for (int i = 0; i < text->length(); ++i)
            m_total += charWidth(text->charAt(i));
    }
    return true;
}

bool MoNumWidthDocValidater::validateInsert(MoChar c, int)
{
    const int width = charWidth(c);
    if (m_total + width > m_limit)
        return false;
    m_total += width;
    return true;
}

bool MoNumWidthDocValidater::validateRemove(MoChar c, int)
{
    m_total -= charWidth(c);
    return true;
}
