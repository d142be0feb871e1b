// Listening to a capture session: its incoming sound played on the default sound device (the
// output movie playback uses) at a chosen volume, with each channel switched on or off. The
// device is open only while the volume is above 0 and sound has come; about half a second is kept
// waiting, older sound is dropped so that what is heard stays live. take() runs on the session's
// output thread; the rest on the main thread.
#pragma once

#include "platform/media/capture/capture_session.h"
#include "platform/media/sound_output.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace platform::media {

class CaptureAudioPreviewOutput {
public:
    static constexpr int kChannels = 16;   // channels that can be switched

    CaptureAudioPreviewOutput();
    ~CaptureAudioPreviewOutput();
    CaptureAudioPreviewOutput(const CaptureAudioPreviewOutput&) = delete;
    CaptureAudioPreviewOutput& operator=(const CaptureAudioPreviewOutput&) = delete;

    void take(const CaptureSample& sample);
    // 0 (silent, the device closed) to 1.
    float volume() const { return volume_.load(); }
    void setVolume(float volume);
    // The channels of the incoming sound; 0 before any.
    int channelCount() const;
    // False beyond the channels that can be switched.
    bool isChannelEnabled(int index) const;
    void setChannelEnabled(bool enabled, int index);
    // Whether the sound device plays it now.
    bool isPlaying() const { return device_ != nullptr; }
    // The devices change: the waiting sound and its format are forgotten; volume and switches stay.
    void reset();
    // The next frames as the device takes them: enabled channels at the volume, silence where no
    // sound waits.
    void pull(float* samples, long frames);

private:
    void startIfWanted();

    mutable std::mutex mutex_;
    std::deque<float> waiting_;   // interleaved
    int sampleRate_ = 0;
    int channels_ = 0;
    int deviceRate_ = 0;
    int deviceChannels_ = 0;
    std::atomic<float> volume_{0};
    std::atomic<UInt32> disabled_{0};   // one bit per switched-off channel
    std::atomic<bool> startQueued_{false};
    std::unique_ptr<SoundOutput> device_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::media
