#include "base/formatwidestring.h"

#include <cwchar>
#include <stdio.h>

std::wstring vformatWideString(const wchar_t *format, va_list args)
{
    wchar_t buffer[kFormatLimit + 2];
    // _vsnwprintf is msvcrt's own (never the C99 emulation), so "%s" stays wide.
    const int n = _vsnwprintf(buffer, kFormatLimit, format, args);
    if (n < 0 || n > kFormatLimit)
        buffer[kFormatLimit] = L'\0';
    else
        buffer[n] = L'\0';
    return buffer;
}

std::wstring formatWideString(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring s = vformatWideString(format, args);
    va_end(args);
    return s;
}
