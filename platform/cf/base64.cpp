// Base64 over QByteArray's codec, decoding strictly.
#include "platform/cf/base64.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string base64Encode(const std::vector<UInt8>& bytes)
{
    QByteArray encoded = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<qsizetype>(bytes.size()))
                             .toBase64();
    return encoded.toStdString();
}

std::optional<std::vector<UInt8>> base64Decode(std::string_view text)
{
    QByteArray compact;
    compact.reserve(static_cast<qsizetype>(text.size()));
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact), [](char c) { return !isBlank(c); });
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(compact, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::vector<UInt8>(decoded.decoded.begin(), decoded.decoded.end());
}

}  // namespace platform
