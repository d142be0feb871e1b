#include "platform/cf/digest.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <openssl/evp.h>
#include <openssl/params.h>

#include <cstring>
#include <vector>

namespace {

QByteArray array(std::string_view bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string bytesOf(const QByteArray& array)
{
    return std::string(array.constData(), static_cast<std::size_t>(array.size()));
}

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

std::string MD5HexDigest(std::string_view bytes)
{
    return QCryptographicHash::hash(array(bytes), QCryptographicHash::Md5).toHex().toStdString();
}

std::string MD5Digest(std::string_view bytes)
{
    return bytesOf(QCryptographicHash::hash(array(bytes), QCryptographicHash::Md5));
}

std::string SHA1Digest(std::string_view bytes)
{
    return bytesOf(QCryptographicHash::hash(array(bytes), QCryptographicHash::Sha1));
}

std::string SHA256Digest(std::string_view bytes)
{
    return bytesOf(QCryptographicHash::hash(array(bytes), QCryptographicHash::Sha256));
}

std::string HMACSHA256(std::string_view key, std::string_view message)
{
    std::string mac(EVP_MAX_MD_SIZE, '\0');
    std::size_t length = 0;
    EVP_MAC_CTX* context = keyedMac(key);
    if (!context || EVP_MAC_update(context, reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1
        || EVP_MAC_final(context, reinterpret_cast<unsigned char*>(mac.data()), &length, mac.size()) != 1)
        length = 0;
    mac.resize(length);
    return mac;
}

std::string PBKDF2SHA256(std::string_view password, std::string_view salt, int iterations, std::size_t length)
{
    // RFC 8018 by the crypto library, whose HMAC keeps its keyed state between rounds.
    std::string key(length, '\0');
    const bool derived =
        iterations > 0
        && PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(length),
                             reinterpret_cast<unsigned char*>(key.data()))
               == 1;
    return derived ? key : std::string();
}

std::string SecureRandomBytes(std::size_t count)
{
    // Drawn in one request to the source, whole words, then cut to the count.
    std::vector<quint32> words((count + sizeof(quint32) - 1) / sizeof(quint32));
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    std::string bytes(count, '\0');
    if (count > 0)
        std::memcpy(bytes.data(), words.data(), count);
    return bytes;
}

bool ConstantTimeEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

std::string HexText(std::string_view bytes)
{
    return array(bytes).toHex().toStdString();
}
