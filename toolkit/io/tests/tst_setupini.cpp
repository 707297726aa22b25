#include "base/chandle.h"
#include "base/fileutils.h"
#include "base/formatwidestring.h"
#include "base/tests/basetestsupport.h"
#include "tests/support/tempfolder.h"
#include "toolkit/io/machineid.h"
#include "toolkit/io/setupini.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

class SetupIni : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_temp.path();
        m_ini = m_temp / L"setup.ini";
    }

    std::string after(const std::string &before, const std::string &key, const std::string &value)
    {
        if (!before.empty())
            writeFile(m_ini, before);
        EXPECT_TRUE(setIniValue(m_ini, key, value));
        return readFile(m_ini);
    }

    const TempFolder m_temp{L"kt-ini"};
    std::wstring m_folder;
    std::wstring m_ini;
};

UCHAR WINAPI fakeNetbios(PNCB ncb)
{
    switch (ncb->ncb_command) {
    case NCBENUM: {
        auto *lanas = reinterpret_cast<LANA_ENUM *>(ncb->ncb_buffer);
        lanas->length = 2;
        lanas->lana[0] = 1;
        lanas->lana[1] = 3;
        return NRC_GOODRET;
    }
    case NCBRESET:
        return NRC_GOODRET;
    case NCBASTAT: {
        if (ncb->ncb_lana_num != 3 || ncb->ncb_callname[0] != '*' || ncb->ncb_length < sizeof(ADAPTER_STATUS))
            return NRC_BRIDGE;
        auto *status = reinterpret_cast<ADAPTER_STATUS *>(ncb->ncb_buffer);
        memcpy(status->adapter_address, "\x00\x1A\x2B\x3C\x4D\x5E", 6);
        return NRC_GOODRET;
    }
    default:
        return NRC_ILLCMD;
    }
}

UCHAR WINAPI missingNetbios(PNCB)
{
    return 255;
}

ULONG WINAPI fakeAdaptersInfo(PIP_ADAPTER_INFO buffer, PULONG size)
{
    if (*size < 2 * sizeof(IP_ADAPTER_INFO)) {
        *size = 2 * sizeof(IP_ADAPTER_INFO);
        return ERROR_BUFFER_OVERFLOW;
    }
    memset(buffer, 0, 2 * sizeof(IP_ADAPTER_INFO));
    buffer[0].Next = &buffer[1];
    buffer[0].Index = 7;
    buffer[0].AddressLength = 6;
    memcpy(buffer[0].Address, "\xAA\xBB\xCC\xDD\xEE\xFF", 6);
    buffer[1].Index = 123;
    buffer[1].AddressLength = 6;
    memcpy(buffer[1].Address, "\x01\x02\x03\x04\x05\x06", 6);
    return ERROR_SUCCESS;
}

ULONG WINAPI missingAdaptersInfo(PIP_ADAPTER_INFO, PULONG)
{
    return ERROR_NOT_SUPPORTED;
}

struct FakeAdapters
{
    FakeAdapters(NetbiosFunction netbios, GetAdaptersInfoFunction info)
    {
        setAdapterSources(netbios, info);
    }
    ~FakeAdapters() { setAdapterSources(nullptr, nullptr); }
};

bool allDigits(const std::string &text)
{
    for (char c : text)
        if (!isdigit(static_cast<unsigned char>(c)))
            return false;
    return !text.empty();
}

} // namespace

TEST_F(SetupIni, CreateReplaceAppend)
{
    EXPECT_EQ(readMacId(m_ini), "");
    EXPECT_EQ(after("", "macId", "03001A2B3C4D5E1700000000"), "macId=03001A2B3C4D5E1700000000\r\n");
    EXPECT_EQ(readMacId(m_ini), "03001A2B3C4D5E1700000000");

    const struct { std::string before, key, value, expected; } cases[] = {
        {"IfInstalled=0\r\n", "IfInstalled", "1", "IfInstalled=1\r\n"},
        {"macId=\r\n", "macId", "id", "macId=id\r\n"},
        {"a=1\r\nb=2\r\n", "c", "3", "a=1\r\nb=2\r\nc=3\r\n"},
        // A last line without its end is completed before the new one.
        {"a=1", "c", "3", "a=1\r\nc=3\r\n"},
        // Whole keys only: neither a longer key nor a key inside a value matches.
        {"IfInstalled=0\r\nx=Installed=2\r\n", "Installed", "1",
         "IfInstalled=0\r\nx=Installed=2\r\nInstalled=1\r\n"},
        {"IfInstalled=0\r\nInstalled=0\r\n", "Installed", "1", "IfInstalled=0\r\nInstalled=1\r\n"},
        // A rewrite keeps empty lines and turns bare LF and a byte-order mark into CR LF UTF-8.
        {"\xef\xbb\xbf" "a=1\n\nb=2\n", "b", "3", "a=1\r\n\r\nb=3\r\n"},
        {"k=old\r\nk=old\r\n", "k", "new", "k=new\r\nk=new\r\n"},
    };
    for (const auto &c : cases) {
        DeleteFileW(m_ini.c_str());
        EXPECT_EQ(after(c.before, c.key, c.value), c.expected) << c.before;
    }
}

TEST_F(SetupIni, RepeatedWritesAreByteIdentical)
{
    writeFile(m_ini, "a=1\r\nmacId=x\r\nIfInstalled=0\r\n");
    ASSERT_TRUE(setIniValue(m_ini, "macId", "0700AABBCC1700000000"));
    const std::string first = readFile(m_ini);
    ASSERT_TRUE(setIniValue(m_ini, "macId", "0700AABBCC1700000000"));
    EXPECT_EQ(readFile(m_ini), first);
    ASSERT_TRUE(setIniValue(m_ini, "IfInstalled", "0"));
    EXPECT_EQ(readFile(m_ini), first);
}

TEST_F(SetupIni, ReadMacId)
{
    const struct { std::string bytes, id; } cases[] = {
        {"a=1\r\nmacId=0300112233445566\r\n", "0300112233445566"},
        // A blank line does not end the search.
        {"\r\nmacId=afterblank\r\n", "afterblank"},
        {"a=1\r\n\r\n\r\nmacId=late", "late"},
        {"xmacId=no\r\nmacId=yes\r\n", "yes"},
        {"\xef\xbb\xbf" "macId=bom\r\n", "bom"},
        {"macid=lower\r\n", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        writeFile(m_ini, c.bytes);
        EXPECT_EQ(readMacId(m_ini), c.id) << c.bytes;
    }
}

TEST_F(SetupIni, FailuresLeaveTheFileAlone)
{
    EXPECT_FALSE(setIniValue(m_folder + L"\\missing\\setup.ini", "a", "1"));
    EXPECT_FALSE(fileExists(m_folder + L"\\missing"));

    writeFile(m_ini, "macId=keep\r\n");
    CHandle held(CreateFileW(m_ini.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.isValid());
    EXPECT_FALSE(setIniValue(m_ini, "other", "1"));
    held.reset();
    EXPECT_EQ(readFile(m_ini), "macId=keep\r\n");
}

// The writer is killed at varied points after its first complete write, then held and
// killed inside writes: the file always holds the other lines and one of its ids.
TEST_F(SetupIni, KilledWriterLeavesAWholeFile)
{
    std::string original;
    for (int i = 0; i < 3000; ++i)
        original += "key" + std::to_string(i) + "=value" + std::to_string(i) + "\r\n";
    original += "macId=start\r\n";
    writeFile(m_ini, original);

    killSaverInRounds(L"helper_iniwriter.exe", m_ini, [&](int round) {
        const std::string id = readMacId(m_ini);
        EXPECT_TRUE(id == std::string(5000, 'A') || id == std::string(5000, 'B'))
            << "round " << round << ": id of " << id.size() << " bytes";
        const std::string now = readFile(m_ini);
        EXPECT_EQ(now.substr(0, original.size() - 13), original.substr(0, original.size() - 13));
        EXPECT_EQ(now.substr(now.size() - 2), "\r\n");
    });
}

TEST(MachineId, NetbiosAdapterText)
{
    FakeAdapters fake(fakeNetbios, fakeAdaptersInfo);
    EXPECT_EQ(getMacAddress(), "03001A2B3C4D5E");
    std::string text = "x";
    EXPECT_TRUE(getMacByLana(3, text));
    EXPECT_EQ(text, "x03001A2B3C4D5E");
    EXPECT_FALSE(getMacByLana(1, text));
    EXPECT_EQ(text, "x03001A2B3C4D5E");
}

TEST(MachineId, IpHelperWhenNetbiosIsMissing)
{
    FakeAdapters fake(missingNetbios, fakeAdaptersInfo);
    EXPECT_EQ(getMacAddress(), "07AABBCCDDEEFF");
    std::string all;
    EXPECT_TRUE(getMacByAdaptersInfo(all, true));
    EXPECT_EQ(all, "07AABBCCDDEEFF123010203040506");
    ULONG size = 0;
    EXPECT_FALSE(getAdaptersInfoOk(nullptr, &size));
}

TEST(MachineId, NoAdaptersGiveTheSuffixAlone)
{
    FakeAdapters fake(missingNetbios, missingAdaptersInfo);
    EXPECT_EQ(getMacAddress(), "");
    const std::wstring ini = setupIniPath();
    ASSERT_FALSE(ini.empty());
    DeleteFileW(ini.c_str());
    const std::string id = ensureMacId();
    EXPECT_TRUE(allDigits(id)) << id;
    EXPECT_EQ(readMacId(), id);
    EXPECT_EQ(ensureMacId(), id);
    DeleteFileW(ini.c_str());
}

TEST(MachineId, SetupIniLivesInTheProductFolder)
{
    wchar_t appData[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData);
    EXPECT_EQ(setupIniPath(), std::wstring(appData) + L"\\marlo\\kelotavi\\setup.ini");
}

// This machine's own adapters, whatever they are: the same answer twice, either empty or an
// adapter's number followed by its six-byte address in hexadecimal.
TEST(MachineId, SystemSourcesAnswerOrStayEmpty)
{
    const std::string text = getMacAddress();
    EXPECT_EQ(getMacAddress(), text);
    const bool adapterText = text.size() >= 14 && allDigits(text.substr(0, 2))
        && text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
    EXPECT_TRUE(text.empty() || adapterText) << text;
}
