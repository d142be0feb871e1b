// The main tracks of a QTMovie and the frame measures of its video.
#include "movie/qtmovie_tracks.h"

#include "movie/player/movie_control.h"

#include "platform/cf/developer_log.h"

#include <cmath>

namespace {

Movie movieOf(QTMovie* movie)
{
    return movie ? movie->quickTimeMovie() : nullptr;
}

Track firstTrackOf(Movie movie, OSType mediaType)
{
    for (long i = 1; movie && i <= GetMovieTrackCount(movie); ++i)
        if (GetTrackMediaType(GetMovieIndTrack(movie, i)) == mediaType)
            return GetMovieIndTrack(movie, i);
    return nullptr;
}

// The samples and the duration in seconds of the track's media; false when it has neither.
bool mediaMeasures(Track track, TrackMediaDescription& description)
{
    return track && GetTrackMediaDescription(track, &description) == noErr && description.sampleCount > 0
        && description.duration > 0 && description.durationScale > 0;
}

}  // namespace

Track q_main_track(QTMovie* movie, OSType mediaType)
{
    Movie quickTime = movieOf(movie);
    Track best = nullptr;
    TimeValue bestEnd = 0;
    for (long i = 1; quickTime && i <= GetMovieTrackCount(quickTime); ++i) {
        Track track = GetMovieIndTrack(quickTime, i);
        if (GetTrackMediaType(track) != mediaType)
            continue;
        const TimeValue end = GetTrackDuration(track);
        if (bestEnd <= end) {
            best = track;
            bestEnd = end;
        }
    }
    return best;
}

Track q_video_track(QTMovie* movie)
{
    return q_main_track(movie, VideoMediaType);
}

Track q_audio_track(QTMovie* movie)
{
    return q_main_track(movie, SoundMediaType);
}

double q_frame_rate(QTMovie* movie)
{
    TrackMediaDescription description;
    if (!mediaMeasures(q_video_track(movie), description)) {
        platform::developerLog(platform::LogLevel::Note, "movie/qtmovie_tracks", "q_frame_rate: Invalid track");
        return 0;
    }
    return double(description.sampleCount) * double(description.durationScale) / double(description.duration);
}

long q_frame_average_duration(Track track)
{
    TrackMediaDescription description;
    if (!mediaMeasures(track, description)) {
        platform::developerLog(platform::LogLevel::Note, "movie/qtmovie_tracks", "q_frame_duration: Invalid track");
        return 0;
    }
    const double mediaUnits = double(description.duration) / double(description.durationScale) * GetTrackMediaTimeScale(track);
    return static_cast<long>(mediaUnits / double(description.sampleCount) + 0.5);
}

long number_video_frames(QTMovie* movie)
{
    TrackMediaDescription description;
    Track video = firstTrackOf(movieOf(movie), VideoMediaType);
    return video && GetTrackMediaDescription(video, &description) == noErr ? static_cast<long>(description.sampleCount) : 0;
}

TimeValue first_frame(QTMovie* movie)
{
    TimeValue found = -1;
    const OSType video = VideoMediaType;
    if (Movie quickTime = movieOf(movie))
        GetMovieNextInterestingTime(quickTime, nextTimeMediaSample | nextTimeEdgeOK, 1, &video, 0, 0, &found, nullptr);
    if (found < 0) {
        platform::developerLog(platform::LogLevel::Note, "movie/qtmovie_tracks", "Unable to find first frame");
        return 0;
    }
    return found;
}

QTMovie* KQFrontMovie()
{
    NSWindow* window = nullptr;
    QTMovie* movie = nullptr;
    WindowRef windowRef = nullptr;
    Movie quickTime = nullptr;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(window, movie, windowRef, quickTime);
    return movie;
}
