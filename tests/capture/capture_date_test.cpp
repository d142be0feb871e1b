// The capture start date in a captured movie's user data, and the memory guard that stops a
// capture whose program keeps too much virtual memory.
#include "capture/capture_date.h"
#include "capture/capture_timeline.h"

#include "movie/user_data_text.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr OSType kStampKey = 0x43415053;   // 'CAPS'

double localSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<double>(std::mktime(&local));
}

struct MovieDisposer {
    void operator()(MovieRecord* movie) const { DisposeMovie(movie); }
};
using OwnedMovie = std::unique_ptr<MovieRecord, MovieDisposer>;

TEST(CaptureDate, TheStampListsTheLocalFieldsWithoutLeadingZeros)
{
    EXPECT_EQ(captureStartStampText(localSeconds(2010, 5, 3, 14, 7, 9)), "<START_CAPTURE> 2010, 5, 3, 14, 7, 9");
    EXPECT_EQ(captureStartStampText(localSeconds(1999, 12, 31, 0, 0, 0)), "<START_CAPTURE> 1999, 12, 31, 0, 0, 0");
}

TEST(CaptureDate, AMovieKeepsTheDateInBothEntriesAndGivesItBack)
{
    const OwnedMovie movie(NewMovie(0));
    ASSERT_NE(movie, nullptr);
    const double start = localSeconds(2010, 5, 3, 14, 7, 9) + 0.25;
    ASSERT_EQ(MOVIE__Set_capture_date_in_movie(movie.get(), start), 0);

    Str255 stamp{};
    ASSERT_EQ(USER_DATA_TEXT__Get_Movie_Text(movie.get(), kStampKey, stamp), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stamp + 1), stamp[0]), "<START_CAPTURE> 2010, 5, 3, 14, 7, 9");
    std::optional<double> read;
    ASSERT_EQ(MOVIE__Get_capture_NSDate_from_movie(movie.get(), read), 0);
    ASSERT_TRUE(read.has_value());
    EXPECT_NEAR(*read, start, 0.01);
}

TEST(CaptureDate, AMovieWithoutTheDateOrNoMovieGivesNone)
{
    const OwnedMovie movie(NewMovie(0));
    std::optional<double> read = 1.0;
    EXPECT_LT(MOVIE__Get_capture_NSDate_from_movie(movie.get(), read), 0);
    EXPECT_FALSE(read.has_value());
    read = 1.0;
    EXPECT_EQ(MOVIE__Get_capture_NSDate_from_movie(nullptr, read), -1);
    EXPECT_FALSE(read.has_value());
}

TEST(CaptureMemoryGuard, OnlyFiveHighReadingsInARowStopTheCapture)
{
    struct Case {
        const char* name;
        std::vector<double> readings;
        std::vector<bool> stops;
    };
    const Case cases[] = {
        {"the fifth high reading and every further one", {3600, 3600, 3600, 3600, 3600, 4000}, {false, false, false, false, true, true}},
        {"a low reading starts the row again", {3600, 3600, 3600, 3600, 1000, 3600, 3600, 3600, 3600, 3600},
         {false, false, false, false, false, false, false, false, false, true}},
        {"an implausible reading breaks the row", {3600, 3600, 3600, 3600, 30000, 3600}, {false, false, false, false, false, false}},
        {"the limit itself is not high", {3500, 3500, 3500, 3500, 3500}, {false, false, false, false, false}},
        {"an unreadable figure is low", {-1, 3600, 3600, 3600, 3600, 3600}, {false, false, false, false, false, true}},
    };
    for (const Case& test : cases) {
        CaptureMemoryGuard guard;
        std::vector<bool> stops;
        for (double reading : test.readings)
            stops.push_back(guard.tooHigh(reading));
        EXPECT_EQ(stops, test.stops) << test.name;
    }
}

}  // namespace
