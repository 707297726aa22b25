#include "setupv2/setup/ui/tavisetupmessages.h"
#include "tests/support/trackedallocations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Long enough that the string keeps its text on the heap too.
const std::wstring kFile = L"特效\\动画\\一个很长的文件名，长到不在字符串里面.gif";

} // namespace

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
}

// Each message that carries payloads frees all of them, and only its own kinds.
TEST(SetupMessages, ReleaseFreesEveryPayloadOfTheMessage)
{
    WPARAM fraction = 0, path = 0;
    LPARAM text = 0;
    {
        TrackAllocations tracking;
        fraction = reinterpret_cast<WPARAM>(newPayload<double>(0.5).release());
        text = reinterpret_cast<LPARAM>(newPayload<std::wstring>(kFile).release());
        path = reinterpret_cast<WPARAM>(newPayload<std::wstring>(kFile).release());
    }
    EXPECT_GE(TrackAllocations::live(), 5) << "the blocks are seen";
    releaseSetupMessage(MSG_DECOMPRESS_PROGRESS, fraction, text);
    EXPECT_GE(TrackAllocations::live(), 2) << "the install path is another message's";
    releaseSetupMessage(MSG_SHOW_MAIN_UI, path, 0);
    EXPECT_EQ(TrackAllocations::live(), 0);
}
