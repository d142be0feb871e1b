// The text form of movie times.
#include "platform/media/qttime.h"

#include <charconv>
#include <string>
#include <string_view>

namespace {

// Reads one decimal number at the start of text (a sign only where allowed) and moves past it.
template <typename Number>
bool readNumber(std::string_view& text, Number& value, bool allowSign)
{
    if (text.empty() || (!allowSign && text.front() == '-') || text.front() == '+')
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc())
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool readSeparator(std::string_view& text)
{
    if (text.empty() || text.front() != '/')
        return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

bool QTGetTimeInterval(QTTime time, double* seconds)
{
    bool valid = time.timeScale > 0 && !(time.flags & kQTTimeIsIndefinite);
    if (seconds)
        *seconds = valid ? static_cast<double>(time.timeValue) / static_cast<double>(time.timeScale) : 0.0;
    return valid;
}

CFStringRef QTStringFromTime(QTTime time)
{
    std::string text = std::to_string(time.timeValue) + '/' + std::to_string(time.timeScale);
    if (time.flags != 0)
        text += '/' + std::to_string(time.flags);
    return static_cast<CFStringRef>(CFAutorelease(CFStringCreateWithUTF8(text)));
}

QTTime QTTimeFromString(CFStringRef text)
{
    std::string utf8 = CFStringToUTF8(text);
    std::string_view rest = utf8;
    QTTime time{0, 0, 0};
    if (!readNumber(rest, time.timeValue, true) || !readSeparator(rest) || !readNumber(rest, time.timeScale, false)
        || time.timeScale <= 0)
        return QTZeroTime;
    if (!rest.empty() && (!readSeparator(rest) || !readNumber(rest, time.flags, false) || time.flags == 0))
        return QTZeroTime;
    return rest.empty() ? time : QTZeroTime;
}
