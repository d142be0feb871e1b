#include "app/model_services.h"

#include "capture/capture_timeline.h"
#include "capture/recorder_entry.h"
#include "codewindow/coding_engine.h"
#include "codewindow/legacy/front_coding_mode.h"
#include "model/services.h"
#include "model/timeline/time_line.h"
#include "moviewindow/source/source_movie_window.h"
#include "moviewindow/window_groups.h"
#include "spreadsheet/labels_tree.h"
#include "timeline/documents/database_export.h"
#include "timeline/documents/edit_list_commands.h"
#include "timeline/documents/edit_list_xml.h"
#include "timeline/documents/file_openers.h"
#include "timeline/documents/opening.h"
#include "timeline/documents/saving.h"
#include "timeline/documents/timeline_duplicate.h"
#include "timeline/window/attached_movie.h"
#include "timeline/window/content_mouse.h"
#include "timeline/window/instance_tabbing.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/labels_master_list_editor.h"
#include "timeline/window/linked_matrix_range.h"
#include "timeline/window/movie_request.h"
#include "timeline/window/play_head.h"
#include "timeline/window/row_name_column.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/tab_strip.h"
#include "timeline/window/time_bar_drawing.h"
#include "timeline/window/time_line_window.h"
#include "timeline/window/timeline_edit_messages.h"
#include "timeline/window/timeline_keys.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/view_follow.h"
#include "ui/preferences/preference_store.h"

namespace {

// What the model asks of the timeline window.
void setWindowCalls(ModelServices::TimelineWindow& calls)
{
    calls.draw_content = [](Time_Line__& timeline) { Draw_TimeLine_CodeWindow_Area(timeline, 0); };
    calls.labels_follow_selection = [](Time_Line__& timeline, SInt32 row, SInt32 instance) {
        labelWindowsFollowSelection(timeline, row, instance);
    };
    calls.update_linked_label_windows = [](Time_Line__& timeline, SInt32 row, SInt32 instance) {
        updateLinkedEditLabelsWindowsSparinglyOnNextEventCycle(timeline, row, instance);
    };
    calls.window_closing = Close_Timeline_Window;
    calls.window_closed = Dispose_Timeline_Window;
    calls.tell_problem = Show_Timeline_Edit_Problem;
    calls.auto_saves_timeline_data = [] {
        return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("auto_save_timeline_data")) != 0;
    };
}

// The members of Time_Line__ that the window answers.
void setTimelineMemberCalls(ModelServices::TimelineWindow& calls)
{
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

// Timeline XML received as text (no file, no source path), added without questions and tidied.
bool importTimelineXMLText(Time_Line__& timeline, std::string_view xml, bool mergeInstances)
{
    EditList list;
    EditListFailure failure;
    if (!Read_XML_Edit_List(xml, list, failure))
        return false;
    SInt32 instances = 0, rows = 0;
    const bool imported = KQImportXML(list, timeline, nullptr, 0, mergeInstances ? 1 : 0, instances, rows) != 0;
    timeline.set_time_transform_selector(0);
    if (imported)
        KQTidyUpAfterXMLImport(timeline, instances, rows);
    return imported;
}

// The timeline documents: the commands over a timeline's selection, its files and its XML.
void setDocumentCalls(ModelServices& model)
{
    ModelServices::TimelineWindow& calls = model.timelineWindow;
    calls.duplicate_selection = [](Time_Line__& timeline) { return createADuplicateTimelineFromSelectedInstances(timeline); };
    calls.export_to_database = [](Time_Line__& timeline) { return DATABASE_Export_To(timeline); };
    model.openTimelineFileQuietly = openTimelineDocumentQuietly;
    model.openTimelineFileCompletely = openTimelineDocumentCompletely;
    model.saveTimelineWindowInPlistFormat = KQSaveTimelineInPlistFormat;
    model.timelineXML = KQTimelineToXML;
    model.importTimelineXML = importTimelineXMLText;
}

}  // namespace

void registerModelServices()
{
    ModelServices& model = modelServices();
    model.captureTime = RECORDER__capture_time;
    model.partUpdateSignal = CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part;
    model.timelineRecordingTime = RECORDER__timeline_time;
    model.timelineCodingMode = CW2__coding_mode_of_front_code_window;
    model.frontCodingMode = CODING_MODE__Get_Coding_mode_of_front_Code_Window;
    model.windowStateOf = Timeline_Window_State_for_Dictionary;
    setWindowCalls(model.timelineWindow);
    setTimelineMemberCalls(model.timelineWindow);
    setDocumentCalls(model);
}
