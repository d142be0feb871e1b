// The formats that a capture device offers: for a video4linux2 device, every pixel format, frame
// size and frame interval that the driver lists (libavdevice lists none); for other sources, the
// one format the source delivers when opened. Any thread.
#pragma once

#include "platform/media/capture/capture_session.h"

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
    // Picture and sound in one stream; pixelFormat is then its kind: "dv  ", "mp1s" (MPEG-1 system),
    // "mp2p" (MPEG-2 program), "mp2t" (MPEG-2 transport), else the driver's code.
    bool muxed = false;
    SInt32 fieldCount = 0;        // pictures: 1 progressive, 2 interlaced; 0 when not told
    std::string channelLayout;    // sound: FFmpeg's name of the channel layout ("stereo"); empty when none
};

// Empty when the device cannot be opened.
std::vector<CaptureDeviceFormat> CaptureDeviceFormats(const CaptureSource& source);

}  // namespace platform::media
