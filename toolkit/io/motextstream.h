#pragma once

#include "base/mostring.h"

class MoIODevice;
class MoTextCodec;

// Reads text lines from a device. The encoding comes from a byte-order mark (UTF-8,
// UTF-16LE; UTF-16BE is recognised but not decoded), else the ANSI code page. Reading
// stops for good at a byte that cannot be decoded.
class MoTextStream
{
public:
    enum Encoding { Unknown = 0, Ansi = 1, Utf8 = 2, Utf16LE = 3, Utf16BE = 4 };

    explicit MoTextStream(MoIODevice *device);
    ~MoTextStream();
    MoTextStream(const MoTextStream &) = delete;
    MoTextStream &operator=(const MoTextStream &) = delete;

    // Up to a line feed (not stored), the end of the data or maxLength characters
    // (0: no limit); carriage returns are dropped wherever they stand.
    MoString readLine(int maxLength = 0);
    bool readChar(wchar_t &c);
    // True when no character is left; tells an empty line from the end of the data.
    bool atEnd();
    int encoding() const { return m_encoding; }

private:
    void detectEncoding();
    bool fillBuffer();

    MoIODevice *m_device;
    MoString m_buffer;
    int m_consumed = 0;
    int m_encoding = Unknown;
    MoTextCodec *m_codec = nullptr;
    bool m_stopped = false;
};
