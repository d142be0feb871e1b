#include "moviewindow/instance_edit/instance_movie_utilities.h"

#include "core/cocoa_support.h"
#include "core/window_types.h"
#include "moviemaking/export/segment_insertion.h"
#include "movie/movie_box.h"
#include "moviewindow/movie_display.h"
#include "platform/media/movie_editing.h"
#include "core/logging.h"
#include "ui/windows/window_registry.h"

namespace {

// The display object of a movie display window; null after reporting what was missing.
Movie_Display_Class__* displayOf(WindowRef window, const char* windowExpected, const char* typeExpected)
{
    if (!window) {
        core::cocoa::assertionFailed(windowExpected);
        return nullptr;
    }
    if (windowType_BASE(window) != MOVIE_DISPLAY_WINDOW) {
        core::cocoa::assertionFailed(typeExpected);
        return nullptr;
    }
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display)
        XBLogError("failed to get Movie_Display_Class__* from WindowRef");
    return display;
}

}  // namespace

void q_MOVIE_append_instance_movie_to_movie(Movie movie, WindowRef instanceMovieToAppend)
{
    if (!movie) {
        core::cocoa::assertionFailed("movie != NULL");
        return;
    }
    Movie_Display_Class__* display = displayOf(instanceMovieToAppend, "instanceMovieToAppend != NULL",
                                               "windowType_BASE(instanceMovieToAppend) == MOVIE_DISPLAY_WINDOW");
    if (!display || !display->q_Movie_MD)
        return;
    Movie appended = display->q_Movie_MD;
    CopyMovieSettings(appended, movie);
    const TimeValue length = GetMovieDuration(appended);
    if (length <= 0) {
        XBLogWarning("found movie with duration of %i", static_cast<int>(length));
        return;
    }
    if (InsertMovieSegment_(nullptr, nullptr, appended, movie, 0, length, GetMovieDuration(movie), kInsertWholeMovieOrTracks) != noErr)
        XBLogError("InsertMovieSegment_ failed");
}

Rect q_MOVIE_get_movie_box_for_instance_movie(WindowRef instanceMovieWindow)
{
    Rect box{};
    Movie_Display_Class__* display = displayOf(instanceMovieWindow, "instanceMovieWindow != NULL",
                                               "windowType_BASE(instanceMovieWindow) == MOVIE_DISPLAY_WINDOW");
    if (display && display->q_Movie_MD)
        GetMovieBox_(display->q_Movie_MD, &box);
    return box;
}
