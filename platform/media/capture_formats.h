// The formats that a capture device offers: for a video4linux2 device, every pixel format, frame
// size and frame interval that the driver lists (libavdevice lists none); for other sources, the
// one format the source delivers when opened. Any thread.
#pragma once

#include "platform/media/capture_session.h"

#include <string>
#include <vector>

namespace platform::media {

struct CaptureFrameRate {
    SInt32 num = 0;   // frames per second as num/den
    SInt32 den = 1;
};

struct CaptureDeviceFormat {
    std::string pixelFormat;   // the driver's four-character code ("YUYV", "MJPG"), or FFmpeg's name
    std::string description;   // the driver's description, else empty
    SInt32 width = 0;          // 0 for a sound format
    SInt32 height = 0;
    std::vector<CaptureFrameRate> frameRates;   // the rates offered at this size; empty when not listed
    SInt32 sampleRate = 0;     // sound
    SInt32 channels = 0;
};

// Empty when the device cannot be opened.
std::vector<CaptureDeviceFormat> CaptureDeviceFormats(const CaptureSource& source);

}  // namespace platform::media
