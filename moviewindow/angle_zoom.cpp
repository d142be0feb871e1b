#include "angle_zoom.h"

#include "movie/services.h"
#include "core/event_pump.h"
#include "core/window_types.h"
#include "movie/movie_box.h"
#include "movie/movie_resize.h"
#include "movie/movie_view.h"
#include "movie/movie_control.h"
#include "movie/spliced_tracks.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "movie_display.h"
#include "movie_resizing.h"
#include "movie_window_sizes.h"
#include "moviewindow/source/source_movie_storing.h"
#include "movie/zoom_marks.h"
#include "platform/cf/developer_log.h"
#include "platform/media/movie_view.h"
#include "moviewindow/window_groups.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>

namespace {

bool zooming = false;
constexpr SInt32 kHeldScreenUpdates = 200;
constexpr SInt32 kReleasedScreenUpdates = 1000;
constexpr double kSettleSeconds = 0.1;

void note(const char* text)
{
    platform::developerLog(platform::LogLevel::Note, "movie/angle_zoom", "%s", text);
}

SInt32 widthOf(const Rect& box)
{
    return box.right - box.left;
}

SInt32 heightOf(const Rect& box)
{
    return box.bottom - box.top;
}

// The size step that brings a window's movie back near its size before the zoom: -1 halves when
// the new box is twice as wide (or, with the width unchanged, twice as high) or more, 1 doubles at
// half or less, 0 keeps it.
SInt32 sizeStepAfterZoom(const Rect& before, const Rect& after)
{
    if (widthOf(before) <= 0 || heightOf(before) <= 0)
        return 0;
    const double across = static_cast<double>(widthOf(after)) / widthOf(before);
    const double down = static_cast<double>(heightOf(after)) / heightOf(before);
    const double ratio = across >= 2.0 || across <= 0.5 ? across : down;
    if (ratio >= 2.0)
        return -1;
    if (ratio <= 0.5)
        return 1;
    return 0;
}

// A playing movie goes back by the "Movies" preference's seconds when the view is switched, so
// the analyst sees the moment again from the new view; never before the start.
void stepBackForSwitchedView(Movie movie)
{
    const double seconds = std::max(0.0, Quillmatch_Preferences::double_forPane_withKey(
        CFSTR("Movies"), CFSTR("Timeline_stack_movie_plays_from_previous_chapter_marker_when_view_is_switched")));
    const TimeValue back = static_cast<TimeValue>(std::llround(seconds * GetMovieTimeScale(movie)));
    SetMovieTimeValue(movie, std::max<TimeValue>(0, GetMovieTime(movie, nullptr) - back));
}

// Clears the re-entry flag and gives the screen back when the zoom returns.
struct ZoomGuard {
    ZoomGuard()
    {
        zooming = true;
        Disable_Screen_Updates(kHeldScreenUpdates);
    }
    ~ZoomGuard()
    {
        Enable_Screen_Updates(kReleasedScreenUpdates);
        Enable_Screen_Updates(-1);
        zooming = false;
    }
    ZoomGuard(const ZoomGuard&) = delete;
    ZoomGuard& operator=(const ZoomGuard&) = delete;
};

// The window whose movie zooms: a movie display window (full-screen form for the presentations)
// or a source movie window.
struct ZoomedWindow {
    QTMovie* qtMovie = nullptr;
    Movie_Display_Class__* display = nullptr;
    bool fullScreen = false;
};

bool isPresentation(SInt32 variation)
{
    return variation == MOVIE_DISPLAY_FULL_SCREEN || variation == MOVIE_DISPLAY_FULL_SCREEN_SPLICED ||
           variation == MOVIE_DISPLAY_FULL_SCREEN_OVERLAID || variation == MOVIE_DISPLAY_FULL_SCREEN_ALL_FRAMES;
}

// False (with a diagnostic line) for another kind of window or a movie display window without its object.
bool zoomedWindow(WindowRef window, ZoomedWindow& zoomed)
{
    switch (window ? windowType_F(window) : 0) {
    case MOVIE_DISPLAY_WINDOW:
        zoomed.display = Movie_Display_Object(window);
        if (!zoomed.display) {
            note("zoom: the movie display window has no object");
            return false;
        }
        zoomed.qtMovie = zoomed.display->qt_Movie_MD.get();
        zoomed.fullScreen = isPresentation(zoomed.display->variation);
        return true;
    case SOURCE_MOVIE_WINDOW:
        zoomed.qtMovie = MOVIE_RESIZE__QTMovie_of_Arranged_Window(window);
        return true;
    default:
        note("zoom: not a movie display or source movie window");
        return false;
    }
}

// The layout of the new zoom: a presentation keeps its window and centres the movie in it; another
// window is laid out again and its movie brought back near its size before the zoom.
void layOutZoomedMovie(WindowRef window, const ZoomedWindow& zoomed, Movie movie, const Rect& before)
{
    if (zoomed.fullScreen) {
        MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(zoomed.qtMovie, movie);
        FULL_SCREEN__Position_Movie_in_centre_of_Window_using_Movie_Presentation_Options(window, movie, nullptr);
        return;
    }
    MOVIE_RESIZE__MASTER__Resize_Movie_using_USER_DATA_TEXT_information(zoomed.qtMovie, movie);
    Rect after{};
    GetMovieBox_(movie, &after);
    if (const SInt32 step = sizeStepAfterZoom(before, after); step != 0)
        MOVIE_RESIZE__Double_or_Halve_Movie_Size(window, step, 0);
}

// The ribbon of a movie display window shows the new angles; a source movie window's movie file
// keeps the new layout and the window stays grouped with its timeline.
void showNewZoom(WindowRef window, const ZoomedWindow& zoomed)
{
    if (zoomed.display) {
        zoomed.display->MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v1();
        return;
    }
    MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie(window);
    WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(NSWindow::fromWindowRef(window), 1, 0);
}

}  // namespace

SInt32 MOVIE_RESIZE__Zoom_in_on_track__1108__v2(Movie movie, bool wasPlaying, WindowRef window, SInt32 requested,
                                                bool keepUserData)
{
    if (requested > USER_DATA_TEXT__SPLICED_TRACKS__Get_Maximum_SPLICED_POSITION_ACROSS__804(movie)) {
        note("zoom: no such angle");
        return -1;
    }
    if (zooming)
        return 0;
    const ZoomGuard guard;
    ZoomedWindow zoomed;
    if (!zoomedWindow(window, zoomed))
        return -1;
    const SInt32 zoomedNow = USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(movie);
    const SInt32 target = requested == zoomedNow && requested > 0 ? 0 : requested;
    if (zoomedNow == 0 && target == 0) {
        note("zoom: nothing to zoom out of");
        return -1;
    }
    Rect before{};
    GetMovieBox_(movie, &before);
    if (!keepUserData)
        USER_DATA_TEXT__ZOOM_TRACK__Set_Tracks_with_this_position_as_the_ZOOM_INTO_Track(zoomed.qtMovie, movie, target,
                                                                                        requested);
    layOutZoomedMovie(window, zoomed, movie, before);
    if (wasPlaying) {
        stepBackForSwitchedView(movie);
    } else {
        SetMovieActive(movie, false);
        SetMovieActive(movie, true);
    }
    showNewZoom(window, zoomed);
    if (wasPlaying)
        StartMovie(movie);
    if (keepUserData) {
        core::handleNextEvent(kSettleSeconds);
        SCREEN__MOVIE_RESIZE__SHRINK_movie_until_it_fits_on_best_screen(window);
    }
    return 0;
}

SInt32 MOVIE_RESIZE__Zoom_in_on_track__804(Movie movie, bool wasPlaying, WindowRef window, SInt32 requested,
                                           bool keepUserData)
{
    return MOVIE_RESIZE__Zoom_in_on_track__1108__v2(movie, wasPlaying, window, requested, keepUserData);
}

SInt32 MOVIE_RESIZE__Zoom_in_on_track_double_clicked(WindowRef window, Point moviePoint, bool playedBeforeClick)
{
    const SInt32 type = window ? windowType_F(window) : 0;
    if (type != MOVIE_DISPLAY_WINDOW && type != SOURCE_MOVIE_WINDOW) {
        note("zoom: a double click outside a movie display or source movie window");
        return 0;
    }
    ZoomedWindow zoomed;
    if (!zoomedWindow(window, zoomed))
        return -1;
    if (!zoomed.qtMovie)
        return 0;
    const Movie movie = zoomed.qtMovie->quickTimeMovie();
    const bool playing = playedBeforeClick || GetMovieRate(movie) != 0;
    MOVIE__Stop_All_Movies();
    Track track = nullptr;
    const SInt32 position = USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in__803(moviePoint, movie, &track);
    if (!track) {
        note("zoom: no angle under the click");
        return -1;
    }
    const bool zoomedIn = USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(movie) != 0;
    return MOVIE_RESIZE__Zoom_in_on_track__1108__v2(movie, playing, window, zoomedIn ? 0 : position, false);
}

Point MOVIE_VIEW__Movie_Point_under(NSView* view, NSPoint windowPoint)
{
    const auto* movieView = dynamic_cast<QTMovieView*>(view);
    QTMovie* qtMovie = movieView ? movieView->movie() : nullptr;
    if (!qtMovie)
        return Point{-1, -1};
    Rect natural{};
    GetMovieNaturalBoundsRect(qtMovie->quickTimeMovie(), &natural);
    const NSRect picture = movieView->pictureRect();
    if (picture.size.width <= 0 || picture.size.height <= 0)
        return Point{-1, -1};
    const NSPoint local = view->convertPoint_fromView(windowPoint, nullptr);
    const double x = (local.x - picture.origin.x) / picture.size.width * (natural.right - natural.left);
    const double fromTop = view->isFlipped() ? local.y - picture.origin.y : picture.origin.y + picture.size.height - local.y;
    const double y = fromTop / picture.size.height * (natural.bottom - natural.top);
    return Point{static_cast<SInt16>(std::floor(y)) , static_cast<SInt16>(std::floor(x))};
}

void registerAngleZoom()
{
    movieServices().zoomAngle = [](NSView* view, const NSEvent* event) {
        NSWindow* host = view ? view->window() : nullptr;
        if (!host)
            return false;
        const auto* movieView = dynamic_cast<const QTMovieView__MD_AM_Y*>(view);
        MOVIE_RESIZE__Zoom_in_on_track_double_clicked(host->windowRef_(),
                                                      MOVIE_VIEW__Movie_Point_under(view, event->locationInWindow()),
                                                      movieView && movieView->playedBeforeClick());
        return true;
    };
}
