#pragma once

#include "toolkit/core/morttiobject.h"

#include <cstdint>

class MoTextDocument;

// A position in a text document with the moves of the edit keys. Every move ends inside
// [0, length]. Blanks are tab, line feed and space; lines end at line feed only.
class MoTextCursor : public MoRttiObject
{
    MO_DECLARE_CLASS(MoTextCursor)
    MO_DECLARE_REGISTRAR()

public:
    MoTextCursor() = default;

    // Binds to the document (not owned) and goes to 0.
    void setDocument(MoTextDocument *document);
    MoTextDocument *document() const { return m_document; }

    int position() const { return m_position; }
    void setPosition(int position);

    void moveToStart();
    void moveToEnd();
    void moveLeft(int n);
    void moveRight(int n);
    // To the start of the word before, over the blanks directly before the cursor.
    void wordLeft(int n);
    // Over blanks, a word and the blanks after it.
    void wordRight(int n);
    void moveToLineStart();
    void moveToLineEnd();
    // Keeps the distance from the line start; steps two characters back to leave the line,
    // so CR LF counts as one break.
    void moveUp();
    // Keeps the distance from the line end.
    void moveDown();

private:
    void moveBy(int64_t delta);
    int length() const;
    bool isBlank(int index) const;
    bool isLineFeed(int index) const;

    MoTextDocument *m_document = nullptr;
    int m_position = 0;
};
