#include "tests/support/msaaclient.h"

#include "tests/support/toplevelwindow.h"

// after windows.h
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

VARIANT longVariant(LONG value)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}

VARIANT textVariant(const wchar_t *value)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = value ? SysAllocString(value) : nullptr;
    return v;
}

VARIANT realVariant(double value)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_R8;
    V_R8(&v) = value;
    return v;
}

VARIANT referenceVariant(LONG *value)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_I4;
    V_I4REF(&v) = value;
    return v;
}

VARIANT emptyVariant()
{
    VARIANT v;
    VariantInit(&v);
    return v;
}

AccessiblePtr takeAccessible(VARIANT &v)
{
    IAccessible *accessible = nullptr;
    if (V_VT(&v) == VT_DISPATCH && V_DISPATCH(&v))
        V_DISPATCH(&v)->QueryInterface(__uuidof(IAccessible),
                                       reinterpret_cast<void **>(&accessible));
    VariantClear(&v);
    return AccessiblePtr(accessible);
}

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size,
                        nullptr, nullptr);
    return bytes;
}

std::string hexResult(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

void say(const std::string &line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

std::vector<std::wstring> clientArguments(size_t minimum, const char *usage)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> words;
    if (arguments && count > 0)
        words.assign(arguments + 1, arguments + count);
    LocalFree(arguments);
    if (words.size() < minimum) {
        say(std::string("usage: ") + usage);
        words.clear();
    }
    return words;
}

HWND clientWindow(const std::vector<std::wstring> &words)
{
    WindowQuery query;
    query.processId = static_cast<DWORD>(std::wcstoul(words[0].c_str(), nullptr, 10));
    query.title = words[1];
    const HWND window = waitForTopLevelWindow(query);
    if (!window)
        say("no window");
    return window;
}
