#include "toolkit/io/motextstream.h"

#include "base/modebug.h"
#include "base/motextcodec.h"
#include "toolkit/io/moiodevice.h"

#include <vector>

namespace {

constexpr int kChunk = 16384;
// Longest tail of a character cut by the end of a chunk (UTF-8 lead and two more bytes).
constexpr int kLongestCut = 3;

} // namespace

MoTextStream::MoTextStream(MoIODevice *device) : m_device(device) {}

MoTextStream::~MoTextStream()
{
    delete m_codec;
}

void MoTextStream::detectEncoding()
{
    unsigned char mark[3] = {};
    m_device->seek(0);
    const long long got = m_device->read(reinterpret_cast<char *>(mark), 3);
    if (got == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
        m_encoding = Utf8;
        m_codec = new MoTextCodec(MoTextCodec::Utf8);
    } else if (got >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
        m_encoding = Utf16LE;
        m_device->seek(2);
    } else if (got >= 2 && mark[0] == 0xFE && mark[1] == 0xFF) {
        m_encoding = Utf16BE;
        m_device->seek(0);
    } else {
        m_encoding = Ansi;
        m_codec = new MoTextCodec(MoTextCodec::Ansi);
        m_device->seek(0);
    }
}

bool MoTextStream::fillBuffer()
{
    if (m_stopped || !m_device)
        return false;
    if (m_encoding == Unknown)
        detectEncoding();
    if (m_encoding == Utf16BE) {
        m_stopped = true;
        return false;
    }
    std::vector<char> chunk(kChunk);
    const long long got = m_device->read(chunk.data(), kChunk);
    if (got <= 0)
        return false;
    const int count = static_cast<int>(got);
    MoString text;
    int giveBack = 0;
    if (m_encoding == Utf16LE) {
        text = MoString(reinterpret_cast<const wchar_t *>(chunk.data()), count / 2);
        giveBack = count % 2;
    } else {
        text = m_codec->toUnicode(chunk.data(), count, &giveBack);
    }
    if (giveBack > 0) {
        // Bytes that decode in no chunk would come back forever: stop at them instead.
        if (text.isEmpty() || giveBack > kLongestCut) {
            MoDebug() << "MoTextStream: undecodable text at byte"
                      << static_cast<int>(m_device->pos() - giveBack);
            m_stopped = true;
        } else {
            m_device->seek(m_device->pos() - giveBack);
        }
    }
    if (text.isEmpty())
        return false;
    if (m_consumed < m_buffer.size()) {
        MoString rest = m_buffer.mid(m_consumed);
        rest.append(text);
        m_buffer = rest;
    } else {
        m_buffer = text;
    }
    m_consumed = 0;
    return true;
}

bool MoTextStream::atEnd()
{
    while (m_consumed >= m_buffer.size())
        if (!fillBuffer())
            return true;
    return false;
}

bool MoTextStream::readChar(wchar_t &c)
{
    if (atEnd())
        return false;
    c = m_buffer.at(m_consumed++);
    return true;
}

MoString MoTextStream::readLine(int maxLength)
{
    MoString line;
    wchar_t c;
    while (readChar(c)) {
        if (c == L'\n')
            break;
        if (c == L'\r')
            continue;
        line.append(c);
        if (maxLength > 0 && line.size() >= maxLength)
            break;
    }
    return line;
}
