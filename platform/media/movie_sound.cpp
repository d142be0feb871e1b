// A movie's sound through the default sound device, its played position the movie's clock.
#include "platform/media/movie_sound.h"

#include "platform/cf/clock.h"
#include "platform/media/movie_sound_mixer.h"
#include "platform/media/sound_output.h"

#include <algorithm>
#include <vector>

namespace platform::media {

namespace {

constexpr double kMaxSoundRate = 2.0;
constexpr double kBufferSeconds = 0.2;
// The clock runs on from the last position the device reported for at most this long.
constexpr double kMaxClockRunOn = 0.1;

bool soundRate(double rate)
{
    return rate > 0 && rate <= kMaxSoundRate;
}

}  // namespace

struct MovieSound::Output {
    SoundMixer mixer;
    std::unique_ptr<SoundOutput> device;   // pulls from the mixer, so it goes first
    double reported = -1;       // the device's last played position, and the uptime when it came
    double reportedAt = 0;
    double last = 0;            // the clock never goes back

    double clock()
    {
        const double played = device->playedSeconds();
        const double now = platform::clock().uptimeSeconds();
        if (played != reported) {
            reported = played;
            reportedAt = now;
        }
        last = std::max(last, reported + std::min(now - reportedAt, kMaxClockRunOn));
        return last;
    }
};

MovieSound::MovieSound(Movie movie) : movie_(movie)
{
}

MovieSound::~MovieSound()
{
    if (output_)
        movie_->play.clock = nullptr;   // the movie is going: no re-anchoring, no notifications
}

bool MovieSound::playing() const
{
    return output_ != nullptr;
}

void MovieSound::changed(MovieChange change)
{
    if (!soundRate(movie_->play.rate) || !movie_->play.active) {
        stop();
        return;
    }
    switch (change) {
    case MovieChange::volume:
        if (output_) {
            std::vector<float> gains;
            for (const SoundMixer::Track& track : SoundMixer::tracksOf(*movie_))
                gains.push_back(track.gain);
            output_->mixer.setGains(gains);
        }
        return;
    case MovieChange::rate:
    case MovieChange::time:
    case MovieChange::edits:
    case MovieChange::tracks:
        stop();
        start();
        return;
    default:
        return;
    }
}

void MovieSound::start()
{
    std::vector<SoundMixer::Track> tracks = SoundMixer::tracksOf(*movie_);
    if (tracks.empty())
        return;
    auto output = std::make_unique<Output>();
    output->mixer.setTracks(std::move(tracks));
    output->mixer.seek(currentTime(*movie_));
    SoundMixer* mixer = &output->mixer;
    const double rate = movie_->play.rate;
    output->device = startSoundOutput(SoundMixer::kSampleRate, SoundMixer::kChannels, kBufferSeconds,
                                      [mixer, rate](float* samples, long frames) { mixer->readAtRate(samples, frames, rate); });
    if (!output->device)
        return;
    output_ = std::move(output);
    setMovieClock(*movie_, [output = output_.get()] { return output->clock(); });
}

void MovieSound::stop()
{
    if (!output_)
        return;
    setMovieClock(*movie_, nullptr);
    output_.reset();
}

}  // namespace platform::media
