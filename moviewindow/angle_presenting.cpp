#include "angle_presenting.h"

#include "movie/services.h"
#include "core/flags.h"
#include "movie/angles.h"
#include "movie/movie_view.h"
#include "movie/spliced_tracks.h"
#include "angle_zoom.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "movie_display.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/developer_log.h"
#include "platform/media/movie_view.h"

namespace {

constexpr SInt16 kFullAngleVolume = 256;

void noteAnglePresenting(const char* text)
{
    platform::developerLog(platform::LogLevel::Note, "movie/angle_presenting", "%s", text);
}

}  // namespace

SInt32 Create_Single_Video_Track_Movie_by_Clicking_in_one_of_the_splied_tracks__708(WindowRef window, Point moviePoint)
{
    if (g_FULL_SCREEN__MOVIES_ON) {
        noteAnglePresenting("one angle: a presentation is running");
        return 0;
    }
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display || !display->q_Movie_MD || !display->qt_Movie_MD)
        return 0;
    Track clicked = nullptr;
    const SInt32 angle = USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in(moviePoint, display->q_Movie_MD, &clicked);
    if (angle <= 0) {
        noteAnglePresenting("one angle: no angle under the click");
        return -1;
    }
    // The angle's own movie keeps every part of that camera, not only the track clicked.
    QTMovie* alone = KQMovieWithAngle(display->qt_Movie_MD.get(), static_cast<UInt32>(angle));
    if (!alone)
        return -1;
    const Movie movie = alone->quickTimeMovie();
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
        if (Track track = GetMovieIndTrack(movie, index); GetTrackMediaType(track) == SoundMediaType && GetTrackEnabled(track))
            SetTrackVolume(track, kFullAngleVolume);
    SetMovieTimeValue(movie, static_cast<TimeValue>(GetMovieTime(display->q_Movie_MD, nullptr)
                                                    * static_cast<double>(GetMovieTimeScale(movie))
                                                    / std::max<TimeScale>(GetMovieTimeScale(display->q_Movie_MD), 1)));
    FULL_SCREEN__Present_Movie(alone, movie, 0);
    return 0;
}

void registerAnglePresenting()
{
    movieServices().presentAngle = [](NSView* view, const NSEvent* event) {
        NSWindow* host = view ? view->window() : nullptr;
        if (!host)
            return false;
        Create_Single_Video_Track_Movie_by_Clicking_in_one_of_the_splied_tracks__708(
            host->windowRef_(), MOVIE_VIEW__Movie_Point_under(view, event->locationInWindow()));
        return true;
    };
}
