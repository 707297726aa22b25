#pragma once

#include "toolkit/core/mosceneevent.h"

// Base of the notifications a widget sends to itself through its scene.
class MoWidgetEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoWidgetEvent)
};

class MoTextEditEvent : public MoWidgetEvent
{
    MO_DECLARE_EVENT(MoTextEditEvent)

public:
    enum Kind {
        TextReplaced = 0, // the whole text replaced through the accessibility value
        CharacterInserted = 1,
        CharacterRemoved = 2
    };

    MoTextEditEvent() = default;

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    wchar_t character() const { return m_character; }
    void setCharacter(wchar_t character) { m_character = character; }

private:
    Kind m_kind = TextReplaced;
    wchar_t m_character = 0;
};

class MoMessageBoxEvent : public MoWidgetEvent
{
    MO_DECLARE_EVENT(MoMessageBoxEvent)

public:
    MoMessageBoxEvent() = default;

    // The button item that closed the message box.
    MoGraphicsItem *button() const { return m_button; }
    void setButton(MoGraphicsItem *button) { m_button = button; }

private:
    MoGraphicsItem *m_button = nullptr;
};

class MoCheckBoxEvent : public MoWidgetEvent
{
    MO_DECLARE_EVENT(MoCheckBoxEvent)

public:
    MoCheckBoxEvent() = default;

    // 1 when the new state is 1.
    int on() const { return m_on; }
    int state() const { return m_state; }
    void setState(int state)
    {
        m_state = state;
        m_on = state == 1 ? 1 : 0;
    }

private:
    int m_on = 0;
    int m_state = 0;
};
