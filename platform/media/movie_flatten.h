// Flattening: a self-contained movie file written from a movie's edit lists with libavformat, by
// copying the packets of the media files (no decoding, no encoding). Each enabled video and sound
// track that plays a stream becomes one stream of the file; text and timecode tracks are left out.
// A stream copy is possible when every segment of a track plays the same kind of stream (codec,
// picture size, sample rate and channels) at rate 1, and every video segment starts on a key frame
// (the first segment of a track may start anywhere: the frames before its start are hidden by the
// file's edit list). Sound is cut at packet edges. Empty time between segments is kept as a gap.
// The file is written whole to a fresh name and renamed over path (replacement_file.h), with the
// user's umask: a failed or cancelled flattening leaves an old file at path as it was. Any thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/files.h"

#include <functional>
#include <string>

namespace platform::media {

// A segment would have to be encoded again: another kind of stream, a scaled rate, a video cut
// between key frames, or a media file that is missing.
constexpr OSErr movieNeedsEncodingErr = -2060;
constexpr OSErr flattenCancelledErr = -128;   // userCanceledErr

// Told the fraction written (0 to 1) now and then; answering false cancels the flattening.
using FlattenProgress = std::function<bool(double fraction)>;

// Writes the movie as a self-contained movie file at path (UTF-8); the container follows path's
// extension (QuickTime for ".mov" and any extension libavformat does not know). noErr;
// invalidMovie for a null movie; paramErr when no track has anything to write;
// movieNeedsEncodingErr; flattenCancelledErr; ioErr when the file cannot be written.
OSErr FlattenMovieToPath(Movie movie, const std::string& path, const FlattenProgress& progress = {});

}  // namespace platform::media
