// Timecode texts of a movie.
#include "movie/timecode.h"

#include "core/flags.h"
#include "core/text/numbers_text.h"
#include "movie/movie_control.h"
#include "movie/qtmovie_tracks.h"

#include "platform/cf/date.h"
#include "platform/cf/developer_log.h"
#include "platform/media/movie_editing.h"
#include "platform/media/movie_timecode.h"
#include "platform/media/text_media.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string timecodeTwoDigits(SInt32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
    return text;
}

SInt32 movieTimecodeText(Movie movie, TimeValue time, SInt32 hundredths, CFStringRef& out)
{
    if (out) {
        platform::developerLog(platform::LogLevel::Warning, "movie/timecode", "the out string was not null");
        CFRelease(out);
        out = nullptr;
    }
    MovieTimecode timecode;
    const OSErr error = GetMovieTimecodeAt(movie, time, &timecode);
    if (error == invalidTrack || error == invalidMovie)
        return -1;
    if (error != noErr)
        return error;
    std::string text = timecodeTwoDigits(timecode.hours) + ":" + timecodeTwoDigits(timecode.minutes) + ":" + timecodeTwoDigits(timecode.seconds);
    if (hundredths) {
        const auto parts = static_cast<SInt32>(std::floor(timecode.frames / timecode.framesPerSecond * 100.0 + 1e-9));
        text += "." + timecodeTwoDigits(parts);
    } else {
        text += ":" + timecodeTwoDigits(timecode.frames);
    }
    out = CFStringCreateWithUTF8(text);
    return 0;
}

}  // namespace

SInt32 TIMECODE__Get_Current_TimeCode_for_Movie_cf__805(Movie movie, SInt32 hundredths, CFStringRef& out)
{
    return movieTimecodeText(movie, movie ? GetMovieTime(movie, nullptr) : 0, hundredths, out);
}

SInt32 Get_Formatted_Time_from_Seconds_cf__805(double seconds, CFStringRef& out, bool noHundredths)
{
    if (out)
        platform::developerLog(platform::LogLevel::Note, "movie/timecode", "time text: the out string was not null");
    double hours = 0, minutes = 0, secs = 0, hundredths = 0;
    Get_Hours_Minutes_Seconds_Hundredths(seconds, &hours, &minutes, &secs, &hundredths);
    char text[40];
    if (noHundredths)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(hours), int(minutes), int(secs));
    else
        std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", int(hours), int(minutes), int(secs), int(hundredths));
    out = CFStringCreateWithUTF8(text);
    return 0;
}

SInt32 TIMECODE__Get_TimeCode_at_Movie_Seconds_cf(Movie movie, double seconds, SInt32 hundredths, CFStringRef& out)
{
    const double units = movie ? seconds * GetMovieTimeScale(movie) : 0;
    const auto time = static_cast<TimeValue>(std::clamp(std::floor(units + 1e-6), 0.0, double(INT32_MAX)));
    return movieTimecodeText(movie, time, hundredths, out);
}

namespace {

// The frames per second of the movie's first video track with a duration; 0 without one.
double firstVideoFrameRate(Movie movie)
{
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        TrackMediaDescription description;
        if (GetTrackMediaType(track) != VideoMediaType || GetTrackDuration(track) <= 0
            || GetTrackMediaDescription(track, &description) != noErr || description.duration <= 0
            || description.durationScale <= 0)
            continue;
        return double(description.sampleCount) * description.durationScale / description.duration;
    }
    return 0;
}

SInt32 addTimecodeFromSeconds(Movie movie, double startSeconds, long moviePart)
{
    TimecodeSettings settings;
    if (TIMECODE__Get_TimeCode_info_for_Movie(movie, settings) != 0)
        TIMECODE__GUESS___Other_TimeCode_Settings_given_Media_Time_Scale__804(movie, settings);
    const double fps = settings.framesPerSecond ? settings.framesPerSecond : 25;
    const auto hours = static_cast<SInt32>(startSeconds / 3600);
    double rest = startSeconds - 3600.0 * hours;
    const auto minutes = static_cast<SInt32>(rest / 60);
    rest -= 60.0 * minutes;
    const auto seconds = static_cast<SInt32>(rest);
    const auto frames = static_cast<SInt32>(fps * (rest - seconds));
    return TIMECODE__Add_TimeCode_to_Movie(movie, settings, hours, minutes, seconds, frames, moviePart);
}

}  // namespace

Track TIMECODE__Get_First_TimeCode_track(Movie movie)
{
    for (long i = 1; movie && i <= GetMovieTrackCount(movie); ++i)
        if (GetTrackMediaType(GetMovieIndTrack(movie, i)) == TimeCodeMediaType)
            return GetMovieIndTrack(movie, i);
    return nullptr;
}

SInt32 TIMECODE__Add_TimeCode_to_Movie(Movie movie, const TimecodeSettings& settings, SInt32 hours, SInt32 minutes,
                                       double seconds, SInt32 frames, long moviePart)
{
    if (!movie)
        return -1;
    MovieTimecode start;
    start.hours = hours;
    start.minutes = minutes;
    start.seconds = std::isfinite(seconds) && seconds >= 0 && seconds < 60 ? static_cast<SInt32>(seconds) : -1;
    start.frames = frames;
    start.framesPerSecond = settings.framesPerSecond ? settings.framesPerSecond : 25;
    start.dropFrame = settings.dropFrame != 0;
    const std::string name = "CUSTOM TimeCode track [P " + std::to_string(moviePart) + "]";
    return AddMovieTimecodeTrack(movie, start, name);
}

SInt32 TIMECODE__Add_TimeCode_Track_To_Movie_50324(QTMovie* movie, double startSeconds)
{
    if (!movie || !movie->quickTimeMovie())
        return -1;
    return addTimecodeFromSeconds(movie->quickTimeMovie(), startSeconds, 1);
}

SInt32 TIMECODE__GUESS___Other_TimeCode_Settings_given_Media_Time_Scale__804(Movie movie, TimecodeSettings& settings)
{
    for (long i = 1; movie && i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        if (GetTrackMediaType(track) == VideoMediaType && GetTrackDuration(track) > 0) {
            settings.timeScale = GetTrackMediaTimeScale(track);
            break;
        }
    }
    settings.frameDuration = 100;
    settings.framesPerSecond = settings.timeScale / 100;
    settings.dropFrame = settings.timeScale == 2997 || settings.timeScale == 5994;
    if (settings.dropFrame)
        settings.framesPerSecond = settings.timeScale == 2997 ? 30 : 60;
    settings.wraps24Hours = 2;
    settings.negative = 0;
    settings.counter = 0;
    const bool counted = settings.dropFrame || (settings.timeScale % 100 == 0 && settings.framesPerSecond >= 1
                                                && settings.framesPerSecond <= 120);
    if (!counted && movie) {
        const double rate = firstVideoFrameRate(movie);
        settings.framesPerSecond = rate > 0 ? static_cast<SInt32>(std::lround(rate)) : 25;
        settings.dropFrame = rate > 0 && std::abs(rate * 1.001 - settings.framesPerSecond) < 0.01
                          && (settings.framesPerSecond == 30 || settings.framesPerSecond == 60);
        settings.timeScale = settings.dropFrame ? settings.framesPerSecond * 100 * 1000 / 1001 : settings.framesPerSecond * 100;
    }
    return 0;
}

SInt32 TIMECODE__Get_TimeCode_info_for_Movie(Movie movie, TimecodeSettings& settings)
{
    MovieTimecode start;
    const OSErr error = GetMovieTimecodeAt(movie, 0, &start);
    if (error == invalidMovie || error == invalidTrack)
        return -1;
    if (error == invalidTime)
        return -2;
    if (error != noErr)
        return -3;
    settings.frameDuration = 100;
    settings.timeScale = static_cast<TimeScale>(std::lround(start.framesPerSecond * 100));
    settings.framesPerSecond = static_cast<SInt32>(std::lround(start.framesPerSecond));
    settings.dropFrame = start.dropFrame ? 1 : 0;
    settings.wraps24Hours = 2;
    settings.negative = 0;
    settings.counter = 0;
    return 0;
}

namespace {

double timecodeSecondsAt(Movie movie, TimeValue time)
{
    MovieTimecode code;
    if (GetMovieTimecodeAt(movie, time, &code) != noErr || code.framesPerSecond <= 0)
        return 0;
    return code.hours * 3600.0 + code.minutes * 60.0 + code.seconds + code.frames / code.framesPerSecond;
}

}  // namespace

double TIMECODE__Get_START_TimeCode_seconds_for_Movie(Movie movie)
{
    return timecodeSecondsAt(movie, 0);
}

double TIMECODE__Get_Current_TimeCode_seconds_for_Movie(Movie movie)
{
    return movie ? timecodeSecondsAt(movie, GetMovieTime(movie, nullptr)) : 0;
}

bool q_timecode_transfer_from_movie(Movie movie, Movie source)
{
    if (!movie || TIMECODE__Get_First_TimeCode_track(movie))
        return false;
    MovieTimecode start;
    if (GetMovieTimecodeAt(source, 0, &start) != noErr)
        return false;
    std::string name;
    std::ignore = GetMovieTimecodeSourceName(source, &name);
    if (const OSErr added = AddMovieTimecodeTrack(movie, start, name); added != noErr) {
        platform::developerLog(platform::LogLevel::Warning, "movie/timecode",
                               "q_timecode_transfer_from_movie: addemptytracktomovie %d", added);
        return false;
    }
    return true;
}

SInt32 TIMECODE__Delete_existing_TimeCode_tracks(Movie movie)
{
    SInt32 result = -1;
    while (Track track = TIMECODE__Get_First_TimeCode_track(movie)) {
        std::ignore = RemoveMovieTrack(movie, track);
        result = 0;
    }
    return result;
}

SInt32 TIMECODE__Add_Timecode_Track_to_front_movie()
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    TimecodeSettings settings;
    if (Get_Front_Movie_Window_and_Movie(window, movie) != 0 || !movie || TIMECODE__Get_TimeCode_info_for_Movie(movie, settings) != 0)
        return 0;
    if (const SInt32 added = TIMECODE__Add_TimeCode_to_Movie(movie, settings, 0, 0, 0, 0, 1); added != 0)
        platform::developerLog(platform::LogLevel::Warning, "movie/timecode", "add timecode to front movie: %d", int(added));
    return 0;
}

SInt32 TIMECODE__Update_TimeCode_Track_for_captured_movie_part(Movie movie, double start, long moviePart)
{
    if (!movie)
        return -1;
    const double midnight = CFAbsoluteTimeStartOfLocalDay(start);
    const double intoDay = std::clamp(start - midnight, 0.0, 86399.999);
    if (const SInt32 added = addTimecodeFromSeconds(movie, intoDay, moviePart); added != 0)
        platform::developerLog(platform::LogLevel::Warning, "movie/timecode", "timecode of movie part %ld: %d", moviePart, int(added));
    return 0;
}

SInt32 TIMECODE__Get_TimeCode_in_Seconds__908(Movie movie, double movieSeconds, double& out)
{
    out = 0;
    if (!movie || !TIMECODE__Get_First_TimeCode_track(movie))
        return -1;
    const double units = std::floor(std::max(0.0, movieSeconds) * GetMovieTimeScale(movie));
    MovieTimecode code;
    const OSErr error = GetMovieTimecodeAt(movie, static_cast<TimeValue>(std::min(units, double(INT32_MAX))), &code);
    if (error != noErr)
        return error;
    if (code.framesPerSecond <= 0)
        return -3;
    const double days = std::floor(movieSeconds / 86400) * 86400;
    out = code.hours * 3600.0 + code.minutes * 60.0 + code.seconds + code.frames / code.framesPerSecond + days;
    return 0;
}

SInt32 TIMECODE__Get_Seconds_from_TimeCode_at_movie_Seconds__908(Movie movie, double movieSeconds, double& out)
{
    out = 0;
    if (!movie)
        return -1;
    double at = 0;
    if (const SInt32 error = TIMECODE__Get_TimeCode_in_Seconds__908(movie, movieSeconds, at); error != 0)
        return error;
    out = at - TIMECODE__Get_START_TimeCode_seconds_for_Movie(movie);
    return 0;
}

double TIMECODE__Get_Movie_Seconds_from_TimeCode__810(Movie movie, const MovieTimecode& timecode, double framesPerSecond)
{
    double seconds = timecode.hours * 3600.0 + timecode.minutes * 60.0 + timecode.seconds;
    if (framesPerSecond > 0)
        seconds += timecode.frames / framesPerSecond;
    seconds -= TIMECODE__Get_START_TimeCode_seconds_for_Movie(movie);
    return seconds < 0 ? seconds + 86400 : seconds;
}

SInt32 TIMECODE__Get_TimeCode_Source_Name_for_current_Time(Movie movie, Str255 out)
{
    out[0] = 0;
    if (!movie)
        return -1;
    std::string name;
    const OSErr error = GetMovieTimecodeSourceName(movie, &name);
    if (error == invalidTrack)
        return -2;
    if (error != noErr)
        return error;
    const std::size_t length = std::min<std::size_t>(name.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::copy_n(name.begin(), length, out + 1);
    return 0;
}

SInt32 TIMECODE__Toggle(Movie movie)
{
    Track track = TIMECODE__Get_First_TimeCode_track(movie);
    if (!track)
        return -1;
    SetTrackDimensions(track, X2Fix(500), X2Fix(40));
    const bool shown = !IsTimecodeTrackShown(track);
    std::ignore = SetTimecodeTrackShown(track, shown);
    SetTrackEnabled(track, shown);
    return 0;
}

SInt32 TIMECODE__Toggle()
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    Get_Front_Movie_Window_and_Movie(window, movie);
    return TIMECODE__Toggle(movie);
}

SInt32 QTUtils_DeleteAllReferencesToTrack(Track track)
{
    Movie movie = GetTrackMovie(track);
    if (!movie)
        return -50;
    SInt32 result = 0;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track other = GetMovieIndTrack(movie, i);
        if (other == track)
            continue;
        for (OSType type = GetNextTrackReferenceType(other, 0); type; type = GetNextTrackReferenceType(other, type))
            for (long index = GetTrackReferenceCount(other, type); index >= 1; --index)
                if (GetTrackReference(other, type, index) == track)
                    result = DeleteTrackReference(other, type, index);
    }
    return result;
}

long GetMPEGFrameCount(Movie movie)
{
    long steps = 0;
    TimeValue time = 0;
    for (;;) {
        TimeValue next = -1;
        GetMovieNextInterestingTime(movie, nextTimeStep, 0, nullptr, time, fixed1, &next, nullptr);
        if (next < 0 || next <= time)
            return steps;
        time = next;
        ++steps;
    }
}

SInt64 q_MOVIE_quick_estimate_total_frames(Movie movie)
{
    if (!movie) {
        KQAssertionFailed("movie", __FILE__, __LINE__, __func__);
        return 0;
    }
    const SInt64 duration = GetMovieDuration(movie);
    const SInt64 window = 180 * SInt64(GetMovieTimeScale(movie));
    if (window <= 0)
        return 0;
    if (duration < window)
        return GetMPEGFrameCount(movie);
    const SInt64 start = (duration - window) / 2;
    SInt64 count = 0;
    for (TimeValue time = TimeValue(start);;) {
        TimeValue next = -1;
        GetMovieNextInterestingTime(movie, nextTimeStep, 0, nullptr, time, fixed1, &next, nullptr);
        if (next < 0 || next <= time)
            break;
        ++count;
        if (next > start + window)
            break;
        time = next;
    }
    return SInt64(std::max(0.0, double(duration) / double(window) * double(count)));
}

SInt32 Get_NTSC_and_Timebase_from_Framerate(float frameRate, bool& ntsc, SInt32& timeBase)
{
    struct Band {
        float low, high;
        bool ntsc;
        SInt32 base;
    };
    static constexpr Band kBands[] = {{23, 24, true, 24}, {24.999f, 25.001f, false, 25}, {29, 30, true, 30}, {59, 60, true, 60}};
    for (const Band& band : kBands)
        if (frameRate > band.low && frameRate < band.high) {
            ntsc = band.ntsc;
            timeBase = band.base;
            return 0;
        }
    ntsc = false;
    timeBase = static_cast<SInt32>(frameRate + 0.5f);
    if (frameRate != 24 && frameRate != 30 && frameRate != 50 && frameRate != 60)
        platform::developerLog(platform::LogLevel::Note, "movie/timecode", "frame rate %.3f taken as %d", double(frameRate), int(timeBase));
    return 0;
}

Track q_timecode_track(QTMovie* movie)
{
    return TIMECODE__Get_First_TimeCode_track(movie ? movie->quickTimeMovie() : nullptr);
}

CFRef<CFStringRef> q_timecode_string(QTMovie* movie)
{
    MovieTimecode code;
    if (!q_timecode_track(movie) || GetMovieTimecodeAt(movie->quickTimeMovie(), GetMovieTime(movie->quickTimeMovie(), nullptr), &code) != noErr)
        return {};
    code.dropFrame = false;
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(MovieTimecodeText(code)));
}

CFRef<CFStringRef> q_timecode_source_string(QTMovie* movie)
{
    std::string name;
    if (!q_timecode_track(movie) || GetMovieTimecodeSourceName(movie->quickTimeMovie(), &name) != noErr)
        return {};
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name.empty() ? "No Source Name" : name.substr(0, 255)));
}

bool q_timecode_add_to(QTMovie* movie, Track video, UInt8 hours, UInt8 minutes, UInt8 seconds, UInt8 frames, long moviePart)
{
    if (!video || !movie) {
        platform::developerLog(platform::LogLevel::Note, "movie/timecode", "q_timecode_add_to: video track is nil");
        return false;
    }
    Movie quickTime = movie->quickTimeMovie();
    TimecodeSettings settings;
    settings.framesPerSecond = static_cast<SInt32>(q_frame_rate(movie) + 0.5);
    if (settings.framesPerSecond <= 0) {
        platform::developerLog(platform::LogLevel::Note, "movie/timecode", "q_timecode_add_to failed: err:%ld", long(paramErr));
        return false;
    }
    if (const SInt32 error = TIMECODE__Add_TimeCode_to_Movie(quickTime, settings, hours, minutes, seconds, frames, moviePart); error != 0) {
        platform::developerLog(platform::LogLevel::Note, "movie/timecode", "q_timecode_add_to failed: err:%ld", long(error));
        return false;
    }
    Track track = q_timecode_track(movie);
    const NSSize size = movie->naturalSize();
    SetTrackDimensions(track, X2Fix(size.width), X2Fix(12));
    MatrixRecord matrix;
    GetTrackMatrix(track, &matrix);
    matrix.matrix[2][1] += X2Fix(size.height);
    SetTrackMatrix(track, &matrix);
    SetTrackEnabled(track, true);
    QTUtils_DeleteAllReferencesToTrack(track);
    std::ignore = AddTrackReference(video, track, TimeCodeMediaType, nullptr);
    return true;
}

bool q_timecode_add_date(QTMovie* movie, CFAbsoluteTime date, long moviePart)
{
    const double intoDay = std::clamp(date - CFAbsoluteTimeStartOfLocalDay(date), 0.0, 86399.999);
    const double rate = q_frame_rate(movie);
    q_timecode_delete_all(movie);
    const auto whole = static_cast<SInt32>(intoDay);
    const auto lastFrame = std::max(0, static_cast<SInt32>(rate + 0.5) - 1);
    const auto frames = std::min(static_cast<SInt32>((intoDay - whole) * rate + 0.5), lastFrame);
    return q_timecode_add_to(movie, q_video_track(movie), static_cast<UInt8>(whole / 3600), static_cast<UInt8>(whole / 60 % 60),
                             static_cast<UInt8>(whole % 60), static_cast<UInt8>(frames), moviePart);
}

bool q_timecode_delete_ref(QTMovie* movie, Track track)
{
    if (!movie || !track)
        return false;
    const bool referencesGone = QTUtils_DeleteAllReferencesToTrack(track) == 0;
    std::ignore = RemoveMovieTrack(movie->quickTimeMovie(), track);
    return referencesGone;
}

bool q_timecode_delete(QTMovie* movie, Track track)
{
    return q_timecode_delete_ref(movie, track);
}

void q_timecode_delete_all(QTMovie* movie)
{
    for (int round = 0; round < 20002; ++round) {
        Track track = q_timecode_track(movie);
        if (!track)
            return;
        q_timecode_delete(movie, track);
    }
}
