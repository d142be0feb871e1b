#include "core/digests.h"

#include "core/cocoa_support.h"
#include "core/text/string_cipher.h"
#include "platform/cf/digest.h"

#include <cctype>
#include <string>
#include <string_view>

namespace {

using core::cocoa::autoreleased;

constexpr std::size_t kMacLength = 12;
constexpr std::size_t kPortLength = 6;
constexpr std::size_t kChecksumLength = 2;
constexpr std::string_view kSeparator = kBONJ_name_separator;

std::string digestBytesOf(CFDataRef data)
{
    return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<std::size_t>(CFDataGetLength(data)));
}

CFDataRef digestDataOf(const std::string& bytes)
{
    return autoreleased(CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
}

NSMutableString* digestMutableText(const std::string& utf8)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
    return autoreleased(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text.get()));
}

CFStringRef digestText(const std::string& utf8)
{
    return autoreleased(CFStringCreateWithUTF8(utf8));
}

// The position just after the first separator; npos without one.
std::size_t afterNameSeparator(const std::string& name)
{
    const std::size_t at = name.find(kSeparator);
    return at == std::string::npos ? at : at + kSeparator.size();
}

}  // namespace

UInt8 check_sum(CFDataRef self)
{
    return self ? STR__check_sum(digestBytesOf(self)) : 0;
}

CFDataRef encrypt_using_key(CFDataRef self, CFStringRef key)
{
    if (!self || !key)
        return self;
    return digestDataOf(STR__encrypt(digestBytesOf(self), CFStringToUTF8(key)));
}

CFDataRef decrypt_using_key(CFDataRef self, CFStringRef key)
{
    if (!self || !key)
        return self;
    const std::string enciphered = digestBytesOf(self);
    const std::string plain = STR__decrypt_data(enciphered, CFStringToUTF8(key));
    return plain == enciphered ? self : digestDataOf(plain);
}

NSMutableString* convert_ascii(CFDataRef self)
{
    if (!self || CFDataGetLength(self) == 0)
        return nullptr;
    return digestMutableText(convert_bytes_CFString(digestBytesOf(self)));
}

NSMutableString* HexString(CFDataRef self)
{
    return self ? digestMutableText(HexText(digestBytesOf(self))) : nullptr;
}

CFDataRef MD5(CFDataRef self)
{
    return self ? digestDataOf(MD5Digest(digestBytesOf(self))) : nullptr;
}

CFDataRef SHA1(CFDataRef self)
{
    return self ? digestDataOf(SHA1Digest(digestBytesOf(self))) : nullptr;
}

CFDataRef SHA256(CFDataRef self)
{
    return self ? digestDataOf(SHA256Digest(digestBytesOf(self))) : nullptr;
}

CFStringRef q_encrypt_simple(CFStringRef self)
{
    return self ? digestText(STR__CFencrypt(CFStringToUTF8(self))) : nullptr;
}

CFStringRef q_encrypt_using_MD5(CFStringRef self)
{
    return self ? digestText(MD5HexDigest(CFStringToUTF8(self))) : nullptr;
}

CFStringRef addSalt(CFStringRef self, CFStringRef salt)
{
    return self ? digestText(CFStringToUTF8(self) + CFStringToUTF8(salt)) : nullptr;
}

CFStringRef MD5(CFStringRef self)
{
    return self ? digestText(HexText(MD5Digest(CFStringToUTF8(self)))) : nullptr;
}

CFStringRef SHA1(CFStringRef self)
{
    return self ? digestText(HexText(SHA1Digest(CFStringToUTF8(self)))) : nullptr;
}

CFStringRef SHA256(CFStringRef self)
{
    return self ? digestText(HexText(SHA256Digest(CFStringToUTF8(self)))) : nullptr;
}

CFStringRef q_BONJ_get_machine_name(CFStringRef self)
{
    const std::string name = CFStringToUTF8(self);
    const std::size_t after = afterNameSeparator(name);
    return self && after != std::string::npos ? digestText(name.substr(0, after - kSeparator.size())) : nullptr;
}

CFStringRef q_BONJ_get_MAC_address(CFStringRef self)
{
    const std::string name = CFStringToUTF8(self);
    const std::size_t after = afterNameSeparator(name);
    if (!self || after == std::string::npos || name.size() - after < kMacLength + 3)
        return nullptr;
    return digestText(name.substr(after, kMacLength));
}

SInt32 q_BONJ_get_port(CFStringRef self)
{
    const std::string name = CFStringToUTF8(self);
    const std::size_t after = afterNameSeparator(name);
    if (!self || after == std::string::npos || name.size() - after < kMacLength + kPortLength + 1)
        return -1;
    SInt32 port = 0;
    for (const char c : std::string_view(name).substr(after + kMacLength, kPortLength)) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        port = port * 10 + (c - '0');
    }
    return port;
}

bool q_BONJ_valid_checksum(CFStringRef self)
{
    const std::string name = CFStringToUTF8(self);
    if (name.size() < kChecksumLength + 1)
        return false;
    const std::string body = name.substr(0, name.size() - kChecksumLength);
    return MD5HexDigest(body).compare(0, kChecksumLength, name, name.size() - kChecksumLength, kChecksumLength) == 0;
}
