// A careless or hostile Active Accessibility client in a process of its own, for the MSAA
// bridge's misuse tests (tst_accessiblemisuse). It finds a top-level window by process and
// title and:
//   helper_accessiblemisuse PID TITLE hostile
//       calls the window's object and its first child with child ids out of range, negative,
//       VT_EMPTY, VT_BSTR and VT_R8, navigates and hit-tests beyond the window, and invokes
//       through IDispatch with wrong DISPPARAMS; one line each: "NAME 0x........[ detail]".
//   helper_accessiblemisuse PID TITLE walk N
//       walks the whole tree N times (children, name, role, state, location, value, parent,
//       next sibling of every element) and ends with one line:
//       "walked N calls C ok O false F failed E other X ms M" (other: any answer but S_OK,
//       S_FALSE, E_FAIL, E_INVALIDARG; the first few are written before it).
//   helper_accessiblemisuse PID TITLE stale READY GO
//       takes the window's object and every element below it, sets the named event READY,
//       waits for the named event GO (the server destroys things meanwhile), then calls every
//       method on every element it holds: "stale ELEMENT METHOD 0x........", and ends with
//       "stale done other X".
// Exit code 0 when the window was found and every answer was one of the expected kinds,
// 1 when the window or its object was not found, 3 when an answer of another kind came
// (a server that died answers with an RPC error), 2 for bad arguments.
#include "tests/support/msaaclient.h"

#include "base/ccomscope.h"

#include <windows.h>
#include <oleacc.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// --- hostile -----------------------------------------------------------------------------

struct ChildCase
{
    const char *name;
    VARIANT child;
};

std::string textResult(HRESULT hr, BSTR value)
{
    std::string line = hexResult(hr);
    if (value)
        line += " " + utf8(std::wstring(value, SysStringLen(value)));
    SysFreeString(value);
    return line;
}

void hostile(IAccessible *root)
{
    LONG count = 0;
    root->get_accChildCount(&count);
    say("children " + std::to_string(count));
    IAccessible *first = nullptr;
    {
        VARIANT one = longVariant(1);
        IDispatch *dispatch = nullptr;
        if (root->get_accChild(one, &dispatch) == S_OK && dispatch) {
            dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void **>(&first));
            dispatch->Release();
        }
    }
    std::vector<ChildCase> children = {
        {"self", longVariant(CHILDID_SELF)}, {"one", longVariant(1)},
        {"beyond", longVariant(count + 1)},  {"huge", longVariant(99999)},
        {"intmax", longVariant(LONG_MAX)},   {"minusone", longVariant(-1)},
        {"intmin", longVariant(LONG_MIN)},   {"empty", emptyVariant()},
        {"bstr-one", textVariant(L"1")},     {"bstr-word", textVariant(L"first")},
        {"bstr-null", textVariant(nullptr)}, {"real", realVariant(1.5)},
        {"nan", realVariant(std::nan(""))},
    };
    for (IAccessible *target : {root, first}) {
        if (!target)
            continue;
        const std::string who = target == root ? "root" : "first";
        for (ChildCase &c : children) {
            const std::string prefix = who + " " + c.name + " ";
            BSTR name = nullptr;
            say(prefix + "name " + textResult(target->get_accName(c.child, &name), name));
            VARIANT role;
            VariantInit(&role);
            HRESULT hr = target->get_accRole(c.child, &role);
            say(prefix + "role " + hexResult(hr)
                + (V_VT(&role) == VT_I4 ? " " + std::to_string(V_I4(&role)) : ""));
            VariantClear(&role);
            LONG l = 0, t = 0, w = 0, h = 0;
            hr = target->accLocation(&l, &t, &w, &h, c.child);
            say(prefix + "location " + hexResult(hr) + " " + std::to_string(w) + "x"
                + std::to_string(h));
            IDispatch *dispatch = nullptr;
            hr = target->get_accChild(c.child, &dispatch);
            say(prefix + "child " + hexResult(hr) + (dispatch ? " object" : ""));
            if (dispatch)
                dispatch->Release();
            VARIANT end;
            VariantInit(&end);
            for (LONG direction : {NAVDIR_NEXT, NAVDIR_PREVIOUS, NAVDIR_UP, NAVDIR_FIRSTCHILD}) {
                hr = target->accNavigate(direction, c.child, &end);
                say(prefix + "navigate" + std::to_string(direction) + " " + hexResult(hr) + " vt"
                    + std::to_string(V_VT(&end)));
                VariantClear(&end);
            }
            hr = target->accNavigate(99, c.child, &end);
            say(prefix + "navigate99 " + hexResult(hr) + " vt" + std::to_string(V_VT(&end)));
            VariantClear(&end);
            BSTR action = nullptr;
            say(prefix + "action " + textResult(target->get_accDefaultAction(c.child, &action), action));
            // Only for children that are surely not the first button (pressing it changes the window).
            if (std::string(c.name) != "one" && std::string(c.name) != "bstr-one" && std::string(c.name) != "self" &&
                std::string(c.name) != "empty" && std::string(c.name) != "real")
                say(prefix + "press " + hexResult(target->accDoDefaultAction(c.child)));
            say(prefix + "select " + hexResult(target->accSelect(0x1F, c.child)));
        }
    }
    // Hit tests beyond the window and at the ends of the coordinate range.
    const POINT points[] = {{-5000, -5000}, {LONG_MIN, LONG_MIN}, {LONG_MAX, LONG_MAX}, {0, 0}};
    for (const POINT &p : points) {
        VARIANT hit;
        VariantInit(&hit);
        const HRESULT hr = root->accHitTest(p.x, p.y, &hit);
        say("hittest " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + hexResult(hr)
            + " vt" + std::to_string(V_VT(&hit)));
        VariantClear(&hit);
    }
    // IDispatch with wrong parameters.
    struct Call
    {
        const char *name;
        DISPID id;
        WORD flags;
        std::vector<VARIANT> arguments;
        bool result;
    };
    LONG out[4] = {};
    std::vector<Call> calls;
    calls.push_back({"no-flags", DISPID_ACC_NAME, 0, {longVariant(0)}, true});
    calls.push_back({"all-flags", DISPID_ACC_NAME, 0xFFFF, {longVariant(0)}, true});
    calls.push_back({"unknown-dispid", 12345, DISPATCH_METHOD, {}, true});
    calls.push_back({"helptopic",
                     DISPID_ACC_HELPTOPIC,
                     DISPATCH_PROPERTYGET,
                     {longVariant(0), longVariant(0)},
                     true});
    calls.push_back(
        {"put-name", DISPID_ACC_NAME, DISPATCH_PROPERTYPUT, {textVariant(L"x")}, false});
    calls.push_back(
        {"put-value-real", DISPID_ACC_VALUE, DISPATCH_PROPERTYPUT, {realVariant(2.5)}, false});
    calls.push_back({"put-value-three",
                     DISPID_ACC_VALUE,
                     DISPATCH_PROPERTYPUT,
                     {textVariant(L"x"), longVariant(0), longVariant(0)},
                     false});
    calls.push_back({"childcount-argument",
                     DISPID_ACC_CHILDCOUNT,
                     DISPATCH_PROPERTYGET,
                     {longVariant(1)},
                     true});
    calls.push_back({"childcount-no-result", DISPID_ACC_CHILDCOUNT, DISPATCH_PROPERTYGET, {}, false});
    calls.push_back(
        {"child-empty", DISPID_ACC_CHILD, DISPATCH_PROPERTYGET, {emptyVariant()}, true});
    calls.push_back(
        {"child-huge", DISPID_ACC_CHILD, DISPATCH_PROPERTYGET, {longVariant(LONG_MAX)}, true});
    calls.push_back({"navigate-nan",
                     DISPID_ACC_NAVIGATE,
                     DISPATCH_METHOD,
                     {longVariant(0), realVariant(std::nan(""))},
                     true});
    calls.push_back({"navigate-no-child",
                     DISPID_ACC_NAVIGATE,
                     DISPATCH_METHOD,
                     {longVariant(NAVDIR_NEXT)},
                     true});
    calls.push_back({"hittest-huge",
                     DISPID_ACC_HITTEST,
                     DISPATCH_METHOD,
                     {realVariant(1e300), realVariant(-1e300)},
                     true});
    calls.push_back({"location-short-ref",
                     DISPID_ACC_LOCATION,
                     DISPATCH_METHOD,
                     {longVariant(0), referenceVariant(&out[3]), referenceVariant(&out[2]),
                      referenceVariant(&out[1]), longVariant(5)},
                     false});
    calls.push_back({"select-text-flags",
                     DISPID_ACC_SELECT,
                     DISPATCH_METHOD,
                     {longVariant(0), textVariant(L"all")},
                     false});
    calls.push_back({"many-arguments", DISPID_ACC_NAME, DISPATCH_PROPERTYGET,
                     std::vector<VARIANT>(64, longVariant(0)), true});
    for (Call &call : calls) {
        DISPPARAMS params = {call.arguments.empty() ? nullptr : call.arguments.data(), nullptr,
                             static_cast<UINT>(call.arguments.size()), 0};
        VARIANT result;
        VariantInit(&result);
        UINT argumentError = 0xFFFF;
        const HRESULT hr = root->Invoke(call.id, IID_NULL, LOCALE_USER_DEFAULT, call.flags, &params,
                                        call.result ? &result : nullptr, nullptr, &argumentError);
        say(std::string("invoke ") + call.name + " " + hexResult(hr));
        VariantClear(&result);
        for (VARIANT &argument : call.arguments)
            VariantClear(&argument);
    }
    for (ChildCase &c : children)
        VariantClear(&c.child);
    if (first)
        first->Release();
}

// --- walk --------------------------------------------------------------------------------

struct Tally
{
    long calls = 0, ok = 0, falseAnswers = 0, failed = 0, other = 0;
    void add(HRESULT hr, const char *what)
    {
        ++calls;
        if (hr == S_OK)
            ++ok;
        else if (hr == S_FALSE)
            ++falseAnswers;
        else if (hr == E_FAIL || hr == E_INVALIDARG)
            ++failed;
        else {
            if (++other <= 5)
                say(std::string("other ") + what + " " + hexResult(hr));
        }
    }
};

const VARIANT kSelf = longVariant(CHILDID_SELF);

void walk(IAccessible *object, Tally &tally, int depth)
{
    BSTR text = nullptr;
    tally.add(object->get_accName(kSelf, &text), "name");
    SysFreeString(text);
    text = nullptr;
    tally.add(object->get_accValue(kSelf, &text), "value");
    SysFreeString(text);
    VARIANT v;
    VariantInit(&v);
    tally.add(object->get_accRole(kSelf, &v), "role");
    VariantClear(&v);
    tally.add(object->get_accState(kSelf, &v), "state");
    VariantClear(&v);
    LONG l, t, w, h;
    tally.add(object->accLocation(&l, &t, &w, &h, kSelf), "location");
    IDispatch *parent = nullptr;
    tally.add(object->get_accParent(&parent), "parent");
    if (parent)
        parent->Release();
    tally.add(object->accNavigate(NAVDIR_NEXT, kSelf, &v), "next");
    VariantClear(&v);
    LONG count = 0;
    const HRESULT hr = object->get_accChildCount(&count);
    tally.add(hr, "count");
    if (FAILED(hr) || count <= 0 || depth > 32)
        return;
    for (LONG i = 1; i <= count; ++i) {
        IDispatch *dispatch = nullptr;
        const HRESULT got = object->get_accChild(longVariant(i), &dispatch);
        tally.add(got, "child");
        if (!dispatch)
            continue;
        IAccessible *child = nullptr;
        dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void **>(&child));
        dispatch->Release();
        if (child) {
            walk(child, tally, depth + 1);
            child->Release();
        }
    }
}

// --- stale -------------------------------------------------------------------------------

void collect(IAccessible *object, std::vector<IAccessible *> &all, int depth)
{
    object->AddRef();
    all.push_back(object);
    LONG count = 0;
    if (FAILED(object->get_accChildCount(&count)) || depth > 32)
        return;
    for (LONG i = 1; i <= count; ++i) {
        IDispatch *dispatch = nullptr;
        object->get_accChild(longVariant(i), &dispatch);
        if (!dispatch)
            continue;
        IAccessible *child = nullptr;
        dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void **>(&child));
        dispatch->Release();
        if (child) {
            collect(child, all, depth + 1);
            child->Release();
        }
    }
}

int stale(IAccessible *root, const std::wstring &ready, const std::wstring &go)
{
    std::vector<IAccessible *> all;
    collect(root, all, 0);
    say("holding " + std::to_string(all.size()));
    HANDLE readyEvent = OpenEventW(EVENT_MODIFY_STATE, FALSE, ready.c_str());
    HANDLE goEvent = OpenEventW(SYNCHRONIZE, FALSE, go.c_str());
    if (!readyEvent || !goEvent) {
        say("no events");
        return 2;
    }
    SetEvent(readyEvent);
    if (WaitForSingleObject(goEvent, 60000) != WAIT_OBJECT_0) {
        say("no go");
        return 2;
    }
    long other = 0;
    auto report = [&](size_t index, const char *method, HRESULT hr) {
        say("stale " + std::to_string(index) + " " + method + " " + hexResult(hr));
        if (hr != S_OK && hr != S_FALSE && hr != E_FAIL && hr != E_UNEXPECTED && hr != E_INVALIDARG)
            ++other;
    };
    for (size_t i = 0; i < all.size(); ++i) {
        IAccessible *object = all[i];
        BSTR text = nullptr;
        report(i, "name", object->get_accName(kSelf, &text));
        SysFreeString(text);
        VARIANT v;
        VariantInit(&v);
        report(i, "state", object->get_accState(kSelf, &v));
        VariantClear(&v);
        LONG count = 0;
        report(i, "count", object->get_accChildCount(&count));
        IDispatch *dispatch = nullptr;
        report(i, "child", object->get_accChild(longVariant(1), &dispatch));
        if (dispatch)
            dispatch->Release();
        dispatch = nullptr;
        report(i, "parent", object->get_accParent(&dispatch));
        if (dispatch)
            dispatch->Release();
        for (LONG direction : {NAVDIR_NEXT, NAVDIR_PREVIOUS, NAVDIR_FIRSTCHILD, NAVDIR_LEFT}) {
            report(i, "navigate", object->accNavigate(direction, kSelf, &v));
            VariantClear(&v);
        }
        report(i, "hittest", object->accHitTest(10, 10, &v));
        VariantClear(&v);
        LONG l, t, w, h;
        report(i, "location", object->accLocation(&l, &t, &w, &h, kSelf));
        report(i, "focus", object->get_accFocus(&v));
        VariantClear(&v);
        report(i, "select", object->accSelect(SELFLAG_TAKEFOCUS, kSelf));
        report(i, "press", object->accDoDefaultAction(kSelf));
        BSTR value = SysAllocString(L"typed by a stale client");
        report(i, "putvalue", object->put_accValue(kSelf, value));
        SysFreeString(value);
        IOleWindow *window = nullptr;
        if (SUCCEEDED(object->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void **>(&window)))) {
            HWND hwnd = nullptr;
            report(i, "getwindow", window->GetWindow(&hwnd));
            window->Release();
        }
        object->Release();
    }
    say("stale done other " + std::to_string(other));
    return other ? 3 : 0;
}

} // namespace

int main()
{
    const std::vector<std::wstring> words
        = clientArguments(3, "helper_accessiblemisuse PID TITLE COMMAND...");
    if (words.empty())
        return 2;
    const CComScope com;
    const HWND window = clientWindow(words);
    if (!window)
        return 1;
    IAccessible *root = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void **>(&root))) ||
        !root) {
        say("no accessible object");
        return 1;
    }
    int status = 0;
    const std::wstring &command = words[2];
    if (command == L"hostile") {
        hostile(root);
    } else if (command == L"walk" && words.size() > 3) {
        const int times = std::stoi(words[3]);
        Tally tally;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < times; ++i)
            walk(root, tally, 0);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        say("walked " + std::to_string(times) + " calls " + std::to_string(tally.calls) + " ok " +
            std::to_string(tally.ok) + " false " + std::to_string(tally.falseAnswers) + " failed " +
            std::to_string(tally.failed) + " other " + std::to_string(tally.other) + " ms " +
            std::to_string(static_cast<long>(ms)));
        status = tally.other ? 3 : 0;
    } else if (command == L"stale" && words.size() > 4) {
        status = stale(root, words[3], words[4]);
    } else {
        say("bad command");
        status = 2;
    }
    root->Release();
    return status;
}
