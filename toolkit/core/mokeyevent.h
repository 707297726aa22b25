#pragma once

#include "toolkit/core/mosceneevent.h"

#include <cstdint>

// Modifier bits of MoKeyEvent::modifiers and the masks isKeyModifierDown takes.
enum MoKeyboardModifier : int {
    MoShiftModifier = 0x02000000,
    MoControlModifier = 0x04000000,
    MoAltModifier = 0x08000000
};

// Whether the key of one modifier bit (Shift, Ctrl or Alt alone) is down now; any other
// mask gives false.
bool isKeyModifierDown(int mask);

// Key events go to the scene's key target, else to their own target, else to the focus
// item; nothing is cached.
class MoKeyEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoKeyEvent)

public:
    enum ModifierFlag : uint8_t { ShiftDown = 0x1, ControlDown = 0x2, AltDown = 0x4 };

    // Reads the modifier keys' state.
    MoKeyEvent();

    MoGraphicsItem *resolveTarget(MoGraphicsSceneInterface *scene) override;
    // The focus item (or the item whose focus proxy has focus) or the mouse grabber.
    bool acceptsItem(MoGraphicsItem *item) override;

    // The virtual-key code.
    int keyCode() const { return m_keyCode; }
    void setKeyCode(int code) { m_keyCode = code; }
    // The message's lParam.
    int keyData() const { return m_keyData; }
    void setKeyData(int data) { m_keyData = data; }
    uint8_t modifierFlags() const { return m_modifierFlags; }
    int modifiers() const { return m_modifiers; }

private:
    int m_keyCode = 0;
    int m_keyData = 0;
    uint8_t m_modifierFlags = 0;
    int m_modifiers = 0;
};

class MoKeyDownEvent : public MoKeyEvent
{
    MO_DECLARE_EVENT(MoKeyDownEvent)
};

class MoKeyUpEvent : public MoKeyEvent
{
    MO_DECLARE_EVENT(MoKeyUpEvent)
};

// A character message; routed like a key event.
class MoCharEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoCharEvent)

public:
    MoCharEvent() = default;

    MoGraphicsItem *resolveTarget(MoGraphicsSceneInterface *scene) override;
    bool acceptsItem(MoGraphicsItem *item) override;

    // The UTF-16 code of the character.
    int character() const { return m_character; }
    void setCharacter(int character) { m_character = character; }
    int keyData() const { return m_keyData; }
    void setKeyData(int data) { m_keyData = data; }

private:
    int m_character = 0;
    int m_keyData = 0;
};
