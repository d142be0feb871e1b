// The default sound device pulling the sound to play. The device's code (Qt Multimedia) lives in a
// module of its own (libqmsound, sound_output_qt.cpp) that the first start opens, so that start-up
// loads neither it nor the libraries it depends on. Main thread.
#pragma once

#include <functional>
#include <memory>

namespace platform::media {

// A started output; ending it stops the device.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // The seconds of sound the device has played, less what it still holds buffered.
    virtual double playedSeconds() const = 0;
};

// Fills samples with the next frames (interleaved floats, one per channel), on the main thread.
using SoundSource = std::function<void(float* samples, long frames)>;

// The default device started on the source, with about bufferSeconds buffered; null when there is
// no device, it refuses the format or does not start, or the module is missing.
std::unique_ptr<SoundOutput> startSoundOutput(int sampleRate, int channels, double bufferSeconds, SoundSource source);

// The module's entry, by this name: the output (owned by the caller) or null.
using StartSoundOutputFunction = SoundOutput* (*)(int sampleRate, int channels, double bufferSeconds, SoundSource* source);

}  // namespace platform::media
