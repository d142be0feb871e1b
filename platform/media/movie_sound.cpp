// A movie's sound through a QAudioSink in pull mode, its played position the movie's clock.
#include "platform/media/movie_sound.h"

#include "platform/appkit/clock.h"
#include "platform/media/movie_sound_mixer.h"

#include <QtCore/QIODevice>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSink>
#include <QtMultimedia/QMediaDevices>

#include <algorithm>
#include <cmath>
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

// The mixed sound at the movie's rate: movie samples read at rate per output sample, linearly
// interpolated between the two samples around each output sample.
class SoundFeed : public QIODevice {
public:
    explicit SoundFeed(double rate) : rate_(rate) { open(QIODevice::ReadOnly); }

    SoundMixer mixer;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return INT32_MAX; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        constexpr int kChannels = SoundMixer::kChannels;
        const long frames = static_cast<long>(maxSize / static_cast<qint64>(kChannels * sizeof(float)));
        auto* out = reinterpret_cast<float*>(data);
        if (!primed_) {
            nextSample(before_);
            nextSample(after_);
            primed_ = true;
        }
        for (long frame = 0; frame < frames; ++frame) {
            for (int channel = 0; channel < kChannels; ++channel)
                out[frame * kChannels + channel] = static_cast<float>(before_[channel] * (1.0 - phase_) + after_[channel] * phase_);
            for (phase_ += rate_; phase_ >= 1.0; phase_ -= 1.0) {
                std::copy(after_, after_ + kChannels, before_);
                nextSample(after_);
            }
        }
        return frames * kChannels * static_cast<qint64>(sizeof(float));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr long kBlockFrames = 1024;

    void nextSample(float* sample)
    {
        if (next_ == kBlockFrames) {
            mixer.read(block_.data(), kBlockFrames);
            next_ = 0;
        }
        std::copy_n(block_.data() + next_ * SoundMixer::kChannels, SoundMixer::kChannels, sample);
        ++next_;
    }

    double rate_;
    double phase_ = 0;
    bool primed_ = false;
    std::vector<float> block_ = std::vector<float>(kBlockFrames * SoundMixer::kChannels);
    long next_ = kBlockFrames;
    float before_[SoundMixer::kChannels] = {};
    float after_[SoundMixer::kChannels] = {};
};

}  // namespace

struct MovieSound::Output {
    std::unique_ptr<SoundFeed> feed;
    std::unique_ptr<QAudioSink> sink;
    double reported = -1;       // the device's last played position, and the uptime when it came
    double reportedAt = 0;
    double last = 0;            // the clock never goes back

    double playedSeconds() const
    {
        const QAudioFormat format = sink->format();
        const double buffered = format.durationForBytes(static_cast<qint32>(sink->bufferSize() - sink->bytesFree())) / 1e6;
        return std::max(sink->processedUSecs() / 1e6 - buffered, 0.0);
    }

    double clock()
    {
        const double played = playedSeconds();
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
            output_->feed->mixer.setGains(gains);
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
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (tracks.empty() || device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(SoundMixer::kSampleRate);
    format.setChannelCount(SoundMixer::kChannels);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        return;
    auto output = std::make_unique<Output>();
    output->feed = std::make_unique<SoundFeed>(movie_->play.rate);
    output->feed->mixer.setTracks(std::move(tracks));
    output->feed->mixer.seek(currentTime(*movie_));
    output->sink = std::make_unique<QAudioSink>(device, format);
    output->sink->setBufferSize(format.bytesForDuration(static_cast<qint64>(kBufferSeconds * 1e6)));
    output->sink->start(output->feed.get());
    if (output->sink->error() != QAudio::NoError)
        return;
    output_ = std::move(output);
    setMovieClock(*movie_, [output = output_.get()] { return output->clock(); });
}

void MovieSound::stop()
{
    if (!output_)
        return;
    setMovieClock(*movie_, nullptr);
    output_->sink->stop();
    output_.reset();
}

}  // namespace platform::media
