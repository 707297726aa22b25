#include "base/cfilelogger.h"
#include "base/chandle.h"
#include "setupv2/setup/archiveextract.h"
#include "setupv2/setup/cdiskoutputer.h"
#include "setupv2/setup/cmemoryinstream.h"
#include "setupv2/setup/ioutputer.h"
#include "setupv2/setup/tests/extracttestsupport.h"
#include "setupv2/setup/tests/peakprivatememory.h"

#include "base/fileutils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

using kt::fixturePath;
using kt::listTree;
using kt::RecordingListener;

namespace {

std::string utf8(const std::wstring &text)
{
    return toMultiByte(text.c_str(), -1, CP_UTF8);
}

std::string loadFixture(const wchar_t *name)
{
    std::string data;
    EXPECT_TRUE(readFile(fixturePath(name), &data)) << utf8(name);
    return data;
}

// What extract7zArchive hands on, in order.
class RecordingOutputer : public IOutputer
{
public:
    bool accept(const std::wstring &name) override
    {
        accepted.push_back(name);
        return true;
    }
    bool output(const std::wstring &name, bool isFolder, const unsigned char *data,
                size_t size) override
    {
        names.push_back(name);
        folders.push_back(isFolder);
        contents.emplace_back(reinterpret_cast<const char *>(data), size);
        return true;
    }
    bool isContinue() override { return true; }
    void onProgress(unsigned index, unsigned count, const std::wstring &name) override
    {
        progress.push_back({index, count, name});
    }
    bool beginEntry(const std::wstring &name) override
    {
        names.push_back(name);
        folders.push_back(false);
        contents.emplace_back();
        return true;
    }
    bool appendEntry(const unsigned char *data, size_t size) override
    {
        contents.back().append(reinterpret_cast<const char *>(data), size);
        return true;
    }
    bool endEntry(bool complete) override { return complete; }

    struct Progress
    {
        unsigned index;
        unsigned count;
        std::wstring name;
    };
    std::vector<std::wstring> accepted;
    std::vector<std::wstring> names;
    std::vector<bool> folders;
    std::vector<std::string> contents;
    std::vector<Progress> progress;
};

// ---------------------------------------------------------------- memory stream

class MemoryStreamTest : public ::testing::Test
{
protected:
    static constexpr size_t kSize = 100;

    SRes seek(Int64 offset, ESzSeek origin, Int64 *result = nullptr)
    {
        const SRes res = ISeekInStream_Seek(stream.stream(), &offset, origin);
        if (result)
            *result = offset;
        return res;
    }

    unsigned char bytes[kSize];
    CMemoryInStream stream{bytes, kSize};
};

TEST_F(MemoryStreamTest, SeekStaysWithinTheBlockWithoutWrapAround)
{
    const Int64 maxOffset = std::numeric_limits<Int64>::max();
    const Int64 minOffset = std::numeric_limits<Int64>::min();
    struct Case
    {
        UInt64 from;
        Int64 offset;
        ESzSeek origin;
        bool ok;
        UInt64 to;
    } cases[] = {
        {10, 0, SZ_SEEK_SET, true, 0},
        {10, 100, SZ_SEEK_SET, true, 100},
        {10, 101, SZ_SEEK_SET, false, 10},
        {10, -1, SZ_SEEK_SET, false, 10},
        {10, 5, SZ_SEEK_CUR, true, 15},
        {10, -10, SZ_SEEK_CUR, true, 0},
        {10, -11, SZ_SEEK_CUR, false, 10},
        {10, 0, SZ_SEEK_END, true, 100},
        // From the end the offset is added: -1 is the last byte.
        {10, -1, SZ_SEEK_END, true, 99},
        {10, -100, SZ_SEEK_END, true, 0},
        {10, -101, SZ_SEEK_END, false, 10},
        {10, 1, SZ_SEEK_END, false, 10},
        {10, maxOffset, SZ_SEEK_CUR, false, 10},
        {10, minOffset, SZ_SEEK_CUR, false, 10},
        {10, minOffset, SZ_SEEK_END, false, 10},
        {10, maxOffset, SZ_SEEK_SET, false, 10},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(seek(static_cast<Int64>(c.from), SZ_SEEK_SET), SZ_OK);
        Int64 result = -7;
        const SRes res = seek(c.offset, c.origin, &result);
        EXPECT_EQ(res == SZ_OK, c.ok) << "from " << c.from << " offset " << c.offset << " origin "
                                      << c.origin;
        EXPECT_EQ(stream.position(), c.to) << "offset " << c.offset << " origin " << c.origin;
        if (c.ok) {
            EXPECT_EQ(result, static_cast<Int64>(c.to));
        }
    }
}

TEST_F(MemoryStreamTest, ReadCopiesInPlaceOrNothingPastTheEnd)
{
    for (size_t i = 0; i < kSize; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    unsigned char buffer[kSize] = {};
    ASSERT_EQ(seek(90, SZ_SEEK_SET), SZ_OK);

    size_t size = 4;
    EXPECT_EQ(ISeekInStream_Read(stream.stream(), buffer, &size), SZ_OK);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(buffer[0], 90);
    EXPECT_EQ(buffer[3], 93);
    EXPECT_EQ(stream.position(), 94u);

    size = 7;
    EXPECT_NE(ISeekInStream_Read(stream.stream(), buffer, &size), SZ_OK);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(stream.position(), 94u);

    size = 6;
    EXPECT_EQ(ISeekInStream_Read(stream.stream(), buffer, &size), SZ_OK);
    EXPECT_EQ(size, 6u);
    size = 0;
    EXPECT_EQ(ISeekInStream_Read(stream.stream(), buffer, &size), SZ_OK);
    EXPECT_EQ(stream.position(), 100u);
}

// ---------------------------------------------------------------- whole archives

struct ArchiveCase
{
    const wchar_t *archive;
    const wchar_t *sourceTree; // the folder that was archived
};

class ArchiveExtractTest : public ::testing::TestWithParam<ArchiveCase>
{
};

// Every file below "install" of the source tree arrives byte for byte at its path with
// the first component dropped; the "install" entry itself is an empty folder; the root
// words write nothing; nothing else is written. The bytes compared, in all.
unsigned long long expectTreeArrived(const wchar_t *sourceTree, const std::wstring &folder)
{
    const std::wstring source = fixturePath(sourceTree) + L"\\install\\";
    std::set<std::wstring> expected = listTree(source);
    expected.insert(L"install\\");
    EXPECT_EQ(listTree(folder), expected);
    unsigned long long total = 0;
    for (const std::wstring &entry : expected) {
        if (entry.back() == L'\\')
            continue;
        std::string want, got;
        EXPECT_TRUE(readFile(source + entry, &want)) << utf8(entry);
        EXPECT_TRUE(readFile(folder + entry, &got)) << utf8(entry);
        EXPECT_TRUE(want == got) << utf8(entry) << " differs";
        total += want.size();
    }
    return total;
}

TEST_P(ArchiveExtractTest, ContentsArriveAtTheMappedPaths)
{
    const ArchiveCase &param = GetParam();
    const std::string archive = loadFixture(param.archive);
    const TempFolder scratch(L"kt_extract");
    RecordingListener listener;
    ASSERT_TRUE(decompressFromMemory(archive.data(), archive.size(), scratch.pathWithSlash(), &listener,
                                     nullptr, true));
    expectTreeArrived(param.sourceTree, scratch.pathWithSlash());
}

// A payload many times the archive's 1 MB dictionary, decoded on several threads: the
// extraction holds at most the dictionary and 64 MB more in private memory, though the
// payload is larger than that, and every file arrives whole.
TEST(BoundedMemory, PayloadManyTimesTheDictionary)
{
    const std::string archive = loadFixture(L"huge.7z");
    const TempFolder scratch(L"kt_extract");
    kt::PeakPrivateMemory memory;
    ASSERT_TRUE(decompressFromMemory(archive.data(), archive.size(), scratch.pathWithSlash(),
                                     nullptr, nullptr, true));
    memory.stop();
    const unsigned long long bound = (1ull << 20) + (64ull << 20);
    EXPECT_LE(memory.peak() - memory.start(), bound)
        << "peak " << (memory.peak() >> 20) << " MB above " << (memory.start() >> 20) << " MB";
    EXPECT_GT(expectTreeArrived(L"huge", scratch.pathWithSlash()), bound);
}

// One report per entry, in archive order: "正在解压文件：" with the entry's last name
// component, rising from 0 and staying below 90 percent (the values: SmallArchive below).
TEST_P(ArchiveExtractTest, ProgressPerEntryUpToNinetyPercent)
{
    const std::string archive = loadFixture(GetParam().archive);
    RecordingOutputer recorder;
    CMemoryInStream stream(archive.data(), archive.size());
    ASSERT_TRUE(extract7zArchive(stream.stream(), &recorder, nullptr, true));

    const TempFolder scratch(L"kt_extract");
    RecordingListener listener;
    ASSERT_TRUE(decompressFromMemory(archive.data(), archive.size(), scratch.pathWithSlash(), &listener,
                                     nullptr, true));
    const auto progress = listener.progress();
    const size_t n = recorder.names.size();
    ASSERT_EQ(progress.size(), n);
    ASSERT_GT(n, 1u);
    for (size_t i = 0; i < n; ++i) {
        const std::wstring &name = recorder.names[i];
        const std::wstring last = name.substr(name.rfind(L'/') + 1);
        EXPECT_EQ(progress[i].second, L"正在解压文件：" + last);
        if (i > 0) {
            EXPECT_GT(progress[i].first, progress[i - 1].first);
        }
        EXPECT_LT(progress[i].first, 0.9);
    }
    EXPECT_EQ(progress.front().first, 0.0);
}

// The small archive's four entries in its own order, each at its share of 90 percent.
TEST(SmallArchive, ProgressFractionsAndTexts)
{
    const std::string archive = loadFixture(L"small.7z");
    const TempFolder scratch(L"kt_extract");
    RecordingListener listener;
    ASSERT_TRUE(decompressFromMemory(archive.data(), archive.size(), scratch.pathWithSlash(),
                                     &listener, nullptr, true));
    const std::vector<std::pair<double, std::wstring>> expected = {
        {0.0, L"正在解压文件：install"},
        {0.225, L"正在解压文件：sub"},
        {0.45, L"正在解压文件：a.txt"},
        {0.675, L"正在解压文件：b.bin"},
    };
    const auto progress = listener.progress();
    ASSERT_EQ(progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(progress[i].first, expected[i].first) << i;
        EXPECT_EQ(progress[i].second, expected[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ArchiveExtractTest,
                         ::testing::Values(ArchiveCase{L"product.7z", L"product"},
                                           ArchiveCase{L"small.7z", L"small"},
                                           ArchiveCase{L"big.7z", L"big"},
                                           ArchiveCase{L"parts.7z", L"big"},
                                           ArchiveCase{L"lzma2.7z", L"big"},
                                           ArchiveCase{L"lzma.7z", L"big"},
                                           ArchiveCase{L"copy.7z", L"big"}));

TEST(ProductArchive, EntriesAsTheSdkListsThem)
{
    const std::string archive = loadFixture(L"product.7z");
    RecordingOutputer recorder;
    CMemoryInStream stream(archive.data(), archive.size());
    ASSERT_TRUE(extract7zArchive(stream.stream(), &recorder, nullptr, true));

    const auto find = [&recorder](const std::wstring &name) {
        return static_cast<size_t>(std::find(recorder.names.begin(), recorder.names.end(), name)
                                   - recorder.names.begin());
    };
    const size_t n = recorder.names.size();
    EXPECT_EQ(recorder.accepted, recorder.names);
    for (const wchar_t *name : {L"install", L"install/3.8.0.4", L"InstallDir", L"VLCMEDIA"}) {
        const size_t i = find(name);
        ASSERT_LT(i, n) << utf8(name);
        EXPECT_TRUE(recorder.folders[i]) << utf8(name);
    }
    const size_t empty = find(L"install/3.8.0.4/empty.dat");
    ASSERT_LT(empty, n);
    EXPECT_FALSE(recorder.folders[empty]);
    EXPECT_TRUE(recorder.contents[empty].empty());
    EXPECT_LT(find(L"install/3.8.0.4/资源/说明.txt"), n);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(recorder.progress[i].index, i);
        EXPECT_EQ(recorder.progress[i].count, n);
    }
}

// The check run hands on only the filter, renamed below a root word, and the names
// without a folder.
TEST(ProductArchive, CheckRunHandsOnOnlyTheFilter)
{
    const std::string archive = loadFixture(L"product.7z");
    RecordingOutputer recorder;
    CMemoryInStream stream(archive.data(), archive.size());
    ASSERT_TRUE(extract7zArchive(stream.stream(), &recorder, nullptr, false));
    const std::set<std::wstring> names(recorder.names.begin(), recorder.names.end());
    const std::set<std::wstring> expected = {L"InstallDir", L"VLCMEDIA", L"component", L"TEMP",
                                             L"install", L"InstallDir/KeloVirtualCam.ax"};
    EXPECT_EQ(names, expected);
    std::string filter;
    ASSERT_TRUE(readFile(fixturePath(L"product/install/3.8.0.4/KeloVirtualCam.ax"), &filter));
    const size_t i = std::find(recorder.names.begin(), recorder.names.end(),
                               L"InstallDir/KeloVirtualCam.ax")
                     - recorder.names.begin();
    EXPECT_TRUE(recorder.contents[i] == filter);
}

// ---------------------------------------------------------------- bad archives

namespace {

uint32_t crc32(const std::string &data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendLittleEndian(std::string &out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 7z file made of the signature header and the given plain header, checksums right.
std::string archiveWithHeader(const std::string &header)
{
    std::string start;
    appendLittleEndian(start, 0, 8);
    appendLittleEndian(start, header.size(), 8);
    appendLittleEndian(start, crc32(header), 4);
    std::string archive("7z\xBC\xAF\x27\x1C\x00\x04", 8);
    appendLittleEndian(archive, crc32(start), 4);
    return archive + start + header;
}

} // namespace

TEST(BadArchive, FailsWithoutACrash)
{
    const std::string product = loadFixture(L"product.7z");
    std::string damaged = product;
    damaged[40] = static_cast<char>(damaged[40] ^ 0x55); // packed data of the first block
    std::string random(4096, '\0');
    std::mt19937 generator(12345);
    for (char &c : random)
        c = static_cast<char>(generator());
    std::string signatureOnly = product.substr(0, 32);
    std::string fakeHeader = product.substr(0, 12) + random; // valid signature, junk after
    // A well-formed header listing one empty entry and no names at all.
    const std::string nameless =
        archiveWithHeader(std::string("\x01\x05\x01\x0E\x01\x80\x00\x00", 8));

    const struct
    {
        const char *what;
        std::string data;
    } cases[] = {
        {"truncated to half", product.substr(0, product.size() / 2)},
        {"last byte cut", product.substr(0, product.size() - 1)},
        {"signature header only", signatureOnly},
        {"damaged packed data", damaged},
        {"random bytes", random},
        {"signature then random bytes", fakeHeader},
        {"empty", std::string()},
        {"entries without names", nameless},
    };
    for (const auto &c : cases) {
        const TempFolder scratch(L"kt_extract");
        RecordingListener listener;
        const char *data = c.data.empty() ? product.data() : c.data.data();
        EXPECT_FALSE(decompressFromMemory(data, c.data.size(), scratch.pathWithSlash(), &listener,
                                          nullptr, true))
            << c.what;
    }
}

// A damaged byte in the middle of a large block's packed data ends the extraction with
// an error, whichever way the block is decoded; what was written stays in the folder.
TEST(BadArchive, DamageInsideALargeBlockFails)
{
    for (const wchar_t *fixture : {L"big.7z", L"parts.7z", L"lzma2.7z", L"lzma.7z", L"copy.7z"}) {
        std::string damaged = loadFixture(fixture);
        damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x40);
        const TempFolder scratch(L"kt_extract");
        RecordingListener listener;
        EXPECT_FALSE(decompressFromMemory(damaged.data(), damaged.size(), scratch.pathWithSlash(),
                                          &listener, nullptr, true))
            << utf8(fixture);
    }
}

// ---------------------------------------------------------------- entry names

TEST(EntryNames, RootWordsInAnyCaseWriteNothing)
{
    const TempFolder scratch(L"kt_extract");
    CDiskOutputer outputer(scratch.pathWithSlash(), nullptr);
    const unsigned char data[] = "x";
    for (const wchar_t *name : {L"InstallDir", L"installdir", L"COMPONENT", L"vlcMedia",
                                L"appdata", L"Temp", L"qmt"}) {
        EXPECT_TRUE(outputer.output(name, false, data, 1)) << utf8(name);
        EXPECT_TRUE(outputer.output(name, true, nullptr, 0)) << utf8(name);
    }
    EXPECT_TRUE(listTree(scratch.pathWithSlash()).empty());
    EXPECT_FALSE(isArchiveRootName(L"install"));
    EXPECT_FALSE(isArchiveRootName(L"TEMP2"));
}

TEST(EntryNames, MappedBelowTheBaseFolder)
{
    const TempFolder scratch(L"kt_extract");
    CDiskOutputer outputer(scratch.pathWithSlash() + L"base/sub", nullptr);
    EXPECT_EQ(outputer.baseFolder(), scratch.pathWithSlash() + L"base\\sub\\");
    const unsigned char data[] = "abc";
    const struct
    {
        const wchar_t *entry;
        const wchar_t *written;
    } cases[] = {
        {L"install/Uninstall.exe", L"Uninstall.exe"},
        {L"install/3.8.0.4/deep/er/file.txt", L"3.8.0.4\\deep\\er\\file.txt"},
        {L"other/a b/名字.txt", L"a b\\名字.txt"},
        {L"top.txt", L"top.txt"},
        {L"install\\back.txt", L"back.txt"},
        {L"install/.hidden", L".hidden"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(outputer.output(c.entry, false, data, 3)) << utf8(c.entry);
        std::string got;
        ASSERT_TRUE(readFile(outputer.baseFolder() + c.written, &got)) << utf8(c.written);
        EXPECT_EQ(got, "abc");
    }
    ASSERT_TRUE(outputer.output(L"install", true, nullptr, 0));
    EXPECT_EQ(GetFileAttributesW((outputer.baseFolder() + L"install").c_str())
                  & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

// Refused names write nothing at all, wherever they point.
TEST(EntryNames, HostileNamesAreRefused)
{
    const TempFolder scratch(L"kt_extract");
    const std::wstring base = scratch.pathWithSlash() + L"a\\b\\inst\\";
    CDiskOutputer outputer(base, nullptr);
    const unsigned char data[] = "evil";
    const std::wstring longName = L"install/" + std::wstring(300, L'x') + L"/../../evil.txt";
    const wchar_t *names[] = {
        L"install/../evil.txt", L"install/../../evil.txt", L"install/sub/../../../evil.txt",
        L"..", L"install/..", L"../evil.txt", L"install\\..\\evil.txt", L"install/./evil.txt",
        L"/evil.txt", L"\\evil.txt", L"install//evil.txt", L"install/", L"C:evil.txt",
        L"C:\\evil.txt", L"install/C:evil.txt", L"install/C:/evil.txt",
        L"\\\\server\\share\\evil.txt", L"//server/share/evil.txt",
        L"\\\\?\\C:\\evil.txt", L"\\\\.\\C:\\evil.txt", L"install/evil.txt:stream",
        L"install/evil.txt::$DATA", L"install/CON", L"install/con.txt", L"install/NUL",
        L"install/nul.tar.gz", L"install/PRN", L"install/aux", L"install/COM1",
        L"install/lpt9.log", L"install/COM\u00B9", L"install/CONIN$", L"install/CON .txt",
        L"install/.. ", L"install/evil.", L"install/evil ", L"install/dir./evil.txt",
        L"install/e\tvil.txt", L"install/evil?.txt", L"install/evil*.txt",
        L"install/e<v>il.txt", L"install/e|vil.txt", L"install/e\"vil.txt", longName.c_str(),
    };
    for (const wchar_t *name : names) {
        EXPECT_FALSE(outputer.output(name, false, data, 4)) << utf8(name);
        EXPECT_FALSE(outputer.output(name, true, nullptr, 0)) << utf8(name);
    }
    EXPECT_TRUE(listTree(scratch.pathWithSlash()).empty());
    EXPECT_EQ(GetFileAttributesW(L"C:evil.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(L"C:\\evil.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(L"\\evil.txt"), INVALID_FILE_ATTRIBUTES);
}

// Names far beyond MAX_PATH are written whole, never cut short or copied into a fixed
// buffer.
TEST(EntryNames, LongNamesStayWhole)
{
    const TempFolder scratch(L"kt_extract");
    CDiskOutputer outputer(scratch.pathWithSlash(), nullptr);
    const std::wstring part(120, L'n');
    const std::wstring relative = part + L"\\" + part + L"\\" + part + L"\\file.txt";
    const unsigned char data[] = "long";
    const bool written = outputer.output(L"install/" + part + L"/" + part + L"/" + part
                                             + L"/file.txt",
                                         false, data, 4);
    // Wine's file system takes such names: the whole file arrives under its whole name.
    EXPECT_TRUE(written);
    std::string got;
    EXPECT_TRUE(readFile(scratch.pathWithSlash() + relative, &got));
    EXPECT_EQ(got, "long");
    for (const std::wstring &entry : listTree(scratch.pathWithSlash()))
        EXPECT_EQ(relative.compare(0, entry.size(), entry), 0) << utf8(entry);
}

// Archives built with such names: the extraction fails and nothing lands outside the
// install folder.
TEST(EntryNames, HostileArchivesWriteNothingOutside)
{
    int archives = 0;
    for (int n = 1;; ++n) {
        std::string archive;
        if (!readFile(fixturePath(L"hostile_" + std::to_wstring(n) + L".7z"), &archive))
            break;
        ++archives;
        const TempFolder scratch(L"kt_extract");
        const std::wstring base = scratch.pathWithSlash() + L"a\\b\\inst\\";
        EXPECT_FALSE(decompressFromMemory(archive.data(), archive.size(), base, nullptr, nullptr,
                                          true))
            << "hostile_" << n;
        for (const std::wstring &entry : listTree(scratch.pathWithSlash())) {
            const bool inside = entry.rfind(L"a\\b\\inst\\", 0) == 0 || entry == L"a\\"
                                || entry == L"a\\b\\";
            EXPECT_TRUE(inside) << "hostile_" << n << " wrote " << utf8(entry);
        }
        const std::set<std::wstring> allowed = {L"zz_after.txt"};
        for (const std::wstring &entry : listTree(base))
            EXPECT_TRUE(allowed.count(entry)) << "hostile_" << n << " wrote " << utf8(entry);
        EXPECT_EQ(GetFileAttributesW(fixturePath(L"escape4.txt").c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetFileAttributesW(L"C:escape3.txt"), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_GE(archives, 10);
}

// A folder of the install tree that is a link (here a Unix symbolic link, a reparse point
// to Windows code) is not written through.
TEST(EntryNames, LinkedFolderIsNotWrittenThrough)
{
    const std::string archive = loadFixture(L"product.7z");
    const std::wstring outside = fixturePath(L"linked\\outside\\");
    ASSERT_NE(GetFileAttributesW(fixturePath(L"linked\\base\\3.8.0.4").c_str())
                  & FILE_ATTRIBUTE_REPARSE_POINT,
              0u);
    EXPECT_FALSE(decompressFromMemory(archive.data(), archive.size(),
                                      fixturePath(L"linked\\base"), nullptr, nullptr, true));
    EXPECT_TRUE(listTree(outside).empty());
}

// ---------------------------------------------------------------- writing

TEST(DiskOutput, LockedTargetMovesToOldAndIsWrittenFresh)
{
    const TempFolder scratch(L"kt_extract");
    const std::wstring target = scratch.pathWithSlash() + L"3.8.0.4\\KeloTavi.exe";
    createDirectoryChain(scratch.pathWithSlash() + L"3.8.0.4");
    writeFile(target, "running");
    writeFile(target + L".old", "older");
    // Held like a running program's image: readable, renamable, not writable.
    CHandle held(CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.isValid());

    CDiskOutputer outputer(scratch.pathWithSlash(), nullptr);
    const std::string fresh = "fresh contents";
    EXPECT_TRUE(outputer.output(L"install/3.8.0.4/KeloTavi.exe", false,
                                reinterpret_cast<const unsigned char *>(fresh.data()),
                                fresh.size()));
    held.reset();
    std::string got;
    ASSERT_TRUE(readFile(target, &got));
    EXPECT_EQ(got, fresh);
    ASSERT_TRUE(readFile(target + L".old", &got));
    EXPECT_EQ(got, "running");
}

TEST(DiskOutput, TargetThatCannotBeMovedFailsAfterSixOpens)
{
    const TempFolder scratch(L"kt_extract");
    const std::wstring target = scratch.pathWithSlash() + L"locked.txt";
    writeFile(target, "locked");
    CHandle held(CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.isValid());
    CDiskOutputer outputer(scratch.pathWithSlash(), nullptr);
    const unsigned char data[] = "new";
    EXPECT_FALSE(outputer.output(L"install/locked.txt", false, data, 3));
    held.reset();
    std::string got;
    ASSERT_TRUE(readFile(target, &got));
    EXPECT_EQ(got, "locked");
}

// Writes fail on demand: short writes of half the data, or errors.
class FlakyOutputer : public CDiskOutputer
{
public:
    FlakyOutputer(const std::wstring &base, int failures, bool shortWrites)
        : CDiskOutputer(base, nullptr), m_failures(failures), m_shortWrites(shortWrites)
    {
    }
    int calls = 0;

protected:
    WRes _writeData(CSzFile *file, const void *data, size_t *size) override
    {
        if (++calls > m_failures)
            return CDiskOutputer::_writeData(file, data, size);
        if (!m_shortWrites) {
            *size = 0;
            return ERROR_DISK_FULL;
        }
        *size /= 2;
        return CDiskOutputer::_writeData(file, data, size);
    }

private:
    int m_failures;
    bool m_shortWrites;
};

// The lines of the process log that hold the text.
int logLinesWith(const std::wstring &text)
{
    const std::string bytes = readFile(CFileLogger::instance().path());
    const std::wstring log(reinterpret_cast<const wchar_t *>(bytes.data()), bytes.size() / 2);
    int lines = 0;
    for (size_t at = log.find(text); at != std::wstring::npos; at = log.find(text, at + 1))
        ++lines;
    return lines;
}

TEST(DiskOutput, RetriedWriteLeavesExactlyTheEntry)
{
    const std::string contents = "0123456789abcdefghij";
    const auto bytes = reinterpret_cast<const unsigned char *>(contents.data());
    const struct
    {
        int failures;
        bool shortWrites;
        bool ok;
        int calls;
        // Lines that say the write failed: one for a write given up, none for one retried well.
        int logged;
    } cases[] = {
        {1, true, true, 2, 0},  {4, true, true, 5, 0},    {4, false, true, 5, 0},
        {5, true, false, 5, 1}, {99, false, false, 5, 1},
    };
    for (const auto &c : cases) {
        // The log keeps earlier runs' lines, and process ids come again: the folder's name is
        // this run's own.
        const TempFolder scratch(L"kt_extract_" + std::to_wstring(GetTickCount64()));
        FlakyOutputer outputer(scratch.pathWithSlash(), c.failures, c.shortWrites);
        EXPECT_EQ(outputer.output(L"install/file.bin", false, bytes, contents.size()), c.ok)
            << c.failures << " failures";
        EXPECT_EQ(outputer.calls, c.calls);
        EXPECT_EQ(logLinesWith(L"write " + scratch.pathWithSlash() + L"file.bin failed"), c.logged)
            << c.failures << " failures";
        // A file that could not be written whole is not left behind cut short.
        std::string got;
        EXPECT_EQ(readFile(scratch.pathWithSlash() + L"file.bin", &got), c.ok);
        if (c.ok) {
            EXPECT_EQ(got, contents) << c.failures << " failures";
        }
        EXPECT_EQ(listTree(scratch.pathWithSlash()).size(), c.ok ? 1u : 0u);
    }
}

} // namespace
