#include "base/cfilelogger.h"
#include "base/formatwidestring.h"
#include "tests/support/helperprocess.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::wstring asWide(const std::string &bytes, size_t from)
{
    return std::wstring(reinterpret_cast<const wchar_t *>(bytes.data() + from),
                        (bytes.size() - from) / 2);
}

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_temp.pathWithSlash();
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_name = std::wstring(info->name(), info->name() + strlen(info->name())) + L".log";
    }
    std::wstring path() const { return m_folder + m_name; }

    const TempFolder m_temp{L"kt-log"};
    std::wstring m_folder;
    std::wstring m_name;
};

} // namespace

TEST(FormatWideString, MicrosoftWideConventions)
{
    EXPECT_EQ(formatWideString(L"%s=%d", L"中文路径", 42), L"中文路径=42");
    EXPECT_EQ(formatWideString(L"[%4d-%.2d]", 7, 3), L"[   7-03]");
    EXPECT_EQ(formatWideString(L"%lld", 1LL << 40), L"1099511627776");
    const std::wstring big(3000, L'x');
    EXPECT_EQ(formatWideString(L"%s", big.c_str()).size(), 2046u);
}

TEST_F(LogTest, NewFileGetsMarkAndExactLineFormat)
{
    {
        CFileLogger logger(m_folder);
        EXPECT_EQ(logger.path(), m_folder + L"setup.log");
        logger.setFileName(m_name);
        logger.writeLine(formatWideString(L"TaviSetupCore::_writeRegedit, %s 中文 %d.", L"路径", 5));
        logger.writeLine(L"second");
    }
    const std::string bytes = readFile(path());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    const std::wstring text = asWide(bytes, 2);
    const std::wregex line(LR"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] TaviSetupCore::_writeRegedit, 路径 中文 5\.\r\n)"
                           LR"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] second\r\n)");
    EXPECT_TRUE(std::regex_match(text, line));
}

TEST_F(LogTest, SizeLimitDecidedAtFirstOpen)
{
    const struct {
        size_t existing;
        bool kept;
    } cases[] = {{0, false}, {1, true}, {1048576, true}, {1048577, false}};
    for (const auto &c : cases) {
        writeFile(path(), std::string(c.existing, 'z'));
        {
            CFileLogger logger(m_folder);
            logger.setFileName(m_name);
            logger.writeLine(L"x");
        }
        const std::string bytes = readFile(path());
        if (c.kept) {
            ASSERT_GT(bytes.size(), c.existing) << c.existing;
            EXPECT_EQ(bytes.substr(0, c.existing), std::string(c.existing, 'z'));
        } else {
            ASSERT_GE(bytes.size(), 2u);
            EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << c.existing;
            EXPECT_EQ(asWide(bytes, 2).substr(22), L"x\r\n");
        }
    }
}

TEST_F(LogTest, OverlongMessageIsCutAndLosesLineEnd)
{
    {
        CFileLogger logger(m_folder);
        logger.setFileName(m_name);
        logger.writeLine(std::wstring(3000, L'm'));
    }
    const std::wstring text = asWide(readFile(path()), 2);
    EXPECT_EQ(text.size(), 2046u);
    EXPECT_EQ(text.back(), L'm');
}

TEST_F(LogTest, FolderInPlaceOfFileDropsLines)
{
    CreateDirectoryW(path().c_str(), nullptr);
    CFileLogger logger(m_folder);
    logger.setFileName(m_name);
    logger.writeLine(L"lost");
    EXPECT_FALSE(logger.ensureOpen());
    RemoveDirectoryW(path().c_str());
    logger.writeLine(L"found");
    EXPECT_EQ(asWide(readFile(path()), 2).substr(22), L"found\r\n");
}

TEST_F(LogTest, RenameAfterFirstLineKeepsTheOpenFile)
{
    const std::wstring other = m_folder + L"other-" + m_name;
    DeleteFileW(other.c_str());
    {
        CFileLogger logger(m_folder);
        logger.setFileName(m_name);
        logger.writeLine(L"one");
        logger.setFileName(L"other-" + m_name);
        logger.writeLine(L"two");
    }
    EXPECT_EQ(GetFileAttributesW(other.c_str()), INVALID_FILE_ATTRIBUTES);
    const std::wstring text = asWide(readFile(path()), 2);
    EXPECT_NE(text.find(L"one\r\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"two\r\n"), std::wstring::npos);
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole)
{
    {
        CFileLogger logger(m_folder);
        logger.setFileName(m_name);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&logger, t] {
                for (int i = 0; i < 200; ++i)
                    logger.writeLine(formatWideString(L"thread %d line %d %s", t, i,
                                                      std::wstring(100, L'a' + t).c_str()));
            });
        for (auto &th : threads)
            th.join();
    }
    const std::wstring text = asWide(readFile(path()), 2);
    size_t lines = 0;
    for (size_t from = 0; from < text.size(); ++lines) {
        const size_t end = text.find(L"\r\n", from);
        ASSERT_NE(end, std::wstring::npos);
        const std::wstring line = text.substr(from, end - from);
        from = end + 2;
        int t = -1, i = -1;
        ASSERT_EQ(swscanf(line.c_str() + 22, L"thread %d line %d", &t, &i), 2) << lines;
        EXPECT_EQ(line.substr(line.size() - 101), L" " + std::wstring(100, L'a' + t));
    }
    EXPECT_EQ(lines, 1600u);
}

// Two programs writing one log at once (two setups started one after the other), each
// with the file open before the other writes: every line lands whole, none overwrites
// another.
TEST_F(LogTest, LinesFromTwoProcessesStayWhole)
{
    const wchar_t *const startName = L"kt-log-two-processes";
    const CHandle start(CreateEventW(nullptr, TRUE, FALSE, startName));
    ASSERT_TRUE(start.isValid());
    const int count = 2000;
    CProcess writers[2];
    const wchar_t *const tags[2] = {L"A", L"B"};
    for (int w = 0; w < 2; ++w) {
        const std::wstring readyName = std::wstring(startName) + L"-ready-" + tags[w];
        const CHandle ready(CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
        // The folder ends in a backslash: doubled before the closing quote.
        writers[w] = startHelper(besideTest(L"helper_core.exe"),
                                 formatWideString(L"log \"%s\\\" %s %s %s %s %d", m_folder.c_str(), m_name.c_str(),
                                                  readyName.c_str(), startName, tags[w], count));
        ASSERT_TRUE(writers[w].isValid());
        ASSERT_EQ(WaitForSingleObject(ready.get(), 60000), WAIT_OBJECT_0) << "its first line written";
    }
    SetEvent(start.get());
    for (const CProcess &writer : writers)
        EXPECT_EQ(waitForExitCode(writer), 0u);

    const std::string bytes = readFile(path());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::wstring text = asWide(bytes, 2);
    int seen[2] = {0, 0};
    for (size_t from = 0; from < text.size();) {
        const size_t end = text.find(L"\r\n", from);
        ASSERT_NE(end, std::wstring::npos) << "a line without its end at " << from;
        const std::wstring line = text.substr(from, end - from);
        from = end + 2;
        wchar_t tag = 0;
        int i = -1;
        ASSERT_EQ(swscanf(line.c_str() + 22, L"%lc line %d", &tag, &i), 2) << seen[0] + seen[1];
        ASSERT_TRUE(tag == L'A' || tag == L'B');
        const int w = tag == L'A' ? 0 : 1;
        EXPECT_EQ(i, seen[w]) << "each program's lines in its order, none lost";
        EXPECT_EQ(line.substr(line.size() - 201), L" " + std::wstring(200, tag));
        ++seen[w];
    }
    EXPECT_EQ(seen[0], count);
    EXPECT_EQ(seen[1], count);
}

TEST(GlobalLog, WritesIntoTheRoamingAppDataFolder)
{
    // Asked of the system here, not through the lookup the logger uses.
    wchar_t appData[MAX_PATH];
    ASSERT_HRESULT_SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData));
    const std::wstring expected = std::wstring(appData) + L"\\marlo\\kelotavi\\setup\\tst_log.log";
    DeleteFileW(expected.c_str());
    setLogFileName(L"tst_log.log");
    EXPECT_EQ(CFileLogger::instance().path(), expected);
    writeLog(L"Setup start, command line is %s", L"-silence D:\\中文");
    const std::wstring text = asWide(readFile(expected), 2);
    EXPECT_EQ(text.substr(22), L"Setup start, command line is -silence D:\\中文\r\n");
}
