// Whether a movie's pictures can be decoded, asked before a movie is shown.
#include "platform/media/movie.h"
#include "platform/media/movie_model.h"
#include "platform/media/video_frame_source.h"

namespace {

constexpr long kProbeCacheBytes = 8L << 20;

bool firstPictureDecodes(const TrackRecord& track)
{
    for (const platform::media::Edit& edit : track.edits) {
        if (!edit.media)
            continue;
        auto source = platform::media::VideoFrameSource::open(edit.media, edit.stream, kProbeCacheBytes);
        return source && source->frameAt(edit.mediaStart) != nullptr;
    }
    return true;
}

}  // namespace

Boolean MovieFirstPicturesDecode(Movie movie)
{
    if (!movie)
        return false;
    for (const auto& track : movie->tracks) {
        const bool video = track->mediaType == VideoMediaType || track->mediaType == MPEGMediaType;
        if (video && track->enabled && !firstPictureDecodes(*track))
            return false;
    }
    return true;
}
