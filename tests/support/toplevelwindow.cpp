#include "tests/support/toplevelwindow.h"

#include "tests/support/polling.h"

namespace {

struct Search
{
    const WindowQuery *query;
    HWND found;
};

std::wstring windowText(HWND window, bool className)
{
    wchar_t text[256] = L"";
    const int length = className ? GetClassNameW(window, text, 256) : GetWindowTextW(window, text, 256);
    return std::wstring(text, length > 0 ? length : 0);
}

bool matches(HWND window, const WindowQuery &query)
{
    if (!IsWindowVisible(window))
        return false;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return (!query.processId || process == query.processId)
           && (query.className.empty() || windowText(window, true) == query.className)
           && (query.title.empty() || windowText(window, false) == query.title)
           && (!query.accept || query.accept(window));
}

BOOL CALLBACK visit(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    if (!matches(window, *search->query))
        return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HWND findTopLevelWindow(const WindowQuery &query)
{
    Search search {&query, nullptr};
    EnumWindows(&visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForTopLevelWindow(const WindowQuery &query, DWORD timeoutMs)
{
    HWND found = nullptr;
    waitUntil([&] { return (found = findTopLevelWindow(query)) != nullptr; }, timeoutMs);
    return found;
}

int processWindowCount()
{
    struct Counter
    {
        DWORD pid;
        int count;
    } counter {GetCurrentProcessId(), 0};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto *c = reinterpret_cast<Counter *>(data);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == c->pid)
                ++c->count;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&counter));
    return counter.count;
}
