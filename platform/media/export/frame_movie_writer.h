// Movies written picture by picture, each picture one frame of a given duration, into a QuickTime
// file (the "mov" muxer whatever the file's name), with the codec that a four-character type
// names: "jpeg" Motion JPEG (4:4:4, any size), "avc1" H.264 (libx264, no frame delay) and "mp4v"
// MPEG-4 part 2 (both 4:2:0, even sides). Any other type, or a size the codec refuses, cannot
// compress: the writer is not valid. The written length counts the frames the encoder accepted,
// so a caller sees at once when a frame did not lengthen the movie. The file appears at the path
// only when finish() succeeds (replacement_file.h); until then an existing file stays as it was.
// Motion JPEG pictures are each compressed on their own, so a picture equal to the one before is not
// compressed again: its frame is written again for the new time. One thread at a time.
#pragma once

#include "platform/appkit/graphics.h"

#include <memory>
#include <string>

namespace platform::media {

class FrameMovieWriter {
public:
    // Quality from 0 to 1023 (the highest).
    FrameMovieWriter(const std::string& path, int width, int height, SInt32 timeScale, const std::string& codecType,
                     int quality);
    ~FrameMovieWriter();
    FrameMovieWriter(const FrameMovieWriter&) = delete;
    FrameMovieWriter& operator=(const FrameMovieWriter&) = delete;

    // False when the codec could not be opened, a step failed or the writer finished.
    bool valid() const;
    // Appends the picture (scaled to the movie's size) lasting duration units; false on failure,
    // after which the writer is no longer valid.
    bool addImage(CGImageRef image, SInt32 duration);
    // The length written so far, in units of the time scale.
    SInt64 duration() const;
    // Ends the file and puts it at the path; false when nothing was added or a step failed.
    bool finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::media
