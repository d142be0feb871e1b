#include "platform/cf/digest.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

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
