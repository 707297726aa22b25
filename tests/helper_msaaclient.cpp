// An assistive client in a process of its own: finds a top-level window and works it through
// Active Accessibility, writing what it sees to the standard output (UTF-8, one line each).
//   helper_msaaclient PROCESS TITLE COMMAND...
// PROCESS is the window's process id (0: any), TITLE its title. Commands, run in order:
//   tree          every element below the window: "  "×depth "name|role|state|l,t,w,h"
//   find NAME     "found NAME|role|state|l,t,w,h" or "missing NAME"
//   value NAME    "value NAME=..."
//   hit NAME      hit test at the centre of NAME, from the window down to the innermost
//                 element: "hit NAME -> first > second > ..." (their names)
//   press NAME    accDoDefaultAction: "press NAME 0x........"
//   invoke NAME   IDispatch::Invoke on NAME's object with wrong argument counts and types,
//                 then a right one: "invoke CASE 0x........" each
// Exit code 0 when every command found its element, 1 otherwise, 2 for bad arguments.
#include "tests/support/accessibleelement.h"
#include "tests/support/msaaclient.h"

#include "base/ccomscope.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

std::string describe(const AccessibleElement &element)
{
    const RECT r = element.location();
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "|%ld|0x%lx|%ld,%ld,%ld,%ld", static_cast<long>(element.role()),
                  static_cast<unsigned long>(element.state()), static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top));
    return utf8(element.name()) + numbers;
}

void tree(const AccessibleElement &element, int depth)
{
    for (const AccessibleElement &child : element.children()) {
        say(std::string(static_cast<size_t>(depth) * 2, ' ') + describe(child));
        tree(child, depth + 1);
    }
}

// The names of the elements a hit test meets on its way down from the root.
std::string hitChain(const AccessibleElement &root, int x, int y)
{
    std::string chain;
    AccessibleElement current = root;
    for (int depth = 0; depth < 64; ++depth) {
        const AccessibleElement inner = current.hitTest(x, y);
        if (!inner.isValid() || inner == current)
            break;
        chain += (chain.empty() ? "" : " > ") + utf8(inner.name());
        if (inner.childId() != CHILDID_SELF)
            break;
        current = inner;
    }
    return chain.empty() ? "<nothing>" : chain;
}

// Calls that a careless or hostile client makes, each with the answer it must get, and a
// right call last. Arguments are listed right to left, as DISPPARAMS holds them.
void invoke(const AccessibleElement &element)
{
    IDispatch *dispatch = element.object();
    LONG out[4] = {};
    struct Call
    {
        const char *name;
        DISPID id;
        WORD flags;
        std::vector<VARIANT> arguments;
    };
    std::vector<Call> calls;
    calls.push_back({"name-three-arguments",
                     DISPID_ACC_NAME,
                     DISPATCH_PROPERTYGET,
                     {longVariant(0), longVariant(0), longVariant(0)}});
    calls.push_back({"location-two-arguments",
                     DISPID_ACC_LOCATION,
                     DISPATCH_METHOD,
                     {longVariant(0), referenceVariant(&out[0])}});
    calls.push_back({"hittest-no-arguments", DISPID_ACC_HITTEST, DISPATCH_METHOD, {}});
    calls.push_back(
        {"name-text-child", DISPID_ACC_NAME, DISPATCH_PROPERTYGET, {textVariant(L"first")}});
    calls.push_back(
        {"location-by-value",
         DISPID_ACC_LOCATION,
         DISPATCH_METHOD,
         {longVariant(0), longVariant(1), longVariant(2), longVariant(3), longVariant(4)}});
    calls.push_back({"hittest-text-point",
                     DISPID_ACC_HITTEST,
                     DISPATCH_METHOD,
                     {textVariant(L"top"), textVariant(L"left")}});
    calls.push_back(
        {"action-text-child", DISPID_ACC_DODEFAULTACTION, DISPATCH_METHOD, {textVariant(L"1")}});
    calls.push_back(
        {"name-right", DISPID_ACC_NAME, DISPATCH_PROPERTYGET, {longVariant(CHILDID_SELF)}});
    calls.push_back(
        {"location-right",
         DISPID_ACC_LOCATION,
         DISPATCH_METHOD,
         {longVariant(CHILDID_SELF), referenceVariant(&out[3]), referenceVariant(&out[2]),
          referenceVariant(&out[1]), referenceVariant(&out[0])}});
    for (Call &call : calls) {
        DISPPARAMS params = {call.arguments.data(), nullptr, static_cast<UINT>(call.arguments.size()), 0};
        VARIANT result;
        VariantInit(&result);
        UINT argumentError = 0;
        const HRESULT answer =
            dispatch->Invoke(call.id, IID_NULL, LOCALE_USER_DEFAULT, call.flags, &params, &result, nullptr, &argumentError);
        std::string line = std::string("invoke ") + call.name + " " + hexResult(answer);
        if (V_VT(&result) == VT_BSTR)
            line += " " + utf8(V_BSTR(&result) ? V_BSTR(&result) : L"");
        if (call.id == DISPID_ACC_LOCATION && SUCCEEDED(answer))
            line += " " + std::to_string(out[2]) + "x" + std::to_string(out[3]);
        say(line);
        VariantClear(&result);
        for (VARIANT &argument : call.arguments)
            VariantClear(&argument);
    }
}

} // namespace

int main()
{
    const std::vector<std::wstring> words
        = clientArguments(3, "helper_msaaclient PROCESS TITLE COMMAND...");
    if (words.empty())
        return 2;
    const CComScope com;
    const HWND window = clientWindow(words);
    if (!window)
        return 1;
    const AccessibleElement root = AccessibleElement::fromWindow(window);
    if (!root.isValid()) {
        say("no accessible object");
        return 1;
    }
    say("window " + describe(root));
    int status = 0;
    for (size_t i = 2; i < words.size(); ++i) {
        const std::wstring &command = words[i];
        if (command == L"tree") {
            tree(root, 0);
            continue;
        }
        if (i + 1 >= words.size()) {
            say("missing argument of " + utf8(command));
            return 2;
        }
        const std::wstring &name = words[++i];
        const AccessibleElement element = waitForAccessible(window, name);
        if (!element.isValid()) {
            say("missing " + utf8(name));
            status = 1;
            continue;
        }
        if (command == L"find") {
            say("found " + describe(element));
        } else if (command == L"value") {
            say("value " + utf8(name) + "=" + utf8(element.value()));
        } else if (command == L"hit") {
            const RECT r = element.location();
            say("hit " + utf8(name) + " -> " + hitChain(root, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        } else if (command == L"press") {
            say("press " + utf8(name) + " " + hexResult(element.doDefaultAction()));
        } else if (command == L"invoke") {
            invoke(element);
        } else {
            say("unknown command " + utf8(command));
            return 2;
        }
    }
    return status;
}
