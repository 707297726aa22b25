#pragma once

#include "base/mobytearray.h"
#include "base/mostring.h"

// UTF-16 to and from UTF-8 (type 1) or the system ANSI code page (type 3); other types
// have no code page and convert nothing.
class MoTextCodec
{
public:
    enum Type : int { Utf8 = 1, Ansi = 3 };

    explicit MoTextCodec(Type type);

    Type type() const { return m_type; }
    // 65001, 0 (CP_ACP) or -1.
    int codePage() const;
    // leftOut receives the number of trailing bytes that do not form whole characters
    // (a character cut at the end of a chunk, or bytes from an undecodable one onward).
    MoString toUnicode(const char *bytes, int count, int *leftOut = nullptr) const;
    MoByteArray fromUnicode(const wchar_t *units, int count) const;

private:
    Type m_type;
};
