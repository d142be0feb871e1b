// Separating, deleting too-small, adjusting, shuffling and trimming instances over a whole timeline.
#include "support/environment.h"
#include "tests/timeline/timeline_fixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ShiftedTimes = std::vector<std::pair<double, double>>;
constexpr double kSeparationGap = 0.0000002;

struct ShiftCase {
    const char* name;
    ShiftedTimes before;              // row 1, added in this order
    std::vector<int> selected; // slots (from 1) selected before the command
    std::function<void(Time_Line__&)> command;
    ShiftedTimes after;               // visible instances of row 1 afterwards, in slot order
};


}  // namespace

class InstanceShifting : public TimelineTest {
protected:
    void run(const ShiftCase& c)
    {
        timeline.Dispose_Rows();
        rows(1);
        for (const auto& [start, end] : c.before)
            add(1, start, end);
        for (int slot : c.selected)
            timeline.Set_Instance_Selection(1, slot, 1);
        c.command(timeline);
        const ShiftedTimes got = visibleTimes(1);
        ASSERT_EQ(got.size(), c.after.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.after[i].first, 1e-9) << c.name << " instance " << i + 1;
            EXPECT_NEAR(got[i].second, c.after[i].second, 1e-9) << c.name << " instance " << i + 1;
        }
    }
};

TEST_F(InstanceShifting, EachAdjustmentGivesTheTimesOfItsCases)
{
    const auto separateAll = [](Time_Line__& t) { t.Separate_selected_Overlapping_instances_in_each_row_by_minimum_gap__708(1); };
    const auto separateSelected = [](Time_Line__& t) { t.Separate_selected_Overlapping_instances_in_each_row_by_minimum_gap__708(0); };
    const auto separateTouching = [](Time_Line__& t) { t.Separate_instances_by_min_gap_if_not_already_overlapping_910(1); };
    const auto splitPartly = [](Time_Line__& t) { t.INSTANCES__Separate__PARTIALLY_overlapping_instances__1011(1); };
    const double p = 12.0 * 10 / 14;
    const double q = 1 + 10.0 * 1 / 11;
    const ShiftCase cases[] = {
        {"touching pushed apart", {{0, 5}, {5, 9}}, {}, separateTouching, {{0, 5 - kSeparationGap}, {5 + kSeparationGap, 9}}},
        {"apart left alone", {{0, 5}, {5.1, 9}}, {}, separateTouching, {{0, 5}, {5.1, 9}}},
        {"split, earlier centred first", {{0, 10}, {8, 12}}, {}, splitPartly, {{0, p - 1e-7}, {p + 1e-7, 12}}},
        {"split, second centred earlier", {{0, 10}, {1, 2}}, {}, splitPartly, {{q + 1e-7, 10}, {0, q - 1e-7}}},
        {"overlap separated at the middle", {{0, 10}, {8, 12}}, {}, separateAll, {{0, 9 - kSeparationGap}, {9 + kSeparationGap, 12}}},
        {"unsorted slots sorted first", {{8, 12}, {0, 10}}, {}, separateAll, {{0, 9 - kSeparationGap}, {9 + kSeparationGap, 12}}},
        {"only selected pairs", {{0, 10}, {8, 12}}, {1}, separateSelected, {{0, 10}, {8, 12}}},
        {"selected pair", {{0, 10}, {8, 12}}, {1, 2}, separateSelected, {{0, 9 - kSeparationGap}, {9 + kSeparationGap, 12}}},
        {"too small or inside out deleted", {{3, 4}, {5, 6}, {7, 7.000002}}, {},
         [](Time_Line__& t) {
             t.Get_instance_struct_Handle(1, 1)->end_time = 3.0000005;
             t.Get_instance_struct_Handle(1, 2)->start_time = 6.5;
             t.DeleteInstancesIfTheyAreTooSmall();
         },
         {{7, 7.000002}}},
        {"shuffle left past zero", {{4, 6}}, {}, [](Time_Line__& t) { t.Shuffle_all_codes_left_right(-10); }, {{-6, -4}}},
        {"widen and separate all", {{10, 20}, {20.5, 30}}, {1},
         [](Time_Line__& t) { EXPECT_EQ(t.Adjust_selected_Instance_times(-1, 1, 0), 1); },
         {{9, 20.75 - kSeparationGap}, {20.75 + kSeparationGap, 30}}},
        {"widen keeping overlaps merges", {{10, 20}, {21.5, 30}}, {1},
         [](Time_Line__& t) { EXPECT_EQ(t.Adjust_selected_Instance_times(-1, 2, 1), 1); }, {{9, 30}}},
        {"shrink past its length refused", {{0, 4}, {10, 20}}, {1, 2},
         [](Time_Line__& t) { EXPECT_EQ(t.Adjust_selected_Instance_times(5, -5, 1), 0); }, {{0, 4}, {10, 20}}},
    };
    for (const ShiftCase& c : cases)
        run(c);
}

TEST_F(InstanceShifting, AnAdjustmentIsOneUndoStepAndKeepsTheOldTimesAsUndoTimes)
{
    rows(2);
    add(1, 10, 20);
    add(1, 21.5, 30);
    add(2, 5, 6);
    timeline.Set_Instance_Selection(1, 1, 1);
    timeline.Set_Instance_Selection(2, 1, 1);
    const ShiftedTimes row1 = visibleTimes(1);
    const ShiftedTimes row2 = visibleTimes(2);
    EXPECT_EQ(timeline.Adjust_selected_Instance_times(-1, 1, 0), 2);
    EXPECT_EQ(record(2, 1).undo_start_time, 5);
    EXPECT_EQ(record(2, 1).undo_end_time, 6);
    timeline.UNDO_or_REDO__from_dictionary_Item(0);
    EXPECT_EQ(visibleTimes(1), row1);
    EXPECT_EQ(visibleTimes(2), row2);
}

TEST_F(InstanceShifting, TheAutomaticImportMovesAndGoesAloneAndTrimmingKeepsInsideTheMovie)
{
    rows(1);
    add(1, 4, 6);
    add(1, 10, 12);
    record(1, 2).xml_auto_import = 1;
    timeline.XML_IMPORT__Shuffle_all_codes_from_XML_IMPORTleft_right(3);
    timeline.XML_IMPORT__Shuffle_all_codes_from_XML_IMPORTleft_right(-1);
    EXPECT_EQ(timeline.xml_import_time_shift(), 2);
    EXPECT_EQ(visibleTimes(1), (ShiftedTimes{{4, 6}, {12, 14}}));
    timeline.XML_IMPORT__Delete_All_Instances_imported_from_XML_AUTO_IMPORT();
    EXPECT_EQ(visibleTimes(1), (ShiftedTimes{{4, 6}}));
    EXPECT_GE(record(1, 2).undo_start_time, kInstanceDeletedTime);   // an undo does not bring it back

    add(1, -1, 400);
    timeline.set_movie_duration(300);
    timeline.Trim_instances_to_movie_length();
    EXPECT_EQ(visibleTimes(1), (ShiftedTimes{{4, 6}, {kSeparationGap, 300 - kSeparationGap}}));
}
