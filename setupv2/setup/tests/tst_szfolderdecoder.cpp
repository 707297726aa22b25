#include "setupv2/setup/cmemoryinstream.h"
#include "setupv2/setup/szblockdecoder.h"
#include "setupv2/setup/szfolderdecoder.h"
#include "setupv2/setup/tests/extracttestsupport.h"

#include <7z.h>
#include <7zCrc.h>
#include <Alloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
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
                         ::testing::Values(L"big.7z", L"parts.7z", L"lzma2.7z", L"lzma.7z", L"copy.7z",
                                           L"product.7z", L"small.7z"));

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
    for (const wchar_t *fixture : {L"big.7z", L"parts.7z", L"lzma.7z", L"copy.7z"}) {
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

} // namespace
