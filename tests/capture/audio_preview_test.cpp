// Listening to the incoming sound: what the sound device is given at a volume, with channels
// switched off, with sound that waited too long dropped, and after the devices change; and the
// capture window's volume that starts silent.
#include "platform/media/capture/capture_audio_preview.h"

#include "platform/media/capture/capture_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::media::CaptureAudioPreviewOutput;

// Interleaved 16-bit sound of the channels at the rate: sample k of channel c is value(k, c).
struct SoundFrame {
    SoundFrame(int channels, int frames, int rate, int16_t (*value)(int k, int c)) : samples(static_cast<size_t>(channels * frames))
    {
        for (int k = 0; k < frames; ++k)
            for (int c = 0; c < channels; ++c)
                samples[static_cast<size_t>(k * channels + c)] = value(k, c);
        planes[0] = reinterpret_cast<uint8_t*>(samples.data());
        frame.format = AV_SAMPLE_FMT_S16;
        frame.nb_samples = frames;
        frame.ch_layout.nb_channels = channels;
        frame.extended_data = planes;
        holder.frame = &frame;
        sample.mediaType = platform::media::CaptureMediaType::Audio;
        sample.sampleRate = rate;
        sample.channels = channels;
        sample.sampleCount = frames;
        sample.frame = &holder;
    }
    std::vector<int16_t> samples;
    uint8_t* planes[1]{};
    AVFrame frame{};
    platform::media::CaptureFrame holder;
    platform::media::CaptureSample sample;
};

std::vector<float> pulled(CaptureAudioPreviewOutput& output, long frames, int channels)
{
    std::vector<float> samples(static_cast<size_t>(frames * channels), 99.0f);
    output.pull(samples.data(), frames);
    return samples;
}

TEST(CaptureAudioPreview, TheDeviceGetsTheEnabledChannelsAtTheVolume)
{
    CaptureAudioPreviewOutput output;
    EXPECT_EQ(output.channelCount(), 0);
    EXPECT_EQ(pulled(output, 2, 1), (std::vector<float>{0, 0}));   // silence before any sound

    SoundFrame sound(2, 4, 1000, [](int, int c) -> int16_t { return c == 0 ? 16384 : -8192; });
    output.take(sound.sample);
    EXPECT_EQ(output.channelCount(), 2);
    output.setVolume(0.5f);
    output.setChannelEnabled(false, 1);
    EXPECT_FALSE(output.isChannelEnabled(1));
    EXPECT_FALSE(output.isChannelEnabled(16));
    const std::vector<float> heard = pulled(output, 5, 2);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0, 0.25f, 0, 0.25f, 0, 0.25f, 0, 0, 0}));   // the fifth frame had not come

    output.setVolume(3);   // at most full
    EXPECT_EQ(output.volume(), 1.0f);
    output.setVolume(0);
    EXPECT_FALSE(output.isPlaying());
}

TEST(CaptureAudioPreview, OnlyTheNewestHalfSecondWaitsAndAChangeOfDevicesForgetsIt)
{
    CaptureAudioPreviewOutput output;
    output.setChannelEnabled(true, 0);
    for (int second = 0; second < 2; ++second) {
        SoundFrame sound(1, 1000, 1000, [](int k, int) -> int16_t { return static_cast<int16_t>(k); });
        output.take(sound.sample);
    }
    output.setVolume(1);
    const std::vector<float> heard = pulled(output, 600, 1);
    EXPECT_FLOAT_EQ(heard[0], 500 / 32768.0f);     // sound from half a second before the last
    EXPECT_FLOAT_EQ(heard[499], 999 / 32768.0f);
    EXPECT_EQ(heard[500], 0.0f);

    SoundFrame more(1, 10, 1000, [](int, int) -> int16_t { return 1000; });
    output.take(more.sample);
    output.reset();
    EXPECT_EQ(output.channelCount(), 0);
    EXPECT_EQ(pulled(output, 3, 1), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(output.volume(), 1.0f);   // the volume stays
    output.setVolume(0);
}

}  // namespace
