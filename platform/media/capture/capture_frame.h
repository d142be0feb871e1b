// What a capture sample carries for the movie file output, for the capture files of this folder.
#pragma once

#include "platform/media/ffmpeg.h"
#include "platform/media/capture/capture_session.h"

#include <vector>

namespace platform::media {

// The capture clock as a time base.
constexpr AVRational kCaptureTicks{1, static_cast<int>(kCaptureTimeScale)};

struct CaptureFrame {
    AVFrame* frame = nullptr;   // owned by the session
};

// The frame rates and formats of a session's inputs, known once they are open.
struct CaptureSourceFormat {
    bool hasVideo = false;
    int width = 0;
    int height = 0;
    AVRational frameRate{0, 1};
    // The sound connections: one for each input that delivers sound, in the order of the inputs.
    struct Sound {
        int sampleRate = 0;
        int channels = 0;
    };
    std::vector<Sound> sounds;
};

}  // namespace platform::media
