#include "setupv2/setup/ui/tavisetupmessages.h"

#include <gtest/gtest.h>

#include <string>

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
