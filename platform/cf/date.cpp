// Dates: absolute seconds since 1 January 2001 GMT; "now" comes from the clock service.
#include "platform/cf/date.h"

#include "platform/cf/clock.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/ustring.h>

namespace {
constexpr CFTypeID kDateTypeID = 42;
}

CFTypeID NSDate::typeID() const { return kDateTypeID; }

NSDate* NSDate::date() { return const_cast<NSDate*>(static_cast<CFDateRef>(CFAutorelease(new NSDate(CFAbsoluteTimeGetCurrent())))); }

bool NSDate::isEqual(const NSObject* other) const
{
    if (other == this)
        return true;
    auto* date = dynamic_cast<const NSDate*>(other);
    return date && date->time_ == time_;
}

CFHashCode NSDate::hash() const
{
    double whole = std::trunc(time_);
    return static_cast<CFHashCode>(static_cast<long long>(std::isfinite(whole) ? whole : 0));
}

NSString* NSDate::copyDescription() const
{
    // "2001-01-01 00:00:00 +0000", as the platform describes dates.
    char text[64] = "";
    double seconds = std::floor(time_ + kCFAbsoluteTimeIntervalSince1970);
    if (std::isfinite(seconds) && std::fabs(seconds) < 1e15) {
        auto t = static_cast<time_t>(seconds);
        struct tm parts;
        if (gmtime_r(&t, &parts))
            std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &parts);
    }
    return const_cast<NSString*>(CFStringCreateWithUTF8(text));
}

CFTypeID CFDateGetTypeID() { return kDateTypeID; }

CFAbsoluteTime CFAbsoluteTimeGetCurrent()
{
    return platform::clock().wallSecondsSince1970() - kCFAbsoluteTimeIntervalSince1970;
}

CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime time) { return new NSDate(time); }

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date) { return date ? date->absoluteTime() : 0.0; }

CFComparisonResult CFDateCompare(CFDateRef a, CFDateRef b, void*)
{
    double x = CFDateGetAbsoluteTime(a), y = CFDateGetAbsoluteTime(b);
    return x < y ? kCFCompareLessThan : (x > y ? kCFCompareGreaterThan : kCFCompareEqualTo);
}

CFAbsoluteTime CFAbsoluteTimeStartOfLocalDay(CFAbsoluteTime time)
{
    const double seconds = std::floor(time + kCFAbsoluteTimeIntervalSince1970);
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 1e15)
        return time;
    auto moment = static_cast<time_t>(seconds);
    struct tm parts;
    if (!localtime_r(&moment, &parts))
        return time;
    parts.tm_hour = parts.tm_min = parts.tm_sec = 0;
    parts.tm_isdst = -1;
    const time_t midnight = std::mktime(&parts);
    return midnight == time_t(-1) ? time : double(midnight) - kCFAbsoluteTimeIntervalSince1970;
}

namespace {

std::u16string formatLocal(UDateFormat* format, CFAbsoluteTime time, UErrorCode status)
{
    if (U_FAILURE(status))
        return {};
    const UDate when = (time + kCFAbsoluteTimeIntervalSince1970) * 1000.0;
    std::u16string text(256, u'\0');
    int32_t length = udat_format(format, when, text.data(), static_cast<int32_t>(text.size()), nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        text.resize(static_cast<std::size_t>(length));
        length = udat_format(format, when, text.data(), length, nullptr, &status);
    }
    udat_close(format);
    if (U_FAILURE(status))
        return {};
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

std::u16string CFDateFormatLocal(CFAbsoluteTime time, std::u16string_view pattern)
{
    if (pattern.empty() || !std::isfinite(time))
        return {};
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* format = udat_open(UDAT_PATTERN, UDAT_PATTERN, nullptr, nullptr, -1, pattern.data(),
                                    static_cast<int32_t>(pattern.size()), &status);
    return formatLocal(format, time, status);
}

std::u16string CFDateFormatLocalMediumDate(CFAbsoluteTime time)
{
    if (!std::isfinite(time))
        return {};
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* format = udat_open(UDAT_NONE, UDAT_MEDIUM, nullptr, nullptr, -1, nullptr, 0, &status);
    return formatLocal(format, time, status);
}

namespace {

std::u16string utf16(std::string_view text)
{
    std::u16string converted(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(converted.data(), static_cast<int32_t>(converted.size()), &length, text.data(),
                  static_cast<int32_t>(text.size()), &status);
    converted.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return converted;
}

std::string utf8(std::u16string_view text)
{
    std::string converted(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(converted.data(), static_cast<int32_t>(converted.size()), &length, text.data(),
                static_cast<int32_t>(text.size()), &status);
    converted.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return converted;
}

// A formatter of the pattern in the zone, POSIX locale; null when either is unusable.
UDateFormat* openInZone(std::string_view pattern, std::string_view zone)
{
    const std::u16string pattern16 = utf16(pattern);
    const std::u16string zone16 = utf16(zone);
    if (pattern16.empty())
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* format = udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_US_POSIX", zone16.empty() ? nullptr : zone16.data(),
                                    zone16.empty() ? 0 : static_cast<int32_t>(zone16.size()), pattern16.data(),
                                    static_cast<int32_t>(pattern16.size()), &status);
    if (U_FAILURE(status)) {
        udat_close(format);
        return nullptr;
    }
    udat_setLenient(format, false);
    return format;
}

// The calendar field of a pattern letter written with a fixed number of digits; none for others.
std::optional<UCalendarDateFields> fixedDigitField(char letter, std::size_t count)
{
    switch (letter) {
    case 'y': return count == 4 ? std::optional(UCAL_YEAR) : std::nullopt;
    case 'M': return count == 2 ? std::optional(UCAL_MONTH) : std::nullopt;
    case 'd': return count == 2 ? std::optional(UCAL_DATE) : std::nullopt;
    case 'H': return count == 2 ? std::optional(UCAL_HOUR_OF_DAY) : std::nullopt;
    case 'm': return count == 2 ? std::optional(UCAL_MINUTE) : std::nullopt;
    case 's': return count == 2 ? std::optional(UCAL_SECOND) : std::nullopt;
    case 'S': return count == 3 ? std::optional(UCAL_MILLISECOND) : std::nullopt;
    default: return std::nullopt;
    }
}

// Sets the calendar's fields from a text of exactly the pattern's shape when the pattern holds only
// fixed-width number fields and other non-letter characters; false otherwise, for the date format
// to read. The number formatter that the date format would use costs far more than the reading.
bool setFixedDigitFields(UCalendar* calendar, std::string_view text, std::string_view pattern)
{
    if (text.size() != pattern.size() || pattern.find('\'') != std::string_view::npos)
        return false;
    ucal_clear(calendar);
    for (std::size_t at = 0; at < pattern.size();) {
        const char letter = pattern[at];
        if (!std::isalpha(static_cast<unsigned char>(letter))) {
            if (text[at] != letter)
                return false;
            ++at;
            continue;
        }
        const std::size_t count = pattern.find_first_not_of(letter, at) == std::string_view::npos
                                      ? pattern.size() - at
                                      : pattern.find_first_not_of(letter, at) - at;
        const std::optional<UCalendarDateFields> field = fixedDigitField(letter, count);
        int value = 0;
        const char* end = text.data() + at + count;
        if (!field || !std::all_of(text.data() + at, end, [](char c) { return c >= '0' && c <= '9'; })
            || std::from_chars(text.data() + at, end, value).ptr != end)
            return false;
        ucal_set(calendar, *field, *field == UCAL_MONTH ? value - 1 : value);
        at += count;
    }
    return true;
}

}  // namespace

std::string CFTimeZoneNameWithAbbreviation(std::string_view abbreviation)
{
    static const std::pair<std::string_view, std::string_view> table[] = {
        {"ADT", "America/Halifax"},    {"AKDT", "America/Juneau"},      {"AKST", "America/Juneau"},
        {"AST", "America/Halifax"},    {"BST", "Europe/London"},        {"CDT", "America/Chicago"},
        {"CEST", "Europe/Paris"},      {"CET", "Europe/Paris"},         {"CST", "America/Chicago"},
        {"EDT", "America/New_York"},   {"EEST", "Europe/Helsinki"},     {"EET", "Europe/Helsinki"},
        {"EST", "America/New_York"},   {"GMT", "GMT"},                  {"HST", "Pacific/Honolulu"},
        {"MDT", "America/Denver"},     {"MSK", "Europe/Moscow"},        {"MST", "America/Phoenix"},
        {"NDT", "America/St_Johns"},   {"NST", "America/St_Johns"},     {"PDT", "America/Los_Angeles"},
        {"PST", "America/Los_Angeles"}, {"UTC", "UTC"},                 {"WEST", "Europe/Lisbon"},
        {"WET", "Europe/Lisbon"},
    };
    for (const auto& [name, zone] : table) {
        if (name == abbreviation)
            return std::string(zone);
    }
    const std::u16string id = utf16(abbreviation);
    UErrorCode status = U_ZERO_ERROR;
    UChar canonical[128];
    UBool system = false;
    ucal_getCanonicalTimeZoneID(id.data(), static_cast<int32_t>(id.size()), canonical, 128, &system, &status);
    return U_SUCCESS(status) && !id.empty() ? std::string(abbreviation) : std::string();
}

bool CFDateParseInTimeZone(std::string_view text, std::string_view pattern, std::string_view zone, CFAbsoluteTime* time)
{
    // Readers parse many dates of one form in a row: the thread keeps the last formatter.
    struct Cached {
        std::string pattern;
        std::string zone;
        std::unique_ptr<UDateFormat, decltype(&udat_close)> format{nullptr, udat_close};
        std::unique_ptr<UCalendar, decltype(&ucal_close)> calendar{nullptr, ucal_close};   // the format's, strict
    };
    thread_local Cached cached;
    if (!cached.format || cached.pattern != pattern || cached.zone != zone) {
        cached.format.reset(openInZone(pattern, zone));
        UErrorCode status = U_ZERO_ERROR;
        cached.calendar.reset(cached.format ? ucal_clone(udat_getCalendar(cached.format.get()), &status) : nullptr);
        cached.pattern = pattern;
        cached.zone = zone;
    }
    UDateFormat* format = cached.format.get();
    if (!format)
        return false;
    if (cached.calendar && setFixedDigitFields(cached.calendar.get(), text, pattern)) {
        UErrorCode status = U_ZERO_ERROR;
        const UDate when = ucal_getMillis(cached.calendar.get(), &status);
        if (U_FAILURE(status))
            return false;
        *time = when / 1000.0 - kCFAbsoluteTimeIntervalSince1970;
        return true;
    }
    const std::u16string text16 = utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    int32_t position = 0;
    const UDate when = udat_parse(format, text16.data(), static_cast<int32_t>(text16.size()), &position, &status);
    if (U_FAILURE(status) || position != static_cast<int32_t>(text16.size()) || text16.empty())
        return false;
    *time = when / 1000.0 - kCFAbsoluteTimeIntervalSince1970;
    return true;
}

std::string CFDateFormatInTimeZone(CFAbsoluteTime time, std::string_view pattern, std::string_view zone)
{
    if (!std::isfinite(time))
        return {};
    UDateFormat* format = openInZone(pattern, zone);
    if (!format)
        return {};
    return utf8(formatLocal(format, time, U_ZERO_ERROR));
}
