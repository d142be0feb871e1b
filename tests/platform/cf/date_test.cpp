// Dates read in a time zone: texts of fixed-width number fields and texts of other patterns give
// the same instants and refuse the same impossible dates.
#include "platform/cf/date.h"

#include <gtest/gtest.h>

#include <optional>

TEST(DateParse, TextsInAZoneGiveTheirInstantOrNone)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* zone;
        std::optional<double> secondsSince1970;
    };
    const Case cases[] = {
        {"20130119 19:00:01.250", "yyyyMMdd HH:mm:ss.SSS", "America/New_York", 1358640001.25},
        {"20130310 03:30:00.000", "yyyyMMdd HH:mm:ss.SSS", "America/New_York", 1362900600.0},   // after the clocks go forward
        {"20130119 19:00:01.250", "yyyyMMdd HH:mm:ss.SSS", "UTC", 1358622001.25},
        {"20131301 19:00:01.250", "yyyyMMdd HH:mm:ss.SSS", "UTC", std::nullopt},   // month 13
        {"20130230 19:00:01.250", "yyyyMMdd HH:mm:ss.SSS", "UTC", std::nullopt},   // 30 February
        {"20130119 24:00:01.250", "yyyyMMdd HH:mm:ss.SSS", "UTC", std::nullopt},
        {"20130119 19:00:01,250", "yyyyMMdd HH:mm:ss.SSS", "UTC", std::nullopt},
        {"2013011 19:00:01.250", "yyyyMMdd HH:mm:ss.SSS", "UTC", std::nullopt},
        {"2013O119 19:00:01.250", "yyyyMMdd HH:mm:ss.SSS", "UTC", std::nullopt},
        {"5/3/2013", "d/M/yyyy", "Europe/Paris", 1362438000.0},
        {"05/03/2013 00:00", "dd/MM/yyyy HH:mm", "Europe/Paris", 1362438000.0},
        {"5/13/2013", "d/M/yyyy", "Europe/Paris", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CFAbsoluteTime time = 0;
        const bool read = CFDateParseInTimeZone(c.text, c.pattern, c.zone, &time);
        ASSERT_EQ(read, c.secondsSince1970.has_value());
        if (read)
            EXPECT_DOUBLE_EQ(time + kCFAbsoluteTimeIntervalSince1970, *c.secondsSince1970);
    }
}
