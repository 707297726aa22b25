#include "tests/support/accessibleelement.h"

#include "base/chandle.h"
#include "tests/support/polling.h"

#include <cstdio>
#include <utility>

using Microsoft::WRL::ComPtr;

namespace {

using ObjectFromWindowFn = HRESULT(WINAPI *)(HWND, DWORD, REFIID, void **);
using ChildrenFn = HRESULT(WINAPI *)(IAccessible *, LONG, LONG, VARIANT *, LONG *);

// oleacc.dll from the system folder, loaded once and kept.
struct Oleacc
{
    CModule module;
    ObjectFromWindowFn objectFromWindow = nullptr;
    ChildrenFn children = nullptr;
};

template <typename Function>
Function function(HMODULE module, const char *name)
{
    const auto address = reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(module, name)));
    if (!address)
        std::fprintf(stderr, "AccessibleElement: oleacc.dll has no %s\n", name);
    return address;
}

const Oleacc &oleacc()
{
    static const Oleacc library = [] {
        Oleacc loaded;
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        loaded.module.reset(LoadLibraryW((std::wstring(folder, length) + L"\\oleacc.dll").c_str()));
        if (!loaded.module) {
            std::fprintf(stderr, "AccessibleElement: oleacc.dll not loaded, error %lu\n", GetLastError());
            return loaded;
        }
        loaded.objectFromWindow = function<ObjectFromWindowFn>(loaded.module.get(), "AccessibleObjectFromWindow");
        loaded.children = function<ChildrenFn>(loaded.module.get(), "AccessibleChildren");
        return loaded;
    }();
    return library;
}

bool succeeded(HRESULT result, const char *call)
{
    if (FAILED(result))
        std::fprintf(stderr, "AccessibleElement: %s failed, 0x%08lx\n", call, static_cast<unsigned long>(result));
    return SUCCEEDED(result);
}

std::wstring takeText(BSTR text)
{
    const std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

LONG takeNumber(VARIANT &answer)
{
    const LONG number = V_VT(&answer) == VT_I4 ? V_I4(&answer) : 0;
    VariantClear(&answer);
    return number;
}

// Wine's objects for child windows implement nothing but IOleWindow: the client object of
// their window stands in for them (it has the window's name, state and place).
AccessibleElement standIn(const AccessibleElement &child)
{
    VARIANT self;
    VariantInit(&self);
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT named = child.object()->get_accName(self, &name);
    SysFreeString(name);
    ComPtr<IOleWindow> window;
    HWND handle = nullptr;
    if (child.childId() != CHILDID_SELF || named != E_NOTIMPL || FAILED(child.object()->QueryInterface(IID_PPV_ARGS(&window)))
        || FAILED(window->GetWindow(&handle)) || !handle)
        return child;
    return AccessibleElement::fromWindow(handle);
}

IUnknown *identity(IAccessible *object, ComPtr<IUnknown> &holder)
{
    if (object)
        object->QueryInterface(IID_PPV_ARGS(&holder));
    return holder.Get();
}

} // namespace

AccessibleElement::AccessibleElement(ComPtr<IAccessible> object, LONG childId)
    : m_object(std::move(object)), m_childId(childId)
{
}

AccessibleElement AccessibleElement::fromWindow(HWND window)
{
    const Oleacc &library = oleacc();
    ComPtr<IAccessible> object;
    if (!library.objectFromWindow)
        return AccessibleElement();
    const HRESULT result = library.objectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                    reinterpret_cast<void **>(object.GetAddressOf()));
    // A window that is gone has no object: expected while waiting for one to come or go.
    if (FAILED(result) && IsWindow(window))
        succeeded(result, "AccessibleObjectFromWindow");
    return AccessibleElement(object);
}

VARIANT AccessibleElement::self() const
{
    VARIANT child;
    VariantInit(&child);
    V_VT(&child) = VT_I4;
    V_I4(&child) = m_childId;
    return child;
}

std::wstring AccessibleElement::name() const
{
    BSTR text = nullptr;
    if (!m_object || !succeeded(m_object->get_accName(self(), &text), "get_accName"))
        return std::wstring();
    return takeText(text);
}

std::wstring AccessibleElement::value() const
{
    BSTR text = nullptr;
    if (!m_object || !succeeded(m_object->get_accValue(self(), &text), "get_accValue"))
        return std::wstring();
    return takeText(text);
}

LONG AccessibleElement::role() const
{
    VARIANT answer;
    VariantInit(&answer);
    if (!m_object || !succeeded(m_object->get_accRole(self(), &answer), "get_accRole"))
        return 0;
    return takeNumber(answer);
}

LONG AccessibleElement::state() const
{
    VARIANT answer;
    VariantInit(&answer);
    if (!m_object || !succeeded(m_object->get_accState(self(), &answer), "get_accState"))
        return 0;
    return takeNumber(answer);
}

RECT AccessibleElement::location() const
{
    LONG left = 0, top = 0, width = 0, height = 0;
    if (!m_object || !succeeded(m_object->accLocation(&left, &top, &width, &height, self()), "accLocation"))
        return RECT {};
    return RECT {left, top, left + width, top + height};
}

std::vector<AccessibleElement> AccessibleElement::children() const
{
    std::vector<AccessibleElement> result;
    LONG count = 0;
    if (!m_object || m_childId != CHILDID_SELF || !oleacc().children
        || !succeeded(m_object->get_accChildCount(&count), "get_accChildCount") || count <= 0)
        return result;
    std::vector<VARIANT> answers(static_cast<size_t>(count));
    LONG obtained = 0;
    if (!succeeded(oleacc().children(m_object.Get(), 0, count, answers.data(), &obtained), "AccessibleChildren"))
        return result;
    for (LONG i = 0; i < obtained; ++i) {
        AccessibleElement child = fromVariant(answers[static_cast<size_t>(i)]);
        if (child.isValid())
            result.push_back(standIn(child));
    }
    return result;
}

AccessibleElement AccessibleElement::find(const std::wstring &name, bool visibleOnly) const
{
    for (const AccessibleElement &child : children()) {
        if (visibleOnly && !child.isVisible())
            continue;
        if (child.name() == name)
            return child;
        AccessibleElement below = child.find(name, visibleOnly);
        if (below.isValid())
            return below;
    }
    return AccessibleElement();
}

AccessibleElement AccessibleElement::hitTest(int x, int y) const
{
    VARIANT answer;
    VariantInit(&answer);
    if (!m_object || !succeeded(m_object->accHitTest(x, y, &answer), "accHitTest"))
        return AccessibleElement();
    return fromVariant(answer);
}

HRESULT AccessibleElement::doDefaultAction() const
{
    if (!m_object)
        return E_POINTER;
    const HRESULT result = m_object->accDoDefaultAction(self());
    succeeded(result, "accDoDefaultAction");
    return result;
}

HRESULT AccessibleElement::setValue(const std::wstring &value) const
{
    if (!m_object)
        return E_POINTER;
    BSTR text = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    const HRESULT result = m_object->put_accValue(self(), text);
    SysFreeString(text);
    return result;
}

bool AccessibleElement::operator==(const AccessibleElement &other) const
{
    ComPtr<IUnknown> mine;
    ComPtr<IUnknown> theirs;
    return m_childId == other.m_childId && identity(m_object.Get(), mine) == identity(other.m_object.Get(), theirs);
}

AccessibleElement AccessibleElement::fromVariant(VARIANT &answer) const
{
    AccessibleElement element;
    if (V_VT(&answer) == VT_DISPATCH && V_DISPATCH(&answer)) {
        ComPtr<IAccessible> object;
        if (succeeded(V_DISPATCH(&answer)->QueryInterface(IID_PPV_ARGS(&object)), "QueryInterface(IAccessible)"))
            element = AccessibleElement(object);
    } else if (V_VT(&answer) == VT_I4) {
        element = V_I4(&answer) == CHILDID_SELF ? *this : AccessibleElement(m_object, V_I4(&answer));
    }
    VariantClear(&answer);
    return element;
}

AccessibleElement waitForAccessible(HWND window, const std::wstring &name, DWORD timeoutMs)
{
    AccessibleElement found;
    waitUntil([&] { return (found = AccessibleElement::fromWindow(window).find(name)).isValid(); }, timeoutMs);
    return found;
}

bool succeededOrServerEnded(HRESULT result)
{
    switch (result) {
    case HRESULT_FROM_WIN32(RPC_S_CALL_FAILED):
    case HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE):
    case RPC_E_DISCONNECTED:
    case CO_E_OBJNOTCONNECTED:
        return true;
    default:
        return SUCCEEDED(result);
    }
}
