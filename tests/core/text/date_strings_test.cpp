// Dates and stamps of the present time, under a fake clock in Universal Time.
#include "core/text/date_strings.h"
#include "core/text/translation.h"
#include "platform/cf/clock.h"
#include "tests/core/pstring_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using test_pstring::text;

namespace {

constexpr double kSince1970To1904 = 2082844800.0;

class PresentDates : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        savedZone_ = zone ? zone : "";
        hadZone_ = zone != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        platform::setClock(&clock_);
    }
    void TearDown() override
    {
        platform::setClock(nullptr);
        if (hadZone_)
            setenv("TZ", savedZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The clock at the local date and time.
    void setNow(int year, int month, int day, int hour, int minute, int second)
    {
        const DateTimeRec date{SInt16(year), SInt16(month), SInt16(day), SInt16(hour), SInt16(minute), SInt16(second), 0};
        UInt32 seconds = 0;
        DateToSeconds__64(date, seconds);
        clock_.setWall(seconds - kSince1970To1904);
    }

    platform::FakeClock clock_;
    std::string savedZone_;
    bool hadZone_ = false;
};

TEST_F(PresentDates, CalendarRecordsRoundTripWithTheDayOfTheWeek)
{
    const struct {
        int year, month, day, hour, minute, second, dayOfWeek;
    } cases[] = {{2012, 3, 4, 0, 0, 5, 1}, {2012, 3, 10, 23, 59, 59, 7}, {1904, 1, 1, 12, 0, 0, 6}};
    for (const auto& c : cases) {
        setNow(c.year, c.month, c.day, c.hour, c.minute, c.second);
        DateTimeRec now{};
        GetTime__64(now);
        EXPECT_EQ(now.year, c.year);
        EXPECT_EQ(now.month, c.month);
        EXPECT_EQ(now.day, c.day);
        EXPECT_EQ(now.hour * 3600 + now.minute * 60 + now.second, c.hour * 3600 + c.minute * 60 + c.second);
        EXPECT_EQ(now.dayOfWeek, c.dayOfWeek) << c.day;
    }
}

TEST_F(PresentDates, TimeOfDayOnATwelveHourClock)
{
    const struct {
        int hour, minute, second;
        const char* text;
        SInt32 seconds;
    } cases[] = {{0, 0, 5, "0:00:05 AM", 5}, {12, 30, 0, "12:30:00 PM", 45000}, {14, 7, 9, "2:07:09 PM", 50829},
                 {9, 5, 3, "9:05:03 AM", 32703}};
    for (const auto& c : cases) {
        setNow(2012, 3, 5, c.hour, c.minute, c.second);
        Str255 d{};
        EXPECT_EQ(Get_Current_hour_minute_second_Time_Str(d), c.seconds);
        EXPECT_EQ(text(d), c.text);
    }
}

TEST_F(PresentDates, ShortMonthTextsStampsAndCaptureDates)
{
    setNow(2012, 3, 5, 9, 5, 3);
    Str255 d{};
    Get_CURRENT_Date_Hours_Mins_Sec_String_from_Seconds(d);
    EXPECT_EQ(text(d), "Mar, 5, 2012  9:05:03");
    const SInt32 saved = gLANGUAGE;
    gLANGUAGE = kLanguageJapanese;
    Get_CURRENT_Date_Hours_Mins_Sec_String_from_Seconds(d);
    EXPECT_EQ(text(d), "2012, Mar, 5  9:05:03");
    EXPECT_EQ(Get_CURRENT_Date_Hours_Mins_Sec_String_from_Seconds_NO_TRANSLATION(d), kLanguageJapanese);
    EXPECT_EQ(text(d), "Mar, 5, 2012  9:05:03");
    gLANGUAGE = saved;

    EXPECT_EQ(CFStringToUTF8(NSDate_and_time_v2()), "2012_03_05__09_05_03");
    EXPECT_EQ(CFStringToUTF8(NSDate_and_time_CFString()), "12_03_05__09_05_03");
    const auto capture = CFRef<CFMutableStringRef>::adopt(DATE__Get_Current_Date_for_Movie_Capture());
    ASSERT_TRUE(capture);
    const std::string date = CFStringToUTF8(capture.get());
    EXPECT_EQ(date.find_first_of("/,"), std::string::npos) << date;
    EXPECT_NE(date.find("2012"), std::string::npos) << date;
}

TEST_F(PresentDates, DatesBeforeNowWithShortYears)
{
    setNow(2019, 6, 1, 12, 0, 0);
    const struct {
        int day, month, year;
        Boolean passed;
    } cases[] = {{1, 1, 9, true},  {1, 1, 2008, true}, {1, 1, 50, false}, {1, 1, 20, false},
                 {1, 6, 19, true}, {2, 6, 19, false},  {31, 12, 99, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Date_Is_After(c.day, c.month, c.year), c.passed) << c.day << "/" << c.month << "/" << c.year;
    EXPECT_TRUE(Date_Is_After_v3(19, 6, 1, 11, 59, 59));
    EXPECT_FALSE(Date_Is_After_v3(19, 6, 1, 12, 0, 0));
}

}  // namespace

TEST(DatedSwitch, TwoDigitYearsAndDatesThatHavePassed)
{
    struct Case {
        SInt32 year, month, day;
        SInt32 passed;
    };
    const Case cases[] = {{4, 10, 27, 1}, {49, 1, 1, 0}, {2100, 1, 1, 0}, {14, 3, 1, 1}, {3, 1, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(KQDa(c.year, c.month, c.day, 12, 0, 0), c.passed) << c.year;
    EXPECT_EQ(KQDateAdjustments(6), 16);
    EXPECT_EQ(KQDateAdjustments(7), 7);
}
