#include "toolkit/widgets/motextcursor.h"

#include "toolkit/widgets/motextdocument.h"

#include <algorithm>

MO_IMPLEMENT_CLASS(MoTextCursor, MoRttiObject, moClassId("MTCR"))
MO_IMPLEMENT_REGISTRAR(MoTextCursor, moClassId("MTCR"))

namespace {

constexpr uint16_t kTab = 9;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kSpace = 32;

} // namespace

void MoTextCursor::setDocument(MoTextDocument *document)
{
    m_document = document;
    m_position = 0;
}

void MoTextCursor::setPosition(int position)
{
    m_position = std::max(0, std::min(position, length()));
}

void MoTextCursor::moveToStart()
{
    m_position = 0;
}

void MoTextCursor::moveToEnd()
{
    m_position = length();
}

// In 64 bits: a count near the int range must not wrap around.
void MoTextCursor::moveBy(int64_t delta)
{
    const int64_t target = std::max<int64_t>(0, std::min<int64_t>(m_position + delta, length()));
    m_position = static_cast<int>(target);
}

void MoTextCursor::moveLeft(int n)
{
    moveBy(-static_cast<int64_t>(n));
}

void MoTextCursor::moveRight(int n)
{
    moveBy(n);
}

// The word moves stop at the first step that stays put: a huge count costs no more
// than the text.
void MoTextCursor::wordLeft(int n)
{
    for (int step = 0; step < n; ++step) {
        const int before = m_position;
        int j = m_position - 1;
        while (j >= 0 && isBlank(j))
            --j;
        while (j >= 0 && !isBlank(j))
            --j;
        setPosition(j + 1);
        if (m_position == before)
            return;
    }
}

void MoTextCursor::wordRight(int n)
{
    const int end = length();
    for (int step = 0; step < n; ++step) {
        const int before = m_position;
        int j = m_position;
        while (j < end && isBlank(j))
            ++j;
        while (j < end && !isBlank(j))
            ++j;
        while (j < end && isBlank(j))
            ++j;
        setPosition(j);
        if (m_position == before)
            return;
    }
}

void MoTextCursor::moveToLineStart()
{
    int j = std::min(m_position, length()) - 1;
    while (j >= 0 && !isLineFeed(j))
        --j;
    setPosition(j + 1);
}

void MoTextCursor::moveToLineEnd()
{
    const int end = length();
    int j = std::max(m_position, 0);
    while (j < end && !isLineFeed(j))
        ++j;
    setPosition(j);
}

void MoTextCursor::moveUp()
{
    const int position = m_position;
    moveToLineStart();
    const int column = position - m_position;
    moveLeft(2);
    moveToLineStart();
    moveRight(column);
}

void MoTextCursor::moveDown()
{
    const int position = m_position;
    moveToLineEnd();
    const int distance = m_position - position;
    moveRight(2);
    moveToLineEnd();
    moveLeft(distance);
}

int MoTextCursor::length() const
{
    return m_document ? m_document->length() : 0;
}

bool MoTextCursor::isBlank(int index) const
{
    const uint16_t unit = m_document->charAt(index).unicode();
    return unit == kTab || unit == kLineFeed || unit == kSpace;
}

bool MoTextCursor::isLineFeed(int index) const
{
    return m_document->charAt(index).unicode() == kLineFeed;
}
