#include "toolkit/atl/cappmodule.h"
#include "toolkit/atl/cwindowimpl.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/modeferreddeleter.h"
#include "toolkit/core/motimerservicewindow.h"

#include <gtest/gtest.h>

namespace {

// Stands in for a top-level MoWindow: joins the application's set while its native
// window lives.
class TopLevel : public CWindowImpl
{
public:
    explicit TopLevel(MoApplication &app) : m_app(app)
    {
        Create(L"KtAppTestWindow", nullptr, nullptr, nullptr, WS_POPUP, WS_EX_TOOLWINDOW);
        m_app.addTopLevelWindow(key());
    }
    bool processWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT &result, DWORD) override
    {
        if (message == WM_DESTROY) {
            m_app.removeTopLevelWindow(key());
            result = 1;
            return true;
        }
        return false;
    }
    MoWindow *key() { return reinterpret_cast<MoWindow *>(this); }

private:
    MoApplication &m_app;
};

bool threadMessageWaiting(UINT message)
{
    MSG msg;
    return PeekMessageW(&msg, nullptr, message, message, PM_NOREMOVE) != 0;
}

void dropQueuedMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

} // namespace

TEST(MoApplication, InstanceAndStartedServices)
{
    EXPECT_EQ(MoApplication::instance(), nullptr);
    {
        MoApplication app;
        EXPECT_EQ(MoApplication::instance(), &app);
        EXPECT_EQ(appModule().mainThreadId(), GetCurrentThreadId());
        EXPECT_NE(MoDeferredDeleter::instance(), nullptr);
        // The deleter's start-up timer made the service window on this thread.
        EXPECT_NE(MoTimerServiceWindow::instance()->hwnd(), nullptr);
        EXPECT_EQ(app.classInfo()->name(), MoString(L"MoApplication"));
        EXPECT_EQ(app.classInfo()->parent(), MoRttiObject::staticClassInfo());
    }
    EXPECT_EQ(MoApplication::instance(), nullptr);
    dropQueuedMessages();
}

TEST(MoApplication, ExecWithoutWindowsReturnsAPendingQuitCodeAtOnce)
{
    MoApplication app;
    dropQueuedMessages();
    PostThreadMessageW(GetCurrentThreadId(), WM_USER + 5, 0, 0);
    PostQuitMessage(-3);
    EXPECT_EQ(app.exec(), -3);
    EXPECT_TRUE(threadMessageWaiting(WM_USER + 5)); // nothing else was taken
    EXPECT_EQ(app.exec(), 0);
    dropQueuedMessages();
}

TEST(MoApplication, ClosingTheLastWindowEndsTheLoopWithZero)
{
    MoApplication app;
    TopLevel first(app);
    TopLevel second(app);
    ASSERT_EQ(app.topLevelWindows().size(), 2);
    app.addTopLevelWindow(first.key());
    EXPECT_EQ(app.topLevelWindows().size(), 2);
    PostMessageW(first.m_hWnd, WM_CLOSE, 0, 0);
    PostMessageW(second.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(app.exec(), 0);
    EXPECT_TRUE(app.topLevelWindows().isEmpty());
    EXPECT_EQ(appModule().GetMessageLoop(), nullptr);
}

TEST(MoApplication, LastQuitRequestWins)
{
    struct Case {
        int first;
        int second;
        int expected;
    };
    for (const Case &c : {Case{5, 0, 0}, Case{0, 7, 7}}) {
        MoApplication app;
        TopLevel window(app);
        PostQuitMessage(c.first);
        PostQuitMessage(c.second);
        EXPECT_EQ(app.exec(), c.expected);
        window.DestroyWindow();
        dropQueuedMessages();
    }
}

TEST(MoApplication, RemovingAnUnknownWindowFromAnEmptySetStillQuits)
{
    MoApplication app;
    dropQueuedMessages();
    int other = 0;
    app.removeTopLevelWindow(reinterpret_cast<MoWindow *>(&other));
    EXPECT_EQ(app.exec(), 0);
    PostQuitMessage(4);
    app.removeTopLevelWindow(reinterpret_cast<MoWindow *>(&other));
    EXPECT_EQ(app.exec(), 0); // the later request with 0 replaced 4
}

TEST(MoApplication, DestructionRunsPendingDeferredDeletes)
{
    int deaths = 0;
    class Doomed : public MoRttiObject
    {
    public:
        explicit Doomed(int *deaths) : m_deaths(deaths) {}
        ~Doomed() override { ++*m_deaths; }

    private:
        int *m_deaths;
    };
    {
        MoApplication app;
        (new Doomed(&deaths))->deleteLater();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
    dropQueuedMessages();
}
