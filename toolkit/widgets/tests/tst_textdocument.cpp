#include "toolkit/widgets/modocumentvalidater.h"
#include "toolkit/widgets/monumwidthdocvalidater.h"
#include "toolkit/widgets/motextdocument.h"

#include "toolkit/core/moclassregistry.h"

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

namespace {

std::wstring text(const MoTextDocument &document)
{
    return document.toPlainText().toStdWString();
}

// Answers from a script and records every question, to check who was asked and in which order.
class ScriptedListener : public MoDocumentValidater
{
public:
    ScriptedListener(MoTextDocument *document, std::vector<std::string> *log, std::string name,
                     int operations, int phases)
        : MoDocumentValidater(document), m_log(log), m_name(std::move(name))
    {
        setEnabled(true);
        setOperation(Insert, (operations & Insert) != 0);
        setOperation(Remove, (operations & Remove) != 0);
        setPhase(Before, (phases & Before) != 0);
        setPhase(After, (phases & After) != 0);
    }
    bool validateInsert(MoChar c, int position) override
    {
        m_log->push_back(m_name + " +" + char(c.unicode()) + std::to_string(position));
        return refuse != c.unicode();
    }
    bool validateRemove(MoChar c, int position) override
    {
        m_log->push_back(m_name + " -" + char(c.unicode()) + std::to_string(position));
        return !refuseRemovals;
    }

    uint16_t refuse = 0;
    bool refuseRemovals = false;

private:
    std::vector<std::string> *m_log;
    std::string m_name;
};

TEST(TextDocument, InsertAndRemovePositions)
{
    MoTextDocument document;
    EXPECT_EQ(document.length(), 0);
    EXPECT_TRUE(document.insertChar(MoChar('b'), -1));
    EXPECT_TRUE(document.insertChar(MoChar('c'), -1));
    EXPECT_TRUE(document.insertChar(MoChar('a'), 0));
    EXPECT_EQ(text(document), L"abc");
    EXPECT_FALSE(document.insertChar(MoChar('x'), 4));
    EXPECT_FALSE(document.insertChar(MoChar('x'), -2));
    EXPECT_TRUE(document.removeChar(1));
    EXPECT_EQ(text(document), L"ac");
    EXPECT_FALSE(document.removeChar(2));
    EXPECT_FALSE(document.removeChar(-1));
    EXPECT_EQ(document.insertText(MoString(L"XY"), 1), 2);
    EXPECT_EQ(text(document), L"aXYc");
    EXPECT_EQ(document.insertText(MoString(L"!"), -1), 1);
    EXPECT_EQ(text(document), L"aXYc!");
    // One run, whatever happens to the text.
    EXPECT_EQ(document.charRunCount(), 1);
    EXPECT_EQ(document.runIndexAt(3), 0);
    EXPECT_NE(document.textFormat(0), nullptr);
    EXPECT_EQ(document.textFormat(1), nullptr);
}

TEST(TextDocument, GrowsToOnePastTheMaximumThenRefusesWithoutAsking)
{
    MoTextDocument document;
    std::vector<std::string> log;
    for (int i = 0; i < document.maximumLength(); ++i)
        document.insertChar(MoChar('a'), -1);
    document.addListener(new ScriptedListener(&document, &log, "L", 1, 1));
    EXPECT_TRUE(document.insertChar(MoChar('b'), -1));
    EXPECT_EQ(document.length(), 65537);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(document.insertChar(MoChar('c'), -1));
    EXPECT_EQ(document.length(), 65537);
    EXPECT_EQ(log.size(), 1u);
}

// Who is asked, in which order, and what a refusal before or after the change leaves.
TEST(TextDocument, ListenerProtocol)
{
    MoTextDocument document;
    std::vector<std::string> log;
    auto *before = new ScriptedListener(&document, &log, "B", 3, 1);
    auto *after = new ScriptedListener(&document, &log, "A", 3, 2);
    auto *disabled = new ScriptedListener(&document, &log, "D", 3, 3);
    auto *removalsOnly = new ScriptedListener(&document, &log, "R", 2, 3);
    disabled->setEnabled(false);
    for (MoDocumentValidater *listener : {static_cast<MoDocumentValidater *>(before),
                                          static_cast<MoDocumentValidater *>(after),
                                          static_cast<MoDocumentValidater *>(disabled),
                                          static_cast<MoDocumentValidater *>(removalsOnly)})
        EXPECT_TRUE(document.addListener(listener));

    EXPECT_TRUE(document.insertChar(MoChar('a'), -1));
    EXPECT_EQ(log, (std::vector<std::string>{"B +a0", "A +a0"}));

    // Refused before: nothing changes and later listeners are not asked.
    log.clear();
    before->refuse = 'x';
    EXPECT_EQ(document.insertText(MoString(L"bxc"), 1), 2);
    EXPECT_EQ(text(document), L"abc");
    EXPECT_EQ(log, (std::vector<std::string>{"B +b1", "A +b1", "B +x2", "B +c2", "A +c2"}));

    // Refused after: the character stays, the call says false.
    log.clear();
    after->refuse = 'z';
    EXPECT_FALSE(document.insertChar(MoChar('z'), -1));
    EXPECT_EQ(text(document), L"abcz");

    log.clear();
    EXPECT_TRUE(document.removeChar(0));
    EXPECT_EQ(log, (std::vector<std::string>{"B -a0", "R -a0", "A -a0", "R -a0"}));
    EXPECT_EQ(text(document), L"bcz");

    log.clear();
    removalsOnly->refuseRemovals = true;
    EXPECT_FALSE(document.removeChar(0));
    EXPECT_EQ(text(document), L"bcz");
    EXPECT_EQ(log, (std::vector<std::string>{"B -b0", "R -b0"}));
}

TEST(TextDocument, ClearEmptiesEvenWhenEveryRemovalIsRefused)
{
    MoTextDocument document;
    std::vector<std::string> log;
    auto *listener = new ScriptedListener(&document, &log, "L", 2, 1);
    listener->refuseRemovals = true;
    document.addListener(listener);
    document.appendText(MoString(L"abc"));
    document.cursor().setPosition(2);
    document.anchor().setPosition(3);
    document.clear();
    EXPECT_EQ(document.length(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"L -c2", "L -b1", "L -a0"}));
    EXPECT_EQ(document.cursor().position(), 0);
    EXPECT_EQ(document.anchor().position(), 0);
    EXPECT_EQ(document.charRunCount(), 1);
}

TEST(WidthValidater, CountsWideCharactersTwice)
{
    MoTextDocument document;
    auto *width = new MoNumWidthDocValidater(&document, 4);
    document.addListener(width);
    EXPECT_EQ(document.appendText(MoString(L"ab")), 2);
    EXPECT_EQ(width->total(), 2);
    EXPECT_TRUE(document.insertChar(MoChar(0x4E2D), -1));
    EXPECT_EQ(width->total(), 4);
    EXPECT_FALSE(document.insertChar(MoChar('c'), -1));
    EXPECT_EQ(width->total(), 4);
    EXPECT_TRUE(document.removeChar(2));
    EXPECT_EQ(width->total(), 2);
    EXPECT_TRUE(width->recount());
    EXPECT_EQ(width->total(), 2);

    MoTextDocument narrow;
    auto *three = new MoNumWidthDocValidater(&narrow, 3);
    narrow.addListener(three);
    narrow.appendText(MoString(L"ab"));
    EXPECT_FALSE(narrow.insertChar(MoChar(0x100), -1));
    EXPECT_TRUE(narrow.insertChar(MoChar('c'), -1));
    EXPECT_EQ(MoNumWidthDocValidater::charWidth(MoChar(255)), 1);
    EXPECT_EQ(MoNumWidthDocValidater::charWidth(MoChar(256)), 2);
}

TEST(DocumentValidater, BaseDefaults)
{
    MoDocumentValidater listener;
    EXPECT_FALSE(listener.isEnabled());
    EXPECT_FALSE(listener.hasOperation(MoDocumentValidater::Insert));
    EXPECT_TRUE(listener.hasPhase(MoDocumentValidater::Before));
    EXPECT_FALSE(listener.hasPhase(MoDocumentValidater::After));
    EXPECT_FALSE(listener.recount());
    EXPECT_TRUE(listener.validateInsert(MoChar('a'), 0));
    listener.setPhase(MoDocumentValidater::Before, false);
    EXPECT_FALSE(listener.hasPhase(MoDocumentValidater::Before));
}

struct CursorCase
{
    const wchar_t *text;
    int from;
    void (*move)(MoTextCursor &);
    int expected;
};

TEST(TextCursor, Moves)
{
    const CursorCase cases[] = {
        {L"abc def", 7, [](MoTextCursor &c) { c.wordLeft(1); }, 4},
        {L"abc def", 4, [](MoTextCursor &c) { c.wordLeft(1); }, 0},
        {L"abc def", 7, [](MoTextCursor &c) { c.wordLeft(2); }, 0},
        {L"abc def", 0, [](MoTextCursor &c) { c.wordRight(1); }, 4},
        {L"abc  def", 3, [](MoTextCursor &c) { c.wordRight(1); }, 8},
        {L"abc  def", 8, [](MoTextCursor &c) { c.wordLeft(1); }, 5},
        {L"a\tb\nc", 5, [](MoTextCursor &c) { c.wordLeft(1); }, 4},
        {L"ab\ncde", 5, [](MoTextCursor &c) { c.moveUp(); }, 2},
        {L"ab\ncde", 1, [](MoTextCursor &c) { c.moveDown(); }, 5},
        {L"ab\n\ncd", 4, [](MoTextCursor &c) { c.moveUp(); }, 0},
        {L"ab\r\ncd", 5, [](MoTextCursor &c) { c.moveUp(); }, 1},
        {L"ab\ncde", 4, [](MoTextCursor &c) { c.moveToLineStart(); }, 3},
        {L"ab\ncde", 3, [](MoTextCursor &c) { c.moveToLineStart(); }, 3},
        {L"ab\ncde", 0, [](MoTextCursor &c) { c.moveToLineEnd(); }, 2},
        {L"ab\ncde", 4, [](MoTextCursor &c) { c.moveToLineEnd(); }, 6},
        {L"ab", 2, [](MoTextCursor &c) { c.moveLeft(5); }, 0},
        {L"ab", 1, [](MoTextCursor &c) { c.moveRight(5); }, 2},
        {L"ab", 1, [](MoTextCursor &c) { c.moveToEnd(); }, 2},
        {L"ab", 1, [](MoTextCursor &c) { c.moveToStart(); }, 0},
        {L"ab", 1, [](MoTextCursor &c) { c.setPosition(9); }, 2},
        {L"", 0, [](MoTextCursor &c) { c.moveUp(); }, 0},
        {L"", 0, [](MoTextCursor &c) { c.wordRight(3); }, 0},
        // Counts near the int range neither wrap around nor walk step by step.
        {L"ab", 1, [](MoTextCursor &c) { c.moveRight(INT_MAX); }, 2},
        {L"ab", 1, [](MoTextCursor &c) { c.moveLeft(INT_MAX); }, 0},
        {L"ab", 1, [](MoTextCursor &c) { c.moveLeft(INT_MIN); }, 2},
        {L"ab", 1, [](MoTextCursor &c) { c.moveRight(INT_MIN); }, 0},
        {L"a b c", 1, [](MoTextCursor &c) { c.wordRight(INT_MAX); }, 5},
        {L"a b c", 4, [](MoTextCursor &c) { c.wordLeft(INT_MAX); }, 0},
    };
    for (const CursorCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " in \"" << MoString(c.text).toUtf8().constData() << "\"");
        MoTextDocument document;
        document.appendText(MoString(c.text));
        MoTextCursor &cursor = document.cursor();
        cursor.setPosition(c.from);
        ASSERT_EQ(cursor.position(), c.from);
        c.move(cursor);
        EXPECT_EQ(cursor.position(), c.expected);
    }
}

TEST(TextCursor, WithoutDocumentStaysAtZero)
{
    MoTextCursor cursor;
    cursor.setPosition(3);
    cursor.moveDown();
    cursor.wordLeft(1);
    EXPECT_EQ(cursor.position(), 0);
}

TEST(TextClasses, RecordsRegisterUnderTheirNames)
{
    EXPECT_TRUE(MoTextDocument::registerClass());
    EXPECT_TRUE(MoTextCursor::registerClass());
    EXPECT_TRUE(MoNumWidthDocValidater::registerClass());
    const MoClassInfo *info = MoClassRegistry::instance()->findByName(MoString(L"MoNumWidthDocValidater"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info, MoNumWidthDocValidater::staticClassInfo());
    EXPECT_TRUE(MoNumWidthDocValidater::staticClassInfo()->inherits(MoDocumentValidater::staticClassInfo()));
}

} // namespace
