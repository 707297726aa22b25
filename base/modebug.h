#pragma once

#include "base/mostring.h"

#include <sstream>

// Diagnostic message of the toolkit, apart from the dated log: values collect in a
// temporary and, when it is destroyed at the end of the statement, the text goes to the
// standard wide output as "Debug: <text>" and to the debugger output as "<text>\n".
// Every value is followed by one blank.
//     MoDebug() << "no file engine for file " << path;
class MoDebug
{
public:
    explicit MoDebug(int type = 0);
    ~MoDebug();
    MoDebug(const MoDebug &) = delete;
    MoDebug &operator=(const MoDebug &) = delete;

    MoDebug &operator<<(const char *text);
    MoDebug &operator<<(const wchar_t *text);
    MoDebug &operator<<(int value);
    MoDebug &operator<<(const MoString &text);

    int type() const { return m_type; }

private:
    int m_type;
    std::wostringstream m_stream;
};
