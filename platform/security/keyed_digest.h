// Keyed digests of bytes. Any thread.
#pragma once

#include <string>
#include <string_view>

// Both run in a module of their own (libqmcrypto, keyed_digest_crypto.cpp) that the first call
// opens, so that start-up does not load the crypto library.
// HMAC-SHA256 of the message under the key: 32 raw bytes; empty when the module is missing.
std::string HMACSHA256(std::string_view key, std::string_view message);
// PBKDF2 with HMAC-SHA256: `length` raw bytes derived from the password and salt; empty when the
// iterations are not positive or the module is missing.
std::string PBKDF2SHA256(std::string_view password, std::string_view salt, int iterations, std::size_t length);

// The crypto module's entries, by these names: the MAC into mac (empty on a failure); the key
// derived into key, whose size is the length asked for (cleared on a failure).
using HMACSHA256Function = void (*)(const std::string_view* key, const std::string_view* message, std::string* mac);
using PBKDF2SHA256Function = void (*)(const std::string_view* password, const std::string_view* salt, int iterations,
                                      std::string* key);
