// Dates: absolute seconds since 1 January 2001 GMT; "now" comes from the clock service.
#include "platform/cf/date.h"

#include "platform/cf/clock.h"
#include "platform/cf/string.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <unicode/udat.h>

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
