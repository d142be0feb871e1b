// The decoded sound of one sound stream for one player, resampled to interleaved 32-bit float at a
// chosen rate and channel count. Owns its own reader of the file and its own decoder. One thread at
// a time.
#pragma once

#include "platform/media/media_file.h"

#include <memory>

namespace platform::media {

class AudioSource {
public:
    // The source of a sound stream of the file, positioned at its start; null when the stream is not
    // sound, its codec is not supported, the output format is not sensible or the file cannot be
    // read.
    static std::unique_ptr<AudioSource> open(std::shared_ptr<const MediaFile> file, SInt32 stream,
                                             SInt32 sampleRate = 48000, SInt32 channels = 2);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const MediaStream& stream() const;
    SInt32 sampleRate() const;
    SInt32 channels() const;

    // Moves to time (in the stream's time base): the next read starts with the sample at that time.
    // False when the file cannot seek there; the position is then the end.
    bool seek(SInt64 time);
    // Fills up to frames sample frames (frames * channels floats) from the current position; the
    // count given, 0 at the end or on a read or decode failure.
    long read(float* interleaved, long frames);

private:
    struct State;
    explicit AudioSource(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace platform::media
