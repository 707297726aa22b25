#include "base/cmd5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string md5Of(const std::string &s)
{
    std::string out;
    md5HexString(s.data(), s.size(), out);
    return out;
}

std::string digestOf(const std::string &s)
{
    CMd5 md5;
    md5.update(s.data(), s.size());
    md5.finalize();
    char hex[33];
    return md5.hexDigest(hex);
}

} // namespace

TEST(Md5, Rfc1321Suite)
{
    const struct {
        const char *input;
        const char *digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(digestOf(c.input), c.digest) << '"' << c.input << '"';
    EXPECT_EQ(md5Of("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5, LengthsAroundTheBlockEnd)
{
    // Digests of n times 'a', computed independently with md5sum.
    const struct {
        size_t n;
        const char *digest;
    } cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {57, "652b906d60af96844ebd21b674f35e93"},
        {63, "b06521f39153d618550606be297466d5"},
        {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},
    };
    for (const auto &c : cases) {
        const std::string input(c.n, 'a');
        EXPECT_EQ(md5Of(input), c.digest) << c.n;
        // Fed in uneven pieces the digest is the same.
        CMd5 md5;
        for (size_t i = 0; i < input.size(); i += 7)
            md5.update(input.data() + i, std::min<size_t>(7, input.size() - i));
        md5.finalize();
        char hex[33];
        EXPECT_STREQ(md5.hexDigest(hex), c.digest) << c.n;
    }
}

TEST(Md5, EmptyInputsAndStates)
{
    std::string out = "stale";
    md5HexString("abc", 0, out);
    EXPECT_EQ(out, "");
    md5HexString(nullptr, 3, out);
    EXPECT_EQ(out, "");

    CMd5 md5;
    md5.update("abc", 3);
    char hex[33] = "x";
    EXPECT_STREQ(md5.hexDigest(hex), "");
    md5.finalize();
    md5.update("more", 4); // ignored once finalized
    md5.finalize();
    EXPECT_STREQ(md5.hexDigest(hex), "900150983cd24fb0d6963f7d28e17f72");
}
