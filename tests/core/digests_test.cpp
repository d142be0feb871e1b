// The keyed data cipher (the same bytes as the string cipher, zero bytes kept), its letter form,
// the published digests and the parts of a discovery service name.
#include "core/digests.h"

#include "core/text/string_cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Digests : public testing::Test {
protected:
    static CFDataRef data(const std::vector<UInt8>& bytes)
    {
        return static_cast<CFDataRef>(CFAutorelease(CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()))));
    }
    static std::vector<UInt8> bytes(CFDataRef data)
    {
        return {CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data)};
    }
    static CFStringRef text(const char* utf8) { return static_cast<CFStringRef>(CFAutorelease(CFStringCreateWithUTF8(utf8))); }

    NSAutoreleasePool pool_;
};

TEST_F(Digests, TheCipherRoundTripsEveryByteAndMatchesTheStringCipher)
{
    EXPECT_EQ(check_sum(data({0xFF, 0x02})), 0x01);
    EXPECT_EQ(bytes(encrypt_using_key(data({0x00}), CFSTR("k"))), (std::vector<UInt8>{0x01, 0x11, 0x01, 0x00}));

    // 'q' (0x71) + 0x8F = 256: the key byte with its halves exchanged; the zero byte stays zero and
    // moves the key on, so 'A' meets the key's third byte.
    const std::vector<UInt8> plain{0x8F, 0x00, 'A', 'z', 0xFF};
    CFDataRef enciphered = encrypt_using_key(data(plain), CFSTR("qx5870k2w"));
    const std::vector<UInt8> cipher = bytes(enciphered);
    ASSERT_EQ(cipher.size(), plain.size() + 3);
    EXPECT_EQ(cipher[3], 0x17);
    EXPECT_EQ(cipher[4], 0x00);
    const std::string viaStrings = STR__encrypt(std::string(plain.begin(), plain.end()), "qx5870k2w");
    EXPECT_EQ(std::string(cipher.begin(), cipher.end()), viaStrings) << "one transformation for both forms";
    EXPECT_EQ(bytes(decrypt_using_key(enciphered, CFSTR("qx5870k2w"))), plain);

    CFDataRef damaged = data({0x01, 0x11, 0x05, 0x42});
    EXPECT_EQ(decrypt_using_key(damaged, CFSTR("k")), damaged) << "a wrong check byte leaves the data";
    CFDataRef plainText = data({'h', 'i'});
    EXPECT_EQ(decrypt_using_key(plainText, CFSTR("k")), plainText);
    EXPECT_TRUE(bytes(decrypt_using_key(data({0x01, 0x11, 0x01}), CFSTR("k"))).empty());
    EXPECT_EQ(encrypt_using_key(plainText, nullptr), plainText);
}

TEST_F(Digests, LetterHexadecimalAndDigestForms)
{
    EXPECT_EQ(CFStringToUTF8(convert_ascii(data({0x24}))), "DB");
    EXPECT_EQ(CFStringToUTF8(convert_ascii(data({0x00}))), "@@");
    EXPECT_EQ(convert_ascii(data({})), nullptr);
    EXPECT_EQ(CFStringToUTF8(HexString(data({0x0A, 0xFF}))), "0aff");
    EXPECT_EQ(CFStringToUTF8(q_encrypt_simple(CFSTR("ab"))).size(), 2u * (2 + 3));
    EXPECT_EQ(STR__CFdecrypt(CFStringToUTF8(q_encrypt_simple(CFSTR("password")))), "password");

    struct Case {
        const char* name;
        CFStringRef digest;
        const char* hex;
    };
    const Case cases[] = {
        {"MD5", MD5(CFSTR("abc")), "900150983cd24fb0d6963f7d28e17f72"},
        {"MD5 text", q_encrypt_using_MD5(CFSTR("abc")), "900150983cd24fb0d6963f7d28e17f72"},
        {"SHA-1", SHA1(CFSTR("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"SHA-256", SHA256(CFSTR("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"salted", MD5(addSalt(CFSTR("a"), CFSTR("bc"))), "900150983cd24fb0d6963f7d28e17f72"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFStringToUTF8(c.digest), c.hex) << c.name;
    EXPECT_EQ(CFDataGetLength(SHA256(data({'a', 'b', 'c'}))), 32);
    EXPECT_EQ(CFStringToUTF8(HexString(SHA1(data({'a', 'b', 'c'})))), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_F(Digests, TheFieldsOfADiscoveryName)
{
    const std::string body = std::string("Hall PC") + kBONJ_name_separator + "a1b2c3d4e5f6" + "009098";
    const std::string sum = CFStringToUTF8(q_encrypt_using_MD5(text(body.c_str()))).substr(0, 2);
    CFStringRef name = text((body + sum).c_str());
    EXPECT_EQ(CFStringToUTF8(q_BONJ_get_machine_name(name)), "Hall PC");
    EXPECT_EQ(CFStringToUTF8(q_BONJ_get_MAC_address(name)), "a1b2c3d4e5f6");
    EXPECT_EQ(q_BONJ_get_port(name), 9098);
    EXPECT_TRUE(q_BONJ_valid_checksum(name));

    std::string upper = sum;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != sum)
        EXPECT_FALSE(q_BONJ_valid_checksum(text((body + upper).c_str()))) << "the checksum is compared exactly";

    CFStringRef shortName = text((std::string(kBONJ_name_separator) + "a1b2c3d4e5f6" + "0090").c_str());
    EXPECT_EQ(q_BONJ_get_port(shortName), -1);
    EXPECT_EQ(CFStringToUTF8(q_BONJ_get_machine_name(shortName)), "");
    EXPECT_EQ(q_BONJ_get_machine_name(CFSTR("no separator")), nullptr);
    EXPECT_EQ(q_BONJ_get_MAC_address(text((std::string("x") + kBONJ_name_separator + "a1b2c3d4e5f6").c_str())), nullptr);
    EXPECT_FALSE(q_BONJ_valid_checksum(CFSTR("ab")));
}

}  // namespace
