// The live preview of a capture session: the newest picture, scaled for a preview at most about
// twelve times a second and handed to a picture handler, and the sound's average power per
// channel for level meters. take() runs on the session's output thread; the rest on any thread.
#pragma once

#include "platform/appkit/image.h"
#include "platform/media/capture/capture_session.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QImage;
struct AVFrame;

namespace platform::media {

class PreviewPictureMaker;

// Channels the meters show at most.
constexpr int kCaptureMeterChannels = 16;
// The power of silence, in dB.
constexpr float kCaptureSilenceLevel = -160.0f;

// The average power of each channel of interleaved or planar samples, in dB of full scale (at most
// kCaptureMeterChannels channels; silence kCaptureSilenceLevel). Empty for a frame without sound
// or in a sample format it does not read.
std::vector<float> CaptureAveragePowerLevels(const AVFrame& frame);
// The frame's sound as interleaved floats in [-1, 1], every channel; empty as above.
std::vector<float> CaptureInterleavedSamples(const AVFrame& frame);
// The same for a sound sample; empty for a video sample or one without sound.
std::vector<float> CaptureInterleavedSamples(const CaptureSample& sample);

// Whether the video sample's picture is black: no pixel of it, as 32-bit ARGB, has a red, green or
// blue byte other than 0 (alpha does not count). False for a sound sample, a sample without a
// picture or one that cannot be converted.
bool CaptureSampleIsBlack(const CaptureSample& sample);
// The video sample's picture at its own size as an opaque image (a new image the caller releases);
// null for a sound sample, a sample without a picture, a side above kCGImageMaxSide or one that
// cannot be converted. Any thread.
CGImageRef NewCGImageFromCaptureSample(const CaptureSample& sample);

class CapturePreview {
public:
    using PictureHandler = std::function<void(const QImage& picture)>;

    CapturePreview();
    ~CapturePreview();
    CapturePreview(const CapturePreview&) = delete;
    CapturePreview& operator=(const CapturePreview&) = delete;

    // Called on the output thread with each preview picture; null stops the pictures.
    void setPictureHandler(PictureHandler handler);
    void take(const CaptureSample& sample);
    // The levels of the latest sound, one per channel; empty before any sound.
    std::vector<float> averagePowerLevels() const;
    // Forgets the levels, when the devices change.
    void reset();

private:
    mutable std::mutex mutex_;
    PictureHandler onPicture_;
    std::vector<float> levels_;
    std::unique_ptr<PreviewPictureMaker> pictures_;   // output thread
    std::chrono::steady_clock::time_point lastPicture_;
};

}  // namespace platform::media
