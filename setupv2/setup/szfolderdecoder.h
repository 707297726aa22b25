#pragma once

#include <7z.h>

#include <cstddef>
#include <functional>

// Decodes one solid block of a 7z archive into a buffer of the block's unpacked size.
// The chains an installer payload is packed with (copy, LZMA or LZMA2 alone, or as the
// three parts of BCJ2) are decoded piece by piece: after each piece the number of
// leading bytes that are final goes to the progress function, so the block's entries can
// be written while the rest is still decoding. Any other chain is decoded by the SDK in
// one go and reported once at the end.
class SzFolderDecoder
{
public:
    // Receives the count of final leading bytes; false stops the decoding.
    using Progress = std::function<bool(size_t ready)>;

    SzFolderDecoder(const CSzArEx &db, UInt32 folderIndex, ILookInStreamPtr input);
    SzFolderDecoder(const SzFolderDecoder &) = delete;
    SzFolderDecoder &operator=(const SzFolderDecoder &) = delete;

    // out holds the block's whole unpacked size. SZ_ERROR_PROGRESS when progress stopped it.
    SRes decode(Byte *out, size_t size, const Progress &progress);

private:
    SRes decodeSingle(const CSzFolder &folder, Byte *out, size_t size, const Progress &progress);
    SRes decodeBcj2(const CSzFolder &folder, Byte *out, size_t size, const Progress &progress);

    const CSzArEx &m_db;
    const UInt32 m_folder;
    const ILookInStreamPtr m_input;
    const Byte *m_props = nullptr;
    const UInt64 *m_unpackSizes = nullptr;
    const UInt64 *m_packPositions = nullptr;
};
