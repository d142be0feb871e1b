// The developer commands over timeline windows.
#include "shown_timeline_fixture.h"

#include "timeline/model/instance.h"
#include "timeline/window/timeline_diagnostics.h"

#include <regex>

class TimelineDiagnostics : public ShownTimelineTest {};

TEST_F(TimelineDiagnostics, RandomLabelsAddThreeTwoCharacterLabelsPerVisibleInstance)
{
    ASSERT_EQ(timeline_->Number_Code_Rows(), 3);
    for (SInt32 i = 0; i < 10; ++i)
        timeline_->Add_Instance(i % 3 + 1, 10.0 * i, 10.0 * i + 5, 0, 0);
    EXPECT_EQ(Create_random_labels(), 30);
    SInt32 labels = 0;
    const std::regex form("[a-z][0-3]");
    for (SInt32 row = 1; row <= 3; ++row)
        for (SInt32 i = 1; i <= timeline_->Get_Number_Of_Instances_In_row_Abs(row); ++i)
            for (const auto& label : timeline_->Get_instance_struct_Handle(row, i)->labels) {
                ++labels;
                EXPECT_TRUE(std::regex_match(std::string(timeline::labelByteText(*label)), form))
                    << timeline::labelByteText(*label);
            }
    EXPECT_EQ(labels, 30);
}
