#include "timeline_fixture.h"

namespace {

// Row 1: [0, 5], [3, 8] (selected) and a deleted one; row 2: empty; row 3: [10, 20] (selected).
class CountingTest : public TimelineTest {
protected:
    CountingTest()
    {
        rows(3);
        add(1, 0, 5);
        add(1, 3, 8);
        add(1, 6, 7);
        timeline.Delete_Instance(1, 3, 0);
        add(3, 10, 20);
        record(1, 2).selected = 1;
        record(3, 1).selected = 1;
        label(1, 1, {"A"});
        label(1, 2, {"B", "Group"});
        label(1, 2, {"C"});
        record(1, 2).labels.back()->visible = 0;
    }
};

TEST_F(CountingTest, CountsByRow)
{
    EXPECT_EQ(timeline.Get_Number_Of_Instances_In_row_Abs(1), 3);
    EXPECT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row(1), 2);
    EXPECT_EQ(timeline.Get_Number_of_VISIBLE_and_VALID_Instances_In_row(1), 2);
    EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances_in_row(1), 1);
    EXPECT_EQ(timeline.INSTANCE_SELECTED_VISIBLE_in_Row(1), 1);
    EXPECT_EQ(timeline.XLABELS__Count_number_of_visible_labels_in_Row(1), 2);
    EXPECT_EQ(timeline.Get_Number_Of_Instances_In_row_Abs(4), 0);
    EXPECT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row(0), 0);
}

TEST_F(CountingTest, CountsOverTheTimeline)
{
    EXPECT_EQ(timeline.count_number_of_instances_in_timeline(), 4);
    EXPECT_EQ(timeline.count_number_of_VISIBLE_instances_in_timeline(), 3);
    EXPECT_EQ(timeline.Get_Number_Of_Visible_Instances_in_all_rows(), 3);
    EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances(), 2);
    EXPECT_EQ(timeline.Is_There_A_Visible_Instance(), 1);
    EXPECT_EQ(timeline.Does_TimeLine_Have_Any_visible_Instance(), 1);
    timeline.Delete_Instance(1, 1, 0);
    timeline.Delete_Instance(1, 2, 0);
    timeline.Delete_Instance(3, 1, 0);
    EXPECT_EQ(timeline.Is_There_A_Visible_Instance(), 0);
    EXPECT_EQ(timeline.Does_TimeLine_Have_Any_visible_Instance(), 0);
}

TEST_F(CountingTest, BetweenTimesCountsEndsAtTheStartButNotStartsAtTheEnd)
{
    EXPECT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row_between_Times(3, 20, 30), 1);
    EXPECT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row_between_Times(3, 0, 10), 0);
    EXPECT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row_between_Times(1, 4, 6), 2);
}

TEST_F(CountingTest, FirstInstances)
{
    SInt32 row = -1;
    SInt32 instance = -1;
    timeline.INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
    EXPECT_EQ(std::make_pair(row, instance), std::make_pair(1, 2));
    timeline.Get_First_Instance_in_TL(row, instance);
    EXPECT_EQ(std::make_pair(row, instance), std::make_pair(1, 1));
    timeline.Get_First_Selected_Instance_in_TL_row(3, instance);
    EXPECT_EQ(instance, 1);
    timeline.Get_First_Selected_Instance_in_TL_row(2, instance);
    EXPECT_EQ(instance, 0);

    record(1, 2).selected = 0;
    record(3, 1).selected = 0;
    row = 7;
    timeline.Get_First_Selected_Instance_in_Timeline(row, instance);
    EXPECT_EQ(std::make_pair(row, instance), std::make_pair(7, 0));
    timeline.INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
    EXPECT_EQ(std::make_pair(row, instance), std::make_pair(0, 0));
}

TEST_F(CountingTest, MeanAndTotalLengths)
{
    double total = -1;
    double mean = -1;
    EXPECT_EQ(timeline.Get_Mean_AND_Total_of_Instances_in_Row(1, total, mean), 1);
    EXPECT_DOUBLE_EQ(total, 10.0);
    EXPECT_DOUBLE_EQ(mean, 5.0);
    EXPECT_EQ(timeline.Get_Mean_AND_Total_of_Instances_in_Row(2, total, mean), 0);
    EXPECT_EQ(total + mean, 0.0);
    EXPECT_EQ(timeline.Get_Mean_and_Total_time_of_Instances_in_Row_between_Times(1, total, mean, 6, 10), 1);
    EXPECT_DOUBLE_EQ(total, 5.0);
    EXPECT_EQ(timeline.Get_Mean_and_Total_time_of_Instances_in_Row_between_Times(1, total, mean, 50, 60), 1);
    EXPECT_EQ(total + mean, 0.0);

    timeline.set_movie_duration(4);
    timeline.Get_Mean_AND_Total_of_Instances_in_Row(1, total, mean);
    EXPECT_DOUBLE_EQ(total, 5.0);   // [0, 4] and [3, 4]
}

TEST_F(CountingTest, FakeDurationOnlyGrows)
{
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(100);
    timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
    EXPECT_EQ(timeline.c_FAKE_Source_Movie_DURATION_secs(), 100.0);
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(2);
    timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
    EXPECT_EQ(timeline.c_FAKE_Source_Movie_DURATION_secs(), 20.0);   // the deleted one does not count
}

TEST_F(CountingTest, FindByUniqueID)
{
    Str255 id;
    timeline.Get_Instance_Unique_ID(1, 2, id);
    EXPECT_EQ(id[0], 0);
    timeline.Set_Instance_Unique_ID_if_0(1, 2);
    timeline.Get_Instance_Unique_ID(1, 2, id);
    ASSERT_GT(id[0], 0);
    timeline.Set_Instance_Unique_ID_if_0(1, 2);
    Str255 again;
    timeline.Get_Instance_Unique_ID(1, 2, again);
    EXPECT_EQ(std::string(id + 1, id + 1 + id[0]), std::string(again + 1, again + 1 + again[0]));

    SInt32 row = -1;
    SInt32 instance = -1;
    timeline.Find_Instance_with_Unique_ID(id, row, instance);
    EXPECT_EQ(std::make_pair(row, instance), std::make_pair(1, 2));

    // The same id on a later instance: the first visible one is found, and follows sorting.
    timeline.Set_Instance_Unique_ID(3, 1, id);
    timeline.Set_Instance_Unique_ID(1, 1, id);
    timeline.Delete_Instance(1, 1, 0);
    timeline.Sort_Row_Instances_by_start_time(1);
    timeline.Find_Instance_with_Unique_ID(id, row, instance);
    EXPECT_EQ(std::make_pair(row, instance), std::make_pair(1, 1));
    timeline.Find_Instance_with_Unique_ID_in_row(id, 3, instance);
    EXPECT_EQ(instance, 1);

    timeline.Find_Instance_with_Unique_ID(PSTR(""), row, instance);
    EXPECT_EQ(std::make_pair(row, instance), std::make_pair(0, 0));
    timeline.Set_Instance_Unique_ID(3, 1, PSTR("other"));
    timeline.Find_Instance_with_Unique_ID_in_row(id, 3, instance);
    EXPECT_EQ(instance, 0);
}

}  // namespace
