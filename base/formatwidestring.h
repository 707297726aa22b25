#pragma once

#include <cstdarg>
#include <string>

// Formatting limit of every log and path text: 2046 characters, longer results are cut.
constexpr int kFormatLimit = 2046;

// printf-style formatting with the Microsoft wide conventions whatever the C runtime
// mode: "%s" takes a wide string, "%d" an int, "%lld" a 64-bit int.
std::wstring formatWideString(const wchar_t *format, ...);
std::wstring vformatWideString(const wchar_t *format, va_list args);
