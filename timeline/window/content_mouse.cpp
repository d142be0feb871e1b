// Mouse presses in the content of a timeline window: the dispatch by area, the row-name column's
// width, and the instance area (select, toggle, drag to another row, drag an edge), each edit one
// step of the timeline's undo.
#include "timeline/window/content_mouse.h"

#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"

#include "model/capture/legacy_capture_state.h"
#include "core/input_state.h"
#include "core/window_types.h"
#include "movie/movie_info.h"
#include "movie/playing.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/instance_edit/instance_monitor.h"
#include "moviemaking/making/capture_instance_movie.h"
#include "moviemaking/organiser/instance_text_window.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/clock.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "timeline/window/instance_drag.h"
#include "timeline/window/instance_label_menu.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/row_name_clicks.h"
#include "timeline/window/row_name_panel.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/tab_strip.h"
#include "timeline/window/time_display.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "moviewindow/toolbar_speed.h"
#include "ui/windows/window_mouse.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr SInt32 kDoubleClickSlop = 2;     // pixels the mouse may move between the presses
constexpr UInt32 kDoubleClickTicks = 20;

enum : SInt32 {
    kAreaTimeBar = 1,
    kAreaInstances = 5,
    kAreaDivider = 6,
    kAreaZoomControl = 7,
    kAreaRowNames = 3,
    kAreaRowNameHeader = 4,
    kAreaTabStrip = 8,
};

constexpr SInt32 kDefaultRowNameColumnWidth = 134;

bool held(UInt32 modifiers, UInt32 keys)
{
    return (modifiers & keys) == keys;
}

// The time the minimum instance length away from t (towards direction -1 or 1) such that the
// length computed back from the two stored times is not shorter, which rounding could make it.
double minimumLengthFrom(double t, double direction)
{
    double other = t + direction * kMinimumInstanceLength;
    while (std::abs(t - other) < kMinimumInstanceLength)
        other = std::nextafter(other, direction * std::numeric_limits<double>::infinity());
    return other;
}

bool differs(Point a, Point b)
{
    return a.h != b.h || a.v != b.v;
}

// The row under a local point, 0 when the point is on none.
SInt32 rowUnder(const Time_Line__& timeline, Point where)
{
    SInt32 row = 0;
    SInt32 part = 0;
    SInt32 below = 0;
    Get_Row_Point_Is_In(timeline, where, row, part, below);
    return row >= 1 && row <= timeline.Number_Code_Rows() ? row : 0;
}

bool alive(const Time_Line__& timeline)
{
    return IsValidWindowPtr(timeline.window_ref()) && !timeline.is_closing();
}

// Calls step with each new local mouse point while the button is held; the last point. The loop
// ends early when the timeline starts closing or its window goes.
template <typename Step>
Point trackMouse(const Time_Line__& timeline, Point from, Step step)
{
    Point last = from;
    while (Button_OSX() && alive(timeline)) {
        const Point now = timelineWindowMouse(timeline.window_ref());
        if (!differs(now, last))
            continue;
        last = now;
        step(now);
    }
    return last;
}

}  // namespace

// ---- Dispatch ----

void Handle_Click_In_Content(Time_Line__& timeline, Point where)
{
    if (timeline.is_closing() || !timeline.window_ref())
        return;
    timeline.set_c_clicked_instance(0);
    timeline.set_c_clicked_row(0);
    Rect content{};
    std::ignore = GetWindowBounds(timeline.window_ref(), kWindowContentRgn, &content);
    const Point local{static_cast<SInt16>(where.v - content.top), static_cast<SInt16>(where.h - content.left)};
    if (Handle_Click_In_Scroll_Bars(timeline, local))
        return;
    switch (Get_the_Content_Area_Point_Is_In(timeline, local)) {
    case kAreaTimeBar:
        Handle_Click_In_Time_Bar(timeline, local);
        break;
    case kAreaInstances:
        // While an instance edit movie is in front, a plain click only switches it to the instance.
        if (Front_Quick_Popup_Object() && !(GetCurrentKeyModifiers() & (cmdKey | optionKey | shiftKey | controlKey)))
            Handle_Simple_Click_Code_Area_for_single_instance(timeline, local);
        else
            Handle_Click_In_Code_Area(timeline, local);
        break;
    case kAreaDivider:
        Handle_Click_Adjust_Category_List_Width(timeline);
        break;
    case kAreaZoomControl:
        Handle_Click_In_Bottom_Zoom_Control_Area(timeline, local);
        break;
    case kAreaTabStrip:
        TAB_STRIP___Handle_click_in(timeline, local);
        break;
    case kAreaRowNameHeader:
        Do_PopUp_Menu__in_Timeline_TIME_Display(timeline, local);
        break;
    case kAreaRowNames: {   // moves an open row name panel to the row clicked, else selects rows
        SInt32 row = 0;
        SInt32 part = 0;
        SInt32 below = 0;
        Get_Row_Point_Is_In(timeline, local, row, part, below);
        if (row < 1 || row > timeline.Number_Code_Rows())
            break;
        if (Edit_Row_Name_Panel_Open()) {
            Floating_Dialog_Class___Edit_Row_Name__Switch_Contents_to_new_linked_Window_and_ROW(timeline.ns_window(), timeline.window_ref(), row);
            break;
        }
        timeline.Select_ROWS_given_Modifiers(row);
        timeline.Reset_selection_order_for_selected_instances();
        Draw_Visible_Code_Rows_and_Categories(timeline);
        const UInt32 modifiers = GetCurrentKeyModifiers();
        if ((modifiers & shiftKey) && (modifiers & controlKey))
            Do_Insert_instance_while_playing(timeline, row);
        else if (Right_click_or_Control_click())
            Handle_Popup_Menu_In_ROW_TITLE(timeline, row);
        else
            Drag_ROWS(timeline, local);
        break;
    }
    default:
        break;
    }
}

// ---- Row-name column width ----

void Handle_Click_Adjust_Category_List_Width(Time_Line__& timeline)
{
    Rect port{};
    GetWindowPortBounds(timeline.window_ref(), &port);
    const auto limit = static_cast<SInt32>(port.right * 0.7);
    SInt32 drawn = timeline.row_name_column_width_setting();
    while (Button_OSX() && IsValidWindowPtr(timeline.window_ref()) && !timeline.is_closing()) {
        SInt32 width = timelineWindowMouse(timeline.window_ref()).h;
        if (!(GetCurrentKeyModifiers() & optionKey))
            width = std::max(width, kDefaultRowNameColumnWidth);
        width = std::clamp(width, 0, std::max(limit, 0));
        if (width == drawn)
            continue;
        timeline.set_row_name_column_width_setting(width);
        drawn = width;
        timeline.set_c_timeline_modified(1);
        Update_window(timeline);
    }
}

// ---- Selection ----

void Select_CodeW_Row(Time_Line__& timeline, SInt32 row, SInt32 keep_others, SInt32 no_redraw)
{
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r) {
        row_struct* record = timeline.Get_Handle_to_row_struct(r);
        if (r == row)
            record->selected = 1;
        else if (!keep_others)
            record->selected = 0;
    }
    if (!no_redraw)
        Draw_Visible_Code_Rows_and_Categories(timeline);
}

// ---- Instance area ----

namespace {

// A double click on an instance makes a movie of the selected instances: while capturing, from
// the finished movie parts.
void makeMovieOfDoubleClick(Time_Line__& timeline)
{
    gDoubleClickFlag = 0;
    if (timeline.is_capturing())
        Create_Movie_From__All_Selected_Instances_During_capture(timeline);
    else
        timeline.Handle_Click_in_MAKE_MOVIE_button(CFSTR("timeline"));
}

}  // namespace

void Handle_Click_In_Code_Area(Time_Line__& timeline, Point where)
{
    timeline.set_c_clicked_instance(0);
    timeline.set_c_clicked_row(0);
    const SInt32 row = rowUnder(timeline, where);
    if (row == 0) {
        Drag_SELECTION_Area(timeline, where);
        return;
    }
    // Shift has no meaning of its own next to Option here: Alt+Shift+drag moves instances to
    // another row where the window manager takes Alt+drag.
    const UInt32 modifiers = Option_Gesture_Modifiers(GetCurrentKeyModifiers(), UInt32{optionKey}, UInt32{shiftKey});
    const bool command = modifiers & cmdKey;
    const bool option = modifiers & optionKey;
    if (!command || option)
        Select_CodeW_Row(timeline, 0, 0, 1);
    timeline.Scroll_Row_into_View_as_required(row);
    if (!command && !option)
        timeline.Deselect_all_instances(0);
    else if (option && !command)
        timeline.Deselect_all_instances_except_row(row, 0);

    if (held(modifiers, cmdKey | optionKey) && (modifiers & controlKey)) {
        Select_CodeW_Row(timeline, row, 0, 1);
        Handle_Click_In_Time_Bar(timeline, where);
        return;
    }
    if (held(modifiers, cmdKey | optionKey)) {
        SInt32 instance = 0;
        SInt32 zone = 0;
        Get_Instance_Clicked_In_Approximately(timeline, row, where, instance, zone);
        Draw_Visible_Code_Rows_and_Categories_row_First(timeline, row);
        if (instance)
            Handle_Drag_Instance_Edge(timeline, where, row, instance, zone);
        return;
    }

    SInt32 instance = 0;
    Get_Instance_Clicked_In(timeline, row, where, instance);
    if (instance) {
        timeline.set_c_clicked_instance(instance);
        timeline.set_c_clicked_row(row);
        timeline.Set_Instance_Selection(row, instance, timeline.Get_Instance_Selection(row, instance) != 1 ? 1 : 0);
        timeline.Reset_selection_order_for_selected_instances();
        Draw_Visible_Code_Rows_and_Categories_row_First(timeline, row);
        labelWindowsFollowSelection(timeline, row, instance);
        if (timeline.Get_Instance_Selection(row, instance) == 1)
            FREE_TEXT__Switch_Front_Edit_Window_To_first_selected_instance__y706(timeline.window_ref());
        Switch__Instance_Monitor_Focus_if_Necessary(timeline.ns_window(), row, instance);
        if (option && !(modifiers & (controlKey | shiftKey))) {
            Handle_Drag_Instance_to_new_Row(timeline, row, instance, where);
            return;
        }
        // The labels tree's menu; with F1 held the instance menu of the master list text.
        if (Right_click_or_Control_click()) {
            if (F1_Key())
                Do_Custom_PopUpMenu_In_Instance(timeline, row, instance);
            else
                LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(timeline, row, instance);
            return;
        }
        if (!(modifiers & controlKey) && (!gDoubleClickFlag || command)) {
            Drag_Instance_Anywhere();
            KQ_Drag_Instance_Anywhere_50202(timeline.ns_window(), row, instance);
        }
        else if (gDoubleClickFlag && !command)
            makeMovieOfDoubleClick(timeline);
        return;
    }
    Drag_SELECTION_Area(timeline, where);
    Draw_Visible_Code_Rows_and_Categories_row_First(timeline, row);
    labelWindowsFollowSelection(timeline, 0, 0);
}

void Handle_Simple_Click_Code_Area_for_single_instance(Time_Line__& timeline, Point where)
{
    timeline.set_c_clicked_instance(0);
    timeline.set_c_clicked_row(0);
    const SInt32 row = rowUnder(timeline, where);
    if (row == 0)
        return;
    timeline.Scroll_Row_into_View_as_required(row);
    SInt32 instance = 0;
    Get_Instance_Clicked_In(timeline, row, where, instance);
    timeline.Deselect_all_instances(0);
    if (instance) {
        timeline.Set_Instance_Selection(row, instance, 1);
        timeline.set_c_clicked_instance(instance);
        timeline.set_c_clicked_row(row);
    }
    Draw_Visible_Code_Rows_and_Categories_row_First(timeline, row);
}

void labelWindowsFollowSelection(Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    if (!Window_of_type_Exists(BW_XLABELS_EDIT_WINDOW))
        return;
    if (instance > 0 && timeline.Get_Instance_Selection(row, instance) == 1)
        XLABELS__Switch_Front_Edit_Window_To(timeline.ns_window(), row, instance);
    else
        Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change();
}

// ---- Rubber band ----

void Drag_SELECTION_Area(Time_Line__& timeline, Point where)
{
    static bool running = false;
    if (running)
        return;
    running = true;
    std::vector<std::pair<instance_STRUCT*, SInt32>> before;   // each visible instance and its selection
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++i) {
            instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, i);
            if (record->is_visible())
                before.emplace_back(record, record->selected);
        }
    }
    trackMouse(timeline, where, [&](Point now) {
        const Rect band{std::min(where.v, now.v), std::min(where.h, now.h), static_cast<SInt16>(std::max(where.v, now.v) + 1),
                        static_cast<SInt16>(std::max(where.h, now.h) + 1)};
        for (const auto& [record, selected] : before) {
            SInt32 row = 0, slot = 0;
            timeline.Get_Instance_Position(record, row, slot);
            Rect box{};
            timeline.Get_Instance_rect(row, slot, box);
            const bool covered = box.left < band.right && band.left < box.right && box.top < band.bottom &&
                                 band.top < box.bottom;
            // Only a change of state is stamped, so the instances keep the order they were selected in.
            if (const SInt32 wanted = covered ? 1 : selected; record->selected != wanted)
                timeline.Set_Instance_Selection(row, slot, wanted);
        }
        timeline.Reset_selection_order_for_selected_instances();
        Draw_Visible_Code_Rows_and_Categories(timeline);
    });
    running = false;
}

// ---- Time bar: scrubbing and inserting ----

void Handle_Click_In_Time_Bar(Time_Line__& timeline, Point where)
{
    if (!timeline.Get_Source_QuickTime_Movie())
        return;
    timeline.window_state().c_insert_row = 0;
    const auto step = [&timeline](Point at) {
        Scroll_TimeBar_if_mouse_is_outside_TimeBar_Limits(timeline, at);
        const double t = Get_Time_on_TimeBar_for_Point(timeline, at);
        Move_Play_Head_To(timeline, t);
        Do_Insert_instance_with_CommandKey(timeline, t);
    };
    const UInt32 pressed = platform::clock().ticks();
    step(where);
    const Point last = trackMouse(timeline, where, step);
    if (!alive(timeline))
        return;
    const double t = Get_Time_on_TimeBar_for_Point(timeline, last);
    Move_Play_Head_To(timeline, t);
    NOTIFICATION__Post_Click_or_Drag_in_TimeLine_Time_Bar(timeline.window_ref());
    Insert_Any_New_Instances_Permanently(timeline);
    timeline.dirty_file_for_CLOSE_if_auto_saving_is_ON(false);
    // A double click that stays put plays the movie from there.
    if (gDoubleClickFlag && std::abs(last.h - where.h) <= kDoubleClickSlop &&
        platform::clock().ticks() - pressed < kDoubleClickTicks) {
        gDoubleClickFlag = 0;
        if (t <= timeline.Get_Source_Movie_or_Fake_Duration_secs())
            timeline.Start_Attached_Movie();
        Set_All_Movie_Speeds();
        KQSetMovieWasStartedManually(timeline.ns_window(), true);
    }
}

SInt32 NOTIFICATION__Post_Click_or_Drag_in_TimeLine_Time_Bar(WindowRef window)
{
    const Time_Line__* timeline = timelineOfWindow(window);
    Movie movie = timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr;
    if (!movie)
        return -1;
    const double duration = GetMovieDuration_Seconds(movie);
    const auto reference = static_cast<SInt64>(reinterpret_cast<intptr_t>(window));
    const CFRef<CFNumberRef> seconds = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &duration));
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &reference));
    const void* keys[] = {CFSTR("current_movie_time_secs"), CFSTR("WindowRef")};
    const void* values[] = {seconds.get(), number.get()};
    const CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    NSNotificationCenter::defaultCenter()->postNotificationName(
        CFSTR("NOTIFICATION__Post_Click_or_Drag_in_TimeLine_Time_Bar"), nullptr, info.get());
    return 0;
}

void Move_Play_Head_To(Time_Line__& timeline, double t)
{
    double start = 0;
    double play = 0;
    double end = 0;
    timeline.Get_Movie_Times(start, play, end);
    play = t;
    timeline.Set_Movie_Times(start, play, end, 1);
}

void Do_Insert_instance_with_CommandKey(Time_Line__& timeline, double t)
{
    auto& state = timeline.window_state();
    if (!held(GetCurrentKeyModifiers(), cmdKey | optionKey)) {
        Insert_Any_New_Instances_Permanently(timeline);
        return;
    }
    if (state.c_insert_row != 0) {
        state.c_insert_end_secs = t;
        Draw_Row(timeline, state.c_insert_row, 0);
        return;
    }
    state.c_insert_row = timeline.First_Selected_Row();
    if (state.c_insert_row == 0)
        return;
    state.c_insert_start_secs = t;
    state.c_insert_end_secs = t;
    timeline.Scroll_Row_into_View_as_required(state.c_insert_row);
    timeline.Deselect_all_instances(0);
    Draw_Visible_Code_Rows_and_Categories(timeline);
}

SInt32 Insert_Any_New_Instances_Permanently(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    const SInt32 row = state.c_insert_row;
    if (row == 0)
        return 0;
    state.c_insert_row = 0;
    double start = std::min(state.c_insert_start_secs, state.c_insert_end_secs);
    double end = std::max(state.c_insert_start_secs, state.c_insert_end_secs);
    if (end - start < kMinimumInstanceLength) {
        Draw_Row(timeline, row, 0);
        return 0;
    }
    Remember_Row_Edit(timeline, row);
    timeline.Begin_Change();
    // Times are not limited to the movie while the older capture records.
    const SInt32 added = timeline.Add_Instance_by_making_room(row, start, end, 0, g_CAPTURING == 0);
    if (added) {
        timeline.Sort_Row_Instances_by_start_time(row);
        timeline.set_c_timeline_modified(1);
    }
    timeline.End_Change();
    Draw_Row(timeline, row, 0);
    return added;
}

// ---- Edge drag ----

void Handle_Drag_Instance_Edge(Time_Line__& timeline, Point where, SInt32 row, SInt32 instance, SInt32 zone)
{
    const instance_STRUCT* dragged = timeline.Get_instance_struct_Handle(row, instance);
    if (!dragged || (zone != 1 && zone != 2))
        return;
    const double start = dragged->start_time;
    const double end = dragged->end_time;
    // The neighbours bound the edge: the latest end before the instance, the earliest start after it.
    double low = 0;
    double high = std::numeric_limits<double>::max();
    for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++i) {
        const instance_STRUCT* other = timeline.Get_instance_struct_Handle(row, i);
        if (i == instance || !other->is_visible())
            continue;
        if (other->end_time <= start)
            low = std::max(low, other->end_time);
        if (other->start_time >= end)
            high = std::min(high, other->start_time);
    }
    if (timeline.movie_duration() > 0)
        high = std::min(high, timeline.movie_duration());
    Remember_Row_Edit(timeline, row);
    timeline.Set_Instance_Selection(row, instance, 1);

    trackMouse(timeline, where, [&](Point now) {
        const double t = Get_Time_on_TimeBar_for_Point(timeline, now);
        if (zone == 1)
            timeline.Set_Instance_Times(row, instance, std::clamp(t, low, minimumLengthFrom(end, -1)), end, 1);
        else
            timeline.Set_Instance_Times(row, instance, start, std::clamp(t, minimumLengthFrom(start, 1), high), 1);
        Draw_Row(timeline, row, 0);
    });
    if (!alive(timeline))
        return;
    const instance_STRUCT* moved = timeline.Get_instance_struct_Handle(row, instance);
    if (moved->start_time == start && moved->end_time == end)
        return;
    timeline.Sort_Row_Instances_by_start_time(row);
    timeline.set_changed_since_save(1);
    timeline.set_c_timeline_modified(1);
    Draw_Visible_Code_Rows_and_Categories_row_First(timeline, row);
    timeline.Note_Change(kTimelineChangeInstances, row);
}

// ---- Drag to another row ----

void Handle_Drag_Instance_to_new_Row(Time_Line__& timeline, SInt32 row, SInt32 instance, Point where)
{
    auto& state = timeline.window_state();
    state.c_moving_instances = 1;
    state.c_moved_row = row;
    state.c_moved_instance = instance;
    state.c_move_start_y = where.v;
    state.c_move_current_y = where.v;
    state.c_move_target_row = row;
    SInt32 target = row;
    while (Button_OSX() && IsValidWindowPtr(timeline.window_ref()) && !timeline.is_closing()) {
        const Point now = timelineWindowMouse(timeline.window_ref());
        if (now.v == state.c_move_current_y)
            continue;
        state.c_move_current_y = now.v;
        state.c_move_draw_offset = now.v - state.c_move_start_y;
        SInt32 part = 0;
        SInt32 below = 0;
        Get_Row_Point_Is_In(timeline, now, target, part, below);
        state.c_move_target_row = target;
        Draw_Visible_Code_Rows_and_Categories(timeline);
    }
    state.c_moving_instances = 0;
    state.c_move_draw_offset = 0;
    state.c_move_target_row = 0;
    if (!IsValidWindowPtr(timeline.window_ref()) || timeline.is_closing())
        return;
    if (target < 1 || target > timeline.Number_Code_Rows() || (target == row && timeline.Is_Row_Sorted_Out(row))) {
        Draw_Visible_Code_Rows_and_Categories(timeline);
        return;
    }
    Prepare_Undo(kUndoTimelineEdit, timeline.window_ref());
    timeline.UNDO__Remember_Whole_Timeline(1);
    timeline.Begin_Change();
    if (target != row) {
        // Copies of the selected visible instances; the originals stay in their row.
        const SInt32 slots = timeline.Get_Number_Of_Instances_In_row_Abs(row);
        for (SInt32 i = 1; i <= slots; ++i) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, i);
            if (record->selected && record->is_visible())
                timeline.Copy_Instance_and_Insert_Instance(row, i, target);
        }
    }
    timeline.Separate_instances_by_min_gap_if_not_already_overlapping_910(target);
    timeline.Sort_out_Row_with_Rationalisation(target, 0);
    timeline.set_changed_since_save(1);
    timeline.set_c_timeline_modified(1);
    timeline.Note_Change(kTimelineChangeInstances, target);
    timeline.End_Change();
    timeline.Scroll_Row_into_View_as_required(target);
    Draw_Visible_Code_Rows_and_Categories(timeline);
}

// ---- Undo ----

void Remember_Row_Edit(Time_Line__& timeline, SInt32 row)
{
    Prepare_Undo(kUndoTimelineEdit, timeline.window_ref());
    timeline.UNDO__Remember_Single_Row(row, 1);
}
