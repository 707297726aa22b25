#pragma once

#include "setupv2/setup/szfolderdecoder.h"

#include <7z.h>
#include <Lzma2Dec.h>
#include <LzmaDec.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

// The coders SzFolderDecoder steps through a block with, and the readers they share.
namespace SzDecoding {

constexpr UInt32 kCopy = 0;
constexpr UInt32 kLzma = 0x30101;
constexpr UInt32 kLzma2 = 0x21;
constexpr UInt32 kBcj2 = 0x303011B;

constexpr size_t kReadSize = size_t(1) << 18;
// Output of one piece at most, so even very compressible data is handed on often.
constexpr size_t kPieceSize = size_t(1) << 20;

// Dictionary size from a coder's properties; copying needs none.
UInt64 coderDictionary(UInt32 method, const Byte *props, unsigned propsSize);

// Bytes owned without throwing: a size the archive claims may be beyond what memory holds.
class ByteBuffer
{
public:
    bool allocate(UInt64 size);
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
    PackReader(ISeekInStreamPtr input, std::mutex *inputLock, UInt64 position, UInt64 size);
    PackReader(const PackReader &) = delete;
    PackReader &operator=(const PackReader &) = delete;

    // The buffered bytes, refilled when empty; none at the stream's end.
    SRes look(const Byte **data, size_t *size);
    void skip(size_t size) { m_begin += size; }
    bool atEnd() const { return m_begin == m_end && m_left == 0; }
    UInt64 size() const { return m_size; }
    ISeqInStreamPtr stream() const { return &m_vt; }

private:
    static SRes readCallback(ISeqInStreamPtr p, void *data, size_t *size);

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
                 const SharedWindow *shared = nullptr, bool endsStream = true);
    ~CoderStepper();
    CoderStepper(const CoderStepper &) = delete;
    CoderStepper &operator=(const CoderStepper &) = delete;

    // A window for total bytes of a coder with that dictionary: a multiple of 4 keeps
    // 32-bit values whole at the wrap.
    static size_t windowFor(UInt64 total, UInt64 dictionary);

    bool done() const { return m_done; }
    // The bytes of the last step.
    const Byte *piece() const { return m_window + m_pieceStart; }
    size_t pieceSize() const { return m_pos - m_pieceStart; }

    // Decodes the next piece, of room bytes at most; a step after the last one is an error.
    SRes step(size_t room = SIZE_MAX);

private:
    SRes decodeLzma(const Byte *in, size_t limit, bool last, SizeT *inProcessed, bool *ended);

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

    static size_t write(ISeqOutStreamPtr p, const void *data, size_t size);
};

} // namespace SzDecoding
