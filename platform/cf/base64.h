// Base64 (RFC 4648: the "+" and "/" alphabet with "=" padding), the platform's transform between
// bytes and text.
#pragma once

#include "platform/cf/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One line, padded.
std::string base64Encode(const std::vector<UInt8>& bytes);
// Blanks and line breaks are skipped and the final padding may be left out; nothing for any other
// character outside the alphabet or for text after the padding. Empty text gives no bytes.
std::optional<std::vector<UInt8>> base64Decode(std::string_view text);

}  // namespace platform
