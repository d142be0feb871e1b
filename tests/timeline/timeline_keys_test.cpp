// The keys that a timeline window takes itself.
#include "shown_timeline_fixture.h"

TEST_F(ShownTimelineTest, EscapeDeselectsEveryRowAndInstanceAndOtherKeysPassOn)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->Add_Instance(2, 30, 40, 0, 0);
    timeline_->Set_Instance_Selection(1, 1, 1);
    timeline_->Set_Instance_Selection(2, 1, 1);
    selectRows({1, 3});
    for (SInt8 key : {SInt8{9}, SInt8{'a'}})
        EXPECT_EQ(timeline_->Do_Key_Down_in_TimeLine_Window(key), 0) << int{key};
    EXPECT_EQ(timeline_->Get_Number_Of_Selected_Instances(), 2);
    EXPECT_EQ(timeline_->Do_Key_Down_in_TimeLine_Window(27), 1);
    EXPECT_EQ(timeline_->Get_Number_Of_Selected_Instances(), 0);
    for (SInt32 row = 1; row <= 3; ++row)
        EXPECT_EQ(timeline_->Get_Handle_to_row_struct(row)->selected, 0) << row;
}
