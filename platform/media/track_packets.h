// The packets of one movie track as an export writes them, for the files of this folder.
#pragma once

#include "platform/media/export/movie_flatten.h"
#include "platform/media/movie_model.h"
#include "platform/media/text_streams.h"

#include <memory>

namespace platform::media {

// The packets of the track written into stream (whose codec parameters it sets) of a file of the
// container's format, copied or encoded again as the settings ask; the settings must outlive the
// source. Null with paramErr for a track with nothing to write, or with the error of its preparation.
std::unique_ptr<PacketSource> NewTrackPackets(const TrackRecord& track, TimeScale movieScale, AVStream* stream,
                                              const AVOutputFormat* container, const ExportSettings& settings,
                                              OSErr* error);

// The result of a failed write of libavformat's error: dskFulErr when the drive (or the user's
// quota) is full, else ioErr.
[[nodiscard]] OSErr MuxerWriteFailure(int error);

}  // namespace platform::media
