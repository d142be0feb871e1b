#include "timeline/window/row_name_clicks.h"

#include "core/input_state.h"
#include "core/text/translation.h"
#include "moviemaking/organiser/organiser_popup.h"
#include "movie/movie_control.h"
#include "platform/toolbox/events.h"
#include "timeline/window/adding_rows.h"
#include "timeline/window/content_mouse.h"
#include "timeline/window/row_name_column.h"
#include "timeline/window/row_name_panel.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_commands.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/window_mouse.h"
#include "ui/port_accessors.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Set while a live insertion runs: a second one does not start meanwhile.
bool g_Command_Key_Category_Click_ON = false;

// The vertical movement that turns a press on a row name into a row drag, in pixels.
constexpr SInt16 kRowDragThreshold = 5;

enum RowTitleItem { kEditRow = 1, kAddRow, kPlaySelected, kDeleteRows, kDuplicateRows };
const std::array kRowTitleItems = {CFSTR("Edit row"), CFSTR("Add row"), CFSTR("Play selected instances"),
                                       CFSTR("Delete selected rows"), CFSTR("Duplicate selected rows")};

bool alive(const Time_Line__& timeline)
{
    return IsValidWindowPtr(timeline.window_ref()) && !timeline.is_closing();
}

double playHeadTime(Time_Line__& timeline)
{
    double start = 0;
    double play = 0;
    double end = 0;
    timeline.Get_Movie_Times(start, play, end);
    return play;
}

}  // namespace

LiveInsertion::LiveInsertion(Time_Line__& timeline, SInt32 row, double start)
    : timeline_(timeline), row_(row), start_(start)
{
}

void LiveInsertion::step(double t)
{
    if (instance_ == 0) {
        if (t - start_ <= kLiveInsertionLeastMove)
            return;
        Remember_Row_Edit(timeline_, row_);
        instance_ = timeline_.Add_Instance(row_, start_, t, 1, 1);
        if (instance_ == 0)
            return;
        timeline_.Set_Instance_Text(row_, instance_, PSTR(" "));
    }
    timeline_.Set_Instance_Times(row_, instance_, start_, t, 1);
}

SInt32 LiveInsertion::finish()
{
    if (instance_ == 0)
        return 0;
    timeline_.Set_Instance_Text(row_, instance_, PSTR(""));
    timeline_.Begin_Change();
    timeline_.Sort_out_Row_with_Rationalisation(row_, 0);
    timeline_.set_c_timeline_modified(1);
    timeline_.Note_Change(kTimelineChangeInstances, row_);
    timeline_.End_Change();
    return instance_;
}

SInt32 Do_Insert_instance_while_playing(Time_Line__& timeline, SInt32 row)
{
    if (g_Command_Key_Category_Click_ON || row < 1 || row > timeline.Number_Code_Rows())
        return 0;
    g_Command_Key_Category_Click_ON = true;
    LiveInsertion insertion(timeline, row, playHeadTime(timeline));
    timeline.Set_Category_Depression(row, 1);
    Draw_Category(timeline, row);
    while ((GetCurrentKeyModifiers() & shiftKey) && Button_OSX() && alive(timeline)) {
        insertion.step(playHeadTime(timeline));
        Draw_Row(timeline, row, 0);
    }
    SInt32 made = 0;
    if (alive(timeline)) {
        timeline.Set_Category_Depression(row, 0);
        made = insertion.finish();
        Draw_Visible_Code_Rows_and_Categories(timeline);
    }
    g_Command_Key_Category_Click_ON = false;
    return made;
}

SInt32 Handle_Popup_Menu_In_ROW_TITLE(Time_Line__& timeline, SInt32 row)
{
    auto& state = timeline.window_state();
    std::vector<CFRef<CFStringRef>> titles;
    std::vector<Organiser_Popup_Item> items;
    for (CFStringRef item : kRowTitleItems) {
        titles.push_back(CFRef<CFStringRef>::adopt(KQTranslate(item, nullptr)));
        items.push_back({titles.back().get()});
    }
    if (state.c_last_row_title_menu_item >= kEditRow && state.c_last_row_title_menu_item <= kDuplicateRows)
        items[static_cast<std::size_t>(state.c_last_row_title_menu_item - 1)].ticked = true;
    const SInt32 chosen = Organiser_Popup_Choice(items);
    if (chosen < kEditRow || !alive(timeline))
        return 0;
    state.c_last_row_title_menu_item = chosen;
    switch (chosen) {
    case kEditRow:
        Do_Change_Category_Name_Dialog_TimeLine(row);
        break;
    case kAddRow:
        Do_Add_Empty_Row_from_Menu();
        break;
    case kPlaySelected:
        MOVIE__Stop_All_Movies();
        gDoubleClickFlag = 0;
        timeline.Handle_Click_in_MAKE_MOVIE_button();
        break;
    case kDeleteRows:
        Delete_Selected_Time_Line_Window_Rows(timeline.window_ref());
        break;
    default:
        Duplicate_Selected_Time_Line_Window_Rows();
        break;
    }
    return 0;
}

SInt32 Drag_ROWS(Time_Line__& timeline, Point where)
{
    SInt32 row = 0;
    SInt32 part = 0;
    SInt32 below = 0;
    Get_Row_Point_Is_In(timeline, where, row, part, below);
    if (row < 1)
        return 0;
    Rect pressed{};
    Get_Line_Rect_for_Category(timeline, row, pressed);
    const SInt16 grip = static_cast<SInt16>(where.v - pressed.top);
    Point last = where;
    bool dragging = false;
    while (Button_OSX() && alive(timeline)) {
        last = timelineWindowMouse(timeline.window_ref());
        dragging = dragging || std::abs(last.v - where.v) > kRowDragThreshold;
    }
    if (!dragging || !alive(timeline))
        return 0;
    // The rows go below the row under the top of the dragged block: above the rows, to the top;
    // past the last row, to the end.
    const Point top{static_cast<SInt16>(last.v - grip), where.h};
    SInt32 drop = 0;
    Get_Row_Point_Is_In(timeline, top, drop, part, below);
    if (drop < 1)
        drop = below ? timeline.Number_Code_Rows() : 0;
    Prepare_Undo(kUndoTimelineEdit, timeline.window_ref());
    timeline.UNDO__Remember_Whole_Timeline(1);
    if (timeline.Move_All_SELECTED_ROWs_after_Row(drop) > 0) {
        timeline.set_changed_since_save(1);
        timeline.Note_Change(kTimelineChangeRows);
    }
    timeline.Reset_selection_order_for_selected_instances();
    Draw_Visible_Code_Rows_and_Categories(timeline);
    return 0;
}
