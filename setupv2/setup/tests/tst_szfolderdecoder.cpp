#include "setupv2/setup/cmemoryinstream.h"
#include "setupv2/setup/szblockdecoder.h"
#include "setupv2/setup/szfolderdecoder.h"
#include "setupv2/setup/tests/extracttestsupport.h"

#include <7z.h>
#include <7zCrc.h>
#include <Alloc.h>

#include <gtest/gtest.h>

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
        EXPECT_TRUE(kt::readFileBytes(kt::fixturePath(fixture), &m_bytes));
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
    ILookInStreamPtr input() { return &m_look.vt; }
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

// Every block decodes to the SDK's bytes, and whatever is reported final is final: at
// each report the newly reported bytes already equal the end result.
TEST_P(FolderDecoderTest, ReportedBytesAreFinalAndTheWholeMatchesTheSdk)
{
    OpenArchive archive(GetParam());
    ASSERT_TRUE(archive.opened);
    ASSERT_GT(archive.db().db.NumFolders, 0u);
    for (UInt32 folder = 0; folder < archive.db().db.NumFolders; ++folder) {
        const std::vector<Byte> expected = archive.reference(folder);
        std::vector<Byte> out(expected.size(), 0xCD);
        size_t checked = 0;
        int reports = 0;
        bool prefixesFinal = true;
        SzFolderDecoder decoder(archive.db(), folder, archive.input());
        const SRes result = decoder.decode(out.data(), out.size(), [&](size_t ready) {
            ++reports;
            if (ready < checked || ready > out.size()) {
                prefixesFinal = false;
                return true;
            }
            prefixesFinal = prefixesFinal
                            && std::equal(out.begin() + checked, out.begin() + ready,
                                          expected.begin() + checked);
            checked = ready;
            return true;
        });
        ASSERT_EQ(result, SZ_OK) << "block " << folder;
        EXPECT_TRUE(prefixesFinal) << "block " << folder;
        EXPECT_EQ(checked, expected.size()) << "block " << folder;
        EXPECT_TRUE(out == expected) << "block " << folder;
        EXPECT_GE(reports, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FolderDecoderTest,
                         ::testing::Values(L"big.7z", L"parts.7z", L"lzma2.7z", L"lzma.7z", L"copy.7z",
                                           L"product.7z", L"small.7z"));

// The 9 MB blocks are handed out in many pieces, not at the end only.
TEST(FolderDecoder, LargeBlocksReportInPieces)
{
    for (const std::string fixture : {"big.7z", "parts.7z", "lzma2.7z", "lzma.7z", "copy.7z"}) {
        SCOPED_TRACE(fixture);
        OpenArchive archive(std::wstring(fixture.begin(), fixture.end()));
        ASSERT_TRUE(archive.opened);
        const size_t size = static_cast<size_t>(SzAr_GetFolderUnpackSize(&archive.db().db, 0));
        std::vector<Byte> out(size);
        int partial = 0;
        SzFolderDecoder decoder(archive.db(), 0, archive.input());
        ASSERT_EQ(decoder.decode(out.data(), out.size(),
                                 [&](size_t ready) {
                                     partial += ready > 0 && ready < size;
                                     return true;
                                 }),
                  SZ_OK);
        EXPECT_GE(partial, 2);
    }
}

TEST(FolderDecoder, StoppedByProgress)
{
    OpenArchive archive(L"big.7z");
    ASSERT_TRUE(archive.opened);
    std::vector<Byte> out(static_cast<size_t>(SzAr_GetFolderUnpackSize(&archive.db().db, 0)));
    int calls = 0;
    SzFolderDecoder decoder(archive.db(), 0, archive.input());
    EXPECT_EQ(decoder.decode(out.data(), out.size(), [&](size_t) { return ++calls < 3; }),
              SZ_ERROR_PROGRESS);
    EXPECT_EQ(calls, 3);
}

// The decoding thread: waiting for a range returns once it is final; destroying the
// decoder mid-block stops its thread.
TEST(BlockDecoder, WaitsForRangesAndStopsWhenDestroyed)
{
    OpenArchive archive(L"big.7z");
    ASSERT_TRUE(archive.opened);
    const std::vector<Byte> expected = archive.reference(0);
    {
        SzBlockDecoder block(archive.db(), 0, archive.input());
        ASSERT_EQ(block.begin(), SZ_OK);
        ASSERT_EQ(block.waitFor(1000), SZ_OK);
        EXPECT_TRUE(std::equal(block.data(), block.data() + 1000, expected.begin()));
        ASSERT_EQ(block.waitFor(expected.size()), SZ_OK);
        EXPECT_EQ(block.finish(), SZ_OK);
        EXPECT_TRUE(std::equal(block.data(), block.data() + block.size(), expected.begin()));
    }
    SzBlockDecoder early(archive.db(), 0, archive.input());
    ASSERT_EQ(early.begin(), SZ_OK);
}

} // namespace
