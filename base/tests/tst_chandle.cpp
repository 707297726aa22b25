#include "base/chandle.h"
#include "base/processutils.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <utility>
#include <vector>

namespace {

std::vector<HANDLE> g_closed;

struct RecordingCloser
{
    static void close(HANDLE handle) { g_closed.push_back(handle); }
};
using RecordedHandle = CHandleT<RecordingCloser>;

HANDLE fake(UINT_PTR value)
{
    return reinterpret_cast<HANDLE>(value);
}

bool isOpenHandle(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

} // namespace

TEST(CHandle, EmptyValuesAreNeverClosed)
{
    g_closed.clear();
    for (HANDLE empty : {HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
        RecordedHandle handle(empty);
        EXPECT_FALSE(handle.isValid());
        EXPECT_FALSE(handle);
        RecordedHandle moved(std::move(handle));
        EXPECT_FALSE(moved);
        moved.reset();
    }
    EXPECT_TRUE(g_closed.empty());
    RecordedHandle none;
    EXPECT_EQ(none.get(), nullptr);
}

TEST(CHandle, OwnsExactlyOnceAcrossMovesResetAndRelease)
{
    g_closed.clear();
    {
        RecordedHandle first(fake(4));
        RecordedHandle second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), fake(4));
        RecordedHandle third(fake(12));
        third = std::move(second); // closes 12, takes 4
        EXPECT_EQ(g_closed, std::vector<HANDLE>{fake(12)});
        RecordedHandle &alias = third;
        third = std::move(alias); // moving onto itself keeps the handle
        EXPECT_EQ(third.get(), fake(4));
        third.reset(fake(4)); // the same handle again is no change of owner
        EXPECT_EQ(g_closed.size(), 1u);
        EXPECT_EQ(third.release(), fake(4));
        EXPECT_FALSE(third);
        third.reset(fake(20));
    }
    EXPECT_EQ(g_closed, (std::vector<HANDLE>{fake(12), fake(20)}));
}

TEST(CHandle, ClosesKernelObjectsAndSearches)
{
    HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(isOpenHandle(raw));
    {
        const CHandle event(raw);
        EXPECT_TRUE(isOpenHandle(event.get()));
    }
    EXPECT_FALSE(isOpenHandle(raw));

    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    WIN32_FIND_DATAW data = {};
    CFindHandle search(FindFirstFileW(self, &data));
    ASSERT_TRUE(search);
    const HANDLE searchHandle = search.get();
    search.reset();
    SetLastError(0);
    EXPECT_FALSE(FindNextFileW(searchHandle, &data));
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES)) << "the search is gone";

    const CFindHandle missing(FindFirstFileW(L"Z:\\no such folder\\*", &data));
    EXPECT_FALSE(missing) << "INVALID_HANDLE_VALUE is empty";
}

TEST(ProcessImagePath, NamesTheProgramBehindTheHandle)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const CHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId()));
    ASSERT_TRUE(process);
    EXPECT_EQ(CompareStringOrdinal(processImagePath(process.get()).c_str(), -1, self, -1, TRUE),
              CSTR_EQUAL);
    EXPECT_EQ(processImagePath(nullptr), L"");
}
