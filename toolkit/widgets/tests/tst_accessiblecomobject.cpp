#include "toolkit/core/morttiobject.h"
#include "toolkit/widgets/moaccessiblecomobject.h"
#include "toolkit/widgets/moaccessibleenumvariant.h"
#include "toolkit/widgets/moaccessibleinterface.h"

#include "tests/support/msaaclient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A small accessible tree: each node has its own object, so that "the object itself" can be
// told from another object as the real interfaces do.
struct Node
{
    MoString name;
    MoString value;
    int role = MoAccessibleInterface::ClientRole;
    int state = 0;
    MoRect rect;
    Node *parent = nullptr;
    std::vector<Node *> children;
    Node *focus = nullptr;
    MoRttiObject *object = new MoRttiObject;
    std::vector<int> actions;

    ~Node() { delete object; }
    Node *add(Node *child)
    {
        child->parent = this;
        children.push_back(child);
        return child;
    }
    void destroy()
    {
        delete object;
        object = nullptr;
    }
};

int g_liveInterfaces = 0;

class FakeAccessible : public MoAccessibleInterface
{
public:
    explicit FakeAccessible(Node *node) : m_node(node) { ++g_liveInterfaces; }
    ~FakeAccessible() override { --g_liveInterfaces; }

    bool isValid() const override { return m_node->object != nullptr; }
    MoRttiObject *object() const override { return m_node->object; }
    int childCount() const override { return static_cast<int>(m_node->children.size()); }
    int indexOfChild(const MoAccessibleInterface *child) const override
    {
        for (size_t i = 0; i < m_node->children.size(); ++i) {
            if (m_node->children[i]->object == child->object())
                return static_cast<int>(i) + 1;
        }
        return 0;
    }
    int relationTo(int, const MoAccessibleInterface *, int) override { return 0; }
    int childAt(int x, int y) const override
    {
        if (!m_node->rect.contains(MoPoint(x, y)))
            return -1;
        for (size_t i = 0; i < m_node->children.size(); ++i) {
            if (m_node->children[i]->rect.contains(MoPoint(x, y)))
                return static_cast<int>(i) + 1;
        }
        return 0;
    }
    int navigate(Relation relation, int entry, MoAccessibleInterface **target) override
    {
        *target = nullptr;
        Node *found = nullptr;
        if (relation == Self)
            found = m_node;
        else if (relation == Ancestor && entry == 1)
            found = m_node->parent;
        else if (relation == Child && entry >= 1 && entry <= childCount())
            found = m_node->children[static_cast<size_t>(entry - 1)];
        else if (relation == FocusChild)
            found = m_node->focus;
        if (!found)
            return -1;
        *target = new FakeAccessible(found);
        return 0;
    }
    MoString text(Text kind, int child) const override
    {
        const Node *node = child == 0 ? m_node : m_node->children.at(static_cast<size_t>(child - 1));
        return kind == Name ? node->name : kind == Value ? node->value : MoString();
    }
    void setText(Text, int, const MoString &) override {}
    MoRect rect(int) const override { return m_node->rect; }
    int role(int) const override { return m_node->role; }
    int state(int) const override { return m_node->state; }
    void setValue(const MoString &text) override { m_node->value = text; }
    int userActionCount(int) const override { return 0; }
    MoString actionText(Action action, Text kind, int child) const override
    {
        return action == DefaultAction && kind == Name && child == 0 ? MoString(L"Press") : MoString();
    }
    bool doAction(Action action, int, const MoList<MoVariant> &) override
    {
        m_node->actions.push_back(action);
        return action == DefaultAction || action == SetFocus;
    }

private:
    Node *m_node;
};

std::wstring bstr(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : L"<null>";
}

std::wstring nameOf(IDispatch *object)
{
    IAccessible *accessible = nullptr;
    if (!object || FAILED(object->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void **>(&accessible))))
        return L"<none>";
    BSTR name = nullptr;
    accessible->get_accName(longVariant(CHILDID_SELF), &name);
    const std::wstring result = bstr(name);
    SysFreeString(name);
    accessible->Release();
    return result;
}

// Root (0,0 200x100) with three buttons side by side; the second has focus.
class AccessibleComObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root.name = L"window";
        root.rect = MoRect(0, 0, 200, 100);
        for (int i = 0; i < 3; ++i) {
            buttons[i].name = MoString::number(i + 1);
            buttons[i].role = MoAccessibleInterface::PushButtonRole;
            buttons[i].rect = MoRect(10 + 60 * i, 10, 50, 20);
            root.add(&buttons[i]);
        }
        root.focus = &buttons[1];
        object.reset(MoAccessibleComObject::create(new FakeAccessible(&root)));
    }
    void TearDown() override
    {
        object.reset();
        EXPECT_EQ(g_liveInterfaces, 0) << "an interface handed out was never deleted";
    }

    Node root;
    Node buttons[3];
    AccessiblePtr object;
};

} // namespace

TEST_F(AccessibleComObjectTest, AnswersTheAccessibilityInterfaces)
{
    for (const IID &iid : {__uuidof(IUnknown), __uuidof(IDispatch), __uuidof(IAccessible), __uuidof(IOleWindow)}) {
        IUnknown *part = nullptr;
        ASSERT_EQ(object->QueryInterface(iid, reinterpret_cast<void **>(&part)), S_OK);
        part->Release();
    }
    IUnknown *other = reinterpret_cast<IUnknown *>(1);
    EXPECT_EQ(object->QueryInterface(__uuidof(IEnumVARIANT), reinterpret_cast<void **>(&other)), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST_F(AccessibleComObjectTest, NamesAreLookedUpExactly)
{
    const struct
    {
        const wchar_t *name;
        HRESULT hr;
        DISPID id;
    } cases[] = {
        {L"accName", S_OK, DISPID_ACC_NAME},
        {L"accDoDefaultAction", S_OK, DISPID_ACC_DODEFAULTACTION},
        {L"accParent", S_OK, DISPID_ACC_PARENT},
        {L"accname", DISP_E_UNKNOWNNAME, 0},
        {L"Name", DISP_E_UNKNOWNNAME, 0},
    };
    for (const auto &c : cases) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
        DISPID id = 0;
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), c.hr) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
}

TEST_F(AccessibleComObjectTest, TextsRolesStatesAndLocations)
{
    BSTR text = nullptr;
    EXPECT_EQ(object->get_accName(longVariant(0), &text), S_OK);
    EXPECT_EQ(bstr(text), L"window");
    SysFreeString(text);

    // An empty name is no name; an empty value is still a value, a null one is none.
    root.name = MoString(L"");
    EXPECT_EQ(object->get_accName(longVariant(0), &text), S_FALSE);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(object->get_accValue(longVariant(0), &text), S_FALSE);
    EXPECT_EQ(text, nullptr);
    root.value = MoString(L"");
    EXPECT_EQ(object->get_accValue(longVariant(0), &text), S_OK);
    EXPECT_EQ(bstr(text), L"");
    SysFreeString(text);

    VARIANT role;
    const struct
    {
        int given;
        VARTYPE type;
        LONG reported;
    } roles[] = {{43, VT_I4, 43}, {0, VT_EMPTY, 0}, {63, VT_I4, 16}, {14, VT_I4, 14}};
    for (const auto &r : roles) {
        root.role = r.given;
        EXPECT_EQ(object->get_accRole(longVariant(0), &role), S_OK);
        EXPECT_EQ(V_VT(&role), r.type) << r.given;
        if (r.type == VT_I4) {
            EXPECT_EQ(V_I4(&role), r.reported);
        }
    }

    root.state = MoAccessibleInterface::Unavailable | MoAccessibleInterface::Invisible;
    VARIANT state;
    EXPECT_EQ(object->get_accState(longVariant(0), &state), S_OK);
    EXPECT_EQ(V_VT(&state), VT_I4);
    EXPECT_EQ(V_I4(&state), 0x8001);

    LONG l = 9, t = 9, w = 9, h = 9;
    EXPECT_EQ(object->accLocation(&l, &t, &w, &h, longVariant(0)), S_OK);
    EXPECT_EQ(std::vector<LONG>({l, t, w, h}), std::vector<LONG>({0, 0, 200, 100}));
    root.rect = MoRect();
    EXPECT_EQ(object->accLocation(&l, &t, &w, &h, longVariant(0)), S_OK);
    EXPECT_EQ(std::vector<LONG>({l, t, w, h}), std::vector<LONG>({0, 0, 0, 0}));
    EXPECT_EQ(object->accLocation(nullptr, &t, &w, &h, longVariant(0)), E_INVALIDARG);
}

TEST_F(AccessibleComObjectTest, ChildrenHitTestsAndNavigation)
{
    LONG count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);

    IDispatch *child = nullptr;
    EXPECT_EQ(object->get_accChild(longVariant(2), &child), S_OK);
    EXPECT_EQ(nameOf(child), L"2");
    child->Release();
    EXPECT_EQ(object->get_accChild(longVariant(4), &child), S_FALSE);
    EXPECT_EQ(child, nullptr);
    VARIANT empty;
    VariantInit(&empty);
    EXPECT_EQ(object->get_accChild(empty, &child), E_INVALIDARG);

    IDispatch *parent = reinterpret_cast<IDispatch *>(1);
    EXPECT_EQ(object->get_accParent(&parent), S_FALSE);
    EXPECT_EQ(parent, nullptr);

    VARIANT hit;
    EXPECT_EQ(object->accHitTest(500, 500, &hit), S_FALSE);
    EXPECT_EQ(V_VT(&hit), VT_EMPTY);
    EXPECT_EQ(object->accHitTest(5, 5, &hit), S_OK);
    EXPECT_EQ(V_VT(&hit), VT_I4);
    EXPECT_EQ(V_I4(&hit), 0);
    EXPECT_EQ(object->accHitTest(135, 15, &hit), S_OK);
    ASSERT_EQ(V_VT(&hit), VT_DISPATCH);
    EXPECT_EQ(nameOf(V_DISPATCH(&hit)), L"3");
    VariantClear(&hit);

    VARIANT end;
    EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, longVariant(3), &end), S_FALSE);
    EXPECT_EQ(V_VT(&end), VT_EMPTY);
    EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, longVariant(1), &end), S_OK);
    ASSERT_EQ(V_VT(&end), VT_DISPATCH);
    EXPECT_EQ(nameOf(V_DISPATCH(&end)), L"2");
    VariantClear(&end);
    EXPECT_EQ(object->accNavigate(NAVDIR_LASTCHILD, longVariant(0), &end), S_OK);
    ASSERT_EQ(V_VT(&end), VT_DISPATCH);
    EXPECT_EQ(nameOf(V_DISPATCH(&end)), L"3");
    VariantClear(&end);
    EXPECT_EQ(object->accNavigate(99, longVariant(0), &end), S_FALSE);

    // From a child object: its next and previous siblings through the parent.
    AccessiblePtr middle(MoAccessibleComObject::create(new FakeAccessible(&buttons[1])));
    EXPECT_EQ(middle->accNavigate(NAVDIR_PREVIOUS, longVariant(0), &end), S_OK);
    ASSERT_EQ(V_VT(&end), VT_DISPATCH);
    EXPECT_EQ(nameOf(V_DISPATCH(&end)), L"1");
    VariantClear(&end);
    EXPECT_EQ(middle->get_accParent(&parent), S_OK);
    EXPECT_EQ(nameOf(parent), L"window");
    parent->Release();
}

TEST_F(AccessibleComObjectTest, FocusAnswersTheFocusedDescendant)
{
    VARIANT focus;
    EXPECT_EQ(object->get_accFocus(&focus), S_OK);
    ASSERT_EQ(V_VT(&focus), VT_DISPATCH);
    EXPECT_EQ(nameOf(V_DISPATCH(&focus)), L"2");
    VariantClear(&focus);

    root.focus = &root;
    EXPECT_EQ(object->get_accFocus(&focus), S_OK);
    EXPECT_EQ(V_VT(&focus), VT_I4);
    EXPECT_EQ(V_I4(&focus), CHILDID_SELF);

    root.focus = nullptr;
    EXPECT_EQ(object->get_accFocus(&focus), S_FALSE);
    EXPECT_EQ(V_VT(&focus), VT_EMPTY);
}

TEST_F(AccessibleComObjectTest, SelectionAndActions)
{
    VARIANT selection;
    EXPECT_EQ(object->get_accSelection(&selection), S_FALSE);
    EXPECT_EQ(V_VT(&selection), VT_EMPTY);
    buttons[2].state = MoAccessibleInterface::Selected;
    EXPECT_EQ(object->get_accSelection(&selection), S_OK);
    EXPECT_EQ(V_VT(&selection), VT_I4);
    EXPECT_EQ(V_I4(&selection), 3);
    buttons[0].state = MoAccessibleInterface::Selected;
    EXPECT_EQ(object->get_accSelection(&selection), S_OK);
    ASSERT_EQ(V_VT(&selection), VT_UNKNOWN);
    IEnumVARIANT *ids = nullptr;
    ASSERT_EQ(V_UNKNOWN(&selection)->QueryInterface(__uuidof(IEnumVARIANT), reinterpret_cast<void **>(&ids)), S_OK);
    VARIANT got[2];
    ULONG fetched = 0;
    EXPECT_EQ(ids->Next(2, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(V_I4(&got[0]), 1);
    EXPECT_EQ(V_I4(&got[1]), 3);
    ids->Release();
    VariantClear(&selection);

    EXPECT_EQ(object->accDoDefaultAction(longVariant(0)), S_OK);
    EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, longVariant(0)), S_FALSE);
    EXPECT_EQ(object->accSelect(0, longVariant(0)), S_FALSE);
    EXPECT_EQ(root.actions, std::vector<int>({0, -2, -8, -11}));

    BSTR action = nullptr;
    EXPECT_EQ(object->get_accDefaultAction(longVariant(0), &action), S_OK);
    EXPECT_EQ(bstr(action), L"Press");
    SysFreeString(action);
    EXPECT_EQ(object->get_accDefaultAction(longVariant(1), &action), S_FALSE);
    EXPECT_EQ(object->put_accValue(longVariant(0), action), S_OK);
    EXPECT_TRUE(root.value.isEmpty());
}

TEST_F(AccessibleComObjectTest, ADestroyedObjectFailsEveryCall)
{
    root.destroy();
    BSTR text = nullptr;
    VARIANT v;
    LONG n = 0;
    IDispatch *d = nullptr;
    EXPECT_EQ(object->get_accName(longVariant(0), &text), E_FAIL);
    EXPECT_EQ(object->get_accValue(longVariant(0), &text), E_FAIL);
    EXPECT_EQ(object->get_accRole(longVariant(0), &v), E_FAIL);
    EXPECT_EQ(object->get_accState(longVariant(0), &v), E_FAIL);
    EXPECT_EQ(object->get_accChildCount(&n), E_FAIL);
    EXPECT_EQ(object->get_accParent(&d), E_FAIL);
    EXPECT_EQ(object->get_accFocus(&v), E_FAIL);
    EXPECT_EQ(object->accHitTest(5, 5, &v), E_FAIL);
    EXPECT_EQ(object->accDoDefaultAction(longVariant(0)), E_FAIL);
    EXPECT_EQ(object->put_accValue(longVariant(0), nullptr), E_FAIL);
    IOleWindow *window = nullptr;
    ASSERT_EQ(object->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void **>(&window)), S_OK);
    HWND handle = reinterpret_cast<HWND>(1);
    EXPECT_EQ(window->GetWindow(&handle), E_UNEXPECTED);
    EXPECT_EQ(handle, nullptr);
    window->Release();
    EXPECT_EQ(object->get_accHelpTopic(&text, longVariant(0), &n), DISP_E_MEMBERNOTFOUND);
}

// Another process may call Invoke with anything: counts and types are checked before
// an argument is read or written through.
TEST_F(AccessibleComObjectTest, InvokeChecksItsArguments)
{
    auto call = [&](DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT *result,
                    bool put = false) {
        DISPPARAMS params = {};
        DISPID named = DISPID_PROPERTYPUT;
        params.cArgs = static_cast<UINT>(args.size());
        params.rgvarg = args.empty() ? nullptr : args.data();
        if (put) {
            params.cNamedArgs = 1;
            params.rgdispidNamedArgs = &named;
        }
        UINT argError = 0;
        return object->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, &argError);
    };
    auto bstrArg = [](const wchar_t *text) {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = SysAllocString(text);
        return v;
    };
    VARIANT result;
    VariantInit(&result);

    EXPECT_EQ(call(DISPID_ACC_NAME, DISPATCH_PROPERTYGET, {longVariant(0)}, &result), S_OK);
    EXPECT_EQ(V_VT(&result), VT_BSTR);
    EXPECT_EQ(bstr(V_BSTR(&result)), L"window");
    VariantClear(&result);
    // The child may be left out; a numeric text is a number.
    EXPECT_EQ(call(DISPID_ACC_NAME, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    VariantClear(&result);
    VARIANT two = bstrArg(L"2");
    EXPECT_EQ(call(DISPID_ACC_CHILD, DISPATCH_PROPERTYGET, {two}, &result), S_OK);
    EXPECT_EQ(nameOf(V_DISPATCH(&result)), L"2");
    VariantClear(&result);
    VariantClear(&two);

    // Wrong counts, kinds and types.
    EXPECT_EQ(call(DISPID_ACC_NAME, DISPATCH_PROPERTYGET, {longVariant(0), longVariant(0)}, &result),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call(DISPID_ACC_CHILDCOUNT, DISPATCH_PROPERTYGET, {longVariant(0)}, &result),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call(DISPID_ACC_HITTEST, DISPATCH_METHOD, {longVariant(1)}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call(DISPID_ACC_NAME, DISPATCH_METHOD, {longVariant(0)}, &result), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(call(DISPID_ACC_DODEFAULTACTION, DISPATCH_PROPERTYGET, {longVariant(0)}, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(call(12345, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(call(DISPID_ACC_CHILDCOUNT, DISPATCH_PROPERTYGET, {}, nullptr), E_INVALIDARG);
    EXPECT_EQ(call(DISPID_ACC_PARENT, DISPATCH_PROPERTYGET, {}, nullptr), E_INVALIDARG);
    VARIANT word = bstrArg(L"abc");
    EXPECT_EQ(call(DISPID_ACC_NAME, DISPATCH_PROPERTYGET, {word}, &result), DISP_E_TYPEMISMATCH);
    VariantClear(&word);
    VARIANT dispatch;
    VariantInit(&dispatch);
    V_VT(&dispatch) = VT_DISPATCH;
    V_DISPATCH(&dispatch) = object.get();
    EXPECT_EQ(call(DISPID_ACC_ROLE, DISPATCH_PROPERTYGET, {dispatch}, &result), DISP_E_TYPEMISMATCH);
    VARIANT nullRef;
    VariantInit(&nullRef);
    V_VT(&nullRef) = VT_BYREF | VT_I4;
    V_I4REF(&nullRef) = nullptr;
    EXPECT_EQ(call(DISPID_ACC_STATE, DISPATCH_PROPERTYGET, {nullRef}, &result), DISP_E_TYPEMISMATCH);

    // accLocation writes only through references to integers.
    LONG box[4] = {-1, -1, -1, -1};
    std::vector<VARIANT> location(5);
    for (int i = 0; i < 4; ++i) {
        VariantInit(&location[4 - i]);
        V_VT(&location[4 - i]) = VT_BYREF | VT_I4;
        V_I4REF(&location[4 - i]) = &box[i];
    }
    location[0] = longVariant(0);
    EXPECT_EQ(call(DISPID_ACC_LOCATION, DISPATCH_METHOD, location, nullptr), S_OK);
    EXPECT_EQ(std::vector<LONG>(box, box + 4), std::vector<LONG>({0, 0, 200, 100}));
    location[2] = longVariant(7);
    EXPECT_EQ(call(DISPID_ACC_LOCATION, DISPATCH_METHOD, location, nullptr), DISP_E_TYPEMISMATCH);
    location.resize(3);
    EXPECT_EQ(call(DISPID_ACC_LOCATION, DISPATCH_METHOD, location, nullptr), DISP_E_BADPARAMCOUNT);

    // Property puts: the value (last) and the child before it.
    VARIANT value = bstrArg(L"typed");
    EXPECT_EQ(call(DISPID_ACC_VALUE, DISPATCH_PROPERTYPUT, {value, longVariant(0)}, nullptr, true), S_OK);
    EXPECT_EQ(root.value, MoString(L"typed"));
    EXPECT_EQ(call(DISPID_ACC_NAME, DISPATCH_PROPERTYPUT, {value, longVariant(0)}, nullptr, true),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(call(DISPID_ACC_ROLE, DISPATCH_PROPERTYPUT, {value, longVariant(0)}, nullptr, true),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(call(DISPID_ACC_VALUE, DISPATCH_PROPERTYPUT, {dispatch, longVariant(0)}, nullptr, true),
              DISP_E_TYPEMISMATCH);
    VariantClear(&value);

    EXPECT_EQ(call(DISPID_ACC_HITTEST, DISPATCH_METHOD, {longVariant(15), longVariant(135)}, &result), S_OK);
    EXPECT_EQ(nameOf(V_DISPATCH(&result)), L"3");
    VariantClear(&result);
    EXPECT_EQ(call(DISPID_ACC_DODEFAULTACTION, DISPATCH_METHOD, {}, nullptr), S_OK);
    EXPECT_EQ(root.actions, std::vector<int>({0}));
}

TEST(AccessibleEnumVariant, NextSkipResetAndClone)
{
    MoVector<int> ids;
    for (int id : {4, 5, 6})
        ids.append(id);
    IEnumVARIANT *e = MoAccessibleEnumVariant::create(ids);
    VARIANT items[5];
    ULONG fetched = 99;
    EXPECT_EQ(e->Next(5, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(V_I4(&items[2]), 6);
    EXPECT_EQ(V_VT(&items[3]), VT_EMPTY);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(1), S_OK);
    IEnumVARIANT *copy = nullptr;
    ASSERT_EQ(e->Clone(&copy), S_OK);
    EXPECT_EQ(copy->Next(1, items, &fetched), S_OK);
    EXPECT_EQ(V_I4(&items[0]), 5);
    EXPECT_EQ(e->Skip(5), S_FALSE);
    EXPECT_EQ(e->Next(1, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    copy->Release();
    e->Release();
}
