// The packets of one sound stream that mixes every enabled sound track of a movie (each at its
// gain, silence where none plays) from the movie's start to its end, encoded as the export settings
// ask (AAC, or 16-bit PCM), at 48 kHz stereo. Used by the movie export when the settings mix sound.
#pragma once

#include "platform/media/export/movie_flatten.h"
#include "platform/media/ffmpeg_handles.h"
#include "platform/media/movie_model.h"
#include "platform/media/movie_sound_mixer.h"
#include "platform/media/export/stretch_encoder.h"
#include "platform/media/text_streams.h"

namespace platform::media {

class MixedSoundPackets : public PacketSource {
public:
    // The stream takes the encoder's parameters; *error is set (and the source unusable) when the
    // encoder cannot be made.
    MixedSoundPackets(const MovieRecord& movie, const ExportSettings& settings, AVStream* stream, OSErr* error);

    AVPacket* next(OSErr* error) override;
    void consumed() override { pending_ = false; }

    // Whether the movie has an enabled sound track to mix.
    static bool hasSound(const MovieRecord& movie);

private:
    // Sends the next block of mixed samples, or the end; false on failure.
    bool feed();

    SoundMixer mixer_;
    std::unique_ptr<StreamEncoder> encoder_;
    AVStream* stream_;
    PacketHandle packet_;
    FrameHandle frame_;
    SInt64 total_ = 0;      // samples of the movie
    SInt64 sent_ = 0;       // samples sent to the encoder
    bool flushed_ = false;
    bool pending_ = false;
};

}  // namespace platform::media
