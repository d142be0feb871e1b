#include "codewindow/legacy/code_input_timeline_links.h"

#include "spreadsheet/labels_tree.h"
#include "spreadsheet/spread_sheet.h"
#include "codewindow/legacy/code_input_editing.h"
#include "core/console.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"

SInt32 LABELS_TREE__MASTER_LIST___Add_LABELS_and_GROUPS_to_Window_from_CIW__y703(const Code_Input_class__& window,
                                                                                WindowRef timelineWindow)
{
    Time_Line__* timeline = timelineWindow ? Class_TiLi(timelineWindow) : nullptr;
    if (!timeline) {
        Show_cStr("Missing linked labels tree window", 1);
        return -1;
    }
    if (!SPREAD_SHEET_class__::of(timeline->labels_tree_window())) {
        Show_cStr("Labels master list made for the timeline", 1);
        timeline->set_labels_tree_window(LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(timelineWindow));
    }
    const WindowRef list = timeline->labels_tree_window();
    if (!SPREAD_SHEET_class__::of(list)) {
        Show_cStr("Missing linked labels tree window", 1);
        return -1;
    }
    bool added = false;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        const Click_Object_class__& b = *window.button(i);
        if (b.c_object_type != kLabelButtonType || !b.primaryName() || CFStringGetLength(b.primaryName()) == 0)
            continue;
        const auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        XLABEL_GROUPS__Get_Label_and_Groups_Array_from_CIW_Button(window, i, path.get());
        if (XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(list, path.get(), 1) == 0) {
            XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(list, path.get(), 0);
            added = true;
        }
    }
    if (added)
        LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(list);
    return 0;
}

SInt32 Add_Codes_Objects_as_rows_to_Timeline_if_necessary(const Code_Input_class__& window)
{
    const WindowRef timelineWindow = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!timelineWindow)
        return -1;
    Time_Line__* timeline = Class_TiLi(timelineWindow);
    if (!timeline)
        return -2;
    const SInt32 rowsBefore = timeline->Get_Number_of_rows();
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        const Click_Object_class__& b = *window.button(i);
        if (!b.isCode() || !b.c_auto_populate_ON || !b.primaryName() || CFStringGetLength(b.primaryName()) == 0)
            continue;
        if (const SInt32 row = timeline->Get_or_Add_row_with_Name_cf(b.primaryName()))
            timeline->Set_Row_Colour_v2(row, b.c_overlay_colour);
    }
    const bool rowsAdded = timeline->Get_Number_of_rows() != rowsBefore;
    if (rowsAdded)
        timeline->Sort_TiLi_Rows_by_Color();
    timeline->Note_Change(kTimelineChangeRowLook | (rowsAdded ? kTimelineChangeRows : 0));
    return 0;
}
