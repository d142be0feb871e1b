// Sound decoded with libavcodec and resampled with libswresample.
#include "platform/media/capture/audio_source.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/movie.h"
#include "platform/media/stream_decoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::media {

namespace {

struct ResamplerDeleter {
    void operator()(SwrContext* resampler) const { ffmpeg().swr_free(&resampler); }
};
using Resampler = std::unique_ptr<SwrContext, ResamplerDeleter>;

constexpr SInt32 kMaxSampleRate = 768000;
constexpr SInt32 kMaxChannels = 16;
constexpr int kPrerollSamples = 1024;

}  // namespace

struct AudioSource::State {
    std::shared_ptr<const MediaFile> file;
    const MediaStream* stream = nullptr;
    AVRational timeBase{1, 1};
    SInt32 sampleRate = 0;
    SInt32 channels = 0;
    std::unique_ptr<StreamDecoder> decoder;
    FrameHandle decoded{ffmpeg().av_frame_alloc()};
    Resampler resampler;
    AVChannelLayout outputLayout{};
    AVChannelLayout inputLayout{};   // the resampler's input: layout, format and rate
    int inputFormat = -1;
    int inputRate = 0;

    std::vector<float> pending;   // resampled samples not yet read, interleaved
    size_t pendingStart = 0;
    SInt64 dropBefore = AV_NOPTS_VALUE;   // samples before this time are dropped (after a seek)
    bool ended = false;

    bool openResampler(const AVFrame& frame);
    bool decodeMore();
    void convert(const AVFrame& frame);
    void append(const uint8_t** inputs, int count);
};

// A resampler for the frame's sound, unless the one open already takes it.
bool AudioSource::State::openResampler(const AVFrame& frame)
{
    if (resampler && frame.format == inputFormat && frame.sample_rate == inputRate
        && ffmpeg().av_channel_layout_compare(&frame.ch_layout, &inputLayout) == 0)
        return true;
    resampler.reset();
    ffmpeg().av_channel_layout_uninit(&inputLayout);
    if (ffmpeg().av_channel_layout_copy(&inputLayout, &frame.ch_layout) < 0)
        return false;
    inputFormat = frame.format;
    inputRate = frame.sample_rate;
    SwrContext* made = nullptr;
    if (ffmpeg().swr_alloc_set_opts2(&made, &outputLayout, AV_SAMPLE_FMT_FLT, sampleRate, const_cast<AVChannelLayout*>(&frame.ch_layout),
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr) < 0)
        return false;
    resampler.reset(made);
    if (ffmpeg().swr_init(made) < 0)
        resampler.reset();
    return resampler != nullptr;
}

// Resamples the frame's samples after dropBefore onto the end of pending.
void AudioSource::State::convert(const AVFrame& frame)
{
    if (frame.sample_rate <= 0 || frame.sample_rate > kMaxSampleRate || frame.ch_layout.nb_channels <= 0
        || frame.ch_layout.nb_channels > kMaxChannels)
        return;
    if (!openResampler(frame))
        return;
    int skip = 0;
    SInt64 time = frame.best_effort_timestamp;
    if (dropBefore != AV_NOPTS_VALUE && time != AV_NOPTS_VALUE && time < dropBefore) {
        SInt64 late = ffmpeg().av_rescale_q(dropBefore - time, timeBase, AVRational{1, frame.sample_rate});
        skip = static_cast<int>(std::min<SInt64>(late, frame.nb_samples));
    }
    if (skip == frame.nb_samples)
        return;
    dropBefore = AV_NOPTS_VALUE;
    int bytes = ffmpeg().av_get_bytes_per_sample(static_cast<AVSampleFormat>(frame.format));
    bool planar = ffmpeg().av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame.format));
    int planes = planar ? frame.ch_layout.nb_channels : 1;
    std::vector<const uint8_t*> inputs(static_cast<size_t>(planes));
    for (int plane = 0; plane < planes; ++plane)
        inputs[plane] = frame.extended_data[plane] + static_cast<size_t>(skip) * bytes * (planar ? 1 : frame.ch_layout.nb_channels);
    append(inputs.data(), frame.nb_samples - skip);
}

// Resamples count input samples (none: what the resampler still holds) onto the end of pending.
void AudioSource::State::append(const uint8_t** inputs, int count)
{
    int room = ffmpeg().swr_get_out_samples(resampler.get(), count);
    if (room <= 0)
        return;
    size_t end = pending.size();
    pending.resize(end + static_cast<size_t>(room) * channels);
    uint8_t* output = reinterpret_cast<uint8_t*>(pending.data() + end);
    int made = ffmpeg().swr_convert(resampler.get(), &output, room, inputs, count);
    pending.resize(end + static_cast<size_t>(std::max(made, 0)) * channels);
}

// Decodes and resamples the next frame into pending; false at the end or on a failure.
bool AudioSource::State::decodeMore()
{
    if (ended)
        return false;
    if (decoder->next(decoded.get())) {
        convert(*decoded);
        ffmpeg().av_frame_unref(decoded.get());
        return true;
    }
    ended = true;
    if (resampler)
        append(nullptr, 0);
    return false;
}

AudioSource::AudioSource(std::unique_ptr<State> state) : state_(std::move(state)) {}

AudioSource::~AudioSource()
{
    ffmpeg().av_channel_layout_uninit(&state_->outputLayout);
    ffmpeg().av_channel_layout_uninit(&state_->inputLayout);
}

std::unique_ptr<AudioSource> AudioSource::open(std::shared_ptr<const MediaFile> file, SInt32 stream, SInt32 sampleRate, SInt32 channels)
{
    const MediaStream* found = file ? file->stream(stream) : nullptr;
    if (!found || found->mediaType != SoundMediaType || sampleRate <= 0 || sampleRate > kMaxSampleRate || channels <= 0
        || channels > kMaxChannels)
        return nullptr;
    auto state = std::make_unique<State>();
    state->stream = found;
    state->sampleRate = sampleRate;
    state->channels = channels;
    ffmpeg().av_channel_layout_default(&state->outputLayout, channels);
    state->decoder = StreamDecoder::open(file->path(), file->timeJumps(), stream, AVMEDIA_TYPE_AUDIO);
    if (!state->decoder || !state->decoded)
        return nullptr;
    state->timeBase = state->decoder->stream()->time_base;
    state->file = std::move(file);
    return std::unique_ptr<AudioSource>(new AudioSource(std::move(state)));
}

const MediaStream& AudioSource::stream() const
{
    return *state_->stream;
}

SInt32 AudioSource::sampleRate() const
{
    return state_->sampleRate;
}

SInt32 AudioSource::channels() const
{
    return state_->channels;
}

bool AudioSource::seek(SInt64 time)
{
    State& state = *state_;
    state.pending.clear();
    state.pendingStart = 0;
    state.ended = false;
    state.resampler.reset();
    // Decoders that overlap frames give good samples only from the second frame after a seek.
    const AVCodecParameters* parameters = state.decoder->stream()->codecpar;
    SInt64 preroll = 2 * std::max(parameters->frame_size, kPrerollSamples) + std::max(parameters->seek_preroll, 0);
    SInt64 from = time - ffmpeg().av_rescale_q(preroll, AVRational{1, std::max(parameters->sample_rate, 1)}, state.timeBase);
    if (!state.decoder->seek(from, AVSEEK_FLAG_BACKWARD) && !state.decoder->seek(from, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY)) {
        state.ended = true;
        return false;
    }
    state.dropBefore = time;
    return true;
}

long AudioSource::read(float* interleaved, long frames)
{
    State& state = *state_;
    long given = 0;
    while (given < frames) {
        size_t available = (state.pending.size() - state.pendingStart) / state.channels;
        if (available == 0) {
            state.pending.clear();
            state.pendingStart = 0;
            if (!state.decodeMore() && state.pending.empty())
                break;
            continue;
        }
        size_t take = std::min<size_t>(available, static_cast<size_t>(frames - given));
        std::memcpy(interleaved + given * state.channels, state.pending.data() + state.pendingStart, take * state.channels * sizeof(float));
        state.pendingStart += take * state.channels;
        given += static_cast<long>(take);
    }
    return given;
}

}  // namespace platform::media
