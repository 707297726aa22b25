#include "base/fileutils.h"
#include "base/formatwidestring.h"
#include "base/motextcodec.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testfiles.h"
#include "toolkit/io/modiskfileengine.h"
#include "toolkit/io/mofile.h"
#include "toolkit/io/mofileenginehandler.h"
#include "toolkit/io/moresourcefileengine.h"
#include "toolkit/io/motextstream.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TextFiles : public ::testing::Test
{
protected:
    void SetUp() override { m_folder = m_temp.pathWithSlash(); }

    MoString file(const std::string &bytes, const wchar_t *name = L"t.txt")
    {
        const std::wstring path = m_folder + name;
        writeFile(path, bytes);
        return MoString::fromStdWString(path);
    }

    // Every line the stream gives until its end.
    static std::vector<std::wstring> lines(const MoString &path, int *encoding = nullptr)
    {
        MoFile f(path);
        std::vector<std::wstring> out;
        if (!f.open(MoIODevice::ReadOnly))
            return out;
        MoTextStream stream(&f);
        while (!stream.atEnd())
            out.push_back(stream.readLine().toStdWString());
        if (encoding)
            *encoding = stream.encoding();
        return out;
    }

    const TempFolder m_temp{L"kt-text"};
    std::wstring m_folder;
};

using Lines = std::vector<std::wstring>;

} // namespace

TEST(FileEngines, HandlersPickTheEngine)
{
    std::unique_ptr<MoAbstractFileEngine> disk(createFileEngine(MoString(L"C:\\x.txt")));
    ASSERT_NE(disk, nullptr);
    EXPECT_NE(dynamic_cast<MoDiskFileEngine *>(disk.get()), nullptr);
    EXPECT_EQ(disk->fileName(), MoString(L"C:\\x.txt"));

    std::unique_ptr<MoAbstractFileEngine> resource(createFileEngine(MoString(L":/x.png")));
    ASSERT_NE(resource, nullptr);
    EXPECT_NE(dynamic_cast<MoResourceFileEngine *>(resource.get()), nullptr);
    EXPECT_FALSE(resource->open(MoIODevice::ReadOnly));

    EXPECT_EQ(createFileEngineFromHandlers(MoList<MoFileEngineHandler *>(), MoString(L"C:\\x")),
              nullptr);
    EXPECT_FALSE(MoFile::exists(MoString(L":/x.png")));
    EXPECT_FALSE(MoFile::remove(MoString(L":/x.png")));
    MoFile resourceFile(MoString(L":/x.png"));
    EXPECT_FALSE(resourceFile.open(MoIODevice::ReadOnly));
    EXPECT_FALSE(resourceFile.isOpen());
}

TEST_F(TextFiles, FileDeviceModes)
{
    const MoString path = file("0123456789");
    EXPECT_TRUE(MoFile::exists(path));
    {
        MoFile f(path);
        ASSERT_TRUE(f.open(MoIODevice::ReadOnly));
        EXPECT_EQ(f.openMode(), MoIODevice::ReadOnly);
        EXPECT_EQ(f.size(), 10);
        EXPECT_EQ(f.read(4), MoByteArray("0123"));
        EXPECT_EQ(f.pos(), 4);
        EXPECT_EQ(f.bytesAvailable(), 6);
        EXPECT_TRUE(f.seek(8));
        EXPECT_EQ(f.readAll(), MoByteArray("89"));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(f.read(5).size(), 0);
        EXPECT_EQ(f.write(MoByteArray("x")), 0);
        f.close();
        EXPECT_FALSE(f.isOpen());
    }
    {
        MoFile f(path);
        ASSERT_TRUE(f.open(MoIODevice::WriteOnly | MoIODevice::Append));
        EXPECT_EQ(f.write(MoByteArray("ab")), 2);
        // The open handle's size counts what was just written.
        EXPECT_EQ(f.size(), 12);
    }
    EXPECT_EQ(readFile(path.toStdWString()), "0123456789ab");
    {
        MoFile f(path);
        ASSERT_TRUE(f.open(MoIODevice::ReadWrite | MoIODevice::Truncate));
        EXPECT_EQ(f.size(), 0);
        EXPECT_EQ(f.write("new", 3), 3);
    }
    EXPECT_EQ(readFile(path.toStdWString()), "new");

    const MoString missing = MoString::fromStdWString(m_folder + L"missing.txt");
    MoFile absent(missing);
    EXPECT_FALSE(absent.open(MoIODevice::ReadOnly));
    EXPECT_EQ(absent.size(), -1);
    EXPECT_FALSE(MoFile::exists(missing));
    MoFile created(missing);
    EXPECT_TRUE(created.open(MoIODevice::ReadWrite));
    created.close();
    EXPECT_TRUE(MoFile::remove(missing));
    EXPECT_FALSE(MoFile::exists(missing));
}

TEST(TextCodec, ConversionsAndCutCharacters)
{
    const MoTextCodec utf8(MoTextCodec::Utf8);
    EXPECT_EQ(utf8.codePage(), 65001);
    EXPECT_EQ(MoTextCodec(MoTextCodec::Ansi).codePage(), 0);
    EXPECT_EQ(MoTextCodec(MoTextCodec::Type(2)).codePage(), -1);
    EXPECT_TRUE(MoTextCodec(MoTextCodec::Type(2)).fromUnicode(L"abc", 3).isNull());
    EXPECT_TRUE(MoTextCodec(MoTextCodec::Type(2)).toUnicode("abc", 3).isNull());

    const std::string zhong = "\xe4\xb8\xad";
    int leftOut = -1;
    EXPECT_EQ(utf8.toUnicode((zhong + "a").c_str(), 4, &leftOut), MoString(L"中a"));
    EXPECT_EQ(leftOut, 0);
    // A character cut by the end of the bytes is left out and counted.
    EXPECT_EQ(utf8.toUnicode(("a" + zhong).c_str(), 3, &leftOut), MoString(L"a"));
    EXPECT_EQ(leftOut, 2);
    EXPECT_EQ(utf8.toUnicode("a\xff" "bc", 4, &leftOut), MoString(L"a"));
    EXPECT_EQ(leftOut, 3);
    EXPECT_EQ(utf8.toUnicode("\xff", 1, &leftOut).size(), 0);
    EXPECT_EQ(leftOut, 1);

    EXPECT_EQ(utf8.fromUnicode(L"中a", 2), MoByteArray((zhong + "a").c_str()));
    // Past the 4096-byte first buffer.
    const std::wstring big(3000, L'中');
    const MoByteArray bigBytes = utf8.fromUnicode(big.data(), static_cast<int>(big.size()));
    EXPECT_EQ(bigBytes.size(), 9000);
    EXPECT_EQ(utf8.toUnicode(bigBytes.constData(), bigBytes.size()).toStdWString(), big);
}

TEST_F(TextFiles, StreamTable)
{
    // UTF-8 text with a three-byte character across the 16,384-byte chunk boundary.
    std::string boundary = "\xef\xbb\xbf" + std::string(16380, 'x');
    boundary += "\xe4\xb8\xad" "yz\r\nend";
    const struct {
        const char *name;
        std::string bytes;
        Lines expected;
        int encoding;
    } cases[] = {
        {"utf8 mark", "\xef\xbb\xbf" "a=1", {L"a=1"}, MoTextStream::Utf8},
        {"utf8 chinese", "\xef\xbb\xbf" "\xe4\xb8\xad\xe6\x96\x87\r\nb", {L"中文", L"b"}, MoTextStream::Utf8},
        {"crlf", "a=1\r\nb=2\r\n", {L"a=1", L"b=2"}, MoTextStream::Ansi},
        {"lone cr", "a\rb\n\nc", {L"ab", L"", L"c"}, MoTextStream::Ansi},
        {"empty", "", {}, MoTextStream::Ansi},
        {"one byte", "x", {L"x"}, MoTextStream::Ansi},
        {"utf16le", std::string("\xff\xfe" "a\0=\0" "1\0\r\0\n\0" "-N", 14), {L"a=1", L"中"}, MoTextStream::Utf16LE},
        {"utf16le odd byte", std::string("\xff\xfe" "a\0b\0c", 7), {L"ab"}, MoTextStream::Utf16LE},
        {"utf16be", std::string("\xfe\xff\0a\0b", 6), {}, MoTextStream::Utf16BE},
        {"boundary", boundary, {std::wstring(16380, L'x') + L"中yz", L"end"}, MoTextStream::Utf8},
        // Reading stops at an undecodable byte; the text before it stays.
        {"bad byte", "\xef\xbb\xbf" "ok\nbad\xff" "rest\nmore", {L"ok", L"bad"}, MoTextStream::Utf8},
        {"bad last byte", "\xef\xbb\xbf" "ok\n\xff", {L"ok"}, MoTextStream::Utf8},
        {"bad first byte", "\xef\xbb\xbf\xff" "abc", {}, MoTextStream::Utf8},
    };
    for (const auto &c : cases) {
        int encoding = -1;
        EXPECT_EQ(lines(file(c.bytes), &encoding), c.expected) << c.name;
        EXPECT_EQ(encoding, c.encoding) << c.name;
    }
}

TEST_F(TextFiles, BadByteInALaterChunkStopsTheStream)
{
    std::string bytes = "\xef\xbb\xbf" + std::string(20000, 'a') + "\xff" + std::string(20000, 'b');
    const Lines got = lines(file(bytes));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::wstring(20000, L'a'));
}

TEST_F(TextFiles, ReadLineMaximumAndReadChar)
{
    MoFile f(file("abcdef\nxy"));
    ASSERT_TRUE(f.open(MoIODevice::ReadOnly));
    MoTextStream stream(&f);
    EXPECT_EQ(stream.readLine(4), MoString(L"abcd"));
    wchar_t c = 0;
    EXPECT_TRUE(stream.readChar(c));
    EXPECT_EQ(c, L'e');
    EXPECT_EQ(stream.readLine(), MoString(L"f"));
    EXPECT_EQ(stream.readLine(), MoString(L"xy"));
    EXPECT_TRUE(stream.atEnd());
    EXPECT_EQ(stream.readLine().size(), 0);
    EXPECT_FALSE(stream.readChar(c));
}

TEST_F(TextFiles, AnsiFileInTheChineseCodePage)
{
    ASSERT_EQ(GetACP(), 936u) << "the tests run in the PRC code page";
    // "安装" in GBK, then a line in plain ASCII.
    EXPECT_EQ(lines(file("\xb0\xb2\xd7\xb0\r\nok")), (Lines{L"安装", L"ok"}));
}
