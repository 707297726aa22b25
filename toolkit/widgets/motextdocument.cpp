#include "toolkit/widgets/motextdocument.h"

#include "toolkit/core/moweakpointer.h"
#include "toolkit/widgets/mocharformat.h"
#include "toolkit/widgets/motextformat.h"

#include <algorithm>

MO_IMPLEMENT_CLASS(MoTextDocument, MoRttiObject, moClassId("TDNT"))
MO_IMPLEMENT_REGISTRAR(MoTextDocument, moClassId("TDNT"))

MoTextDocument::MoTextDocument()
{
    m_text.reserve(1);
    m_runStarts.append(0);
    m_runFormats.append(0);
    m_charFormats.append(new MoCharFormat);
    m_blockStarts.append(0);
    m_blockFormats.append(0);
    m_textFormats.append(new MoTextFormat);
    m_cursor.setDocument(this);
    m_anchor.setDocument(this);
}

MoTextDocument::~MoTextDocument()
{
    for (MoDocumentValidater *listener : m_listeners)
        delete listener;
    for (MoCharFormat *format : m_charFormats)
        delete format;
    for (MoTextFormat *format : m_textFormats)
        delete format;
}

MoString MoTextDocument::toPlainText() const
{
    return textRange(0, length());
}

MoString MoTextDocument::textRange(int start, int end) const
{
    start = std::max(start, 0);
    const int count = std::min(end, length()) - start;
    return count > 0 ? moStringFromChars(m_text.constData() + start, count) : MoString();
}

bool MoTextDocument::insertChar(MoChar c, int position)
{
    // Checked before the insertion: the text grows to one past the maximum.
    if (m_maximumLength > 0 && length() > m_maximumLength)
        return false;
    if (position == -1)
        position = length();
    if (position < 0 || position > length())
        return false;
    if (!askListeners(MoDocumentValidater::Insert, MoDocumentValidater::Before, c, position))
        return false;
    m_text.insert(position, c);
    for (int run = 0; run < m_runStarts.size(); ++run) {
        if (m_runStarts.at(run) > position)
            m_runStarts[run] = m_runStarts.at(run) + 1;
    }
    if (MoCharFormat *format = charRunFormat(runIndexAt(position)))
        format->charInserted(c, position);
    return askListeners(MoDocumentValidater::Insert, MoDocumentValidater::After, c, position);
}

bool MoTextDocument::removeChar(int index)
{
    if (index < 0 || index >= length())
        return false;
    const MoChar c = m_text.at(index);
    if (!askListeners(MoDocumentValidater::Remove, MoDocumentValidater::Before, c, index))
        return false;
    m_text.remove(index);
    if (MoCharFormat *format = charRunFormat(runIndexAt(index)))
        format->charRemoved(c, index);
    for (int run = 0; run < m_runStarts.size(); ++run) {
        if (m_runStarts.at(run) > index)
            m_runStarts[run] = m_runStarts.at(run) - 1;
    }
    normaliseRuns();
    return askListeners(MoDocumentValidater::Remove, MoDocumentValidater::After, c, index);
}

int MoTextDocument::appendText(const MoString &text)
{
    const MoWeakPointer alive(this);
    int inserted = 0;
    for (int i = 0; i < text.size() && alive.isValid(); ++i)
        inserted += insertChar(MoChar(static_cast<uint16_t>(text.at(i))), -1) ? 1 : 0;
    return inserted;
}

int MoTextDocument::insertText(const MoString &text, int position)
{
    if (position == -1)
        return appendText(text);
    const MoWeakPointer alive(this);
    int inserted = 0;
    for (int i = 0; i < text.size() && alive.isValid(); ++i) {
        if (insertChar(MoChar(static_cast<uint16_t>(text.at(i))), position + inserted))
            ++inserted;
    }
    return inserted;
}

void MoTextDocument::clear()
{
    const MoWeakPointer alive(this);
    for (int i = length() - 1; i >= 0; --i) {
        removeChar(i);
        if (!alive.isValid())
            return;
    }
    m_text.clear();
    normaliseRuns();
    m_cursor.moveToEnd();
    m_anchor.moveToEnd();
}

bool MoTextDocument::addListener(MoDocumentValidater *listener)
{
    m_listeners.append(listener);
    return true;
}

int MoTextDocument::charRunEnd(int run) const
{
    return run + 1 < m_runStarts.size() ? m_runStarts.at(run + 1) : length();
}

MoCharFormat *MoTextDocument::charRunFormat(int run) const
{
    if (run < 0 || run >= m_runFormats.size())
        return nullptr;
    return m_charFormats.value(m_runFormats.at(run), nullptr);
}

int MoTextDocument::runIndexAt(int position) const
{
    int found = -1;
    for (int run = 0; run < m_runStarts.size() && m_runStarts.at(run) <= position; ++run)
        found = run;
    return found;
}

bool MoTextDocument::askListeners(MoDocumentValidater::Operation operation,
                                  MoDocumentValidater::Phase phase, MoChar c, int position)
{
    // A listener may delete the document (an edit's listener tells a window that deletes
    // the edit); what it answered then no longer matters.
    const MoWeakPointer alive(this);
    for (int i = 0; i < m_listeners.size(); ++i) {
        MoDocumentValidater *listener = m_listeners.at(i);
        if (!listener->takesPart(operation, phase))
            continue;
        const bool accepted = operation == MoDocumentValidater::Insert
                                  ? listener->validateInsert(c, position)
                                  : listener->validateRemove(c, position);
        if (!alive.isValid() || !accepted)
            return false;
    }
    return true;
}

// From the last run down to the second: drop runs that start where the previous one does,
// at or past the end, or before 0. The format table keeps its entries.
void MoTextDocument::normaliseRuns()
{
    for (int run = m_runStarts.size() - 1; run >= 1; --run) {
        const int start = m_runStarts.at(run);
        if (start == m_runStarts.at(run - 1) || start >= length() || start < 0) {
            m_runStarts.remove(run);
            m_runFormats.remove(run);
        }
    }
}
