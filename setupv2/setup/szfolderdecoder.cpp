#include "setupv2/setup/szfolderdecoder.h"

#include <7zCrc.h>
#include <Alloc.h>
#include <CpuArch.h>
#include <Bcj2.h>
#include <Lzma2Dec.h>
#include <Lzma2DecMt.h>
#include <LzmaDec.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr UInt32 kCopy = 0;
constexpr UInt32 kLzma = 0x30101;
constexpr UInt32 kLzma2 = 0x21;
constexpr UInt32 kBcj2 = 0x303011B;

constexpr size_t kLookSize = size_t(1) << 18;
// Output of one piece at most, so even very compressible data reports progress often.
constexpr size_t kPieceSize = size_t(4) << 20;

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
UInt64 dictionarySize(UInt32 method, const Byte *props, unsigned propsSize)
{
    if (method == kLzma && propsSize >= 5)
        return GetUi32(props + 1);
    if (method == kLzma2 && propsSize == 1 && props[0] <= 40)
        return props[0] == 40 ? 0xFFFFFFFFull : UInt64(2 | (props[0] & 1)) << (props[0] / 2 + 11);
    return 0;
}

// One copy, LZMA or LZMA2 coder, a piece per step. It writes either into the caller's
// buffer, which holds its whole output, or into a window of its own that wraps around and
// is as large as the dictionary, so only the newest piece is readable after each step.
class CoderStepper
{
public:
    CoderStepper(const CSzCoderInfo &coder, const Byte *props, Byte *out, UInt64 total,
                 UInt64 inSize)
        : m_method(static_cast<UInt32>(coder.MethodID)), m_total(total), m_inSize(inSize)
    {
        LzmaDec_CONSTRUCT(&m_lzma);
        Lzma2Dec_CONSTRUCT(&m_lzma2);
        const Byte *coderProps = props + coder.PropsOffset;
        if (m_method == kCopy && inSize != total) {
            m_result = SZ_ERROR_DATA;
            return;
        }
        if (out) {
            m_window = out;
            m_windowSize = static_cast<size_t>(total);
        } else {
            const UInt64 dictionary = std::max<UInt64>(
                m_method == kCopy ? kPieceSize : dictionarySize(m_method, coderProps,
                                                                coder.PropsSize),
                4096);
            const UInt64 window = std::min(total, dictionary);
            m_windowSize = static_cast<size_t>(window);
            if (m_windowSize != window) {
                m_result = SZ_ERROR_MEM;
                return;
            }
            m_own.reset(new (std::nothrow) Byte[m_windowSize]);
            m_window = m_own.get();
            if (!m_window && m_windowSize != 0) {
                m_result = SZ_ERROR_MEM;
                return;
            }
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

    bool done() const { return m_done; }
    UInt64 produced() const { return m_produced; }
    // The bytes of the last step.
    const Byte *piece() const { return m_window + m_pieceStart; }
    size_t pieceSize() const { return m_pos - m_pieceStart; }

    // Decodes the next piece from the stream, positioned at this coder's pack stream.
    SRes step(ILookInStreamPtr input)
    {
        if (m_result != SZ_OK || m_done)
            return m_result;
        if (m_pos == m_windowSize && m_produced < m_total)
            m_pos = 0;
        m_pieceStart = m_pos;
        const void *inBuf = nullptr;
        size_t look = static_cast<size_t>(std::min<UInt64>(kLookSize, m_inSize));
        m_result = ILookInStream_Look(input, &inBuf, &look);
        if (m_result != SZ_OK)
            return m_result;
        const Byte *in = static_cast<const Byte *>(inBuf);
        const UInt64 left = m_total - m_produced;
        const size_t limit = m_pos + static_cast<size_t>(std::min<UInt64>(
                                         std::min(m_windowSize - m_pos, kPieceSize), left));
        const bool last = limit - m_pos == left;
        SizeT inProcessed = look;
        if (m_method == kCopy) {
            inProcessed = std::min(look, limit - m_pos);
            memcpy(m_window + m_pos, in, inProcessed);
            m_pos += inProcessed;
            m_done = last && m_pos == limit;
        } else {
            m_result = decodeLzma(in, limit, last, &inProcessed);
        }
        m_produced += m_pos - m_pieceStart;
        m_inSize -= inProcessed;
        if (m_result == SZ_OK && !m_done && inProcessed == 0 && pieceSize() == 0)
            m_result = SZ_ERROR_DATA;
        if (m_result == SZ_OK)
            m_result = ILookInStream_Skip(input, inProcessed);
        return m_result;
    }

private:
    SRes decodeLzma(const Byte *in, size_t limit, bool last, SizeT *inProcessed)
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
        const UInt64 inLeft = m_inSize - *inProcessed;
        if (status == LZMA_STATUS_FINISHED_WITH_MARK) {
            m_done = true;
            return full && inLeft == 0 ? SZ_OK : SZ_ERROR_DATA;
        }
        // An LZMA stream may end without a mark when its size is known; LZMA2 never does.
        if (m_method == kLzma && full && inLeft == 0
            && status == LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK)
            m_done = true;
        return SZ_OK;
    }

    const UInt32 m_method;
    const UInt64 m_total;
    UInt64 m_inSize;
    std::unique_ptr<Byte[]> m_own;
    Byte *m_window = nullptr;
    size_t m_windowSize = 0;
    size_t m_pos = 0;
    size_t m_pieceStart = 0;
    UInt64 m_produced = 0;
    bool m_done = false;
    SRes m_result = SZ_OK;
    CLzmaDec m_lzma;
    CLzma2Dec m_lzma2;
};

// Runs a coder to its end without progress reports.
SRes decodeWhole(CoderStepper *coder, ILookInStreamPtr input)
{
    while (!coder->done()) {
        const SRes result = coder->step(input);
        if (result != SZ_OK)
            return result;
    }
    return SZ_OK;
}

// Bytes owned without throwing: a size the archive claims may be beyond what memory holds.
struct ByteBuffer
{
    std::unique_ptr<Byte[]> bytes;
    size_t length = 0;

    bool allocate(UInt64 size)
    {
        length = static_cast<size_t>(size);
        if (length != size)
            return false;
        bytes.reset(new (std::nothrow) Byte[length == 0 ? 1 : length]);
        return bytes != nullptr;
    }
    Byte *data() const { return bytes.get(); }
    size_t size() const { return length; }
};

// Receives a coder's output in order, a piece at a time.
using Sink = std::function<SRes(const Byte *data, size_t size)>;

// A pack stream as the SDK's sequential input: reads stop at its end.
struct PackReader
{
    ISeqInStream vt;
    ILookInStreamPtr input;
    UInt64 left;

    static SRes read(ISeqInStreamPtr p, void *data, size_t *size)
    {
        PackReader *self = Z7_CONTAINER_FROM_VTBL(p, PackReader, vt);
        *size = static_cast<size_t>(std::min<UInt64>(*size, self->left));
        if (*size == 0)
            return SZ_OK;
        const SRes result = ILookInStream_Read(self->input, data, size);
        self->left -= *size;
        return result;
    }
};

// The SDK's sequential output handing each piece to a sink; the sink's error stops it.
struct PieceWriter
{
    ISeqOutStream vt;
    const Sink *sink;
    SRes result;

    static size_t write(ISeqOutStreamPtr p, const void *data, size_t size)
    {
        PieceWriter *self = Z7_CONTAINER_FROM_VTBL(p, PieceWriter, vt);
        if (self->result == SZ_OK)
            self->result = (*self->sink)(static_cast<const Byte *>(data), size);
        return self->result == SZ_OK ? size : 0;
    }
};

// LZMA2 streams packed by several threads consist of independent parts, which decode
// side by side (7-Zip makes parts of four dictionaries, 128 MB for its usual 32 MB); each
// thread holds one part's output, so 32-bit processes run two with parts up to 128 MB.
// A larger part still decodes, on one thread.
SRes decodeLzma2Threaded(const CSzCoderInfo &coder, const Byte *props, ILookInStreamPtr input,
                         UInt64 inSize, UInt64 outSize, const Sink &sink)
{
    if (coder.PropsSize != 1)
        return SZ_ERROR_DATA;
    SYSTEM_INFO system;
    GetNativeSystemInfo(&system);
    const unsigned maxThreads = sizeof(void *) == 4 ? 2 : 4;
    CLzma2DecMtProps settings;
    Lzma2DecMtProps_Init(&settings);
    settings.numThreads = std::max(1u, std::min<unsigned>(system.dwNumberOfProcessors, maxThreads));
    if (sizeof(void *) == 4) {
        settings.outBlockMax = size_t(1) << 27;
        settings.inBlockMax = settings.outBlockMax + settings.outBlockMax / 16;
    }
    std::unique_ptr<CLzma2DecMt, void (*)(CLzma2DecMtHandle)> decoder(
        Lzma2DecMt_Create(&g_Alloc, &g_Alloc), Lzma2DecMt_Destroy);
    if (!decoder)
        return SZ_ERROR_MEM;
    PackReader reader{{&PackReader::read}, input, inSize};
    PieceWriter writer{{&PieceWriter::write}, &sink, SZ_OK};
    UInt64 inProcessed = 0;
    int threaded = 0;
    const SRes result = Lzma2DecMt_Decode(decoder.get(), props[coder.PropsOffset], &settings,
                                          &writer.vt, &outSize, 1, &reader.vt, &inProcessed,
                                          &threaded, nullptr);
    if (writer.result != SZ_OK)
        return writer.result;
    if (result != SZ_OK)
        return result;
    return inProcessed == inSize ? SZ_OK : SZ_ERROR_DATA;
}

// Decodes a coder's pack stream (the input at its start) into pieces for the sink.
SRes decodeStream(const CSzCoderInfo &coder, const Byte *props, ILookInStreamPtr input,
                  UInt64 inSize, UInt64 outSize, const Sink &sink)
{
    if (coder.MethodID == kLzma2)
        return decodeLzma2Threaded(coder, props, input, inSize, outSize, sink);
    CoderStepper stepper(coder, props, nullptr, outSize, inSize);
    while (!stepper.done()) {
        SRes result = stepper.step(input);
        if (result == SZ_OK)
            result = sink(stepper.piece(), stepper.pieceSize());
        if (result != SZ_OK)
            return result;
    }
    return SZ_OK;
}

SRes reportWhole(SRes result, size_t size, const SzFolderDecoder::Progress &progress)
{
    if (result == SZ_OK && !progress(size))
        return SZ_ERROR_PROGRESS;
    return result;
}

} // namespace

SzFolderDecoder::SzFolderDecoder(const CSzArEx &db, UInt32 folderIndex, ILookInStreamPtr input)
    : m_db(db), m_folder(folderIndex), m_input(input)
{
}

SRes SzFolderDecoder::decode(Byte *out, size_t size, const Progress &progress)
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
    if (data.Size != 0 || folder.UnpackStream != ar.FoToMainUnpackSizeIndex[m_folder]
        || size != SzAr_GetFolderUnpackSize(&ar, m_folder))
        return SZ_ERROR_FAIL;
    m_unpackSizes = ar.CoderUnpackSizes + ar.FoToCoderUnpackSizes[m_folder];
    m_packPositions = ar.PackPositions + ar.FoStartPackStreamIndex[m_folder];

    // A block with its own checksum hands out nothing before the checksum matched.
    const bool blockCrc = SzBitWithVals_Check(&ar.FolderCRCs, m_folder);
    const Progress pieces = [&progress, blockCrc](size_t ready) {
        return progress(blockCrc ? 0 : ready);
    };
    SRes result;
    if (isSingleCoder(folder))
        result = decodeSingle(folder, out, size, pieces);
    else if (isBcj2Chain(folder))
        result = decodeBcj2(folder, out, size, pieces);
    else
        return reportWhole(SzAr_DecodeFolder(&ar, m_folder, m_input, m_db.dataPos, out, size,
                                             &g_Alloc),
                           size, progress);
    if (result == SZ_OK && blockCrc && CrcCalc(out, size) != ar.FolderCRCs.Vals[m_folder])
        result = SZ_ERROR_CRC;
    return blockCrc ? reportWhole(result, size, progress) : result;
}

SRes SzFolderDecoder::decodeSingle(const CSzFolder &folder, Byte *out, size_t size,
                                   const Progress &progress)
{
    const UInt64 inSize = m_packPositions[1] - m_packPositions[0];
    SRes result = LookInStream_SeekTo(m_input, m_db.dataPos + m_packPositions[0]);
    if (result != SZ_OK)
        return result;
    const CSzCoderInfo &coderInfo = folder.Coders[0];
    if (coderInfo.MethodID == kLzma2) {
        size_t produced = 0;
        result = decodeStream(coderInfo, m_props, m_input, inSize, size,
                              [&](const Byte *data, size_t length) {
                                  if (length > size - produced)
                                      return SZ_ERROR_DATA;
                                  memcpy(out + produced, data, length);
                                  produced += length;
                                  return progress(produced) ? SZ_OK : SZ_ERROR_PROGRESS;
                              });
        return result == SZ_OK && produced != size ? SZ_ERROR_DATA : result;
    }
    CoderStepper coder(coderInfo, m_props, out, size, inSize);
    while (!coder.done()) {
        result = coder.step(m_input);
        if (result != SZ_OK)
            return result;
        if (!progress(static_cast<size_t>(coder.produced())))
            return SZ_ERROR_PROGRESS;
    }
    return SZ_OK;
}

// The call and jump streams and the range coder's bytes are small: they are read whole
// first. The main stream is decoded a piece at a time into its own window (its LZMA
// dictionary, which the output must not overwrite) and BCJ2 turns each piece into output.
SRes SzFolderDecoder::decodeBcj2(const CSzFolder &folder, Byte *out, size_t size,
                                 const Progress &progress)
{
    const UInt64 jumpSize = m_unpackSizes[0];
    const UInt64 callSize = m_unpackSizes[1];
    const UInt64 mainSize = m_unpackSizes[2];
    const UInt64 rcSize = m_packPositions[2] - m_packPositions[1];
    if (mainSize > size || callSize > size || jumpSize > size
        || callSize + jumpSize + mainSize != size || (callSize & 3) != 0 || (jumpSize & 3) != 0)
        return SZ_ERROR_DATA;

    ByteBuffer jump, call, rc;
    if (!jump.allocate(jumpSize) || !call.allocate(callSize) || !rc.allocate(rcSize))
        return SZ_ERROR_MEM;
    // Coder index, its pack stream and its output, as 7-Zip lays them out.
    struct Part
    {
        UInt32 coder;
        UInt32 packStream;
        ByteBuffer *out;
    };
    for (const Part &part : {Part{0, 3, &jump}, Part{1, 2, &call}}) {
        const UInt64 packStart = m_packPositions[part.packStream];
        SRes result = LookInStream_SeekTo(m_input, m_db.dataPos + packStart);
        if (result != SZ_OK)
            return result;
        CoderStepper coder(folder.Coders[part.coder], m_props, part.out->data(),
                           part.out->size(), m_packPositions[part.packStream + 1] - packStart);
        result = decodeWhole(&coder, m_input);
        if (result != SZ_OK)
            return result;
    }
    SRes result = LookInStream_SeekTo(m_input, m_db.dataPos + m_packPositions[1]);
    if (result == SZ_OK)
        result = LookInStream_Read(m_input, rc.data(), rc.size());
    if (result == SZ_OK)
        result = LookInStream_SeekTo(m_input, m_db.dataPos + m_packPositions[0]);
    if (result != SZ_OK)
        return result;

    CBcj2Dec bcj2;
    bcj2.bufs[BCJ2_STREAM_CALL] = call.data();
    bcj2.lims[BCJ2_STREAM_CALL] = call.data() + call.size();
    bcj2.bufs[BCJ2_STREAM_JUMP] = jump.data();
    bcj2.lims[BCJ2_STREAM_JUMP] = jump.data() + jump.size();
    bcj2.bufs[BCJ2_STREAM_RC] = rc.data();
    bcj2.lims[BCJ2_STREAM_RC] = rc.data() + rc.size();
    bcj2.dest = out;
    bcj2.destLim = out + size;
    Bcj2Dec_Init(&bcj2);
    result = decodeStream(folder.Coders[2], m_props, m_input,
                          m_packPositions[1] - m_packPositions[0], mainSize,
                          [&](const Byte *data, size_t length) {
                              bcj2.bufs[BCJ2_STREAM_MAIN] = data;
                              bcj2.lims[BCJ2_STREAM_MAIN] = data + length;
                              SRes fed = Bcj2Dec_Decode(&bcj2);
                              // The piece is gone after this call: all of it must be used.
                              if (fed == SZ_OK && bcj2.bufs[BCJ2_STREAM_MAIN] != data + length)
                                  fed = SZ_ERROR_DATA;
                              if (fed == SZ_OK && !progress(static_cast<size_t>(bcj2.dest - out)))
                                  fed = SZ_ERROR_PROGRESS;
                              return fed;
                          });
    if (result != SZ_OK)
        return result;
    for (unsigned i = 0; i < BCJ2_NUM_STREAMS; ++i) {
        if (bcj2.bufs[i] != bcj2.lims[i])
            return SZ_ERROR_DATA;
    }
    if (bcj2.dest != bcj2.destLim || !Bcj2Dec_IsMaybeFinished(&bcj2))
        return SZ_ERROR_DATA;
    return reportWhole(SZ_OK, size, progress);
}
