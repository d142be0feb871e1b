// Calls from the timeline model and the capture state into the folders above them. Each member
// starts with a safe default and is set once at start-up by registerModelServices
// (app/model_services.h); timelineWindow.make_window_state alone is set when the timeline window's
// library loads (timeline/window/timeline_window_state.cpp), so that every program linking the
// window layer gives its timelines a window state. Main thread only.
#pragma once

#include "model/timeline_edit_problem.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/window_ref.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class NSWindow;
class Source_Movie_Class__;
class Time_Line__;
struct MovieRecord;
struct TimelineWindowState;
using Movie = MovieRecord*;

// The window's state of a timeline (timeline/window/timeline_window_state.h), owned by the timeline
// and freed by the deleter that made it.
using TimelineWindowStatePtr = std::unique_ptr<void, void (*)(void*)>;

struct ModelServices {
    // ---- The recorders (capture/), as model/capture/recorder_state.h answers them; null until set ----
    // The HD recorder's total capture time in seconds (RECORDER__capture_time).
    double (*captureTime)() = nullptr;
    // The recorders' part-update signal (CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part).
    SInt32 (*partUpdateSignal)(SInt32 force) = nullptr;
    // The recording time of the recorder that captures into the timeline (RECORDER__timeline_time).
    double (*timelineRecordingTime)(const Time_Line__* timeline) = nullptr;

    // ---- The code windows (codewindow/), as model/timeline/timeline_change.h answers them; null until set ----
    // The coding mode of the front code window (timelineCodingMode), and of the first visible code
    // window of either kind, legacy or not (frontCodingMode).
    SInt32 (*timelineCodingMode)() = nullptr;
    SInt32 (*frontCodingMode)() = nullptr;

    // ---- Timeline files and their XML (timeline/documents/), as model/timeline/file_openers.h and
    // timeline_xml.h answer them; null until set ----
    // Opens the file and gives the timeline window it opened in opened: 0, or the opening's error.
    // Quietly: a hidden timeline window without its movie, kept out of auto-save and the remembered
    // window positions; completely: as File > Open does, with the movie.
    SInt32 (*openTimelineFileQuietly)(const FSRef& file, WindowRef& opened) = nullptr;
    SInt32 (*openTimelineFileCompletely)(const FSRef& file, WindowRef& opened) = nullptr;
    // Saves the timeline of the window to its file in the XML property-list form, without the save
    // panel: 0, or the save's error.
    SInt32 (*saveTimelineWindowInPlistFormat)(WindowRef window) = nullptr;
    // The timeline as XML, recording the export source (null: none); a new string or null.
    CFMutableStringRef (*timelineXML)(Time_Line__* timeline, CFStringRef exportSource) = nullptr;
    // Adds the rows, instances and labels of the XML to the timeline, overlapping instances merged
    // when asked: true when the XML was read and added.
    bool (*importTimelineXML)(Time_Line__& timeline, std::string_view xml, bool mergeInstances) = nullptr;
    // What the windows of a timeline add to its whole dictionary (model/timeline/timeline_dictionary.h);
    // until set every timeline has none.
    TimelineWindowState (*windowStateOf)(const Time_Line__& timeline) = nullptr;

    // ---- The timeline's window (timeline/window/, timeline/documents/), as the model asks it:
    // redrawing the rows' area, the label edit windows that follow its instances, and the members of
    // Time_Line__ that the window answers. Until set each call does as for a timeline without window ----
    struct TimelineWindow {
        // The rows' area, its rows and their names.
        std::function<void(Time_Line__&)> draw_content = [](Time_Line__&) {};
        // The front label edit window follows the selection (see labelWindowsFollowSelection); the label
        // edit window linked to the instance is redrawn at the next event cycle.
        std::function<void(Time_Line__&, SInt32 row, SInt32 instance)> labels_follow_selection =
            [](Time_Line__&, SInt32, SInt32) {};
        std::function<void(Time_Line__&, SInt32 row, SInt32 instance)> update_linked_label_windows =
            [](Time_Line__&, SInt32, SInt32) {};
        // A new window state for Time_Line__::window_state(); none without the window.
        std::function<TimelineWindowStatePtr()> make_window_state = [] { return TimelineWindowStatePtr(nullptr, nullptr); };
        // A timeline being deleted: what is linked to its window lets go, before its rows are freed
        // (closing) and after (closed, when the window itself goes).
        std::function<void(Time_Line__&)> window_closing = [](Time_Line__&) {};
        std::function<void(Time_Line__&)> window_closed = [](Time_Line__&) {};
        // Whether the analyst's preferences save a timeline's data when it closes ("auto_save_timeline_data"
        // of the "Timeline" pane); off without the window.
        std::function<bool()> auto_saves_timeline_data = [] { return false; };
        // Tells the analyst of a problem met inside an edit (Show_Timeline_Edit_Problem); nothing
        // without the window.
        std::function<void(TimelineEditProblem)> tell_problem = [](TimelineEditProblem) {};
        // ---- The members of Time_Line__ that the window answers (time_line.h tells what each does) ----
        // Each default is the behaviour of a timeline without window; an empty one is left to the member.

        // The source movie window's object and its movie.
        std::function<Source_Movie_Class__*(const Time_Line__&)> source_movie_class =
            [](const Time_Line__&) -> Source_Movie_Class__* { return nullptr; };
        std::function<Movie(const Time_Line__&)> source_movie = [](const Time_Line__&) -> Movie { return nullptr; };
        // The view: empty, the stored view.
        std::function<SInt32(Time_Line__&, double& start, double& play, double& end)> movie_times;
        std::function<SInt32(Time_Line__&, double& start, double& play, double& end, SInt32 keep_span)> set_movie_times;
        // Starting, stopping and preparing the source movie; after the view changed.
        std::function<void(Time_Line__&)> start_movie = [](Time_Line__&) {};
        std::function<void(Time_Line__&)> stop_movie = [](Time_Line__&) {};
        std::function<SInt32(Time_Line__&, SInt32 keep_in_place)> prepare_movie = [](Time_Line__&, SInt32) { return -1; };
        std::function<void(Time_Line__&)> view_changed = [](Time_Line__&) {};
        std::function<SInt32(Time_Line__&)> bring_movie_pair_forward = [](Time_Line__&) { return 0; };
        // The play-head line, the time bar, the scroll bars, the label mode's stop time.
        std::function<SInt32(Time_Line__&, SInt32 force)> reposition_play_head = [](Time_Line__&, SInt32) { return 0; };
        std::function<SInt32(Time_Line__&)> draw_time_bar = [](Time_Line__&) { return 0; };
        std::function<void(Time_Line__&)> draw_scroll_bars = [](Time_Line__&) {};
        std::function<SInt32(Time_Line__&, SInt32 right, double amount, SInt32 whole_page, long no_movie_update)>
            scroll_view = [](Time_Line__&, SInt32, double, SInt32, long) { return 0; };
        std::function<void(Time_Line__&)> clear_label_mode_stop = [](Time_Line__&) {};
        // Geometry: the rows' area, an instance's box, a row scrolled into view.
        std::function<void(const Time_Line__&, Rect& r)> content_rect = [](const Time_Line__&, Rect& r) { r = {}; };
        std::function<void(const Time_Line__&, SInt32 row, SInt32 instance, Rect& r)> instance_rect =
            [](const Time_Line__&, SInt32, SInt32, Rect& r) { r = {}; };
        std::function<bool(Time_Line__&, SInt32 row)> scroll_row_into_view = [](Time_Line__&, SInt32) { return false; };
        // Mouse and keys, tabbing between instances.
        std::function<void(Time_Line__&, Point where)> click_in_content = [](Time_Line__&, Point) {};
        std::function<SInt32(Time_Line__&, SInt8 key)> key_down = [](Time_Line__&, SInt8) { return 0; };
        std::function<SInt32(Time_Line__&, long backward, SInt32& instance, SInt32& row)> next_label_mode_instance =
            [](Time_Line__&, long, SInt32&, SInt32&) { return -1; };
        std::function<SInt32(Time_Line__&, long backward, SInt32& instance, SInt32& row, double& start)>
            tab_to_next_instance = [](Time_Line__&, long, SInt32& instance, SInt32& row, double& start) {
                instance = row = 0;
                start = -1;
                return 0;
            };
        std::function<SInt32(Time_Line__&, bool backward, const std::function<bool(double)>& playElsewhere)>
            label_mode_tab = [](Time_Line__&, bool, const std::function<bool(double)>&) { return 0; };
        // Commands over the selected instances: a movie, a duplicate timeline, a database export.
        std::function<NSWindow*(Time_Line__&, CFStringRef analytics_source)> make_movie =
            [](Time_Line__&, CFStringRef) -> NSWindow* { return nullptr; };
        std::function<NSWindow*(Time_Line__&)> duplicate_selection = [](Time_Line__&) -> NSWindow* { return nullptr; };
        std::function<SInt32(Time_Line__&)> export_to_database = [](Time_Line__&) { return -1; };
        // The recorded movie while a capture records.
        std::function<void(Time_Line__&, double needed, double timeout)> wait_for_recorded_movie =
            [](Time_Line__&, double, double) {};
        std::function<OSErr(Time_Line__&, double needed)> update_recorded_movie_reference = [](Time_Line__&, double) {
            return OSErr(0);
        };
        // A live code matrix or matrix window (a window of type 123 or 142): whether it counts the
        // timeline; when it does and gives a restricted range, that range in seconds (unsorted) and
        // has_range set.
        std::function<bool(const Time_Line__&, WindowRef matrix, double& start, double& end, bool& has_range)>
            matrix_time_range = [](const Time_Line__&, WindowRef, double&, double&, bool&) { return false; };
        // The labels tree.
        std::function<SInt32(Time_Line__&)> add_new_labels_to_tree = [](Time_Line__&) { return -1; };
};
    TimelineWindow timelineWindow;
};

// The services of this process.
ModelServices& modelServices();
