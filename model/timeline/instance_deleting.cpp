// Deleting the selected instances of a timeline as one undoable edit.
#include "platform/toolbox/events.h"
#include "model/services.h"
#include "time_line.h"
#include "core/undo_record.h"

#include <vector>

namespace {

constexpr SInt32 kDeletedByHand = 1005;
constexpr double kBareCopyUndoStart = 36'000'000.0;
constexpr double kBareCopyUndoEnd = 36'000'001.0;

}  // namespace

void Time_Line__::Handle_Delete_Selected_Instances_with_control_key_Option(SInt32 keep_bare_copies)
{
    Prepare_Undo(kUndoTimelineEdit, window_ref_);
    UNDO__Remember_Whole_Timeline(1);
    const bool bareCopies = keep_bare_copies != 0 || (GetCurrentKeyModifiers() & controlKey) != 0;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        for (SInt32 i = 1; i <= Get_Number_Of_Instances_In_row_Abs(row); ++i)
            Get_instance_struct_Handle(row, i)->just_deleted = 0;
    }
    Begin_Change();
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        std::vector<std::pair<double, double>> deleted;
        for (SInt32 i = 1; i <= Get_Number_Of_Instances_In_row_Abs(row); ++i) {
            instance_STRUCT* record = Get_instance_struct_Handle(row, i);
            if (!record->selected || record->is_deleted())
                continue;
            Delete_Instance(row, i, 0);
            record->just_deleted = 1;
            record->xml_source_path = {};
            record->manually_edited = kDeletedByHand;
            deleted.emplace_back(record->undo_start_time, record->undo_end_time);
        }
        if (deleted.empty())
            continue;
        if (bareCopies) {
            for (const auto& [start, end] : deleted) {
                const SInt32 copy = Add_Instance(row, start, end, 1, 0);
                if (instance_STRUCT* record = copy ? Get_instance_struct_Handle(row, copy) : nullptr) {
                    record->undo_start_time = kBareCopyUndoStart;
                    record->undo_end_time = kBareCopyUndoEnd;
                    record->selected = 1;
                }
            }
        }
        Sort_out_Row_with_Rationalisation(row, 0);
        changed_since_save_ = 1;
        Note_Change(kTimelineChangeInstances, row);
    }
    End_Change();
    modelServices().timelineWindow.labels_follow_selection(*this, 0, 0);
}
