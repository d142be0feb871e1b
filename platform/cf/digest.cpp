#include "platform/cf/digest.h"

#include <QCryptographicHash>

std::string MD5HexDigest(std::string_view bytes)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                                       QCryptographicHash::Md5);
    return digest.toHex().toStdString();
}
