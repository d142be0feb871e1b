// The grabber window's movie parts: gaps between parts, the program-wide coding times, part
// lookups and the mapping of a time that ran through the gaps onto the joined movie.
#include "capture/older/grabber_parts.h"

#include "model/capture/legacy_capture_state.h"

#include <gtest/gtest.h>

namespace {

// Parts started at the given seconds, each recorded for the given duration.
GrabberMovieParts partsAt(std::initializer_list<std::pair<double, double>> startsAndDurations)
{
    GrabberMovieParts parts;
    SInt32 n = 0;
    for (const auto& [start, duration] : startsAndDurations) {
        parts.Add_Movie_Parts_capturing_Struct();
        parts.Store_Absolute_Start_Time_Movie_Part(static_cast<UInt32>(start * 60), start, 1000 + start);
        parts.Store_FFSpec_for_Movie_Part("captured movie part 000" + std::to_string(++n));
        parts.Store_Movie_Part_End_Time_Abs(static_cast<UInt32>((start + duration) * 60), start + duration);
        parts.Store_Movie_Part_Real_Movie_File_duration(duration);
    }
    return parts;
}

TEST(GrabberMovieParts, GapsAreTheTimeBetweenStartsLessWhatWasRecorded)
{
    const GrabberMovieParts parts = partsAt({{100, 10}, {115, 20}, {140, 5}});
    EXPECT_EQ(parts.count(), 3);
    EXPECT_DOUBLE_EQ(parts.Calculate_SecondsN_total_gap_between_captured_Movie_parts(), 5 + 5);
    // Coding during the recording reads these.
    EXPECT_DOUBLE_EQ(g_SecondsN_start_time_of_first_movie_part, 100);
    EXPECT_DOUBLE_EQ(g_SecondsN_start_time_of_CURRENT_capture_movie_part, 140);
    EXPECT_EQ(g_current_Total_capturing_movie_Parts, 3);
    // The total is worked out as each part starts: the third start saw the first two gaps.
    EXPECT_DOUBLE_EQ(g_SecondsN_total_gap_between_captured_Movie_parts, 10);

    EXPECT_DOUBLE_EQ(parts.Get_SecondsN_between_Captured_movie_part_STARTS(3, 1), 40);
    EXPECT_DOUBLE_EQ(parts.Get_SecondsN_between_Captured_movie_part_STARTS(1, 3), 40);
    EXPECT_DOUBLE_EQ(parts.Get_SecondsN_between_Captured_movie_part_STARTS(0, 3), 0);
    EXPECT_DOUBLE_EQ(parts.Get_SecondsN_between_Captured_movie_part_STARTS(1, 4), 0);
    EXPECT_DOUBLE_EQ(parts.Get_movie_part_absolute_time_Jan_2001_GMT(2), 1115);
    EXPECT_DOUBLE_EQ(parts.Get_movie_part_absolute_time_Jan_2001_GMT(4), 0);
}

TEST(GrabberMovieParts, PartFilesAreLookedUpByNumber)
{
    const GrabberMovieParts parts = partsAt({{0, 10}, {15, 10}});
    std::string file = "left over";
    EXPECT_EQ(parts.Copy_FSSpec_to_instance_for_Movie_Part_FFSpec(2, &file), 0);
    EXPECT_EQ(file, "captured movie part 0002");
    for (SInt32 n : {0, -1, 3}) {
        file = "left over";
        EXPECT_EQ(parts.Copy_FSSpec_to_instance_for_Movie_Part_FFSpec(n, &file), -1) << n;
        EXPECT_TRUE(file.empty()) << n;
    }
}

TEST(GrabberMovieParts, TimesThatRanThroughTheGapsMapOntoTheJoinedMovie)
{
    struct Case {
        std::initializer_list<std::pair<double, double>> parts;
        double start;
        double expectedStart;
        SInt32 expectedPart;
        double expectedOffset;
    };
    const Case cases[] = {
        {{{0, 10}}, 7, 7, 0, 0},                     // one part: nothing changes
        {{{0, 10}, {15, 10}}, 7, 7, 1, 7},           // inside the first part
        {{{0, 10}, {15, 10}}, 17, 12, 0, 0},         // beyond the first part: the gap comes out
        {{{0, 10}, {15, 10}, {30, 10}}, 17, 12, 2, 2},
        {{{0, 10}, {15, 10}, {30, 10}}, 33, 23, 0, 0},
    };
    for (const Case& c : cases) {
        const GrabberMovieParts parts = partsAt(c.parts);
        GrabberGapAdjustment adjustment{c.start, c.start + 1};
        EXPECT_EQ(parts.Adjust_XML_import_instance_times_for_missing_time_gaps_during_capture__904(adjustment), 0);
        EXPECT_DOUBLE_EQ(adjustment.start, c.expectedStart) << c.start;
        EXPECT_DOUBLE_EQ(adjustment.end, c.expectedStart + 1) << c.start;
        EXPECT_EQ(adjustment.part, c.expectedPart) << c.start;
        EXPECT_DOUBLE_EQ(adjustment.offset, c.expectedOffset) << c.start;
    }
}

TEST(GrabberMovieParts, AnAbandonedStartIsDroppedAndTheListStartsOverAfterAReset)
{
    GrabberMovieParts parts = partsAt({{0, 10}, {15, 10}});
    parts.Add_Movie_Parts_capturing_Struct();
    parts.dropLast();
    EXPECT_EQ(parts.count(), 2);
    EXPECT_EQ(parts.part(3), nullptr);
    parts.reset();
    EXPECT_EQ(parts.count(), 0);
    EXPECT_EQ(parts.Store_FFSpec_for_Movie_Part("x"), -1);
    EXPECT_EQ(parts.Store_Movie_Part_Real_Movie_File_duration(1), -1);
}

}  // namespace
