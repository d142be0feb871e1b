#include "timeline/documents/timeline_stacking.h"

#include "core/text/cf_strings.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/files/folder_write_check.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "moviemaking/export/segment_insertion.h"
#include "movie/movie_box.h"
#include "movie/movie_resize.h"
#include "movie/spliced_tracks.h"
#include "movie/timecode.h"
#include "movie/user_data_text.h"
#include "moviewindow/movie_resizing.h"
#include "moviewindow/source/source_movie_storing.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/toolbox/windows/window.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/empty_package.h"
#include "timeline/documents/movie_packages.h"
#include "timeline/documents/save_panels.h"
#include "timeline/documents/saving.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/play_head.h"
#include "timeline/window/play_head_alignment.h"
#include "timeline/documents/timeline_copying.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/documents/window_closing.h"
#include "timeline/window/window_placement.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/screen_updates.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr OSType kTemporaryMark = 0x54454D50;   // 'TEMP'
constexpr double kNewTrackMark = 36546567;
constexpr SInt16 kWidestBox = 1000;
constexpr SInt32 kScreenUpdateNests = 100;
constexpr const char* kPackageExtension = "WQpkg";

bool g_adding_movies = false;

std::string text(CFStringRef english, CFStringRef comment = CFSTR("message"))
{
    return CFStringToUTF8(KQTranslate(english, comment));
}

void tell(CFStringRef english)
{
    Msg(KQTranslate(english, CFSTR("message")));
}

QTMovie* qtMovieOf(const Time_Line__& timeline)
{
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    return source ? source->qt_movie.get() : nullptr;
}

// The other timelines whose source movie has a movie, in window order.
std::vector<Time_Line__*> timelinesWithMovies(WindowRef excluded)
{
    std::vector<Time_Line__*> timelines;
    for (Time_Line__* timeline : TIMELINE_STACK__Timelines_with_source_movies(excluded))
        if (timeline->Get_Source_QuickTime_Movie())
            timelines.push_back(timeline);
    return timelines;
}

long largestPosition(Movie movie)
{
    return std::max<long>(1, USER_DATA_TEXT__SPLICED_TRACKS__Get_Maximum_SPLICED_POSITION_ACROSS__804(movie));
}

void handleEvents(double seconds)
{
    platform::eventPump().runUntilEvent(seconds);
}

// Gives every track that the last copy made its angle position, grid and id.
void placeNewTracks(Movie movie, SInt32 position, long across, long down, ConstStr255Param id)
{
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        const Track track = GetMovieIndTrack(movie, index);
        double mark = 0;
        if (USER_DATA_TEXT__Get_Movie_Track_Text(track, kTemporaryMark, &mark) == 0 && mark == kNewTrackMark)
            USER_DATA_TEXT__SPLICED_TRACKS__Set_SPLICED_TRACK_position_INFO(track, position, static_cast<SInt32>(across),
                                                                            static_cast<SInt32>(down), id);
    }
}

SInt32 copyTracks(Movie from, Movie to, OSType type, TimeValue start, TimeValue end, SInt32 filter)
{
    Track last = nullptr;
    SInt32 created = 0;
    return MOVIE_TRACKS__Copy__All_Tracks_Type_from_Movie_A_to_Movie_B___v1(from, to, type, start, end, 0, Rect{}, &last,
                                                                          0, 0, 0, 0, &created, filter);
}

// Adds the angles of one timeline's movie from start to end as positions base + 1 ...; the number
// of angles added, with result the last copy's result.
long addAnglesOf(Time_Line__& timeline, Movie stacked, TimeValue start, TimeValue end, long base, long across,
                 long down, SInt32& result)
{
    const Movie movie = timeline.Get_Source_QuickTime_Movie();
    const TimeScale scale = GetMovieTimeScale(movie);
    Str255 id{};
    Unique_ID_Time(id);
    const long angles = largestPosition(movie);
    for (long angle = 1; angle <= angles; ++angle) {
        USER_DATA_TEXT__Remove_Movie_Track_Text_from_ALL_Tracks(stacked, kTemporaryMark);
        if (angle == 1)
            result = copyTracks(movie, stacked, VideoMediaType, start, end, 0);
        result = copyTracks(movie, stacked, VideoMediaType, start, end, static_cast<SInt32>(angle));
        timeline.set_append_time_offset(scale >= 1 ? -static_cast<double>(start) / scale : 0);
        placeNewTracks(stacked, static_cast<SInt32>(base + angle), across, down, id);
    }
    result = copyTracks(movie, stacked, SoundMediaType, start, end, MOVIE_TRACKS__ALL_POSITIONS_ONE_NUMBER);
    return angles;
}

std::optional<std::string> pathOfURLString(CFStringRef url)
{
    if (!url)
        return std::nullopt;
    const auto parsed = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, url, nullptr));
    return parsed ? core::files::utf8Path(parsed.get()) : std::nullopt;
}

// Writes the stacked timeline's movie into its reference movie file (a media file is never
// overwritten).
void storeStackedMovie(const Time_Line__& stacked)
{
    QTMovie* movie = qtMovieOf(stacked);
    const std::optional<std::string> path = pathOfURLString(stacked.c_file_ref__linked_Movie().url_path_cf);
    if (movie && path)
        std::ignore = KQUpateMovieResource(*path, movie->quickTimeMovie(), movie, true);
}

// Aligns the play-heads by timecode, then by the timecode choice.
void alignByTimecodes(WindowRef stacked, SInt32 timecodeChoice)
{
    TIMELINE_STACK__Zoom_out_Fully_without_updates_50212(stacked);
    TIMELINE_STACK__Set_All_Timeslines_to_zero(stacked);
    handleEvents(0.1);
    KQ_Set_playheads_to_the_same_timecode_40818(stacked, false);
    handleEvents(0.05);
    if (timecodeChoice == 1)
        TIMELINE_STACK__KQ_offset_all_playheads_to_SMALLEST_initial_playhead_time_50210(stacked);
    else if (timecodeChoice == 2)
        TIMELINE_STACK__KQ_offset_all_playheads_to_LARGEST_initial_playhead_time_50211(stacked);
    else if (timecodeChoice >= 3)
        TIMELINE_STACK__KQ_offset_all_playheads_to_initial_playhead_time_for_Nth_timeline_50211(stacked,
                                                                                                timecodeChoice - 2);
    TIMELINE_STACK__KQ_redraw_all_playheads_50210();
}

// ---- The command ----

std::string windowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString_(window, &title);
    const auto owned = CFRef<CFStringRef>::adopt(title);
    return owned ? CFStringToUTF8(owned.get()) : std::string();
}

platform::AccessoryControl popUp(const std::string& label, std::vector<std::string> items)
{
    platform::AccessoryControl control;
    control.kind = platform::AccessoryControl::Kind::popUp;
    control.label = label;
    control.items = std::move(items);
    return control;
}

enum StackControl { kStartCut, kEndCut, kMethod, kTimecodeCut, kTimecodeCheck };

// The stacking options; the start cut applies with "Playheads", the timecode cut with "Timecodes".
platform::AccessoryView stackingOptions()
{
    std::vector<std::string> titles;
    For_Each_Timeline([&](Time_Line__& timeline) { titles.push_back(windowTitle(timeline.window_ref())); });
    auto withTitles = [&](std::vector<std::string> items) {
        items.insert(items.end(), titles.begin(), titles.end());
        return items;
    };
    platform::AccessoryView view;
    view.push_back(popUp(text(CFSTR("Start cut:")), withTitles({text(CFSTR("Playheads"))})));
    view.push_back(popUp(text(CFSTR("End cut:")), withTitles({text(CFSTR("Shortest timeline movie"))})));
    view.push_back(popUp(text(CFSTR("Stack using:")), {text(CFSTR("Playheads")), text(CFSTR("Timecodes"))}));
    view.push_back(popUp(text(CFSTR("TimeCode start cut:")),
                         withTitles({text(CFSTR("Earliest Common TimeCode")),
                                     text(CFSTR("Earliest Playhead in Common TimeCode")),
                                     text(CFSTR("Latest Playehead in Common TimeCode"))})));
    view.push_back(popUp(text(CFSTR("TimeCode check:")),
                         {text(CFSTR("Off")), text(CFSTR("Earliest common timecode")),
                          text(CFSTR("Earliest common timecode from playhead"))}));
    view[kStartCut].enabledBy = kMethod;
    view[kStartCut].enabledByChoice = kStackByPlayheads;
    view[kTimecodeCut].enabledBy = kMethod;
    view[kTimecodeCut].enabledByChoice = kStackByTimecodes;
    return view;
}

bool within(const std::optional<std::string>& path, const fs::path& item)
{
    if (!path)
        return false;
    const fs::path inside = fs::path(*path).lexically_normal();
    const auto [end, unused] = std::mismatch(item.begin(), item.end(), inside.begin(), inside.end());
    return end == item.end();
}

// An item that an open timeline or its movie lives in, or that lies inside a movie package, is
// never removed to make room for the stack.
bool protectedItem(const fs::path& item)
{
    const fs::path target = item.lexically_normal();
    bool open = false;
    For_Each_Timeline([&](Time_Line__& timeline) {
        open = open || within(pathOfURLString(timeline.timeline_file().url_path_cf), target) ||
               within(pathOfURLString(timeline.c_file_ref__linked_Movie().url_path_cf), target);
    });
    if (open)
        return true;
    const std::vector<std::string> packages = PACKAGE__Folder_Extensions();
    for (fs::path folder = target.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        const std::string extension = folder.extension().string();
        if (!extension.empty() && std::find(packages.begin(), packages.end(), extension.substr(1)) != packages.end())
            return true;
    }
    return false;
}

// Makes room for the package and its folder; false after telling the user why not.
bool preparePackageFolder(const fs::path& package)
{
    std::error_code failure;
    if (fs::exists(fs::symlink_status(package, failure))) {
        if (protectedItem(package)) {
            tell(CFSTR("The item to be replaced is open or inside a movie package."));
            return false;
        }
        fs::remove_all(package, failure);
        if (failure) {
            Msg(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(failure.message())).get());
            return false;
        }
    }
    const bool usable = fs::create_directory(package, failure) && Can_write_read_and_delete_to_FSRef(package.string());
    if (!usable) {
        tell(CFSTR("Error accessing movie package."));
        return false;
    }
    return true;
}

struct StackingChoices {
    SInt32 start = 0;
    SInt32 end = 0;
    SInt32 method = 0;
    SInt32 timecode = 0;
};

// The stacked timeline finished in its window: sorted, zoomed out, timecoded from the front
// timeline's movie and saved.
void finishStackedTimeline(Time_Line__& stacked, WindowRef stackedWindow)
{
    stacked.Completely_Sort_out_All_instances_with_Rationalisation(0);
    PLAY_HEAD__Position_Timeline_Cursor_window(stacked, -10000);
    stacked.window_state().c_playhead_hidden = 1;
    PLAY_HEAD__Position_Timeline_Cursor_window(stacked, 0);
    Force_Zoom_TiLi_and_Attached_Movie_Window(stacked);
    ZOOM_VIEW__Zoom_out_fully(stacked);
    if (QTMovie* movie = qtMovieOf(stacked)) {
        const WindowRef front = KQ_Get_Front_Timeline_Excluding(stackedWindow);
        const Time_Line__* frontTimeline = front ? Class_TiLi(front) : nullptr;
        const Movie frontMovie = frontTimeline ? frontTimeline->Get_Source_QuickTime_Movie() : nullptr;
        TIMECODE__Add_TimeCode_Track_To_Movie_50324(movie, TIMECODE__Get_START_TimeCode_seconds_for_Movie(frontMovie));
        storeStackedMovie(stacked);
    }
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, stackedWindow, 0);
}

// Closes the stacked timeline's window and opens its package again, zoomed out to its movie.
void reopenStackedTimeline(WindowRef stackedWindow, const fs::path& package)
{
    TIMELINE__Close_Window_with_Save_Check(stackedWindow);
    FSRef file{};
    const auto path = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8((package / (package.stem().string() + ".TLcodes")).string()));
    if (FILE__Copy_NSString_to_FSRef(path.get(), &file) != 0)
        return;
    NSWindow* opened = nullptr;
    if (Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&file, 0, &opened) != 0 || !opened)
        return;
    Time_Line__* timeline = Class_TiLi(opened->windowRef_());
    if (!timeline)
        return;
    Force_Zoom_TiLi_and_Attached_Movie_Window(*timeline);
    Update_window(*timeline);
    KQZoomOutTimeline(timeline->window_ref());
}

SInt32 stackInto(const fs::path& package, const StackingChoices& choices)
{
    FSRef packageRef{};
    const auto packagePath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package.string()));
    WindowRef stackedWindow = nullptr;
    if (FILE__Copy_NSString_to_FSRef(packagePath.get(), &packageRef) != 0 ||
        PACKAGE__Create_EMPTY_Movie_and_Linked_Time_Line_Window_inside_EXISTING_package__904(
            &packageRef, stackedWindow, nullptr, 0, nullptr) != 0) {
        tell(CFSTR("Error accessing movie package."));
        return -1;
    }
    Time_Line__* stacked = Class_TiLi(stackedWindow);
    HideWindow(stackedWindow);
    if (stacked && stacked->source_movie_window())
        HideWindow(stacked->source_movie_window());
    TIMELINE_STACK__Add_Open_Timelne_Movies_to_Created_Timeline_movie_y701(stackedWindow, choices.start, choices.end, 0,
                                                                           choices.method, choices.timecode);
    Splice_Timelines___Add_Instances_from_all_open_Timelines_y701(stackedWindow);
    if (!Window_Exists(stackedWindow) || !(stacked = Class_TiLi(stackedWindow)))
        return 0;
    finishStackedTimeline(*stacked, stackedWindow);
    Disable_Screen_Updates(kScreenUpdateNests);
    reopenStackedTimeline(stackedWindow, package);
    Enable_Screen_Updates(kScreenUpdateNests);
    return 0;
}

}  // namespace

double KQ_Get_Seconds_Before_PlayHead_Position_To_Calculate_Minimum(SInt32 n, WindowRef excluded)
{
    const WindowRef window = TIMELINE_STACK__KQ_get_NTH_timeline(n, excluded);
    const Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    const Movie movie = timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr;
    const TimeScale scale = movie ? GetMovieTimeScale(movie) : 0;
    return scale > 0 ? static_cast<double>(GetMovieTime(movie, nullptr)) / scale : 0;
}

SInt32 TIMELINE_STACK__KQCountMaximumNumberOfUniqueSplicedPositions(WindowRef excluded, double& duration, Rect& rect,
                                                                    double& proportionWidth, double& proportionHeight,
                                                                    long& count, SInt32 endChoice)
{
    bool first = true;
    for (SInt32 n = 1; WindowRef window = TIMELINE_STACK__KQ_get_NTH_timeline(n, excluded); ++n) {
        const Time_Line__* timeline = Class_TiLi(window);
        const Movie movie = timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr;
        if (!movie)
            continue;
        count += largestPosition(movie);
        if (first)
            GetMovieBox_(movie, &rect);
        first = false;
        if (endChoice != 0 && n != endChoice)
            continue;
        if (proportionWidth == 0 || proportionHeight == 0)
            USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(movie, &proportionWidth, &proportionHeight);
        const TimeScale scale = GetMovieTimeScale(movie);
        const TimeValue from = endChoice != 0 ? 0 : GetMovieTime(movie, nullptr);
        const double remaining = scale > 0 ? static_cast<double>(GetMovieDuration(movie) - from) / scale : 0;
        if (duration < 0 || remaining < duration)
            duration = remaining;
    }
    return 0;
}

SInt32 TIMELINE_STACK__Add_Open_Timelne_Movies_to_Created_Timeline_movie_y701(WindowRef stackedWindow,
                                                                              SInt32 startChoice, SInt32 endChoice,
                                                                              long, SInt32 method,
                                                                              SInt32 timecodeChoice)
{
    if (g_adding_movies)
        return 0;
    if (!Window_Exists(stackedWindow))
        return -1;
    Time_Line__* stacked = Class_TiLi(stackedWindow);
    QTMovie* stackedMovie = stacked ? qtMovieOf(*stacked) : nullptr;
    if (!stackedMovie)
        return -2;
    if (!Window_Exists(stacked->source_movie_window()))
        return -4;
    g_adding_movies = true;
    TIMELINE_STACK__Remember_playhead_secs_for_all_timelines_50210(stackedWindow);
    if (method == kStackByTimecodes) {
        alignByTimecodes(stackedWindow, timecodeChoice);
        startChoice = kStackStartAtPlayheads;
    }
    double duration = -1, proportionWidth = 0, proportionHeight = 0;
    long count = 0, across = 0, down = 0;
    Rect rect{};
    TIMELINE_STACK__KQCountMaximumNumberOfUniqueSplicedPositions(stackedWindow, duration, rect, proportionWidth,
                                                                 proportionHeight, count, endChoice);
    SInt32 result = -1;
    const Movie destination = stackedMovie->quickTimeMovie();
    if (count >= 1) {
        Get_Vertical_Frames_given_total_number_of_movies(count, across, down);
        const double startShift =
            startChoice != 0 ? KQ_Get_Seconds_Before_PlayHead_Position_To_Calculate_Minimum(startChoice, stackedWindow)
                             : 0;
        long base = 0;
        for (Time_Line__* timeline : timelinesWithMovies(stackedWindow)) {
            const Movie movie = timeline->Get_Source_QuickTime_Movie();
            const TimeScale scale = GetMovieTimeScale(movie);
            const TimeValue start = GetMovieTime(movie, nullptr) - static_cast<TimeValue>(std::trunc(scale * startShift));
            const TimeValue end = static_cast<TimeValue>(std::trunc(scale * duration + start));
            base += addAnglesOf(*timeline, destination, start, end, base, across, down, result);
        }
    }
    TIMELINE_STACK__RESTORE_playhead_secs_for_all_timelines_50210(stackedWindow);
    USER_DATA_TEXT__Remove_Movie_Track_Text_from_ALL_Tracks(destination, kTemporaryMark);
    TIMELINE_STACK__KQ_redraw_all_playheads_50210();
    if (count >= 1) {
        if (proportionWidth == 0 || proportionHeight == 0) {
            proportionWidth = rect.right - rect.left;
            proportionHeight = rect.bottom - rect.top;
        }
        MOVIE_RESIZE__to_proportions(stackedMovie, stacked->source_movie_window(), destination, proportionWidth,
                                     proportionHeight);
        MOVIE_BOX__Halve_if_Wider_than(destination, kWidestBox);
        storeStackedMovie(*stacked);
        TIMELINE_STACK__KQ_redraw_all_playheads_50210();
    }
    g_adding_movies = false;
    return result;
}

SInt32 Splice_Timelines___Add_Instances_from_all_open_Timelines_y701(WindowRef stackedWindow)
{
    std::vector<Time_Line__*> sources;
    For_Each_Timeline([&](Time_Line__& timeline) {
        if (timeline.window_ref() != stackedWindow)
            sources.push_back(&timeline);
    });
    for (Time_Line__* source : sources) {
        TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(source->window_ref(), stackedWindow, 0);
        source->set_append_time_offset(0);
    }
    return 0;
}

void KQZoomOutTimeline(WindowRef timelineWindow)
{
    Time_Line__* timeline = Window_Exists(timelineWindow) ? Class_TiLi(timelineWindow) : nullptr;
    if (!timeline || !timeline->Get_Source_QuickTime_Movie())
        return;
    double start = 0, play = 0, end = 0;
    timeline->Get_Movie_Times(start, play, end);
    end = timeline->Get_Source_Movie_or_Fake_Duration_secs();
    timeline->Set_Movie_Times(start, play, end, 0);
    Update_window(*timeline);
}

SInt32 Stack_timeline_movies_y701()
{
    SInt32 timelines = 0;
    For_Each_Timeline([&](Time_Line__&) { ++timelines; });
    if (timelines < 2) {
        tell(CFSTR("At least two timelines are required for this procedure."));
        return 0;
    }
    Timelines__Check_to_see_if_any_timeline_cursors_are_Close_To_the_end_of_their_Movies__810();
    platform::SavePanelRequest panel;
    panel.title = text(CFSTR("Stacked timeline"), CFSTR("window title"));
    panel.requiredExtension = kPackageExtension;
    panel.accessory = stackingOptions();
    platform::SavePanelAnswer answer;
    const std::string name = text(CFSTR("stacked timeline"), CFSTR("file name")) + "." + kPackageExtension;
    if (KQSaveRunModal(panel, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name)).get(), &answer) != 1)
        return 0;
    const fs::path package = fs::path(answer.path).lexically_normal();
    if (package.filename().empty() || !preparePackageFolder(package))
        return -1;
    const auto choice = [&](int control) {
        return static_cast<SInt32>(answer.accessory.size() > std::size_t(control) ? answer.accessory[control].choice : 0);
    };
    const StackingChoices choices{choice(kStartCut), choice(kEndCut), choice(kMethod), choice(kTimecodeCut)};
    return stackInto(package, choices);
}
