#include "toolkit/widgets/mosimpleediteventhandler.h"

#include "toolkit/core/mofocusevent.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/widgets/moclipboard.h"
#include "toolkit/widgets/mographicsedittext.h"
#include "toolkit/widgets/moinputfocuspainter.h"
#include "toolkit/widgets/mosimpleedit.h"
#include "toolkit/widgets/motextdocument.h"
#include "toolkit/widgets/motextlayoutengine.h"

#include <windows.h>

#include <algorithm>

MO_IMPLEMENT_CLASS(MoSimpleEditEventHandler, MoWidgetEventHandler, moClassId("SEER"))
MO_IMPLEMENT_REGISTRAR(MoSimpleEditEventHandler, moClassId("SEER"))

namespace {

constexpr int kCaretMoved = 6;
constexpr int kCollapsed = 4;

void collapse(MoTextDocument *document)
{
    document->anchor().setPosition(document->cursor().position());
}

bool hasSelection(const MoTextDocument *document)
{
    return document->cursor().position() != document->anchor().position();
}

void setBlinking()
{
    if (MoInputFocusPainter *caret = MoInputFocusPainter::instance())
        caret->setBlinking(true);
}

} // namespace

MoSimpleEditEventHandler::MoSimpleEditEventHandler(MoSimpleEdit *edit, MoGraphicsFrameItem *frame)
    : MoWidgetEventHandler(edit, frame), m_edit(edit)
{
}

void MoSimpleEditEventHandler::mouseDownEvent(MoMouseDownEvent *event)
{
    MoWidgetEventHandler::mouseDownEvent(event);
    // The press that comes with a double click would undo its select-all.
    if (m_doubleClicked) {
        m_doubleClicked = false;
        return;
    }
    m_selecting = true;
    MoTextDocument *document = m_edit->document();
    const int position = hitTest(event);
    if (position == document->cursor().position())
        return; // a press at the cursor keeps the selection
    document->cursor().setPosition(position);
    if (!isKeyModifierDown(MoShiftModifier))
        collapse(document);
    update(kCaretMoved);
}

void MoSimpleEditEventHandler::mouseUpEvent(MoMouseUpEvent *event)
{
    MoWidgetEventHandler::mouseUpEvent(event);
    m_selecting = false;
}

void MoSimpleEditEventHandler::mouseMoveEvent(MoMouseMoveEvent *event)
{
    if (!m_selecting)
        return;
    MoTextCursor &cursor = m_edit->document()->cursor();
    const int position = hitTest(event);
    if (position == cursor.position())
        return;
    cursor.setPosition(position);
    update(kCaretMoved);
}

void MoSimpleEditEventHandler::mouseDbClickEvent(MoMouseDbClickEvent *)
{
    MoTextDocument *document = m_edit->document();
    document->cursor().moveToEnd();
    document->anchor().moveToStart();
    m_doubleClicked = true;
    update(kCaretMoved);
}

void MoSimpleEditEventHandler::mouseClickedEvent(MoMouseClickedEvent *)
{
    setBlinking();
    ensureCursorVisible();
}

// Every change of the text is reported to the edit's windows, which may delete the edit and
// this handler with it: each change is followed by a check.
void MoSimpleEditEventHandler::keyDownEvent(MoKeyDownEvent *event)
{
    const MoWeakPointer alive(this);
    MoTextDocument *document = m_edit->document();
    MoTextCursor &cursor = document->cursor();
    MoTextCursor &anchor = document->anchor();
    const int oldCursor = cursor.position();
    const int oldAnchor = anchor.position();
    const int oldLength = document->length();
    const bool shift = (event->modifierFlags() & MoKeyEvent::ShiftDown) != 0;
    bool moved = false;
    int mask = 0;

    if (event->modifierFlags() & MoKeyEvent::ControlDown) {
        switch (event->keyCode()) {
        case VK_LEFT:
            cursor.wordLeft(1);
            moved = true;
            mask = kCaretMoved;
            break;
        case VK_RIGHT:
            cursor.wordRight(1);
            moved = true;
            mask = kCaretMoved;
            break;
        case 'A':
            cursor.moveToEnd();
            anchor.moveToStart();
            mask = kCaretMoved;
            break;
        case 'C': copy(); break;
        case 'V':
            moved = true;
            paste();
            mask = AllBits;
            break;
        case 'X':
            // A cut whose copy failed leaves text and selection as they were.
            moved = cut();
            mask = moved ? AllBits : 0;
            break;
        default: break;
        }
    } else {
        const int start = std::min(oldCursor, oldAnchor);
        const int end = std::max(oldCursor, oldAnchor);
        switch (event->keyCode()) {
        case VK_END: cursor.moveToEnd(); break;
        case VK_HOME: cursor.moveToStart(); break;
        case VK_UP: cursor.moveUp(); break;
        case VK_DOWN: cursor.moveDown(); break;
        case VK_LEFT:
            if (start != end && !shift)
                cursor.setPosition(start);
            else
                cursor.moveLeft(1);
            break;
        case VK_RIGHT:
            if (start != end && !shift)
                cursor.setPosition(end);
            else
                cursor.moveRight(1);
            break;
        case VK_DELETE:
            if (start != end)
                deleteSelection();
            else if (oldCursor < document->length())
                document->removeChar(oldCursor);
            mask = AllBits;
            break;
        default: return;
        }
        moved = true;
        mask = std::max(mask, kCaretMoved);
    }
    if (!alive.isValid())
        return;

    if (moved && !shift) {
        collapse(document);
        mask |= kCollapsed;
    }
    // A text change repaints too, even when the cursor stayed (Delete at the cursor).
    if (cursor.position() == oldCursor && anchor.position() == oldAnchor
        && document->length() == oldLength) {
        if (mask & kCollapsed)
            m_edit->textItem()->layoutEngine()->invalidate(mask);
        return;
    }
    update(mask);
}

void MoSimpleEditEventHandler::charEvent(MoCharEvent *event)
{
    const int code = event->character();
    // Control characters (tab, carriage return, escape, ...) are no text; backspace edits.
    if (code == 0 || isKeyModifierDown(MoControlModifier) || isKeyModifierDown(MoAltModifier))
        return;
    if ((code < 0x20 && code != VK_BACK) || code == 0x7F || code > 0xFFFF)
        return;
    const MoWeakPointer alive(this);
    MoTextDocument *document = m_edit->document();
    MoTextCursor &cursor = document->cursor();
    MoTextCursor &anchor = document->anchor();
    const int oldCursor = cursor.position();
    const int oldAnchor = anchor.position();

    if (code == VK_BACK) {
        if (hasSelection(document)) {
            deleteSelection();
        } else if (oldCursor > 0) {
            const int oldLength = document->length();
            document->removeChar(oldCursor - 1);
            if (!alive.isValid())
                return;
            if (document->length() < oldLength) {
                cursor.moveLeft(1);
                collapse(document);
            }
        }
    } else {
        const int oldLength = document->length();
        document->insertChar(MoChar(static_cast<uint16_t>(code)), oldCursor);
        if (!alive.isValid())
            return;
        if (document->length() > oldLength) {
            // The typed character replaces the selection, on whichever side the cursor is.
            const bool cursorFirst = oldCursor < oldAnchor;
            if (cursorFirst) {
                cursor.moveRight(1);
                anchor.moveRight(1);
            }
            deleteSelection();
            if (!alive.isValid())
                return;
            if (!cursorFirst)
                cursor.moveRight(1);
            collapse(document);
        }
    }
    if (!alive.isValid())
        return;
    if (cursor.position() != oldCursor || anchor.position() != oldAnchor)
        update(AllBits);
}

void MoSimpleEditEventHandler::focusInEvent(MoFocusInEvent *event)
{
    MoWidgetEventHandler::focusInEvent(event);
    if (MoInputFocusPainter *caret = MoInputFocusPainter::instance())
        caret->focusIn(m_edit);
}

void MoSimpleEditEventHandler::focusOutEvent(MoFocusOutEvent *event)
{
    MoWidgetEventHandler::focusOutEvent(event);
    if (MoInputFocusPainter *caret = MoInputFocusPainter::instance())
        caret->focusOut(m_edit);
}

void MoSimpleEditEventHandler::ensureCursorVisible()
{
    MoGraphicsEditText *text = m_edit->textItem();
    const MoTextDocument *document = text->document();
    MoPointF top, bottom;
    if (!text->layoutEngine()->cursorLine(*document, text->boundingRect(), &top, &bottom))
        return;
    const int p = text->mapToParent(top).toPoint().x();
    const int left = moRound(text->pos().x());
    const int width = moRound(text->size().width());
    const int scroll = text->scrollOffset().x();
    int offset = scroll;
    if (p + scroll <= left) {
        // Caret left of the field: back to the start when that shows it, else to the middle.
        offset = p < left + width ? 0 : left - p + std::min({p, width, width / 2}) + 1;
    } else if (p + scroll >= left + width) {
        offset = left + width - p - 1; // one pixel inside the right edge
    }
    if (document->cursor().position() == 0)
        offset = 0;
    text->setScrollX(offset);
}

void MoSimpleEditEventHandler::deleteSelection()
{
    MoTextDocument *document = m_edit->document();
    const int start = std::min(document->cursor().position(), document->anchor().position());
    const int end = std::max(document->cursor().position(), document->anchor().position());
    if (start == end)
        return;
    const MoWeakPointer alive(this);
    for (int i = end - 1; i >= start; --i) {
        document->removeChar(i);
        if (!alive.isValid())
            return;
    }
    document->cursor().setPosition(start);
    collapse(document);
}

MoString MoSimpleEditEventHandler::selectedText() const
{
    const MoTextDocument *document = m_edit->document();
    const int start = std::min(document->cursor().position(), document->anchor().position());
    const int end = std::max(document->cursor().position(), document->anchor().position());
    return document->textRange(start, end);
}

void MoSimpleEditEventHandler::copy()
{
    const MoTextDocument *document = m_edit->document();
    const MoString text = hasSelection(document) ? selectedText() : document->toPlainText();
    if (!text.isEmpty())
        setClipboardText(text, 0);
}

bool MoSimpleEditEventHandler::cut()
{
    MoTextDocument *document = m_edit->document();
    const bool selection = hasSelection(document);
    const MoString text = selection ? selectedText() : document->toPlainText();
    if (!text.isEmpty() && !setClipboardText(text, 0))
        return false;
    if (selection) {
        deleteSelection();
    } else {
        const MoWeakPointer alive(this);
        document->clear();
        if (alive.isValid())
            document->cursor().setPosition(0);
    }
    return true;
}

void MoSimpleEditEventHandler::paste()
{
    const MoString text = clipboardText(0);
    if (text.isEmpty())
        return;
    const MoWeakPointer alive(this);
    deleteSelection();
    if (!alive.isValid())
        return;
    MoTextCursor &cursor = m_edit->document()->cursor();
    const int inserted = m_edit->document()->insertText(text, cursor.position());
    if (alive.isValid())
        cursor.setPosition(cursor.position() + inserted);
}

int MoSimpleEditEventHandler::hitTest(const MoMouseEvent *event) const
{
    const MoGraphicsEditText *text = m_edit->textItem();
    const MoPointF itemPos(event->itemPos().x(), event->itemPos().y());
    const double x = text->mapFromParent(itemPos).x() - text->scrollOffset().x();
    return text->layoutEngine()->hitTest(*text->document(), text->boundingRect().topLeft(), x);
}

void MoSimpleEditEventHandler::update(int mask)
{
    m_edit->textItem()->layoutEngine()->invalidate(mask);
    m_edit->update();
    setBlinking();
    ensureCursorVisible();
}
