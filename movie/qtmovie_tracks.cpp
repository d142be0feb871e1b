// The main tracks of a QTMovie, the measures of its video and sound, its opening, cutting and sound
// offset.
#include "movie/qtmovie_tracks.h"

#include "core/files/file_extensions.h"
#include "core/time.h"
#include "core/files/well_known_folders.h"
#include "movie/movie_handles.h"
#include "movie/movie_reference_file.h"
#include "movie/movie_control.h"
#include "movie/user_data_text.h"

#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qttrack.h"

#include <cmath>
#include <cstdlib>
#include <string>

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

SInt64 first_interesting_time(QTMovie* movie)
{
    TrackMediaDescription description;
    Track video = firstTrackOf(movieOf(movie), VideoMediaType);
    if (!video || GetTrackMediaDescription(video, &description) != noErr || description.durationScale <= 0)
        return 0;
    const SInt64 time = description.firstSampleTime * GetTrackMediaTimeScale(video) / description.durationScale;
    if (time < 0) {
        platform::developerLog(platform::LogLevel::Note, "movie/qtmovie_tracks", "Unable to find first insteresting time");
        return 0;
    }
    return time;
}

std::string codecTypeString(QTMovie* movie)
{
    TrackMediaDescription description;
    Track video = q_video_track(movie);
    if (!video || GetTrackMediaDescription(video, &description) != noErr || description.codecType == 0)
        return {};
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((description.codecType >> shift) & 0xFF);
    return text;
}

double KQKeyFrameInterval(QTMovie* movie)
{
    TrackMediaDescription description;
    Track video = q_video_track(movie);
    if (!video || GetTrackMediaDescription(video, &description) != noErr) {
        platform::developerLog(platform::LogLevel::Note, "movie/qtmovie_tracks", "KQKeyFrameInterval: Invalid track");
        return 0;
    }
    if (description.sampleCount <= 0 || description.syncSampleCount <= 1)
        return 0;
    return double(description.sampleCount) / double(description.syncSampleCount - 1);
}

TimeValue first_frame(QTMovie* movie)
{
    TimeValue found = -1;
    const OSType video = VideoMediaType;
    if (Movie quickTime = movieOf(movie))
        GetMovieNextInterestingTime(quickTime, nextTimeMediaSample | nextTimeEdgeOK, 1, &video, 0, fixed1, &found, nullptr);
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

QTMovie* KQMovieFromWindow(NSWindow* window)
{
    return window ? MOVIE__Movies_of_Window(window->windowRef_()).qtMovie : nullptr;
}

UInt32 angleFromTextData(Track track)
{
    double position = 0;
    if (!track || USER_DATA_TEXT__Get_Movie_Track_Text(track, 'SP_P', &position) != 0 || !(position > 0))
        return 0;
    return static_cast<UInt32>(position);
}

bool isValidRange(Track track)
{
    return track && GetTrackDuration(track) > 0;
}

namespace {

void setVideoHint(QTMovie* movie, long hint, bool on)
{
    Movie quickTime = movieOf(movie);
    for (long i = 1; quickTime && i <= GetMovieTrackCount(quickTime); ++i)
        if (Track track = GetMovieIndTrack(quickTime, i); GetTrackMediaType(track) == VideoMediaType)
            SetTrackMediaPlayHints(track, on ? hint : 0, hint);
}

QTTime trackEnd(QTMovie* movie, OSType mediaType)
{
    Track track = firstTrackOf(movieOf(movie), mediaType);
    return track ? QTMakeTime(GetTrackDuration(track), GetMovieTimeScale(movieOf(movie))) : QTZeroTime;
}

CFDictionaryRef mediaAttributes(QTMovie* movie, OSType mediaType)
{
    Track track = firstTrackOf(movieOf(movie), mediaType);
    if (!track)
        return nullptr;
    const auto wrapped = CFRef<QTTrack*>::adopt(new QTTrack(movie, track));
    return wrapped->mediaAttributes();
}

QTTime mediaDuration(QTMovie* movie, OSType mediaType)
{
    TrackMediaDescription description;
    Track track = firstTrackOf(movieOf(movie), mediaType);
    if (!track || GetTrackMediaDescription(track, &description) != noErr || description.durationScale <= 0)
        return QTZeroTime;
    return QTMakeTime(description.duration, static_cast<long>(description.durationScale));
}

QTMovie* openWhole(const std::string& path, bool editable, OSErr* error)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    const auto attributes = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(attributes.get(), QTMovieFileNameAttribute, name.get());
    CFDictionarySetValue(attributes.get(), QTMovieOpenAsyncOKAttribute, kCFBooleanFalse);
    if (editable)
        CFDictionarySetValue(attributes.get(), QTMovieEditableAttribute, kCFBooleanTrue);
    OSErr opened = noErr;
    QTMovie* movie = QTMovie::initWithAttributes_error(attributes.get(), &opened);
    if (error)
        *error = opened;
    NSLog_Movie_Error_Clear_Sticky_Value(-2026);
    return movie;
}

// The offset in movie units, cut towards zero.
TimeValue offsetUnits(Movie movie, double seconds)
{
    return static_cast<TimeValue>(std::trunc(GetMovieTimeScale(movie) * seconds));
}

}  // namespace

void setSingle_field(QTMovie* movie, bool on)
{
    setVideoHint(movie, hintsSingleField, on);
}

void setDeinterlace_field(QTMovie* movie, bool on)
{
    setVideoHint(movie, hintsDeinterlaceFields, on);
}

long video_track_timeScale(QTMovie* movie)
{
    Track track = firstTrackOf(movieOf(movie), VideoMediaType);
    return track ? GetTrackMediaTimeScale(track) : 0;
}

QTTime video_track_duration(QTMovie* movie)
{
    return trackEnd(movie, VideoMediaType);
}

QTTime audio_track_duration(QTMovie* movie)
{
    return trackEnd(movie, SoundMediaType);
}

QTTime video_media_duration(QTMovie* movie)
{
    return mediaDuration(movie, VideoMediaType);
}

QTTime audio_media_duration(QTMovie* movie)
{
    return mediaDuration(movie, SoundMediaType);
}

CFDictionaryRef video_media_attributes(QTMovie* movie)
{
    return mediaAttributes(movie, VideoMediaType);
}

CFDictionaryRef audio_media_attributes(QTMovie* movie)
{
    return mediaAttributes(movie, SoundMediaType);
}

QTMovie* newWithFile_loadAll(const std::string& path, OSErr* error)
{
    return openWhole(path, false, error);
}

QTMovie* newWithFile_loadAll_edit(const std::string& path, OSErr* error)
{
    return openWhole(path, true, error);
}

void set_offset_for_audio_tracks(QTMovie* movie, double seconds)
{
    Movie quickTime = movieOf(movie);
    if (!quickTime || seconds == 0)
        return;
    const TimeValue d = std::abs(offsetUnits(quickTime, seconds));
    for (long i = 1; i <= GetMovieTrackCount(quickTime); ++i) {
        Track track = GetMovieIndTrack(quickTime, i);
        const TimeValue end = GetTrackDuration(track);
        const TimeValue test = seconds > 0 ? end - 2 * d : end - d;
        if (test <= 0)
            continue;
        const bool sound = GetTrackMediaType(track) == SoundMediaType;
        if (sound && seconds > 0) {
            std::ignore = DeleteTrackSegment(track, test, end - test);
            SetTrackOffset(track, d);
        } else if (sound) {
            std::ignore = DeleteTrackSegment(track, 0, d);
        } else if (seconds < 0) {
            std::ignore = DeleteTrackSegment(track, end - d, d);
        }
    }
    if (seconds > 0)
        std::ignore = DeleteMovieSegment(quickTime, 0, d);
}

void set_offset_for_audio_tracks(Movie movie, double seconds)
{
    if (!movie || seconds == 0)
        return;
    const TimeValue d = std::abs(offsetUnits(movie, seconds));
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        const TimeValue duration = GetTrackDuration(track);
        if (duration <= d)
            continue;
        const bool sound = GetTrackMediaType(track) == SoundMediaType;
        if (seconds < 0) {
            std::ignore = DeleteTrackSegment(track, sound ? 0 : duration - d, d);
        } else if (sound) {
            std::ignore = DeleteTrackSegment(track, duration - d, d);
            SetTrackOffset(track, d);
        }
    }
    if (seconds > 0)
        std::ignore = DeleteMovieSegment(movie, 0, d);
}

void make_movie_length(QTMovie* movie, QTTime length)
{
    if (!movie)
        return;
    const QTTime duration = movie->duration();
    double whole = 0, cut = 0;
    QTGetTimeInterval(duration, &whole);
    QTGetTimeInterval(length, &cut);
    const auto text = [](QTTime time) { return CFStringToUTF8(QTStringFromTime(time)); };
    if (cut >= whole) {
        platform::developerLog(platform::LogLevel::Note, "movie/qtmovie_tracks", "cutting is too big. movie %s. cut %s",
                               text(duration).c_str(), text(length).c_str());
        return;
    }
    if (cut <= 0) {
        platform::developerLog(platform::LogLevel::Note, "movie/qtmovie_tracks", "cutting is too small. movie %s. cut %s",
                               text(duration).c_str(), text(length).c_str());
        return;
    }
    Movie quickTime = movie->quickTimeMovie();
    const auto start = static_cast<TimeValue>(std::llround(cut * GetMovieTimeScale(quickTime)));
    std::ignore = DeleteMovieSegment(quickTime, start, GetMovieDuration(quickTime) - start);
    if (!movie->canUpdateMovieFile() || !movie->updateMovieFile())
        platform::developerLog(platform::LogLevel::Note, "movie/qtmovie_tracks", "cut_end_of_movie: Cannot update movie file");
}

QTMovie* make_movie(Movie movie)
{
    if (!movie) {
        platform::developerLog(platform::LogLevel::Note, "movie/qtmovie_tracks", "make_movie: Movie is NULL");
        return nullptr;
    }
    FSRef folder{};
    FILE__Get_or_Create_Application_TEMPORARY_file_directory__809(&folder);
    const auto name = CFRef<CFMutableStringRef>::adopt(Unique_temp_file_Name());
    if (!name) {
        platform::developerLog(platform::LogLevel::Note, "movie/qtmovie_tracks", "make_movie: Unique_temp_file_Name is NULL");
        return nullptr;
    }
    FSRef saved{};
    Save_Movie_as_References__v5_y709(movie, &folder, name.get(), g_APP_CREATOR, &saved);
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, &saved));
    QTMovie* made = url ? QTMovie::movieWithURL(url.get()) : nullptr;
    if (!made) {
        platform::developerLog(platform::LogLevel::Note, "movie/qtmovie_tracks", "make_movie: movieWithURL url=%s Error=%d",
                               url ? CFStringToUTF8(CFURLGetString(url.get())).c_str() : "(none)", static_cast<int>(GetMoviesStickyError()));
        return nullptr;
    }
    made->setIdling(false);
    return made;
}
