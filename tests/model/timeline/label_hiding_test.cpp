// Label hiding with undo and redo, deletion, moves with their undo, and the sort.
#include "tests/timeline/timeline_fixture.h"

#include "platform/toolbox/events.h"
#include "model/timeline/label_hiding.h"
#include "support/cf_text.h"

#include <string>
#include <tuple>
#include <vector>

using testsupport::cfText;

namespace {

using Strings = std::vector<std::string>;
// (visible, undo state) of each label in order.
using States = std::vector<std::pair<SInt32, SInt32>>;

class LabelHidingTest : public TimelineTest {
protected:
    void SetUp() override
    {
        rows(1);
        add(1, 0, 10);
        add(1, 20, 30);
        if (EventRef event = GetCurrentEvent())
            timeline.set_last_label_event_time(GetEventTime(event));
    }

    void addLabels(const Strings& names, SInt32 undo_value = 0)
    {
        for (const std::string& name : names)
            timeline.XLABEL__Add_CF_Array(1, 1, cfText(name), 1, 14, undo_value, nullptr);
    }

    xLabels_class__& at(SInt32 position) { return *record(1, 1).labels[position - 1]; }

    // Names of every label in order, hidden ones included; "" for a label without one.
    Strings all()
    {
        Strings result;
        for (const auto& label : record(1, 1).labels)
            result.push_back(CFStringToUTF8(timeline::labelName(*label)));
        return result;
    }

    States states()
    {
        States result;
        for (const auto& label : record(1, 1).labels)
            result.emplace_back(label->visible, label->undo_state);
        return result;
    }
};

TEST_F(LabelHidingTest, HiddenLabelsComeBackOnUndoAndGoOnRedo)
{
    addLabels({"A", "B", "C"});
    at(2).edit_selected = 1;
    EXPECT_EQ(timeline.Set_Invisible_and_Undoable_ALL_XLabels_selected_in_edit_window_AbsPos(1, 1), 0);
    EXPECT_EQ(states(), (States{{1, 0}, {0, 1}, {1, 0}}));
    timeline.UNDO__Swap_Visibility_for_All_Undoable_XLabels();
    EXPECT_EQ(states(), (States{{1, 0}, {1, 1}, {1, 0}}));
    timeline.UNDO__Swap_Visibility_for_All_Undoable_XLabels();
    EXPECT_EQ(states(), (States{{1, 0}, {0, 1}, {1, 0}}));
    timeline.UNDO__Turn_Off_All_Undo_VISIBLE_XLabels_flags_otherwise_permanently_undo();
    EXPECT_EQ(states(), (States{{1, 0}, {0, 2}, {1, 0}}));
    timeline.UNDO__Swap_Visibility_for_All_Undoable_XLabels();
    timeline.Permanently_Delete_Invisible_XLabels_in_Window();
    EXPECT_EQ(all(), (Strings{"A", "C"}));
    EXPECT_EQ(timeline.Set_Invisible_and_Undoable_ALL_XLabels_selected_in_edit_window_AbsPos(0, 1), -1);
}

TEST_F(LabelHidingTest, UndoShowsOnlyWhatTheEditHidOrHidesWhatItAdded)
{
    addLabels({"A", "B"});
    timeline.Set_XLabel_Visibility_AbsPos(1, 1, 1, 0);
    at(2).edit_selected = 1;
    timeline.Set_Invisible_and_Undoable_ALL_XLabels_selected_in_edit_window_AbsPos(1, 1);
    EXPECT_EQ(states(), (States{{0, 2}, {0, 1}}));
    timeline.UNDO__Swap_Visibility_for_All_Undoable_XLabels();
    EXPECT_EQ(states(), (States{{0, 2}, {1, 1}}));

    addLabels({"Added"}, 1);
    timeline.UNDO__Swap_Visibility_for_All_Undoable_XLabels();
    EXPECT_EQ(states().back(), std::make_pair(0, 1));
    timeline.UNDO__Swap_Visibility_for_All_Undoable_XLabels();
    EXPECT_EQ(states().back(), std::make_pair(1, 1));
    timeline.UNDO__Turn_Off_All_Undo_VISIBLE_XLabels_flags_otherwise_permanently_undo();
    EXPECT_EQ(states(), (States{{0, 2}, {1, 0}, {1, 0}}));
}

TEST_F(LabelHidingTest, HidingByTextAndByRange)
{
    addLabels({"A", "B", "A", "A", "C"});
    timeline.Set_Matching_Visible_String_Labels_CF_To_Invisible_and_Undoable(1, 1, cfText("A"), 0);
    EXPECT_EQ(states(), (States{{0, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}));
    Str255 a = {1, 'A'};
    timeline.Set_Matching_Visible_String_Labels_To_Invisible_and_Undoable__DEP(1, 1, a, 5);
    EXPECT_EQ(states(), (States{{0, 1}, {1, 0}, {0, 1}, {0, 1}, {1, 0}}));
    EXPECT_EQ(timeline.XLabels___Set_Labels_to_Invisible_and_Undoable__AbsPos(5, 9, 1, 1), 0);
    EXPECT_EQ(states().back(), std::make_pair(0, 1));
    EXPECT_EQ(timeline.Swap_Visibility_for_XLabel(1, 1, 2), 0);
    EXPECT_EQ(at(2).visible, 0);
    EXPECT_EQ(timeline.Swap_Visibility_for_XLabel(1, 1, 9), -1);
}

TEST_F(LabelHidingTest, MovesAndTheirUndo)
{
    struct Case {
        SInt32 from, to, result;
        Strings after;
    };
    const Case cases[] = {
        {1, 3, 0, {"A2", "A3", "A1", "A4"}}, {4, 2, 0, {"A1", "A4", "A2", "A3"}}, {2, 5, -1, {"A1", "A2", "A3", "A4"}},
        {0, 2, -1, {"A1", "A2", "A3", "A4"}}, {2, 2, 0, {"A1", "A2", "A3", "A4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        timeline.Delete_All_XLabels(1, 1);
        addLabels({"A1", "A2", "A3", "A4"});
        timeline.Remember_position_XLabel_undo_Row_AbsPos(1, 1);
        EXPECT_EQ(timeline.Move_XLabel_from_to_Abs_Pos(1, 1, c.from, c.to), c.result);
        EXPECT_EQ(all(), c.after);
        EXPECT_EQ(timeline.Restore_XLabels_positions_from_movement(1, 1), 0);
        EXPECT_EQ(all(), (Strings{"A1", "A2", "A3", "A4"}));
    }
    EXPECT_EQ(timeline.Get_XLabel_undo_Row_AbsPos(1, 1, 3), 3);
    EXPECT_EQ(timeline.Get_XLabel_undo_Row_AbsPos(1, 1, 5), 0);
    EXPECT_EQ(timeline.Move_XLabel_from_to_Abs_Pos(1, 9, 1, 2), -1);
    EXPECT_EQ(timeline.Move_XLabel_from_to_Abs_Pos(0, 1, 1, 2), 0);
}

TEST_F(LabelHidingTest, RestoringPutsUnrememberedLabelsBehind)
{
    addLabels({"A", "B", "C"});
    timeline.Remember_position_XLabel_undo_Row_AbsPos(1, 1);
    addLabels({"D"});
    timeline.Move_XLabel_from_to_Abs_Pos(1, 1, 4, 1);
    timeline.Move_XLabel_from_to_Abs_Pos(1, 1, 2, 4);
    EXPECT_EQ(all(), (Strings{"D", "B", "C", "A"}));
    timeline.Restore_XLabels_positions_from_movement(1, 1);
    EXPECT_EQ(all(), (Strings{"A", "B", "C", "D"}));
}

TEST_F(LabelHidingTest, SortingIgnoresCaseAndPutsLabelsWithoutTextLastAndIsUndone)
{
    struct Case {
        Strings labels, sorted;
    };
    const std::string eighteenZ(18, 'z');
    const Case cases[] = {
        {{"beta", "", "Alpha", "alpha"}, {"Alpha", "alpha", "beta", ""}},
        {{eighteenZ, "b", "a"}, {"a", "b", eighteenZ}},
        {{"b", eighteenZ, "a"}, {"a", "b", eighteenZ}},
    };
    for (const Case& c : cases) {
        timeline.Delete_All_XLabels(1, 1);
        for (const std::string& name : c.labels) {
            if (name.empty())
                record(1, 1).labels.push_back(std::make_unique<xLabels_class__>());
            else
                addLabels({name});
        }
        const Strings before = all();
        timeline.Remember_position_XLabel_undo_Row_AbsPos(1, 1);
        EXPECT_EQ(timeline.Sort_Labels(1, 1), 0);
        EXPECT_EQ(all(), c.sorted);
        timeline.Restore_XLabels_positions_from_movement(1, 1);
        EXPECT_EQ(all(), before);
    }
    EXPECT_EQ(timeline.Sort_Labels(1, 9), -1);
    EXPECT_EQ(timeline.Sort_Labels(0, 1), 0);
}

TEST_F(LabelHidingTest, Deleting)
{
    addLabels({"A", "x", "B"});
    at(1).c_LABELS_mut_array = CFRef<CFMutableArrayRef>();
    EXPECT_EQ(timeline.Delete_XLabel_AbsPos(1, 1, 4), -1);
    EXPECT_EQ(timeline.Delete_XLabel_AbsPos(1, 1, 0), -1);
    EXPECT_EQ(timeline.Delete_XLabel_AbsPos(1, 9, 1), -1);
    timeline.Permanently_Delete_Empty_XLabels_in_Window();
    EXPECT_EQ(all(), (Strings{"x", "B"}));
    timeline.Set_XLabel_Visibility_AbsPos(1, 1, 1, 0);
    timeline.Delete_All_Invisible_XLabels(1, 1);
    EXPECT_EQ(all(), (Strings{"B"}));
    EXPECT_EQ(timeline.Delete_XLabel_AbsPos(1, 1, 1), 0);
    EXPECT_TRUE(all().empty());

    addLabels({"C", "D"});
    timeline.XLABEL__Add_CF_Array(1, 2, cfText("E"), 1, 14, 0, nullptr);
    timeline.Delete_All_XLabels_in_Window();
    EXPECT_TRUE(record(1, 1).labels.empty());
    EXPECT_TRUE(record(1, 2).labels.empty());
}

TEST_F(LabelHidingTest, FreeTextUndoRestoresAndIsReleased)
{
    instance_STRUCT& first = record(1, 1);
    instance_STRUCT& second = record(1, 2);
    first.free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cfText("new")));
    first.free_text_undo = cfText("old");
    first.free_text_undo_flag = 1;
    second.free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cfText("kept")));
    second.free_text_undo = cfText("unused");
    timeline.UNDO__Restore_Undoable_FREE_TEXT_for_all_instances_with_undoable_free_text__y706();
    EXPECT_EQ(CFStringToUTF8(first.free_text.get()), "old");
    EXPECT_EQ(CFStringToUTF8(second.free_text.get()), "kept");
    EXPECT_EQ(first.free_text_undo_flag, 1);
    timeline.UNDO__Turn_Off_all_undo_flags_for_FREE_TEXT_in_all_instances_and_release_undo_memory__y706();
    EXPECT_EQ(first.free_text_undo_flag, 0);
    EXPECT_EQ(first.free_text_undo.get(), nullptr);
    EXPECT_EQ(second.free_text_undo.get(), nullptr);
}

}  // namespace
