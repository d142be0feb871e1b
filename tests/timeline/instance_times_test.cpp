#include "timeline_fixture.h"

#include <limits>

namespace {

TEST_F(TimelineTest, SetInstanceTimesOrdersAndKeepsUndo)
{
    rows(1);
    add(1, 1, 2);
    timeline.Set_Instance_Times(1, 1, 12.5, 10, 0);
    EXPECT_EQ(times(1, 1), std::make_pair(10.0, 12.5));
    EXPECT_EQ(record(1, 1).undo_start_time, 1.0);
    EXPECT_EQ(record(1, 1).undo_end_time, 2.0);

    timeline.Set_Instance_Times(1, 1, 3, 4, 1);
    EXPECT_EQ(record(1, 1).undo_start_time, 1.0);

    timeline.Set_Instance_Times(1, 1, std::numeric_limits<double>::quiet_NaN(), 4, 0);
    EXPECT_EQ(times(1, 1), std::make_pair(3.0, 4.0));
}

TEST_F(TimelineTest, DeletedRuleStartsAt36MillionSeconds)
{
    rows(1);
    add(1, 1, 2);
    add(1, 3, 4);
    add(1, 5, 6);
    timeline.Delete_Instance(1, 1, 0);
    timeline.Set_Instance_Times(1, 2, 35'999'999.0, 35'999'999.5, 1);
    timeline.Set_Instance_Times(1, 3, 10, 36'000'000.0, 1);   // neither deleted nor visible
    EXPECT_EQ(times(1, 1), std::make_pair(36'000'000.0, 36'000'001.0));
    EXPECT_EQ(record(1, 1).undo_start_time, 1.0);
    EXPECT_TRUE(record(1, 1).is_deleted());
    EXPECT_FALSE(record(1, 2).is_deleted());
    EXPECT_TRUE(record(1, 2).is_visible());
    EXPECT_FALSE(record(1, 3).is_deleted());
    EXPECT_FALSE(record(1, 3).is_visible());
    EXPECT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row(1), 1);
    EXPECT_EQ(timeline.Does_TimeLine_Have_Any_visible_Instance(), 1);
    EXPECT_EQ(timeline.Is_Instance_a_valid_time(1, 1), 0);
}

struct Validity {
    double movie;
    double start, end;
    SInt32 valid;
    double limitedStart, limitedEnd;
};

class InstanceValidity : public TimelineTest, public testing::WithParamInterface<Validity> {};

// Without a movie (duration 0) times are not limited above, so instances stay valid.
TEST_P(InstanceValidity, FollowsTheMovie)
{
    const Validity& c = GetParam();
    rows(1);
    add(1, c.start, c.end);
    timeline.set_movie_duration(c.movie);
    EXPECT_EQ(timeline.Is_Instance_a_valid_time(1, 1), c.valid);
    double start = 0;
    double end = 0;
    SInt32 selected = 0;
    SInt32 visible = 0;
    EXPECT_EQ(timeline.Get_Instance_Info(1, 1, 1, start, end, selected, visible), 0);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(c.limitedStart, c.limitedEnd));
    EXPECT_EQ(visible, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, InstanceValidity,
                         testing::Values(Validity{25, 20, 30, 1, 20, 25}, Validity{25, 26, 30, 0, 25, 25},
                                         Validity{25, -5, 3, 1, 0, 3}, Validity{25, -5, -1, 0, 0, 0},
                                         Validity{0, 20, 30, 1, 20, 30}, Validity{0, 500, 900, 1, 500, 900},
                                         Validity{0, -5, -1, 0, 0, 0}));

TEST_F(TimelineTest, WithoutAMovieDeletedInstancesStayInvalid)
{
    rows(1);
    add(1, 1, 2);
    add(1, 3, 4);
    timeline.Delete_Instance(1, 1, 0);
    EXPECT_EQ(timeline.Get_Number_of_VISIBLE_and_VALID_Instances_In_row(1), 1);
    double total = 0;
    double mean = 0;
    timeline.Sort_Row_Instances_by_start_time(1);
    EXPECT_EQ(timeline.Get_Mean_AND_Total_of_Instances_in_Row(1, total, mean), 1);
    EXPECT_DOUBLE_EQ(total, 1.0);
}

TEST_F(TimelineTest, MissingInstanceInfoIsAllZero)
{
    rows(1);
    double start = 1;
    double end = 1;
    SInt32 selected = 1;
    SInt32 visible = 1;
    EXPECT_EQ(timeline.Get_Instance_Info(0, 1, 1, start, end, selected, visible), -1);
    EXPECT_EQ(start + end + selected + visible, 0);
}

TEST_F(TimelineTest, OverlapIncludesSharedEnds)
{
    rows(1);
    add(1, 10, 20);
    EXPECT_EQ(timeline.doesInstanceOverlapTimes(1, 1, 25, 20), 1);
    EXPECT_EQ(timeline.doesInstanceOverlapTimes(1, 1, 20.5, 30), 0);
    EXPECT_EQ(timeline.doesInstanceOverlapTimes(1, 1, 0, 10), 1);
    EXPECT_EQ(timeline.doesInstanceOverlapTimes(1, 2, 0, 10), 0);
}

TEST_F(TimelineTest, ReimportDeletesOnlyInstancesOfThatFileNotEditedByHand)
{
    rows(2);
    add(1, 0, 10);
    add(1, 5, 15);
    add(1, 30, 40);
    add(2, 0, 10);
    for (SInt32 n = 1; n <= 3; ++n)
        timeline.SetXMLSourcePath(1, n, CFSTR("/a.xml"));
    timeline.SetXMLSourcePath(2, 1, CFSTR("/b.xml"));
    timeline.markAllInstancesOverlappingThisInstanceAsBeingManuallyEdited(1, 1);
    EXPECT_NE(timeline.wasInstanceManuallyEdited(1, 2), 0);
    EXPECT_EQ(timeline.wasInstanceManuallyEdited(1, 3), 0);

    EXPECT_EQ(timeline.DeleteAllInstancesWithXMLSource(CFSTR("/a.xml")), 1);
    EXPECT_EQ(times(1, 3), std::make_pair(36'001'001.0, 36'001'002.0));
    EXPECT_EQ(record(1, 3).undo_start_time, 30.0);
    EXPECT_TRUE(record(1, 1).is_visible());
    EXPECT_TRUE(record(2, 1).is_visible());
    EXPECT_EQ(timeline.DeleteAllInstancesWithXMLSource(nullptr), 0);
}

TEST_F(TimelineTest, PurgeFreesDeletedInstancesFromTheEnd)
{
    rows(1);
    for (double t : {1.0, 2.0, 3.0, 4.0})
        add(1, t, t + 0.5);
    timeline.SetXMLSourcePath(1, 4, CFSTR("/a.xml"));
    timeline.Delete_Instance(1, 3, 0);
    timeline.Delete_Instance(1, 4, 0);
    timeline.Delete_Instance(1, 1, 0);

    EXPECT_EQ(timeline.DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(100), 1);
    EXPECT_EQ(timeline.Get_Number_Of_Instances_In_row_Abs(1), 3);
    EXPECT_EQ(timeline.DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(7), 0);
    // Unsorted: the walk stops at the visible instance before the deleted first one.
    EXPECT_EQ(timeline.DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(0), 1);
    EXPECT_EQ(timeline.Get_Number_Of_Instances_In_row_Abs(1), 2);
    timeline.Sort_Row_Instances_by_start_time(1);
    EXPECT_EQ(timeline.DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(0), 1);
    EXPECT_EQ(visibleTimes(1), (std::vector<std::pair<double, double>>{{2.0, 2.5}}));
}

}  // namespace
