#include "toolkit/core/moclassregistry.h"
#include "toolkit/widgets/moresourcelib.h"
#include "toolkit/widgets/moresourcemappingdll.h"
#include "toolkit/widgets/moresourcemappingfile.h"

#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

#include <climits>

#include <windows.h>

#include <string>

namespace {

std::string s(const MoByteArray &bytes)
{
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

MoByteArray readUrl(const wchar_t *url)
{
    return MoResourceLib::instance()->read(MoUrl(MoString(url)));
}

} // namespace

TEST(MoResourceLib, SchemesAndTheirMappings)
{
    MoResourceLib *lib = MoResourceLib::instance();
    ASSERT_NE(lib, nullptr);
    MoResourceMapping *dll = lib->mapping(MoString(L"dll"));
    EXPECT_NE(moCast<MoResourceMappingDLL>(dll), nullptr);
    EXPECT_NE(moCast<MoResourceMappingFile>(lib->mapping(MoString(L"file"))), nullptr);
    EXPECT_EQ(lib->mapping(MoString(L"http")), nullptr);

    EXPECT_FALSE(lib->registerMapping(MoString(L"dll"), MoResourceMappingFile::staticClassInfo()));
    EXPECT_EQ(lib->mapping(MoString(L"dll")), dll);
    EXPECT_FALSE(lib->registerMapping(MoString(L"obj"), MoRttiObject::staticClassInfo()));
    EXPECT_FALSE(lib->registerMapping(MoString(L"obj"), nullptr));
    EXPECT_EQ(lib->mapping(MoString(L"obj")), nullptr);

    ASSERT_TRUE(lib->registerMapping(MoString(L"mem"), MoResourceMappingDLL::staticClassInfo()));
    MoResourceMapping *mem = lib->mapping(MoString(L"mem"));
    ASSERT_NE(mem, nullptr);
    EXPECT_NE(mem, dll);
    EXPECT_TRUE(mem->insert(MoUrl(MoString(L"mem:///a")), MoByteArray("abc")));
    EXPECT_EQ(s(readUrl(L"mem:///a")), "abc");
    EXPECT_TRUE(readUrl(L"http://example/a").isEmpty());
}

TEST(MoResourceLib, ClassRecords)
{
    const struct
    {
        const MoClassInfo *info;
        const wchar_t *name;
        int32_t id;
        const MoClassInfo *parent;
    } records[] = {
        {MoResourceLib::staticClassInfo(), L"MoResourceLib", moClassId("RLIB"), MoRttiObject::staticClassInfo()},
        {MoResourceMapping::staticClassInfo(), L"MoResourceMapping", moClassId("RMNG"),
         MoRttiObject::staticClassInfo()},
        {MoResourceMappingDLL::staticClassInfo(), L"MoResourceMappingDLL", moClassId("RMLL"),
         MoResourceMapping::staticClassInfo()},
        {MoResourceMappingFile::staticClassInfo(), L"MoResourceMappingFile", moClassId("RMFE"),
         MoResourceMapping::staticClassInfo()},
    };
    for (const auto &r : records) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.info->name().toStdWString(), r.name);
        EXPECT_EQ(r.info->id(), r.id);
        EXPECT_EQ(r.info->parent(), r.parent);
        EXPECT_EQ(classRegistry()->findByName(MoString(r.name)), r.info);
    }
}

TEST(ResourcePack, EntriesAtTheirOffsets)
{
    // The empty entry takes no bytes; the one starting with a 0 byte is still an entry.
    static const char *const names[] = {"pk/a.txt", "pk/empty.txt", "pk/b.txt", "pk/zero.bin"};
    static const unsigned char data[] = {'A', 'A', 'B', 'B', 'B', 0, 'Z'};
    static const int sizes[] = {2, 0, 3, 2};
    ASSERT_TRUE(registerResourcePack(4, names, data, sizeof(data), sizes));

    EXPECT_EQ(s(readUrl(L"dll:///pk/a.txt")), "AA");
    EXPECT_EQ(s(readUrl(L"dll:///pk/b.txt")), "BBB");
    EXPECT_EQ(s(readUrl(L"dll:///pk/zero.bin")), std::string("\0Z", 2));
    MoResourceMapping *dll = MoResourceLib::instance()->mapping(MoString(L"dll"));
    EXPECT_FALSE(dll->contains(MoUrl(MoString(L"dll:///pk/empty.txt"))));
    EXPECT_TRUE(dll->contains(MoUrl(MoString(L"dll:///pk/a.txt"))));
    EXPECT_EQ(s(dll->data(MoUrl(MoString(L"dll:///pk/b.txt")))), "BBB");
    // A missing address reads empty and is not added by looking.
    EXPECT_TRUE(dll->data(MoUrl(MoString(L"dll:///pk/none"))).isEmpty());
    EXPECT_FALSE(dll->contains(MoUrl(MoString(L"dll:///pk/none"))));

    static const char *const again[] = {"pk/a.txt"};
    static const unsigned char newer[] = {'N'};
    static const int newerSizes[] = {1};
    EXPECT_TRUE(registerResourcePack(1, again, newer, sizeof(newer), newerSizes));
    EXPECT_EQ(s(readUrl(L"dll:///pk/a.txt")), "N");
    EXPECT_TRUE(registerResourcePack(0, nullptr, nullptr, 0, nullptr));
}

TEST(ResourcePack, DamagedTablesAndEscapingNames)
{
    static const char *const names[] = {"bad/ok.txt", "../bad/up.txt", "/bad/abs.txt", "bad\\..\\..\\x",
                                        "bad/after.txt"};
    static const unsigned char data[] = {'1', '2', '3', '4', '5'};
    static const int sizes[] = {1, 1, 1, 1, 1};
    EXPECT_TRUE(registerResourcePack(5, names, data, sizeof(data), sizes));
    EXPECT_EQ(s(readUrl(L"dll:///bad/ok.txt")), "1");
    EXPECT_EQ(s(readUrl(L"dll:///bad/after.txt")), "5");
    EXPECT_TRUE(readUrl(L"dll:///../bad/up.txt").isEmpty());
    EXPECT_TRUE(readUrl(L"dll:////bad/abs.txt").isEmpty());

    static const char *const broken[] = {"neg/first.txt", "neg/bad.txt", "neg/never.txt"};
    static const int brokenSizes[] = {2, -2, 1};
    EXPECT_FALSE(registerResourcePack(3, broken, data, sizeof(data), brokenSizes));
    EXPECT_EQ(s(readUrl(L"dll:///neg/first.txt")), "12");
    EXPECT_TRUE(readUrl(L"dll:///neg/never.txt").isEmpty());
    EXPECT_FALSE(registerResourcePack(1, nullptr, data, sizeof(data), sizes));

    // Sizes that claim more bytes than the data holds: the entries that fit are kept, the
    // one reaching past the end and those after it are refused.
    static const char *const claiming[] = {"over/fits.txt", "over/past.txt", "over/after.txt"};
    static const int claimingSizes[] = {4, 2, 1};
    EXPECT_FALSE(registerResourcePack(3, claiming, data, sizeof(data), claimingSizes));
    EXPECT_EQ(s(readUrl(L"dll:///over/fits.txt")), "1234");
    EXPECT_TRUE(readUrl(L"dll:///over/past.txt").isEmpty());
    EXPECT_TRUE(readUrl(L"dll:///over/after.txt").isEmpty());
    static const int hugeSizes[] = {1, INT_MAX, 1};
    EXPECT_FALSE(registerResourcePack(3, claiming, data, sizeof(data), hugeSizes));
}

TEST(FileMapping, ReadsFilesOnEveryCall)
{
    const TempFolder folder(L"kt_resources");
    const std::wstring path = folder / L"pic.bin";
    writeFile(path, std::string("\0one", 4));
    const MoString backslashed = MoString::fromStdWString(path);
    MoString forward(backslashed);
    forward.replace(MoString(L"\\"), MoString(L"/"));
    const MoString url = MoString(L"file:///") + forward;

    MoResourceMapping *files = MoResourceLib::instance()->mapping(MoString(L"file"));
    EXPECT_TRUE(files->contains(MoUrl(url)));
    EXPECT_EQ(s(MoResourceLib::instance()->read(MoUrl(url))), std::string("\0one", 4));
    EXPECT_EQ(s(MoResourceLib::instance()->read(MoUrl(backslashed))), std::string("\0one", 4));
    writeFile(path, "two");
    EXPECT_EQ(s(MoResourceLib::instance()->read(MoUrl(url))), "two");

    DeleteFileW(path.c_str());
    EXPECT_FALSE(files->contains(MoUrl(url)));
    EXPECT_TRUE(MoResourceLib::instance()->read(MoUrl(url)).isEmpty());
    EXPECT_TRUE(readUrl(L"file:///Z:/no/such/folder/x.png").isEmpty());
    // A host would make the path relative to the current folder.
    EXPECT_TRUE(readUrl(L"file://server/share/x.png").isEmpty());
    EXPECT_FALSE(files->contains(MoUrl(MoString(L"file://server/share/x.png"))));

    // Bytes stored in the mapping win over the disk.
    files->insert(MoUrl(url), MoByteArray("kept"));
    EXPECT_EQ(s(MoResourceLib::instance()->read(MoUrl(url))), "kept");
}
