// Timecodes of a movie, counted with FFmpeg's timecode functions.
#include "platform/media/movie_timecode.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/movie_model.h"

#include <cmath>
#include <cstdio>

namespace platform::media {

namespace {

const TrackRecord* firstTimecodeTrackOf(const MovieRecord& movie)
{
    for (const auto& track : movie.tracks)
        if (track->mediaType == TimeCodeMediaType)
            return track.get();
    return nullptr;
}

// The edit of the track that plays time and the time into it; null in empty time or outside.
const Edit* timecodeEditAt(const TrackRecord& track, SInt64 time, SInt64* into)
{
    SInt64 editStart = 0;
    for (const Edit& edit : track.edits) {
        if (time < editStart + edit.duration) {
            *into = time - editStart;
            return edit.media ? &edit : nullptr;
        }
        editStart += edit.duration;
    }
    return nullptr;
}

}  // namespace

}  // namespace platform::media

OSErr GetMovieTimecodeAt(Movie movie, TimeValue time, MovieTimecode* timecode)
{
    using namespace platform::media;
    if (!movie)
        return invalidMovie;
    const TrackRecord* track = firstTimecodeTrackOf(*movie);
    if (!track)
        return invalidTrack;
    SInt64 into = 0;
    const Edit* edit = time >= 0 ? timecodeEditAt(*track, time, &into) : nullptr;
    const MediaStream* stream = edit ? edit->media->stream(edit->stream) : nullptr;
    if (!stream)
        return invalidTime;
    if (stream->timecode.empty() || stream->frameRateNum <= 0 || stream->frameRateDen <= 0 || movie->timeScale <= 0)
        return invalidMedia;
    const AVRational rate{stream->frameRateNum, stream->frameRateDen};
    AVTimecode counter{};
    if (ffmpeg().av_timecode_init_from_string(&counter, rate, stream->timecode.c_str(), nullptr) < 0)
        return invalidMedia;
    counter.flags |= AV_TIMECODE_FLAG_24HOURSMAX;
    const double streamSeconds = double(edit->mediaStart - stream->startTime) * stream->timeBase.num / stream->timeBase.den;
    const double seconds = streamSeconds + double(into) * edit->rate / movie->timeScale;
    const double frame = std::floor(seconds * av_q2d(rate) + 1e-6);
    if (frame < 0 || frame > INT32_MAX)
        return invalidTime;
    char text[AV_TIMECODE_STR_SIZE] = {};
    ffmpeg().av_timecode_make_string(&counter, text, static_cast<int>(frame));
    MovieTimecode result;
    char separator = 0;
    if (std::sscanf(text, "%d:%d:%d%c%d", &result.hours, &result.minutes, &result.seconds, &separator,
                    &result.frames) != 5)
        return invalidMedia;
    result.framesPerSecond = av_q2d(rate);
    result.dropFrame = separator == ';' || separator == '.';
    if (timecode)
        *timecode = result;
    return noErr;
}
