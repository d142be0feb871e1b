// Sound tracks mixed on the movie's time axis.
#include "platform/media/movie_sound_mixer.h"

#include "platform/media/ffmpeg.h"
#include "platform/media/ffmpeg_library.h"

#include <algorithm>

namespace platform::media {

namespace {

SInt64 sampleOf(SInt64 movieTime, TimeScale scale)
{
    return ffmpeg().av_rescale_rnd(movieTime, SoundMixer::kSampleRate, scale, AV_ROUND_UP);
}

float gainOf(SInt16 volume)
{
    return std::max<float>(volume, 0) / 0x0100;
}

}  // namespace

std::vector<SoundMixer::Track> SoundMixer::tracksOf(const MovieRecord& movie)
{
    std::vector<Track> tracks;
    for (const auto& track : movie.tracks)
        if (track->mediaType == SoundMediaType && track->enabled)
            tracks.push_back({TrackTimeline(*track, movie.timeScale), gainOf(movie.play.volume) * gainOf(track->volume)});
    return tracks;
}

void SoundMixer::setTracks(std::vector<Track> tracks)
{
    playing_.clear();
    for (Track& track : tracks)
        playing_.push_back({std::move(track), {}, -1, -1});
}

void SoundMixer::setGains(const std::vector<float>& gains)
{
    for (size_t track = 0; track < playing_.size() && track < gains.size(); ++track)
        playing_[track].track.gain = gains[track];
}

void SoundMixer::seek(SInt64 movieTime)
{
    const TimeScale scale = playing_.empty() ? kDefaultMovieTimeScale : playing_.front().track.timeline.scale();
    position_ = sampleOf(std::max<SInt64>(movieTime, 0), scale);
    primed_ = false;
    phase_ = 0;
    block_.clear();
    nextInBlock_ = 0;
}

void SoundMixer::read(float* interleaved, long frames)
{
    std::fill(interleaved, interleaved + frames * kChannels, 0.0f);
    for (Playing& playing : playing_)
        mix(playing, interleaved, position_, frames);
    std::for_each(interleaved, interleaved + frames * kChannels, [](float& sample) { sample = std::clamp(sample, -1.0f, 1.0f); });
    position_ += frames;
}

void SoundMixer::nextSample(float* sample)
{
    if (nextInBlock_ * kChannels >= static_cast<long>(block_.size())) {
        block_.resize(kBlockFrames * kChannels);
        read(block_.data(), kBlockFrames);
        nextInBlock_ = 0;
    }
    std::copy_n(block_.data() + nextInBlock_ * kChannels, kChannels, sample);
    ++nextInBlock_;
}

void SoundMixer::readAtRate(float* interleaved, long frames, double rate)
{
    if (!primed_) {
        nextSample(before_);
        nextSample(after_);
        primed_ = true;
    }
    for (long frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < kChannels; ++channel) {
            const double sample = before_[channel] * (1.0 - phase_) + after_[channel] * phase_;
            interleaved[frame * kChannels + channel] = static_cast<float>(sample);
        }
        for (phase_ += rate; phase_ >= 1.0; phase_ -= 1.0) {
            std::copy_n(after_, kChannels, before_);
            nextSample(after_);
        }
    }
}

AudioSource* SoundMixer::sourceFor(Playing& playing, const Edit& edit)
{
    const std::string key = edit.media->path() + '#' + std::to_string(edit.stream);
    auto found = playing.sources.find(key);
    if (found == playing.sources.end())
        found = playing.sources.emplace(key, AudioSource::open(edit.media, edit.stream, kSampleRate, kChannels)).first;
    return found->second.get();
}

void SoundMixer::mix(Playing& playing, float* interleaved, SInt64 from, long frames)
{
    const TrackTimeline& timeline = playing.track.timeline;
    const TimeScale scale = timeline.scale();
    long done = 0;
    while (done < frames) {
        const SInt64 sample = from + done;
        const long at = timeline.segmentAt(ffmpeg().av_rescale_rnd(sample, scale, kSampleRate, AV_ROUND_DOWN));
        if (at < 0 || sample >= sampleOf(timeline.end(), scale))
            return;
        const TimelineSegment& segment = timeline.segment(at);
        const long count = static_cast<long>(std::clamp<SInt64>(sampleOf(segment.end, scale) - sample, 1, frames - done));
        AudioSource* source = segment.plays() && segment.edit.rate == 1.0 ? sourceFor(playing, segment.edit) : nullptr;
        if (source && (playing.segment != at || playing.next != sample)) {
            const SInt64 media = segment.mediaOrigin
                + ffmpeg().av_rescale(sample * scale - segment.start * kSampleRate, segment.edit.timeBase.den,
                             static_cast<SInt64>(kSampleRate) * scale * segment.edit.timeBase.num);
            source->seek(media);
        }
        if (source) {
            scratch_.resize(static_cast<size_t>(count) * kChannels);
            const long got = source->read(scratch_.data(), count);
            float* out = interleaved + done * kChannels;
            for (long i = 0; i < got * kChannels; ++i)
                out[i] += scratch_[static_cast<size_t>(i)] * playing.track.gain;
            playing.segment = at;
            playing.next = sample + count;
        }
        done += count;
    }
}

}  // namespace platform::media
