// A real frame window on the X display reached as an Active Accessibility client reaches
// it: AccessibleObjectFromWindow (WM_GETOBJECT through oleacc), the children walked, their
// names, roles, states and locations read, a point hit-tested and a button pressed with
// accDoDefaultAction, to which the window reacts. Also WM_GETTEXT and object ids that are
// not the client area's; and the same from a client program in a process of its own.
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/momessagebox.h"
#include "toolkit/widgets/mopushbutton.h"

#include "toolkit/widgets/tests/widgettest.h"

#include "tests/support/helperprocess.h"
#include "tests/support/msaaclient.h"
#include "tests/support/testpaths.h"

#include <oleacc.h>

#include <memory>
#include <utility>

namespace {

const MoClassRegistrar kClasses[] = {&MoWidgetItem::registerClass, &MoFrameWindow::registerClass,
                                     &MoPushButton::registerClass, &MoCheckBox::registerClass,
                                     &MoLabel::registerClass,      &MoMessageBox::registerClass};
const MoClassRegistration s_registration(kClasses);

const VARIANT kSelf = longVariant(CHILDID_SELF);

std::wstring nameOf(IAccessible *accessible)
{
    BSTR name = nullptr;
    if (FAILED(accessible->get_accName(kSelf, &name)) || !name)
        return L"<none>";
    std::wstring text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

LONG roleOf(IAccessible *accessible)
{
    VARIANT role;
    VariantInit(&role);
    accessible->get_accRole(kSelf, &role);
    return V_VT(&role) == VT_I4 ? V_I4(&role) : -1;
}

LONG stateOf(IAccessible *accessible)
{
    VARIANT state;
    VariantInit(&state);
    accessible->get_accState(kSelf, &state);
    return V_VT(&state) == VT_I4 ? V_I4(&state) : -1;
}

MoRect locationOf(IAccessible *accessible)
{
    LONG left = 0, top = 0, width = 0, height = 0;
    if (FAILED(accessible->accLocation(&left, &top, &width, &height, kSelf)))
        return MoRect();
    return MoRect(left, top, width, height);
}

// The names a hit test at the point meets on its way down from the object, innermost last,
// in helper_msaaclient's form: "first > second > ..." or "<nothing>".
std::string hitChainOf(IAccessible *object, int x, int y)
{
    std::string chain;
    AccessiblePtr current;
    for (int depth = 0; depth < 64; ++depth) {
        VARIANT hit;
        VariantInit(&hit);
        if (object->accHitTest(x, y, &hit) != S_OK)
            break;
        std::wstring name;
        if (V_VT(&hit) == VT_I4 && V_I4(&hit) != CHILDID_SELF) {
            BSTR text = nullptr;
            if (SUCCEEDED(object->get_accName(hit, &text)) && text)
                name.assign(text, SysStringLen(text));
            SysFreeString(text);
            chain += (chain.empty() ? "" : " > ") + utf8(name);
            break;
        }
        AccessiblePtr inner = takeAccessible(hit);
        if (!inner)
            break;
        chain += (chain.empty() ? "" : " > ") + utf8(nameOf(inner.get()));
        current = std::move(inner);
        object = current.get();
    }
    return chain.empty() ? "<nothing>" : chain;
}

std::vector<AccessiblePtr> childrenOf(IAccessible *parent)
{
    LONG count = 0;
    parent->get_accChildCount(&count);
    std::vector<VARIANT> slots(static_cast<size_t>(count));
    LONG obtained = 0;
    std::vector<AccessiblePtr> children;
    if (count == 0 || FAILED(AccessibleChildren(parent, 0, count, slots.data(), &obtained)))
        return children;
    for (LONG i = 0; i < obtained; ++i)
        children.push_back(takeAccessible(slots[static_cast<size_t>(i)]));
    return children;
}

MoRect screenRect(HWND hwnd, const MoGraphicsItem *item)
{
    const MoPointF origin = item->mapToScene(MoPointF(0, 0));
    POINT p = {static_cast<LONG>(origin.x()), static_cast<LONG>(origin.y())};
    ClientToScreen(hwnd, &p);
    return MoRect(p.x, p.y, static_cast<int>(item->width()), static_cast<int>(item->height()));
}

std::string placeText(const MoRect &r)
{
    return std::to_string(r.left()) + "," + std::to_string(r.top()) + "," + std::to_string(r.width()) + ","
           + std::to_string(r.height());
}

// The first element below the object (depth first) with that name.
AccessiblePtr findNamed(IAccessible *parent, const std::wstring &name)
{
    for (AccessiblePtr &child : childrenOf(parent)) {
        if (!child)
            continue;
        if (nameOf(child.get()) == name)
            return std::move(child);
        if (AccessiblePtr found = findNamed(child.get(), name))
            return found;
    }
    return nullptr;
}

// What AccessibleObjectFromPoint answers: hit tests followed down while they give objects.
std::wstring nameAtPoint(IAccessible *root, int x, int y)
{
    root->AddRef();
    AccessiblePtr current(root);
    for (int depth = 0; depth < 32; ++depth) {
        VARIANT hit;
        if (current->accHitTest(x, y, &hit) != S_OK || V_VT(&hit) != VT_DISPATCH)
            break;
        current = takeAccessible(hit);
        if (!current)
            return L"<none>";
    }
    return nameOf(current.get());
}

class AccessibleWindowTest : public WidgetTest
{
protected:
    static constexpr const wchar_t *kTitle = L"安装向导";

    void SetUp() override
    {
        window = new MoFrameWindow;
        window->setWindowTitle(MoString(kTitle));
        window->setGeometry(120, 100, 400, 300);
        ok = new MoPushButton(window);
        ok->setText(MoString(L"确定"));
        ok->setPos(20, 20);
        agree = new MoCheckBox(window);
        agree->setText(MoString(L"Agree"));
        agree->setPos(20, 80);
        agree->setAccessibleName(MoString(L"agreeBtn"));
        notice = new MoLabel(window);
        notice->setText(MoString(L"notice"));
        notice->setPos(20, 140);
        // The window reacts to the button: the notice goes.
        log.listen(ok, MoMouseClickedEvent::staticClassInfo());
        log.then = [this](MoGraphicsItem *, MoEvent *) { notice->setVisible(false); };
        window->show(SW_SHOWNOACTIVATE);
        hwnd = window->winId();
        ASSERT_NE(hwnd, nullptr) << "an X display is needed";
        IAccessible *object = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void **>(&object)),
                  S_OK);
        root.reset(object);
        ASSERT_TRUE(root);
    }
    void TearDown() override
    {
        root.reset();
        delete window;
    }

    MoFrameWindow *window = nullptr;
    MoPushButton *ok = nullptr;
    MoCheckBox *agree = nullptr;
    MoLabel *notice = nullptr;
    SignalLog log;
    HWND hwnd = nullptr;
    AccessiblePtr root;
};

} // namespace

TEST_F(AccessibleWindowTest, ClientWalksTheWindowsChildren)
{
    EXPECT_EQ(nameOf(root.get()), L"安装向导");
    EXPECT_EQ(roleOf(root.get()), ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(stateOf(root.get()) & (STATE_SYSTEM_MOVEABLE | STATE_SYSTEM_SIZEABLE),
              STATE_SYSTEM_MOVEABLE | STATE_SYSTEM_SIZEABLE);
    EXPECT_EQ(rectText(locationOf(root.get())), rectText(screenRect(hwnd, window)));

    const std::vector<AccessiblePtr> children = childrenOf(root.get());
    ASSERT_EQ(children.size(), 3u);
    const struct
    {
        const wchar_t *name;
        LONG role;
        LONG state;
        MoGraphicsItem *item;
    } expected[] = {
        {L"确定", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, ok},
        {L"agreeBtn", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, agree},
        {L"NoNameWidget", ROLE_SYSTEM_STATICTEXT, 0, notice},
    };
    for (size_t i = 0; i < children.size(); ++i) {
        IAccessible *child = children[i].get();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(nameOf(child), expected[i].name);
        EXPECT_EQ(roleOf(child), expected[i].role);
        EXPECT_EQ(stateOf(child), expected[i].state);
        EXPECT_EQ(rectText(locationOf(child)), rectText(screenRect(hwnd, expected[i].item)));
        IDispatch *parent = nullptr;
        ASSERT_EQ(child->get_accParent(&parent), S_OK);
        AccessiblePtr parentAccessible;
        {
            IAccessible *object = nullptr;
            parent->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void **>(&object));
            parent->Release();
            parentAccessible.reset(object);
        }
        ASSERT_TRUE(parentAccessible);
        EXPECT_EQ(nameOf(parentAccessible.get()), L"安装向导");
    }
    BSTR value = nullptr;
    ASSERT_EQ(children[1]->get_accValue(kSelf, &value), S_OK);
    EXPECT_EQ(std::wstring(value), L"UncheckedAgree");
    SysFreeString(value);

    // Above the window: the application, and nothing above that.
    IDispatch *application = nullptr;
    ASSERT_EQ(root->get_accParent(&application), S_OK);
    VARIANT v;
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = application;
    AccessiblePtr app = takeAccessible(v);
    ASSERT_TRUE(app);
    EXPECT_EQ(roleOf(app.get()), ROLE_SYSTEM_APPLICATION);
    IDispatch *none = reinterpret_cast<IDispatch *>(1);
    EXPECT_EQ(app->get_accParent(&none), S_FALSE);
    EXPECT_EQ(none, nullptr);

    // Next and first child as a client navigates.
    VARIANT end;
    ASSERT_EQ(children[0]->accNavigate(NAVDIR_NEXT, kSelf, &end), S_OK);
    AccessiblePtr next = takeAccessible(end);
    ASSERT_TRUE(next);
    EXPECT_EQ(nameOf(next.get()), L"agreeBtn");
    EXPECT_EQ(children[2]->accNavigate(NAVDIR_NEXT, kSelf, &end), S_FALSE);
    EXPECT_EQ(V_VT(&end), VT_EMPTY);
    ASSERT_EQ(root->accNavigate(NAVDIR_FIRSTCHILD, kSelf, &end), S_OK);
    next = takeAccessible(end);
    ASSERT_TRUE(next);
    EXPECT_EQ(nameOf(next.get()), L"确定");
}

TEST_F(AccessibleWindowTest, HitTestFindsTheChildUnderAPoint)
{
    const MoRect button = screenRect(hwnd, ok);
    VARIANT hit;
    ASSERT_EQ(root->accHitTest(button.left() + 3, button.top() + 3, &hit), S_OK);
    AccessiblePtr found = takeAccessible(hit);
    ASSERT_TRUE(found);
    EXPECT_EQ(nameOf(found.get()), L"确定");

    const MoRect area = screenRect(hwnd, window);
    ASSERT_EQ(root->accHitTest(area.right() - 2, area.bottom() - 2, &hit), S_OK);
    EXPECT_EQ(V_VT(&hit), VT_I4) << "over no child: the window itself";
    EXPECT_EQ(V_I4(&hit), CHILDID_SELF);
    EXPECT_EQ(root->accHitTest(area.right() + 50, area.bottom() + 50, &hit), S_FALSE);
    EXPECT_EQ(V_VT(&hit), VT_EMPTY);
}

TEST_F(AccessibleWindowTest, DefaultActionPressesTheButtonAndTheWindowReacts)
{
    std::vector<AccessiblePtr> children = childrenOf(root.get());
    ASSERT_EQ(children.size(), 3u);
    BSTR action = nullptr;
    ASSERT_EQ(children[0]->get_accDefaultAction(kSelf, &action), S_OK);
    EXPECT_EQ(std::wstring(action), L"SetFocus");
    SysFreeString(action);

    ASSERT_EQ(children[0]->accDoDefaultAction(kSelf), S_OK);
    EXPECT_EQ(log.lines, std::vector<std::string>{"pushButton:MoMouseClickedEvent"});
    EXPECT_FALSE(notice->isVisible());
    LONG count = 0;
    ASSERT_EQ(root->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2) << "the hidden notice is gone from the tree";

    // The focus went to the button: the window answers with that descendant.
    VARIANT focus;
    ASSERT_EQ(root->get_accFocus(&focus), S_OK);
    AccessiblePtr focused = takeAccessible(focus);
    ASSERT_TRUE(focused);
    EXPECT_EQ(nameOf(focused.get()), L"确定");
    ASSERT_EQ(children[0]->get_accFocus(&focus), S_OK);
    EXPECT_EQ(V_VT(&focus), VT_I4) << "asked of itself: child 0";
    EXPECT_EQ(V_I4(&focus), CHILDID_SELF);

    ASSERT_EQ(children[1]->accDoDefaultAction(kSelf), S_OK);
    EXPECT_TRUE(agree->isChecked());
    BSTR value = nullptr;
    ASSERT_EQ(children[1]->get_accValue(kSelf, &value), S_OK);
    EXPECT_EQ(std::wstring(value), L"$CheckedAgree");
    SysFreeString(value);

    // Wrong calls through IDispatch are refused and the window keeps working.
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    VARIANT args[3] = {longVariant(0), longVariant(0), longVariant(0)};
    DISPPARAMS three = {args, nullptr, 3, 0};
    EXPECT_EQ(root->Invoke(DISPID_ACC_NAME, IID_NULL, 0, DISPATCH_PROPERTYGET, &three, &result, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(root->Invoke(DISPID_ACC_DODEFAULTACTION, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                           nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(nameOf(root.get()), L"安装向导");
}

TEST_F(AccessibleWindowTest, DestroyedWidgetAnswersFail)
{
    std::vector<AccessiblePtr> children = childrenOf(root.get());
    ASSERT_EQ(children.size(), 3u);
    delete notice;
    notice = nullptr;
    BSTR name = nullptr;
    EXPECT_EQ(children[2]->get_accName(kSelf, &name), E_FAIL);
    EXPECT_EQ(name, nullptr);
    LONG left = 1, top = 1, width = 1, height = 1;
    EXPECT_EQ(children[2]->accLocation(&left, &top, &width, &height, kSelf), E_FAIL);
    EXPECT_EQ(children[2]->accDoDefaultAction(kSelf), E_FAIL);
    LONG count = 0;
    ASSERT_EQ(root->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
}

TEST_F(AccessibleWindowTest, WindowHandleTextAndOtherObjectIds)
{
    IOleWindow *oleWindow = nullptr;
    ASSERT_EQ(root->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void **>(&oleWindow)), S_OK);
    HWND handle = nullptr;
    EXPECT_EQ(oleWindow->GetWindow(&handle), S_OK);
    EXPECT_EQ(handle, hwnd);
    oleWindow->Release();

    wchar_t text[32] = {};
    EXPECT_EQ(GetWindowTextW(hwnd, text, 32), 4);
    EXPECT_EQ(std::wstring(text), L"安装向导");
    window->setAccessibleName(MoString(L"mainWindow"));
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 5, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_EQ(std::wstring(text), L"main");

    // The client area's object as another process receives it: a reference in an LRESULT.
    const LRESULT reference = SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    ASSERT_GT(reference, 0);
    IAccessible *object = nullptr;
    ASSERT_EQ(ObjectFromLresult(reference, __uuidof(IAccessible), 0, reinterpret_cast<void **>(&object)), S_OK);
    AccessiblePtr fromLresult(object);
    EXPECT_EQ(nameOf(fromLresult.get()), L"mainWindow");
    for (LONG id : {OBJID_WINDOW, OBJID_CARET, OBJID_VSCROLL, 1L})
        EXPECT_EQ(SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(id)), 0) << id;
}

// A client program in another process reaches the window through WM_GETOBJECT, which
// hands the object over with LresultFromObject: COM marshals every call back into this
// thread, which serves them while it waits.
TEST_F(AccessibleWindowTest, AnotherProcessReadsHitTestsAndPressesTheWindow)
{
    const HelperResult client = runHelperServingWindows(
        besideTest(L"helper_msaaclient.exe"),
        std::to_wstring(GetCurrentProcessId()) + L" " + kTitle +
            L" find 确定 value agreeBtn hit agreeBtn press 确定 invoke agreeBtn");
    ASSERT_TRUE(client.started);
    EXPECT_FALSE(client.timedOut);
    EXPECT_EQ(client.exitCode, 0u) << client.output;
    const std::vector<std::string> seen = linesOf(client.output);
    ASSERT_EQ(seen.size(), 14u) << client.output;
    EXPECT_EQ(seen[0], "window 安装向导|10|0x160000|" + placeText(screenRect(hwnd, window)));
    EXPECT_EQ(seen[1], "found 确定|43|0x100000|" + placeText(screenRect(hwnd, ok)));
    EXPECT_EQ(seen[2], "value agreeBtn=UncheckedAgree");
    // The whole way down, as this process's own hit test finds it, starting at the box.
    const MoRect box = screenRect(hwnd, agree);
    const std::string chain
        = hitChainOf(root.get(), box.left() + box.width() / 2, box.top() + box.height() / 2);
    EXPECT_EQ(chain.rfind("agreeBtn", 0), 0u) << chain;
    EXPECT_EQ(seen[3], "hit agreeBtn -> " + chain);
    EXPECT_EQ(seen[4], "press 确定 0x00000000");
    EXPECT_EQ(log.lines, std::vector<std::string>{"pushButton:MoMouseClickedEvent"}) << "the window heard the press";
    EXPECT_FALSE(notice->isVisible());
    // A text child id that reads as a number is that child (1, which has no action).
    const std::vector<std::string> invoked(seen.begin() + 5, seen.end());
    const std::vector<std::string> expected = {
        "invoke name-three-arguments 0x8002000e",   "invoke location-two-arguments 0x8002000e",
        "invoke hittest-no-arguments 0x8002000e",   "invoke name-text-child 0x80020005",
        "invoke location-by-value 0x80020005",      "invoke hittest-text-point 0x80020005",
        "invoke action-text-child 0x00000001",      "invoke name-right 0x00000000 agreeBtn",
        "invoke location-right 0x00000000 " + std::to_string(static_cast<int>(agree->width())) + "x" +
            std::to_string(static_cast<int>(agree->height())),
    };
    EXPECT_EQ(invoked, expected) << client.output;
}

// A message box takes a reader as it takes the mouse: what lies behind it is unavailable
// and refuses its actions and values while it is up, and the pointer over the box finds the
// box's parts; its answer is given once, and a second press on the answered (hidden) box's
// button does nothing.
TEST_F(AccessibleWindowTest, AMessageBoxIsModalForAReaderAndAnswersOnce)
{
    auto *box = new MoMessageBox(window->popupLayer());
    box->setText(MoString(L"sure?"));
    box->show();
    // The button behind lies right under the box's own.
    ok->setPos(window->mapFromScene(box->okButton()->mapToScene(MoPointF(0, 0))));
    SignalLog answers;
    answers.listen(box, MoMessageBoxEvent::staticClassInfo());
    const MoWeakPointer alive(box);

    AccessiblePtr behind = findNamed(root.get(), L"确定");
    AccessiblePtr boxOk = findNamed(root.get(), L"msgBoxOkBtn");
    ASSERT_TRUE(behind);
    ASSERT_TRUE(boxOk);
    EXPECT_TRUE(stateOf(behind.get()) & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(behind->accDoDefaultAction(kSelf), S_FALSE);
    EXPECT_TRUE(log.lines.empty()) << "the button behind the box was not pressed";
    BSTR written = SysAllocString(L"written behind the box");
    EXPECT_EQ(behind->put_accValue(kSelf, written), E_ACCESSDENIED);
    SysFreeString(written);
    BSTR value = nullptr;
    ASSERT_EQ(behind->get_accValue(kSelf, &value), S_OK);
    EXPECT_EQ(std::wstring(value, SysStringLen(value)), L"确定");
    SysFreeString(value);
    EXPECT_FALSE(stateOf(boxOk.get()) & STATE_SYSTEM_UNAVAILABLE);
    const std::pair<const MoGraphicsItem *, const wchar_t *> parts[]
        = {{box->okButton(), L"msgBoxOkBtn"},
           {box->cancelButton(), L"msgBoxCancelBtn"},
           {box->messageText(), L"msgBoxText"}};
    for (const auto &part : parts) {
        const MoRect r = screenRect(hwnd, part.first);
        EXPECT_EQ(nameAtPoint(root.get(), r.center().x(), r.center().y()), part.second);
    }

    EXPECT_EQ(boxOk->accDoDefaultAction(kSelf), S_OK);
    EXPECT_TRUE(stateOf(boxOk.get()) & STATE_SYSTEM_INVISIBLE) << "answered, the box is hidden";
    EXPECT_EQ(boxOk->accDoDefaultAction(kSelf), S_FALSE);
    EXPECT_EQ(answers.lines.size(), 1u) << "one answer for one question";
    ASSERT_TRUE(pumpUntil([&] { return !alive.isValid(); }));

    EXPECT_FALSE(stateOf(behind.get()) & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(behind->accDoDefaultAction(kSelf), S_OK);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(AccessibleWindowTest, AHiddenWindowsElementsAreInvisibleAndRefuse)
{
    AccessiblePtr button = findNamed(root.get(), L"确定");
    ASSERT_TRUE(button);
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_TRUE(stateOf(button.get()) & STATE_SYSTEM_INVISIBLE);
    EXPECT_EQ(placeText(locationOf(button.get())), "0,0,0,0");
    EXPECT_EQ(button->accDoDefaultAction(kSelf), S_FALSE);
    EXPECT_TRUE(log.lines.empty());
}

// A reader that follows the pointer hears the button's and the check box's names; a check
// box says whether it is ticked.
TEST_F(AccessibleWindowTest, PointsAnswerNamedElementsAndCheckBoxesSayTheirTick)
{
    const MoRect button = screenRect(hwnd, ok);
    EXPECT_EQ(nameAtPoint(root.get(), button.center().x(), button.center().y()), L"确定");
    const MoRect box = screenRect(hwnd, agree);
    EXPECT_EQ(nameAtPoint(root.get(), box.center().x(), box.center().y()), L"agreeBtn");

    AccessiblePtr element = findNamed(root.get(), L"agreeBtn");
    ASSERT_TRUE(element);
    EXPECT_FALSE(stateOf(element.get()) & STATE_SYSTEM_CHECKED);
    ASSERT_EQ(element->accDoDefaultAction(kSelf), S_OK);
    EXPECT_TRUE(stateOf(element.get()) & STATE_SYSTEM_CHECKED);
}
