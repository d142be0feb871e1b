// Rows made from two rows by interval logic: A and B, A or B, not A.
#include "instance_copying.h"
#include "labels.h"
#include "time_line.h"

#include <algorithm>
#include <vector>

namespace {

// The visible instances of the row, in slot order.
std::vector<const instance_STRUCT*> visibleInstances(const Time_Line__& timeline, SInt32 row)
{
    std::vector<const instance_STRUCT*> result;
    for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++i) {
        const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, i);
        if (record && record->is_visible())
            result.push_back(record);
    }
    return result;
}

bool rowsExist(const Time_Line__& timeline, std::initializer_list<SInt32> rows)
{
    return std::ranges::all_of(rows, [&](SInt32 row) { return timeline.Get_Handle_to_row_struct(row) != nullptr; });
}

}  // namespace

SInt32 Time_Line__::Combine_Rows_A_AND_B(SInt32 a, SInt32 b, SInt32 target)
{
    if (!rowsExist(*this, {a, b, target}))
        return -1;
    const auto as = visibleInstances(*this, a);
    const auto bs = visibleInstances(*this, b);
    Begin_Change();
    for (const instance_STRUCT* x : as) {
        for (const instance_STRUCT* y : bs) {
            if (x->start_time > y->end_time || x->end_time < y->start_time)
                continue;
            const SInt32 made = Add_Instance(target, std::max(x->start_time, y->start_time),
                                             std::min(x->end_time, y->end_time), 0, 0);
            if (instance_STRUCT* record = made ? Get_instance_struct_Handle(target, made) : nullptr) {
                timeline::appendVisibleLabels(*x, *record, false);
                timeline::appendVisibleLabels(*y, *record, false);
            }
        }
    }
    Sort_out_Row_with_Rationalisation(target, 0);
    End_Change();
    return 0;
}

SInt32 Time_Line__::Combine_Rows_A_OR_B(SInt32 a, SInt32 b, SInt32 target)
{
    if (!rowsExist(*this, {a, b, target}))
        return -1;
    auto sources = visibleInstances(*this, a);
    std::ranges::copy(visibleInstances(*this, b), std::back_inserter(sources));
    Begin_Change();
    for (const instance_STRUCT* source : sources) {
        const SInt32 made = Add_Instance(target, source->start_time, source->end_time, 0, 0);
        if (instance_STRUCT* record = made ? Get_instance_struct_Handle(target, made) : nullptr) {
            timeline::appendVisibleLabels(*source, *record, false);
            timeline::appendFreeText(*source, *record);
        }
    }
    Sort_Row_Instances_by_start_time(target);
    Separate_instances_by_min_gap_if_not_already_overlapping_910(target);
    Rationalise_Redundant_Overlapping_Instances(target, 0);
    End_Change();
    return 0;
}

SInt32 Time_Line__::Produce_Not_A_Row(SInt32 a, SInt32 target)
{
    if (!rowsExist(*this, {a, target}))
        return -1;
    Begin_Change();
    Sort_out_Row_with_Rationalisation(a, 0);
    std::vector<std::pair<double, double>> gaps;
    const auto as = visibleInstances(*this, a);
    if (!as.empty())
        gaps.emplace_back(0, as.front()->start_time);
    if (movie_duration_ > 0)
        gaps.emplace_back(as.empty() ? 0 : as.back()->end_time, movie_duration_);
    for (std::size_t k = 0; k + 1 < as.size(); ++k)
        gaps.emplace_back(as[k]->end_time, as[k + 1]->start_time);
    for (const auto& [start, end] : gaps) {
        if (start < end)
            Add_Instance(target, start, end, 0, 0);
    }
    Sort_out_Row_with_Rationalisation(target, 0);
    End_Change();
    return 0;
}

SInt32 Time_Line__::Do_Combine_Row_Operation(SInt32 a, SInt32 b, SInt32 target, SInt32 operation)
{
    switch (operation) {
    case kRowOperationAAndB: Combine_Rows_A_AND_B(a, b, target); break;
    case kRowOperationAOrB: Combine_Rows_A_OR_B(a, b, target); break;
    case kRowOperationNotA: Produce_Not_A_Row(a, target); break;
    default: return 0;
    }
    changed_since_save_ = 1;
    return 0;
}
