#include "platform/cf/digest.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <openssl/evp.h>

namespace {

QByteArray array(std::string_view bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string bytesOf(const QByteArray& array)
{
    return std::string(array.constData(), static_cast<std::size_t>(array.size()));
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
    return bytesOf(QMessageAuthenticationCode::hash(array(message), array(key), QCryptographicHash::Sha256));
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
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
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
