// The MSAA bridge (MoAccessibleComObject, MoAccessibleEnumVariant) under careless and
// hostile calls, in this process and from a client in another process (helper_accessiblemisuse): child
// ids out of range, negative, of the wrong type, objects as child ids, navigation and hit
// tests from and beyond destroyed or absent items, IDispatch with wrong DISPPARAMS, calls
// after the window is gone, and the whole tree walked many times while the window's widgets
// come and go.
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/motimer.h"
#include "toolkit/core/motrackable.h"
#include "toolkit/widgets/moaccessible.h"
#include "toolkit/widgets/moaccessibleenumvariant.h"
#include "toolkit/widgets/moaccessibleinterface.h"
#include "toolkit/widgets/mocheckbox.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/momessagebox.h"
#include "toolkit/widgets/moprogressbar.h"
#include "toolkit/widgets/mopushbutton.h"
#include "toolkit/widgets/mosimpleedit.h"
#include "toolkit/widgets/motextdocument.h"

#include "toolkit/widgets/tests/widgettest.h"

#include "tests/support/faultreport.h"
#include "tests/support/helperprocess.h"
#include "tests/support/msaaclient.h"
#include "tests/support/testpaths.h"

#include <oleacc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const MoClassRegistrar kClasses[] = {&MoWidgetItem::registerClass, &MoFrameWindow::registerClass,
                                     &MoPushButton::registerClass, &MoCheckBox::registerClass,
                                     &MoLabel::registerClass,      &MoSimpleEdit::registerClass,
                                     &MoMessageBox::registerClass, &MoProgressBar::registerClass};
const MoClassRegistration s_registration(kClasses);

const bool s_faultsReported = (reportFaultsAndExit(), true);

const VARIANT kSelf = longVariant(CHILDID_SELF);

// An object a client passes where a child id belongs; it notes being asked for its value.
class ClientObject : public IDispatch
{
public:
    int invoked = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override
    {
        if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDispatch))) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *result, EXCEPINFO *,
                                     UINT *) override
    {
        ++invoked;
        if (result) {
            VariantInit(result);
            V_VT(result) = VT_I4;
            V_I4(result) = 1;
        }
        return S_OK;
    }
};

class AccessibleMisuseTest : public WidgetTest
{
protected:
    static constexpr const wchar_t *kTitle = L"accessiblemisuse";

    void SetUp() override
    {
        window = new MoFrameWindow;
        window->setWindowTitle(MoString(kTitle));
        window->setGeometry(140, 110, 420, 320);
        for (int i = 0; i < 3; ++i) {
            auto *button = new MoPushButton(window);
            button->setText(MoString((L"b" + std::to_wstring(i)).c_str()));
            button->setPos(20, 20 + 40 * i);
            buttons.push_back(button);
        }
        edit = new MoSimpleEdit(window);
        edit->setPos(200, 20);
        bar = new MoProgressBar(window);
        bar->setPos(200, 80);
        window->show(SW_SHOWNOACTIVATE);
        hwnd = window->winId();
        ASSERT_NE(hwnd, nullptr) << "an X display is needed";
        IAccessible *object = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void **>(&object)),
                  S_OK);
        root.reset(object);
    }
    void TearDown() override
    {
        root.reset();
        delete window;
    }

    AccessiblePtr child(LONG id)
    {
        IDispatch *dispatch = nullptr;
        if (root->get_accChild(longVariant(id), &dispatch) != S_OK || !dispatch)
            return nullptr;
        VARIANT v;
        V_VT(&v) = VT_DISPATCH;
        V_DISPATCH(&v) = dispatch;
        return takeAccessible(v);
    }

    MoFrameWindow *window = nullptr;
    std::vector<MoPushButton *> buttons;
    MoSimpleEdit *edit = nullptr;
    MoProgressBar *bar = nullptr;
    HWND hwnd = nullptr;
    AccessiblePtr root;
};

} // namespace

// Child ids that are not numbers or objects: the bridge converts what converts and refuses the
// rest. An object as a child id is refused without calling into it (the Invoke path says so:
// "converting one would call back into the client"); so is a null by-reference child.
TEST_F(AccessibleMisuseTest, ChildIdsOfEveryTypeAreAnsweredOrRefusedWithoutCallingTheClient)
{
    ClientObject client;
    struct Case {
        const char *name;
        VARIANT child;
        HRESULT expected;
    };
    VARIANT object;
    VariantInit(&object);
    V_VT(&object) = VT_DISPATCH;
    V_DISPATCH(&object) = &client;
    VARIANT unknown = object;
    V_VT(&unknown) = VT_UNKNOWN;
    VARIANT nullRef;
    VariantInit(&nullRef);
    V_VT(&nullRef) = VT_BYREF | VT_I4;
    V_I4REF(&nullRef) = nullptr;
    VARIANT word;
    VariantInit(&word);
    V_VT(&word) = VT_BSTR;
    V_BSTR(&word) = SysAllocString(L"first");
    const Case cases[] = {
        {"object (VT_DISPATCH)", object, E_INVALIDARG},
        {"object (VT_UNKNOWN)", unknown, E_INVALIDARG},
        {"null by-reference int", nullRef, E_INVALIDARG},
        {"word (VT_BSTR)", word, E_INVALIDARG},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        client.invoked = 0;
        BSTR name = nullptr;
        const HRESULT hr = root->get_accName(c.child, &name);
        std::printf("%-24s get_accName 0x%08lx %ls (client object asked %d times)\n", c.name,
                    static_cast<unsigned long>(hr), name ? name : L"", client.invoked);
        EXPECT_EQ(hr, c.expected);
        EXPECT_EQ(client.invoked, 0) << "the server called into the client's object";
        SysFreeString(name);
        VARIANT role;
        VariantInit(&role);
        EXPECT_EQ(root->get_accRole(c.child, &role), c.expected);
        VariantClear(&role);
        EXPECT_EQ(client.invoked, 0);
    }
    VariantClear(&word);
}

// Navigation with child ids at the ends of the int range: no arithmetic may overflow, and
// there is nothing next to them.
TEST_F(AccessibleMisuseTest, NavigationFromChildIdsAtTheIntLimits)
{
    struct Case {
        LONG direction;
        LONG start;
    };
    const Case cases[] = {{NAVDIR_NEXT, LONG_MAX}, {NAVDIR_PREVIOUS, LONG_MIN}, {NAVDIR_NEXT, -1},
                          {NAVDIR_PREVIOUS, 1},    {NAVDIR_NEXT, 99999},        {NAVDIR_PREVIOUS, LONG_MIN + 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + " from " + std::to_string(c.start));
        VARIANT end;
        VariantInit(&end);
        EXPECT_EQ(root->accNavigate(c.direction, longVariant(c.start), &end), S_FALSE);
        EXPECT_EQ(V_VT(&end), VT_EMPTY);
        VariantClear(&end);
    }
}

// The enumerator the bridge hands out for a selection of several children.
TEST_F(AccessibleMisuseTest, EnumeratorNextAndSkipPastTheEnd)
{
    MoVector<int> ids;
    ids.append(1);
    ids.append(2);
    ids.append(3);
    IEnumVARIANT *e = MoAccessibleEnumVariant::create(ids);
    ASSERT_NE(e, nullptr); // with one reference, as handed to a client
    VARIANT items[8];
    ULONG fetched = 99;
    EXPECT_EQ(e->Next(5, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(e->Next(1, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(e->Skip(1), S_FALSE);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(ULONG_MAX), S_FALSE);
    EXPECT_EQ(e->Next(1, items, &fetched), S_FALSE);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(0x80000000UL), S_FALSE);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(2), S_OK);
    IEnumVARIANT *copy = nullptr;
    ASSERT_EQ(e->Clone(&copy), S_OK);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Next(1, items, nullptr), S_OK);
    EXPECT_EQ(V_I4(&items[0]), 3);
    EXPECT_EQ(copy->Next(0, nullptr, nullptr), S_OK);
    EXPECT_EQ(copy->Next(1, nullptr, nullptr), E_INVALIDARG);
    copy->Release();
    IUnknown *unknown = nullptr;
    EXPECT_EQ(e->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void **>(&unknown)), E_NOINTERFACE);
    EXPECT_EQ(e->Release(), 0u);
}

// Calls on elements whose widgets, and then whose window, are gone.
TEST_F(AccessibleMisuseTest, ElementsOfDestroyedWidgetsAndWindowsAnswerFail)
{
    AccessiblePtr first = child(1);
    AccessiblePtr editElement = child(4);
    ASSERT_TRUE(first);
    ASSERT_TRUE(editElement);
    delete buttons[0];
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(first->accNavigate(NAVDIR_NEXT, kSelf, &v), E_FAIL);
    EXPECT_EQ(first->accNavigate(NAVDIR_FIRSTCHILD, kSelf, &v), E_FAIL);
    EXPECT_EQ(first->accHitTest(0, 0, &v), E_FAIL);
    EXPECT_EQ(first->get_accFocus(&v), E_FAIL);
    BSTR text = SysAllocString(L"x");
    EXPECT_EQ(first->put_accValue(kSelf, text), E_FAIL);
    // The window goes; the client still holds its objects.
    delete window;
    window = nullptr;
    EXPECT_EQ(editElement->put_accValue(kSelf, text), E_FAIL);
    SysFreeString(text);
    LONG count = 7;
    EXPECT_EQ(root->get_accChildCount(&count), E_FAIL);
    EXPECT_EQ(count, 0);
    IOleWindow *ole = nullptr;
    ASSERT_EQ(root->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void **>(&ole)), S_OK);
    HWND handle = reinterpret_cast<HWND>(1);
    EXPECT_EQ(ole->GetWindow(&handle), E_UNEXPECTED);
    EXPECT_EQ(handle, nullptr);
    ole->Release();
    IDispatch *parent = nullptr;
    EXPECT_EQ(root->get_accParent(&parent), E_FAIL);
}

// A megabyte written into the edit's value by a client: the edit keeps its maximum.
TEST_F(AccessibleMisuseTest, AMegabyteValueWrittenByAClient)
{
    AccessiblePtr editElement = child(4);
    ASSERT_TRUE(editElement);
    std::wstring mega(1 << 20, L'q');
    mega[5] = L'\0';
    mega[6] = static_cast<wchar_t>(0xD800);
    BSTR value = SysAllocStringLen(mega.data(), static_cast<UINT>(mega.size()));
    EXPECT_EQ(editElement->put_accValue(kSelf, value), S_OK);
    SysFreeString(value);
    EXPECT_EQ(edit->document()->length(), 65537);
    EXPECT_EQ(edit->text().utf16()[5], L'\0');
    EXPECT_EQ(edit->text().utf16()[6], static_cast<wchar_t>(0xD800));
}

// --- from another process ----------------------------------------------------------------------

namespace {

// The child ids of helper_accessiblemisuse's hostile table, in its order. A number names the
// object itself (0), one of its children or nothing; an empty VARIANT is the object itself;
// some are no number at all; NaN is none on Windows and out of range under Wine.
struct HostileChild
{
    enum Kind { Number, Empty, NotANumber, NaN };
    const char *name;
    Kind kind;
    LONG id;
};

enum class Named { Self, Child, Nothing, NotAChild };

Named namedBy(const HostileChild &c, LONG count)
{
    switch (c.kind) {
    case HostileChild::Empty: return Named::Self;
    case HostileChild::NotANumber: return Named::NotAChild;
    case HostileChild::NaN: return Named::Nothing;
    default:
        if (c.id == CHILDID_SELF)
            return Named::Self;
        return c.id >= 1 && c.id <= count ? Named::Child : Named::Nothing;
    }
}

// The answers right for a call with that child: S_OK only where the child is there; E_INVALIDARG
// for whatever is no child id; nothing is reported of, next to or done to a child that is not there.
std::vector<HRESULT> rightAnswers(const std::string &call, const HostileChild &c, Named named)
{
    const bool read = call == "name" || call == "role" || call == "location";
    switch (named) {
    case Named::NotAChild: return {E_INVALIDARG};
    case Named::Nothing:
        if (read)
            return {E_INVALIDARG};
        return c.kind == HostileChild::NaN ? std::vector<HRESULT> {S_FALSE, E_INVALIDARG}
                                           : std::vector<HRESULT> {S_FALSE};
    default:
        if (call == "child" && c.kind == HostileChild::Empty)
            return {E_INVALIDARG};
        if (read || call == "child")
            return {S_OK};
        if (call == "navigate99")
            return {S_FALSE};
        return {S_OK, S_FALSE};
    }
}

} // namespace

// The hostile calls of helper_accessiblemisuse through COM's marshalling: the window keeps serving,
// every call of the client's table is answered, and each with an answer right for it.
TEST_F(AccessibleMisuseTest, AnotherProcessCallsWithHostileArguments)
{
    LONG rootCount = 0;
    ASSERT_EQ(root->get_accChildCount(&rootCount), S_OK);
    AccessiblePtr first = child(1);
    ASSERT_TRUE(first);
    LONG firstCount = 0;
    ASSERT_EQ(first->get_accChildCount(&firstCount), S_OK);
    const HostileChild children[] = {
        {"self", HostileChild::Number, CHILDID_SELF},
        {"one", HostileChild::Number, 1},
        {"beyond", HostileChild::Number, rootCount + 1},
        {"huge", HostileChild::Number, 99999},
        {"intmax", HostileChild::Number, LONG_MAX},
        {"minusone", HostileChild::Number, -1},
        {"intmin", HostileChild::Number, LONG_MIN},
        {"empty", HostileChild::Empty, 0},
        {"bstr-one", HostileChild::Number, 1},
        {"bstr-word", HostileChild::NotANumber, 0},
        {"bstr-null", HostileChild::NotANumber, 0},
        {"real", HostileChild::Number, 2}, // 1.5 rounded to even
        {"nan", HostileChild::NaN, 0},
    };
    // Presses only where they cannot press the first button.
    const std::set<std::string> unpressed = {"one", "bstr-one", "self", "empty", "real"};
    std::vector<std::pair<std::string, std::vector<HRESULT>>> table;
    for (const auto &target :
         {std::make_pair("root", rootCount), std::make_pair("first", firstCount)}) {
        for (const HostileChild &c : children) {
            const Named named = namedBy(c, target.second);
            std::vector<std::string> calls
                = {"name",      "role",      "location",  "child",      "navigate5",
                   "navigate6", "navigate1", "navigate7", "navigate99", "action"};
            if (!unpressed.count(c.name))
                calls.push_back("press");
            calls.push_back("select");
            for (const std::string &call : calls)
                table.emplace_back(std::string(target.first) + " " + c.name + " " + call,
                                   rightAnswers(call, c, named));
        }
    }
    // Points outside the window.
    for (const char *point :
         {"-5000,-5000", "-2147483648,-2147483648", "2147483647,2147483647", "0,0"})
        table.emplace_back(std::string("hittest ") + point, std::vector<HRESULT> {S_FALSE});
    // IDispatch with wrong parameters. Across processes the proxy always hands the server a
    // result, so the count asked without one is answered; NaN converts on Wine, not on Windows.
    const std::pair<const char *, std::vector<HRESULT>> invokes[] = {
        {"no-flags", {DISP_E_MEMBERNOTFOUND}},
        {"all-flags", {DISP_E_MEMBERNOTFOUND}},
        {"unknown-dispid", {DISP_E_MEMBERNOTFOUND}},
        {"helptopic", {DISP_E_MEMBERNOTFOUND}},
        {"put-name", {DISP_E_MEMBERNOTFOUND}},
        {"put-value-real", {S_OK}},
        {"put-value-three", {DISP_E_BADPARAMCOUNT}},
        {"childcount-argument", {DISP_E_BADPARAMCOUNT}},
        {"childcount-no-result", {S_OK}},
        {"child-empty", {E_INVALIDARG}},
        {"child-huge", {S_FALSE}},
        {"navigate-nan", {S_FALSE, DISP_E_TYPEMISMATCH}},
        {"navigate-no-child", {S_OK, S_FALSE}},
        {"hittest-huge", {DISP_E_TYPEMISMATCH}},
        {"location-short-ref", {DISP_E_TYPEMISMATCH}},
        {"select-text-flags", {DISP_E_TYPEMISMATCH}},
        {"many-arguments", {DISP_E_BADPARAMCOUNT}},
    };
    for (const auto &invoke : invokes)
        table.emplace_back(std::string("invoke ") + invoke.first, invoke.second);

    const HelperResult client = runHelperServingWindows(
        besideTest(L"helper_accessiblemisuse.exe"), std::to_wstring(GetCurrentProcessId()) + L" " + kTitle + L" hostile",
        120000);
    ASSERT_TRUE(client.started);
    EXPECT_FALSE(client.timedOut);
    EXPECT_EQ(client.exitCode, 0u) << client.output;
    std::vector<std::string> lines = linesOf(client.output);
    for (std::string &line : lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    }
    ASSERT_FALSE(lines.empty()) << "the client answered nothing";
    EXPECT_EQ(lines.front(), "children " + std::to_string(rootCount));
    ASSERT_EQ(lines.size(), table.size() + 1) << "one line per call of the client's table";
    int wrong = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string &line = lines[i + 1];
        const std::string &call = table[i].first;
        ASSERT_EQ(line.compare(0, call.size() + 3, call + " 0x"), 0)
            << "line " << i + 1 << ": " << line;
        const HRESULT answer
            = static_cast<HRESULT>(std::stoul(line.substr(call.size() + 1, 10), nullptr, 16));
        const std::vector<HRESULT> &right = table[i].second;
        if (std::find(right.begin(), right.end(), answer) == right.end() && ++wrong <= 20)
            ADD_FAILURE() << "wrong answer: " << line;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(IsWindow(hwnd)) << "the window survived";
    // The window still answers.
    BSTR name = nullptr;
    EXPECT_EQ(root->get_accName(kSelf, &name), S_OK);
    SysFreeString(name);
}

// A client holding every element while the window is deleted, then calling each: every call
// answers E_FAIL (E_UNEXPECTED from GetWindow), none crashes the program.
TEST_F(AccessibleMisuseTest, AnotherProcessCallsAfterTheWindowIsDeleted)
{
    const std::wstring ready = L"misuse-ready-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring go = L"misuse-go-" + std::to_wstring(GetCurrentProcessId());
    HANDLE readyEvent = CreateEventW(nullptr, TRUE, FALSE, ready.c_str());
    HANDLE goEvent = CreateEventW(nullptr, TRUE, FALSE, go.c_str());
    PipedHelper helper = startPipedHelper(besideTest(L"helper_accessiblemisuse.exe"),
                                          std::to_wstring(GetCurrentProcessId()) + L" " + kTitle + L" stale " +
                                              ready + L" " + go);
    ASSERT_TRUE(helper.process.isValid());
    std::string output;
    ASSERT_TRUE(pumpUntil([&] {
        drainPipe(helper.output.get(), output);
        return WaitForSingleObject(readyEvent, 0) == WAIT_OBJECT_0 ||
               WaitForSingleObject(helper.process.process.get(), 0) == WAIT_OBJECT_0;
    }));
    root.reset();
    delete window;
    window = nullptr;
    SetEvent(goEvent);
    EXPECT_TRUE(pumpUntil([&] {
        drainPipe(helper.output.get(), output);
        return WaitForSingleObject(helper.process.process.get(), 0) == WAIT_OBJECT_0;
    }, 120000));
    drainPipe(helper.output.get(), output);
    DWORD code = 99;
    GetExitCodeProcess(helper.process.process.get(), &code);
    EXPECT_EQ(code, 0u) << output;
    const std::vector<std::string> lines = linesOf(output);
    int ok = 0;
    for (const std::string &line : lines)
        if (line.rfind("stale ", 0) == 0 && line.find(" 0x80004005") == std::string::npos &&
            line.find(" 0x8000ffff") == std::string::npos && line.find("stale done") != 0)
            if (++ok <= 10)
                ADD_FAILURE() << "answered although gone: " << line;
    std::printf("%s\n", lines.empty() ? "" : lines.back().c_str());
    CloseHandle(readyEvent);
    CloseHandle(goEvent);
}

namespace {

// Deletes and makes widgets of the window while a client walks it.
class Churn : public MoTrackable
{
public:
    // Every ms milliseconds on the toolkit's timer; 0: only when told.
    Churn(MoFrameWindow *window, int ms) : m_window(window)
    {
        m_timer.timeout.connect(this, &Churn::tick);
        if (ms > 0)
            m_timer.start(ms);
    }
    void tick()
    {
        ++ticks;
        // Delete the oldest churned widget, make a new one, hide and show another, and now
        // and then open or answer a message box.
        if (m_made.size() > 4) {
            delete m_made.front();
            m_made.erase(m_made.begin());
        }
        MoWidgetItem *widget = nullptr;
        switch (ticks % 4) {
        case 0: widget = new MoPushButton(m_window); break;
        case 1: widget = new MoCheckBox(m_window); break;
        case 2: widget = new MoLabel(m_window); break;
        default: widget = new MoSimpleEdit(m_window); break;
        }
        widget->setPos(10 + (ticks * 7) % 300, 150 + (ticks * 13) % 120);
        m_made.push_back(widget);
        // Every other widget is hidden for a while on its way (so some go hidden, some shown).
        if (m_made.size() > 2 && ticks % 2 == 0)
            m_made[2]->setVisible(!m_made[2]->isVisible());
        if (ticks % 25 == 0) {
            if (m_box) {
                std::unique_ptr<MoAccessibleInterface> ok(queryAccessible(m_box->okButton()));
                if (ok)
                    ok->doAction(MoAccessibleInterface::DefaultAction, 0, MoList<MoVariant>());
                m_box = nullptr;
            } else {
                m_box = new MoMessageBox(m_window->popupLayer());
                m_box->show();
            }
        }
    }
    int ticks = 0;

private:
    MoFrameWindow *m_window;
    MoTimer m_timer;
    std::vector<MoWidgetItem *> m_made;
    MoMessageBox *m_box = nullptr;
};


} // namespace

namespace {

struct Tally
{
    long calls = 0, ok = 0, no = 0, gone = 0, other = 0;
    void add(HRESULT hr)
    {
        ++calls;
        if (hr == S_OK)
            ++ok;
        else if (hr == S_FALSE)
            ++no;
        else if (hr == E_FAIL || hr == E_INVALIDARG)
            ++gone;
        else if (++other <= 5)
            ADD_FAILURE() << "unexpected answer 0x" << std::hex << hr;
    }
};

// Names, roles, states and children of every element, as a screen reader reads a window;
// the elements met are kept (one reference each).
void walkTree(IAccessible *object, Tally &tally, std::vector<AccessiblePtr> &met, int depth)
{
    object->AddRef();
    met.emplace_back(object);
    BSTR text = nullptr;
    tally.add(object->get_accName(kSelf, &text));
    SysFreeString(text);
    VARIANT v;
    VariantInit(&v);
    tally.add(object->get_accRole(kSelf, &v));
    VariantClear(&v);
    tally.add(object->get_accState(kSelf, &v));
    VariantClear(&v);
    LONG count = 0;
    const HRESULT hr = object->get_accChildCount(&count);
    tally.add(hr);
    for (LONG i = 1; SUCCEEDED(hr) && i <= count && depth < 32; ++i) {
        IDispatch *dispatch = nullptr;
        tally.add(object->get_accChild(longVariant(i), &dispatch));
        if (!dispatch)
            continue;
        VARIANT holder;
        V_VT(&holder) = VT_DISPATCH;
        V_DISPATCH(&holder) = dispatch;
        AccessiblePtr child = takeAccessible(holder);
        if (child)
            walkTree(child.get(), tally, met, depth + 1);
    }
}

} // namespace

// The whole tree walked 1,000 times while the window's widgets are deleted and made between
// the walks, every element of the walk before called again after the change (a client that
// holds what it read): every answer is S_OK, S_FALSE or a refusal of a gone element. Then the
// same from another process while the widgets change every 10 ms on the toolkit's timer
// (KT_MISUSE_WALKS walks, 30 unless told: each call crosses processes, 4 to 15 ms under Wine).
TEST_F(AccessibleMisuseTest, TheTreeWalkedAThousandTimesWhileWidgetsComeAndGo)
{
    {
        Churn churn(window, 0);
        Tally tally;
        std::vector<AccessiblePtr> before;
        for (int walk = 0; walk < 1000; ++walk) {
            std::vector<AccessiblePtr> met;
            walkTree(root.get(), tally, met, 0);
            churn.tick();
            for (const AccessiblePtr &element : before) {
                BSTR text = nullptr;
                tally.add(element->get_accName(kSelf, &text));
                SysFreeString(text);
                VARIANT v;
                VariantInit(&v);
                tally.add(element->accNavigate(NAVDIR_NEXT, kSelf, &v));
                VariantClear(&v);
                tally.add(element->accHitTest(150, 150, &v));
                VariantClear(&v);
            }
            before = std::move(met);
            if (tally.other)
                break;
        }
        std::printf("in this process: 1000 walks, calls %ld: ok %ld, false %ld, gone %ld, other %ld\n", tally.calls,
                    tally.ok, tally.no, tally.gone, tally.other);
        EXPECT_EQ(tally.other, 0);
        EXPECT_GT(tally.gone, 0) << "elements of deleted widgets were called";
    }
    const char *walks = std::getenv("KT_MISUSE_WALKS");
    const std::wstring count = walks ? std::wstring(walks, walks + std::strlen(walks)) : L"30";
    Churn churn(window, 10);
    const HelperResult client = runHelperServingWindows(
        besideTest(L"helper_accessiblemisuse.exe"), std::to_wstring(GetCurrentProcessId()) + L" " + kTitle + L" walk " + count,
        540000);
    ASSERT_TRUE(client.started);
    EXPECT_FALSE(client.timedOut);
    EXPECT_EQ(client.exitCode, 0u) << client.output;
    std::printf("from another process: %s", client.output.c_str());
    std::printf("churn ticks %d\n", churn.ticks);
    EXPECT_GT(churn.ticks, 10) << "the widgets did change during the walk";
    EXPECT_TRUE(IsWindow(hwnd));
}
