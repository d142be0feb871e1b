// Tabbing from instance to instance: the Tab key of a timeline window selects the next instance
// after the play-head (Shift: the one before), moves the play-head there and plays it up to the
// green tab marker at its end.
#include "timeline/window/instance_tabbing.h"

#include "model/capture/legacy_capture_state.h"
#include "core/window_types.h"
#include "movie/playing.h"
#include "moviemaking/organiser/instance_text_window.h"
#include "movie/movie_control.h"
#include "moviewindow/instance_edit/instance_monitor.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/timeline_window_state.h"
#include "moviewindow/window_groups.h"
#include "ui/windows/front_windows.h"

namespace {

constexpr double kNoInstanceAfter = kInstanceDeletedTime;
constexpr double kTabGap = 0.01;          // starts this close to the play-head are not tabbed to
constexpr double kGreenMarkerReach = 0.08;
constexpr double kMarkersHidden = -100000;
constexpr SInt32 kNoteWindowTabSource = 129;   // a note window tabs without raising the timeline

bool live(const instance_STRUCT* record) { return record && !record->is_deleted(); }

}  // namespace

double INSTANCE_SELECTED__with_Smallest_START_time_312(const Time_Line__& timeline, SInt32& instance, SInt32& row)
{
    instance = row = 0;
    double best = 0;
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r) {
        for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(r); ++i) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(r, i);
            if (!live(record) || !record->selected || (instance && record->start_time > best))
                continue;
            best = record->start_time;   // equal starts: the last found wins
            instance = i;
            row = r;
        }
    }
    return best;
}

double INSTANCE__get_next_instance_AFTER_instance_312(const Time_Line__& timeline, SInt32 instance, SInt32 row,
                                                      SInt32& out_instance, SInt32& out_row)
{
    out_instance = out_row = 0;
    if (timeline.Number_Code_Rows() == 0)
        return kNoInstanceAfter;
    const instance_STRUCT* reference = timeline.Get_instance_struct_Handle(row, instance);
    if (!reference)
        return 0;
    const double b = reference->start_time;
    double best = kNoInstanceAfter;
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r) {
        for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(r); ++i) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(r, i);
            if (!live(record))
                continue;
            if (r > row && record->start_time == b) {
                out_instance = i;
                out_row = r;
                return b;
            }
            if (record->start_time > b && record->start_time < best) {
                best = record->start_time;
                out_instance = i;
                out_row = r;
            }
        }
    }
    return best;
}

double INSTANCE__get_next_instance_BEFORE_instance_312(const Time_Line__& timeline, SInt32 instance, SInt32 row,
                                                       SInt32& out_instance, SInt32& out_row)
{
    out_instance = out_row = 0;
    const instance_STRUCT* reference = timeline.Get_instance_struct_Handle(row, instance);
    if (!reference)
        return 0;
    const double b = reference->start_time;
    double best = 0;
    for (SInt32 r = timeline.Number_Code_Rows(); r >= 1; --r) {
        for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(r); ++i) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(r, i);
            if (!live(record))
                continue;
            if (r < row && record->start_time == b) {
                out_instance = i;
                out_row = r;
                return b;
            }
            if (record->start_time < b && record->start_time > best) {
                best = record->start_time;
                out_instance = i;
                out_row = r;
            }
        }
    }
    return best;
}

bool isTimeCloseToStartOfInstance(const Time_Line__& timeline, double time, SInt32 row, SInt32 instance)
{
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    if (!record)
        return false;
    const double into = time - record->start_time;
    return into < 1 && into < 0.5 * (record->end_time - record->start_time);
}

// The visible instance with the smallest start at or after from (forward), or the greatest start
// at or before from and above 0 (backward); ties keep the first found.
static void nearestInstanceFrom(const Time_Line__& timeline, double from, bool backward, SInt32& row,
                                SInt32& instance)
{
    if (backward)
        timeline.INSTANCE__Get_First_instance_Before_Time(from, 0, instance, row);
    else
        timeline.INSTANCE__Get_First_instance_After_Time(from, 0, instance, row);
}

SInt32 Get_Next_Instance_After_this_Time_in_a_selected_TL_Row(const Time_Line__& timeline, double time,
                                                              SInt32& instance, SInt32& row)
{
    double best = 0;
    bool found = false;
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r) {
        if (!timeline.Get_Row_Selection_Status(r))
            continue;
        for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(r); ++i) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(r, i);
            if (live(record) && record->start_time > time + kTabGap && (!found || record->start_time < best)) {
                best = record->start_time;
                found = true;
                instance = i;
                row = r;
            }
        }
    }
    return 0;
}

// The live instance of the selected rows next to the reference instance (start b), walking rows
// and instances forward or backward: a start of exactly b in a row past the reference row at once,
// else the nearest start beyond b (ties: the first found). Outputs only when found; -1 for no
// reference.
static SInt32 selectedRowsNeighbour(const Time_Line__& timeline, SInt32 row, SInt32 instance, bool forward,
                                    SInt32& out_row, SInt32& out_instance)
{
    const instance_STRUCT* reference = timeline.Get_instance_struct_Handle(row, instance);
    if (!reference)
        return -1;
    const double b = reference->start_time;
    const SInt32 step = forward ? 1 : -1;
    const auto beyond = [forward](double s, double than) { return forward ? s > than : s < than; };
    double best = 0;
    bool found = false;
    const SInt32 rows = timeline.Number_Code_Rows();
    for (SInt32 r = forward ? 1 : rows; r >= 1 && r <= rows; r += step) {
        if (!timeline.Get_Row_Selection_Status(r))
            continue;
        const SInt32 count = timeline.Get_Number_Of_Instances_In_row_Abs(r);
        for (SInt32 i = forward ? 1 : count; i >= 1 && i <= count; i += step) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(r, i);
            if (!live(record))
                continue;
            if (beyond(r, row) && record->start_time == b) {
                out_row = r;
                out_instance = i;
                return 0;
            }
            if (beyond(record->start_time, b) && (!found || beyond(best, record->start_time))) {
                best = record->start_time;
                found = true;
                out_row = r;
                out_instance = i;
            }
        }
    }
    return 0;
}

SInt32 Get_Next_Instance_After_this_instance_in_a_selected_TL_Row(const Time_Line__& timeline, SInt32 row,
                                                                  SInt32 instance, SInt32& out_row,
                                                                  SInt32& out_instance)
{
    return selectedRowsNeighbour(timeline, row, instance, true, out_row, out_instance);
}

SInt32 Get_Prior_Instance_After_before_instance_in_a_selected_TL_Row(const Time_Line__& timeline, SInt32 row,
                                                                     SInt32 instance, SInt32& out_row,
                                                                     SInt32& out_instance)
{
    return selectedRowsNeighbour(timeline, row, instance, false, out_row, out_instance);
}

SInt32 GetNextInstanceForLabelModeOrTrimInstanceMode(Time_Line__& timeline, long backward, SInt32& instance, SInt32& row)
{
    if (timeline.Number_Code_Rows() == 0 || timeline.Count_Selected_Rows() == 0)
        return -1;
    double viewStart = 0, t = 0, viewEnd = 0;
    timeline.Get_Movie_Times(viewStart, t, viewEnd);
    row = instance = 0;
    timeline.INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
    if (backward) {
        Get_Prior_Instance_After_before_instance_in_a_selected_TL_Row(timeline, row, instance, row, instance);
        return 0;
    }
    if (row && timeline.INSTANCE_SELECTED_VISIBLE_in_Row(row) > 1)
        Get_Next_Instance_After_this_Time_in_a_selected_TL_Row(timeline, t, instance, row);
    const instance_STRUCT* current = timeline.Get_instance_struct_Handle(row, instance);
    if (current && current->start_time > t)
        Get_Next_Instance_After_this_Time_in_a_selected_TL_Row(timeline, t, instance, row);
    else
        Get_Next_Instance_After_this_instance_in_a_selected_TL_Row(timeline, row, instance, row, instance);
    if (row == 0 && instance == 0)
        Get_Next_Instance_After_this_Time_in_a_selected_TL_Row(timeline, t, instance, row);
    return 0;
}

SInt32 tabToNextInstanceAfterOrBeforeCurrentTimeOrSelectedInstance312(Time_Line__& timeline, long backward,
                                                                       SInt32& instance, SInt32& row, double& start)
{
    instance = row = 0;
    start = -1;
    double viewStart = 0, t = 0, viewEnd = 0;
    timeline.Get_Movie_Times(viewStart, t, viewEnd);

    SInt32 selected = 0, selectedRow = 0;
    const double first = INSTANCE_SELECTED__with_Smallest_START_time_312(timeline, selected, selectedRow);
    if (selected) {
        if (!backward && first > t) {
            instance = selected;
            row = selectedRow;
        } else if (!backward) {
            INSTANCE__get_next_instance_AFTER_instance_312(timeline, selected, selectedRow, instance, row);
        } else if (isTimeCloseToStartOfInstance(timeline, t, selectedRow, selected)) {
            INSTANCE__get_next_instance_BEFORE_instance_312(timeline, selected, selectedRow, instance, row);
        } else {
            instance = selected;
            row = selectedRow;
        }
    }
    if (!instance) {
        nearestInstanceFrom(timeline, backward ? t - kTabGap : t + kTabGap, backward != 0, row, instance);
        if (instance && backward && isTimeCloseToStartOfInstance(timeline, t, row, instance)) {
            SInt32 earlierRow = 0, earlier = 0;
            nearestInstanceFrom(timeline, timeline.Get_instance_struct_Handle(row, instance)->start_time - kTabGap, true,
                                earlierRow, earlier);
            if (earlier) {
                row = earlierRow;
                instance = earlier;
            }
        }
    }
    const instance_STRUCT* chosen = instance ? timeline.Get_instance_struct_Handle(row, instance) : nullptr;
    if (!chosen) {
        instance = row = 0;
        return 0;
    }
    timeline.set_c_instance_marker_b_secs(kMarkersHidden);
    timeline.set_c_instance_marker_a_secs(timeline.c_instance_marker_b_secs());
    timeline.set_c_loop_marker_b_secs(kMarkersHidden);
    timeline.set_c_loop_marker_a_secs(timeline.c_loop_marker_b_secs());
    timeline.window_state().green_tab_marker_secs = chosen->end_time;
    start = chosen->start_time;
    double play = start;
    timeline.Set_Movie_Times(viewStart, play, viewEnd, 1);
    return 0;
}

SInt32 handleGreenTabMarker(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    if (state.green_tab_marker_secs <= 0)
        return 0;
    double viewStart = 0, play = 0, viewEnd = 0;
    timeline.Get_Movie_Times(viewStart, play, viewEnd);
    if (play < state.green_tab_marker_secs - kGreenMarkerReach)
        return 1;
    const double marker = state.green_tab_marker_secs;
    state.green_tab_marker_secs = 0;
    // A play-head put past the marker while the movie stands (a click, a step) stays where it was put.
    if (!timeline.Is_Timeline_source_Movie_Playing())
        return 0;
    if (Source_Movie_Class__* source = timeline.Get_Source_Movie_Class(); source && source->qt_movie)
        QTMovie_play::kqSetRateOrPlay(source->qt_movie.get(), 0);
    play = marker;
    timeline.Set_Movie_Times(viewStart, play, viewEnd, 1);
    return 1;
}

SInt32 Do_Key_Down__TAB(Time_Line__& timeline)
{
    if (!Window_of_type_Exists(INSTANCE_EDIT_POPUP_MOVIE_WINDOW))
        tabToNextInstanceAndPlay(timeline, 0);
    return 0;
}

SInt32 tabToNextInstanceAndPlay(Time_Line__& timeline, SInt32 source)
{
    const EventRef event = GetCurrentEvent();
    if (!event || GetEventClass(event) != kEventClassKeyboard || GetEventKind(event) == kEventRawKeyUp)
        return 0;
    const bool backward = (event->carbonModifiers & shiftKey) != 0;
    SInt32 row = 0, instance = 0;
    double start = 0;
    timeline.tabToNextInstanceAfterOrBeforeCurrentTimeOrSelectedInstance312(backward, instance, row, start);
    if (row == 0 || instance == 0)
        return 0;
    timeline.Deselect_all_instances(0);
    timeline.Set_Instance_Selection(row, instance, 1);
    Scroll_Instance_Into_View_if_Necessary(timeline, row, instance);
    if (Source_Movie_Class__* movie = timeline.Get_Source_Movie_Class(); movie && movie->qt_movie)
        QTMovie_play::kqSetRateOrPlay(movie->qt_movie.get(), 1.0f);
    Draw_Visible_Code_Rows_and_Categories(timeline);
    updateEditorsForInstanceSwitch(timeline, row, instance, source);
    return 0;
}

SInt32 labelModeTabToNextInstanceInSelectedRows(Time_Line__& timeline, bool backward,
                                                const std::function<bool(double)>& playElsewhere)
{
    timeline.window_state().green_tab_marker_secs = 0;
    Source_Movie_Class__* movie = timeline.Get_Source_Movie_Class();
    if (!movie || !movie->qt_movie)
        return 0;
    MOVIE__Stop_All_Movies();
    SInt32 row = 0, instance = 0;
    if (timeline.GetNextInstanceForLabelModeOrTrimInstanceMode(backward, instance, row) != 0)
        return 0;
    timeline.Deselect_all_instances(0);
    const instance_STRUCT* found = row && instance ? timeline.Get_instance_struct_Handle(row, instance) : nullptr;
    if (found && !found->is_deleted()) {
        timeline.Set_Instance_Selection(row, instance, 1);
        Scroll_Instance_Into_View_if_Necessary(timeline, row, instance);
        double viewStart = 0, play = 0, viewEnd = 0;
        timeline.Get_Movie_Times(viewStart, play, viewEnd);
        if (viewEnd < found->end_time) {
            viewStart += found->end_time - viewEnd;
            viewEnd = found->end_time;
        }
        if (viewStart > found->start_time) {
            viewEnd -= viewStart - found->start_time;
            viewStart = found->start_time;
        }
        if (found->end_time - found->start_time > viewEnd - viewStart)
            viewEnd = found->end_time;
        play = found->start_time;
        timeline.Set_Movie_Times(viewStart, play, viewEnd, 1);
        if (!playElsewhere || !playElsewhere(found->start_time))
            QTMovie_play::kqSetRateOrPlay(movie->qt_movie.get(), 1.0f);
        timeline.window_state().green_tab_marker_secs = std::min(found->end_time, viewEnd - 0.1);
    } else {
        row = instance = 0;
    }
    Draw_Visible_Code_Rows_and_Categories(timeline);
    updateEditorsForInstanceSwitch(timeline, row, instance, 0);
    return row ? 1 : 0;
}

void updateEditorsForInstanceSwitch(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 source)
{
    if (Window_of_type_Exists(BW_XLABELS_EDIT_WINDOW))
        XLABELS__Switch_Front_Edit_Window_To(timeline.ns_window(), row, instance);
    FREE_TEXT__Switch_Front_Edit_Window_To_first_selected_instance__y706(timeline.window_ref());
    Switch__Instance_Monitor_Focus_if_Necessary(timeline.ns_window(), row, instance);
    if (source != kNoteWindowTabSource && timeline.ns_window() && !timeline.ns_window()->isKeyWindow()) {
        timeline.ns_window()->makeKeyAndOrderFront();
        WINDOW_GROUPS__reorderTimelineChildWindows(timeline.ns_window());   // the line and movie stay in front
    }
}

bool Tab_To_Next_Selected_Instance()
{
    if (g_CAPTURING)
        return false;
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!timeline)
        return false;
    g_suspend_Stop_Movie = 100;
    double viewStart = 0, play = 0, viewEnd = 0;
    timeline->Get_Movie_Times(viewStart, play, viewEnd);
    const EventRef event = GetCurrentEvent();
    const bool backward = event && (event->carbonModifiers & shiftKey);
    SInt32 row = 0, instance = 0;
    if (backward)
        timeline->Get_Selected_instance_that_starts_just_BEFORE_this_time(play, row, instance);
    else
        timeline->Get_Selected_instance_that_starts_just_AFTER_this_time(play, row, instance);
    const instance_STRUCT* found = timeline->Get_instance_struct_Handle(row, instance);
    if (found) {
        play = found->start_time;
        timeline->Set_Movie_Times(viewStart, play, viewEnd, 1);
        timeline->PLAY_HEAD__Draw_TIME_bar_with_Times();
        timeline->PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
        Switch__Instance_Monitor_Focus_if_Necessary(timeline->ns_window(), row, instance);
    }
    g_suspend_Stop_Movie = 0;
    return found != nullptr;
}
