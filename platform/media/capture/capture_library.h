// libavdevice, and the few libavformat and libavutil calls that only capture makes, opened on the
// first capture rather than at start-up.
#pragma once

#include "platform/media/capture/capture_session.h"
#include "platform/media/ffmpeg.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavutil/error.h>
}

#include <memory>
#include <string>

namespace platform::media {

// The functions capture calls, each resolved from the libraries.
struct CaptureLibrary {
    decltype(&avdevice_register_all) registerAll;
    decltype(&avdevice_list_input_sources) listInputSources;
    decltype(&avdevice_free_list_devices) freeListDevices;
    decltype(&av_find_input_format) findInputFormat;
    decltype(&avio_alloc_context) ioAllocContext;
    decltype(&avio_context_free) ioContextFree;
    decltype(&av_strerror) strerror;
};

// The library, opened on the first call (any thread) with its devices registered; null when it or
// one of its functions is missing.
const CaptureLibrary* captureLibrary();

struct CaptureSourceCloser {
    void operator()(AVFormatContext* context) const;
};
using CaptureSourceHandle = std::unique_ptr<AVFormatContext, CaptureSourceCloser>;

// The source opened through libavdevice with its options, its stream information read; null with
// a readable reason in *error when it cannot be.
CaptureSourceHandle openCaptureSource(const CaptureSource& source, std::string* error);
// libavutil's text for an FFmpeg error code.
std::string captureErrorText(int code);

}  // namespace platform::media
