#include "setupv2/setup/szfolderdecoder.h"

#include "base/cfilelogger.h"
#include "base/cthreadbase.h"
#include "setupv2/setup/bytehandover.h"
#include "setupv2/setup/stagingfile.h"

#include <7zCrc.h>
#include <Alloc.h>
#include <Bcj2.h>
#include <CpuArch.h>
#include <Lzma2Dec.h>
#include <Lzma2DecMt.h>
#include <LzmaDec.h>

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr UInt32 kCopy = 0;
constexpr UInt32 kLzma = 0x30101;
constexpr UInt32 kLzma2 = 0x21;
constexpr UInt32 kBcj2 = 0x303011B;

constexpr size_t kReadSize = size_t(1) << 18;
// Output of one piece at most, so even very compressible data is handed on often.
constexpr size_t kPieceSize = size_t(1) << 20;
constexpr size_t kMinWindow = 4096;
// Free disk left beside the block and the temporary files of parts decoded ahead.
constexpr UInt64 kDiskMargin = UInt64(256) << 20;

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

// Where a coder's output goes when it is not a window of its own: a ring shared by the
// parts of a stream decoded one after another, from a position on. It must hold as much
// as one of those parts, or the dictionary if less.
struct SharedWindow
{
    Byte *bytes;
    size_t size;
    size_t start;
};

// One copy, LZMA or LZMA2 coder, a piece per step, into a window that wraps around and is
// as large as the dictionary (or one it is given): only the newest piece is readable
// after a step, and it stays readable until the next one. A coder may decode one part of
// an LZMA2 stream, which then ends with its last chunk instead of the stream's end mark.
class CoderStepper
{
public:
    CoderStepper(const CSzCoderInfo &coder, const Byte *props, UInt64 total, PackReader *input,
                 const SharedWindow *shared = nullptr, bool endsStream = true)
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
            m_result = coder.PropsSize != 1
                           ? SZ_ERROR_DATA
                           : Lzma2Dec_AllocateProbs(&m_lzma2, coderProps[0], &g_Alloc);
            m_lzma2.decoder.dic = m_window;
            m_lzma2.decoder.dicBufSize = m_windowSize;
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

    // A window for total bytes of a coder with that dictionary: a multiple of 4 keeps
    // 32-bit values whole at the wrap.
    static size_t windowFor(UInt64 total, UInt64 dictionary)
    {
        const UInt64 size = (std::max<UInt64>(std::min(total, dictionary), kMinWindow) + 3) & ~3ull;
        return static_cast<size_t>(std::min<UInt64>(size, SIZE_MAX & ~size_t(3)));
    }

    bool done() const { return m_done; }
    // The bytes of the last step.
    const Byte *piece() const { return m_window + m_pieceStart; }
    size_t pieceSize() const { return m_pos - m_pieceStart; }

    // Decodes the next piece, of room bytes at most; a step after the last one is an error.
    SRes step(size_t room = SIZE_MAX)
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
        const size_t limit = m_pos + static_cast<size_t>(std::min<UInt64>(
                                         std::min({m_windowSize - m_pos, kPieceSize, room}), left));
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
            return full && m_endsStream ? SZ_OK : SZ_ERROR_DATA;
        }
        // A part has all its output once the decoder asks for the next chunk; it ends when
        // its input is used up too.
        m_partEnded = !m_endsStream && full && status == LZMA_STATUS_NEEDS_MORE_INPUT;
        // An LZMA stream may end without a mark when its size is known; LZMA2 never does.
        *ended = m_method == kLzma && full && status == LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK;
        return SZ_OK;
    }

    const UInt32 m_method;
    const UInt64 m_total;
    PackReader *const m_input;
    const bool m_endsStream;
    ByteBuffer m_ownWindow;
    Byte *m_window = nullptr;
    size_t m_windowSize = 0;
    size_t m_pos = 0;
    size_t m_pieceStart = 0;
    UInt64 m_produced = 0;
    bool m_partEnded = false;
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

// A run of a coder's pack stream that decodes on its own: the whole stream, or one of
// the independent parts of an LZMA2 stream.
struct StreamPart
{
    UInt64 position;
    UInt64 packSize;
    UInt64 unpackSize;
    // The stream's last part, which ends with the stream's end.
    bool last;
};

// The independent parts of an LZMA2 stream: each starts by resetting the dictionary, so
// it decodes without the ones before it. Its chunk headers are read, the chunks skipped.
// None when the stream is not well formed (its decoding reports the damage).
std::vector<StreamPart> lzma2Parts(ISeekInStreamPtr input, UInt64 position, UInt64 size)
{
    const UInt64 end = position + size;
    std::vector<StreamPart> parts;
    while (position < end) {
        Byte header[6];
        size_t length = static_cast<size_t>(std::min<UInt64>(sizeof header, end - position));
        Int64 offset = static_cast<Int64>(position);
        if (ISeekInStream_Seek(input, &offset, SZ_SEEK_SET) != SZ_OK
            || ISeekInStream_Read(input, header, &length) != SZ_OK || length == 0)
            return {};
        const Byte control = header[0];
        if (control == 0) {
            // The end mark closes the last part and the stream.
            if (parts.empty() || position + 1 != end)
                return {};
            parts.back().packSize += 1;
            parts.back().last = true;
            return parts;
        }
        UInt64 unpacked = 0, packed = 0, headerSize = 0;
        if (control == 1 || control == 2) {
            unpacked = packed = (UInt64(header[1]) << 8 | header[2]) + 1;
            headerSize = 3;
        } else if (control >= 0x80 && length >= 5) {
            unpacked = (UInt64(control & 0x1F) << 16 | UInt64(header[1]) << 8 | header[2]) + 1;
            packed = (UInt64(header[3]) << 8 | header[4]) + 1;
            headerSize = control >= 0xC0 ? 6 : 5;
        } else {
            return {};
        }
        // A dictionary reset starts a part of its own; the stream starts with one.
        if (control == 1 || control >= 0xE0)
            parts.push_back(StreamPart{position, 0, 0, false});
        else if (parts.empty())
            return {};
        parts.back().packSize += headerSize + packed;
        parts.back().unpackSize += unpacked;
        position += headerSize + packed;
    }
    return {};
}

// The most a part decoded side by side holds at once: its output and its input.
UInt64 largestPartMemory(const std::vector<StreamPart> &parts)
{
    UInt64 largest = 0;
    for (const StreamPart &part : parts)
        largest = std::max(largest, part.unpackSize + part.packSize);
    return largest;
}

// LZMA2 streams packed by several threads consist of independent parts, which decode
// side by side, a part per thread, each thread holding its part's output and input:
// as many threads as there are processors and parts of that size fit in the budget.
unsigned lzma2Threads(UInt64 largestPart, UInt64 budget)
{
    const UInt64 fitting = largestPart == 0 ? 0 : budget / largestPart;
    return static_cast<unsigned>(
        std::max<UInt64>(1, std::min<UInt64>(std::min<UInt64>(processorCount(), fitting), 64)));
}

// Decodes an LZMA2 stream on its threads; with one, through a dictionary-sized window.
SRes decodeLzma2(const CSzCoderInfo &coder, const Byte *props, PackReader *input,
                 UInt64 outSize, UInt64 largestPart, UInt64 budget,
                 const SzFolderDecoder::Sink &sink)
{
    if (coder.PropsSize != 1)
        return SZ_ERROR_DATA;
    CLzma2DecMtProps settings;
    Lzma2DecMtProps_Init(&settings);
    settings.numThreads = lzma2Threads(largestPart, budget);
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
                  UInt64 outSize, UInt64 largestPart, UInt64 budget,
                  const SzFolderDecoder::Sink &sink)
{
    if (coder.MethodID == kLzma2)
        return decodeLzma2(coder, props, input, outSize, largestPart, budget, sink);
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

// The parts of one stream, claimed in order by the lanes that decode them; the sink
// takes them in order, each from the lane that claimed it.
class PartSchedule
{
public:
    static constexpr size_t kNone = SIZE_MAX;

    explicit PartSchedule(std::vector<StreamPart> parts)
        : m_parts(std::move(parts)), m_owners(m_parts.size(), kNone)
    {
    }

    size_t size() const { return m_parts.size(); }
    const StreamPart &part(size_t index) const { return m_parts[index]; }

    // The next part for a lane to decode; kNone once all are taken.
    size_t claim(size_t lane)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_next == m_parts.size())
            return kNone;
        m_owners[m_next] = lane;
        m_claimed.notify_all();
        return m_next++;
    }
    // The lane decoding a part, once one has claimed it. Parts are claimed in order and a
    // lane stops claiming only at an error in an earlier part, which the sink meets first.
    size_t owner(size_t index)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_claimed.wait(lock, [&] { return m_owners[index] != kNone; });
        return m_owners[index];
    }

private:
    const std::vector<StreamPart> m_parts;
    std::mutex m_lock;
    std::condition_variable m_claimed;
    std::vector<size_t> m_owners;
    size_t m_next = 0;
};

// Where a lane decodes: a window of its own, as large as the dictionary, or a temporary
// file as large as the largest part, which holds a whole part decoded long before its turn.
class LaneWindow
{
public:
    bool allocate(size_t size) { return m_own.allocate(size); }
    bool stage(const std::wstring &folder, size_t size)
    {
        m_staging = std::make_unique<StagingFile>();
        return m_staging->create(folder, size);
    }
    // The disk holds the file's room before the first part is written to it.
    bool prepare() { return !m_staging || m_staging->reserve(); }

    Byte *bytes() const { return m_staging ? m_staging->data() : m_own.data(); }
    size_t size() const { return m_staging ? m_staging->size() : m_own.size(); }

private:
    ByteBuffer m_own;
    std::unique_ptr<StagingFile> m_staging;
};

// Decodes parts of a coder's pack stream on a thread of its own, ahead of the sink on the
// calling thread, each part the schedule hands it in turn, one after the other in its
// window. The pieces stay in the window until the sink is done with them: the window holds
// the dictionary the coder reads back from and the bytes not yet taken, so the lane runs
// up to a window ahead, with no copy.
class PartLane : public CThreadBase
{
public:
    PartLane(PartSchedule *schedule, size_t index, const CSzCoderInfo &coder, const Byte *props,
             ISeekInStreamPtr input, std::mutex *inputLock, std::unique_ptr<LaneWindow> window)
        : m_schedule(schedule), m_index(index), m_coder(coder), m_props(props), m_input(input),
          m_inputLock(inputLock), m_window(std::move(window)), m_ring(m_window->size())
    {
    }
    ~PartLane() override
    {
        m_ring.cancel();
        stop();
    }

    // Hands the next size bytes to the sink: the lane's next part.
    SRes hand(UInt64 size, const SzFolderDecoder::Sink &sink)
    {
        while (size != 0) {
            SRes result = SZ_OK;
            const size_t available = m_ring.waitForBytes(&result);
            if (available == 0)
                return result != SZ_OK ? result : SZ_ERROR_DATA;
            const size_t at = static_cast<size_t>(m_ring.taken() % m_ring.capacity());
            const size_t length = static_cast<size_t>(
                std::min<UInt64>(std::min(available, m_ring.capacity() - at), size));
            result = sink(m_window->bytes() + at, length);
            if (result != SZ_OK)
                return result;
            m_ring.take(length);
            size -= length;
        }
        return SZ_OK;
    }

private:
    void execute() override
    {
        // A lane that cannot prepare its window claims nothing: the others decode the parts.
        if (!m_window->prepare()) {
            m_ring.end(SZ_OK);
            return;
        }
        SRes result = SZ_OK;
        for (size_t index; result == SZ_OK && (index = m_schedule->claim(m_index)) != PartSchedule::kNone;)
            result = decodePart(m_schedule->part(index));
        m_ring.end(result);
    }

    SRes decodePart(const StreamPart &part)
    {
        PackReader input(m_input, m_inputLock, part.position, part.packSize);
        const SharedWindow window{m_window->bytes(), m_window->size(),
                                  static_cast<size_t>(m_ring.filled() % m_ring.capacity())};
        CoderStepper coder(m_coder, m_props, part.unpackSize, &input, &window, part.last);
        SRes result = SZ_OK;
        while (result == SZ_OK && !coder.done()) {
            const size_t room = m_ring.waitForRoom();
            if (room == 0)
                return SZ_ERROR_PROGRESS;
            result = coder.step(room);
            m_ring.add(coder.pieceSize());
        }
        return result;
    }

    PartSchedule *const m_schedule;
    const size_t m_index;
    const CSzCoderInfo &m_coder;
    const Byte *const m_props;
    const ISeekInStreamPtr m_input;
    std::mutex *const m_inputLock;
    const std::unique_ptr<LaneWindow> m_window;
    ByteHandover m_ring;
};

// The folder the parts decoded ahead of their turn wait in.
std::wstring stagingFolder(const SzFolderDecoder::Limits &limits)
{
    if (!limits.stagingFolder.empty())
        return limits.stagingFolder;
    wchar_t path[MAX_PATH + 1] = L"";
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    return length != 0 && length <= MAX_PATH ? std::wstring(path, length) : std::wstring();
}

// Room for a whole part, which any lane may have to hold before the part's turn.
UInt64 stagingSlot(const std::vector<StreamPart> &parts)
{
    UInt64 largest = 0;
    for (const StreamPart &part : parts)
        largest = std::max(largest, part.unpackSize);
    return (largest + 3) & ~3ull;
}

// Lanes with a temporary file beside the first one: as many as there are more processors
// and parts, as the budget holds files of a part's size, and as the disk holds beside the
// block itself and a margin.
size_t stagedLanes(const std::vector<StreamPart> &parts, UInt64 blockSize,
                   const SzFolderDecoder::Limits &limits, const std::wstring &folder)
{
    const UInt64 slot = stagingSlot(parts);
    if (parts.size() < 2 || slot == 0 || slot > SIZE_MAX / 2 || folder.empty())
        return 0;
    const UInt64 lanes = std::min<UInt64>(std::min<UInt64>(processorCount(), parts.size()) - 1,
                                          limits.stagingBudget / slot);
    if (lanes == 0)
        return 0;
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) {
        writeLog(L"SzFolderDecoder, no free space known for %s, error %d.", folder.c_str(),
                 static_cast<int>(GetLastError()));
        return 0;
    }
    const UInt64 kept = blockSize + kDiskMargin;
    const UInt64 spare = available.QuadPart > kept ? available.QuadPart - kept : 0;
    return static_cast<size_t>(std::min(lanes, spare / slot));
}

// Decodes a stream's parts on lanes ahead of the sink: the first lane with a window of its
// own, the staged ones (started as their files can be made) with a temporary file each.
SRes decodeInLanes(std::vector<StreamPart> parts, size_t staged, const std::wstring &folder,
                   const CSzCoderInfo &coder, const Byte *props, ISeekInStreamPtr input,
                   std::mutex *inputLock, const SzFolderDecoder::Sink &sink)
{
    const UInt64 slot = stagingSlot(parts);
    const UInt64 dictionary = coderDictionary(static_cast<UInt32>(coder.MethodID),
                                              props + coder.PropsOffset, coder.PropsSize);
    PartSchedule schedule(std::move(parts));
    std::vector<std::unique_ptr<PartLane>> lanes;
    for (size_t index = 0; index <= staged; ++index) {
        auto window = std::make_unique<LaneWindow>();
        const bool ready = index == 0 ? window->allocate(CoderStepper::windowFor(slot, dictionary))
                                      : window->stage(folder, static_cast<size_t>(slot));
        if (!ready && index == 0)
            return SZ_ERROR_MEM;
        if (!ready)
            break;
        lanes.push_back(std::make_unique<PartLane>(&schedule, index, coder, props, input, inputLock,
                                                   std::move(window)));
        if (!lanes.back()->start()) {
            writeLog(L"SzFolderDecoder, no thread to decode ahead, error %d.",
                     static_cast<int>(GetLastError()));
            if (index == 0)
                return SZ_ERROR_THREAD;
            lanes.pop_back();
            break;
        }
    }
    for (size_t index = 0; index < schedule.size(); ++index) {
        const SRes result = lanes[schedule.owner(index)]->hand(schedule.part(index).unpackSize, sink);
        if (result != SZ_OK)
            return result;
    }
    return SZ_OK;
}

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
    return decodeCoder(folder.Coders[0], 0, size, false, sink);
}

void SzFolderDecoder::setLimits(const Limits &limits)
{
    m_limits = limits;
}

SRes SzFolderDecoder::decodeCoder(const CSzCoderInfo &coder, UInt32 packStream, UInt64 size,
                                  bool ahead, const Sink &sink)
{
    const UInt64 position = m_db.dataPos + m_packPositions[packStream];
    const UInt64 packSize = m_packPositions[packStream + 1] - m_packPositions[packStream];
    std::vector<StreamPart> parts;
    if (coder.MethodID == kLzma2)
        parts = lzma2Parts(m_input, position, packSize);
    const UInt64 largest = largestPartMemory(parts);
    const bool sideBySide = parts.size() > 1 && lzma2Threads(largest, m_limits.parallelBudget) > 1;
    if (!sideBySide && processorCount() > 1 && coder.MethodID != kCopy) {
        UInt64 total = 0;
        for (const StreamPart &part : parts)
            total += part.unpackSize;
        const std::wstring folder = parts.size() > 1 && total == size ? stagingFolder(m_limits)
                                                                      : std::wstring();
        const size_t staged = stagedLanes(parts, SzAr_GetFolderUnpackSize(&m_db.db, m_folder),
                                          m_limits, folder);
        if (staged > 0)
            return decodeInLanes(std::move(parts), staged, folder, coder, m_props, m_input,
                                 &m_inputLock, sink);
        if (ahead)
            return decodeInLanes({StreamPart{position, packSize, size, true}}, 0, folder, coder,
                                 m_props, m_input, &m_inputLock, sink);
    }
    PackReader input(m_input, &m_inputLock, position, packSize);
    return decodeStream(coder, m_props, &input, size, largest, m_limits.parallelBudget, sink);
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
    // thread of its own, unless it consists of LZMA2 parts that decode side by side, and
    // its parts on several when they are too large for that.
    SRes result = decodeCoder(folder.Coders[2], 0, mainSize, true, toBcj2);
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
