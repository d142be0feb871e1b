// The crypto module: HMAC-SHA256 and PBKDF2 through the crypto library.
#include "platform/security/keyed_digest.h"

#include <openssl/evp.h>
#include <openssl/params.h>

#include <string>
#include <type_traits>

namespace {

// The thread's HMAC-SHA256 context, ready for a message under the key. The keyed state of the last
// key is kept, so that messages under one key do not hash its pads each time. Null on a failure.
EVP_MAC_CTX* keyedMac(std::string_view key)
{
    struct Kept {
        std::string key;
        EVP_MAC_CTX* context = nullptr;
        ~Kept() { EVP_MAC_CTX_free(context); }
    };
    static EVP_MAC* const algorithm = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    thread_local Kept kept;
    if (kept.context && kept.key == key)
        return EVP_MAC_init(kept.context, nullptr, 0, nullptr) == 1 ? kept.context : nullptr;
    EVP_MAC_CTX_free(kept.context);
    kept.key.clear();
    kept.context = algorithm ? EVP_MAC_CTX_new(algorithm) : nullptr;
    char digest[] = "SHA256";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0), OSSL_PARAM_construct_end()};
    // An empty key is still a key: a null one would ask for the context's last.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(key.empty() ? "" : key.data());
    if (!kept.context || EVP_MAC_init(kept.context, bytes, key.size(), parameters) != 1)
        return nullptr;
    kept.key = key;
    return kept.context;
}

}  // namespace

extern "C" void quill_hmac_sha256(const std::string_view* key, const std::string_view* message, std::string* mac)
{
    static_assert(std::is_same_v<decltype(&quill_hmac_sha256), HMACSHA256Function>);
    mac->assign(EVP_MAX_MD_SIZE, '\0');
    std::size_t length = 0;
    EVP_MAC_CTX* context = keyedMac(*key);
    if (!context || EVP_MAC_update(context, reinterpret_cast<const unsigned char*>(message->data()), message->size()) != 1
        || EVP_MAC_final(context, reinterpret_cast<unsigned char*>(mac->data()), &length, mac->size()) != 1)
        length = 0;
    mac->resize(length);
}

extern "C" void quill_pbkdf2_sha256(const std::string_view* password, const std::string_view* salt, int iterations, std::string* key)
{
    static_assert(std::is_same_v<decltype(&quill_pbkdf2_sha256), PBKDF2SHA256Function>);
    // RFC 8018 by the crypto library, whose HMAC keeps its keyed state between rounds.
    const bool derived =
        PKCS5_PBKDF2_HMAC(password->data(), static_cast<int>(password->size()), reinterpret_cast<const unsigned char*>(salt->data()),
                          static_cast<int>(salt->size()), iterations, EVP_sha256(), static_cast<int>(key->size()),
                          reinterpret_cast<unsigned char*>(key->data()))
        == 1;
    if (!derived)
        key->clear();
}
