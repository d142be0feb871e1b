// The nudge and duplicate-rows commands on the front timeline window, each one undo step.
#include "platform/appkit/input_injection.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "tests/timeline/cancelling_progress.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "model/timeline/timeline_undo.h"
#include "timeline/window/timeline_commands.h"
#include "ui/select_all.h"
#include "ui/undo_dispatcher.h"
#include "support/cf_text.h"

#include <string>
#include <utility>
#include <vector>

using testsupport::cfText;

namespace {

using CommandTimes = std::vector<std::pair<double, double>>;

}  // namespace

class TimelineCommands : public ShownTimelineTest {
protected:
    CommandTimes visibleTimes(SInt32 row) const
    {
        CommandTimes result;
        for (SInt32 n = 1; n <= timeline_->Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            const instance_STRUCT* r = timeline_->Get_instance_struct_Handle(row, n);
            if (r->is_visible())
                result.emplace_back(r->start_time, r->end_time);
        }
        return result;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (SInt32 row = 1; row <= timeline_->Number_Code_Rows(); ++row)
            result.push_back(rowName(row));
        return result;
    }

    testsupport::ScopedFakeClock clock_;
};

TEST(NudgeIncrement, GrowsWhileNudgesComeWithin10TicksAndStopsAt5Seconds)
{
    testsupport::ScopedFakeClock clock;
    clock.advance(1);
    struct Step {
        double ticksBefore;
        double increment;
    };
    const Step steps[] = {{20, 0.002}, {5, 0.012}, {5, 0.022}, {9.9, 0.032}, {10, 0.002}, {3, 0.012}};
    for (const Step& step : steps) {
        clock.advance(step.ticksBefore / 60);
        EXPECT_NEAR(Get_Nudge_Increment(), step.increment, 1e-12) << step.ticksBefore;
    }
    double last = 0;
    for (int n = 0; n < 600; ++n) {
        clock.advance(1.0 / 60);
        last = Get_Nudge_Increment();
    }
    EXPECT_EQ(last, 5);
}

TEST_F(TimelineCommands, NudgesMoveEveryVisibleInstanceAndEachIsOneUndoStep)
{
    clock_.advance(1);
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->Add_Instance(2, 30, 40, 0, 0);
    timeline_->Add_Instance(2, 50, 60, 0, 0);
    timeline_->Remove_Instance(2, 2);
    Nudge_all_codes_right();
    EXPECT_EQ(visibleTimes(1), (CommandTimes{{10 + 0.002, 20 + 0.002}}));
    EXPECT_EQ(visibleTimes(2), (CommandTimes{{30 + 0.002, 40 + 0.002}}));
    EXPECT_GE(timeline_->Get_instance_struct_Handle(2, 2)->start_time, kInstanceDeletedTime);
    EXPECT_EQ(timeline_->changed_since_save(), 1);
    clock_.advance(1);
    Nudge_all_codes_left();
    EXPECT_NEAR(visibleTimes(1)[0].first, 10, 1e-12);

    Undo_last_Thing();
    EXPECT_EQ(visibleTimes(1), (CommandTimes{{10 + 0.002, 20 + 0.002}}));
    Undo_last_Thing();
    EXPECT_EQ(visibleTimes(1), (CommandTimes{{10, 20}}));
    EXPECT_EQ(visibleTimes(2), (CommandTimes{{30, 40}}));
}

TEST_F(TimelineCommands, DuplicatedRowsComeBelowTheirSourcesOrAtTheEndWithOption)
{
    constexpr UInt16 kOptionKeyCode = 58;
    struct Case {
        bool option;
        std::vector<std::string> names;
        std::vector<SInt32> copies;
    };
    const Case cases[] = {
        {false, {"A", "Pass", "Pass[1]", "C", "D", "D[1]", "E"}, {3, 6}},
        {true, {"A", "Pass", "C", "D", "E", "Pass[1]", "D[1]"}, {6, 7}},
    };
    while (timeline_->Number_Code_Rows() < 5)
        timeline_->Add_Row();
    const char* rowNames[] = {"A", "Pass", "C", "D", "E"};
    for (SInt32 row = 1; row <= 5; ++row)
        timeline_->Set_Row_Name_cf(row, cfText(rowNames[row - 1]).get(), 1);
    timeline_->Add_Instance(2, 10, 20, 0, 0);
    timeline_->Add_Instance(2, 30, 40, 0, 0);
    timeline_->XLABEL__Add_CF_Array(2, 1, cfText("Kick").get(), 1, 14, 0, nullptr);
    timeline_->Add_Instance(4, 5, 6, 0, 0);
    timeline_->Add_Instance(5, 7, 8, 0, 0);
    for (const Case& c : cases) {
        for (SInt32 row = 1; row <= timeline_->Number_Code_Rows(); ++row)
            timeline_->Get_Handle_to_row_struct(row)->selected = 0;
        selectRows({2, 4});
        if (c.option)
            ASSERT_TRUE(platform::injectKey(kOptionKeyCode, optionKey, true));
        Duplicate_Selected_Time_Line_Window_Rows();
        platform::releaseAllInput();
        EXPECT_EQ(names(), c.names) << c.option;
        EXPECT_EQ(visibleTimes(c.copies[0]), (CommandTimes{{10, 20}, {30, 40}})) << c.option;
        EXPECT_EQ(timeline_->Get_Number_of_Visible_XLabels_of_Type(c.copies[0], 1, 0), 1) << c.option;
        EXPECT_EQ(visibleTimes(c.copies[1]), (CommandTimes{{5, 6}})) << c.option;
        EXPECT_EQ(timeline_->Get_Handle_to_row_struct(c.copies[0])->selected, 0) << c.option;

        Undo_last_Thing();
        EXPECT_EQ(names(), (std::vector<std::string>{"A", "Pass", "C", "D", "E"})) << c.option;
        EXPECT_EQ(visibleTimes(2), (CommandTimes{{10, 20}, {30, 40}})) << c.option;
        EXPECT_EQ(visibleTimes(4), (CommandTimes{{5, 6}})) << c.option;
        EXPECT_EQ(visibleTimes(5), (CommandTimes{{7, 8}})) << c.option;
    }
}

TEST_F(TimelineCommands, ACancelledDuplicateLeavesTheTimelineAsBeforeWithoutAnUndoStep)
{
    while (timeline_->Number_Code_Rows() < 3)
        timeline_->Add_Row();
    const char* rowNames[] = {"A", "Pass", "C"};
    for (SInt32 row = 1; row <= 3; ++row)
        timeline_->Set_Row_Name_cf(row, cfText(rowNames[row - 1]).get(), 1);
    timeline_->Add_Instance(2, 10, 20, 0, 0);
    timeline_->Add_Instance(3, 5, 6, 0, 0);
    selectRows({2, 3});
    timeline_->set_changed_since_save(0);
    const CFIndex entries = timeline_->undo_manager()->entryCount();
    CancellingProgress progress;
    Duplicate_Selected_Time_Line_Window_Rows();
    EXPECT_GT(progress.windowsSeen, 0) << "the progress window appeared";
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "Pass", "C"}));
    EXPECT_EQ(visibleTimes(2), (CommandTimes{{10, 20}}));
    EXPECT_EQ(visibleTimes(3), (CommandTimes{{5, 6}}));
    EXPECT_EQ(timeline_->undo_manager()->entryCount(), entries) << "no undo step for a cancelled command";
    EXPECT_EQ(timeline_->changed_since_save(), 0);
    EXPECT_EQ(timeline_->Get_Handle_to_row_struct(2)->selected, 1) << "the selection as before";

    progress.cancel = false;
    Duplicate_Selected_Time_Line_Window_Rows();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "Pass", "Pass[1]", "C", "C[1]"})) << "shown, not cancelled";
    Undo_last_Thing();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "Pass", "C"}));
}

TEST_F(TimelineCommands, DuplicatingWithoutASelectedRowSaysSoAndChangesNothing)
{
    testsupport::scriptedPrompts().queueAnswer(0);
    Duplicate_Selected_Time_Line_Window_Rows();
    EXPECT_EQ(timeline_->Number_Code_Rows(), 3);
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Select the rows to duplicate first.");
}

TEST_F(TimelineCommands, DeletingSelectedRowsParksThemAndUndoPutsThemBack)
{
    struct Case {
        std::vector<SInt32> selected;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{2, 4}, {"A", "C", "E"}},
        {{1, 2, 3, 4, 5}, {}},
        {{}, {"A", "B", "C", "D", "E"}},
    };
    while (timeline_->Number_Code_Rows() < 5)
        timeline_->Add_Row();
    const char* rowNames[] = {"A", "B", "C", "D", "E"};
    for (SInt32 row = 1; row <= 5; ++row) {
        timeline_->Set_Row_Name_cf(row, cfText(rowNames[row - 1]).get(), 1);
        timeline_->Add_Instance(row, row * 10.0, row * 10.0 + 5, 0, 0);
    }
    for (const Case& c : cases) {
        for (SInt32 row = 1; row <= timeline_->Number_Code_Rows(); ++row)
            timeline_->Get_Handle_to_row_struct(row)->selected = 0;
        for (SInt32 row : c.selected)
            timeline_->Get_Handle_to_row_struct(row)->selected = 1;
        clock_.advance(1);
        EXPECT_EQ(Delete_Selected_Time_Line_Window_Rows(window_), 0);
        EXPECT_EQ(names(), c.after) << c.selected.size();

        Undo_last_Thing();
        EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "D", "E"})) << c.selected.size();
        EXPECT_EQ(visibleTimes(4), (CommandTimes{{40, 45}})) << c.selected.size();
    }
}

TEST_F(TimelineCommands, StrippingLeavesBareSelectedInstancesAndUndoBringsTheContentBack)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->Add_Instance(1, 30, 40, 0, 0);
    timeline_->XLABEL__Add_CF_Array(1, 1, cfText("Kick").get(), 1, 14, 0, nullptr);
    timeline_->XLABEL__Add_CF_Array(1, 2, cfText("Pass").get(), 1, 14, 0, nullptr);
    timeline_->Set_Instance_Selection(1, 1, 1);
    clock_.advance(1);
    EXPECT_EQ(Strip_Selected_Instance_Contents(window_), 0);
    EXPECT_EQ(visibleTimes(1), (CommandTimes{{10, 20}, {30, 40}}));
    SInt32 row = 0, bare = 0;
    timeline_->INSTANCE_SELECTED_VISIBLE_Get_First(row, bare);
    ASSERT_EQ(row, 1);
    EXPECT_EQ(timeline_->Get_instance_struct_Handle(1, bare)->start_time, 10);
    EXPECT_EQ(timeline_->Get_Number_of_Visible_XLabels_of_Type(1, bare, 0), 0);
    EXPECT_EQ(timeline_->Get_Number_Of_Selected_Instances(), 1);

    Undo_last_Thing();
    EXPECT_EQ(visibleTimes(1), (CommandTimes{{10, 20}, {30, 40}}));
    EXPECT_EQ(timeline_->Get_Number_of_Visible_XLabels_of_Type(1, 1, 0), 1);
    EXPECT_EQ(timeline_->Get_Number_of_Visible_XLabels_of_Type(1, 2, 0), 1);
}

TEST_F(TimelineCommands, SelectAllSelectsEveryRowAndInstanceOfTheKeyTimeline)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->Add_Instance(1, 30, 40, 0, 0);
    timeline_->Add_Instance(3, 5, 6, 0, 0);
    host_->makeKeyAndOrderFront();
    DoMenu_Select_All();
    EXPECT_EQ(timeline_->Get_Number_Of_Selected_Instances(), 3);
    for (SInt32 row = 1; row <= 3; ++row)
        EXPECT_EQ(timeline_->Get_Handle_to_row_struct(row)->selected, 1) << row;
    const instance_STRUCT* first = timeline_->Get_instance_struct_Handle(1, 1);
    const instance_STRUCT* last = timeline_->Get_instance_struct_Handle(3, 1);
    EXPECT_LT(first->selection_sequence, last->selection_sequence) << "numbered row after row";
}
