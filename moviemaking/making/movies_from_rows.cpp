#include "movies_from_rows.h"

#include "core/files/file_extensions.h"
#include "core/files/user_data_folders.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/flags.h"
#include "core/event_pump.h"
#include "core/time.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/instance_markers.h"
#include "movie/playing.h"
#include "moviemaking/export/segment_insertion.h"
#include "text_movie.h"
#include "movie/movie_display_state.h"
#include "movie/movie_reference_file.h"
#include "movie/movie_control.h"
#include "movie/remembered_windows.h"
#include "movie/source_movie.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/developer_log.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"
#include "platform/toolbox/memory_figures.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/dialogs/ns_progress_window.h"
#include "ui/port_accessors.h"
#include "ui/preferences/preference_store.h"
#include "ui/translation.h"
#include "ui/windows/window_below_toolbar.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"


#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kMemoryLimitMegabytes = 2500;
constexpr SInt32 kWindowsKeptUnderMemoryLimit = 4;
constexpr SInt32 kMostWindowsClosed = 200;

std::vector<NSWindow*> movieDisplayWindows()
{
    std::vector<NSWindow*> found;
    for (NSWindow* window : NSWindow::orderedWindows())
        if (windowType_F(window) == MOVIE_DISPLAY_WINDOW)
            found.push_back(window);
    return found;
}

// Hidden ones included.
size_t openMovieDisplayWindows()
{
    const std::vector<NSWindow*> all = NSWindow::windows();
    return std::count_if(all.begin(), all.end(), [](NSWindow* window) { return windowType_F(window) == MOVIE_DISPLAY_WINDOW; });
}

// Closes the backmost movie display window; false when there is none or it stays open.
bool closeBackmost()
{
    const std::vector<NSWindow*> windows = movieDisplayWindows();
    if (windows.empty())
        return false;
    NSWindow* backmost = windows.back();
    const NSInteger number = backmost->windowNumber();
    backmost->performClose();
    return NSWindow::windowWithWindowNumber(number) == nullptr;
}

}  // namespace

double KQResidentMemoryMegabytes()
{
    return MEMORY_APP__MB();
}

SInt32 Dispose_last_Movie_Display_window_if_there_are_more_than(SInt32 limit)
{
    limit = std::max<SInt32>(limit, 1);
    for (SInt32 closed = 0; closed < kMostWindowsClosed; ++closed) {
        const auto open = static_cast<SInt32>(movieDisplayWindows().size());
        const bool overMemory = KQResidentMemoryMegabytes() > kMemoryLimitMegabytes && open > kWindowsKeptUnderMemoryLimit;
        if (!overMemory && open <= limit)
            return 0;
        if (!closeBackmost())
            return 1;
    }
    return 1;
}

SInt32 Make_room_for_another_Movie_Display_window()
{
    const long kept = std::max(
        Quillmatch_Preferences::integer_forPane_withKey(CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies")), 1L);
    if (kept > 1)
        return Dispose_last_Movie_Display_window_if_there_are_more_than(static_cast<SInt32>(kept - 1));
    for (SInt32 closed = 0; closed < kMostWindowsClosed && !movieDisplayWindows().empty(); ++closed)
        if (!closeBackmost())
            return 1;
    return movieDisplayWindows().empty() ? 0 : 1;
}

void Close_all_instance_Movies()
{
    for (bool again = true; again;) {
        again = false;
        for (NSWindow* window : NSWindow::orderedWindows()) {
            const SInt32 type = windowType_F(window);
            if (type == MOVIE_DISPLAY_WINDOW || type == INSTANCE_EDIT_POPUP_MOVIE_WINDOW) {
                window->close();
                again = true;
                break;
            }
        }
    }
}

SInt32 Present_Front_Movie(SInt32, SInt32 option)
{
    if (g_FULL_SCREEN__MOVIES_ON)
        return 0;
    MOVIE__Stop_All_Movies();
    NSWindow* window = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef ref = nullptr;
    Movie movie = nullptr;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(window, qtMovie, ref, movie);
    if (!ref || !movie)
        return -1;
    Present_Movie_of_Window(window, ref, qtMovie, movie, option);
    return 0;
}

WindowRef Present_Movie_of_Window(NSWindow* window, WindowRef ref, QTMovie* qtMovie, Movie movie, SInt32 option)
{
    const WindowRef presented = FULL_SCREEN__Present_Movie(qtMovie, movie, option);
    if (Movie_Display_State* display = Movie_Display_State_of_Window(presented)) {
        display->synchronized_Window = ref;
        display->source_Window_Type = windowType_F(ref);
        display->c_source_Window = window;
        // The overlay text shows as in the home window; movies of other windows show theirs.
        const Movie_Display_State* home = Movie_Display_State_of_Window(ref);
        display->overlay_Text_Off = home ? home->overlay_Text_Off : 0;
        Copy_instance_proportion_markers_for_movie_display_movies(ref, presented);
    }
    return presented;
}

Rect g_remember_last_DRAGGED_position_of_a_MOVIE_DISPLAY_WINDOW{};
NS_Progress_Window__* g_progress_cl_create_text_movie = nullptr;
SInt32 g_make_text_movie_just_cancelled = 0;

namespace {

constexpr SInt16 kRightMargin = 8;
constexpr SInt16 kNextWindowStep = 2;


SInt16 titleBarHeight(WindowRef window)
{
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    return static_cast<SInt16>(content.top - WINDOW__Get_outside_Window_Rect(window).top);
}

}  // namespace

void Position_New_Movie_from_Instances(WindowRef window)
{
    Rect& remembered = g_remember_last_DRAGGED_position_of_a_MOVIE_DISPLAY_WINDOW;
    if (remembered.left != 0) {
        if (openMovieDisplayWindows() > 1)
            remembered = Rect{static_cast<SInt16>(remembered.top + kNextWindowStep),
                              static_cast<SInt16>(remembered.left - kNextWindowStep),
                              static_cast<SInt16>(remembered.bottom + kNextWindowStep),
                              static_cast<SInt16>(remembered.right - kNextWindowStep)};
        if (remembered.left != 0) {
            MoveWindow(window, remembered.left, remembered.top, false);
            return;
        }
    }
    const Rect frame = WINDOW__Get_outside_Window_Rect(window);
    const Rect area = Get_Available_Window_Position_Rect_Main_Screen();
    const auto left = static_cast<SInt16>(area.right - (frame.right - frame.left) - kRightMargin);
    const auto top = static_cast<SInt16>(area.top - Get_Screen_Bits_Bounds_Rect_CB().top + titleBarHeight(window) +
                                         TOOLBAR__Get_Height());
    remembered = Rect{top, left, static_cast<SInt16>(top + frame.bottom - frame.top),
                      static_cast<SInt16>(left + frame.right - frame.left)};
    MoveWindow(window, left, top, false);
}

void Set_Movie_Window_Layer_and_control_hilight(WindowRef window)
{
    if (!window)
        return;
    const WindowRef front = FrontNonFloatingWindow();
    ShowWindow(window);
    if (!front || front == window)
        return;
    Move_Window_below_TOOLBAR_If_Necessary(window);
    SendBehind(window, front);
    SelectWindow(front);
}

namespace {

constexpr double kDeletedInstanceTime = 3.6e7;
constexpr double kSlowMotionSpeed = 0.5;   // the speed of the slowed copy appended after a clip
constexpr SInt16 kHeadingMarker = 24;

bool isDeleted(double start, double end) { return start >= kDeletedInstanceTime || end >= kDeletedInstanceTime; }

// Appends instances to a new movie and records, per instance, the instance time up to its end.
struct RowMovieBuild {
    Time_Line__& timeline;
    Movie source;
    Movie made;
    std::vector<double> markers;
    double total = 0;

    void append(SInt32 row, SInt32 instance)
    {
        double start = 0, end = 0;
        SInt32 selected = 0;
        if (timeline.Get_Instance_Info(0, row, instance, start, end, selected) != 0 || isDeleted(start, end))
            return;
        timeline.Get_Instance_Info(1, row, instance, start, end, selected);
        const double scale = GetMovieTimeScale(source);
        const auto from = static_cast<SInt64>(start * scale);
        const auto length = static_cast<SInt64>((end - start) * scale);
        const TimeValue at = GetMovieDuration(made);
        std::ignore = InsertMovieSegment_(nullptr, nullptr, source, made, from, length, at, kInsertWholeMovieOrTracks);
        if (timeline.Settings__GET_state_APPEND_SLOW())
            Append_Slow_Motion_Segment(made, at, static_cast<TimeValue>(length), kSlowMotionSpeed);
        total += end - start;
        markers.push_back(total);
    }

    std::vector<double> proportions() const
    {
        std::vector<double> result = markers;
        for (size_t k = 0; k < result.size() && total > 0; ++k)
            result[k] /= total;
        return result;
    }
};

bool isVisible(const Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32& selected)
{
    double start = 0, end = 0;
    SInt32 visible = 0;
    return timeline.Get_Instance_Info(0, row, instance, start, end, selected, visible) == 0 && visible;
}

void appendRow(RowMovieBuild& build, SInt32 row, SInt32 only, bool selectedOnly)
{
    for (SInt32 n = 1; n <= build.timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
        SInt32 selected = 0;
        if ((only == 0 || n == only) && isVisible(build.timeline, row, n, selected) && (!selectedOnly || selected))
            build.append(row, n);
    }
}

void appendInSelectionOrder(RowMovieBuild& build)
{
    struct Taken {
        SInt32 order, row, instance;
    };
    std::vector<Taken> taken;
    for (SInt32 row = 1; row <= build.timeline.Number_Code_Rows(); ++row)
        for (SInt32 n = 1; n <= build.timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            SInt32 selected = 0;
            if (isVisible(build.timeline, row, n, selected) && selected)
                taken.push_back({build.timeline.Get_instance_struct_Handle(row, n)->selection_order, row, n});
        }
    std::stable_sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) { return a.order < b.order; });
    for (const Taken& t : taken)
        build.append(t.row, t.instance);
}

bool coversSourceMovie(const Time_Line__& timeline, Movie source, SInt32 row, SInt32 instance, bool selectedOnly)
{
    double start = 0, end = 0;
    SInt32 selected = 0;
    if (timeline.Get_Instance_Info(0, row, instance, start, end, selected) != 0 || (selectedOnly && !selected))
        return false;
    const double duration = double(GetMovieDuration(source)) / GetMovieTimeScale(source);
    return start < kDeletedInstanceTime && start + 0.04 <= duration && end < kDeletedInstanceTime && end - 0.04 >= 0;
}

bool anySelectedCovers(const Time_Line__& timeline, Movie source)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n)
            if (coversSourceMovie(timeline, source, row, n, true))
                return true;
    return false;
}

CFStringRef rowMovieTitle(const Time_Line__& timeline, SInt32 instance, SInt32 row, SInt32 mode)
{
    switch (mode) {
    case kRowMovieSelected: return CFStringCreateWithUTF8("all selected instances");
    case kRowMovieForExport: return CFStringCreateWithUTF8("movie for export");
    case kRowMovieSequentialRows: return CFStringCreateWithUTF8("sequential selected rows");
    case kRowMovieWithText: return CFStringCreateWithUTF8("selected instances + text");
    case kRowMovieSelectionOrder: return CFStringCreateWithUTF8("selection order");
    default: break;
    }
    char name[256] = {};
    timeline.Get_Row_Name_cStr_DEP(row, name);
    const std::string suffix = instance > 0 ? " #" + std::to_string(instance) : " ALL";
    return CFStringCreateWithUTF8(std::string(name) + suffix);
}

bool s_stage1Running = false;
bool s_stage3Running = false;

}  // namespace

namespace {

namespace fs = std::filesystem;

constexpr int kPrivateFolderMode = 0700;
constexpr int kPrivateFileMode = 0600;

// Creates the first free "Instance part n" in the folder, empty and only for this user, so that no
// file of another is ever replaced; empty when none can be made.
std::string reserveInstancePart(const fs::path& folder)
{
    for (int n = 1; n < 100000; ++n) {
        const fs::path candidate = folder / ("Instance part " + std::to_string(n));
        if (platform::createNewFile(candidate.string(), kPrivateFileMode))
            return candidate.string();
        if (errno != EEXIST)
            return {};
    }
    return {};
}

FSSpec specOf(const std::string& path)
{
    FSSpec spec{};
    FSRef ref{};
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    if (FILE__Copy_NSString_to_FSRef(text.get(), &ref) == 0)
        std::ignore = FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr);
    return spec;
}

double slowMotionFactor(const Time_Line__& timeline)
{
    return timeline.Settings__GET_state_APPEND_SLOW() ? 1 + 1 / kSlowMotionSpeed : 1;
}

std::vector<TextMovieLabel> stillLabels(const instance_STRUCT& instance)
{
    std::vector<TextMovieLabel> labels;
    for (const auto& label : instance.labels) {
        if (!label || !label->visible)
            continue;
        const CFStringRef name = timeline::labelName(*label);
        labels.push_back({name ? CFStringToUTF8(name) : std::string(), label->special_marker == kHeadingMarker});
    }
    return labels;
}

// Shows the percentage in the progress window, lets its events through and tells whether to go on.
bool textMovieProgress(double percent)
{
    if (!g_progress_cl_create_text_movie)
        return true;
    g_progress_cl_create_text_movie->Set_Progress_Indicator_value(percent / 100);
    core::handlePendingEvents();
    return g_progress_cl_create_text_movie && !g_progress_cl_create_text_movie->controller()->has_cancel_button_been_clicked();
}

void closeProgressWindow()
{
    delete g_progress_cl_create_text_movie;
    g_progress_cl_create_text_movie = nullptr;
}

void openProgressWindow()
{
    closeProgressWindow();
    g_progress_cl_create_text_movie = new NS_Progress_Window__;
    if (NSWindow* window = g_progress_cl_create_text_movie->window()) {
        const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
            nullptr, nullptr, CFSTR("%@ ..."), KQTranslate(CFSTR("Create movie"), CFSTR("progress window title"))));
        window->setTitle(title.get());
        g_progress_cl_create_text_movie->controller()->setCancellable(true);
        window->makeKeyAndOrderFront();
    }
}

}  // namespace

std::string Timeline_Source_Movie_Path(const Time_Line__& timeline)
{
    const Source_Movie* source = Source_Movie_of_Window(timeline.source_movie_window());
    const CFTypeRef opened = source && source->qt_movie ? source->qt_movie->attributeForKey(QTMovieFileNameAttribute) : nullptr;
    if (opened && CFGetTypeID(opened) == CFStringGetTypeID())
        if (auto path = core::files::utf8Path(static_cast<CFStringRef>(opened)))
            return *path;
    FSRef file{};
    if (timeline.linked_movie_path() && FILE__Get_FSRef_from_CFURLString(timeline.linked_movie_path().get(), &file) == 0)
        if (auto path = core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(&file))))
            return *path;
    return {};
}

SInt32 Copy_UNIQUE_ID_from_instance_and_TL_WPtr_to_Movie(Time_Line__& timeline, SInt32 instance, SInt32 row,
                                                         WindowRef window)
{
    Movie_Display_State* display = Movie_Display_State_of_Window(window);
    if (!display)
        return 0;
    timeline.Get_Instance_Unique_ID(row, instance, display->source_Instance_Unique_ID);
    std::memcpy(display->source_Timeline_Unique_ID, timeline.unique_ID(), timeline.unique_ID()[0] + 1u);
    return 0;
}

double Get_Total_instance_time_to_end_of_instance(const Time_Line__& timeline, SInt32 row, SInt32 n)
{
    double total = 0;
    SInt32 counted = 0;
    for (SInt32 i = 1; counted < n && i <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++i) {
        SInt32 selected = 0;
        double start = 0, end = 0;
        if (!isVisible(timeline, row, i, selected) || timeline.Get_Instance_Info(0, row, i, start, end, selected) != 0)
            continue;
        total += end - start;
        ++counted;
    }
    return total;
}

SInt32 Exchange_Movie_from_memory_onto_disk_as_references_into_Timeline_source_Folder(Time_Line__& timeline,
                                                                                       Movie& movie, std::string& path)
{
    path.clear();
    const std::string source = Timeline_Source_Movie_Path(timeline);
    if (source.empty())
        return -1;
    const fs::path folder = fs::path(source).parent_path() / "Instance F";
    std::string file;
    if (platform::createNewFolder(folder.string(), kPrivateFolderMode) || errno == EEXIST)
        file = reserveInstancePart(folder);
    const FSSpec spec = file.empty() ? FSSpec{} : specOf(file);
    if (file.empty() || Save_Movie_as_References(movie, &spec, g_APP_CREATOR, 0) != 0) {
        std::error_code ignored;
        if (!file.empty())
            std::filesystem::remove(file, ignored);
        platform::logSaveFailure(file.empty() ? folder.string() : file, "the temporary movie could not be written");
        MSG_trans(PSTR("Could not save temporary movie."));
        return 1;
    }
    Movie opened = nullptr;
    if (NewMovieFromPath(file, &opened) != noErr || !opened) {
        MSG_trans(PSTR("Could not make movie."));
        return 1;
    }
    DisposeMovie(movie);
    movie = opened;
    path = file;
    return 0;
}

OSErr Make_Text_Movie_From_Instances(Time_Line__& timeline, Movie made, WindowRef window, SInt32 row)
{
    const Movie source = timeline.Get_Source_QuickTime_Movie();
    if (!source || timeline.Get_Number_of_VISIBLE_Instances_In_row(row) == 0)
        return -1;
    const std::string sourcePath = Timeline_Source_Movie_Path(timeline);
    TextMovieRequest request;
    request.madeMovie = made;
    GetMovieBox(source, &request.sourceBox);
    request.sourceBox = Rect{0, 0, static_cast<SInt16>(request.sourceBox.bottom - request.sourceBox.top),
                             static_cast<SInt16>(request.sourceBox.right - request.sourceBox.left)};
    request.sourceFolder = fs::path(sourcePath).parent_path().string();
    request.sourceTitle = fs::path(sourcePath).filename().string();
    request.userDataFolder = QUILLMATCH__User_Data_Folder_Path();
    request.stillSeconds = Quillmatch_Preferences::double_forPane_withKey(CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances"));
    request.progress = textMovieProgress;
    const double factor = slowMotionFactor(timeline);
    SInt32 visible = 0;
    for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++i) {
        SInt32 selected = 0;
        if (!isVisible(timeline, row, i, selected))
            continue;
        const instance_STRUCT& record = *timeline.Get_instance_struct_Handle(row, i);
        const double start = Get_Total_instance_time_to_end_of_instance(timeline, row, visible++) * factor;
        request.instances.push_back({start, start + (record.end_time - record.start_time) * factor, stillLabels(record)});
    }
    TextMovieResult result;
    const OSErr error = Make_Text_Movie_From_Instances(request, &result);
    if (result.cancelled)
        g_make_text_movie_just_cancelled = 1;
    Movie_Display_State* display = Movie_Display_State_of_Window(window);
    if (error != noErr || !display)
        return error;
    if (!result.path.empty()) {
        display->temp_Movie_FSSpec = specOf(result.path);
        display->temp_Movie_File_Exists = 1;
    }
    if (!result.cancelled)
        display->setMarkerProportions(result.stripMarkers);
    return noErr;
}

SInt32 MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(Time_Line__& timeline, SInt32 instance, SInt32 row, SInt32 mode,
                                                  SInt32, WindowRef& window, Movie& movie)
{
    window = nullptr;
    movie = nullptr;
    const Movie source = timeline.Get_Source_QuickTime_Movie();
    if (!source)
        return -1;
    const bool covered = instance > 0 && row > 0 ? coversSourceMovie(timeline, source, row, instance, false)
                                                 : anySelectedCovers(timeline, source);
    if (!covered)
        return 1;
    if (s_stage3Running)
        return 0;
    const bool oneRow = mode == kRowMovieOneRow || mode == kRowMovieSelected || mode == kRowMovieForExport;
    if (oneRow && timeline.Get_Number_of_VISIBLE_Instances_In_row(row) == 0) {
        MSG_trans(PSTR("There are no instances in this row."));
        return 1;
    }
    s_stage3Running = true;
    RowMovieBuild build{timeline, source, NewMovie(0)};
    SetMovieActive(build.made, false);
    CopyMovieSettings(source, build.made);
    std::string onDisk;
    const bool exchanged = mode != kRowMovieForExport && mode != kRowMovieWithText && timeline.Are_CHAPTERS_ON();
    if (exchanged &&
        Exchange_Movie_from_memory_onto_disk_as_references_into_Timeline_source_Folder(timeline, build.made, onDisk) != 0) {
        DisposeMovie(build.made);
        MSG_trans(PSTR("No Movie."));
        s_stage3Running = false;
        return 1;
    }
    if (oneRow || mode == kRowMovieWithText)
        appendRow(build, row, instance, false);
    else if (mode == kRowMovieSequentialRows)
        for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r)
            appendRow(build, r, 0, true);
    else
        appendInSelectionOrder(build);

    Make_room_for_another_Movie_Display_window();
    NSWindow* host = nullptr;
    WindowRef ref = nullptr;
    Movie_Display_State* display = nullptr;
    if (MOVIE__Create_new_Movie_Display_Class_Window(host, ref, 0) != 0 || !(display = Movie_Display_State_of_Window(ref))) {
        DisposeMovie(build.made);
        s_stage3Running = false;
        return 1;
    }
    CFStringRef title = rowMovieTitle(timeline, instance, row, mode);
    Create_Unique_Window_Name(title);
    std::ignore = SetWindowTitleWithCFString(ref, title);
    CFRelease(title);
    display->variation = MOVIE_DISPLAY_INSTANCE_MOVIE;
    display->setMarkerProportions(mode == kRowMovieWithText ? std::vector<double>{} : build.proportions());
    if (!onDisk.empty())
        display->movie_FSSpec = specOf(onDisk);
    Adjust_Movie_Box_to_remembered_Height(build.made);
    const auto shown = CFRef<QTMovie*>::adopt(new QTMovie(build.made, onDisk));
    display->QTMOVIE__Attach_Movie_to_Window(shown.get(), build.made, 1);
    if (!Move_Window_to_remembered_Position(ref))
        Position_New_Movie_from_Instances(ref);
    if (mode != kRowMovieWithText)
        Set_Movie_Window_Layer_and_control_hilight(ref);
    SetMovieActive(display->q_Movie_MD, true);
    if (mode != kRowMovieForExport && mode != kRowMovieWithText)
        display->drawCustomMovieControllerWithChapterMarkersAndThumb();
    window = ref;
    movie = display->q_Movie_MD;
    s_stage3Running = false;
    return 0;
}

namespace {

// Option 3: the selected instances with their row names, a still with their text before each clip.
SInt32 makeMovieWithText(Time_Line__& timeline, WindowRef& window, Movie& movie)
{
    const SInt32 temporary = timeline.Add_Row();
    if (temporary == 0)
        return -1;
    timeline.Add_All_SELECTED_Instances_To_Row_PLUS_CATEGORY_names_in_instances(temporary);
    openProgressWindow();
    g_make_text_movie_just_cancelled = 0;
    SInt32 result = MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, 0, temporary, kRowMovieWithText, 3, window, movie);
    Movie_Display_State* display = result == 0 ? Movie_Display_State_of_Window(window) : nullptr;
    if (result == 0 && !display)
        result = -2;
    if (result != 0) {
        timeline.Dispose_Row(temporary);
        return result < 0 ? result : -1;
    }
    std::ignore = Make_Text_Movie_From_Instances(timeline, movie, window, temporary);
    display->drawCustomMovieControllerWithChapterMarkersAndThumb();
    timeline.Dispose_Row(temporary);
    closeProgressWindow();
    if (g_make_text_movie_just_cancelled) {
        SendBehind(window, nullptr);
        return 0;
    }
    SetMovieTimeValue(movie, 0);
    Set_Movie_Window_Layer_and_control_hilight(window);
    if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("auto_play_movies_created")))
        StartMovie_with_PreRoll(movie);
    return 0;
}

}  // namespace

SInt32 MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(Time_Line__& timeline, SInt32 option, SInt32 forExport, WindowRef& window,
                                            Movie& movie)
{
    window = nullptr;
    movie = nullptr;
    const auto modified = timeline.changed_since_save();
    const SInt32 changed = timeline.instances_changed();
    SInt32 result = 0;
    const bool nothingSelected = timeline.Get_Number_Of_Selected_Instances() == 0;
    if ((option == 1 || option == 3) && nothingSelected) {
        MSG_trans(PSTR("There are no instances selected."));
        result = option == 1 ? 1 : -1;
    } else if (option == 1) {
        const SInt32 before = timeline.Number_Code_Rows();
        timeline.Copy_All_Selected_instances_to_new_Row();
        const SInt32 temporary = timeline.Number_Code_Rows();
        result = MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, 0, temporary,
                                                            forExport == 1 ? kRowMovieForExport : kRowMovieSelected, 0,
                                                            window, movie);
        if (temporary > before)
            timeline.Dispose_Row(temporary);
    } else if (option == 2 && nothingSelected) {
        MSG_trans(PSTR("Select some instances first."));
        result = 1;
    } else if (option == 2) {
        result = MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, 0, 0, kRowMovieSequentialRows, 0, window, movie);
    } else if (option == 3) {
        result = makeMovieWithText(timeline, window, movie);
    } else if (option == 4) {
        result = MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, 0, 0, kRowMovieSelectionOrder, 0, window, movie);
    }
    timeline.set_changed_since_save(modified);
    timeline.set_instances_changed(changed);
    return result;
}

Movie MAKE_MOVIE_from_TL_row_Instances_STAGE_1(Time_Line__& timeline, SInt32 instance, SInt32 row, SInt32 noAutoPlay)
{
    if (s_stage1Running)
        return nullptr;
    s_stage1Running = true;
    MOVIE__Stop_All_Movies();
    WindowRef window = nullptr;
    Movie movie = nullptr;
    const SInt32 option = timeline.movie_making_mode();
    if (!timeline.Get_Source_QuickTime_Movie()) {
        MSG_trans(PSTR("A source movie is not linked to this Timeline window."));
    } else if (instance == 0 && (option < 1 || option > 3)) {
        MSG_trans(PSTR("Create option not implemented."));
    } else if (instance == 0) {
        if (MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(timeline, option, 0, window, movie) != 0)
            closeProgressWindow();
    } else {
        MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, instance, row, kRowMovieOneRow, 0, window, movie);
        timeline.stamp_unique_ID_if_unset();
        if (window) {
            timeline.Set_Instance_Unique_ID_if_0(row, instance);
            Copy_UNIQUE_ID_from_instance_and_TL_WPtr_to_Movie(timeline, instance, row, window);
        }
    }
    if (g_make_text_movie_just_cancelled) {
        if (NSWindow* host = window ? NSWindow::fromWindowRef(window) : nullptr)
            host->close();
        window = nullptr;
        movie = nullptr;
        g_make_text_movie_just_cancelled = 0;
    } else if (movie && !noAutoPlay && !(instance == 0 && option == 3) &&
               Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("auto_play_movies_created"))) {
        StartMovie_with_PreRoll(movie);
    }
    if (movie)
        Delete_Zero_duration_Tracks(movie);
    s_stage1Running = false;
    return movie;
}
