// Adding rows: an empty row below the selection, a row made from the selected instances, and the
// width of the longest row name.
#include "timeline/window/adding_rows.h"

#include "core/window_types.h"
#include "platform/appkit/graphics.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/content_mouse.h"
#include "timeline/window/play_head.h"
#include "timeline/window/row_name_panel.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat kRowNameTextSize = 12;

// The timeline of the front timeline window; the message when there is none.
Time_Line__* frontTimelineOrMessage()
{
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!timeline)
        Msg(PSTR("There is no Timeline window available."));
    return timeline;
}

}  // namespace

SInt32 Get_Length_Longest_Category_name(const Time_Line__& timeline)
{
    CGFloat widest = 0;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
        widest = std::max(widest, CGTextMeasure(name.get(), CGTextStyle{kRowNameTextSize}).width);
    }
    return static_cast<SInt32>(std::ceil(widest));
}

SInt32 Add_Empty_Row_below_Selection(Time_Line__& timeline)
{
    Prepare_Undo(kUndoTimelineEdit, timeline.window_ref());
    timeline.UNDO__Remember_Whole_Timeline(1);
    const SInt32 below = timeline.First_Selected_Row();
    SInt32 row = timeline.Add_Row();
    if (row == 0)
        return 0;
    Select_CodeW_Row(timeline, 0, 0, 1);
    timeline.Deselect_all_instances(0);
    if (below)
        row = timeline.Move_last_Row_To(below + 1);
    Select_CodeW_Row(timeline, row, 0, 1);
    Reposition_Scroll_Bars(timeline);
    Draw_TimeLine_CodeWindow_Area(timeline, 0);
    timeline.Scroll_Row_into_View_as_required(row);
    PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline);
    Floating_Dialog__Create_Window_to_Edit_Row__v2_1011(timeline.ns_window(), timeline.window_ref(), row);
    timeline.Note_Change(kTimelineChangeRows);
    return row;
}

SInt32 Add_Row_from_Selected_Instances(Time_Line__& timeline)
{
    timeline.window_state().adding_row_plus = 1;
    Prepare_Undo(kUndoTimelineEdit, timeline.window_ref());
    timeline.UNDO__Remember_Whole_Timeline(1);
    const SInt32 before = timeline.Number_Code_Rows();
    timeline.Copy_All_Selected_instances_to_new_Row();
    const SInt32 row = timeline.Number_Code_Rows();
    if (row > before) {
        Select_CodeW_Row(timeline, row, 0, 1);
        Draw_TimeLine_CodeWindow_Area(timeline, 0);
        Floating_Dialog__Create_Window_to_Edit_Row__v2_1011(timeline.ns_window(), timeline.window_ref(), row);
    }
    timeline.window_state().adding_row_plus = 0;
    return row > before ? row : 0;
}

void Do_Add_Empty_Row_from_Menu()
{
    if (Time_Line__* timeline = frontTimelineOrMessage())
        Add_Empty_Row_below_Selection(*timeline);
}

void Do_Add_ROW_PLUS_from_Menu()
{
    if (Time_Line__* timeline = frontTimelineOrMessage())
        Add_Row_from_Selected_Instances(*timeline);
}

SInt32 Add_Row_To_Code_Instance_Window(WindowRef window)
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return 0;
    timeline->Add_Row();
    Reposition_Scroll_Bars(*timeline);
    Draw_TimeLine_CodeWindow_Area(*timeline, 0);
    return 1;
}
