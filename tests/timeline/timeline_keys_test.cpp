// The keys that a timeline window takes itself.
#include "shown_timeline_fixture.h"

#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/window.h"

#include <tuple>

TEST_F(ShownTimelineTest, EscapeDeselectsEveryRowAndInstanceAndOtherKeysPassOn)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->Add_Instance(2, 30, 40, 0, 0);
    timeline_->Set_Instance_Selection(1, 1, 1);
    timeline_->Set_Instance_Selection(2, 1, 1);
    selectRows({1, 3});
    // The latest event is a click, not a key press that Tab would step to the next instance for.
    OpaqueEventRef click;
    click.eventClass = kEventClassMouse;
    click.eventKind = kEventMouseUp;
    platform::recordInputEvent(click);
    for (SInt8 key : {SInt8{9}, SInt8{'a'}})
        EXPECT_EQ(timeline_->Do_Key_Down_in_TimeLine_Window(key), 0) << int{key};
    EXPECT_EQ(timeline_->Get_Number_Of_Selected_Instances(), 2);
    EXPECT_EQ(timeline_->Do_Key_Down_in_TimeLine_Window(27), 1);
    EXPECT_EQ(timeline_->Get_Number_Of_Selected_Instances(), 0);
    for (SInt32 row = 1; row <= 3; ++row)
        EXPECT_EQ(timeline_->Get_Handle_to_row_struct(row)->selected, 0) << row;
}

TEST_F(ShownTimelineTest, DeleteRemovesTheSelectedInstancesUndoablyInTheKeyWindowOnly)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->Add_Instance(1, 30, 40, 0, 0);
    timeline_->Add_Instance(2, 50, 60, 0, 0);
    timeline_->Set_Instance_Selection(1, 2, 1);
    timeline_->Set_Instance_Selection(2, 1, 1);
    const auto visible = [this] {
        return std::tuple{timeline_->Get_Number_of_VISIBLE_Instances_In_row(1),
                          timeline_->Get_Number_of_VISIBLE_Instances_In_row(2)};
    };

    const Rect bounds{600, 100, 700, 300};
    WindowRef other = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &other), noErr);
    ShowWindow(other);
    SelectWindow(other);
    ASSERT_FALSE(timeline_->ns_window()->isKeyWindow());
    EXPECT_EQ(timeline_->Do_Key_Down_in_TimeLine_Window(8), 1);   // consumed, nothing deleted
    EXPECT_EQ(visible(), std::tuple(2, 1));

    DisposeWindow(other);
    SelectWindow(window_);
    ASSERT_TRUE(timeline_->ns_window()->isKeyWindow());
    EXPECT_EQ(timeline_->Do_Key_Down_in_TimeLine_Window(8), 1);
    EXPECT_EQ(visible(), std::tuple(1, 0));
    EXPECT_EQ(timeline_->changed_since_save(), 1);
    EXPECT_EQ(timeline_->Get_instance_struct_Handle(1, 1)->start_time, 10);

    timeline_->UNDO_or_REDO__from_dictionary_Item(0);
    EXPECT_EQ(visible(), std::tuple(2, 1));
}

TEST_F(ShownTimelineTest, DeletingWithBareCopiesLeavesSelectedInstancesWithoutLabels)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->Add_XLabel__DEP(1, 1, PSTR("Pass"), 1, 0);
    timeline_->Set_Instance_Selection(1, 1, 1);
    timeline_->Handle_Delete_Selected_Instances_with_control_key_Option(1);
    ASSERT_EQ(timeline_->Get_Number_of_VISIBLE_Instances_In_row(1), 1);
    SInt32 instance = 0;
    timeline_->Get_First_Selected_Instance_in_TL_row(1, instance);
    ASSERT_NE(instance, 0);
    const instance_STRUCT* copy = timeline_->Get_instance_struct_Handle(1, instance);
    EXPECT_EQ(copy->start_time, 10);
    EXPECT_EQ(copy->end_time, 20);
    EXPECT_EQ(copy->labels.size(), 0u);
}
