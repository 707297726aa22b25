// The progress message's data: whoever ends up with it frees it, on every path.
#include "setupv2/uninstall/taviuninstallmessages.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/movieweventhandler.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/core/mowinevent.h"

#include "trackedallocations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool s_accept = true;
std::wstring s_path;
double s_fraction = -1;

// A receiver that takes the data over, like the progress window.
void receive(MoGraphicsView *, MoEvent *event)
{
    MoWindowEvent *message = static_cast<MoWindowEvent *>(event);
    if (message->message() != MSG_CLEAN_PROGRESS || !s_accept)
        return;
    const TaviCleanProgress data = TaviCleanProgress::take(message->wParam(), message->lParam());
    s_path = *data.path;
    s_fraction = *data.fraction;
    event->setAccepted(true);
}

bool pumpUntil(bool (*done)())
{
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < 20000) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return done();
}

bool post(HWND hwnd, const std::wstring &path, double fraction)
{
    TrackAllocations tracking;
    return TaviCleanProgress::post(hwnd, path, fraction);
}

// Long enough that the string keeps its text on the heap too.
const std::wstring kPath
    = L"C:\\Users\\user\\AppData\\Local\\marlo\\kelotavi\\3.8.0.4\\avcodec-53.dll";

} // namespace

TEST(CleanProgressMessage, DataIsFreedOnEveryPath)
{
    MoApplication application;
    MoGraphicsScene scene;
    MoWindow window;
    window.setMessageDataDeleter(MSG_CLEAN_PROGRESS, &TaviCleanProgress::release);
    MoGraphicsView view(&scene, nullptr, &window);
    MoViewEventHandler *handler = new MoViewEventHandler(&view);
    handler->setEventHook(MoWindowEvent::staticClassInfo(), &receive);
    view.setEventHandler(handler);
    window.show(SW_SHOWNOACTIVATE, MoRect(0, 0, 40, 40));
    const HWND hwnd = window.hwnd();
    ASSERT_NE(hwnd, nullptr) << "an X display is needed";

    // Taken over by the receiver: count 50 of 200 arrives as 0.25 with its path.
    ASSERT_TRUE(post(hwnd, kPath, 50 / 200.0));
    EXPECT_GE(TrackAllocations::live(), 2);
    ASSERT_TRUE(pumpUntil([] { return s_fraction >= 0; }));
    EXPECT_EQ(s_path, kPath);
    EXPECT_EQ(s_fraction, 0.25);
    EXPECT_EQ(TrackAllocations::live(), 0) << "the receiver frees what it took";

    // Left by every receiver.
    s_accept = false;
    ASSERT_TRUE(post(hwnd, kPath, 0.5));
    EXPECT_TRUE(pumpUntil([] { return TrackAllocations::live() == 0; })) << "not handled";

    // Still queued when the window goes.
    ASSERT_TRUE(post(hwnd, kPath, 0.75));
    ASSERT_TRUE(post(hwnd, kPath, 1.5));
    EXPECT_GE(TrackAllocations::live(), 4);
    window.destroy();
    EXPECT_EQ(TrackAllocations::live(), 0) << "dropped with the window";

    // Posted after the window is gone, or before it has a native window.
    EXPECT_FALSE(post(hwnd, kPath, 0.25));
    EXPECT_FALSE(post(nullptr, kPath, 0.25));
    EXPECT_EQ(TrackAllocations::live(), 0);
}
