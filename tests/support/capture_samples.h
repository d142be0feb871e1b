// Capture samples made in memory, as a session hands them to its outputs.
#pragma once

#include "platform/media/capture/capture_frame.h"
#include "platform/media/ffmpeg_library.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testsupport {

// A 64 x 48 grey camera picture lasting `ticks` of the capture clock (not reference-counted: a
// picture kept from it is a copy).
struct Picture {
    explicit Picture(SInt64 ticks, uint8_t grey = 128, SInt64 at = 0) : pixels(64 * 48 * 4, grey)
    {
        frame.format = AV_PIX_FMT_BGRA;
        frame.width = 64;
        frame.height = 48;
        frame.data[0] = pixels.data();
        frame.linesize[0] = 64 * 4;
        holder.frame = &frame;
        sample.frame = &holder;
        sample.duration = ticks;
        sample.presentationTime = at;
    }
    std::vector<uint8_t> pixels;
    AVFrame frame{};
    platform::media::CaptureFrame holder;
    platform::media::CaptureSample sample;
};

// Silence from one 48 kHz mono microphone: `count` samples starting at `at` ticks.
struct Sound {
    Sound(int count, SInt64 at) : frame(platform::media::ffmpeg().av_frame_alloc())
    {
        frame->format = AV_SAMPLE_FMT_S16;
        frame->sample_rate = 48000;
        frame->nb_samples = count;
        platform::media::ffmpeg().av_channel_layout_default(&frame->ch_layout, 1);
        platform::media::ffmpeg().av_frame_get_buffer(frame, 0);
        std::fill_n(frame->data[0], count * 2, uint8_t{0});
        holder.frame = frame;
        sample.mediaType = platform::media::CaptureMediaType::Audio;
        sample.frame = &holder;
        sample.presentationTime = at;
        sample.duration = static_cast<SInt64>(count) * platform::media::kCaptureTimeScale / 48000;
        sample.sampleRate = 48000;
        sample.channels = 1;
        sample.sampleCount = count;
    }
    ~Sound() { platform::media::ffmpeg().av_frame_free(&frame); }
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    AVFrame* frame;
    platform::media::CaptureFrame holder;
    platform::media::CaptureSample sample;
};

}  // namespace testsupport
