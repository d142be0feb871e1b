#include "platform/cf/digest.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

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
    // RFC 8018 over Qt Core's HMAC (Qt's own derivation lives in Qt Network, not loaded at start-up).
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, array(password));
    std::string key;
    for (quint32 block = 1; key.size() < length; ++block) {
        const char index[4] = {static_cast<char>(block >> 24), static_cast<char>(block >> 16), static_cast<char>(block >> 8),
                               static_cast<char>(block)};
        mac.reset();
        mac.addData(array(salt));
        mac.addData(QByteArray(index, 4));
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int round = 1; round < iterations; ++round) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype i = 0; i < t.size(); ++i)
                t[i] = static_cast<char>(t[i] ^ u[i]);
        }
        key += bytesOf(t);
    }
    key.resize(length);
    return key;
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
