#include "timeline/window/hooks.h"

#include "spreadsheet/spread_sheet.h"
#include "spreadsheet/timeline_tab_strip.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "moviemaking/making/list_from_timeline.h"
#include "platform/appkit/services/notification_center.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "model/timeline/timeline_window_calls.h"
#include "moviewindow/source/source_movie_storing.h"
#include "moviewindow/source/source_movie_window.h"
#include "moviewindow/window_groups.h"
#include "spreadsheet/labels_tree.h"
#include "timeline/window/all_timelines.h"
#include "timeline/window/attached_movie.h"
#include "timeline/window/content_mouse.h"
#include "timeline/window/instance_tabbing.h"
#include "timeline/window/label_edit_undo.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/linked_matrix_range.h"
#include "timeline/window/labels_master_list_editor.h"
#include "timeline/window/movie_request.h"
#include "timeline/window/play_head.h"
#include "timeline/window/row_name_column.h"
#include "timeline/window/row_name_panel.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/timeline_edit_messages.h"
#include "timeline/window/tab_strip.h"
#include "timeline/window/time_bar_drawing.h"
#include "timeline/window/time_line_window.h"
#include "timeline/window/timeline_edit_undo.h"
#include "timeline/window/timeline_keys.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/view_follow.h"
#include "timeline/window/window_change_observer.h"
#include "timeline/window/window_kinds.h"
#include "timeline/window/window_miniaturising.h"
#include "timeline/window/window_moving.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/windows/window_registry.h"

namespace {

// A redraw request of a timeline window redraws its timeline.
void observeRedrawRequests()
{
    static const bool observing [[maybe_unused]] = [] {
        NSNotificationCenter::defaultCenter()->addObserver(
            KQWindowRedrawRequestedNotification, nullptr, [](const NSNotification& notice) {
                auto* window = static_cast<NSWindow*>(const_cast<void*>(notice.object()));
                if (windowType_F(window) != TIMELINE_WINDOW)
                    return;
                Time_Line__* timeline = nullptr;
                Get_Window_Object_Ptr(window, &timeline);
                if (timeline)
                    TIMELINE__window_calls().update_window(*timeline);
            });
        return true;
    }();
}

// Labels added from a code window, and rows replaced or moved (undo and redo among them): the label
// edit windows follow the selection and redraw.
void observeInstanceLabelChanges()
{
    static const bool observing [[maybe_unused]] = [] {
        NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
        centre->addObserver(instanceLabelsChangedNoticeName(), nullptr, [](const NSNotification&) {
            Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change();
        });
        centre->addObserver(timelineModifiedNoticeName(), nullptr, [](const NSNotification& notice) {
            TimelineChange change;
            if (timelineChangeOf(notice, change) && (change.kinds & kTimelineChangeRows))
                Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change();
        });
        return true;
    }();
}

// A new sheet window: the front timeline's tab strip follows.
void observeSheetCreation()
{
    static const bool observing [[maybe_unused]] = [] {
        NSNotificationCenter::defaultCenter()->addObserver(spreadsheetCreatedNoticeName(), nullptr, [](const NSNotification&) {
            KQUpdateFrontTimelineTabStripWhenSpreadSheetIsCreated();
        });
        return true;
    }();
}

// The tab strip calls of the sheets and the matrices.
void setTabStripCalls()
{
    TimelineTabStripCalls& strip = TIMELINE__tab_strip_calls();
    strip.show_red_markers = [](Time_Line__& timeline) {
        TAB_STRIP___Set_Zoom_View_to_Show_RED_Markers(timeline);
        TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 1);
        TAB_STRIP___Draw(timeline);
    };
    strip.draw = [](Time_Line__& timeline) { TAB_STRIP___Draw(timeline); };
    strip.set_tick = [](Time_Line__& timeline, SInt32 state) {
        TAB_STRIP___Set_Tick_state_and_draw_strip_if_necessary(timeline, state);
    };
    strip.tab_black_markers = [](Time_Line__& timeline, SInt32 step) { TAB_STRIP___Do_Tab_BLACK_markers(timeline, step); };
    strip.tab_black_markers_widening_red = [](Time_Line__& timeline, SInt32 step) {
        TAB_STRIP___Do_Tab_BLACK_markers__and_expand_RED_MARKERS(timeline, step);
    };
    strip.tab_red_markers = [](Time_Line__& timeline, SInt32 step) { TAB_STRIP___Do_Tab_RED_Markers(timeline, step); };
    strip.nudge_red_markers = [](Time_Line__& timeline, SInt32 step) {
        TAB_STRIP___Do_Tab__NUDGE__RED_Markers(timeline, step);
    };
    strip.red_markers_for_loop_time = [](Time_Line__& timeline, double length) {
        TAB_STRIP___Do_Tab_RED_Markers__using_Default_LOOP_Time(timeline, length);
    };
}

void showAfterImport(Time_Line__& timeline, bool opaque)
{
    Set_Category_list_width_to_max_category_name(timeline);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
    Sort_Timeline_Edit_Labels_Master_List_Alphabetically(timeline, 0, 0);
    Update_window(timeline);
    if (!opaque)
        return;
    for (NSWindow* window : {timeline.ns_window(), static_cast<NSWindow*>(timeline.window_state().c_LINE_CURSOR__ns_Window)}) {
        if (NSWindow::isLive(window))
            window->setAlphaValue(1);
    }
}

// The window calls of the model and the code below the timeline window.
void setWindowCalls()
{
    TimelineWindowCalls& calls = TIMELINE__window_calls();
    calls.update_window = [](Time_Line__& timeline) { Update_window(timeline); };
    calls.draw_rows = [](Time_Line__& timeline) { Draw_Visible_Code_Rows_and_Categories(timeline); };
    calls.draw_row = [](Time_Line__& timeline, SInt32 row, SInt32 extra) { Draw_Row(timeline, row, extra); };
    calls.draw_rows_on_screen = [](Time_Line__& timeline, const std::vector<SInt32>& rows) {
        Draw_Rows_on_Screen(timeline, rows);
    };
    calls.draw_content = [](Time_Line__& timeline) { Draw_TimeLine_CodeWindow_Area(timeline, 0); };
    calls.reposition_scroll_bars = [](Time_Line__& timeline) { Reposition_Scroll_Bars(timeline); };
    calls.limit_vertical_scroll = [](Time_Line__& timeline) { Limit_Minimum_Vertical_Scroll_Offset(timeline); };
    calls.update_content_offset = [](Time_Line__& timeline) { UpdateOffsetContentOfCodeArea(timeline); };
    calls.resize_play_head_line = [](Time_Line__& timeline) { PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline); };
    calls.labels_follow_selection = [](Time_Line__& timeline, SInt32 row, SInt32 instance) {
        labelWindowsFollowSelection(timeline, row, instance);
    };
    calls.update_linked_label_windows = [](Time_Line__& timeline, SInt32 row, SInt32 instance) {
        updateLinkedEditLabelsWindowsSparinglyOnNextEventCycle(timeline, row, instance);
    };
    calls.show_after_import = [](Time_Line__& timeline, bool opaque) { showAfterImport(timeline, opaque); };
    calls.window_closing = Close_Timeline_Window;
    calls.window_closed = Dispose_Timeline_Window;
    calls.tell_problem = Show_Timeline_Edit_Problem;
    calls.auto_saves_timeline_data = [] {
        return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("auto_save_timeline_data")) != 0;
    };
}


// The members of Time_Line__ that the window answers.
void setTimelineMemberCalls()
{
    TimelineWindowCalls& calls = TIMELINE__window_calls();
    calls.source_movie_class = [](const Time_Line__& timeline) { return Get_Source_Movie_Class(timeline); };
    calls.source_movie = [](const Time_Line__& timeline) { return Get_Source_QuickTime_Movie(timeline); };
    calls.movie_times = [](Time_Line__& timeline, double& start, double& play, double& end) {
        return Get_Movie_Times(timeline, start, play, end);
    };
    calls.set_movie_times = [](Time_Line__& timeline, double& start, double& play, double& end, SInt32 keep_span) {
        return Set_Movie_Times(timeline, start, play, end, keep_span);
    };
    calls.start_movie = [](Time_Line__& timeline) { Start_Attached_Movie(timeline); };
    calls.stop_movie = [](Time_Line__& timeline) { Stop_Attached_Movie(timeline); };
    calls.prepare_movie = [](Time_Line__& timeline, SInt32 keep_in_place) {
        return Prepare_Attached_Movie_To_Start(timeline, keep_in_place);
    };
    calls.view_changed = [](Time_Line__& timeline) {
        MOVIE__VIEW__Update_TimeBar_Playhead_and_Scroll_bars_after_view_changed(timeline);
    };
    calls.bring_movie_pair_forward = [](Time_Line__& timeline) {
        return Move_Attached_or_Time_Line_behind_Each_other(timeline);
    };
    calls.reposition_play_head = [](Time_Line__& timeline, SInt32 force) {
        return PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(timeline, force);
    };
    calls.draw_time_bar = [](Time_Line__& timeline) { return PLAY_HEAD__Draw_TIME_bar_with_Times(timeline); };
    calls.draw_scroll_bars = [](Time_Line__& timeline) { Draw_Scroll_Bars(timeline); };
    calls.scroll_view = [](Time_Line__& timeline, SInt32 right, double amount, SInt32 whole_page, long no_movie_update) {
        return Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(timeline, right, amount, whole_page, no_movie_update);
    };
    calls.clear_label_mode_stop = [](Time_Line__& timeline) { Clear_Label_Mode_Stop_Time(timeline); };
    calls.content_rect = [](const Time_Line__& timeline, Rect& r) { Get_Content_Display_Rect(timeline, r); };
    calls.instance_rect = [](const Time_Line__& timeline, SInt32 row, SInt32 instance, Rect& r) {
        Get_Instance_rect(timeline, row, instance, r);
    };
    calls.scroll_row_into_view = [](Time_Line__& timeline, SInt32 row) {
        return Scroll_Row_into_View_as_required(timeline, row);
    };
    calls.click_in_content = [](Time_Line__& timeline, Point where) { Handle_Click_In_Content(timeline, where); };
    calls.key_down = [](Time_Line__& timeline, SInt8 key) { return Do_Key_Down_in_TimeLine_Window(timeline, key); };
    calls.next_label_mode_instance = [](Time_Line__& timeline, long backward, SInt32& instance, SInt32& row) {
        return GetNextInstanceForLabelModeOrTrimInstanceMode(timeline, backward, instance, row);
    };
    calls.tab_to_next_instance = [](Time_Line__& timeline, long backward, SInt32& instance, SInt32& row, double& start) {
        return tabToNextInstanceAfterOrBeforeCurrentTimeOrSelectedInstance312(timeline, backward, instance, row, start);
    };
    calls.label_mode_tab = [](Time_Line__& timeline, bool backward, const std::function<bool(double)>& playElsewhere) {
        return labelModeTabToNextInstanceInSelectedRows(timeline, backward, playElsewhere);
    };
    calls.make_movie = [](Time_Line__& timeline, CFStringRef analytics_source) {
        return Handle_Click_in_MAKE_MOVIE_button(timeline, analytics_source);
    };
    calls.wait_for_recorded_movie = [](Time_Line__& timeline, double needed, double timeout) {
        CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part__if_Necessary__and__wait(timeline, needed, timeout);
    };
    calls.update_recorded_movie_reference = [](Time_Line__& timeline, double needed) {
        return CAPTURE__Update_Movie_Reference_if_Capturing_to_include_maximum_time_if_required(timeline, needed);
    };
    calls.matrix_time_range = [](const Time_Line__& timeline, WindowRef window, double& start, double& end,
                                 bool& has_range) {
        return Matrix_Time_Range_of_Timeline(timeline, window, start, end, has_range);
    };
    calls.add_new_labels_to_tree = [](Time_Line__& timeline) {
        return LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List(timeline);
    };
}

}  // namespace

void registerTimelineHooks()
{
    setWindowCalls();
    setTimelineMemberCalls();
    setTabStripCalls();
    registerTimelineWindowKinds();
    registerTimelineWindowState();
    TIMELINE_WINDOW__observe_timeline_changes();
    observeRedrawRequests();
    observeInstanceLabelChanges();
    observeSheetCreation();
    registerTimelineMiniaturising();
    registerTimelineWindowMoving();
    registerLabelsMasterListEditor();
    timeline::registerLabelUndo();
    timeline::registerTimelineEditUndo();
    timeline::setMovieMaker([](Time_Line__& timeline, CFStringRef source) -> NSWindow* {
        WindowRef made = nullptr;
        PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(timeline, made, source);
        return NSWindow::fromWindowRef(made);
    });
}
