#pragma once

#include <windows.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <string>
#include <vector>

// What an assistive client sees through Active Accessibility: an accessible object, or a
// simple child of one (an element without an object of its own, known by its child id).
// oleacc.dll comes from the system folder. Reads that fail give empty answers and say why
// on the standard error.
class AccessibleElement
{
public:
    AccessibleElement() = default;
    explicit AccessibleElement(Microsoft::WRL::ComPtr<IAccessible> object, LONG childId = CHILDID_SELF);

    // The object of the window's client area, as AccessibleObjectFromWindow gives it: the
    // window's own answer to WM_GETOBJECT, else oleacc's standard object for the window.
    static AccessibleElement fromWindow(HWND window);

    bool isValid() const { return m_object != nullptr; }
    IAccessible *object() const { return m_object.Get(); }
    LONG childId() const { return m_childId; }

    std::wstring name() const;
    std::wstring value() const;
    // 0 when there is no numeric role.
    LONG role() const;
    LONG state() const;
    bool isVisible() const { return !(state() & STATE_SYSTEM_INVISIBLE); }
    // Screen pixels, right and bottom exclusive; empty when unknown.
    RECT location() const;

    // The children in order, as AccessibleChildren hands them out.
    std::vector<AccessibleElement> children() const;
    // The first element below this one (depth first) with that name; invalid when none.
    AccessibleElement find(const std::wstring &name, bool visibleOnly = true) const;
    // accHitTest at a screen point: a child, this element itself, or invalid (outside).
    AccessibleElement hitTest(int x, int y) const;
    // S_OK when the element did its action, S_FALSE when it declined.
    HRESULT doDefaultAction() const;
    // put_accValue's answer.
    HRESULT setValue(const std::wstring &value) const;

    // Two elements are the same when their objects are (compared as IUnknown) and so are
    // their child ids.
    bool operator==(const AccessibleElement &other) const;

private:
    VARIANT self() const;
    // An element an accessible object answered with (cleared here), relative to this one.
    AccessibleElement fromVariant(VARIANT &answer) const;

    Microsoft::WRL::ComPtr<IAccessible> m_object;
    LONG m_childId = CHILDID_SELF;
};

// Waits until the window's accessible tree holds a visible element of that name (polling,
// at most timeoutMs); invalid when it never does.
AccessibleElement waitForAccessible(HWND window, const std::wstring &name, DWORD timeoutMs = 60000);

// True when a call succeeded, or when its answer was lost because the program serving it ended
// during the call (a button that closes its program); the caller then checks that it ended.
bool succeededOrServerEnded(HRESULT result);
