#include "platform/security/keyed_digest.h"

#include "platform/appkit/services/modules.h"

std::string HMACSHA256(std::string_view key, std::string_view message)
{
    static const auto mac = reinterpret_cast<HMACSHA256Function>(platform::moduleEntry("libqmcrypto.so", "quill_hmac_sha256"));
    std::string result;
    if (mac)
        mac(&key, &message, &result);
    return result;
}

std::string PBKDF2SHA256(std::string_view password, std::string_view salt, int iterations, std::size_t length)
{
    static const auto derive = reinterpret_cast<PBKDF2SHA256Function>(platform::moduleEntry("libqmcrypto.so", "quill_pbkdf2_sha256"));
    if (iterations <= 0 || !derive)
        return std::string();
    std::string key(length, '\0');
    derive(&password, &salt, iterations, &key);
    return key;
}
