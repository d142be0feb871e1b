// Orders of the rows of a timeline: by colour, name, number of instances, XML sort order, club rows first, and reversed.
#include "core/colour_grid.h"
#include "labels.h"
#include "time_line.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The colour grid the colour sort places each row's colour in.
constexpr SInt32 kGridColumns = 30;
constexpr SInt32 kGridRows = 20;
// The XML sort order of a row that has none: such rows go last.
constexpr double kRowWithoutXMLSortOrder = 10'000'000;

// A stable selection sort of the rows by their keys (one per row, in row order): each position in
// turn takes the best row of those from it on, the first of equals. Whether a row moved.
template <typename Key, typename Better>
bool sortRows(Time_Line__& timeline, std::vector<Key> keys, Better better)
{
    bool moved = false;
    const auto count = static_cast<SInt32>(keys.size());
    for (SInt32 i = 1; i <= count; ++i) {
        SInt32 chosen = i;
        for (SInt32 j = i + 1; j <= count; ++j) {
            if (better(keys[j - 1], keys[chosen - 1]))
                chosen = j;
        }
        if (chosen == i)
            continue;
        timeline.Move_Row_To(chosen, i);
        std::rotate(keys.begin() + (i - 1), keys.begin() + (chosen - 1), keys.begin() + chosen);
        moved = true;
    }
    return moved;
}

}  // namespace

SInt32 Time_Line__::Sort_TiLi_Rows_by_Color()
{
    if (Number_Code_Rows() < 2)
        return 0;
    std::vector<SInt32> keys;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        RGBColor colour{};
        Get_Row_Colour_v2(row, colour);
        SInt32 column = 0, gridRow = 0;
        Get_Box_for_Colour(column, gridRow, colour, kGridRows, kGridColumns);
        keys.push_back((kGridRows - gridRow) * kGridColumns - column);
        Get_Handle_to_row_struct(row)->temp_flag = keys.back();
    }
    const bool moved = sortRows(*this, keys, [](SInt32 a, SInt32 b) { return a > b; });
    if (moved)
        Note_Change(kTimelineChangeRows);
    return moved ? 1 : 0;
}

void Time_Line__::Sort_TiLi_Rows_by_Name()
{
    if (Number_Code_Rows() < 2)
        return;
    std::vector<std::string> keys;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        char name[256] = {0};
        Get_Row_Name_cStr_DEP(row, name);
        keys.push_back(timeline::foldCaseAndMarks(name));
    }
    sortRows(*this, keys, [](const std::string& a, const std::string& b) { return a < b; });
    changed_since_save_ = 1;
    Note_Change(kTimelineChangeRows);
}

void Time_Line__::Sort_TiLi_Rows_by_Number_of_Instances()
{
    if (Number_Code_Rows() < 2)
        return;
    std::vector<SInt32> keys;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row)
        keys.push_back(Get_Number_of_VISIBLE_Instances_In_row(row));
    sortRows(*this, keys, [](SInt32 a, SInt32 b) { return a > b; });
    changed_since_save_ = 1;
    Note_Change(kTimelineChangeRows);
}

void Time_Line__::Sort_TiLi_Rows_Reverse_Order()
{
    if (Number_Code_Rows() < 2)
        return;
    std::reverse(rows_.begin(), rows_.end());
    changed_since_save_ = 1;
    Note_Change(kTimelineChangeRows);
}

void Time_Line__::Sort_TiLi_Rows_by__Sort_order_XML()
{
    if (Number_Code_Rows() < 2)
        return;
    std::vector<double> keys;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        const double order = Sort_order_XML__get(row);
        keys.push_back(order == 0 ? kRowWithoutXMLSortOrder : order);
    }
    sortRows(*this, keys, [](double a, double b) { return a < b; });
    changed_since_save_ = 1;
    Note_Change(kTimelineChangeRows);
}

SInt32 Time_Line__::Move_All_SELECTED_ROWs_after_Row(SInt32 row)
{
    Temp_Flags_Row__set_All_values(0);
    SInt32 anchor = std::min(row, Number_Code_Rows());
    while (anchor > 0 && Get_Row_Selection_Status(anchor))
        --anchor;
    Str255 anchorID{};
    if (anchor > 0)
        Get_Row_Unique_ID(anchor, anchorID);
    SInt32 moved = 0;
    for (SInt32 n = 0;; ++n) {
        const SInt32 next = Temp_Flags_Row__Get_First_SELECTED_Row_with_TEMP_Value(0);
        if (next == 0)
            break;
        Temp_Flags_Row__set_value(next, 1);
        const SInt32 after = Get_Row_with_Unique_ID(anchorID) + n;
        const SInt32 target = std::clamp(next > after ? after + 1 : after, 1, Number_Code_Rows());
        if (target != next) {
            Move_Row_To(next, target);
            ++moved;
        }
    }
    Temp_Flags_Row__set_All_values(0);
    return moved;
}

void Time_Line__::Sort_TiLi_Rows_by_tempFlagRowIsAClub()
{
    if (Number_Code_Rows() < 2)
        return;
    std::vector<SInt32> keys;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row)
        keys.push_back(getTempFlagRowIsAClubFlagForRow(row));
    if (sortRows(*this, keys, [](SInt32 a, SInt32 b) { return a > b; }))
        Note_Change(kTimelineChangeRows);
}

SInt32 Time_Line__::getTempFlagRowIsAClubFlagForRow(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    return record && record->is_club ? 1 : 0;
}
