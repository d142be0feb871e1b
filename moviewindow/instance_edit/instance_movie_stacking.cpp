#include "instance_movie_stacking.h"

#include "core/text/translation.h"
#include "core/window_calls.h"
#include "moviemaking/export/segment_insertion.h"
#include "movie/movie_box.h"
#include "movie/movie_resize.h"
#include "movie/spliced_tracks.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/movie_resizing.h"
#include "platform/media/qttime.h"
#include "ui/dialogs/messages.h"

#include <algorithm>
#include <vector>

namespace {

constexpr SInt16 kWidestBox = 1000;

// A movie to stack: its window's movie and the stretch that enters the stack.
struct StackSource {
    Movie movie = nullptr;
    CFRef<QTMovie*> qtMovie;
    TimeValue start = 0;
};

bool isOrdinaryMovieWindow(const Movie_Display_Class__* display)
{
    return display && display->q_Movie_MD
           && (display->variation == MOVIE_DISPLAY_FROM_FILE || display->variation == MOVIE_DISPLAY_INSTANCE_MOVIE);
}

// The movies of the ordinary movie display windows, front to back, stopped; each starts at its
// current time (0 when it stands at its end). remaining = the shortest stretch left, in seconds.
std::vector<StackSource> stackSources(double& remaining)
{
    std::vector<StackSource> sources;
    remaining = 0;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        const Movie_Display_Class__* display = Movie_Display_Object(window);
        if (!isOrdinaryMovieWindow(display))
            continue;
        const Movie movie = display->q_Movie_MD;
        StopMovie(movie);
        MoviesTask(movie, 0);
        const TimeValue duration = GetMovieDuration(movie);
        TimeValue now = GetMovieTime(movie, nullptr);
        if (now >= duration)
            now = 0;
        const TimeScale scale = GetMovieTimeScale(movie);
        const double left = scale > 0 ? static_cast<double>(duration - now) / scale : 0;
        remaining = sources.empty() ? left : std::min(remaining, left);
        sources.push_back({movie, CFRef<QTMovie*>::retain(display->qt_Movie_MD.get()), now});
    }
    return sources;
}

SInt32 stackedVideoTrackCount(Movie movie)
{
    SInt32 count = 0;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        const OSType type = GetTrackMediaType(GetMovieIndTrack(movie, index));
        count += type == VideoMediaType || type == MPEGMediaType;
    }
    return count;
}

// Copies the video of the source at its stretch as the angles after the destination's, then its sound.
void addAngles(const StackSource& source, QTMovie* stacked, double seconds, SInt32 position, long across, long down)
{
    const Movie destination = stacked->quickTimeMovie();
    const TimeValue end = source.start + static_cast<TimeValue>(seconds * GetMovieTimeScale(source.movie));
    const SInt32 tracksBefore = stackedVideoTrackCount(destination);
    SInt32 created = 0;
    Track last = nullptr;
    MOVIE_TRACKS__Copy__All_Tracks_Type_from_Movie_A_to_Movie_B___v1(
        source.movie, destination, VideoMediaType, source.start, end, 0, Rect{}, &last, 1, position,
        static_cast<SInt32>(across), static_cast<SInt32>(down), &created, MOVIE_TRACKS__ALL_POSITIONS_ONE_NUMBER);
    if (source.qtMovie)
        USER_DATA_TEXT__ReadjustTrackPositionToReflectPositionInOriginalMovie(stacked, source.qtMovie.get(), tracksBefore);
    MOVIE_TRACKS__Copy__All_Tracks_Type_from_Movie_A_to_Movie_B___v1(
        source.movie, destination, SoundMediaType, source.start, end, 0, Rect{}, &last, 0, position,
        static_cast<SInt32>(across), static_cast<SInt32>(down), &created, MOVIE_TRACKS__ALL_POSITIONS_ONE_NUMBER);
}

}  // namespace

SInt32 Stack_Instance_Movies__707()
{
    double remaining = 0;
    const std::vector<StackSource> sources = stackSources(remaining);
    if (sources.empty()) {
        Msg(KQTranslate(CFSTR("Please open an instance movie."), CFSTR("message")));
        return 0;
    }
    Rect rect{};
    GetMovieBox_(sources.front().movie, &rect);
    double proportionWidth = 0, proportionHeight = 0;
    USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(sources.front().movie, &proportionWidth, &proportionHeight);

    long across = 0, down = 0;
    Get_Vertical_Frames_given_total_number_of_movies(static_cast<long>(sources.size()), across, down);
    const auto stacked = CFRef<QTMovie*>::adopt(new QTMovie(NewMovie(0), ""));
    for (std::size_t k = 0; k < sources.size(); ++k)
        addAngles(sources[k], stacked.get(), remaining, static_cast<SInt32>(k + 1), across, down);
    TRACK_ARRANGEMENT__SetSuitableHorizontalAndVerticalMaximumTrackPositionsGiveTotalNumberOfTracks(stacked.get());
    USER_DATA_TEXT__ChangeSplicedPositions(stacked.get(), 0, 1);

    NSWindow* host = nullptr;
    WindowRef window = nullptr;
    if (MOVIE__Create_new_Movie_Display_Class_Window(host, window, 0) != 0)
        return 1;
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display)
        return 1;
    const Movie movie = stacked.get()->quickTimeMovie();
    WINDOW__Set_Window_Title(host, window, KQTranslate(CFSTR("Stacked movies"), CFSTR("window title")));
    SetMovieBox_(movie, &rect);
    display->QTMOVIE__Attach_Movie_to_Window(stacked.get(), movie, 0, 1, nullptr);
    if (sources.size() > 1)
        display->variation = MOVIE_DISPLAY_SPLICED;
    if (proportionWidth == 0 || proportionHeight == 0) {
        proportionWidth = rect.right - rect.left;
        proportionHeight = rect.bottom - rect.top;
    }
    MOVIE_RESIZE__to_proportions(stacked.get(), window, movie, proportionWidth, proportionHeight);
    MOVIE_BOX__Halve_if_Wider_than(movie, kWidestBox);
    MOVIE_RESIZE__to_proportions(stacked.get(), window, movie, proportionWidth, proportionHeight);
    stacked.get()->setSelection(QTMakeTimeRange(QTMakeTime(0, GetMovieTimeScale(movie)), stacked.get()->duration()));
    return 0;
}
