#include "blank_movie_display.h"

#include "core/error_log.h"
#include "core/flags.h"
#include "movie/front_movie_start.h"
#include "movie/movie_box.h"
#include "movie/movie_handles.h"
#include "movie/movie_saving.h"
#include "movie/track_geometry.h"
#include "movie/track_queries.h"
#include "movie_display.h"
#include "platform/media/movie_editing.h"
#include "moviewindow/toolbar_speed.h"

namespace {

constexpr double kNormalSpeed = 1.0;

// The empty movie, inactive and with the settings of the source, shown in a new display window.
SInt32 showInNewDisplay(QTMovie* movie, Movie settingsSource, NSWindow** window, WindowRef* windowRef,
                        long variation, signed char flag, CFStringRef overlayText)
{
    SetMovieActive(movie->quickTimeMovie(), false);
    if (settingsSource) {
        CopyMovieSettings(settingsSource, movie->quickTimeMovie());
        Rect box{};
        GetMovieBox_(settingsSource, &box);
        SetMovieBox_(movie->quickTimeMovie(), &box);
    }
    NSWindow* host = nullptr;
    WindowRef made = nullptr;
    if (const SInt32 error = MOVIE__Create_new_Movie_Display_Class_Window(host, made, static_cast<SInt32>(variation)))
        return error;
    if (!made)
        return -1;
    if (window)
        *window = host;
    if (windowRef)
        *windowRef = made;
    Movie_Display_Class__* display = Movie_Display_Object(made);
    if (!display)
        return kBlankMovieDisplayWithoutObject;
    display->strip_Height = 0;
    display->QTMOVIE__Attach_Movie_to_Window(movie, movie->quickTimeMovie(), variation, flag, overlayText);
    display->variation = MOVIE_DISPLAY_INSTANCE_MOVIE;
    return 0;
}

}  // namespace

SInt32 MOVIE_DISPLAY___Create_MOVIE_DISPLAY_CLASS_with_Blank_Movie_ON_DISK__M_1105(
    Movie settingsSource, NSWindow** window, WindowRef* windowRef, FSRef* file, const FSRef* package, CFStringRef name,
    long variation, signed char flag, CFStringRef overlayText)
{
    if (window)
        *window = nullptr;
    if (windowRef)
        *windowRef = nullptr;
    const auto movie = CFRef<QTMovie*>::adopt(
        QTMOVIE__Create_movie_reference_ON_DISK_with_indexed_name_in_PACKAGE_v3__1102(nullptr, file, package, name, nullptr));
    if (!movie) {
        Bug(CFSTR("movie reference not created"));
        return -1;
    }
    return showInNewDisplay(movie.get(), settingsSource, window, windowRef, variation, flag, overlayText);
}

SInt32 MOVIE_DISPLAY___Create_Blank_Movie_Window(Movie settingsSource, WindowRef* windowRef, Movie* movie)
{
    if (windowRef)
        *windowRef = nullptr;
    if (movie)
        *movie = nullptr;
    if (!settingsSource)
        return 0;
    const auto made = CFRef<QTMovie*>::adopt(QTMOVIE__New_Movie(false));
    if (!made)
        return -1;
    const SInt32 result = showInNewDisplay(made.get(), settingsSource, nullptr, windowRef, 0, 0, nullptr);
    if (result == 0 && movie)
        *movie = made->quickTimeMovie();
    return result;
}

SInt32 MOVIE_DISPLAY___Resize_CleanUp_Tracks_Activate_Set_hints(Movie boxSource, WindowRef window)
{
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display || !display->q_Movie_MD)
        return 0;
    Rect box{};
    GetMovieBox_(boxSource, &box);
    Movie movie = display->q_Movie_MD;
    std::ignore = Dispose_Tracks_with_zero_duration(movie);
    Set_All_Video_Track_Tranlations_to_Identity(movie);
    Scale_Vertical_Tracks_by_2_for_small_and_wide_TRACKS(movie);
    Reset_all_video_tracks_to_maximum_natural_bounds(movie);
    display->movie_Width = box.right - box.left;
    display->movie_Height = box.bottom - box.top;
    display->Set_Movie_Rects();
    SetMovieBox_(movie, &box);
    display->Force_Zoom_to_Movie_Size();
    SetMovieActive(movie, true);
    MOVIE__Set_Play_Hints__(movie);
    Set_Movie_Speed_to_Toolbar_speed_Control_Value(movie, kNormalSpeed);
    if (g_PREFERENCE_option_LOOP_ON && display->qt_Movie_MD)
        display->qt_Movie_MD->setLoops(true);
    return 0;
}
