#include "core/text/date_strings.h"

#include "core/text/bytestring_editing.h"
#include "core/text/cf_strings.h"
#include "core/text/translation.h"
#include "platform/cf/date.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr long kSecondsPerDay = 86400;

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string monthName(SInt32 month, bool shortName)
{
    Str255 name{};
    if (shortName)
        Get_Short_Month_pString(month, name);
    else
        Get_Month_pString(month, name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

void setText(StringPtr d, const std::string& text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    d[0] = static_cast<unsigned char>(length);
    std::memcpy(d + 1, text.data(), length);
}

// The year, month and day in the interface language's order, joined by ", ".
std::string datePart(const DateTimeRec& date, bool shortMonth)
{
    const std::string month = monthName(date.month, shortMonth);
    const std::string day = std::to_string(date.day), year = std::to_string(date.year);
    return gLANGUAGE == kLanguageJapanese ? year + ", " + month + ", " + day : month + ", " + day + ", " + year;
}

std::tm localNow()
{
    const auto now = static_cast<std::time_t>(CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

NSMutableString* stamp(const char* format)
{
    const std::tm local = localNow();
    char text[40];
    std::strftime(text, sizeof text, format, &local);
    CFMutableStringRef result = CFStringCreateMutable(nullptr, 0);
    CFStringAppendCString(result, text, kCFStringEncodingUTF8);
    return static_cast<NSMutableString*>(const_cast<void*>(CFAutorelease(result)));
}

SInt32 fullYear(SInt32 year)
{
    if (year < 10)
        year += 10;
    return year < 51 ? year + 2000 : year;
}

}  // namespace

UInt32 Current_Local_Seconds_1904()
{
    const CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
    const std::time_t unix = static_cast<std::time_t>(now + kCFAbsoluteTimeIntervalSince1970);
    std::tm local{};
    localtime_r(&unix, &local);
    return static_cast<UInt32>(now + kCFAbsoluteTimeIntervalSince1904 + local.tm_gmtoff);
}

void GetTime__64(DateTimeRec& date)
{
    SecondsToDate(Current_Local_Seconds_1904(), &date);
}

UInt32 DateToSeconds__64(const DateTimeRec& date, UInt32& out)
{
    using namespace std::chrono;
    const sys_days day{year(date.year) / month(static_cast<unsigned>(date.month)) / static_cast<unsigned>(date.day)};
    const long days1904 = (day - sys_days(year(1904) / January / 1)).count();
    out = static_cast<UInt32>(days1904 * kSecondsPerDay + date.hour * 3600L + date.minute * 60L + date.second);
    return out;
}

void Get_Date_String_From_Seconds(UInt32 seconds, StringPtr d)
{
    DateTimeRec date{};
    SecondsToDate(seconds, &date);
    std::string text = datePart(date, false);
    if (gLANGUAGE != kLanguageJapanese)
        text += ",   " + twoDigits(date.hour) + ":" + twoDigits(date.minute) + ":" + twoDigits(date.second);
    setText(d, text);
}

void Get_Date_Hours_Mins_Sec_String_from_Seconds(UInt32 seconds, StringPtr d)
{
    DateTimeRec date{};
    SecondsToDate(seconds, &date);
    setText(d, datePart(date, true) + "  " + std::to_string(date.hour) + ":" + twoDigits(date.minute) + ":" +
                   twoDigits(date.second));
}

void Get_CURRENT_Date_Hours_Mins_Sec_String_from_Seconds(StringPtr d)
{
    Get_Date_Hours_Mins_Sec_String_from_Seconds(Current_Local_Seconds_1904(), d);
}

SInt32 Get_CURRENT_Date_Hours_Mins_Sec_String_from_Seconds_NO_TRANSLATION(StringPtr d)
{
    const SInt32 language = gLANGUAGE;
    gLANGUAGE = kLanguageEnglish;
    Get_CURRENT_Date_Hours_Mins_Sec_String_from_Seconds(d);
    gLANGUAGE = language;
    return gLANGUAGE;
}

SInt32 Get_Current_hour_minute_second_Time_Str(StringPtr d)
{
    DateTimeRec date{};
    GetTime__64(date);
    const int hour = date.hour > 12 ? date.hour - 12 : date.hour;
    setText(d, std::to_string(hour) + ":" + twoDigits(date.minute) + ":" + twoDigits(date.second) +
                   (date.hour < 12 ? " AM" : " PM"));
    return date.hour * 3600 + date.minute * 60 + date.second;
}

NSMutableString* NSDate_and_time_v2()
{
    return stamp("%Y_%m_%d__%H_%M_%S");
}

NSMutableString* NSDate_and_time_CFString()
{
    return stamp("%y_%m_%d__%H_%M_%S");
}

CFMutableStringRef DATE__Get_Date_for_Movie_Capture(CFAbsoluteTime moment)
{
    const std::u16string date = CFDateFormatLocalMediumDate(moment);
    if (date.empty())
        return nullptr;
    CFMutableStringRef text = CFStringCreateMutable(nullptr, 0);
    CFStringAppendCharacters(text, reinterpret_cast<const UniChar*>(date.data()), static_cast<CFIndex>(date.size()));
    CFString__Swap_Chars(text, u'/', u' ');
    CFString__Swap_Chars(text, u',', u' ');
    CFString__Find_and_Replace(text, CFSTR("  "), CFSTR(" "), 0);
    return text;
}

CFMutableStringRef DATE__Get_Current_Date_for_Movie_Capture()
{
    return DATE__Get_Date_for_Movie_Capture(CFAbsoluteTimeGetCurrent());
}

Boolean Date_Is_After(SInt32 day, SInt32 month, SInt32 year)
{
    return Date_Is_After_v3(year, month, day, 0, 0, 0);
}

Boolean Date_Is_After_v3(SInt32 year, SInt32 month, SInt32 day, SInt32 hour, SInt32 minute, SInt32 second)
{
    std::tm given{};
    given.tm_year = fullYear(year) - 1900;
    given.tm_mon = month - 1;
    given.tm_mday = day;
    given.tm_hour = hour;
    given.tm_min = minute;
    given.tm_sec = second;
    given.tm_isdst = -1;
    const std::time_t moment = std::mktime(&given);
    return moment < static_cast<std::time_t>(CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970);
}

SInt32 KQDateAdjustments(SInt32 year)
{
    return year > 6 ? year : year + 10;
}

SInt32 KQDa(SInt32 year, SInt32 month, SInt32 day, SInt32 hour, SInt32 minute, SInt32 second)
{
    return Date_Is_After_v3(KQDateAdjustments(year), month, day, hour, minute, second) ? 1 : 0;
}
