// A movie of the selected instances while a capture records, cut from the finished movie parts
// that the instances were recorded in, so that the growing movie itself is never read.
#include "moviemaking/making/capture_instance_movie.h"

#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/event_pump.h"
#include "model/capture/capture_parts.h"
#include "model/capture/legacy_capture_state.h"
#include "model/timeline/instance_movie_parts.h"
#include "model/timeline/time_line.h"
#include "movie/movie_control.h"
#include "movie/movie_display_state.h"
#include "moviemaking/export/segment_insertion.h"
#include "moviemaking/making/movies_from_rows.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/screen_updates.h"
#include "ui/translation.h"
#include "ui/windows/window_placement.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr SInt16 kNextCaptureWindowStep = 10;

bool s_running = false;

void letCaptureRun() { core::handlePendingEvents(); }

bool capturingAndPaused() { return g_CAPTURING && g_CAPTURING_and_PAUSED; }

std::optional<std::string> partPathOf(const FSSpec& spec)
{
    FSRef ref{};
    if (spec.name[0] == 0 || FSpMakeFSRef(&spec, &ref) != noErr)
        return std::nullopt;
    return core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(&ref)));
}

enum class PartResult { appended, passedOver, failed };

// Appends the instance's stretch of its movie part when that part is finished (or the recording
// is paused) and its file exists.
PartResult appendFromPart(const Time_Line__& timeline, SInt32 row, SInt32 instance, Movie made)
{
    letCaptureRun();
    double start = 0, end = 0;
    SInt32 part = 0, lastPart = 0;
    FSSpec spec{};
    Get_Instance_INFO_within_MOVIE_PART_during_capture(timeline, instance, row, start, end, part, lastPart, spec);
    if (part == 0 || (part >= g_current_Total_capturing_movie_Parts && !capturingAndPaused()))
        return PartResult::passedOver;
    letCaptureRun();
    const std::optional<std::string> path = partPathOf(spec);
    std::error_code missing;
    if (!path || !std::filesystem::exists(*path, missing))
        return PartResult::passedOver;
    Movie partMovie = nullptr;
    if (NewMovieFromPath(*path, &partMovie) != noErr || !partMovie) {
        MSG_trans(PSTR("Could not open movie file."));
        return PartResult::failed;
    }
    if (GetMovieDuration(made) == 0)
        CopyMovieSettings(partMovie, made);
    letCaptureRun();
    const double scale = GetMovieTimeScale(partMovie);
    const auto from = std::max<SInt64>(static_cast<SInt64>(start * scale), 0);
    const auto length = std::max<SInt64>(static_cast<SInt64>((end - start) * scale), 0);
    std::ignore = InsertMovieSegment_(nullptr, nullptr, partMovie, made, from, length, GetMovieDuration(made), kInsertWholeMovieOrTracks);
    DisposeMovie(partMovie);
    letCaptureRun();
    return PartResult::appended;
}

// Appends every selected visible instance, row by row; false when a part file cannot be opened.
bool appendSelected(const Time_Line__& timeline, Movie made)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            double start = 0, end = 0;
            SInt32 selected = 0, visible = 0;
            if (timeline.Get_Instance_Info(0, row, n, start, end, selected, visible) != 0 || !visible || !selected)
                continue;
            if (appendFromPart(timeline, row, n, made) == PartResult::failed)
                return false;
        }
    return true;
}

// The next place of such a window: 10 points right and down of the last one, when there was one.
void placeWindow(WindowRef window)
{
    Rect& remembered = g_remember_last_DRAGGED_position_of_a_MOVIE_DISPLAY_WINDOW;
    if (remembered.top != 0) {
        remembered = Rect{static_cast<SInt16>(remembered.top + kNextCaptureWindowStep),
                          static_cast<SInt16>(remembered.left + kNextCaptureWindowStep),
                          static_cast<SInt16>(remembered.bottom + kNextCaptureWindowStep),
                          static_cast<SInt16>(remembered.right + kNextCaptureWindowStep)};
        MoveWindow(window, remembered.left, remembered.top, false);
        return;
    }
    remembered = WINDOW__Get_outside_Window_Rect(window);
}

// Shows the movie in a new movie display window "Movie..."; false when none can be made.
bool showMovie(Movie made)
{
    NSWindow* host = nullptr;
    WindowRef ref = nullptr;
    Movie_Display_State* display = nullptr;
    if (MOVIE__Create_new_Movie_Display_Class_Window(host, ref, 0) != 0 || !(display = Movie_Display_State_of_Window(ref)))
        return false;
    std::ignore = SetWindowTitleWithCFString(ref, CFSTR("Movie..."));
    const auto shown = CFRef<QTMovie*>::adopt(new QTMovie(made, std::string()));
    display->QTMOVIE__Attach_Movie_to_Window(shown.get(), made, 0);
    placeWindow(ref);
    SetMovieActive(made, true);
    return true;
}

}  // namespace

SInt32 Create_Movie_From__All_Selected_Instances_During_capture(Time_Line__& timeline)
{
    if (s_running)
        return -99;
    s_running = true;
    Disable_Screen_Updates();
    MOVIE__Stop_All_Movies();
    if (Movie made = NewMovie(0)) {
        SetMovieActive(made, false);
        const bool complete = appendSelected(timeline, made);
        if (!complete || GetMovieDuration(made) == 0 || !showMovie(made))
            DisposeMovie(made);
    }
    s_running = false;
    Enable_Screen_Updates();
    return 0;
}
