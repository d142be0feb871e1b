// Timecodes of a movie, counted with FFmpeg's timecode functions.
#include "platform/media/movie_timecode.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/movie_model.h"

#include <cmath>
#include <cstdio>

namespace platform::media {

namespace {

constexpr OSType kTimecodeReference = TimeCodeMediaType;

TrackRecord* firstTrackOf(const MovieRecord& movie, OSType mediaType)
{
    for (const auto& track : movie.tracks)
        if (track->mediaType == mediaType)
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
            return playsMedia(edit) ? &edit : nullptr;
        }
        editStart += edit.duration;
    }
    return nullptr;
}

// What a timecode edit counts from: the first timecode, the frame rate and the seconds into it.
struct TimecodeCount {
    std::string start;
    AVRational rate{0, 1};
    double seconds = 0;
};

bool timecodeCountAt(const Edit& edit, SInt64 into, TimeScale movieScale, TimecodeCount* count)
{
    const double played = double(into) * edit.rate / movieScale;
    if (edit.timecode) {
        const TimecodeMedia& media = *edit.timecode;
        *count = {media.start, {media.frameRateNum, media.frameRateDen}, double(edit.mediaStart) / media.scale + played};
        return true;
    }
    const MediaStream* stream = edit.media ? edit.media->stream(edit.stream) : nullptr;
    if (!stream)
        return false;
    const double streamSeconds = double(edit.mediaStart - stream->startTime) * stream->timeBase.num / stream->timeBase.den;
    *count = {stream->timecode, {stream->frameRateNum, stream->frameRateDen}, streamSeconds + played};
    return true;
}

bool timecodeCounter(const std::string& start, AVRational rate, AVTimecode* counter)
{
    return !start.empty() && rate.num > 0 && rate.den > 0
        && ffmpeg().av_timecode_init_from_string(counter, rate, start.c_str(), nullptr) >= 0;
}

}  // namespace

}  // namespace platform::media

OSErr GetMovieTimecodeAt(Movie movie, TimeValue time, MovieTimecode* timecode)
{
    using namespace platform::media;
    if (!movie)
        return invalidMovie;
    const TrackRecord* track = firstTrackOf(*movie, TimeCodeMediaType);
    if (!track)
        return invalidTrack;
    SInt64 into = 0;
    const Edit* edit = time >= 0 ? timecodeEditAt(*track, time, &into) : nullptr;
    TimecodeCount count;
    if (!edit || !timecodeCountAt(*edit, into, movie->timeScale, &count))
        return invalidTime;
    AVTimecode counter{};
    if (movie->timeScale <= 0 || !timecodeCounter(count.start, count.rate, &counter))
        return invalidMedia;
    counter.flags |= AV_TIMECODE_FLAG_24HOURSMAX;
    const double frame = std::floor(count.seconds * av_q2d(count.rate) + 1e-6);
    if (frame < 0 || frame > INT32_MAX)
        return invalidTime;
    char text[AV_TIMECODE_STR_SIZE] = {};
    ffmpeg().av_timecode_make_string(&counter, text, static_cast<int>(frame));
    MovieTimecode result;
    char separator = 0;
    if (std::sscanf(text, "%d:%d:%d%c%d", &result.hours, &result.minutes, &result.seconds, &separator,
                    &result.frames) != 5)
        return invalidMedia;
    result.framesPerSecond = av_q2d(count.rate);
    result.dropFrame = separator == ';' || separator == '.';
    if (timecode)
        *timecode = result;
    return noErr;
}

std::string MovieTimecodeText(const MovieTimecode& timecode)
{
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d%c%02d", static_cast<int>(timecode.hours),
                  static_cast<int>(timecode.minutes), static_cast<int>(timecode.seconds),
                  timecode.dropFrame ? ';' : ':', static_cast<int>(timecode.frames));
    return text;
}

OSErr AddMovieTimecodeTrack(Movie movie, const MovieTimecode& start, const std::string& source)
{
    using namespace platform::media;
    if (!movie)
        return invalidMovie;
    const double fps = std::round(start.framesPerSecond);
    const auto within = [](SInt32 value, double end) { return value >= 0 && value < end; };
    if (fps < 1 || fps > 255 || !within(start.hours, 24) || !within(start.minutes, 60) || !within(start.seconds, 60)
        || !within(start.frames, fps))
        return paramErr;
    auto media = std::make_shared<TimecodeMedia>();
    media->scale = movie->timeScale;
    media->start = MovieTimecodeText(start);
    media->frameRateNum = start.dropFrame ? static_cast<SInt32>(fps) * 1000 : static_cast<SInt32>(fps);
    media->frameRateDen = start.dropFrame ? 1001 : 1;
    media->sourceName = source;
    AVTimecode counter{};
    if (!timecodeCounter(media->start, {media->frameRateNum, media->frameRateDen}, &counter))
        return paramErr;

    while (TrackRecord* old = firstTrackOf(*movie, TimeCodeMediaType))
        std::ignore = RemoveMovieTrack(movie, old);
    TrackRecord* video = firstTrackOf(*movie, VideoMediaType);
    auto track = std::make_unique<TrackRecord>();
    track->mediaType = TimeCodeMediaType;
    track->owner = movie;
    track->volume = 0;
    track->width = static_cast<Fixed>((video && video->sourceWidth > 0 ? video->sourceWidth : 50) << 16);
    track->height = static_cast<Fixed>(30 << 16);
    Edit edit;
    edit.timeBase = {1, media->scale};
    edit.duration = movieDuration(*movie);
    edit.timecode = std::move(media);
    track->edits.push_back(std::move(edit));
    if (video)
        video->references[kTimecodeReference].push_back(track.get());
    movie->tracks.push_back(std::move(track));
    movieChanged(*movie, MovieChange::tracks);
    return noErr;
}

OSErr GetMovieTimecodeSourceName(Movie movie, std::string* name)
{
    using namespace platform::media;
    if (name)
        name->clear();
    if (!movie)
        return invalidMovie;
    const TrackRecord* track = firstTrackOf(*movie, TimeCodeMediaType);
    if (!track)
        return invalidTrack;
    for (const Edit& edit : track->edits)
        if (edit.timecode && name) {
            *name = edit.timecode->sourceName;
            break;
        }
    return noErr;
}

OSErr SetTimecodeTrackShown(Track track, bool shown)
{
    if (!track || track->mediaType != TimeCodeMediaType)
        return invalidTrack;
    track->showsTimecode = shown;
    if (track->owner)
        platform::media::movieChanged(*track->owner, platform::media::MovieChange::tracks);
    return noErr;
}

bool IsTimecodeTrackShown(Track track)
{
    return track && track->mediaType == TimeCodeMediaType && track->showsTimecode;
}
