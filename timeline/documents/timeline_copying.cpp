// Copies between timeline windows: instances, rows, whole timelines, a timeline with its movie,
// the files of a timeline package, and the merge of timeline windows.

#include "core/files/file_copying.h"
#include "core/flags.h"
#include "core/text/translated_message.h"
#include "core/window_types.h"
#include "moviemaking/export/segment_insertion.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/media/movie.h"
#include "model/timeline/instance_copying.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_appender.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "timeline/documents/timeline_copying.h"
#include "timeline/window/timeline_window.h"
#include "timeline/documents/window_closing.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/progress_simple.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_timeline_edits.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

bool rowExists(const Time_Line__& timeline, SInt32 row)
{
    return row >= 1 && row <= timeline.Number_Code_Rows();
}

void announceNewInstances(Time_Line__& timeline)
{
    timeline.Note_Change(kTimelineChangeInstances);
}

double movieSeconds(Movie movie)
{
    const TimeScale scale = GetMovieTimeScale(movie);
    return scale > 0 ? static_cast<double>(GetMovieDuration(movie)) / scale : 0;
}

QTMovie* movieOf(const Source_Movie_Class__* window)
{
    return window ? window->qt_movie.get() : nullptr;
}

}  // namespace

SInt32 TIMELINE__Copy_Instances_Info_SINGLE_Instance__ROOT__707(WindowRef source, SInt32 source_row,
                                                               SInt32 source_instance, WindowRef destination,
                                                               SInt32 destination_row, SInt32 destination_instance)
{
    const Time_Line__* from = timelineOfWindow(source);
    const Time_Line__* to = timelineOfWindow(destination);
    const instance_STRUCT* original = from ? from->Get_instance_struct_Handle(source_row, source_instance) : nullptr;
    instance_STRUCT* copy = to ? to->Get_instance_struct_Handle(destination_row, destination_instance) : nullptr;
    if (original && copy)
        timeline::copyInstanceContent(*original, *copy);
    return 0;
}

SInt32 Copy_Instances_Info(WindowRef source, SInt32 source_row, WindowRef destination, SInt32 destination_row,
                           double offset, SInt32 selected_only)
{
    const Time_Line__* from = timelineOfWindow(source);
    Time_Line__* to = timelineOfWindow(destination);
    if (!from || !to || !rowExists(*from, source_row) || !rowExists(*to, destination_row))
        return -1;
    timeline::copyRowInstances(*from, source_row, *to, destination_row, offset, selected_only);
    announceNewInstances(*to);
    return 0;
}

SInt32 Export_Instances(Time_Line__& timeline, SInt32 source_row, WindowRef destination, SInt32 destination_row,
                        double offset, SInt32 selected_only)
{
    Time_Line__* to = timelineOfWindow(destination);
    if (!rowExists(timeline, source_row) || !to || !rowExists(*to, destination_row))
        return 1;
    if (selected_only != 1)
        return 0;
    const SInt32 count = timeline.Get_Number_Of_Instances_In_row_Abs(source_row);
    for (SInt32 i = 1; i <= count; ++i) {
        const instance_STRUCT* from = timeline.Get_instance_struct_Handle(source_row, i);
        if (!from->is_visible() || !from->selected)
            continue;
        double start = from->start_time;
        double end = from->end_time;
        timeline.Limit_to_valid_Instance_time(start, end);
        const SInt32 added = to->Add_Instance(destination_row, start + offset, end + offset, 0, 0);
        if (!added)
            continue;
        instance_STRUCT& copy = *to->Get_instance_struct_Handle(destination_row, added);
        timeline::appendVisibleLabels(*from, copy, false);
        timeline::appendFreeText(*from, copy);
        DRAWING__Copy_Drawing_info_between_instance(timeline.window_ref(), destination, source_row, destination_row, i, added);
        copy.padded = from->padded;
    }
    return 0;
}

SInt32 TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(WindowRef source, WindowRef destination,
                                                         SInt32 selected_only)
{
    if (!source || !IsValidWindowPtr(source))
        return kCopyNoSourceWindow;
    if (!destination || !IsValidWindowPtr(destination))
        return kCopyNoDestinationWindow;
    Time_Line__* from = Class_TiLi(source);
    if (!from)
        return kCopyNoSourceTimeline;
    Time_Line__* to = Class_TiLi(destination);
    if (!to)
        return kCopyNoDestinationTimeline;
    from->Trim_instances_to_movie_length();
    to->Trim_instances_to_movie_length();
    TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(*from, *to, from->append_time_offset(), selected_only != 0);
    to->Note_Change(kTimelineChangeRows | kTimelineChangeInstances | kTimelineChangeRowLook);
    return 0;
}

SInt32 TIMELINE__Append_timeline_to_timeline(WindowRef source, WindowRef destination, Timeline_Appender* passes)
{
    if (!source || !IsValidWindowPtr(source))
        return -3;
    if (!destination || !IsValidWindowPtr(destination))
        return -4;
    Time_Line__* from = Class_TiLi(source);
    if (!from)
        return -6;
    Time_Line__* to = Class_TiLi(destination);
    if (!to)
        return -7;
    const Source_Movie_Class__* fromWindow = from->Get_Source_Movie_Class();
    const Source_Movie_Class__* toWindow = to->Get_Source_Movie_Class();
    if (!fromWindow)
        return -8;
    if (!toWindow)
        return -9;
    QTMovie* fromMovie = movieOf(fromWindow);
    QTMovie* toMovie = movieOf(toWindow);
    if (!fromMovie)
        return -10;
    if (!toMovie)
        return -11;
    Movie appended = fromMovie->quickTimeMovie();
    Movie extended = toMovie->quickTimeMovie();
    if (GetMovieDuration(appended) <= 0)
        return -1;
    const double before = to->Get_Source_Movie_or_Fake_Duration_secs();
    std::ignore = QTMOVIE__InsertMovieSegment_(fromMovie, toMovie, 0, GetMovieDuration(appended), GetMovieDuration(extended));
    Delete_Zero_duration_Tracks(extended);
    to->set_movie_duration(movieSeconds(extended));
    from->Trim_instances_to_movie_length();
    std::optional<Timeline_Appender> own;
    (passes ? *passes : own.emplace(*to)).appendAfterMovie(*from, before);
    to->Note_Change(kTimelineChangeRows | kTimelineChangeInstances | kTimelineChangeRowLook);
    return 0;
}

SInt32 PACKAGE__TIMELINE__Copy_plist_and_text_files_from_to_timeline_packages(WindowRef source,
                                                                             WindowRef destination)
{
    if (!source || !IsValidWindowPtr(source))
        return kCopyNoSourceWindow;
    if (!destination || !IsValidWindowPtr(destination))
        return kCopyNoDestinationWindow;
    const Time_Line__* from = Class_TiLi(source);
    if (!from)
        return kCopyNoSourceTimeline;
    const Time_Line__* to = Class_TiLi(destination);
    if (!to)
        return kCopyNoDestinationTimeline;
    const CFStringRef fromFolder = from->timeline_file().url_parent_PATH_cf;
    const CFStringRef toFolder = to->timeline_file().url_parent_PATH_cf;
    if (!fromFolder || !toFolder)
        return 0;
    FILE__Copy_files_ending_with_from_source_to_destination__1008(fromFolder, toFolder, CFSTR(".plist"));
    FILE__Copy_files_ending_with_from_source_to_destination__1008(fromFolder, toFolder, CFSTR(".txt"));
    return 0;
}

SInt32 Merge_timeline_windows()
{
    const WindowRef first = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!first) {
        Msg(PSTR("At least one Timeline window need to be open for this procedure."));
        return -1;
    }
    bool anySelected = false;
    for (WindowRef window = first; window && !anySelected; window = Get_Next_Window_Of_Type(window, TIMELINE_WINDOW)) {
        const Time_Line__* timeline = Class_TiLi(window);
        anySelected = timeline && timeline->Get_Number_Of_Selected_Instances() > 0;
    }
    if (!anySelected) {
        Msg(PSTR("At least one instance needs to be selected."));
        return -2;
    }
    NSWindow* host = nullptr;
    const WindowRef merged = Create_new_TIMELINE_Window(0, host);
    Time_Line__* timeline = merged ? Class_TiLi(merged) : nullptr;
    if (!timeline)
        return 0;
    ShowWindow(merged);
    SelectWindow(merged);
    std::vector<WindowRef> sources;
    for (WindowRef window = first; window; window = Get_Next_Window_Of_Type(window, TIMELINE_WINDOW))
        if (window != merged)
            sources.push_back(window);
    Long_Command_Progress progress(translatedMessage(CFSTR("Merging timelines")).get(), true);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (IsValidWindowPtr(sources[i]))
            TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(sources[i], merged, 1);
        if (!progress.Step(double(i + 1) / sources.size())) {
            // The sources are untouched: the half-made merge goes without a question.
            timeline->set_changed_since_save(0);
            timeline->set_c_file_dirty_ON_CLOSE(0);
            TIMELINE__Close_Window_with_Save_Check(merged);
            return 0;
        }
    }
    timeline->Completely_Sort_out_All_instances_with_Rationalisation(0);
    // Without a movie the view runs to the latest instance end.
    timeline->Set_Fake_Movie_Time_to_lastest_end_time_instance();
    timeline->set_view_start(0);
    timeline->set_view_end(timeline->c_FAKE_Source_Movie_DURATION_secs());
    Update_window(*timeline);
    return 0;
}

WindowRef TIMELINE_Create_timeline_without_a_movie__1009()
{
    const WindowRef front = Front_Window_Of_Type(TIMELINE_WINDOW);
    const Time_Line__* source = front ? Class_TiLi(front) : nullptr;
    if (!source) {
        Msg(PSTR("Please open a timeline."));
        return nullptr;
    }
    const double length = std::max({source->c_FAKE_Source_Movie_DURATION_secs(), source->movie_duration(),
                                    source->Get_Maximum_Possible_current_Time_value()});
    NSWindow* host = nullptr;
    const WindowRef window = Create_new_TIMELINE_Window(0, host);
    Time_Line__* copy = window ? Class_TiLi(window) : nullptr;
    if (!copy)
        return nullptr;
    ShowWindow(window);
    TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(*source, *copy, 0, false);
    copy->Set_Fake_Movie_Time_to_lastest_end_time_instance();
    copy->set_c_FAKE_Source_Movie_DURATION_secs(std::max(copy->c_FAKE_Source_Movie_DURATION_secs(), length));
    double start = 0, play = 0, end = copy->c_FAKE_Source_Movie_DURATION_secs();
    copy->Set_Movie_Times(start, play, end, 0);
    copy->Note_Change(kTimelineChangeRows | kTimelineChangeInstances | kTimelineChangeRowLook);
    copy->PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(0);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(*copy);
    Update_window(*copy);
    return window;
}
