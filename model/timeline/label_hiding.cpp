// Label hiding with undo, the label and free-text undo, deletion, moves, remembered positions and
// the sort.
#include "label_hiding.h"

#include "core/error_log.h"
#include "model/services.h"
#include "platform/appkit/views/window.h"
#include "instance.h"
#include "time_line.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr SInt32 kTextLabel = 1;
constexpr std::string_view kUnsortedKey = "zzzzzzzzzz";
constexpr std::string_view kSortStart = "zzzzzzzzzzzzzzzz";

// Runs f on the record of every instance of every row, deleted ones included.
template <typename F>
void forEachRecord(Time_Line__& timeline, F f)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            if (instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, n))
                f(row, n, *record);
        }
    }
}

template <typename F>
void forEachLabel(xLabels_list& labels, F f)
{
    for (const auto& label : labels) {
        if (label)
            f(*label);
    }
}

std::string sortKey(const xLabels_class__* label)
{
    std::string_view text = label && label->label_type == kTextLabel ? timeline::labelByteText(*label) : "";
    if (text.empty())
        text = kUnsortedKey;
    return timeline::foldCaseAndMarks(text.substr(0, 255));
}

void hide(xLabels_class__& label)
{
    label.visible = 0;
    label.undo_state = 1;
}

}  // namespace

namespace timeline {

void hideSelectedLabelsForUndo(xLabels_list& labels)
{
    forEachLabel(labels, [](xLabels_class__& label) {
        if (!label.visible)
            label.undo_state = 2;
        if (label.edit_selected)
            hide(label);
    });
}

void swapUndoableLabels(xLabels_list& labels)
{
    forEachLabel(labels, [](xLabels_class__& label) {
        if (label.undo_state == 1)
            label.visible = label.visible == 1 ? 0 : 1;
    });
}

void finaliseLabelUndo(xLabels_list& labels)
{
    forEachLabel(labels, [](xLabels_class__& label) {
        if (label.undo_state != 0)
            label.undo_state = label.visible ? 0 : 2;
    });
}

bool moveLabel(xLabels_list& labels, SInt32 from, SInt32 to)
{
    const auto count = static_cast<SInt32>(labels.size());
    if (from < 1 || to < 1 || from > count || to > count)
        return false;
    const auto first = labels.begin();
    if (from < to)
        std::rotate(first + from - 1, first + from, first + to);
    else
        std::rotate(first + to - 1, first + from - 1, first + from);
    return true;
}

void restoreRememberedLabelPositions(xLabels_list& labels)
{
    const auto count = static_cast<SInt32>(labels.size());
    const SInt32 unremembered = count + 999;
    for (SInt32 i = 1; i <= count; ++i) {
        SInt32 smallest = unremembered;
        SInt32 at = 0;
        for (SInt32 position = i; position <= count; ++position) {
            SInt32 remembered = labels[position - 1] ? labels[position - 1]->undo_position : 0;
            if (remembered <= 0) {
                Bug(PSTR("Restore_XLabels_positions_from_movement: no remembered position at"), position);
                remembered = unremembered;
            }
            if (remembered < smallest) {
                smallest = remembered;
                at = position;
            }
        }
        if (smallest >= count)
            return;
        moveLabel(labels, at, smallest);
    }
}

void sortLabelsByText(xLabels_list& labels)
{
    const auto count = static_cast<SInt32>(labels.size());
    const std::string start = foldCaseAndMarks(kSortStart);
    for (SInt32 i = 1; i < count; ++i) {
        std::string smallest = start;
        SInt32 at = 0;
        for (SInt32 position = i; position <= count; ++position) {
            std::string key = sortKey(labels[position - 1].get());
            if (key < smallest) {
                smallest = std::move(key);
                at = position;
            }
        }
        if (at > 0)
            moveLabel(labels, at, i);
    }
}

}  // namespace timeline

// ---- Hiding with undo ----

SInt32 Time_Line__::Set_Invisible_and_Undoable_ALL_XLabels_selected_in_edit_window_AbsPos(SInt32 row,
                                                                                          SInt32 instance)
{
    if (row < 1 || instance < 1)
        return -1;
    if (instance_STRUCT* record = Get_instance_struct_Handle(row, instance))
    {
        timeline::hideSelectedLabelsForUndo(record->labels);
        record->changed();
    }
    return 0;
}

SInt32 Time_Line__::Set_Matching_Visible_String_Labels_CF_To_Invisible_and_Undoable(SInt32 row, SInt32 instance,
                                                                                   CFStringRef text, SInt32 limit)
{
    for (SInt32 pass = 0; pass < std::max(limit, 1); ++pass) {
        SInt32 position = 0;
        if (Get_First_Visible_Position_Of_String_Label_CF_In_Instance_2006(row, instance, text, &position) == 0)
            break;
        hide(*Get_XLabel_class_Ptr_AbsPos(row, instance, position));
    }
    return 0;
}

SInt32 Time_Line__::Set_Matching_Visible_String_Labels_To_Invisible_and_Undoable__DEP(SInt32 row, SInt32 instance,
                                                                                     ConstStr255Param text,
                                                                                     SInt32 limit)
{
    for (SInt32 pass = 0; pass < std::max(limit, 1); ++pass) {
        SInt32 position = 0;
        if (Get_First_Visible_Position_Of_String_Label_In_Instance__DEP(row, instance, text, &position) == 0)
            break;
        hide(*Get_XLabel_class_Ptr_AbsPos(row, instance, position));
    }
    return 0;
}

SInt32 Time_Line__::XLabels___Set_Labels_to_Invisible_and_Undoable__AbsPos(SInt32 first, SInt32 last, SInt32 row,
                                                                           SInt32 instance)
{
    if (last < first)
        return 0;
    const SInt32 count = Get_Total_Number_of_Xlabels_In_Instance(row, instance);
    if (first < 1 || last > count)
        Bug(CFSTR("XLabels___Set_Labels_to_Invisible_and_Undoable__AbsPos: positions beyond the labels"));
    for (SInt32 position = std::max(first, 1); position <= std::min(last, count); ++position) {
        if (xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position))
            hide(*label);
    }
    return 0;
}

SInt32 Time_Line__::Swap_Visibility_for_XLabel(SInt32 row, SInt32 instance, SInt32 position)
{
    const SInt32 shown = Is_XLabel_Visible_AbsPos(row, instance, position);
    const SInt32 result = Set_XLabel_Visibility_AbsPos(row, instance, position, shown == 1 ? 0 : 1);
    if (result != 0)
        Bug(CFSTR("Error Swap_Visibility_for_XLabel"));
    return result;
}

// ---- The label and free-text undo ----

SInt32 Time_Line__::UNDO__Swap_Visibility_for_All_Undoable_XLabels()
{
    forEachRecord(*this, [](SInt32, SInt32, instance_STRUCT& record) {
        timeline::swapUndoableLabels(record.labels);
        record.changed();
    });
    return 0;
}

SInt32 Time_Line__::UNDO__Turn_Off_All_Undo_VISIBLE_XLabels_flags_otherwise_permanently_undo()
{
    forEachRecord(*this, [](SInt32, SInt32, instance_STRUCT& record) { timeline::finaliseLabelUndo(record.labels); });
    return 0;
}

SInt32 Time_Line__::UNDO__Turn_Off_all_undo_flags_for_FREE_TEXT_in_all_instances_and_release_undo_memory__y706()
{
    forEachRecord(*this, [](SInt32, SInt32, instance_STRUCT& record) {
        record.free_text_undo_flag = 0;
        record.free_text_undo = CFRef<CFStringRef>();
    });
    return 0;
}

SInt32 Time_Line__::UNDO__Restore_Undoable_FREE_TEXT_for_all_instances_with_undoable_free_text__y706()
{
    forEachRecord(*this, [](SInt32, SInt32, instance_STRUCT& record) {
        if (!record.free_text_undo_flag)
            return;
        record.free_text = record.free_text_undo ? CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(
                                                       kCFAllocatorDefault, 0, record.free_text_undo.get()))
                                                 : CFRef<CFMutableStringRef>();
    });
    return 0;
}

// ---- Deleting ----

SInt32 Time_Line__::Delete_XLabel_AbsPos(SInt32 row, SInt32 instance, SInt32 position)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return -1;
    if (position > static_cast<SInt32>(record->labels.size())) {
        Bug(CFSTR("Label num too big - Delete_XLabel_AbsPos"));
        return -1;
    }
    if (position < 1)
        return -1;
    record->labels.erase(record->labels.begin() + (position - 1));
    record->changed();
    modelServices().timelineWindow.update_linked_label_windows(*this, row, instance);
    return 0;
}

SInt32 Time_Line__::Delete_All_XLabels(SInt32 row, SInt32 instance)
{
    for (SInt32 position = Get_Total_Number_of_Xlabels_In_Instance(row, instance); position >= 1; --position)
        Delete_XLabel_AbsPos(row, instance, position);
    return 0;
}

SInt32 Time_Line__::Delete_All_XLabels_in_Window()
{
    forEachRecord(*this, [this](SInt32 row, SInt32 n, instance_STRUCT&) { Delete_All_XLabels(row, n); });
    return 0;
}

SInt32 Time_Line__::Delete_All_Invisible_XLabels(SInt32 row, SInt32 instance)
{
    for (SInt32 position = Get_Total_Number_of_Xlabels_In_Instance(row, instance); position >= 1; --position) {
        if (!Is_XLabel_Visible_AbsPos(row, instance, position))
            Delete_XLabel_AbsPos(row, instance, position);
    }
    return 0;
}

SInt32 Time_Line__::Delete_All_Empty_XLabels(SInt32 row, SInt32 instance)
{
    for (SInt32 position = Get_Total_Number_of_Xlabels_In_Instance(row, instance); position >= 1; --position) {
        if (Is_XLabel_Empty_AbsPos(row, instance, position)) {
            Bug(PSTR("empty label:"), position);
            Delete_XLabel_AbsPos(row, instance, position);
        }
    }
    return 0;
}

SInt32 Time_Line__::Permanently_Delete_Empty_XLabels_in_Window()
{
    forEachRecord(*this, [this](SInt32 row, SInt32 n, instance_STRUCT&) { Delete_All_Empty_XLabels(row, n); });
    return 0;
}

// ---- Order ----

SInt32 Time_Line__::Move_XLabel_from_to_Abs_Pos(SInt32 row, SInt32 instance, SInt32 from, SInt32 to)
{
    if (row < 1 || instance < 1 || from == to)
        return 0;
    if (row > Number_Code_Rows()) {
        Bug(PSTR("Move_XLabel_from_to_Abs_Pos: row beyond the rows"), row);
        return -1;
    }
    if (from < 1 || to < 1 || instance > Get_Number_Of_Instances_In_row_Abs(row))
        return -1;
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record) {
        Bug(CFSTR("Move_XLabel_from_to_Abs_Pos: no instance"));
        return -1;
    }
    record->changed();
    return timeline::moveLabel(record->labels, from, to) ? 0 : -1;
}

SInt32 Time_Line__::Remember_position_XLabel_undo_Row_AbsPos(SInt32 row, SInt32 instance)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return 0;
    for (std::size_t i = 0; i < record->labels.size(); ++i) {
        if (record->labels[i])
            record->labels[i]->undo_position = static_cast<SInt32>(i + 1);
    }
    return 0;
}

SInt32 Time_Line__::Get_XLabel_undo_Row_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const
{
    if (row < 1 || instance < 1 || position < 1 || position > Get_Total_Number_of_Xlabels_In_Instance(row, instance))
        return 0;
    const xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    return label ? label->undo_position : 0;
}

SInt32 Time_Line__::Restore_XLabels_positions_from_movement(SInt32 row, SInt32 instance)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return -1;
    timeline::restoreRememberedLabelPositions(record->labels);
    return 0;
}

SInt32 Time_Line__::Sort_Labels(SInt32 row, SInt32 instance)
{
    if (row < 1 || instance < 1)
        return 0;
    if (row > Number_Code_Rows()) {
        Bug(PSTR("Sort_Labels: row beyond the rows"), row);
        return 0;
    }
    if (instance > Get_Number_Of_Instances_In_row_Abs(row))
        return -1;
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record) {
        Bug(CFSTR("Sort_Labels: no instance"));
        return -1;
    }
    timeline::sortLabelsByText(record->labels);
    record->changed();
    return 0;
}
