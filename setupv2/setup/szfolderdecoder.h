#pragma once

#include <7z.h>

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

// Decodes one solid block of a 7z archive from start to end, handing its bytes in order,
// a piece at a time, to a sink. The chains an installer payload is packed with (copy,
// LZMA or LZMA2 alone, or as the four streams of BCJ2) are decoded through windows as
// large as their dictionaries, so memory does not grow with the block. LZMA2 streams
// made of independent parts decode on several threads: side by side within a fixed
// memory budget, or, parts too large for it, ahead of their turn into temporary files;
// the BCJ2 main stream decodes on a thread of its own otherwise. Any other chain is
// decoded by the SDK in one go and handed over whole.
class SzFolderDecoder
{
public:
    // Receives the next bytes of the block, valid during the call; an error stops the
    // decoding and is its result.
    using Sink = std::function<SRes(const Byte *data, size_t size)>;

    // Memory the parts of LZMA2 decoded side by side may hold at once; decoding on one
    // thread holds a dictionary-sized window instead.
    static constexpr UInt64 kParallelBudget = UInt64(40) << 20;
    // Room the parts of an LZMA2 stream too large for that budget may take while they wait
    // for their turn, decoded ahead on further threads into temporary files.
    static constexpr UInt64 kStagingBudget = UInt64(512) << 20;

    struct Limits
    {
        UInt64 parallelBudget = kParallelBudget;
        UInt64 stagingBudget = kStagingBudget;
        // Where the temporary files go; the user's temp folder when empty.
        std::wstring stagingFolder;
    };

    // The input is read at the positions of the block's pack streams; nothing else may
    // read it during decode.
    SzFolderDecoder(const CSzArEx &db, UInt32 folderIndex, ISeekInStreamPtr input);
    SzFolderDecoder(const SzFolderDecoder &) = delete;
    SzFolderDecoder &operator=(const SzFolderDecoder &) = delete;

    void setLimits(const Limits &limits);

    // SZ_OK only when the block decoded whole, to its exact size and checksum.
    SRes decode(const Sink &sink);

    // The largest dictionary of the block's coders (0 for copying).
    static UInt64 dictionarySize(const CSzArEx &db, UInt32 folderIndex);

private:
    SRes decodeSingle(const CSzFolder &folder, UInt64 size, const Sink &sink);
    SRes decodeBcj2(const CSzFolder &folder, UInt64 size, const Sink &sink);
    SRes decodeWhole(UInt64 size, const Sink &sink);
    // One coder's pack stream; ahead: on a thread of its own even as a single part.
    SRes decodeCoder(const CSzCoderInfo &coder, UInt32 packStream, UInt64 size, bool ahead,
                     const Sink &sink);

    const CSzArEx &m_db;
    const UInt32 m_folder;
    const ISeekInStreamPtr m_input;
    // Pack streams may be read on several threads.
    std::mutex m_inputLock;
    const Byte *m_props = nullptr;
    const UInt64 *m_unpackSizes = nullptr;
    const UInt64 *m_packPositions = nullptr;
    Limits m_limits;
};
