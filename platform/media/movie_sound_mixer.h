// The sound of a movie's enabled sound tracks mixed on the movie's time axis: 48 kHz stereo float,
// each track at its gain (movie volume x track volume), silence for empty time, past a track's end,
// for scaled segments and where a stream cannot be decoded. One thread at a time.
#pragma once

#include "platform/media/capture/audio_source.h"
#include "platform/media/movie_timeline.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {

class SoundMixer {
public:
    static constexpr SInt32 kSampleRate = 48000;
    static constexpr SInt32 kChannels = 2;

    struct Track {
        TrackTimeline timeline;
        float gain = 1;
    };

    // The tracks to mix; their sources are opened when first reached.
    void setTracks(std::vector<Track> tracks);
    // Changes the gains of the tracks (in order) without moving.
    void setGains(const std::vector<float>& gains);
    // Moves to the movie time (in the timelines' time scale).
    void seek(SInt64 movieTime);
    // Fills frames sample frames (interleaved stereo) from the position and moves past them.
    void read(float* interleaved, long frames);
    // The same played at rate (0 < rate): rate samples of movie sound per sample given, linearly
    // interpolated, so that the pitch follows the rate as on tape.
    void readAtRate(float* interleaved, long frames, double rate);

    // The enabled sound tracks of the movie at their gains. Main thread.
    static std::vector<Track> tracksOf(const MovieRecord& movie);

private:
    struct Playing {
        Track track;
        std::map<std::string, std::unique_ptr<AudioSource>> sources;
        long segment = -1;          // the segment whose source stands at sample `next`
        SInt64 next = -1;
    };

    void mix(Playing& playing, float* interleaved, SInt64 from, long frames);
    void nextSample(float* sample);
    AudioSource* sourceFor(Playing& playing, const Edit& edit);

    std::vector<Playing> playing_;
    SInt64 position_ = 0;           // samples from movie time 0
    std::vector<float> scratch_;

    // readAtRate: the samples around the play position, the position between them, and a block of
    // mixed samples read ahead.
    static constexpr long kBlockFrames = 1024;
    bool primed_ = false;
    float before_[kChannels] = {};
    float after_[kChannels] = {};
    double phase_ = 0;
    std::vector<float> block_;
    long nextInBlock_ = 0;
};

}  // namespace platform::media
