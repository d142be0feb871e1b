// Transcoding one recorded transport-stream segment of an IP camera into a movie part: its first
// picture and sound streams decoded and encoded again with the settings given (every stream is
// encoded, also one that already has the codec and size asked for), written as one self-contained
// movie file whose times start at 0. The file is written whole under a fresh name and renamed over
// output, so that an old file there is replaced only by a complete one. Any thread.
#pragma once

#include "platform/media/movie_flatten.h"

#include <string>

namespace platform::media {

// noErr; noMovieFound when the segment holds nothing playable; the errors of ExportMovieToPath.
// progress may cancel, as for ExportMovieToPath.
OSErr ConvertSegmentToMovie(const std::string& input, const std::string& output, const ExportSettings& settings,
                            const FlattenProgress& progress = {});

}  // namespace platform::media
