// Dates: absolute seconds since 1 January 2001 00:00 GMT, as on the platform.
#pragma once

#include "platform/cf/base.h"

#include <string>
#include <string_view>

inline constexpr CFTimeInterval kCFAbsoluteTimeIntervalSince1970 = 978307200.0;
inline constexpr CFTimeInterval kCFAbsoluteTimeIntervalSince1904 = 3061152000.0;

class NSDate : public NSObject {
public:
    explicit NSDate(CFAbsoluteTime time) : time_(time) {}
    static NSDate* date();                         // autoreleased; now, from the clock service
    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    NSString* copyDescription() const override;
    CFAbsoluteTime absoluteTime() const { return time_; }

private:
    CFAbsoluteTime time_;
};

using CFDateRef = const NSDate*;

CFTypeID CFDateGetTypeID();
CFAbsoluteTime CFAbsoluteTimeGetCurrent();       // wall clock of the clock service (a fake in tests)
CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime time);
CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date);
CFComparisonResult CFDateCompare(CFDateRef a, CFDateRef b, void* context);

// The start of the local day that holds the moment (midnight in the local time zone).
CFAbsoluteTime CFAbsoluteTimeStartOfLocalDay(CFAbsoluteTime time);
// The moment in local time written by a date format pattern ("HH:mm:ss", "d MMM y", ...), as date
// formatters read patterns; empty for an empty or unusable pattern.
std::u16string CFDateFormatLocal(CFAbsoluteTime time, std::u16string_view pattern);
// The day of the moment in the user's locale, medium style, without the time ("Mar 3, 2009").
std::u16string CFDateFormatLocalMediumDate(CFAbsoluteTime time);

// The time zone that an abbreviation names ("EST" America/New_York, "PDT" America/Los_Angeles,
// "GMT"), as the platform's abbreviation table maps them; a zone name ("Europe/Paris") stands for
// itself. Empty for neither.
std::string CFTimeZoneNameWithAbbreviation(std::string_view abbreviation);
// Reads UTF-8 text written by the date pattern in the named zone (empty: the local zone), in the
// POSIX locale and strictly: false when the text does not match the pattern.
bool CFDateParseInTimeZone(std::string_view text, std::string_view pattern, std::string_view zone, CFAbsoluteTime* time);
// The moment written by the pattern in the named zone (empty: the local zone), POSIX locale, UTF-8.
std::string CFDateFormatInTimeZone(CFAbsoluteTime time, std::string_view pattern, std::string_view zone);
