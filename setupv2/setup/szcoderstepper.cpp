#include "setupv2/setup/szcoderstepper_p.h"

#include <Alloc.h>
#include <CpuArch.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace SzDecoding {

namespace {

constexpr size_t kMinWindow = 4096;

} // namespace

UInt64 coderDictionary(UInt32 method, const Byte *props, unsigned propsSize)
{
    if (method == kLzma && propsSize >= 5)
        return GetUi32(props + 1);
    if (method == kLzma2 && propsSize == 1 && props[0] <= 40)
        return props[0] == 40 ? 0xFFFFFFFFull : UInt64(2 | (props[0] & 1)) << (props[0] / 2 + 11);
    return 0;
}

bool ByteBuffer::allocate(UInt64 size)
{
    m_size = static_cast<size_t>(size);
    if (m_size != size)
        return false;
    m_bytes.reset(new (std::nothrow) Byte[m_size == 0 ? 1 : m_size]);
    return m_bytes != nullptr;
}

PackReader::PackReader(ISeekInStreamPtr input, std::mutex *inputLock, UInt64 position, UInt64 size)
    : m_input(input), m_inputLock(inputLock), m_position(position), m_left(size), m_size(size)
{
    m_vt.Read = &PackReader::readCallback;
}

SRes PackReader::look(const Byte **data, size_t *size)
{
    if (m_begin == m_end && m_left != 0) {
        if (!m_buffer.data() && !m_buffer.allocate(kReadSize))
            return SZ_ERROR_MEM;
        Int64 offset = static_cast<Int64>(m_position);
        size_t wanted = static_cast<size_t>(std::min<UInt64>(kReadSize, m_left));
        SRes result;
        {
            std::lock_guard<std::mutex> lock(*m_inputLock);
            result = ISeekInStream_Seek(m_input, &offset, SZ_SEEK_SET);
            if (result == SZ_OK)
                result = ISeekInStream_Read(m_input, m_buffer.data(), &wanted);
        }
        if (result != SZ_OK)
            return result;
        if (wanted == 0)
            return SZ_ERROR_INPUT_EOF;
        m_position += wanted;
        m_left -= wanted;
        m_begin = 0;
        m_end = wanted;
    }
    *data = m_buffer.data() + m_begin;
    *size = m_end - m_begin;
    return SZ_OK;
}

SRes PackReader::readCallback(ISeqInStreamPtr p, void *data, size_t *size)
{
    PackReader *self = Z7_CONTAINER_FROM_VTBL(p, PackReader, m_vt);
    const Byte *bytes = nullptr;
    size_t available = 0;
    const SRes result = self->look(&bytes, &available);
    *size = result == SZ_OK ? std::min(*size, available) : 0;
    memcpy(data, bytes, *size);
    self->skip(*size);
    return result;
}

CoderStepper::CoderStepper(const CSzCoderInfo &coder, const Byte *props, UInt64 total,
                           PackReader *input, const SharedWindow *shared, bool endsStream)
    : m_method(static_cast<UInt32>(coder.MethodID)), m_total(total), m_input(input),
      m_endsStream(endsStream)
{
    LzmaDec_CONSTRUCT(&m_lzma);
    Lzma2Dec_CONSTRUCT(&m_lzma2);
    const Byte *coderProps = props + coder.PropsOffset;
    if (shared) {
        m_window = shared->bytes;
        m_windowSize = shared->size;
        m_pos = m_pieceStart = shared->start;
    } else {
        const UInt64 dictionary = m_method == kCopy
            ? kPieceSize
            : coderDictionary(m_method, coderProps, coder.PropsSize);
        if (!m_ownWindow.allocate(windowFor(total, dictionary))) {
            m_result = SZ_ERROR_MEM;
            return;
        }
        m_window = m_ownWindow.data();
        m_windowSize = m_ownWindow.size();
    }
    if (m_method == kLzma) {
        m_result = LzmaDec_AllocateProbs(&m_lzma, coderProps, coder.PropsSize, &g_Alloc);
        m_lzma.dic = m_window;
        m_lzma.dicBufSize = m_windowSize;
        LzmaDec_Init(&m_lzma);
    } else if (m_method == kLzma2) {
        m_result = coder.PropsSize != 1 ? SZ_ERROR_DATA
                                        : Lzma2Dec_AllocateProbs(&m_lzma2, coderProps[0], &g_Alloc);
        m_lzma2.decoder.dic = m_window;
        m_lzma2.decoder.dicBufSize = m_windowSize;
        Lzma2Dec_Init(&m_lzma2);
    }
}

CoderStepper::~CoderStepper()
{
    LzmaDec_FreeProbs(&m_lzma, &g_Alloc);
    Lzma2Dec_FreeProbs(&m_lzma2, &g_Alloc);
}

size_t CoderStepper::windowFor(UInt64 total, UInt64 dictionary)
{
    const UInt64 size = (std::max<UInt64>(std::min(total, dictionary), kMinWindow) + 3) & ~3ull;
    return static_cast<size_t>(std::min<UInt64>(size, SIZE_MAX & ~size_t(3)));
}

SRes CoderStepper::step(size_t room)
{
    if (m_result != SZ_OK)
        return m_result;
    if (m_done)
        return m_result = SZ_ERROR_DATA;
    if (m_pos == m_windowSize)
        m_pos = 0;
    m_pieceStart = m_pos;
    const Byte *in = nullptr;
    size_t look = 0;
    m_result = m_input->look(&in, &look);
    if (m_result != SZ_OK)
        return m_result;
    const UInt64 left = m_total - m_produced;
    const size_t limit = m_pos
        + static_cast<size_t>(std::min<UInt64>(std::min({m_windowSize - m_pos, kPieceSize, room}),
                                               left));
    const bool last = limit - m_pos == left;
    SizeT inProcessed = look;
    bool ended = false;
    if (m_method == kCopy) {
        inProcessed = std::min(look, limit - m_pos);
        memcpy(m_window + m_pos, in, inProcessed);
        m_pos += inProcessed;
        ended = last && m_pos == limit;
    } else {
        m_result = decodeLzma(in, limit, last, &inProcessed, &ended);
    }
    m_input->skip(inProcessed);
    m_produced += m_pos - m_pieceStart;
    // A part ends with its last chunk; more chunks of the part are damage below.
    if (m_result == SZ_OK && m_partEnded && m_input->atEnd())
        ended = true;
    if (m_result == SZ_OK && ended) {
        // Input left over after the end is damage too.
        m_done = true;
        if (!m_input->atEnd())
            m_result = SZ_ERROR_DATA;
    }
    if (m_result == SZ_OK && !m_done && inProcessed == 0 && pieceSize() == 0)
        m_result = SZ_ERROR_DATA;
    return m_result;
}

SRes CoderStepper::decodeLzma(const Byte *in, size_t limit, bool last, SizeT *inProcessed,
                              bool *ended)
{
    const ELzmaFinishMode finish = last ? LZMA_FINISH_END : LZMA_FINISH_ANY;
    ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
    SRes result;
    if (m_method == kLzma) {
        m_lzma.dicPos = m_pos;
        result = LzmaDec_DecodeToDic(&m_lzma, limit, in, inProcessed, finish, &status);
        m_pos = m_lzma.dicPos;
    } else {
        m_lzma2.decoder.dicPos = m_pos;
        result = Lzma2Dec_DecodeToDic(&m_lzma2, limit, in, inProcessed, finish, &status);
        m_pos = m_lzma2.decoder.dicPos;
    }
    if (result != SZ_OK)
        return result;
    const bool full = last && m_pos == limit;
    if (status == LZMA_STATUS_FINISHED_WITH_MARK) {
        *ended = true;
        return full && m_endsStream ? SZ_OK : SZ_ERROR_DATA;
    }
    // A part has all its output once the decoder asks for the next chunk; it ends when
    // its input is used up too.
    m_partEnded = !m_endsStream && full && status == LZMA_STATUS_NEEDS_MORE_INPUT;
    // An LZMA stream may end without a mark when its size is known; LZMA2 never does.
    *ended = m_method == kLzma && full && status == LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK;
    return SZ_OK;
}

size_t PieceWriter::write(ISeqOutStreamPtr p, const void *data, size_t size)
{
    PieceWriter *self = Z7_CONTAINER_FROM_VTBL(p, PieceWriter, vt);
    if (self->result == SZ_OK)
        self->result = (*self->sink)(static_cast<const Byte *>(data), size);
    return self->result == SZ_OK ? size : 0;
}

} // namespace SzDecoding
