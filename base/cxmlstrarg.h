#pragma once

#include <cstddef>
#include <cwchar>
#include <string>

// A name or value handed to CXmlDocument: a wide string or a NUL-terminated wide text,
// or nothing at all (a null pointer). Only valid for the duration of the call.
class CXmlStrArg
{
public:
    CXmlStrArg() = default;
    CXmlStrArg(const wchar_t *text) : m_data(text), m_size(text ? std::wcslen(text) : 0) {}
    CXmlStrArg(const std::wstring &text) : m_data(text.c_str()), m_size(text.size()) {}

    bool isNull() const { return m_data == nullptr; }
    bool isEmpty() const { return m_size == 0; }
    const wchar_t *data() const { return m_data ? m_data : L""; }
    size_t size() const { return m_size; }
    std::wstring toString() const { return std::wstring(data(), m_size); }

private:
    const wchar_t *m_data = nullptr;
    size_t m_size = 0;
};
