// Digests, the keyed data cipher and the names under which copies of the program announce
// themselves for service discovery. The cipher is the string cipher's transformation
// (core/text/string_cipher.h) on data objects: 0x01 0x11, a check byte, then the enciphered bytes, with no
// terminator. A discovery name is the server name, the separator "&<> (with the quotation mark),
// 12 characters of hardware address, 6 digits of port and 2 characters of checksum (the start of
// the MD5 text of the rest). Each method takes its receiver first; new objects are autoreleased,
// and a null receiver gives null, 0, -1 or false. No state: any thread.
#pragma once

#include "platform/cf/data.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

// Data.
// The 8-bit sum of the bytes (0 for empty data).
UInt8 check_sum(CFDataRef self);
// The enciphered form under the key's ASCII bytes (n + 3 bytes); the receiver itself for a null key.
CFDataRef encrypt_using_key(CFDataRef self, CFStringRef key);
// The plain bytes; the receiver itself for a null key, or when it is not enciphered data or its
// check byte does not match.
CFDataRef decrypt_using_key(CFDataRef self, CFStringRef key);
// Two characters '@'..'O' per byte (low half first); null for empty data.
NSMutableString* convert_ascii(CFDataRef self);
// Every byte as two lower-case hexadecimal digits.
NSMutableString* HexString(CFDataRef self);
// The published digests of the bytes: 16, 20 and 32 bytes.
CFDataRef MD5(CFDataRef self);
CFDataRef SHA1(CFDataRef self);
CFDataRef SHA256(CFDataRef self);

// Strings (their UTF-8 bytes).
// The letter form of the bytes enciphered with the fixed key "qx5870k2w": 2 × (n + 3) characters.
CFStringRef q_encrypt_simple(CFStringRef self);
// 32 lower-case hexadecimal digits of the MD5 digest.
CFStringRef q_encrypt_using_MD5(CFStringRef self);
// The receiver followed by the salt.
CFStringRef addSalt(CFStringRef self, CFStringRef salt);
// The digests as lower-case hexadecimal text.
CFStringRef MD5(CFStringRef self);
CFStringRef SHA1(CFStringRef self);
CFStringRef SHA256(CFStringRef self);

// Discovery names.
inline constexpr const char* kBONJ_name_separator = "\"&<>";
// The text before the first separator (possibly empty); null without one.
CFStringRef q_BONJ_get_machine_name(CFStringRef self);
// The 12 characters after the separator; null unless at least 15 characters follow it.
CFStringRef q_BONJ_get_MAC_address(CFStringRef self);
// The value of the 6 characters after the address (non-digits end the number); -1 unless at least
// 19 characters follow the separator.
SInt32 q_BONJ_get_port(CFStringRef self);
// Whether the last two characters equal the first two of the MD5 text of the rest (exact); false
// for names under 3 characters.
bool q_BONJ_valid_checksum(CFStringRef self);
