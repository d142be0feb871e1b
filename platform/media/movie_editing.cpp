#include "platform/media/movie_editing.h"

#include "platform/media/movie_model.h"

#include <algorithm>

using platform::media::Edit;

namespace {

bool holds(Movie movie, Track track)
{
    return std::any_of(movie->tracks.begin(), movie->tracks.end(),
                       [track](const auto& held) { return held.get() == track; });
}

// The edits of the track without the stretch [from, from + length).
std::vector<Edit> editsWithout(const TrackRecord& track, SInt64 from, SInt64 length, TimeScale scale)
{
    std::vector<Edit> kept;
    const SInt64 to = from + length;
    SInt64 editStart = 0;
    for (const Edit& edit : track.edits) {
        const SInt64 editEnd = editStart + edit.duration;
        const auto keep = [&kept](const std::vector<Edit>& pieces) { kept.insert(kept.end(), pieces.begin(), pieces.end()); };
        if (editStart < from)
            keep(platform::media::piecesOf(edit, 0, std::min(editEnd, from) - editStart, scale, scale));
        if (editEnd > to) {
            const SInt64 start = std::max(editStart, to);
            keep(platform::media::piecesOf(edit, start - editStart, editEnd - start, scale, scale));
        }
        editStart = editEnd;
    }
    return kept;
}

}  // namespace

Track NewMovieTrackOfType(Movie movie, OSType mediaType, SInt32 sourceWidth, SInt32 sourceHeight, SInt16 volume)
{
    if (!movie)
        return nullptr;
    auto track = std::make_unique<TrackRecord>();
    track->mediaType = mediaType;
    if (mediaType == VideoMediaType || mediaType == MPEGMediaType) {
        track->sourceWidth = sourceWidth;
        track->sourceHeight = sourceHeight;
    }
    track->volume = volume;
    track->owner = movie;
    movie->tracks.push_back(std::move(track));
    platform::media::movieChanged(*movie, platform::media::MovieChange::tracks);
    return movie->tracks.back().get();
}

OSErr InsertTrackSegment(Movie srcMovie, Track srcTrack, Movie dstMovie, Track dstTrack, TimeValue srcIn,
                         TimeValue srcDuration, TimeValue dstIn)
{
    if (!srcMovie || !dstMovie)
        return invalidMovie;
    if (!srcTrack || !dstTrack || !holds(srcMovie, srcTrack) || !holds(dstMovie, dstTrack))
        return invalidTrack;
    if (srcIn < 0 || srcDuration < 0 || dstIn < 0)
        return paramErr;
    if (srcDuration == 0)
        return noErr;
    const std::vector<Edit> edits =
        platform::media::editsCovering(*srcTrack, srcIn, srcDuration, srcMovie->timeScale, dstMovie->timeScale);
    platform::media::insertTrackEdits(*dstTrack, dstIn, edits, dstMovie->timeScale);
    platform::media::movieChanged(*dstMovie, platform::media::MovieChange::edits);
    return noErr;
}

OSErr DeleteMovieSegment(Movie movie, TimeValue startTime, TimeValue duration)
{
    if (!movie)
        return invalidMovie;
    if (startTime < 0 || duration < 0)
        return paramErr;
    if (duration == 0)
        return noErr;
    for (const auto& track : movie->tracks)
        track->edits = editsWithout(*track, startTime, duration, movie->timeScale);
    platform::media::movieChanged(*movie, platform::media::MovieChange::edits);
    return noErr;
}

OSErr DeleteTrackSegment(Track track, TimeValue startTime, TimeValue duration)
{
    if (!track || !track->owner)
        return invalidTrack;
    if (startTime < 0 || duration < 0)
        return paramErr;
    if (duration == 0)
        return noErr;
    track->edits = editsWithout(*track, startTime, duration, track->owner->timeScale);
    platform::media::movieChanged(*track->owner, platform::media::MovieChange::edits);
    return noErr;
}

void CopyTrackSettings(Track src, Track dst)
{
    if (!src || !dst)
        return;
    dst->layer = src->layer;
    dst->enabled = src->enabled;
    dst->volume = src->volume;
    dst->width = src->width;
    dst->height = src->height;
    dst->matrix = src->matrix;
    dst->mediaPlayHints = src->mediaPlayHints;
    dst->graphicsMode = src->graphicsMode;
    dst->graphicsOpColor = src->graphicsOpColor;
    dst->userData = src->userData;
}

void CopyMovieSettings(Movie src, Movie dst)
{
    if (!src || !dst)
        return;
    dst->box = src->box;
    dst->play.preferredRate = src->play.preferredRate;
    dst->play.volume = src->play.volume;
    dst->play.playHints = src->play.playHints;
}

void CopyMovieUserData(Movie src, Movie dst)
{
    if (src && dst)
        dst->userData = src->userData;
}

Movie GetTrackMovie(Track track)
{
    return track ? track->owner : nullptr;
}

OSErr SetTrackGraphicsMode(Track track, long mode, const RGBColor* opColor)
{
    if (!track)
        return invalidTrack;
    track->graphicsMode = mode;
    if (opColor)
        track->graphicsOpColor = *opColor;
    return noErr;
}

OSErr GetTrackGraphicsMode(Track track, long* mode, RGBColor* opColor)
{
    if (!track)
        return invalidTrack;
    if (mode)
        *mode = track->graphicsMode;
    if (opColor)
        *opColor = track->graphicsOpColor;
    return noErr;
}
