#include "platform/cf/digest.h"
#include "platform/security/keyed_digest.h"

#include <gtest/gtest.h>

namespace {

// Published test vectors of PBKDF2-HMAC-SHA256 (RFC 7914, section 11).
TEST(KeyDerivation, PBKDF2MatchesThePublishedVectors)
{
    EXPECT_EQ(HexText(PBKDF2SHA256("passwd", "salt", 1, 64)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(HexText(PBKDF2SHA256("Password", "NaCl", 80000, 64)),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
              "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    EXPECT_EQ(PBKDF2SHA256("passwd", "salt", 1, 10), PBKDF2SHA256("passwd", "salt", 1, 64).substr(0, 10));
}

// Published test vectors of HMAC-SHA256 (RFC 4231, cases 1, 2 and 6: a key longer than a block), and
// the empty key; twice round, so that each key follows another.
TEST(MessageAuthentication, HMACMatchesThePublishedVectors)
{
    const struct {
        std::string key, message, mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& test : cases)
            EXPECT_EQ(HexText(HMACSHA256(test.key, test.message)), test.mac) << test.message;
}

TEST(SecureRandom, GivesTheCountAskedForAndDiffersEachTime)
{
    for (const std::size_t count : {0u, 1u, 5u, 12u, 33u})
        EXPECT_EQ(SecureRandomBytes(count).size(), count);
    EXPECT_NE(SecureRandomBytes(12), SecureRandomBytes(12));
}

}  // namespace
