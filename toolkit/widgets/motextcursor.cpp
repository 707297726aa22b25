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

void MoTextCursor::moveLeft(int n)
{
    setPosition(m_position - n);
}

void MoTextCursor::moveRight(int n)
{
    setPosition(m_position + n);
}

void MoTextCursor::wordLeft(int n)
{
    for (int step = 0; step < n; ++step) {
        int j = m_position - 1;
        while (j >= 0 && isBlank(j))
            --j;
        while (j >= 0 && !isBlank(j))
            --j;
        setPosition(j + 1);
    }
}

void MoTextCursor::wordRight(int n)
{
    const int end = length();
    for (int step = 0; step < n; ++step) {
        int j = m_position;
        while (j < end && isBlank(j))
            ++j;
        while (j < end && !isBlank(j))
            ++j;
        while (j < end && isBlank(j))
            ++j;
        setPosition(j);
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
