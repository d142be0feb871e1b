// Movie files of still pictures: each picture is compressed (Motion JPEG) and written as one or
// more video samples of a given duration into a QuickTime file, with libavformat and libavcodec,
// whole (replacement_file.h) and with the user's umask. Any thread.
#pragma once

#include "platform/media/still_frame.h"
#include "platform/toolbox/types.h"

#include <string>
#include <vector>

namespace platform::media {

struct StillPicture {
    const StillFrame* picture = nullptr;   // all pictures of a file share one size (even sides)
    SInt32 copies = 1;       // samples made of the picture
    SInt32 duration = 1;     // of each sample, in units of the file's time scale
};

// Writes the pictures in order to path (UTF-8) at the time scale; false when there is nothing to
// write, a size differs or is empty, or a step of encoding or writing fails.
bool WriteStillMovie(const std::string& path, const std::vector<StillPicture>& pictures, SInt32 timeScale);
// True when stills can be compressed here: every codec type maps to Motion JPEG.
bool StillCodecAvailable(OSType codecType);

}  // namespace platform::media
