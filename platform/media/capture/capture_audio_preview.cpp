#include "platform/media/capture/capture_audio_preview.h"

#include "platform/appkit/services/main_queue.h"
#include "platform/media/capture/capture_frame.h"
#include "platform/media/capture/capture_preview.h"

#include <algorithm>

namespace platform::media {

namespace {

constexpr double kWaitingSeconds = 0.5;
constexpr double kDeviceBufferSeconds = 0.1;

}  // namespace

CaptureAudioPreviewOutput::CaptureAudioPreviewOutput() = default;
CaptureAudioPreviewOutput::~CaptureAudioPreviewOutput() = default;

void CaptureAudioPreviewOutput::take(const CaptureSample& sample)
{
    const AVFrame* frame = sample.frame ? sample.frame->frame : nullptr;
    if (sample.mediaType != CaptureMediaType::Audio || !frame || sample.sampleRate <= 0)
        return;
    std::vector<float> samples = CaptureInterleavedSamples(*frame);
    const int channels = frame->ch_layout.nb_channels;
    if (samples.empty())
        return;
    bool formatChanged = false;
    {
        std::lock_guard lock(mutex_);
        if (sampleRate_ != sample.sampleRate || channels_ != channels) {
            waiting_.clear();
            sampleRate_ = sample.sampleRate;
            channels_ = channels;
            formatChanged = true;
        }
        waiting_.insert(waiting_.end(), samples.begin(), samples.end());
        const auto limit = static_cast<size_t>(kWaitingSeconds * sampleRate_) * static_cast<size_t>(channels_);
        if (waiting_.size() > limit)
            waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(waiting_.size() - limit));
    }
    if ((formatChanged || !device_) && volume_.load() > 0 && !startQueued_.exchange(true))
        dispatch_async_main([this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.lock())
                return;
            startQueued_ = false;
            startIfWanted();
        });
}

void CaptureAudioPreviewOutput::setVolume(float volume)
{
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (volume_.load() > 0)
        startIfWanted();
    else
        device_.reset();
}

void CaptureAudioPreviewOutput::startIfWanted()
{
    int rate = 0;
    int channels = 0;
    {
        std::lock_guard lock(mutex_);
        rate = sampleRate_;
        channels = channels_;
    }
    if (volume_.load() <= 0 || rate <= 0 || channels <= 0)
        return;
    if (device_ && deviceRate_ == rate && deviceChannels_ == channels)
        return;
    device_.reset();
    device_ = startSoundOutput(rate, channels, kDeviceBufferSeconds, [this](float* samples, long frames) { pull(samples, frames); });
    deviceRate_ = device_ ? rate : 0;
    deviceChannels_ = device_ ? channels : 0;
}

int CaptureAudioPreviewOutput::channelCount() const
{
    std::lock_guard lock(mutex_);
    return channels_;
}

bool CaptureAudioPreviewOutput::isChannelEnabled(int index) const
{
    return index >= 0 && index < kChannels && !(disabled_.load() & (1u << index));
}

void CaptureAudioPreviewOutput::setChannelEnabled(bool enabled, int index)
{
    if (index < 0 || index >= kChannels)
        return;
    if (enabled)
        disabled_ &= ~(1u << index);
    else
        disabled_ |= 1u << index;
}

void CaptureAudioPreviewOutput::reset()
{
    device_.reset();
    std::lock_guard lock(mutex_);
    waiting_.clear();
    sampleRate_ = 0;
    channels_ = 0;
}

void CaptureAudioPreviewOutput::pull(float* samples, long frames)
{
    const float volume = volume_.load();
    const UInt32 disabled = disabled_.load();
    std::lock_guard lock(mutex_);
    const int channels = deviceChannels_ > 0 ? deviceChannels_ : std::max(channels_, 1);
    const size_t wanted = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    // Sound of another channel count waits for the device to be opened anew.
    const size_t available = channels == channels_ ? std::min(wanted, waiting_.size()) : 0;
    for (size_t index = 0; index < wanted; ++index) {
        const auto channel = static_cast<int>(index % static_cast<size_t>(channels));
        const bool on = channel >= kChannels || !(disabled & (1u << channel));
        samples[index] = index < available && on ? waiting_[index] * volume : 0.0f;
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(available));
}

}  // namespace platform::media
