#pragma once

#include "setupv2/setup/szcoderstepper_p.h"
#include "setupv2/setup/szfolderdecoder.h"

#include <7z.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

// How SzFolderDecoder spreads a coder's pack stream over threads: LZMA2 parts side by side
// in memory, or decoded ahead of their turn on lanes of their own.
namespace SzDecoding {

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

// Processors the decoding may spread over; at least one.
unsigned processorCount();

// The independent parts of an LZMA2 stream: each starts by resetting the dictionary, so
// it decodes without the ones before it. Its chunk headers are read, the chunks skipped.
// None when the stream is not well formed (its decoding reports the damage).
std::vector<StreamPart> lzma2Parts(ISeekInStreamPtr input, UInt64 position, UInt64 size);

// The most a part decoded side by side holds at once: its output and its input.
UInt64 largestPartMemory(const std::vector<StreamPart> &parts);

// LZMA2 streams packed by several threads consist of independent parts, which decode
// side by side, a part per thread, each thread holding its part's output and input:
// as many threads as there are processors and parts of that size fit in the budget.
unsigned lzma2Threads(UInt64 largestPart, UInt64 budget);

// Decodes a coder's pack stream into pieces for the sink.
SRes decodeStream(const CSzCoderInfo &coder, const Byte *props, PackReader *input, UInt64 outSize,
                  UInt64 largestPart, UInt64 budget, const SzFolderDecoder::Sink &sink);

// The folder the parts decoded ahead of their turn wait in.
std::wstring stagingFolder(const SzFolderDecoder::Limits &limits);

// Lanes with a temporary file beside the first one: as many as there are more processors
// and parts, as the budget holds files of a part's size, and as the disk holds beside the
// block itself and a margin.
size_t stagedLanes(const std::vector<StreamPart> &parts, UInt64 blockSize,
                   const SzFolderDecoder::Limits &limits, const std::wstring &folder);

// Decodes a stream's parts on lanes ahead of the sink: the first lane with a window of its
// own, the staged ones (started as their files can be made) with a temporary file each.
SRes decodeInLanes(std::vector<StreamPart> parts, size_t staged, const std::wstring &folder,
                   const CSzCoderInfo &coder, const Byte *props, ISeekInStreamPtr input,
                   std::mutex *inputLock, const SzFolderDecoder::Sink &sink);

} // namespace SzDecoding
