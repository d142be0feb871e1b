// The snapshot of a timeline's rows and instances as plain objects.
#include "timeline/model/timeline_data.h"

#include "shown_timeline_fixture.h"

#include <gtest/gtest.h>

namespace {

class TimelineData : public ShownTimelineTest {};

TEST_F(TimelineData, EveryRecordIsCopiedDeletedOnesIncludedAndTheCopyStandsAlone)
{
    timeline_->Set_Row_Name_cf(1, CFSTR("Shots"), 1);
    for (double start : {1.0, 5.0, 9.0})
        timeline_->Add_Instance(1, start, start + 1, 0, 0);
    timeline_->Get_instance_struct_Handle(1, 1)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("far post")));
    timeline_->Delete_Instance(1, 2, 0);

    const auto data = TIMELINE_DATA__Create_Data_from_Timeline(window_);
    ASSERT_TRUE(data);
    timeline_->Set_Row_Name_cf(1, CFSTR("Renamed"), 1);
    CFStringAppend(timeline_->Get_instance_struct_Handle(1, 1)->free_text.get(), CFSTR(" later"));

    EXPECT_EQ(data->c_nu_Code_Rows, 3);
    ASSERT_EQ(data->array_of_ROWS.size(), 3u);
    const Timeline_Data__ROW& row = *data->array_of_ROWS[0];
    EXPECT_EQ(CFStringToUTF8(row.c_Row_Name_nsMutstr.get()), "Shots");
    ASSERT_EQ(row.c_nu_instances, 3);
    ASSERT_EQ(row.array_of_INSTANCES.size(), 3u);
    EXPECT_EQ(CFStringToUTF8(row.array_of_INSTANCES[0]->c_intance_free_text_nsMutStr.get()), "far post");
    EXPECT_GE(row.array_of_INSTANCES[1]->instance_start_time, 36'000'000);   // deleted
    EXPECT_DOUBLE_EQ(row.array_of_INSTANCES[2]->instance_start_time, 9);
    EXPECT_DOUBLE_EQ(row.array_of_INSTANCES[2]->instance_end_time__2, 10);
    EXPECT_FALSE(row.array_of_INSTANCES[2]->c_intance_free_text_nsMutStr);
}

TEST_F(TimelineData, NoTimelineGivesNoSnapshotAndNoRowsAnEmptyOne)
{
    EXPECT_FALSE(TIMELINE_DATA__Create_Data_from_Timeline(nullptr));
    NSWindow* host = nullptr;
    const WindowRef empty = Create_new_TIMELINE_Window(0, host);
    ASSERT_EQ(Class_TiLi(empty)->Number_Code_Rows(), 0);
    const auto data = TIMELINE_DATA__Create_Data_from_Timeline(empty);
    delete Class_TiLi(empty);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->c_nu_Code_Rows, 0);
    EXPECT_TRUE(data->array_of_ROWS.empty());
}

}  // namespace
