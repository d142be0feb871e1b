// The program's string cipher: round trips under a key, the header and text form, and plain input
// passed through unchanged.
#include "core/text/string_cipher.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringCipherTest, EnciphersBehindTheHeaderAndDeciphersBack)
{
    const std::string enciphered = STR__encrypt("<ostrell>secret</ostrell>", kSTR__fixed_key);
    ASSERT_EQ(enciphered.size(), std::string("<ostrell>secret</ostrell>").size() + 3);
    EXPECT_EQ(enciphered.substr(0, 2), "\x01\x11");
    EXPECT_EQ(enciphered.find('\0'), std::string::npos);
    EXPECT_EQ(STR__decrypt(enciphered, kSTR__fixed_key), "<ostrell>secret</ostrell>");
    EXPECT_EQ(STR__encrypt("", "key"), std::string("\x01\x11\x01", 3));
    // Every byte value survives, also those where key + byte wraps to 0.
    std::string all;
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    EXPECT_EQ(STR__decrypt(STR__encrypt(all, "qx5870k2w"), "qx5870k2w"), all);
}

TEST(StringCipherTest, PlainOrDamagedInputPassesUnchanged)
{
    EXPECT_EQ(STR__decrypt("<ostrell/>", kSTR__fixed_key), "<ostrell/>");
    std::string damaged = STR__encrypt("abc", kSTR__fixed_key);
    damaged[2] = static_cast<char>(damaged[2] + 1);
    EXPECT_EQ(STR__decrypt(damaged, kSTR__fixed_key), damaged);
    EXPECT_EQ(STR__decrypt("", kSTR__fixed_key), "");
}

TEST(StringCipherTest, TextFormUsesSixteenCharactersAndRoundTrips)
{
    const std::string digest = "5ebe2294ecd0e0f08eab7690d2a6ee69";
    const std::string textForm = STR__CFencrypt(digest);
    EXPECT_EQ(textForm.substr(0, 4), "A@AA");
    EXPECT_EQ(textForm.size(), (digest.size() + 3) * 2);
    EXPECT_EQ(textForm.find_first_not_of("@ABCDEFGHIJKLMNO"), std::string::npos);
    EXPECT_EQ(STR__CFdecrypt(textForm), digest);
}

TEST(StringCipherTest, ChecksumAndTextFormBytes)
{
    EXPECT_EQ(STR__check_sum("abc"), 0x26);
    EXPECT_EQ(STR__check_sum(""), 0);
    EXPECT_EQ(STR__check_sum(std::string(3, '\xFF')), 0xFD);
    EXPECT_EQ(convert_CFString_bytes("A@AA"), "\x01\x11");
    EXPECT_EQ(convert_bytes_CFString(std::string("\x01\x11\x01", 3)), "A@AAA@");
    EXPECT_EQ(STR__CFencrypt(""), "A@AAA@");
}
