#include "setupv2/setup/szfolderdecoder.h"

#include "base/cfilelogger.h"
#include "base/cthreadbase.h"
#include "setupv2/setup/bytehandover.h"

#include <7zCrc.h>
#include <Alloc.h>
#include <Bcj2.h>
#include <CpuArch.h>
#include <Lzma2Dec.h>
#include <Lzma2DecMt.h>
#include <LzmaDec.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace {

constexpr UInt32 kCopy = 0;
constexpr UInt32 kLzma = 0x30101;
constexpr UInt32 kLzma2 = 0x21;
constexpr UInt32 kBcj2 = 0x303011B;

constexpr size_t kReadSize = size_t(1) << 18;
// Output of one piece at most, so even very compressible data is handed on often.
constexpr size_t kPieceSize = size_t(1) << 20;
constexpr size_t kMinWindow = 4096;

bool isMainMethod(const CSzCoderInfo &coder)
{
    return coder.NumStreams == 1
           && (coder.MethodID == kCopy || coder.MethodID == kLzma || coder.MethodID == kLzma2);
}

bool isSingleCoder(const CSzFolder &f)
{
    return f.NumCoders == 1 && isMainMethod(f.Coders[0]) && f.NumPackStreams == 1
           && f.PackStreams[0] == 0 && f.NumBonds == 0;
}

// The one BCJ2 layout 7-Zip writes: coders 0 and 1 make the call and jump streams,
// coder 2 the main stream, pack stream 1 is the range coder's.
bool isBcj2Chain(const CSzFolder &f)
{
    return f.NumCoders == 4 && isMainMethod(f.Coders[0]) && isMainMethod(f.Coders[1])
           && isMainMethod(f.Coders[2]) && f.Coders[3].MethodID == kBcj2
           && f.Coders[3].NumStreams == 4 && f.NumPackStreams == 4 && f.PackStreams[0] == 2
           && f.PackStreams[1] == 6 && f.PackStreams[2] == 1 && f.PackStreams[3] == 0
           && f.NumBonds == 3 && f.Bonds[0].InIndex == 5 && f.Bonds[0].OutIndex == 0
           && f.Bonds[1].InIndex == 4 && f.Bonds[1].OutIndex == 1 && f.Bonds[2].InIndex == 3
           && f.Bonds[2].OutIndex == 2;
}

// Dictionary size from a coder's properties; copying needs none.
UInt64 coderDictionary(UInt32 method, const Byte *props, unsigned propsSize)
{
    if (method == kLzma && propsSize >= 5)
        return GetUi32(props + 1);
    if (method == kLzma2 && propsSize == 1 && props[0] <= 40)
        return props[0] == 40 ? 0xFFFFFFFFull : UInt64(2 | (props[0] & 1)) << (props[0] / 2 + 11);
    return 0;
}

unsigned processorCount()
{
    SYSTEM_INFO system;
    GetNativeSystemInfo(&system);
    return std::max<unsigned>(1, system.dwNumberOfProcessors);
}

// Bytes owned without throwing: a size the archive claims may be beyond what memory holds.
class ByteBuffer
{
public:
    bool allocate(UInt64 size)
    {
        m_size = static_cast<size_t>(size);
        if (m_size != size)
            return false;
        m_bytes.reset(new (std::nothrow) Byte[m_size == 0 ? 1 : m_size]);
        return m_bytes != nullptr;
    }
    Byte *data() const { return m_bytes.get(); }
    size_t size() const { return m_size; }

private:
    std::unique_ptr<Byte[]> m_bytes;
    size_t m_size = 0;
};

// One pack stream of the block, read through a buffer of its own, so several pack
// streams can be read side by side from the one input: each refill seeks first, under
// the input's lock, as another thread may read another pack stream.
class PackReader
{
public:
    PackReader(ISeekInStreamPtr input, std::mutex *inputLock, UInt64 position, UInt64 size)
        : m_input(input), m_inputLock(inputLock), m_position(position), m_left(size), m_size(size)
    {
        m_vt.Read = &PackReader::readCallback;
    }
    PackReader(const PackReader &) = delete;
    PackReader &operator=(const PackReader &) = delete;

    // The buffered bytes, refilled when empty; none at the stream's end.
    SRes look(const Byte **data, size_t *size)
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
    void skip(size_t size) { m_begin += size; }
    bool atEnd() const { return m_begin == m_end && m_left == 0; }
    UInt64 size() const { return m_size; }
    ISeqInStreamPtr stream() const { return &m_vt; }

private:
    static SRes readCallback(ISeqInStreamPtr p, void *data, size_t *size)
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

    ISeqInStream m_vt;
    const ISeekInStreamPtr m_input;
    std::mutex *const m_inputLock;
    UInt64 m_position;
    UInt64 m_left;
    const UInt64 m_size;
    ByteBuffer m_buffer;
    size_t m_begin = 0;
    size_t m_end = 0;
};

// One copy, LZMA or LZMA2 coder, a piece per step, into a window of its own that wraps
// around and is as large as the dictionary: only the newest piece is readable after a
// step, and it stays readable until the next one.
class CoderStepper
{
public:
    CoderStepper(const CSzCoderInfo &coder, const Byte *props, UInt64 total, PackReader *input)
        : m_method(static_cast<UInt32>(coder.MethodID)), m_total(total), m_input(input)
    {
        LzmaDec_CONSTRUCT(&m_lzma);
        Lzma2Dec_CONSTRUCT(&m_lzma2);
        const Byte *coderProps = props + coder.PropsOffset;
        const UInt64 dictionary = m_method == kCopy
                                      ? kPieceSize
                                      : coderDictionary(m_method, coderProps, coder.PropsSize);
        // A multiple of 4 keeps 32-bit values whole at the wrap.
        const UInt64 window = (std::max<UInt64>(std::min(total, dictionary), kMinWindow) + 3) & ~3ull;
        if (!m_window.allocate(window)) {
            m_result = SZ_ERROR_MEM;
            return;
        }
        if (m_method == kLzma) {
            m_result = LzmaDec_AllocateProbs(&m_lzma, coderProps, coder.PropsSize, &g_Alloc);
            m_lzma.dic = m_window.data();
            m_lzma.dicBufSize = m_window.size();
            LzmaDec_Init(&m_lzma);
        } else if (m_method == kLzma2) {
            m_result = coder.PropsSize != 1
                           ? SZ_ERROR_DATA
                           : Lzma2Dec_AllocateProbs(&m_lzma2, coderProps[0], &g_Alloc);
            m_lzma2.decoder.dic = m_window.data();
            m_lzma2.decoder.dicBufSize = m_window.size();
            Lzma2Dec_Init(&m_lzma2);
        }
    }
    ~CoderStepper()
    {
        LzmaDec_FreeProbs(&m_lzma, &g_Alloc);
        Lzma2Dec_FreeProbs(&m_lzma2, &g_Alloc);
    }
    CoderStepper(const CoderStepper &) = delete;
    CoderStepper &operator=(const CoderStepper &) = delete;

    bool done() const { return m_done; }
    // The bytes of the last step.
    const Byte *piece() const { return m_window.data() + m_pieceStart; }
    size_t pieceSize() const { return m_pos - m_pieceStart; }
    // The window: the coder's output stays there for a window's size of further output.
    const Byte *window() const { return m_window.data(); }
    size_t windowSize() const { return m_window.size(); }

    // Decodes the next piece, of room bytes at most; a step after the last one is an error.
    SRes step(size_t room = SIZE_MAX)
    {
        if (m_result != SZ_OK)
            return m_result;
        if (m_done)
            return m_result = SZ_ERROR_DATA;
        if (m_pos == m_window.size())
            m_pos = 0;
        m_pieceStart = m_pos;
        const Byte *in = nullptr;
        size_t look = 0;
        m_result = m_input->look(&in, &look);
        if (m_result != SZ_OK)
            return m_result;
        const UInt64 left = m_total - m_produced;
        const size_t limit = m_pos + static_cast<size_t>(std::min<UInt64>(
                                         std::min({m_window.size() - m_pos, kPieceSize, room}), left));
        const bool last = limit - m_pos == left;
        SizeT inProcessed = look;
        bool ended = false;
        if (m_method == kCopy) {
            inProcessed = std::min(look, limit - m_pos);
            memcpy(m_window.data() + m_pos, in, inProcessed);
            m_pos += inProcessed;
            ended = last && m_pos == limit;
        } else {
            m_result = decodeLzma(in, limit, last, &inProcessed, &ended);
        }
        m_input->skip(inProcessed);
        m_produced += m_pos - m_pieceStart;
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

private:
    SRes decodeLzma(const Byte *in, size_t limit, bool last, SizeT *inProcessed, bool *ended)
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
            return full ? SZ_OK : SZ_ERROR_DATA;
        }
        // An LZMA stream may end without a mark when its size is known; LZMA2 never does.
        *ended = m_method == kLzma && full && status == LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK;
        return SZ_OK;
    }

    const UInt32 m_method;
    const UInt64 m_total;
    PackReader *const m_input;
    ByteBuffer m_window;
    size_t m_pos = 0;
    size_t m_pieceStart = 0;
    UInt64 m_produced = 0;
    bool m_done = false;
    SRes m_result = SZ_OK;
    CLzmaDec m_lzma;
    CLzma2Dec m_lzma2;
};

// The SDK's sequential output handing each piece to a sink; the sink's error stops it.
struct PieceWriter
{
    ISeqOutStream vt;
    const SzFolderDecoder::Sink *sink;
    SRes result;

    static size_t write(ISeqOutStreamPtr p, const void *data, size_t size)
    {
        PieceWriter *self = Z7_CONTAINER_FROM_VTBL(p, PieceWriter, vt);
        if (self->result == SZ_OK)
            self->result = (*self->sink)(static_cast<const Byte *>(data), size);
        return self->result == SZ_OK ? size : 0;
    }
};

// The largest independent part of an LZMA2 stream, output and input together: its
// chunk headers are read, the chunks skipped. 0 when the stream is not well formed.
UInt64 largestLzma2Part(ISeekInStreamPtr input, UInt64 position, UInt64 size)
{
    const UInt64 end = position + size;
    UInt64 largest = 0, part = 0;
    while (position < end) {
        Byte header[6];
        size_t length = static_cast<size_t>(std::min<UInt64>(sizeof header, end - position));
        Int64 offset = static_cast<Int64>(position);
        if (ISeekInStream_Seek(input, &offset, SZ_SEEK_SET) != SZ_OK
            || ISeekInStream_Read(input, header, &length) != SZ_OK || length == 0)
            return 0;
        const Byte control = header[0];
        if (control == 0)
            return std::max(largest, part);
        UInt64 unpacked = 0, packed = 0, headerSize = 0;
        if (control == 1 || control == 2) {
            unpacked = packed = (UInt64(header[1]) << 8 | header[2]) + 1;
            headerSize = 3;
        } else if (control >= 0x80 && length >= 5) {
            unpacked = (UInt64(control & 0x1F) << 16 | UInt64(header[1]) << 8 | header[2]) + 1;
            packed = (UInt64(header[3]) << 8 | header[4]) + 1;
            headerSize = control >= 0xC0 ? 6 : 5;
        } else {
            return 0;
        }
        // A dictionary reset starts a part of its own.
        if (control == 1 || control >= 0xE0) {
            largest = std::max(largest, part);
            part = 0;
        }
        part += unpacked + packed + headerSize;
        position += headerSize + packed;
    }
    return 0;
}

// LZMA2 streams packed by several threads consist of independent parts, which decode
// side by side, a part per thread, each thread holding its part's output and input:
// as many threads as there are processors and parts of that size fit in the budget.
unsigned lzma2Threads(UInt64 largestPart)
{
    const UInt64 fitting = largestPart == 0 ? 0 : SzFolderDecoder::kParallelBudget / largestPart;
    return static_cast<unsigned>(
        std::max<UInt64>(1, std::min<UInt64>(std::min<UInt64>(processorCount(), fitting), 64)));
}

// Decodes an LZMA2 stream on its threads; with one, through a dictionary-sized window.
SRes decodeLzma2(const CSzCoderInfo &coder, const Byte *props, PackReader *input,
                 UInt64 outSize, UInt64 largestPart, const SzFolderDecoder::Sink &sink)
{
    if (coder.PropsSize != 1)
        return SZ_ERROR_DATA;
    CLzma2DecMtProps settings;
    Lzma2DecMtProps_Init(&settings);
    settings.numThreads = lzma2Threads(largestPart);
    if (settings.numThreads > 1) {
        settings.outBlockMax = static_cast<size_t>(largestPart);
        settings.inBlockMax = static_cast<size_t>(largestPart);
    }
    std::unique_ptr<CLzma2DecMt, void (*)(CLzma2DecMtHandle)> decoder(
        Lzma2DecMt_Create(&g_Alloc, &g_Alloc), Lzma2DecMt_Destroy);
    if (!decoder)
        return SZ_ERROR_MEM;
    PieceWriter writer{{&PieceWriter::write}, &sink, SZ_OK};
    UInt64 inProcessed = 0;
    int threaded = 0;
    const SRes result = Lzma2DecMt_Decode(decoder.get(), props[coder.PropsOffset], &settings,
                                          &writer.vt, &outSize, 1, input->stream(),
                                          &inProcessed, &threaded, nullptr);
    if (writer.result != SZ_OK)
        return writer.result;
    if (result != SZ_OK)
        return result;
    return inProcessed == input->size() ? SZ_OK : SZ_ERROR_DATA;
}

// Decodes a coder's pack stream into pieces for the sink.
SRes decodeStream(const CSzCoderInfo &coder, const Byte *props, PackReader *input,
                  UInt64 outSize, UInt64 largestPart, const SzFolderDecoder::Sink &sink)
{
    if (coder.MethodID == kLzma2)
        return decodeLzma2(coder, props, input, outSize, largestPart, sink);
    CoderStepper stepper(coder, props, outSize, input);
    while (!stepper.done()) {
        SRes result = stepper.step();
        if (result == SZ_OK)
            result = sink(stepper.piece(), stepper.pieceSize());
        if (result != SZ_OK)
            return result;
    }
    return SZ_OK;
}

// Decodes a coder's pack stream on a thread of its own, ahead of the sink on the calling
// thread. The pieces stay in the coder's window until the sink is done with them: the
// window holds the dictionary the coder reads back from and the bytes not yet taken, so
// the coder runs up to a window ahead, with no copy and no more memory.
class AheadDecoder : public CThreadBase
{
public:
    AheadDecoder(const CSzCoderInfo &coder, const Byte *props, UInt64 size, PackReader *input)
        : m_coder(coder, props, size, input), m_window(m_coder.windowSize())
    {
    }
    ~AheadDecoder() override
    {
        m_window.cancel();
        stop();
    }

    SRes decode(const SzFolderDecoder::Sink &sink)
    {
        if (!start()) {
            writeLog(L"SzFolderDecoder, no thread to decode ahead, error %d.",
                     static_cast<int>(GetLastError()));
            return SZ_ERROR_THREAD;
        }
        for (;;) {
            SRes result = SZ_OK;
            const size_t available = m_window.waitForBytes(&result);
            if (available == 0)
                return result;
            const size_t at = static_cast<size_t>(m_window.taken() % m_window.capacity());
            const size_t length = std::min(available, m_window.capacity() - at);
            result = sink(m_coder.window() + at, length);
            if (result != SZ_OK)
                return result;
            m_window.take(length);
        }
    }

private:
    void execute() override
    {
        SRes result = SZ_OK;
        while (result == SZ_OK && !m_coder.done()) {
            const size_t room = m_window.waitForRoom();
            if (room == 0)
                return;
            result = m_coder.step(room);
            m_window.add(m_coder.pieceSize());
        }
        m_window.end(result);
    }

    CoderStepper m_coder;
    ByteHandover m_window;
};

// Feeds the BCJ2 decoder one of its call or jump streams: the pieces of its coder, handed
// on in whole 32-bit values (the rest waits for the next piece, in the same window).
class Bcj2SideStream
{
public:
    Bcj2SideStream(const CSzCoderInfo &coder, const Byte *props, UInt64 size, PackReader *input)
        : m_coder(coder, props, size, input), m_left(size)
    {
    }

    // Points the decoder's stream at the next whole values.
    SRes refill(const Byte **begin, const Byte **end)
    {
        if (m_handedEnd == m_pieceEnd || static_cast<size_t>(m_pieceEnd - m_handedEnd) < 4) {
            if (m_left == 0)
                return SZ_ERROR_DATA;
            const Byte *rest = m_handedEnd;
            const size_t restSize = static_cast<size_t>(m_pieceEnd - m_handedEnd);
            const SRes result = m_coder.step();
            if (result != SZ_OK)
                return result;
            // The next piece follows the rest in the window unless the window wrapped,
            // which happens only at a multiple of 4, with nothing left over.
            const Byte *piece = m_coder.piece();
            if (restSize != 0 && piece != rest + restSize)
                return SZ_ERROR_DATA;
            m_handedEnd = restSize != 0 ? rest : piece;
            m_pieceEnd = piece + m_coder.pieceSize();
            m_left -= std::min<UInt64>(m_left, m_coder.pieceSize());
        }
        const size_t whole = static_cast<size_t>(m_pieceEnd - m_handedEnd) & ~size_t(3);
        *begin = m_handedEnd;
        *end = m_handedEnd + whole;
        m_handedEnd += whole;
        return SZ_OK;
    }
    bool done() const { return m_left == 0 && m_handedEnd == m_pieceEnd; }

private:
    CoderStepper m_coder;
    UInt64 m_left;
    const Byte *m_handedEnd = nullptr;
    const Byte *m_pieceEnd = nullptr;
};

SRes checkedSink(const SzFolderDecoder::Sink &sink, UInt64 size, UInt64 *produced,
                 const Byte *data, size_t length)
{
    if (length > size - *produced)
        return SZ_ERROR_DATA;
    *produced += length;
    return length == 0 ? SZ_OK : sink(data, length);
}

} // namespace

SzFolderDecoder::SzFolderDecoder(const CSzArEx &db, UInt32 folderIndex, ISeekInStreamPtr input)
    : m_db(db), m_folder(folderIndex), m_input(input)
{
}

UInt64 SzFolderDecoder::dictionarySize(const CSzArEx &db, UInt32 folderIndex)
{
    const CSzAr &ar = db.db;
    CSzFolder folder;
    CSzData data;
    data.Data = ar.CodersData + ar.FoCodersOffsets[folderIndex];
    data.Size = ar.FoCodersOffsets[folderIndex + 1] - ar.FoCodersOffsets[folderIndex];
    if (SzGetNextFolderItem(&folder, &data) != SZ_OK)
        return 0;
    UInt64 largest = 0;
    for (UInt32 i = 0; i < folder.NumCoders; ++i) {
        const CSzCoderInfo &coder = folder.Coders[i];
        largest = std::max(largest,
                           coderDictionary(static_cast<UInt32>(coder.MethodID),
                                           ar.CodersData + ar.FoCodersOffsets[folderIndex]
                                               + coder.PropsOffset,
                                           coder.PropsSize));
    }
    return largest;
}

SRes SzFolderDecoder::decode(const Sink &sink)
{
    const CSzAr &ar = m_db.db;
    CSzFolder folder;
    CSzData data;
    m_props = ar.CodersData + ar.FoCodersOffsets[m_folder];
    data.Data = m_props;
    data.Size = ar.FoCodersOffsets[m_folder + 1] - ar.FoCodersOffsets[m_folder];
    const SRes parsed = SzGetNextFolderItem(&folder, &data);
    if (parsed != SZ_OK)
        return parsed;
    if (data.Size != 0 || folder.UnpackStream != ar.FoToMainUnpackSizeIndex[m_folder])
        return SZ_ERROR_FAIL;
    m_unpackSizes = ar.CoderUnpackSizes + ar.FoToCoderUnpackSizes[m_folder];
    m_packPositions = ar.PackPositions + ar.FoStartPackStreamIndex[m_folder];
    const UInt64 size = SzAr_GetFolderUnpackSize(&ar, m_folder);

    // The block's own checksum, when it has one, is taken over the pieces as they pass.
    const bool blockCrc = SzBitWithVals_Check(&ar.FolderCRCs, m_folder);
    UInt32 crc = CRC_INIT_VAL;
    UInt64 produced = 0;
    const Sink counted = [&](const Byte *bytes, size_t length) {
        if (blockCrc)
            crc = CrcUpdate(crc, bytes, length);
        return checkedSink(sink, size, &produced, bytes, length);
    };
    SRes result;
    if (isSingleCoder(folder))
        result = decodeSingle(folder, size, counted);
    else if (isBcj2Chain(folder))
        result = decodeBcj2(folder, size, counted);
    else
        result = decodeWhole(size, counted);
    if (result == SZ_OK && produced != size)
        result = SZ_ERROR_DATA;
    if (result == SZ_OK && blockCrc && CRC_GET_DIGEST(crc) != ar.FolderCRCs.Vals[m_folder])
        result = SZ_ERROR_CRC;
    return result;
}

SRes SzFolderDecoder::decodeSingle(const CSzFolder &folder, UInt64 size, const Sink &sink)
{
    PackReader input(m_input, &m_inputLock, m_db.dataPos + m_packPositions[0],
                     m_packPositions[1] - m_packPositions[0]);
    return decodeStream(folder.Coders[0], m_props, &input, size, largestPart(folder.Coders[0], 0),
                        sink);
}

UInt64 SzFolderDecoder::largestPart(const CSzCoderInfo &coder, UInt32 packStream) const
{
    if (coder.MethodID != kLzma2)
        return 0;
    return largestLzma2Part(m_input, m_db.dataPos + m_packPositions[packStream],
                            m_packPositions[packStream + 1] - m_packPositions[packStream]);
}

// The four streams are read side by side, each through its own buffer and coder window;
// BCJ2 turns the main stream's pieces into output pieces.
SRes SzFolderDecoder::decodeBcj2(const CSzFolder &folder, UInt64 size, const Sink &sink)
{
    const UInt64 jumpSize = m_unpackSizes[0];
    const UInt64 callSize = m_unpackSizes[1];
    const UInt64 mainSize = m_unpackSizes[2];
    if (mainSize > size || callSize > size || jumpSize > size
        || callSize + jumpSize + mainSize != size || (callSize & 3) != 0 || (jumpSize & 3) != 0)
        return SZ_ERROR_DATA;
    const auto packReader = [this](UInt32 packStream) {
        return std::make_unique<PackReader>(
            m_input, &m_inputLock, m_db.dataPos + m_packPositions[packStream],
            m_packPositions[packStream + 1] - m_packPositions[packStream]);
    };
    const std::unique_ptr<PackReader> mainInput = packReader(0);
    const std::unique_ptr<PackReader> rcInput = packReader(1);
    const std::unique_ptr<PackReader> callInput = packReader(2);
    const std::unique_ptr<PackReader> jumpInput = packReader(3);
    Bcj2SideStream jump(folder.Coders[0], m_props, jumpSize, jumpInput.get());
    Bcj2SideStream call(folder.Coders[1], m_props, callSize, callInput.get());
    ByteBuffer out;
    if (!out.allocate(kPieceSize))
        return SZ_ERROR_MEM;

    CBcj2Dec bcj2;
    Bcj2Dec_Init(&bcj2);
    for (unsigned i = 0; i < BCJ2_NUM_STREAMS; ++i)
        bcj2.bufs[i] = bcj2.lims[i] = nullptr;
    bcj2.dest = out.data();
    bcj2.destLim = out.data() + out.size();
    // Runs the decoder until it has used the main stream's bytes, refilling the other
    // streams and handing on full output pieces on the way.
    const auto run = [&]() -> SRes {
        for (;;) {
            if (Bcj2Dec_Decode(&bcj2) != SZ_OK)
                return SZ_ERROR_DATA;
            SRes result = SZ_OK;
            if (bcj2.dest == bcj2.destLim) {
                result = sink(out.data(), out.size());
                bcj2.dest = out.data();
            } else if (bcj2.state == BCJ2_STREAM_MAIN) {
                return SZ_OK;
            } else if (bcj2.state == BCJ2_STREAM_CALL) {
                result = call.refill(&bcj2.bufs[BCJ2_STREAM_CALL], &bcj2.lims[BCJ2_STREAM_CALL]);
            } else if (bcj2.state == BCJ2_STREAM_JUMP) {
                result = jump.refill(&bcj2.bufs[BCJ2_STREAM_JUMP], &bcj2.lims[BCJ2_STREAM_JUMP]);
            } else if (bcj2.state == BCJ2_STREAM_RC) {
                size_t available = 0;
                result = rcInput->look(&bcj2.bufs[BCJ2_STREAM_RC], &available);
                if (result == SZ_OK && available == 0)
                    result = SZ_ERROR_DATA;
                bcj2.lims[BCJ2_STREAM_RC] = bcj2.bufs[BCJ2_STREAM_RC] + available;
                rcInput->skip(available);
            } else {
                return SZ_ERROR_DATA;
            }
            if (result != SZ_OK)
                return result;
        }
    };
    const Sink toBcj2 = [&](const Byte *data, size_t length) {
        bcj2.bufs[BCJ2_STREAM_MAIN] = data;
        bcj2.lims[BCJ2_STREAM_MAIN] = data + length;
        // The piece is gone after this call: all of it is used.
        return run();
    };
    // The main stream is most of the work: with a second processor it is decoded on a
    // thread of its own, unless it consists of LZMA2 parts that decode side by side.
    const CSzCoderInfo &mainCoder = folder.Coders[2];
    const UInt64 mainPart = largestPart(mainCoder, 0);
    const bool sideBySide = mainCoder.MethodID == kLzma2 && lzma2Threads(mainPart) > 1
                            && mainPart < mainSize;
    SRes result;
    if (processorCount() > 1 && mainCoder.MethodID != kCopy && !sideBySide)
        result = AheadDecoder(mainCoder, m_props, mainSize, mainInput.get()).decode(toBcj2);
    else
        result = decodeStream(mainCoder, m_props, mainInput.get(), mainSize, mainPart, toBcj2);
    if (result == SZ_OK && bcj2.dest != out.data())
        result = sink(out.data(), static_cast<size_t>(bcj2.dest - out.data()));
    if (result != SZ_OK)
        return result;
    for (unsigned i = 0; i < BCJ2_NUM_STREAMS; ++i) {
        if (bcj2.bufs[i] != bcj2.lims[i])
            return SZ_ERROR_DATA;
    }
    if (!call.done() || !jump.done() || !rcInput->atEnd() || !Bcj2Dec_IsMaybeFinished(&bcj2))
        return SZ_ERROR_DATA;
    return SZ_OK;
}

// Chains without a piecewise decoder here: the SDK decodes the block in one go.
SRes SzFolderDecoder::decodeWhole(UInt64 size, const Sink &sink)
{
    ByteBuffer out;
    ByteBuffer look;
    if (!out.allocate(size) || !look.allocate(kReadSize))
        return SZ_ERROR_MEM;
    CLookToRead2 reader;
    LookToRead2_CreateVTable(&reader, False);
    reader.buf = look.data();
    reader.bufSize = look.size();
    reader.realStream = m_input;
    LookToRead2_INIT(&reader);
    const SRes result = SzAr_DecodeFolder(&m_db.db, m_folder, &reader.vt, m_db.dataPos,
                                          out.data(), out.size(), &g_Alloc);
    return result == SZ_OK ? sink(out.data(), out.size()) : result;
}
