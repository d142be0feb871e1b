// Small movie files of a generated test pattern (moving diagonal bands), for tests: one MPEG-4
// video stream in a QuickTime container, written with libavformat and libavcodec, whole (the file
// appears only once complete) and with the user's umask. Any thread.
#pragma once

#include "platform/toolbox/types.h"

#include <string>

namespace platform::media {

struct TestPattern {
    SInt32 width = 160;             // even
    SInt32 height = 120;            // even
    SInt32 framesPerSecond = 25;
    SInt32 frameCount = 25;
};

// Writes the pattern to path (UTF-8); false when a step of the encoding or writing fails.
bool WriteTestPatternMovie(const std::string& path, const TestPattern& pattern);

}  // namespace platform::media
