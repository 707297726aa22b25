#include "toolkit/widgets/moaccessiblecomobject.h"

#include "base/cvariant.h"
#include "toolkit/widgets/moaccessibleenumvariant.h"
#include "toolkit/widgets/moaccessibleinterface.h"
#include "toolkit/widgets/moframewindow.h"

#include <new>

namespace {

enum class Call { Get, GetPut, Method };

// One member of the dispatch interface: its argument count with the child included,
// whether the last argument is a child id and whether it may be left out (the object
// itself), and whether the member answers through the result.
struct DispatchMember
{
    const wchar_t *name;
    DISPID id;
    Call call;
    UINT arguments;
    bool child;
    bool optionalChild;
    bool result;
};

const DispatchMember kMembers[] = {
    {L"accParent", DISPID_ACC_PARENT, Call::Get, 0, false, false, true},
    {L"accChildCount", DISPID_ACC_CHILDCOUNT, Call::Get, 0, false, false, true},
    {L"accChild", DISPID_ACC_CHILD, Call::Get, 1, true, false, true},
    {L"accName", DISPID_ACC_NAME, Call::GetPut, 1, true, true, true},
    {L"accValue", DISPID_ACC_VALUE, Call::GetPut, 1, true, true, true},
    {L"accDescription", DISPID_ACC_DESCRIPTION, Call::Get, 1, true, true, true},
    {L"accRole", DISPID_ACC_ROLE, Call::Get, 1, true, true, true},
    {L"accState", DISPID_ACC_STATE, Call::Get, 1, true, true, true},
    {L"accHelp", DISPID_ACC_HELP, Call::Get, 1, true, true, true},
    {L"accHelpTopic", DISPID_ACC_HELPTOPIC, Call::Get, 2, true, true, true},
    {L"accKeyboardShortcut", DISPID_ACC_KEYBOARDSHORTCUT, Call::Get, 1, true, true, true},
    {L"accFocus", DISPID_ACC_FOCUS, Call::Get, 0, false, false, true},
    {L"accSelection", DISPID_ACC_SELECTION, Call::Get, 0, false, false, true},
    {L"accDefaultAction", DISPID_ACC_DEFAULTACTION, Call::Get, 1, true, true, true},
    {L"accSelect", DISPID_ACC_SELECT, Call::Method, 2, true, true, false},
    {L"accLocation", DISPID_ACC_LOCATION, Call::Method, 5, true, true, false},
    {L"accNavigate", DISPID_ACC_NAVIGATE, Call::Method, 2, true, true, true},
    {L"accHitTest", DISPID_ACC_HITTEST, Call::Method, 2, false, false, true},
    {L"accDoDefaultAction", DISPID_ACC_DODEFAULTACTION, Call::Method, 1, true, true, false},
};

const DispatchMember *memberById(DISPID id)
{
    for (const DispatchMember &member : kMembers) {
        if (member.id == id)
            return &member;
    }
    return nullptr;
}

// Objects, arrays and null references are never converted: converting an object would
// call back into the client.
bool convertible(const VARIANT &value)
{
    const VARTYPE given = V_VT(&value) & ~VT_BYREF;
    return !(V_VT(&value) & VT_ARRAY) && given != VT_DISPATCH && given != VT_UNKNOWN && given != VT_RECORD &&
           given != VT_VARIANT && !((V_VT(&value) & VT_BYREF) && !V_BYREF(&value));
}

// A client's child id: a number (VT_EMPTY meaning the object itself); false for anything
// that is not one.
bool childId(const VARIANT &child, int *id)
{
    if (V_VT(&child) == VT_EMPTY) {
        *id = CHILDID_SELF;
        return true;
    }
    if (V_VT(&child) == VT_I4) {
        *id = V_I4(&child);
        return true;
    }
    VARIANT number;
    VariantInit(&number);
    if (!convertible(child) || FAILED(VariantChangeType(&number, const_cast<VARIANT *>(&child), 0, VT_I4)))
        return false;
    *id = V_I4(&number);
    return true;
}

// Argument `index` of an Invoke call (counted from the right, as DISPPARAMS holds them)
// converted to `type`.
HRESULT argument(const DISPPARAMS *params, UINT index, VARTYPE type, VARIANT *out, UINT *argError)
{
    VariantInit(out);
    VARIANT *in = &params->rgvarg[index];
    if (!convertible(*in) || FAILED(VariantChangeType(out, in, 0, type))) {
        if (argError)
            *argError = index;
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

// A child id argument: VT_EMPTY stays empty (the member decides what it means), anything
// else must be a number.
HRESULT childArgument(const DISPPARAMS *params, UINT index, VARIANT *out, UINT *argError)
{
    if (V_VT(&params->rgvarg[index]) == VT_EMPTY) {
        VariantInit(out);
        return S_OK;
    }
    return argument(params, index, VT_I4, out, argError);
}

// An out argument of accLocation: a reference to a 32-bit integer, nothing else.
LONG *outArgument(const DISPPARAMS *params, UINT index, UINT *argError)
{
    VARIANT *in = &params->rgvarg[index];
    if (V_VT(in) == (VT_BYREF | VT_I4) && V_I4REF(in))
        return V_I4REF(in);
    if (argError)
        *argError = index;
    return nullptr;
}

IDispatch *wrap(MoAccessibleInterface *accessible)
{
    return MoAccessibleComObject::create(accessible);
}

BSTR toBstr(const MoString &text)
{
    return SysAllocStringLen(text.utf16(), static_cast<UINT>(text.size()));
}

} // namespace

IAccessible *MoAccessibleComObject::create(MoAccessibleInterface *accessible)
{
    if (!accessible)
        return nullptr;
    auto *object = new (std::nothrow) MoAccessibleComObject(accessible);
    if (!object) {
        delete accessible;
        return nullptr;
    }
    IAccessible *result = nullptr;
    object->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void **>(&result));
    return result;
}

MoAccessibleComObject::MoAccessibleComObject(MoAccessibleInterface *accessible)
    : m_accessible(accessible)
{
}

MoAccessibleComObject::~MoAccessibleComObject() = default;

bool MoAccessibleComObject::isValid() const
{
    return m_accessible->isValid();
}

bool MoAccessibleComObject::namesChild(int id) const
{
    return id == CHILDID_SELF || (id >= 1 && id <= m_accessible->childCount());
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::QueryInterface(REFIID riid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDispatch)) ||
        IsEqualIID(riid, __uuidof(IAccessible))) {
        *object = static_cast<IAccessible *>(this);
    } else if (IsEqualIID(riid, __uuidof(IOleWindow))) {
        *object = static_cast<IOleWindow *>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE MoAccessibleComObject::AddRef()
{
    return ++m_refCount;
}

ULONG STDMETHODCALLTYPE MoAccessibleComObject::Release()
{
    const ULONG count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::GetTypeInfoCount(UINT *count)
{
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::GetTypeInfo(UINT, LCID, ITypeInfo **info)
{
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::GetIDsOfNames(REFIID, LPOLESTR *names, UINT count,
                                                               LCID, DISPID *ids)
{
    if (count == 0 || !names || !names[0] || !ids)
        return E_INVALIDARG;
    for (const DispatchMember &member : kMembers) {
        if (wcscmp(member.name, names[0]) == 0) {
            ids[0] = member.id;
            return S_OK;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::Invoke(DISPID id, REFIID, LCID, WORD flags,
                                                        DISPPARAMS *params, VARIANT *result,
                                                        EXCEPINFO *, UINT *argError)
{
    if (!params || (params->cArgs > 0 && !params->rgvarg))
        return E_INVALIDARG;
    const DispatchMember *member = memberById(id);
    if (!member || id == DISPID_ACC_HELPTOPIC)
        return DISP_E_MEMBERNOTFOUND;
    const UINT count = params->cArgs;
    HRESULT hr = S_OK;

    if (flags & DISPATCH_PROPERTYPUT) {
        if (member->call != Call::GetPut)
            return DISP_E_MEMBERNOTFOUND;
        // The new value comes last (index 0), the child before it.
        if (count != 1 && count != 2)
            return DISP_E_BADPARAMCOUNT;
        VARIANT child;
        VariantInit(&child);
        if (count == 2 && FAILED(hr = argument(params, 1, VT_I4, &child, argError)))
            return hr;
        CVariant value;
        if (FAILED(hr = argument(params, 0, VT_BSTR, value.get(), argError)))
            return hr;
        return id == DISPID_ACC_NAME ? put_accName(child, V_BSTR(value.get()))
                                     : put_accValue(child, V_BSTR(value.get()));
    }

    if (!(flags & (member->call == Call::Method ? DISPATCH_METHOD : DISPATCH_PROPERTYGET)))
        return DISP_E_MEMBERNOTFOUND;
    const bool childGiven = member->child && count == member->arguments;
    if (count != member->arguments && !(member->optionalChild && count + 1 == member->arguments))
        return DISP_E_BADPARAMCOUNT;
    if (member->result && !result)
        return E_INVALIDARG;
    if (result)
        VariantInit(result);

    // Arguments are held right to left: the child, where there is one, at 0; a child left
    // out is the object itself.
    VARIANT child;
    VariantInit(&child);
    V_VT(&child) = VT_I4;
    V_I4(&child) = CHILDID_SELF;
    if (childGiven && FAILED(hr = childArgument(params, 0, &child, argError)))
        return hr;
    const UINT first = childGiven ? 1 : 0;

    switch (id) {
    case DISPID_ACC_PARENT:
        V_VT(result) = VT_DISPATCH;
        return get_accParent(&V_DISPATCH(result));
    case DISPID_ACC_CHILDCOUNT:
        V_VT(result) = VT_I4;
        return get_accChildCount(&V_I4(result));
    case DISPID_ACC_CHILD:
        V_VT(result) = VT_DISPATCH;
        return get_accChild(child, &V_DISPATCH(result));
    case DISPID_ACC_NAME:
    case DISPID_ACC_VALUE:
    case DISPID_ACC_DESCRIPTION:
    case DISPID_ACC_HELP:
    case DISPID_ACC_KEYBOARDSHORTCUT:
    case DISPID_ACC_DEFAULTACTION: {
        BSTR text = nullptr;
        switch (id) {
        case DISPID_ACC_NAME: hr = get_accName(child, &text); break;
        case DISPID_ACC_VALUE: hr = get_accValue(child, &text); break;
        case DISPID_ACC_DESCRIPTION: hr = get_accDescription(child, &text); break;
        case DISPID_ACC_HELP: hr = get_accHelp(child, &text); break;
        case DISPID_ACC_KEYBOARDSHORTCUT: hr = get_accKeyboardShortcut(child, &text); break;
        default: hr = get_accDefaultAction(child, &text); break;
        }
        V_VT(result) = VT_BSTR;
        V_BSTR(result) = text;
        return hr;
    }
    case DISPID_ACC_ROLE:
        return get_accRole(child, result);
    case DISPID_ACC_STATE:
        return get_accState(child, result);
    case DISPID_ACC_FOCUS:
        return get_accFocus(result);
    case DISPID_ACC_SELECTION:
        return get_accSelection(result);
    case DISPID_ACC_SELECT: {
        VARIANT selectFlags;
        if (FAILED(hr = argument(params, first, VT_I4, &selectFlags, argError)))
            return hr;
        return accSelect(V_I4(&selectFlags), child);
    }
    case DISPID_ACC_LOCATION: {
        LONG *out[4];
        for (UINT i = 0; i < 4; ++i) {
            if (!(out[i] = outArgument(params, first + 3 - i, argError)))
                return DISP_E_TYPEMISMATCH;
        }
        return accLocation(out[0], out[1], out[2], out[3], child);
    }
    case DISPID_ACC_NAVIGATE: {
        VARIANT direction;
        if (FAILED(hr = argument(params, first, VT_I4, &direction, argError)))
            return hr;
        return accNavigate(V_I4(&direction), child, result);
    }
    case DISPID_ACC_HITTEST: {
        VARIANT x, y;
        if (FAILED(hr = argument(params, 1, VT_I4, &x, argError)) ||
            FAILED(hr = argument(params, 0, VT_I4, &y, argError)))
            return hr;
        return accHitTest(V_I4(&x), V_I4(&y), result);
    }
    case DISPID_ACC_DODEFAULTACTION:
        return accDoDefaultAction(child);
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT MoAccessibleComObject::navigationResult(int id, MoAccessibleInterface *target, VARIANT *out)
{
    VariantInit(out);
    if (target) {
        IDispatch *object = wrap(target);
        if (!object)
            return S_FALSE;
        V_VT(out) = VT_DISPATCH;
        V_DISPATCH(out) = object;
        return S_OK;
    }
    if (id == -1)
        return S_FALSE;
    V_VT(out) = VT_I4;
    V_I4(out) = id;
    return S_OK;
}

HRESULT MoAccessibleComObject::textOf(MoAccessibleInterface::Text kind, const VARIANT &child,
                                      BSTR *text) const
{
    if (!text)
        return E_INVALIDARG;
    *text = nullptr;
    if (!isValid())
        return E_FAIL;
    int id = 0;
    if (!childId(child, &id) || !namesChild(id))
        return E_INVALIDARG;
    const MoString value = m_accessible->text(kind, id);
    // A value may be empty and still be one; the other texts are absent when empty.
    if (kind == MoAccessibleInterface::Value ? value.isNull() : value.isEmpty())
        return S_FALSE;
    *text = toBstr(value);
    return *text ? S_OK : E_OUTOFMEMORY;
}

bool MoAccessibleComObject::doAction(MoAccessibleInterface::Action action, int child)
{
    return m_accessible->doAction(action, child, MoList<MoVariant>());
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accParent(IDispatch **parent)
{
    if (!parent)
        return E_INVALIDARG;
    *parent = nullptr;
    if (!isValid())
        return E_FAIL;
    MoAccessibleInterface *target = nullptr;
    m_accessible->navigate(MoAccessibleInterface::Ancestor, 1, &target);
    if (!target)
        return S_FALSE;
    *parent = wrap(target);
    return *parent ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accChildCount(LONG *count)
{
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    if (!isValid())
        return E_FAIL;
    *count = m_accessible->childCount();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accChild(VARIANT child, IDispatch **object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!isValid())
        return E_FAIL;
    int id = 0;
    if (V_VT(&child) == VT_EMPTY || !childId(child, &id))
        return E_INVALIDARG;
    MoAccessibleInterface *target = nullptr;
    if (id == CHILDID_SELF)
        m_accessible->navigate(MoAccessibleInterface::Self, 1, &target);
    else
        m_accessible->navigate(MoAccessibleInterface::Child, id, &target);
    if (!target)
        return S_FALSE;
    *object = wrap(target);
    return *object ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accName(VARIANT child, BSTR *name)
{
    return textOf(MoAccessibleInterface::Name, child, name);
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accValue(VARIANT child, BSTR *value)
{
    return textOf(MoAccessibleInterface::Value, child, value);
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accDescription(VARIANT child, BSTR *description)
{
    return textOf(MoAccessibleInterface::Description, child, description);
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accHelp(VARIANT child, BSTR *help)
{
    return textOf(MoAccessibleInterface::Help, child, help);
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accKeyboardShortcut(VARIANT child, BSTR *shortcut)
{
    return textOf(MoAccessibleInterface::Accelerator, child, shortcut);
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accRole(VARIANT child, VARIANT *role)
{
    if (!role)
        return E_INVALIDARG;
    VariantInit(role);
    if (!isValid())
        return E_FAIL;
    int id = 0;
    if (!childId(child, &id) || !namesChild(id))
        return E_INVALIDARG;
    const int value = m_accessible->role(id);
    if (value != 0) {
        V_VT(role) = VT_I4;
        // The toolkit's "client" number 63 is reported as the system's 16.
        V_I4(role) = value == 63 ? 16 : value;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accState(VARIANT child, VARIANT *state)
{
    if (!state)
        return E_INVALIDARG;
    VariantInit(state);
    if (!isValid())
        return E_FAIL;
    int id = 0;
    if (!childId(child, &id) || !namesChild(id))
        return E_INVALIDARG;
    V_VT(state) = VT_I4;
    V_I4(state) = m_accessible->state(id);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accHelpTopic(BSTR *, VARIANT, LONG *)
{
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accFocus(VARIANT *focus)
{
    if (!focus)
        return E_INVALIDARG;
    VariantInit(focus);
    if (!isValid())
        return E_FAIL;
    MoAccessibleInterface *target = nullptr;
    const int id = m_accessible->navigate(MoAccessibleInterface::FocusChild, 1, &target);
    // The object itself is child 0; a focused descendant is handed out as an object.
    if (target && target->object() == m_accessible->object()) {
        delete target;
        V_VT(focus) = VT_I4;
        V_I4(focus) = CHILDID_SELF;
        return S_OK;
    }
    return navigationResult(id, target, focus);
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accSelection(VARIANT *selection)
{
    if (!selection)
        return E_INVALIDARG;
    VariantInit(selection);
    if (!isValid())
        return E_FAIL;
    MoVector<int> selected;
    const int count = m_accessible->childCount();
    for (int i = 1; i <= count; ++i) {
        MoAccessibleInterface *target = nullptr;
        const int id = m_accessible->navigate(MoAccessibleInterface::Child, i, &target);
        const std::unique_ptr<MoAccessibleInterface> owned(target);
        const int state = target ? target->state(CHILDID_SELF) : m_accessible->state(id);
        if (state & MoAccessibleInterface::Selected)
            selected.append(i);
    }
    if (selected.isEmpty())
        return S_FALSE;
    if (selected.size() == 1) {
        V_VT(selection) = VT_I4;
        V_I4(selection) = selected.first();
        return S_OK;
    }
    IEnumVARIANT *ids = MoAccessibleEnumVariant::create(selected);
    if (!ids)
        return E_OUTOFMEMORY;
    V_VT(selection) = VT_UNKNOWN;
    V_UNKNOWN(selection) = ids;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::get_accDefaultAction(VARIANT child, BSTR *action)
{
    if (!action)
        return E_INVALIDARG;
    *action = nullptr;
    if (!isValid())
        return E_FAIL;
    int id = 0;
    if (!childId(child, &id))
        return E_INVALIDARG;
    const MoString text = m_accessible->actionText(MoAccessibleInterface::DefaultAction,
                                                   MoAccessibleInterface::Name, id);
    if (text.isEmpty())
        return S_FALSE;
    *action = toBstr(text);
    return *action ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::accSelect(LONG flags, VARIANT child)
{
    if (!isValid())
        return E_FAIL;
    int id = 0;
    if (!childId(child, &id))
        return E_INVALIDARG;
    bool done = false;
    if (flags & SELFLAG_TAKEFOCUS)
        done = doAction(MoAccessibleInterface::SetFocus, id);
    if (flags & SELFLAG_TAKESELECTION) {
        doAction(MoAccessibleInterface::ClearSelection, CHILDID_SELF);
        done = doAction(MoAccessibleInterface::AddToSelection, id);
    }
    if (flags & SELFLAG_EXTENDSELECTION)
        done = doAction(MoAccessibleInterface::ExtendSelection, id);
    if (flags & SELFLAG_ADDSELECTION)
        done = doAction(MoAccessibleInterface::AddToSelection, id);
    if (flags & SELFLAG_REMOVESELECTION)
        done = doAction(MoAccessibleInterface::RemoveSelection, id);
    return done ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::accLocation(LONG *left, LONG *top, LONG *width,
                                                             LONG *height, VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_INVALIDARG;
    *left = *top = *width = *height = 0;
    if (!isValid())
        return E_FAIL;
    int id = 0;
    if (!childId(child, &id) || !namesChild(id))
        return E_INVALIDARG;
    const MoRect rect = m_accessible->rect(id);
    if (rect.isValid()) {
        *left = rect.left();
        *top = rect.top();
        *width = rect.width();
        *height = rect.height();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::accNavigate(LONG direction, VARIANT start, VARIANT *end)
{
    if (!end)
        return E_INVALIDARG;
    VariantInit(end);
    if (!isValid())
        return E_FAIL;
    int from = 0;
    if (!childId(start, &from))
        return E_INVALIDARG;
    // Nothing lies next to a child that is not there.
    if (!namesChild(from))
        return S_FALSE;
    MoAccessibleInterface *target = nullptr;
    int id = -1;
    switch (direction) {
    case NAVDIR_UP:
        id = m_accessible->navigate(MoAccessibleInterface::Up, from, &target);
        break;
    case NAVDIR_DOWN:
        id = m_accessible->navigate(MoAccessibleInterface::Down, from, &target);
        break;
    case NAVDIR_LEFT:
        id = m_accessible->navigate(MoAccessibleInterface::Left, from, &target);
        break;
    case NAVDIR_RIGHT:
        id = m_accessible->navigate(MoAccessibleInterface::Right, from, &target);
        break;
    case NAVDIR_FIRSTCHILD:
        id = m_accessible->navigate(MoAccessibleInterface::Child, 1, &target);
        break;
    case NAVDIR_LASTCHILD:
        id = m_accessible->navigate(MoAccessibleInterface::Child, m_accessible->childCount(), &target);
        break;
    case NAVDIR_NEXT:
    case NAVDIR_PREVIOUS: {
        const int step = direction == NAVDIR_NEXT ? 1 : -1;
        if (from != CHILDID_SELF) {
            const int candidate = from + step;
            if (candidate < 1 || candidate > m_accessible->childCount())
                return S_FALSE;
            id = m_accessible->navigate(MoAccessibleInterface::Child, candidate, &target);
            break;
        }
        MoAccessibleInterface *parent = nullptr;
        m_accessible->navigate(MoAccessibleInterface::Ancestor, 1, &parent);
        const std::unique_ptr<MoAccessibleInterface> ownedParent(parent);
        if (!parent)
            return S_FALSE;
        const int sibling = parent->indexOfChild(m_accessible.get()) + step;
        if (sibling >= 1 && sibling <= parent->childCount())
            id = parent->navigate(MoAccessibleInterface::Child, sibling, &target);
        break;
    }
    default:
        return S_FALSE;
    }
    return navigationResult(id, target, end);
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::accHitTest(LONG x, LONG y, VARIANT *hit)
{
    if (!hit)
        return E_INVALIDARG;
    VariantInit(hit);
    if (!isValid())
        return E_FAIL;
    const int id = m_accessible->childAt(x, y);
    if (id == -1)
        return S_FALSE;
    if (id == CHILDID_SELF) {
        V_VT(hit) = VT_I4;
        V_I4(hit) = CHILDID_SELF;
        return S_OK;
    }
    MoAccessibleInterface *target = nullptr;
    m_accessible->navigate(MoAccessibleInterface::Child, id, &target);
    return navigationResult(id, target, hit);
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::accDoDefaultAction(VARIANT child)
{
    if (!isValid())
        return E_FAIL;
    int id = 0;
    if (!childId(child, &id))
        return E_INVALIDARG;
    return doAction(MoAccessibleInterface::DefaultAction, id) ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::put_accName(VARIANT, BSTR)
{
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::put_accValue(VARIANT child, BSTR value)
{
    if (!isValid())
        return E_FAIL;
    int id = 0;
    if (!childId(child, &id) || !namesChild(id))
        return E_INVALIDARG;
    // Out of the user's reach (hidden, disabled, behind a message box, its window gone): a
    // value is refused as a press is.
    if (m_accessible->state(CHILDID_SELF)
        & (MoAccessibleInterface::Invisible | MoAccessibleInterface::Unavailable))
        return E_ACCESSDENIED;
    m_accessible->setValue(MoString(value ? value : L"", value ? static_cast<int>(SysStringLen(value)) : 0));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::GetWindow(HWND *window)
{
    if (!window)
        return E_INVALIDARG;
    *window = nullptr;
    if (!isValid())
        return E_UNEXPECTED;
    const auto *frame = moCast<MoFrameWindow>(m_accessible->object());
    if (!frame)
        return E_FAIL;
    *window = frame->winId();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleComObject::ContextSensitiveHelp(BOOL)
{
    return S_OK;
}
