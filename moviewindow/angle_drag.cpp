#include "angle_drag.h"

#include "movie/services.h"
#include "core/text/translation.h"
#include "movie/movie_resize.h"
#include "movie/movie_view.h"
#include "movie/spliced_tracks.h"
#include "angle_zoom.h"
#include "movie_resizing.h"
#include "movie_window_sizes.h"
#include "moviewindow/source/source_movie_storing.h"
#include "movie/zoom_marks.h"
#include "platform/appkit/event_pump.h"
#include "platform/cf/developer_log.h"
#include "platform/media/movie_view.h"
#include "platform/toolbox/events.h"
#include "ui/dialogs/messages.h"

#include <cmath>

namespace {

constexpr double kReleaseWait = 0.05;

// The movie units per screen pixel of the view's picture, across and down.
std::pair<double, double> movieUnitsPerPixel(NSView* view)
{
    const auto* movieView = dynamic_cast<QTMovieView*>(view);
    QTMovie* qtMovie = movieView ? movieView->movie() : nullptr;
    const NSRect picture = movieView ? movieView->pictureRect() : NSRect{};
    if (!qtMovie || picture.size.width <= 0 || picture.size.height <= 0)
        return {1, 1};
    Rect natural{};
    GetMovieNaturalBoundsRect(qtMovie->quickTimeMovie(), &natural);
    return {(natural.right - natural.left) / picture.size.width, (natural.bottom - natural.top) / picture.size.height};
}

// Waits for the mouse button to come up; the global point of the release, or of the mouse now.
Point releasePoint()
{
    for (;;) {
        if (platform::eventPump().takeInputEvent(kReleaseWait)) {
            const EventRef event = GetCurrentEvent();
            if (event && event->eventClass == kEventClassMouse && event->eventKind == kEventMouseUp)
                return event->where;
        } else if (platform::eventPump().mouseButtons() == 0) {
            Point now{};
            GetGlobalMouse(&now);
            return now;
        }
    }
}

}  // namespace

SInt32 Drag_Tracks_Around_in_Source_Movie__(WindowRef window, Point from, Point to)
{
    QTMovie* qtMovie = MOVIE_RESIZE__QTMovie_of_Arranged_Window(window);
    if (!qtMovie)
        return 0;
    const Movie movie = qtMovie->quickTimeMovie();
    if (USER_DATA_TEXT__ZOOM_TRACK__DoesMovieContainAZommedInOnTrack(qtMovie)) {
        USER_DATA_TEXT__ZOOM_TRACK__IfAllTracksAreInAZoomedInStateThenSetZoomsToZero(qtMovie);
        if (USER_DATA_TEXT__ZOOM_TRACK__DoesMovieContainAZommedInOnTrack(qtMovie)) {
            Msg(KQTranslate(CFSTR("Please show all video tracks before repositioning a track."), CFSTR("message")));
            return 0;
        }
    }
    Track track = nullptr;
    const SInt32 start = USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in(from, movie, &track);
    if (start == 0) {
        platform::developerLog(platform::LogLevel::Note, "movie/angle_drag", "no angle under the click");
        return -1;
    }
    const SInt32 target = USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in(to, movie, &track);
    if (target != 0)
        MOVIE_RESIZE__USER_DATA_TEXT__Move_User_Track_SPLICED_Positions__y701(movie, start, target);
    MOVIE_RESIZE__MASTER__Resize_Movie_using_USER_DATA_TEXT_information(qtMovie, movie);
    MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie(window);
    return 0;
}

void registerAngleDrag()
{
    movieServices().moveTracksAround = [](NSView* view, const NSEvent* event) {
        NSWindow* host = view ? view->window() : nullptr;
        if (!host || !MOVIE_RESIZE__QTMovie_of_Arranged_Window(host->windowRef_()))
            return false;
        const Point from = MOVIE_VIEW__Movie_Point_under(view, event->locationInWindow());
        Point pressed{};
        const EventRef current = GetCurrentEvent();
        if (current && current->eventClass == kEventClassMouse)
            pressed = current->where;
        else
            GetGlobalMouse(&pressed);
        const Point released = releasePoint();
        const auto [across, down] = movieUnitsPerPixel(view);
        const Point to{static_cast<SInt16>(from.v + std::lround((released.v - pressed.v) * down)),
                       static_cast<SInt16>(from.h + std::lround((released.h - pressed.h) * across))};
        Drag_Tracks_Around_in_Source_Movie__(host->windowRef_(), from, to);
        return true;
    };
}
