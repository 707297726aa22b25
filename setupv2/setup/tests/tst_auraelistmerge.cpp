#include "actionstestsupport.h"

#include "setupv2/setup/auraelistmerge.h"

#include <gtest/gtest.h>

#include <string>

using namespace actionstest;

namespace {

const char *const kNewList =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<aurae>\r\n"
    "<music>\r\n"
    "<file file_path=\"music\\a.mp3\" file_md5=\"new-a\" duration=\"10\" type=\"1\" user=\"0\" "
    "name=\"A new\"/>\r\n"
    "<file file_path=\"music\\a.mp3\" file_md5=\"dup\" duration=\"99\" type=\"9\" user=\"9\" "
    "name=\"dup\"/>\r\n"
    "<file file_path=\"music\\c.mp3\" file_md5=\"new-c\" duration=\"30\" type=\"1\" user=\"0\" "
    "name=\"C\"/>\r\n"
    "</music>\r\n"
    "<animation>\r\n"
    "<file file_path=\"animation\\heart.gif\" file_md5=\"h\" ico_path=\"animation\\heart.png\" "
    "ico_md5=\"hi\" tip_path=\"\" type=\"2\" user=\"0\" name=\"心\"/>\r\n"
    "</animation>\r\n"
    "<broadcast>\r\n"
    "<file file_path=\"animationbroadcast\\fireworks.gif\" file_md5=\"f\" "
    "ico_path=\"animationbroadcast\\fireworks.png\" ico_md5=\"fi\" tip_path=\"t\" type=\"3\" "
    "user=\"0\" name=\"F&amp;W\"/>\r\n"
    "</broadcast>\r\n"
    "</aurae>\r\n";

class Merge : public ::testing::Test
{
protected:
    Merge() : m_root(L"aurae")
    {
        writeFile(newFile(L"auraelist.xml"), kNewList);
        writeFile(newFile(L"music\\a.mp3"), "a");
        writeFile(newFile(L"animation\\heart.gif"), "heart");
        writeFile(newFile(L"animationbroadcast\\fireworks.gif"), "fireworks");
    }
    std::wstring versionDir() const { return m_root / L"3.8.0.4"; }
    std::wstring dataDir() const { return m_root / L"data"; }
    std::wstring newFile(const wchar_t *name) const
    {
        return versionDir() + L"\\res\\aurae\\" + name;
    }
    std::wstring userFile(const wchar_t *name) const { return dataDir() + L"\\aurae\\" + name; }
    std::string merged()
    {
        mergeAuraeList(versionDir(), dataDir());
        return readText(userFile(L"auraelist.xml"));
    }

    TempFolder m_root;
};

const char *const kUserMusic =
    "<music>\r\n"
    "<file file_path=\"music\\a.mp3\" file_md5=\"old-a\" duration=\"1\" type=\"0\" user=\"1\" "
    "name=\"A old\"/>\r\n"
    "<file file_path=\"MUSIC\\C.MP3\" file_md5=\"old-c\" duration=\"3\" type=\"0\" user=\"1\" "
    "name=\"C old\"/>\r\n"
    "<file file_path=\"music\\mine.mp3\" file_md5=\"m\" duration=\"5\" type=\"0\" user=\"1\" "
    "name=\"mine\"/>\r\n"
    "</music>\r\n";

} // namespace

TEST_F(Merge, UserListGetsMusicRefreshedExactCaseAndEffectsReplaced)
{
    writeFile(userFile(L"auraelist.xml"),
              std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<aurae>\r\n") + kUserMusic
                  + "<animation>\r\n<file file_path=\"animation\\old.gif\" name=\"old\"/>\r\n"
                    "<file file_path=\"animation\\old2.gif\" name=\"old2\"/>\r\n</animation>\r\n"
                    "<broadcast/>\r\n</aurae>\r\n");
    const std::string list = merged();

    EXPECT_NE(list.find("<file file_path=\"music\\a.mp3\" file_md5=\"new-a\" duration=\"10\" "
                        "type=\"1\" user=\"0\" name=\"A new\"/>"),
              std::string::npos)
        << list;
    // Only exactly the same path is refreshed, and new music is not added.
    EXPECT_NE(list.find("file_path=\"MUSIC\\C.MP3\" file_md5=\"old-c\""), std::string::npos);
    EXPECT_EQ(list.find("music\\c.mp3"), std::string::npos);
    EXPECT_NE(list.find("name=\"mine\""), std::string::npos);
    EXPECT_EQ(list.find("old.gif"), std::string::npos);
    EXPECT_EQ(list.find("old2.gif"), std::string::npos);
    EXPECT_NE(list.find("<file file_path=\"animation\\heart.gif\" file_md5=\"h\" "
                        "ico_path=\"animation\\heart.png\" ico_md5=\"hi\" tip_path=\"\" "
                        "type=\"2\" user=\"0\" name=\"\xE5\xBF\x83\"/>"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("fireworks.gif\" file_md5=\"f\""), std::string::npos);
    EXPECT_NE(list.find("name=\"F&amp;W\""), std::string::npos);
    // Effect files are copied, music files only when the user had no list.
    EXPECT_EQ(readText(userFile(L"animation\\heart.gif")), "heart");
    EXPECT_EQ(readText(userFile(L"animationbroadcast\\fireworks.gif")), "fireworks");
    EXPECT_FALSE(exists(userFile(L"music\\a.mp3")));
}

TEST_F(Merge, SectionsOutOfOrderLeaveTheEarlierOneAlone)
{
    writeFile(userFile(L"auraelist.xml"),
              "<aurae>\r\n<animation>\r\n<file file_path=\"animation\\old.gif\"/>\r\n"
              "</animation>\r\n"
                  + std::string(kUserMusic) + "</aurae>\r\n");
    const std::string list = merged();
    EXPECT_NE(list.find("animation\\old.gif"), std::string::npos) << list;
    EXPECT_EQ(list.find("heart.gif"), std::string::npos);
    EXPECT_NE(list.find("file_md5=\"new-a\""), std::string::npos);
}

TEST_F(Merge, WithoutAUserListTheNewListAndMusicAreCopied)
{
    EXPECT_EQ(merged(), kNewList);
    EXPECT_EQ(readText(userFile(L"music\\a.mp3")), "a");
    EXPECT_EQ(readText(userFile(L"animation\\heart.gif")), "heart");
    EXPECT_EQ(readText(userFile(L"animationbroadcast\\fireworks.gif")), "fireworks");
}

TEST_F(Merge, AMissingOrBrokenNewListLeavesTheUserListAsItWas)
{
    const std::string user = std::string("<aurae>\r\n") + kUserMusic
                             + "<animation>\r\n<file file_path=\"animation\\old.gif\"/>\r\n"
                               "</animation>\r\n</aurae>\r\n";
    const char *const broken[] = {"", "<aurae><music><file file_path=\"x\"></aurae>",
                                  "<other><animation/></other>"};
    for (const char *newList : broken) {
        writeFile(userFile(L"auraelist.xml"), user);
        writeFile(newFile(L"auraelist.xml"), newList);
        EXPECT_EQ(merged(), user) << "new list [" << newList << "]";
    }
    DeleteFileW(newFile(L"auraelist.xml").c_str());
    EXPECT_EQ(merged(), user);
}

TEST_F(Merge, ABrokenUserListIsNeitherChangedNorSaved)
{
    const std::string user = "<aurae><music><file file_path=\"music\\a.mp3\"></aurae>";
    writeFile(userFile(L"auraelist.xml"), user);
    EXPECT_EQ(merged(), user);
}

TEST_F(Merge, AUserListThatIsNotPlainUtf8StaysByteForByte)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<aurae>\r\n<music>\r\n";
    const std::string tail = "</music>\r\n<animation>\r\n<file file_path=\"animation\\old.gif\"/>\r\n"
                             "</animation>\r\n</aurae>\r\n";
    const std::string lists[] = {
        // a name saved in GBK ("音乐") by an older client
        head + "<file file_path=\"music\\a.mp3\" name=\"\xD2\xF4\xC0\xD6\"/>\r\n" + tail,
        // a stray byte in an entry the merge does not touch
        head + "<file file_path=\"music\\mine.mp3\" name=\"mi\x80ne\"/>\r\n" + tail,
        // a UTF-8 sequence cut short, and a NUL
        head + "<file file_path=\"music\\b.mp3\" name=\"\xE5\xBF\"/>\r\n" + tail,
        head + "<file file_path=\"music\\b.mp3\" name=\"b\"/>\r\n" + std::string(1, '\0') + tail,
    };
    for (const std::string &user : lists) {
        writeFile(userFile(L"auraelist.xml"), user);
        EXPECT_EQ(merged(), user);
    }
    // The same list in plain UTF-8 is merged.
    writeFile(userFile(L"auraelist.xml"),
              head + "<file file_path=\"music\\a.mp3\" name=\"\xE9\x9F\xB3\xE4\xB9\x90\"/>\r\n" + tail);
    EXPECT_NE(merged().find("file_md5=\"new-a\""), std::string::npos);
}
