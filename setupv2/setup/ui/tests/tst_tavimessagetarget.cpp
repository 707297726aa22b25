#include "setupv2/setup/ui/tavimessagetarget.h"
#include "setupv2/setup/ui/tavisetupmessages.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// A payload that counts its live instances, so that every path can show it freed them.
struct Counted
{
    Counted() { ++live; }
    ~Counted() { --live; }
    static std::atomic<int> live;
};
std::atomic<int> Counted::live {0};

const UINT kCountedMessage = MSG_DECOMPRESS_PROGRESS;

void releaseCounted(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kCountedMessage) {
        takePayload<Counted>(wParam);
        takePayload<Counted>(static_cast<UINT_PTR>(lParam));
    }
}

// What a window does with the message: takes both payloads.
int receiveAll(HWND window)
{
    int received = 0;
    MSG msg;
    while (PeekMessageW(&msg, window, kFirstSetupMessage, kLastSetupMessage, PM_REMOVE)) {
        releaseCounted(msg.message, msg.wParam, msg.lParam);
        ++received;
    }
    return received;
}

class MessageTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Counted::live = 0;
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
        EXPECT_EQ(Counted::live, 0);
    }

    bool postCounted() { return target.post(kCountedMessage, newPayload<Counted>(), newPayload<Counted>()); }

    HWND window = nullptr;
    TaviMessageTarget target {&releaseCounted};
};

} // namespace

TEST_F(MessageTargetTest, PayloadsAreFreedOnEveryPath)
{
    // Received: the window takes them.
    target.attach(window);
    ASSERT_TRUE(postCounted());
    EXPECT_EQ(Counted::live, 2);
    EXPECT_EQ(receiveAll(window), 1);
    EXPECT_EQ(Counted::live, 0);

    // Queued when the window goes away: discarded with their payloads.
    ASSERT_TRUE(postCounted());
    ASSERT_TRUE(postCounted());
    EXPECT_EQ(target.retire(), 2);
    EXPECT_EQ(Counted::live, 0);

    // After that nothing reaches the window.
    EXPECT_FALSE(postCounted());
    EXPECT_FALSE(target.post(MSG_DECOMPRESS_FINISH));
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(receiveAll(window), 0);

    // A window destroyed behind the target's back: the post fails and frees.
    target.attach(window);
    DestroyWindow(window);
    window = nullptr;
    EXPECT_FALSE(postCounted());
    EXPECT_EQ(Counted::live, 0);
}

TEST_F(MessageTargetTest, RetiringKeepsAPendingQuitRequest)
{
    target.attach(window);
    ASSERT_TRUE(postCounted());
    PostQuitMessage(7);
    ASSERT_TRUE(postCounted());
    target.retire();
    EXPECT_EQ(Counted::live, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(MessageTargetTest, WorkerPostingWhileTheWindowRetiresLeaksNothing)
{
    target.attach(window);
    std::atomic<int> posted {0};
    std::atomic<bool> stopped {false};
    std::thread worker([&] {
        while (postCounted())
            ++posted;
        stopped = true;
    });
    // Let some arrive, receive them, then retire while the worker still posts (a full
    // queue stops it early, which is the failed-post path).
    while (posted < 200 && !stopped)
        Sleep(0);
    receiveAll(window);
    target.retire();
    worker.join();
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(receiveAll(window), 0);
}

TEST(SetupMessages, IdsAndPayloadKinds)
{
    EXPECT_EQ(MSG_SETUP_INVALID, 1125u);
    EXPECT_EQ(MSG_SHOW_MAIN_UI, 1128u);
    EXPECT_EQ(MSG_DECOMPRESS_PROGRESS, 1131u);
    EXPECT_EQ(MSG_QUIT_SETUP, 1135u);
    EXPECT_EQ(MSG_AX_USIMG, 1136u);
    // Releasing a message without payloads touches nothing, whatever its parameters hold.
    releaseSetupMessage(MSG_QUIT_SETUP, 3, 0);
    releaseSetupMessage(MSG_SHOW_MAIN_UI, 0, 0);
    releaseSetupMessage(MSG_DECOMPRESS_PROGRESS, reinterpret_cast<WPARAM>(new double(0.5)),
                        reinterpret_cast<LPARAM>(new std::wstring(L"文件.txt")));
}
