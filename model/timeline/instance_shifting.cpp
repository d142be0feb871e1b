// Whole-timeline adjustments of instance times: separating neighbours, deleting too-small
// instances, shifting the selected or all instances, and trimming them to the movie.
#include "time_line.h"
#include "core/undo_record.h"

#include <algorithm>

namespace {

constexpr double kHalfMinimumGap = 0.0000002;
constexpr double kTooSmallLength = 0.000001;

void shift(instance_STRUCT& record, double offset)
{
    record.start_time += offset;
    record.end_time += offset;
    record.changed();
}

}  // namespace

SInt32 Time_Line__::Separate_selected_Overlapping_instances_in_each_row_by_minimum_gap__708(SInt32 all_pairs)
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        const auto& slots = rows_[row - 1]->instances_;
        if (slots.size() < 2)
            continue;
        if (!std::ranges::is_sorted(slots, {}, [](const auto& slot) { return slot->start_time; }))
            Sort_Row_Instances_by_start_time(row);
        for (std::size_t k = 0; k + 1 < slots.size(); ++k) {
            instance_STRUCT& first = *slots[k];
            instance_STRUCT& second = *slots[k + 1];
            if (!first.is_visible() || !second.is_visible())
                break;   // deleted instances come last in a sorted row
            if (!all_pairs && !(first.selected && second.selected))
                continue;
            const double end = first.end_time;
            const double start = second.start_time;
            if (end + kHalfMinimumGap <= start - kHalfMinimumGap)
                continue;
            const double middle = (end + start) / 2;
            first.end_time = middle - kHalfMinimumGap;
            second.start_time = middle + kHalfMinimumGap;
            if (first.end_time < first.start_time)
                std::swap(first.start_time, first.end_time);
            if (second.end_time < second.start_time)
                std::swap(second.start_time, second.end_time);
            first.changed();
            second.changed();
        }
    }
    return 0;
}

void Time_Line__::DeleteInstancesIfTheyAreTooSmall()
{
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            instance_STRUCT& record = *slot;
            if (record.start_time > record.end_time || record.end_time - record.start_time <= kTooSmallLength) {
                record.start_time = kInstanceTooSmallStartTime;
                record.end_time = kInstanceTooSmallEndTime;
                record.changed();
            }
        }
    }
}

SInt32 Time_Line__::Adjust_selected_Instance_times(double start_shift, double end_shift, SInt32 keep_overlaps)
{
    Completely_Sort_out_All_instances_with_Rationalisation(0);
    Prepare_Undo(kUndoTimelineEdit, window_ref_);
    UNDO__Remember_Whole_Timeline(1);
    SInt32 moved = 0;
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            instance_STRUCT& record = *slot;
            if (!record.is_visible() || !record.selected)
                continue;
            const double start = record.start_time + start_shift;
            const double end = record.end_time + end_shift;
            // A shrink past the instance's own length would turn it inside out.
            if (end - start < kMinimumInstanceLength)
                continue;
            record.undo_start_time = record.start_time;
            record.undo_end_time = record.end_time;
            record.start_time = start;
            record.end_time = end;
            record.changed();
            ++moved;
        }
    }
    if (!keep_overlaps)
        Separate_selected_Overlapping_instances_in_each_row_by_minimum_gap__708(1);
    Completely_Sort_out_All_instances_with_Rationalisation(0);
    if (moved > 0) {
        changed_since_save_ = 1;
        if (ns_window_)
            Note_Change(kTimelineChangeInstances);
    }
    return moved;
}

SInt32 Time_Line__::Shuffle_all_codes_left_right(double offset)
{
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            if (slot->is_visible())
                shift(*slot, offset);
        }
    }
    Note_Change(kTimelineChangeInstances);
    return 0;
}

SInt32 Time_Line__::INSTANCE__Offset_Instances_by_amount_if_instances_start_time_is_greater_than_reference_time(
    double reference, double amount, long selected_only)
{
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            if (slot->is_visible() && (!selected_only || slot->selected) && slot->start_time >= reference)
                shift(*slot, amount);
        }
    }
    return 0;
}

SInt32 Time_Line__::XML_IMPORT__Shuffle_all_codes_from_XML_IMPORTleft_right(double offset)
{
    xml_import_time_shift_ += offset;
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            if (slot->xml_auto_import && slot->end_time < kInstanceDeletedTime)
                shift(*slot, offset);
        }
    }
    Note_Change(kTimelineChangeInstances);
    return 0;
}

SInt32 Time_Line__::XML_IMPORT__Delete_All_Instances_imported_from_XML_AUTO_IMPORT()
{
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            instance_STRUCT& record = *slot;
            if (!record.xml_auto_import)
                continue;
            record.start_time = record.undo_start_time = kInstanceDeletedTime;
            record.end_time = record.undo_end_time = kInstanceDeletedEndTime;
            record.changed();
        }
    }
    return 0;
}

SInt32 Time_Line__::Trim_instances_to_movie_length()
{
    const double last = Get_Source_Movie_or_Fake_Duration_secs() - kMovieEdgeMargin;
    if (last <= 0)
        return 0;
    for (const auto& row : rows_) {
        for (const auto& slot : row->instances_) {
            instance_STRUCT& record = *slot;
            if (!record.is_visible())
                continue;
            record.start_time = std::max(record.start_time, kMovieEdgeMargin);
            record.end_time = std::min(record.end_time, last);
            record.changed();
        }
    }
    return 0;
}
