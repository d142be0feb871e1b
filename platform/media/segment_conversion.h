// Transcoding one recorded transport-stream segment of an IP camera into a movie part: its first
// picture stream and its first sound stream are decoded and encoded again with the settings given
// (H.264 pictures of the settings' size, or the segment's own when 0; AAC sound at the settings'
// rate and channels, or the segment's own when 0), written as one QuickTime movie whose time 0 is
// the segment's earliest picture or sound; every picture, the last included, lasts one picture
// time of the segment's rate. The file is written whole under a fresh name and
// renamed over output, so that an old file there is replaced only by a complete movie. Any thread.
#pragma once

#include "platform/media/export/movie_flatten.h"

#include <string>

namespace platform::media {

// noErr; noMovieFound when the segment holds neither pictures nor sound; movieEncodingFailedErr
// when a decoder or encoder fails; flattenCancelledErr when progress answered false; dskFulErr or
// ioErr when the file cannot be written.
[[nodiscard]] OSErr ConvertSegmentToMovie(const std::string& input, const std::string& output, const ExportSettings& settings,
                            const FlattenProgress& progress = {});

}  // namespace platform::media
