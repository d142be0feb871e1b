#include "movie/making/movies_from_rows.h"

#include "core/flags.h"
#include "core/window_types.h"
#include "movie/hooks.h"
#include "movie/layer/playing.h"
#include "movie/making/segment_insertion.h"
#include "movie/player/full_screen.h"
#include "movie/player/movie_display.h"
#include "movie/player/movie_control.h"
#include "platform/appkit/window.h"
#include "timeline/instance.h"
#include "timeline/time_line.h"
#include "ui/translation.h"
#include "ui/window_registry.h"
#include "ui/window_titles.h"

#include <unistd.h>

#include <fstream>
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
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    return static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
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
    FULL_SCREEN__Present_Movie(qtMovie, movie, option);
    return 0;
}

namespace {

constexpr double kDeletedInstanceTime = 3.6e7;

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
        InsertMovieSegment_(nullptr, nullptr, source, made, from, length, GetMovieDuration(made), kInsertWholeMovieOrTracks);
        Append_Slow_Motion_Segment(made, static_cast<TimeValue>(from), static_cast<TimeValue>(length));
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
    if (oneRow)
        appendRow(build, row, instance, false);
    else if (mode == kRowMovieSequentialRows)
        for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r)
            appendRow(build, r, 0, true);
    else
        appendInSelectionOrder(build);

    const long kept = movieHooks().preferenceInteger(CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies"));
    Dispose_last_Movie_Display_window_if_there_are_more_than(static_cast<SInt32>(kept) - 1);
    NSWindow* host = nullptr;
    WindowRef ref = nullptr;
    Movie_Display_Class__* display = nullptr;
    if (MOVIE__Create_new_Movie_Display_Class_Window(host, ref, 0) != 0 || !(display = Movie_Display_Object(ref))) {
        DisposeMovie(build.made);
        s_stage3Running = false;
        return 1;
    }
    CFStringRef title = rowMovieTitle(timeline, instance, row, mode);
    Create_Unique_Window_Name(title);
    SetWindowTitleWithCFString(ref, title);
    CFRelease(title);
    display->variation = MOVIE_DISPLAY_INSTANCE_MOVIE;
    display->setMarkerProportions(build.proportions());
    display->QTMOVIE__Attach_Movie_to_Window(nullptr, build.made, 1);
    ShowWindow(ref);
    window = ref;
    movie = display->q_Movie_MD;
    s_stage3Running = false;
    return 0;
}

SInt32 MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(Time_Line__& timeline, SInt32 option, SInt32 forExport, WindowRef& window,
                                            Movie& movie)
{
    window = nullptr;
    movie = nullptr;
    const auto modified = timeline.changed_since_save;
    const SInt32 changed = timeline.instances_changed;
    SInt32 result = 0;
    const bool nothingSelected = timeline.Get_Number_Of_Selected_Instances() == 0;
    if (option == 1 && nothingSelected) {
        MSG_trans(PSTR("There are no instances selected."));
        result = 1;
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
    } else if (option == 4) {
        result = MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, 0, 0, kRowMovieSelectionOrder, 0, window, movie);
    }
    timeline.changed_since_save = modified;
    timeline.instances_changed = changed;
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
    if (!timeline.Get_Source_QuickTime_Movie()) {
        MSG_trans(PSTR("A source movie is not linked to this Timeline window."));
    } else if (instance == 0 && timeline.movie_making_mode != 1 && timeline.movie_making_mode != 2) {
        MSG_trans(PSTR("Create option not implemented."));
    } else if (instance == 0) {
        MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(timeline, timeline.movie_making_mode, 0, window, movie);
    } else {
        MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, instance, row, kRowMovieOneRow, 0, window, movie);
    }
    if (movie && !noAutoPlay && movieHooks().preferenceBool(CFSTR("Movies"), CFSTR("auto_play_movies_created")))
        StartMovie_with_PreRoll(movie);
    if (movie)
        Delete_Zero_duration_Tracks(movie);
    s_stage1Running = false;
    return movie;
}
