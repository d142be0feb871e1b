#include "core/durations.h"

#include "core/text/translation.h"

namespace {

std::string word(CFStringRef english, CFStringRef comment)
{
    auto text = CFRef<CFStringRef>::adopt(f_localizedCopyWithComment(english, comment));
    return CFStringToUTF8(text.get());
}

void append(std::string& text, UInt32 count, const std::string& unit)
{
    if (!text.empty())
        text += ' ';
    text += std::to_string(count) + ' ' + unit;
}

}  // namespace

std::string localisedDescribeTime_showSecondsBelow(UInt32 seconds, UInt32 showSecondsBelow)
{
    std::string text;
    if (seconds >= 3600) {
        append(text, seconds / 3600,
               seconds < 7200 ? word(CFSTR("hour"), CFSTR("1 hour")) : word(CFSTR("hours"), CFSTR("> 1 hour")));
    }
    const UInt32 minutes = seconds / 60 % 60;
    if (minutes != 0) {
        append(text, minutes,
               minutes < 2 ? word(CFSTR("minute"), CFSTR("1 minute")) : word(CFSTR("minutes"), CFSTR("> 1 minute")));
    }
    const UInt32 rest = seconds % 60;
    // Unsigned on purpose: limit 0 wraps round and always shows the seconds.
    if (rest != 0 && seconds <= showSecondsBelow - 1u) {
        append(text, rest,
               rest < 2 ? word(CFSTR("second"), CFSTR("1 second")) : word(CFSTR("seconds"), CFSTR("> 1 second")));
    }
    return text;
}

std::string localised_describe_time_remaining_show_seconds_below(UInt32 seconds, UInt32 showSecondsBelow)
{
    const std::string text = localisedDescribeTime_showSecondsBelow(seconds, showSecondsBelow);
    return text.empty() ? text : text + ' ' + word(CFSTR("remaining"), CFSTR("Time left remaining"));
}
