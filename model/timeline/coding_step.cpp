#include "coding_step.h"

#include "core/flags.h"
#include "time_line.h"
#include "core/undo_record.h"

#include <algorithm>
#include <tuple>

SInt32 Time_Line__::Add_Instance_From_Coding(SInt32 row, double start, double end, bool make_room,
                                             const TimelineCodingState& state)
{
    Begin_Change();
    const SInt32 added = make_room ? Add_Instance_by_making_room(row, start, end, 1, 0, state.capture_coding)
                                   : Add_Instance(row, start, end, 1, 0);
    // Without making room a reversed pair was swapped: the instance ends at the later time.
    const double added_end = make_room ? end : std::max(start, end);
    if (added && state.older_capture_recording) {
        if (added_end > c_FAKE_Source_Movie_DURATION_secs_) {
            const double old_length = c_FAKE_Source_Movie_DURATION_secs_;
            c_FAKE_Source_Movie_DURATION_secs_ = added_end;
            Note_Time_Axis_Grown(old_length);
        }
    } else if (added && g_CAPTURING_HD) {
        g_CAPTURE_HD__signal_front_capture_HD_movie_needs_to_UPDATE = 1;
    }
    End_Change();
    return added;
}

TimelineCodingStep::~TimelineCodingStep()
{
    if (open_ && coded_)
        coded_->End_Change();
}

void TimelineCodingStep::begin(Time_Line__* coded)
{
    if (open_ && coded_)
        coded_->End_Change();
    coded_ = coded;
    open_ = true;
    undone_ = nullptr;
    rememberedRows_.clear();
    wholeRemembered_ = false;
    insertOnlyRow_ = 0;
    if (coded_)
        coded_->Begin_Change();
}

bool TimelineCodingStep::startUndo(Time_Line__* timeline)
{
    if (!undone_) {
        undone_ = timeline;
        Prepare_Undo(kUndoTimelineEdit, timeline->window_ref());
    }
    return undone_ == timeline;
}

void TimelineCodingStep::rememberRow(Time_Line__* timeline, SInt32 row, bool insertOnly)
{
    const bool first = !undone_;
    if (!startUndo(timeline))
        return;
    if (insertOnlyRow_) {
        timeline->UNDO__Complete_Newest_Row_Entry();
        insertOnlyRow_ = 0;
    }
    if (std::ranges::find(rememberedRows_, row) != rememberedRows_.end())
        return;
    rememberedRows_.push_back(row);
    if (first && insertOnly) {
        timeline->UNDO__Remember_Single_Row_Before_Insert(row);
        insertOnlyRow_ = row;
    } else if (first) {
        timeline->UNDO__Remember_Single_Row(row, 0);
    } else if (!wholeRemembered_) {
        timeline->UNDO__Widen_Newest_Row_Entry();
        wholeRemembered_ = true;
    }
}

void TimelineCodingStep::rememberRowsAdded(Time_Line__* timeline)
{
    const bool first = !undone_;
    if (!startUndo(timeline) || wholeRemembered_)
        return;
    if (first)
        timeline->UNDO__Remember_Whole_Timeline(0);
    else
        timeline->UNDO__Widen_Newest_Row_Entry();
    wholeRemembered_ = true;
}

SInt32 TimelineCodingStep::addInstance(Time_Line__* timeline, SInt32 row, double start, double end, bool makeRoom,
                                       const TimelineCodingState& state)
{
    // Making room changes the neighbours too.
    rememberRow(timeline, row, !makeRoom);
    const SInt32 added = timeline->Add_Instance_From_Coding(row, start, end, makeRoom, state);
    if (added && insertOnlyRow_ == row && undone_ == timeline)
        timeline->UNDO__Note_Inserted_Instance(row, added);
    return added;
}

void TimelineCodingStep::finish(bool endedCodes)
{
    Time_Line__* model = coded_;
    for (SInt32 row = 1; model && endedCodes && row <= model->Number_Code_Rows(); ++row) {
        if (model->Is_Row_Sorted_Out(row))
            continue;
        // The one instance put into the row goes into place without reading the row again.
        if (row == insertOnlyRow_ && undone_ == model && model->Sort_in_Last_Instance(row))
            continue;
        if (undone_ == model)
            rememberRow(model, row);
        model->Sort_out_Row_with_Rationalisation(row, 0);
        model->Note_Change(kTimelineChangeInstances, row);
    }
    if (rowsToSort_) {
        rowsToSort_->Sort_TiLi_Rows_by_Name();
        std::ignore = rowsToSort_->Sort_TiLi_Rows_by_Color();
        rowsToSort_ = nullptr;
    }
    open_ = false;
    if (model)
        model->End_Change();
}
