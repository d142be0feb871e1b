// Texts of the script language in the interface language, as plain UTF-16 for the scanner, parser
// and checker. Any thread.
#pragma once

#include <cstdint>
#include <string>

// Comments that guide the translators of script texts.
inline constexpr const char* kScriptingErrorComment = "scripting error";
inline constexpr const char* kScriptCommandErrorComment = "script command error: Do not translate words all in capitals";

inline constexpr const char* kScriptUsageComment =
    "script syntax: Translate USAGE but do not translate any other words all in capitals";

// KQTranslate of the English text.
std::u16string scriptTranslate(const char* english, const char* comment);
// The usage text of a command and the message of a command error, translated.
inline std::u16string scriptUsageText(const char* english) { return scriptTranslate(english, kScriptUsageComment); }
inline std::u16string scriptMessageText(const char* english)
{
    return scriptTranslate(english, kScriptCommandErrorComment);
}

// An error placed in a text line: its message, the line with "\n" appended (empty when there is
// none) and a start and end column in it (-1 where not given).
class STATS__Text_Error {
public:
    STATS__Text_Error(std::u16string message, std::u16string line, std::int32_t start, std::int32_t end)
        : message_(std::move(message)), line_(std::move(line)), start_(start), end_(end) {}
    const std::u16string& get_CFStr_Error() const { return message_; }
    const std::u16string& get_line() const { return line_; }
    std::int32_t get_start_pos() const { return start_; }
    std::int32_t get_end_pos() const { return end_; }

private:
    std::u16string message_;
    std::u16string line_;
    std::int32_t start_;
    std::int32_t end_;
};
