// Trimming the selected instance to the play-head and splitting an instance at a time.
#include "core/error_log.h"
#include "time_line.h"
#include "core/undo_record.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSplitHalfGap = 0.000001;
constexpr double kMovieSplitHalfGap = 0.0000002;

// Ends the instance half a gap before t and adds its second part from half a gap after t to its
// end, selected and marked as added for undo. The second part's index, or 0 when none was added.
SInt32 splitLeavingGap(Time_Line__& timeline, SInt32 row, SInt32 instance, double t, double halfGap)
{
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    const double end = record->end_time;
    timeline.Set_Instance_Times(row, instance, record->start_time, t - halfGap, 0);
    const SInt32 second = timeline.Add_Instance(row, t + halfGap, end, 1, 0);
    instance_STRUCT* added = timeline.Get_instance_struct_Handle(row, second);
    if (!added)
        return 0;
    added->undo_start_time = kInstanceDeletedTime;
    added->undo_end_time = kInstanceDeletedEndTime;
    timeline.Set_Instance_Selection(row, second, 1);
    return second;
}

double playHead(Time_Line__& timeline)
{
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    return play;
}

// Moves the play-head to t, lengthening the view when it ends earlier.
void movePlayHeadShowing(Time_Line__& timeline, double t)
{
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    play = t;
    end = std::max(end, t);
    timeline.Set_Movie_Times(start, play, end, 1);
}

}  // namespace

TimelineEditProblem Time_Line__::Trim_single_selected_instance()
{
    if (Get_Number_Of_Selected_Instances() != 1)
        return TimelineEditProblem::notOneInstanceSelected;
    SInt32 row = 0, instance = 0;
    INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return TimelineEditProblem::none;
    const double t = playHead(*this);
    double start = record->start_time;
    double end = record->end_time;
    const bool trimEnd = std::abs(t - start) > std::abs(t - end);
    (trimEnd ? end : start) = t;
    Prepare_Undo(kUndoTimelineEdit, window_ref_);
    UNDO__Remember_Whole_Timeline(1);
    Set_Instance_Times(row, instance, start, end, 0);
    Sort_out_Row_with_Rationalisation(row, 0);
    changed_since_save_ = 1;
    SInt32 trimmed = 0;
    Get_Instance_Position(record, row, trimmed);
    if (!trimEnd) {
        if (trimmed)
            movePlayHeadShowing(*this, record->end_time);
    } else if (trimmed) {
        Set_Instance_Selection(row, trimmed, 0);
        const instance_STRUCT* next = Get_instance_struct_Handle(row, trimmed + 1);
        if (trimmed < Get_Number_of_VISIBLE_Instances_In_row(row) && next) {
            Set_Instance_Selection(row, trimmed + 1, 1);
            movePlayHeadShowing(*this, next->start_time);
        }
    }
    Note_Change(kTimelineChangeInstances, row);
    return TimelineEditProblem::none;
}

SInt32 Time_Line__::Split_Instance_at_time(SInt32 row, SInt32 instance, double t)
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record || !record->is_visible() || !(t > record->start_time && t < record->end_time))
        return -1;
    splitLeavingGap(*this, row, instance, t, kSplitHalfGap);
    return 0;
}

SInt32 Time_Line__::splitInstanceAtMovieTime(SInt32 row, SInt32 instance, double t)
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record || !record->is_visible())
        return -1;
    if (!(t > record->start_time && t < record->end_time)) {
        Bug(CFSTR("splitInstanceAtMovieTime: the time lies outside the instance"));
        return 0;
    }
    Prepare_Undo(kUndoTimelineEdit, window_ref_);
    UNDO__Remember_Whole_Timeline(1);
    const SInt32 second = splitLeavingGap(*this, row, instance, t, kMovieSplitHalfGap);
    const instance_STRUCT* added = Get_instance_struct_Handle(row, second);
    if (!added)
        return 0;
    changed_since_save_ = 1;
    Sort_out_Row_with_Rationalisation(row, 0);
    SInt32 newRow = 0, newInstance = 0;
    Get_Instance_Position(added, newRow, newInstance);
    Note_Change(kTimelineChangeInstances, row);
    return newInstance;
}

void Time_Line__::Constrain_this_instance_to_existing_instance_and_movie_times(SInt32 row, SInt32 instance,
                                                                                double& start, double& end) const
{
    const instance_STRUCT* self = Get_instance_struct_Handle(row, instance);
    const SInt32 count = Get_Number_Of_Instances_In_row_Abs(row);
    for (SInt32 i = 1; self && i <= count; ++i) {
        const instance_STRUCT* other = Get_instance_struct_Handle(row, i);
        if (!other || other == self || !other->is_visible())
            continue;
        if (other->start_time <= self->start_time)
            start = std::max(start, other->end_time);
        else
            end = std::min(end, other->start_time);
    }
    if (movie_duration_ > 0) {
        start = std::clamp(start, 0.0, movie_duration_);
        end = std::clamp(end, 0.0, movie_duration_);
    }
}
