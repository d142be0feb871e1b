// Movie files of still pictures: each picture is compressed (Motion JPEG) and written as one or
// more video samples of a given duration into a QuickTime file, with libavformat and libavcodec,
// whole (replacement_file.h) and with the user's umask. Any thread.
#pragma once

#include "platform/media/still_frame.h"
#include "platform/cf/types.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::media {

struct StillPicture {
    const StillFrame* picture = nullptr;   // all pictures of a file share one size (even sides)
    SInt32 copies = 1;       // samples made of the picture
    SInt32 duration = 1;     // of each sample, in units of the file's time scale
};

// Writes pictures one after another as they come, so that a long movie never holds more than one
// picture: sides even and at least 2, all pictures of the writer's size. The file appears at path
// only when finish() succeeds; a writer that ends unfinished leaves an old file there as it was.
class StillMovieWriter {
public:
    StillMovieWriter(const std::string& path, SInt32 width, SInt32 height, SInt32 timeScale);
    ~StillMovieWriter();
    StillMovieWriter(const StillMovieWriter&) = delete;
    StillMovieWriter& operator=(const StillMovieWriter&) = delete;

    // False once opening or a step failed (nothing more is written then) or the writer finished.
    bool valid() const;
    // Appends copies samples of the picture, each lasting duration units of the time scale.
    bool add(const StillFrame& picture, SInt32 duration, SInt32 copies = 1);
    // Ends the file and puts it at path; false when nothing was added or a step failed.
    bool finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Writes the pictures in order to path (UTF-8) at the time scale; false when there is nothing to
// write, a size differs or is empty, or a step of encoding or writing fails.
bool WriteStillMovie(const std::string& path, const std::vector<StillPicture>& pictures, SInt32 timeScale);
// True when stills can be compressed here: every codec type maps to Motion JPEG.
bool StillCodecAvailable(OSType codecType);

}  // namespace platform::media
