// Writing the selected rows of a sheet back into their timelines: each time reference's instance
// takes the row's times (fitted between its neighbours), labels, flags and note; a row whose
// instance is missing makes one in the timeline row named by its code or speaker cell. Every
// timeline touched is one undo step and announces one change.
#include "movie_reference.h"
#include "spread_sheet.h"

#include "core/window_types.h"
#include "model/timeline/instance.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/messages.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <set>

namespace {

constexpr double kMatchTolerance = 0.1;
constexpr double kShortestInstance = 1e-6;
constexpr SInt32 kSkippedRowHeight = 3;

void pascalOf(const std::string& text, Str255 out)
{
    out[0] = static_cast<UInt8>(std::min<std::size_t>(text.size(), 255));
    std::copy_n(text.begin(), out[0], out + 1);
}

std::string stringOf(ConstStr255Param text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

Time_Line__* linkedTimeline(const SPREADSHEET_CELL_class__& cell)
{
    WindowRef window = SPREADSHEET__Timeline_Window_from_ID(cell.details().c_Linked_Timeline_ID);
    return window ? Class_TiLi(window) : nullptr;
}

std::vector<Time_Line__*> openTimelines()
{
    std::vector<Time_Line__*> timelines;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (windowType_F(window) == TIMELINE_WINDOW)
            if (Time_Line__* timeline = Class_TiLi(window))
                timelines.push_back(timeline);
    return timelines;
}

// The first instance of the row whose start and end each lie within the tolerance of the times.
SInt32 instanceWithTimes(const Time_Line__& timeline, SInt32 row, double start, double end)
{
    const row_struct* r = timeline.Get_Handle_to_row_struct(row);
    for (SInt32 i = 1; r && i <= r->c_nu_instances(); ++i) {
        const instance_STRUCT* instance = r->instance(i);
        if (instance && !instance->is_deleted() && std::abs(instance->start_time - start) <= kMatchTolerance &&
            std::abs(instance->end_time - end) <= kMatchTolerance)
            return i;
    }
    return 0;
}

}  // namespace

SInt32 SPREAD_SHEET_class__::Get_Code_or_Speaker_Column() const
{
    const SInt32 code = Get_First_Column_of_Type(kColumnCode);
    return code ? code : Get_First_Column_of_Type(kColumnSpeaker);
}

SInt32 SPREAD_SHEET_class__::Populate_Timeline()
{
    return SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet();
}

SInt32 SPREAD_SHEET_class__::SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet()
{
    if (!Any_Cell_Selected()) {
        SPREADSHEET__Message("Please select at least one row.");
        return 0;
    }
    if (SYNCHRONIZE__Check_All_Movie_Reference_Cells_to_see_if_linked_Timeline_is_open() != 0)
        return -1;
    const std::vector<Time_Line__*> timelines = openTimelines();
    for (Time_Line__* timeline : timelines) {
        timeline->Begin_Change();
        timeline->Completely_Sort_out_All_instances_with_Rationalisation(1);
        timeline->Deselect_all_instances(0);
        Prepare_Undo(kUndoTimelineEdit, timeline->window_ref());
        timeline->UNDO__Remember_Whole_Timeline(1);
    }
    SYNCHRONIZE__Update_linked_Instances_with_new_data();
    for (Time_Line__* timeline : timelines) {
        timeline->Completely_Sort_out_All_instances_with_Rationalisation(1);
        timeline->Note_Change(kTimelineChangeInstances);
        timeline->End_Change();
    }
    Draw_Content_();
    return 0;
}

SInt32 SPREAD_SHEET_class__::SYNCHRONIZE__Check_All_Movie_Reference_Cells_to_see_if_linked_Timeline_is_open()
{
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        if (!Is_Row_Selected(row))
            continue;
        for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
            const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
            if (!cell->c_Movie_Reference || linkedTimeline(*cell))
                continue;
            Scroll_Cell_into_View_if_Necessary(column, row);
            const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(cell->details().c_Linked_Timeline_Name));
            const auto number = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(row)));
            const auto title = CFRef<CFStringRef>::adopt(Get_Column_Title(column));
            Set_Message_Insert(g_Msg_REPLACE_3_cfMut, title ? title.get() : CFSTR(""));
            SPREADSHEET__Message("Could not find timeline '**1**' for row **2** in  '**3**'.  Synchronization has not "
                                 "occurred for any cells.",
                                 name.get(), number.get());
            return -1;
        }
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::SYNCHRONIZE__Update_linked_Instances_with_new_data()
{
    for (auto& column : c_Columns)
        for (auto& cell : column->c_Cells)
            cell->c_Error_Flag = 0;
    const SInt32 name_column = Get_Code_or_Speaker_Column();
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        if (Get_CELL_Ptr(1, row) && Get_CELL_Ptr(1, row)->c_Height <= kSkippedRowHeight)
            continue;
        if (!Is_Row_Selected(row))
            continue;
        for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
            SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
            if (cell->c_Movie_Reference)
                Synchronise_Cell(*cell, row, name_column);
        }
    }
    for (auto& column : c_Columns)
        for (auto& cell : column->c_Cells)
            if (cell->c_Error_Flag)
                cell->c_Selected = 1;
    return 0;
}

void SPREAD_SHEET_class__::Synchronise_Cell(SPREADSHEET_CELL_class__& cell, SInt32 row, SInt32 name_column)
{
    const double start = cell.details().c_Movie_Start;
    const double end = cell.details().c_Movie_End;
    Time_Line__* timeline = linkedTimeline(cell);
    if (!timeline)
        return;
    const auto name = name_column ? SPREADSHEET__String(Get_Cell_Text(name_column, row)) : CFRef<CFStringRef>();
    if (cell.details().c_Linked_Instance_ID.size() <= 9 && name) {
        const SInt32 timeline_row = timeline->Get_Row_with_category_Name_cf(name.get());
        if (const SInt32 instance = timeline_row > 0 ? instanceWithTimes(*timeline, timeline_row, start, end) : 0) {
            timeline->Set_Instance_Unique_ID_if_0(timeline_row, instance);
            Str255 id{};
            timeline->Get_Instance_Unique_ID(timeline_row, instance, id);
            cell.editDetails().c_Linked_Instance_ID = stringOf(id);
            timeline->set_changed_since_save(1);
            c_Dirty = 1;
        }
    }
    SInt32 found_row = 0;
    SInt32 instance = 0;
    if (cell.details().c_Linked_Instance_ID.size() >= 11) {
        Str255 id{};
        pascalOf(cell.details().c_Linked_Instance_ID, id);
        timeline->Find_Instance_with_Unique_ID(id, found_row, instance);
    }
    if (instance > 0 && name) {
        // The row moved to another code: its instance is made anew in the row of that name.
        const auto row_name = CFRef<CFStringRef>::adopt(timeline->Get_Row_Name_cfStr(found_row));
        if (row_name && CFStringCompare(row_name.get(), name.get(), 0) != kCFCompareEqualTo) {
            timeline->Delete_Instance(found_row, instance, 1);
            instance = 0;
        }
    }
    if (instance > 0) {
        timeline->Set_Instance_Selection(found_row, instance, 1);
        double lower = 0;
        double upper = -1;
        timeline->SYNCHRONIZE__Get_limiting_times_that_instance_can_be_adjusted_to_without_overlapping_other_instances(
            found_row, instance, lower, upper);
        const double new_start = std::max(lower, start);
        const double new_end = upper != -1 && end > upper ? upper : end;
        timeline->Set_Instance_Times(found_row, instance, new_start, new_end, 0);
        if (lower > start || new_end != end)
            cell.c_Error_Flag = 1;
        SYNCHRONIZE__Add_Labels_in_Spreadsheet_row_to_Timeline_instance_y706(row, *timeline, found_row, instance, 1);
        SYNCHRONIZE__Add_FREE_TEXT_in_Spreadsheet_row_to_Timeline_instance_y706(row, *timeline, found_row, instance);
        timeline->set_changed_since_save(1);
        return;
    }
    timeline->set_changed_since_save(1);
    c_Dirty = 1;
    SInt32 limited = 0;
    std::string id;
    SInt32 new_row = 0;
    SInt32 added = 0;
    SYNCHRONIZE__Add_instance_to_Timeline_by_fitting_into_available_space(timeline->window_ref(), row, start, end,
                                                                         limited, id, new_row, added);
    cell.editDetails().c_Linked_Instance_ID = id;
    if (limited)
        cell.c_Error_Flag = 1;
    if (added > 0) {
        SYNCHRONIZE__Add_Labels_in_Spreadsheet_row_to_Timeline_instance_y706(row, *timeline, new_row, added, 0);
        SYNCHRONIZE__Add_FREE_TEXT_in_Spreadsheet_row_to_Timeline_instance_y706(row, *timeline, new_row, added);
        timeline->Set_Instance_Selection(new_row, added, 1);
    }
}

SInt32 SPREAD_SHEET_class__::SYNCHRONIZE__Add_instance_to_Timeline_by_fitting_into_available_space(
    WindowRef timeline_window, SInt32 row, double start, double end, SInt32& limited, std::string& id,
    SInt32& timeline_row, SInt32& instance)
{
    limited = 0;
    id.clear();
    timeline_row = instance = 0;
    Time_Line__* timeline = windowType_F(timeline_window) == TIMELINE_WINDOW ? Class_TiLi(timeline_window) : nullptr;
    if (!timeline)
        return -1;
    const SInt32 name_column = Get_Code_or_Speaker_Column();
    if (!name_column)
        return 0;
    timeline_row = timeline->Get_or_Add_row_with_Name_cf(SPREADSHEET__String(Get_Cell_Text(name_column, row)).get());
    if (timeline_row < 1)
        return 0;
    limited = timeline->Limit_times_to_available_times_between_instances_in_row(timeline_row, start, end);
    if (end - start < kShortestInstance)
        return 0;
    instance = timeline->Add_Instance(timeline_row, start, end, 1, 1);
    if (instance <= 0) {
        instance = 0;
        return 0;
    }
    timeline->Set_Instance_Unique_ID_if_0(timeline_row, instance);
    Str255 unique{};
    timeline->Get_Instance_Unique_ID(timeline_row, instance, unique);
    id = stringOf(unique);
    timeline->set_changed_since_save(1);
    return 0;
}

SInt32 SPREAD_SHEET_class__::SYNCHRONIZE__Add_Labels_in_Spreadsheet_row_to_Timeline_instance_y706(
    SInt32 row, Time_Line__& timeline, SInt32 timeline_row, SInt32 instance, SInt32 replace)
{
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(timeline_row, instance);
    if (!record)
        return 0;
    if (replace) {
        timeline.Delete_All_Invisible_XLabels(timeline_row, instance);
        const SInt32 count = static_cast<SInt32>(record->labels.size());
        if (count > 0)
            timeline.XLabels___Set_Labels_to_Invisible_and_Undoable__AbsPos(1, count, timeline_row, instance);
    }
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const SInt32 type = Get_Column_TYPE(column);
        if (type != kColumnInstanceFlag && type != kColumnLabel && type != kColumnGroup)
            continue;
        for (const std::u16string& line : SPREADSHEET__Lines(Get_Cell_Text(column, row))) {
            std::vector<CFRef<CFStringRef>> path;
            path.push_back(SPREADSHEET__String(type == kColumnInstanceFlag ? u"<flag>" + line : line));
            if (type == kColumnGroup)
                for (SInt32 level = kMaximumTitleLevels - 1; level >= 0; --level)
                    if (auto title = CFRef<CFStringRef>::adopt(Get_Column_Title(column, level));
                        title && CFStringGetLength(title.get()) > 0)
                        path.push_back(std::move(title));
            std::vector<const void*> values;
            for (const auto& part : path)
                values.push_back(part.get());
            const auto array = CFRef<CFArrayRef>::adopt(
                CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
            timeline.XLABEL__Add_CF_Array(timeline_row, instance, nullptr, 1, 14, 1, array.get());
        }
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::SYNCHRONIZE__Add_FREE_TEXT_in_Spreadsheet_row_to_Timeline_instance_y706(
    SInt32 row, Time_Line__& timeline, SInt32 timeline_row, SInt32 instance)
{
    const SInt32 note_column = Get_First_Column_of_Type(kColumnTranscription);
    instance_STRUCT* record = timeline.Get_instance_struct_Handle(timeline_row, instance);
    if (!note_column || !record || !Get_CELL_Ptr(note_column, row))
        return 0;
    const auto text = SPREADSHEET__String(Get_Cell_Text(note_column, row));
    if (record->free_text && CFStringCompare(record->free_text.get(), text.get(), 0) == kCFCompareEqualTo)
        return 0;
    if (!record->free_text && CFStringGetLength(text.get()) == 0)
        return 0;
    record->free_text_undo_flag = 1;
    record->free_text_undo = record->free_text ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, record->free_text.get()))
                                               : CFRef<CFStringRef>();
    record->free_text = CFStringGetLength(text.get()) > 0
                            ? CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text.get()))
                            : CFRef<CFMutableStringRef>();
    return 0;
}
