#include "toolkit/core/mocursor.h"
#include "toolkit/core/mocursormanager.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

HCURSOR standard(LPCWSTR id)
{
    return static_cast<HCURSOR>(
        LoadImageW(nullptr, id, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

// Counts this program's calls of user32's SetCursor by redirecting its import entry
// (the toolkit is linked in statically, so its calls go through this program's imports).
class SetCursorCounter
{
public:
    SetCursorCounter() { m_entry = findImport("user32.dll", "SetCursor"); }
    ~SetCursorCounter() { redirect(s_original); }

    bool install()
    {
        if (!m_entry)
            return false;
        s_original = reinterpret_cast<SetCursorFn>(*m_entry);
        s_calls = 0;
        redirect(&counting);
        return true;
    }
    static int calls() { return s_calls; }

private:
    using SetCursorFn = HCURSOR(WINAPI *)(HCURSOR);

    static HCURSOR WINAPI counting(HCURSOR cursor)
    {
        ++s_calls;
        return s_original(cursor);
    }

    void redirect(SetCursorFn fn)
    {
        if (!m_entry || !fn)
            return;
        DWORD old = 0;
        VirtualProtect(m_entry, sizeof(*m_entry), PAGE_READWRITE, &old);
        *m_entry = reinterpret_cast<ULONG_PTR>(fn);
        VirtualProtect(m_entry, sizeof(*m_entry), old, &old);
    }

    static ULONG_PTR *findImport(const char *dll, const char *function)
    {
        auto *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
        auto *dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
        auto *nt = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY &dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto *desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + dir.VirtualAddress); desc->Name; ++desc) {
            if (lstrcmpiA(reinterpret_cast<char *>(base + desc->Name), dll) != 0)
                continue;
            auto *names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + desc->OriginalFirstThunk);
            auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + desc->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                auto *byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
                if (lstrcmpA(reinterpret_cast<char *>(byName->Name), function) == 0)
                    return reinterpret_cast<ULONG_PTR *>(&slots->u1.Function);
            }
        }
        return nullptr;
    }

    ULONG_PTR *m_entry = nullptr;
    static SetCursorFn s_original;
    static int s_calls;
};

SetCursorCounter::SetCursorFn SetCursorCounter::s_original = nullptr;
int SetCursorCounter::s_calls = 0;

TEST(Cursor, ShapesMapToTheSystemCursors)
{
    const struct
    {
        MoCursorShape shape;
        LPCWSTR id;
    } cases[] = {{0, IDC_ARROW},   {3, IDC_WAIT},        {4, IDC_IBEAM},  {5, IDC_SIZENS},
                 {6, IDC_SIZEWE},  {7, IDC_SIZENESW},    {8, IDC_SIZENWSE}, {9, IDC_SIZEALL},
                 {12, IDC_ARROW},  {13, IDC_HAND},       {14, IDC_NO},    {16, IDC_APPSTARTING},
                 {99, IDC_ARROW},  {-1, IDC_ARROW}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(systemCursorForShape(c.shape), standard(c.id));
    }
    MoCursorManager *manager = MoCursorManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->dataForShape(24), nullptr);
    EXPECT_EQ(manager->dataForShape(25), nullptr);
    EXPECT_EQ(MoCursor(24).data(), nullptr);
}

// The toolkit shows a shape once; when something else changed the cursor, setting the
// same shape shows it again.
TEST(Cursor, SetShowsTheShapeAndNoticesChangesBehindItsBack)
{
    MoCursorManager *manager = MoCursorManager::instance();
    setCursorShape(13);
    EXPECT_EQ(GetCursor(), standard(IDC_HAND));
    EXPECT_EQ(manager->current()->shape(), 13);
    setCursorShape(13);
    EXPECT_EQ(GetCursor(), standard(IDC_HAND));
    SetCursor(standard(IDC_WAIT));
    setCursorShape(13);
    EXPECT_EQ(GetCursor(), standard(IDC_HAND));

    // No cursor: nothing current, the screen keeps what it shows.
    setCursorShape(24);
    EXPECT_EQ(manager->current(), nullptr);
    EXPECT_EQ(GetCursor(), standard(IDC_HAND));
    setCursorShape(0);
    EXPECT_EQ(GetCursor(), standard(IDC_ARROW));
}

TEST(Cursor, TheSameShapeTwiceSetsTheCursorOnce)
{
    setCursorShape(0);
    SetCursorCounter counter;
    ASSERT_TRUE(counter.install());
    setCursorShape(13);
    setCursorShape(13);
    EXPECT_EQ(SetCursorCounter::calls(), 1);
    EXPECT_EQ(GetCursor(), standard(IDC_HAND));
}

TEST(Cursor, PushedCursorsComeBackInReverseOrder)
{
    MoCursorManager *manager = MoCursorManager::instance();
    setCursorShape(0);
    popCursor(); // empty stack: nothing happens
    EXPECT_EQ(manager->current()->shape(), 0);

    pushCursor();
    setCursorShape(13);
    pushCursor();
    setCursorShape(4);
    EXPECT_EQ(GetCursor(), standard(IDC_IBEAM));
    EXPECT_EQ(manager->savedCount(), 2);
    popCursor();
    EXPECT_EQ(GetCursor(), standard(IDC_HAND));
    popCursor();
    EXPECT_EQ(GetCursor(), standard(IDC_ARROW));
    EXPECT_EQ(manager->current()->shape(), 0);
    EXPECT_EQ(manager->savedCount(), 0);
}

// The cache keeps a shape's record after its last cursor is gone and hands it out again;
// references balance.
TEST(Cursor, RecordsStayCachedAndCountsBalance)
{
    MoCursorManager *manager = MoCursorManager::instance();
    MoCursorData *data = nullptr;
    int cached = 0;
    {
        MoCursor cursor(15);
        data = cursor.data();
        ASSERT_NE(data, nullptr);
        cached = data->count() - 1;
        MoCursor second(15);
        EXPECT_EQ(second.data(), data);
        EXPECT_EQ(data->count(), cached + 2);
    }
    EXPECT_EQ(data->count(), cached);
    EXPECT_EQ(manager->dataForShape(15), data);
    EXPECT_EQ(MoCursor(15).data(), data);
    EXPECT_EQ(data->count(), cached);
}

} // namespace
