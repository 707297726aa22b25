#include "toolkit/core/mokeyevent.h"

#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicssceneinterface.h"

#include <windows.h>

MO_IMPLEMENT_EVENT(MoKeyEvent, MoSceneEvent)
MO_IMPLEMENT_EVENT(MoKeyDownEvent, MoKeyEvent)
MO_IMPLEMENT_EVENT(MoKeyUpEvent, MoKeyEvent)
MO_IMPLEMENT_EVENT(MoCharEvent, MoSceneEvent)

namespace {

bool isVirtualKeyDown(int virtualKey)
{
    return (static_cast<unsigned short>(GetKeyState(virtualKey)) & 0xFF00) != 0;
}

MoGraphicsItem *keyTarget(MoSceneEvent *event, MoGraphicsSceneInterface *scene)
{
    if (MoGraphicsItem *keyTarget = scene ? scene->roleItem(MoGraphicsSceneInterface::KeyTargetRole) : nullptr)
        return keyTarget;
    if (MoGraphicsItem *item = event->target())
        return item;
    return scene ? scene->focusItem() : nullptr;
}

bool acceptsKeys(MoGraphicsItem *item)
{
    if (!item)
        return false;
    const MoGraphicsSceneInterface *scene = item->scene();
    return item->hasFocus() || (scene && scene->mouseGrabberItem() == item);
}

} // namespace

bool isKeyModifierDown(int mask)
{
    switch (mask) {
    case MoShiftModifier:
        return isVirtualKeyDown(VK_SHIFT);
    case MoControlModifier:
        return isVirtualKeyDown(VK_CONTROL);
    case MoAltModifier:
        return isVirtualKeyDown(VK_MENU);
    default:
        return false;
    }
}

MoKeyEvent::MoKeyEvent()
{
    if (isVirtualKeyDown(VK_SHIFT))
        m_modifierFlags |= ShiftDown;
    if (isKeyModifierDown(MoControlModifier))
        m_modifierFlags |= ControlDown;
    if (isKeyModifierDown(MoAltModifier))
        m_modifierFlags |= AltDown;
    if (m_modifierFlags & ShiftDown)
        m_modifiers |= MoShiftModifier;
    if (m_modifierFlags & ControlDown)
        m_modifiers |= MoControlModifier;
    if (m_modifierFlags & AltDown)
        m_modifiers |= MoAltModifier;
}

MoGraphicsItem *MoKeyEvent::resolveTarget(MoGraphicsSceneInterface *scene)
{
    return keyTarget(this, scene);
}

bool MoKeyEvent::acceptsItem(MoGraphicsItem *item)
{
    return acceptsKeys(item);
}

MoGraphicsItem *MoCharEvent::resolveTarget(MoGraphicsSceneInterface *scene)
{
    return keyTarget(this, scene);
}

bool MoCharEvent::acceptsItem(MoGraphicsItem *item)
{
    return acceptsKeys(item);
}
