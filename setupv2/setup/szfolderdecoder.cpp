#include "setupv2/setup/szfolderdecoder.h"

#include "setupv2/setup/szcoderstepper_p.h"
#include "setupv2/setup/szlzma2lanes_p.h"

#include <7zCrc.h>
#include <Alloc.h>
#include <Bcj2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace SzDecoding;

namespace {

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
