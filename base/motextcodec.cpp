#include "base/motextcodec.h"

#include "base/modebug.h"

#include <windows.h>

#include <vector>

namespace {

constexpr int kStackBuffer = 4096;

} // namespace

MoTextCodec::MoTextCodec(Type type) : m_type(type) {}

int MoTextCodec::codePage() const
{
    switch (m_type) {
    case Utf8:
        return CP_UTF8;
    case Ansi:
        return CP_ACP;
    default:
        return -1;
    }
}

MoString MoTextCodec::toUnicode(const char *bytes, int count, int *leftOut) const
{
    if (leftOut)
        *leftOut = 0;
    const int cp = codePage();
    if (cp < 0)
        return MoString();
    // Leave trailing bytes out one at a time until the rest converts.
    for (int n = count; n > 0; --n) {
        const int needed = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes, n, nullptr, 0);
        if (needed <= 0) {
            if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION)
                continue;
            MoDebug() << "MultiByteToWideChar: Cannot convert multibyte text";
            return MoString();
        }
        wchar_t small[kStackBuffer];
        std::vector<wchar_t> large(needed > kStackBuffer ? needed : 0);
        wchar_t *out = needed > kStackBuffer ? large.data() : small;
        const int units = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes, n, out, needed);
        if (units <= 0) {
            MoDebug() << "MultiByteToWideChar: Size changed";
            return MoString();
        }
        if (leftOut)
            *leftOut = count - n;
        return MoString(out, units);
    }
    if (leftOut)
        *leftOut = count;
    return MoString();
}

MoByteArray MoTextCodec::fromUnicode(const wchar_t *units, int count) const
{
    const int cp = codePage();
    if (cp < 0)
        return MoByteArray();
    if (count <= 0)
        return MoByteArray("");
    char buffer[kStackBuffer];
    int bytes = WideCharToMultiByte(cp, 0, units, count, buffer, kStackBuffer, nullptr, nullptr);
    if (bytes > 0)
        return MoByteArray(buffer, bytes);
    if (GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        const int needed = WideCharToMultiByte(cp, 0, units, count, nullptr, 0, nullptr, nullptr);
        std::vector<char> large(needed > 0 ? needed : 1);
        bytes = WideCharToMultiByte(cp, 0, units, count, large.data(), needed, nullptr, nullptr);
        if (bytes > 0)
            return MoByteArray(large.data(), bytes);
    }
    MoDebug() << "MoTextCodec::fromUnicode WideCharToMultiByte error: "
              << static_cast<int>(GetLastError());
    return MoByteArray("");
}
