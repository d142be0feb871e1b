// The in-record undo: each instance keeps its previous times and text beside the current ones,
// and deleted rows wait in the undo area with their former positions, so that one swap takes a
// step back (and a second swap forward again).
#include "core/error_log.h"
#include "time_line.h"

#include <algorithm>
#include <utility>

namespace {

// Visits every instance record of every row; false (with the console line) at a missing record.
template <typename Visit>
bool forEachInstance(const Time_Line__& timeline, ConstStr255Param missing, Visit visit)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const row_struct* record = timeline.Get_Handle_to_row_struct(row);
        if (!record) {
            Bug(missing);
            return false;
        }
        for (SInt32 n = 1; n <= record->c_nu_instances(); ++n)
            visit(*record->instance(n));
    }
    return true;
}

}  // namespace

void Time_Line__::Remember_Row_Positions()
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        row_struct* record = Get_Handle_to_row_struct(row);
        if (!record) {
            Bug(PSTR("No row struct - Remember_Row_Positions - CIC."));
            return;
        }
        record->remembered_position = row;
    }
}

void Time_Line__::UNDO__Copy_ALL_Current_Instances_into_UNDO_instances()
{
    forEachInstance(*this, PSTR("No row struct - UNDO__Copy_ALL_Current_Instances_into_UNDO_instances"), [](instance_STRUCT& instance) {
        instance.undo_start_time = instance.start_time;
        instance.undo_end_time = instance.end_time;
    });
}

void Time_Line__::Zero_all_just_deleted_Flags()
{
    forEachInstance(*this, PSTR("No instance - Zero_all_just_deleted_Flags.. - CIC"), [](instance_STRUCT& instance) { instance.just_deleted = 0; });
}

void Time_Line__::Zero_ALL_Undo_Instance_Handle_Strings_Flags()
{
    forEachInstance(*this, PSTR("No row struct - Zero_ALL_Undo_Instance_Handle_Strings_Flags"),
                    [](instance_STRUCT& instance) { instance.note_text_undo_flag = 0; });
}

void Time_Line__::UNDO__Restore_undo_Instances()
{
    const bool capturing = is_capturing();
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        const row_struct* record = Get_Handle_to_row_struct(row);
        if (!record) {
            Bug(PSTR("No row struct - UNDO__Restore_undo_Instances"));
            return;
        }
        bool changed = false;
        for (SInt32 n = 1; n <= record->c_nu_instances(); ++n) {
            instance_STRUCT& instance = *record->instance(n);
            if (instance.start_time != instance.undo_start_time || instance.end_time != instance.undo_end_time)
                changed = true;
            std::swap(instance.start_time, instance.undo_start_time);
            std::swap(instance.end_time, instance.undo_end_time);
            if (instance.note_text_undo_flag == 1)
                std::swap(instance.note_text, instance.note_text_undo);
            instance.changed();
        }
        if (changed && !capturing)
            Sort_Row_Instances_by_start_time(row);
    }
}

void Time_Line__::UNDO__Set_all_instance_times_to_undo_times(SInt32 row)
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    for (SInt32 n = 1; record && n <= record->c_nu_instances(); ++n) {
        instance_STRUCT& instance = *record->instance(n);
        instance.start_time = instance.undo_start_time;
        instance.end_time = instance.undo_end_time;
        instance.changed();
    }
}

void Time_Line__::Restore_Undone_Row_To_Original_Position(SInt32 parked)
{
    if (parked < 1 || parked > static_cast<SInt32>(undo_rows_.size()) || !undo_rows_[parked - 1])
        return;
    row_struct& record = *undo_rows_[parked - 1];
    const SInt32 position = record.remembered_position;
    for (const auto& instance : record.instances_)
        indexInstanceID(*instance);
    rows_.push_back(std::move(undo_rows_[parked - 1]));
    Move_last_Row_To(std::clamp(position, 1, Number_Code_Rows()));
}

SInt32 Time_Line__::Restore_Undone_Rows()
{
    const SInt32 parked = static_cast<SInt32>(undo_rows_.size());
    for (SInt32 n = 1; n <= parked; ++n)
        Restore_Undone_Row_To_Original_Position(n);
    undo_rows_.clear();
    if (parked > 0)
        Note_Change(kTimelineChangeRows);
    return 0;
}
