#include "base/modebug.h"

#include <windows.h>

#include <iostream>

MoDebug::MoDebug(int type) : m_type(type)
{
}

MoDebug::~MoDebug()
{
    const std::wstring text = m_stream.str();
    std::wcout << L"Debug: " << text << std::endl;
    // A character the stream cannot convert fails it: end the line and clear the error, so
    // later messages still appear, each on its own line.
    if (!std::wcout) {
        std::wcout.clear();
        std::wcout << std::endl;
    }
    OutputDebugStringW((text + L"\n").c_str());
}

MoDebug &MoDebug::operator<<(const char *text)
{
    for (const char *p = text ? text : ""; *p; ++p)
        m_stream << static_cast<wchar_t>(static_cast<unsigned char>(*p));
    m_stream << L' ';
    return *this;
}

MoDebug &MoDebug::operator<<(const wchar_t *text)
{
    m_stream << (text ? text : L"") << L' ';
    return *this;
}

MoDebug &MoDebug::operator<<(int value)
{
    m_stream << value << L' ';
    return *this;
}

MoDebug &MoDebug::operator<<(const MoString &text)
{
    m_stream.write(text.constData(), text.size());
    m_stream << L' ';
    return *this;
}
