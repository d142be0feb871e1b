#include "capture/full_screen_part.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/front_movie_start.h"
#include "movie/playing.h"
#include "movie/movie_display_state.h"
#include "movie/track_geometry.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The path of the file the movie lives in; none for a movie in memory.
std::optional<std::string> moviePath(const QTMovie& movie)
{
    const auto path = static_cast<CFStringRef>(movie.attributeForKey(QTMovieFileNameAttribute));
    if (!path || CFGetTypeID(path) != CFStringGetTypeID() || CFStringGetLength(path) == 0)
        return std::nullopt;
    return CFStringToUTF8(path);
}

bool sameFile(const std::string& one, const std::string& other)
{
    std::error_code failure;
    return fs::equivalent(one, other, failure);
}

// The video tracks of the movie take the size of the part's first video track.
void sizeVideoTracksLike(Movie movie, Movie part)
{
    Track model = Get_Nth_Track_of_Type(part, VideoMediaType, 1);
    if (!model)
        return;
    Fixed width = 0, height = 0;
    GetTrackDimensions(model, &width, &height);
    for (SInt32 n = 1; Track track = Get_Nth_Track_of_Type(movie, VideoMediaType, n); ++n)
        SetTrackDimensions(track, width, height);
}

double secondsIn(QTTime time)
{
    double seconds = 0;
    return QTGetTimeInterval(time, &seconds) ? seconds : 0;
}

// A presentation's copy made after the timeline took the part holds it already: the copy lacks
// the part while it ends before the part's middle.
bool lacksPart(const QTMovie& copy, QTTime at, QTTimeRange range)
{
    return secondsIn(copy.duration()) < secondsIn(at) + secondsIn(range.duration) / 2;
}

// The number of a live window, which no later window takes (a later window may take its memory);
// 0 for none.
NSInteger numberOfLive(WindowRef window)
{
    const NSWindow* live = NSWindow::fromWindowRef(window);
    return live ? live->windowNumber() : 0;
}

}  // namespace

void KQCaptureHDUpdateTheFullScreenMovieWithTheSameMoviePartAddedToTimelineMovie(WindowRef timelineWindow, QTTime at,
                                                                               QTTimeRange range, QTMovie* part)
{
    const NSInteger timelineNumber = numberOfLive(timelineWindow);
    if (!timelineNumber || !part)
        return;
    NSTimer::scheduledTimerWithTimeInterval(kFullScreenPartDelaySeconds, false,
                                            [timelineNumber, at, range, held = CFRef<QTMovie*>::retain(part)](NSTimer*) {
        if (NSWindow* timeline = NSWindow::windowWithWindowNumber(timelineNumber))
            KQCaptureHDUpdateTheFullScreenMovieWithTheSameMoviePartAddedToTimelineMovieOnMainQueue(timeline->windowRef_(), at,
                                                                                                 range, held.get());
    });
}

void KQCaptureHDUpdateTheFullScreenMovieWithTheSameMoviePartAddedToTimelineMovieOnMainQueue(WindowRef timelineWindow, QTTime at,
                                                                                          QTTimeRange range,
                                                                                          QTMovie* part)
{
    NSWindow* fullScreen = KQGetFrontFullScreenMovieWindow();
    if (!fullScreen || !timelineWindow || !Window_Exists(timelineWindow))
        return;
    if (!part) {
        std::fprintf(stderr, "no movie part\n");
        return;
    }
    Time_Line__* timeline = Class_TiLi(timelineWindow);
    Source_Movie_Class__* source = timeline ? timeline->Get_Source_Movie_Class() : nullptr;
    Movie_Display_State* display = windowType_F(fullScreen) == MOVIE_DISPLAY_WINDOW
                                       ? Movie_Display_State_of_Window(fullScreen->windowRef_())
                                       : nullptr;
    if (!source || !source->qt_movie || !display || !display->qt_Movie_MD)
        return;
    // A presentation plays a private copy of the movie it presents: the copy takes the part when
    // the presented movie is the capture's file.
    QTMovie* shown = display->qt_Movie_MD.get();
    if (shown == source->qt_movie.get())
        return;
    QTMovie* presented = display->presented_Movie ? display->presented_Movie.get() : shown;
    const std::optional<std::string> sourceID = moviePath(*source->qt_movie);
    const std::optional<std::string> shownID = moviePath(*presented);
    if (!sourceID)
        std::fprintf(stderr, "no source ID\n");
    if (!shownID)
        std::fprintf(stderr, "no destination ID\n");
    if (!sourceID || !shownID || !sameFile(*sourceID, *shownID))
        return;
    const bool closeToEnd = MOVIE__Is_Movie_Close_To_end(shown->quickTimeMovie(), 0) != 0;
    shown->setEditable(true);
    sizeVideoTracksLike(shown->quickTimeMovie(), part->quickTimeMovie());
    NSTimer::scheduledTimerWithTimeInterval(
        kFullScreenPartDelaySeconds, false,
        [fullScreenNumber = fullScreen->windowNumber(), at, range, closeToEnd, movie = CFRef<QTMovie*>::retain(shown),
         held = CFRef<QTMovie*>::retain(part)](NSTimer*) {
            if (!NSWindow::windowWithWindowNumber(fullScreenNumber) || !lacksPart(*movie, at, range))
                return;
            movie->insertSegmentOfMovie_timeRange_atTime(held.get(), range, movie->duration());
            if (closeToEnd && !MOVIE__Is_Movie_Close_To_end(movie->quickTimeMovie(), 0))
                movie->play();
        });
}
