#include "setupv2/setup/bytehandover.h"
#include "setupv2/setup/cmemoryinstream.h"
#include "setupv2/setup/szblockdecoder.h"
#include "setupv2/setup/szfolderdecoder.h"
#include "setupv2/setup/tests/extracttestsupport.h"
#include "tests/support/tempfolder.h"

#include <7z.h>
#include <7zCrc.h>
#include <Alloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr size_t kLookSize = size_t(1) << 18;

// An archive held in memory, opened by the SDK; each block can be decoded by the SDK in
// one go for reference.
class OpenArchive
{
public:
    explicit OpenArchive(const std::wstring &fixture)
    {
        static const bool crcReady = (CrcGenerateTable(), true);
        (void)crcReady;
        EXPECT_TRUE(readFile(kt::fixturePath(fixture), &m_bytes));
        m_stream = std::make_unique<CMemoryInStream>(m_bytes.data(), m_bytes.size());
        LookToRead2_CreateVTable(&m_look, False);
        m_buffer.resize(kLookSize);
        m_look.buf = m_buffer.data();
        m_look.bufSize = m_buffer.size();
        m_look.realStream = m_stream->stream();
        LookToRead2_INIT(&m_look);
        SzArEx_Init(&m_db);
        opened = SzArEx_Open(&m_db, &m_look.vt, &g_Alloc, &g_Alloc) == SZ_OK;
    }
    ~OpenArchive() { SzArEx_Free(&m_db, &g_Alloc); }

    std::vector<Byte> reference(UInt32 folder)
    {
        std::vector<Byte> out(static_cast<size_t>(SzAr_GetFolderUnpackSize(&m_db.db, folder)));
        EXPECT_EQ(SzAr_DecodeFolder(&m_db.db, folder, &m_look.vt, m_db.dataPos, out.data(),
                                    out.size(), &g_Alloc),
                  SZ_OK);
        return out;
    }

    const CSzArEx &db() const { return m_db; }
    ISeekInStreamPtr stream() const { return m_stream->stream(); }
    // The archive's bytes from the start of a block's pack stream on, to damage.
    Byte *packStream(UInt32 folder, UInt32 index)
    {
        const UInt64 *positions = m_db.db.PackPositions + m_db.db.FoStartPackStreamIndex[folder];
        return reinterpret_cast<Byte *>(&m_bytes[static_cast<size_t>(m_db.dataPos + positions[index])]);
    }
    size_t packSize(UInt32 folder, UInt32 index) const
    {
        const UInt64 *positions = m_db.db.PackPositions + m_db.db.FoStartPackStreamIndex[folder];
        return static_cast<size_t>(positions[index + 1] - positions[index]);
    }
    bool opened = false;

private:
    std::string m_bytes;
    std::unique_ptr<CMemoryInStream> m_stream;
    std::vector<Byte> m_buffer;
    CLookToRead2 m_look;
    CSzArEx m_db;
};

class FolderDecoderTest : public ::testing::TestWithParam<const wchar_t *>
{
};

// Every block decodes to the SDK's bytes, handed on in order.
TEST_P(FolderDecoderTest, PiecesInOrderMakeTheSdksBlock)
{
    OpenArchive archive(GetParam());
    ASSERT_TRUE(archive.opened);
    ASSERT_GT(archive.db().db.NumFolders, 0u);
    for (UInt32 folder = 0; folder < archive.db().db.NumFolders; ++folder) {
        const std::vector<Byte> expected = archive.reference(folder);
        std::vector<Byte> out;
        int pieces = 0;
        SzFolderDecoder decoder(archive.db(), folder, archive.stream());
        const SRes result = decoder.decode([&](const Byte *data, size_t size) {
            ++pieces;
            out.insert(out.end(), data, data + size);
            return SZ_OK;
        });
        ASSERT_EQ(result, SZ_OK) << "block " << folder;
        EXPECT_TRUE(out == expected) << "block " << folder;
        EXPECT_GE(pieces, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FolderDecoderTest,
                         ::testing::Values(L"big.7z", L"parts.7z", L"window.7z", L"lzma2.7z",
                                           L"lzma.7z", L"copy.7z", L"product.7z", L"small.7z"));

// The 9 MB blocks are handed out in many pieces, none larger than a window's piece.
TEST(FolderDecoder, LargeBlocksComeInPieces)
{
    for (const std::string fixture : {"big.7z", "parts.7z", "lzma2.7z", "lzma.7z", "copy.7z"}) {
        SCOPED_TRACE(fixture);
        OpenArchive archive(std::wstring(fixture.begin(), fixture.end()));
        ASSERT_TRUE(archive.opened);
        const size_t size = static_cast<size_t>(SzAr_GetFolderUnpackSize(&archive.db().db, 0));
        int pieces = 0;
        size_t largest = 0;
        SzFolderDecoder decoder(archive.db(), 0, archive.stream());
        ASSERT_EQ(decoder.decode([&](const Byte *, size_t length) {
                      ++pieces;
                      largest = std::max(largest, length);
                      return SZ_OK;
                  }),
                  SZ_OK);
        EXPECT_GE(pieces, 3);
        EXPECT_LT(largest, size);
    }
}

// The sink's error ends the decoding at once and is its result.
TEST(FolderDecoder, StoppedBySink)
{
    for (const wchar_t *fixture : {L"big.7z", L"parts.7z", L"window.7z", L"lzma.7z", L"copy.7z"}) {
        OpenArchive archive(fixture);
        ASSERT_TRUE(archive.opened);
        int calls = 0;
        SzFolderDecoder decoder(archive.db(), 0, archive.stream());
        EXPECT_EQ(decoder.decode([&](const Byte *, size_t) {
                      return ++calls < 3 ? SZ_OK : SZ_ERROR_PROGRESS;
                  }),
                  SZ_ERROR_PROGRESS);
        EXPECT_EQ(calls, 3);
    }
}

// A chunk of the BCJ2 main stream that cannot be decoded ends the decoding with an
// error, the bytes before it handed on in order, while that stream is decoded ahead on
// a thread of its own.
TEST(FolderDecoder, BrokenMainStreamFailsWhenDecodedAhead)
{
    OpenArchive archive(L"big.7z");
    ASSERT_TRUE(archive.opened);
    const std::vector<Byte> expected = archive.reference(0);
    Byte *main = archive.packStream(0, 0);
    // The first LZMA2 chunk, compressed: its header, then its packed bytes; the next
    // chunk's control byte becomes one no stream may have.
    ASSERT_GE(main[0], 0x80);
    const size_t firstChunk = (main[0] >= 0xC0 ? 6 : 5) + (size_t(main[3]) << 8 | main[4]) + 1;
    main[firstChunk] = 0x03;
    std::vector<Byte> out;
    SzFolderDecoder decoder(archive.db(), 0, archive.stream());
    EXPECT_EQ(decoder.decode([&](const Byte *data, size_t size) {
                  out.insert(out.end(), data, data + size);
                  return SZ_OK;
              }),
              SZ_ERROR_DATA);
    ASSERT_LT(out.size(), expected.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), expected.begin()));
}

// Where the independent parts of an LZMA2 stream start: its chunks that reset the
// dictionary.
std::vector<size_t> lzma2PartStarts(const Byte *stream, size_t size)
{
    std::vector<size_t> starts;
    for (size_t at = 0; at + 5 < size && stream[at] != 0;) {
        const Byte control = stream[at];
        if (control == 1 || control >= 0xE0)
            starts.push_back(at);
        if (control == 1 || control == 2)
            at += 3 + (size_t(stream[at + 1]) << 8 | stream[at + 2]) + 1;
        else
            at += (control >= 0xC0 ? 6 : 5) + (size_t(stream[at + 3]) << 8 | stream[at + 4]) + 1;
    }
    return starts;
}

// LZMA2 parts too large for the side-by-side budget (made 1 byte here), decoded ahead of
// their turn into temporary files in a folder of the test's own.
class StagedDecoding : public ::testing::Test
{
protected:
    SzFolderDecoder::Limits limits() const
    {
        SzFolderDecoder::Limits limits;
        limits.parallelBudget = 1;
        limits.stagingFolder = m_folder.path();
        return limits;
    }
    size_t stagedFiles() const { return kt::listTree(m_folder.pathWithSlash()).size(); }
    // Decodes the first block into out, counting the most files there were at once.
    SRes decode(const OpenArchive &archive, const SzFolderDecoder::Limits &limits,
                std::vector<Byte> *out, size_t *filesSeen) const
    {
        SzFolderDecoder decoder(archive.db(), 0, archive.stream());
        decoder.setLimits(limits);
        return decoder.decode([&](const Byte *data, size_t size) {
            *filesSeen = std::max(*filesSeen, stagedFiles());
            out->insert(out->end(), data, data + size);
            return SZ_OK;
        });
    }

    TempFolder m_folder{L"kts"};
};

// The parts come out in order, as the SDK decodes the block, while their files exist;
// the files are gone once the block is done.
TEST_F(StagedDecoding, PartsDecodedAheadMakeTheSdksBlock)
{
    for (const wchar_t *fixture : {L"parts.7z", L"lzma2parts.7z", L"huge.7z"}) {
        SCOPED_TRACE(std::string(fixture, fixture + wcslen(fixture)));
        OpenArchive archive(fixture);
        ASSERT_TRUE(archive.opened);
        ASSERT_GE(lzma2PartStarts(archive.packStream(0, 0), archive.packSize(0, 0)).size(), 2u);
        const std::vector<Byte> expected = archive.reference(0);
        std::vector<Byte> out;
        size_t filesSeen = 0;
        ASSERT_EQ(decode(archive, limits(), &out, &filesSeen), SZ_OK);
        EXPECT_TRUE(out == expected);
        EXPECT_GE(filesSeen, 1u);
        EXPECT_EQ(stagedFiles(), 0u);
    }
}

// A sink's stop and a part that cannot be decoded end the decoding with their error, the
// bytes before the broken part handed on in order, and no file left behind.
TEST_F(StagedDecoding, StoppedOrBrokenLeavesNoFiles)
{
    for (const wchar_t *fixture : {L"parts.7z", L"lzma2parts.7z"}) {
        SCOPED_TRACE(std::string(fixture, fixture + wcslen(fixture)));
        {
            OpenArchive archive(fixture);
            ASSERT_TRUE(archive.opened);
            int calls = 0;
            SzFolderDecoder decoder(archive.db(), 0, archive.stream());
            decoder.setLimits(limits());
            EXPECT_EQ(decoder.decode([&](const Byte *, size_t) {
                          return ++calls < 3 ? SZ_OK : SZ_ERROR_PROGRESS;
                      }),
                      SZ_ERROR_PROGRESS);
            EXPECT_EQ(calls, 3);
            EXPECT_EQ(stagedFiles(), 0u);
        }
        OpenArchive archive(fixture);
        ASSERT_TRUE(archive.opened);
        const std::vector<Byte> expected = archive.reference(0);
        // The second part's first chunk gets properties no LZMA2 stream may have.
        Byte *stream = archive.packStream(0, 0);
        const std::vector<size_t> starts = lzma2PartStarts(stream, archive.packSize(0, 0));
        ASSERT_GE(starts.size(), 2u);
        ASSERT_GE(stream[starts[1]], 0xE0);
        stream[starts[1] + 5] = 0xFF;
        std::vector<Byte> out;
        size_t filesSeen = 0;
        EXPECT_EQ(decode(archive, limits(), &out, &filesSeen), SZ_ERROR_DATA);
        ASSERT_LT(out.size(), expected.size());
        EXPECT_TRUE(std::equal(out.begin(), out.end(), expected.begin()));
        EXPECT_EQ(stagedFiles(), 0u);
    }
}

// Without a folder for the files or room for a part in the budget, the parts decode in
// turn as before.
TEST_F(StagedDecoding, WithoutRoomThePartsDecodeInTurn)
{
    OpenArchive archive(L"parts.7z");
    ASSERT_TRUE(archive.opened);
    const std::vector<Byte> expected = archive.reference(0);
    SzFolderDecoder::Limits missingFolder = limits();
    missingFolder.stagingFolder = m_folder / L"missing";
    SzFolderDecoder::Limits smallBudget = limits();
    smallBudget.stagingBudget = 1 << 20;
    for (const SzFolderDecoder::Limits &limits : {missingFolder, smallBudget}) {
        std::vector<Byte> out;
        size_t filesSeen = 0;
        ASSERT_EQ(decode(archive, limits, &out, &filesSeen), SZ_OK);
        EXPECT_TRUE(out == expected);
        EXPECT_EQ(filesSeen, 0u);
    }
}

// The dictionary the coders of a block need: the BCJ2 main stream's, not its side streams'.
TEST(FolderDecoder, DictionarySizeOfTheBlock)
{
    OpenArchive parts(L"parts.7z");
    ASSERT_TRUE(parts.opened);
    EXPECT_EQ(SzFolderDecoder::dictionarySize(parts.db(), 0), UInt64(1) << 20);
    OpenArchive copy(L"copy.7z");
    ASSERT_TRUE(copy.opened);
    EXPECT_EQ(SzFolderDecoder::dictionarySize(copy.db(), 0), 0u);
}

// The decoding thread: the block is read in order through the ring, skipping and
// releasing as the caller goes; destroying the decoder mid-block stops its thread.
TEST(BlockDecoder, ReadsInOrderAndStopsWhenDestroyed)
{
    OpenArchive archive(L"big.7z");
    ASSERT_TRUE(archive.opened);
    const std::vector<Byte> expected = archive.reference(0);
    {
        SzBlockDecoder block(archive.db(), 0, archive.stream());
        ASSERT_EQ(block.begin(), SZ_OK);
        ASSERT_EQ(block.skip(1000), SZ_OK);
        std::vector<Byte> rest;
        for (;;) {
            const Byte *data = nullptr;
            size_t size = 0;
            ASSERT_EQ(block.read(77777, &data, &size), SZ_OK);
            if (size == 0)
                break;
            EXPECT_LE(size, 77777u);
            rest.insert(rest.end(), data, data + size);
            block.release(size);
        }
        EXPECT_EQ(block.position(), expected.size());
        EXPECT_EQ(block.finish(), SZ_OK);
        EXPECT_TRUE(std::equal(rest.begin(), rest.end(), expected.begin() + 1000));
        EXPECT_EQ(rest.size() + 1000, expected.size());
    }
    SzBlockDecoder early(archive.db(), 0, archive.stream());
    ASSERT_EQ(early.begin(), SZ_OK);
}

// Bytes pass in order through a ring much smaller than they are, in pieces of any size
// on both sides, and the end's result follows the last byte; a cancel frees a filler
// that waits for room, for good.
TEST(ByteHandover, BytesInOrderThenTheEndAndCancel)
{
    constexpr size_t kCapacity = 1000;
    constexpr size_t kTotal = 300000;
    ByteHandover ring(kCapacity);
    std::vector<Byte> buffer(kCapacity);
    std::thread filler([&] {
        size_t next = 0, piece = 1;
        while (next < kTotal) {
            const size_t room = ring.waitForRoom();
            const size_t at = static_cast<size_t>(ring.filled() % kCapacity);
            const size_t length = std::min({room, kCapacity - at, piece, kTotal - next});
            for (size_t i = 0; i < length; ++i)
                buffer[at + i] = static_cast<Byte>((next + i) % 251);
            ring.add(length);
            next += length;
            piece = piece % 397 + 1;
        }
        ring.end(SZ_ERROR_DATA);
    });
    size_t next = 0, piece = 1, misplaced = 0;
    SRes result = SZ_OK;
    for (;;) {
        const size_t available = ring.waitForBytes(&result);
        if (available == 0)
            break;
        const size_t at = static_cast<size_t>(ring.taken() % kCapacity);
        const size_t length = std::min({available, kCapacity - at, piece});
        for (size_t i = 0; i < length; ++i)
            misplaced += buffer[at + i] != static_cast<Byte>((next + i) % 251);
        ring.take(length);
        next += length;
        piece = piece % 613 + 1;
    }
    filler.join();
    EXPECT_EQ(misplaced, 0u);
    EXPECT_EQ(next, kTotal);
    EXPECT_EQ(result, SZ_ERROR_DATA);

    ByteHandover full(16);
    size_t roomAfterCancel = 1;
    std::thread waiting([&] {
        full.add(full.waitForRoom());
        roomAfterCancel = full.waitForRoom();
    });
    full.cancel();
    waiting.join();
    EXPECT_EQ(roomAfterCancel, 0u);
    EXPECT_EQ(full.waitForRoom(), 0u);
}

} // namespace
