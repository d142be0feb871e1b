// Whether a movie's pictures can be decoded, asked before a movie is shown.
#include "platform/media/movie.h"
#include "platform/media/movie_model.h"
#include "platform/media/capture/video_frame_source.h"

namespace {

// Decodes the picture where the track's first played media starts: a first frame without waiting
// for the file's frame index. The source is kept for the movie's player.
bool firstPictureDecodes(const TrackRecord& track, MovieRecord& movie)
{
    for (const platform::media::Edit& edit : track.edits) {
        if (!edit.media)
            continue;
        auto source = platform::media::VideoFrameSource::open(edit.media, edit.stream);
        if (!source)
            return false;
        const bool fromFirst = edit.mediaStart <= source->stream().startTime;
        if (!(fromFirst ? source->firstFrame() : source->frameAt(edit.mediaStart)))
            return false;
        movie.probedSources.push_back(std::move(source));
        return true;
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
        if (video && track->enabled && !firstPictureDecodes(*track, *movie))
            return false;
    }
    return true;
}
