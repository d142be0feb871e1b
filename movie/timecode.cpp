// Timecode texts of a movie.
#include "movie/timecode.h"

#include "platform/cf/developer_log.h"
#include "platform/media/movie_timecode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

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

SInt32 TIMECODE__Get_TimeCode_at_Movie_Seconds_cf(Movie movie, double seconds, SInt32 hundredths, CFStringRef& out)
{
    const double units = movie ? seconds * GetMovieTimeScale(movie) : 0;
    const auto time = static_cast<TimeValue>(std::clamp(std::floor(units + 1e-6), 0.0, double(INT32_MAX)));
    return movieTimecodeText(movie, time, hundredths, out);
}
