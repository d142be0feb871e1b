// Message digests of bytes. Any thread.
#pragma once

#include <string>
#include <string_view>

// The MD5 digest of the bytes as 32 lower-case hexadecimal digits.
std::string MD5HexDigest(std::string_view bytes);
// The raw digests of the bytes: MD5 (16 bytes), SHA-1 (20) and SHA-256 (32), as published.
std::string MD5Digest(std::string_view bytes);
std::string SHA1Digest(std::string_view bytes);
std::string SHA256Digest(std::string_view bytes);

// Bytes from the system's cryptographic random source.
std::string SecureRandomBytes(std::size_t count);
// Whether the two byte strings are equal, in a time that depends only on their lengths.
bool ConstantTimeEqual(std::string_view a, std::string_view b);
// The bytes as lower-case hexadecimal digits.
std::string HexText(std::string_view bytes);
