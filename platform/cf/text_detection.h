// Text of outside files whose encoding nobody states (CSV exports and the like): a byte-order mark
// decides (UTF-8, UTF-16 LE or BE, UTF-32 LE or BE); without one, bytes that are valid UTF-8 are
// UTF-8; otherwise ICU's charset detector names the likeliest encoding (ISO-8859-1 when it names
// none). The mark is not part of the text. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

struct DetectedText {
    std::u16string text;
    std::string encodingName;   // the ICU name of the encoding read ("UTF-8", "windows-1252", ...)
};

// Nothing when the bytes cannot be read in the encoding found.
std::optional<DetectedText> decodeDetectingEncoding(std::string_view bytes);

}  // namespace platform::text
