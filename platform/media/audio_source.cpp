// Sound decoded with libavcodec and resampled with libswresample.
#include "platform/media/audio_source.h"

#include "platform/media/format_input.h"
#include "platform/media/movie.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::media {

namespace {

struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ResamplerDeleter {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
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
    FormatInput input;
    Codec codec;
    Packet packet{av_packet_alloc()};
    Frame decoded{av_frame_alloc()};
    Resampler resampler;
    AVChannelLayout outputLayout{};

    std::vector<float> pending;   // resampled samples not yet read, interleaved
    size_t pendingStart = 0;
    SInt64 dropBefore = AV_NOPTS_VALUE;   // samples before this time are dropped (after a seek)
    bool draining = false;
    bool ended = false;

    bool openResampler(const AVFrame& frame);
    bool decodeMore();
    void convert(const AVFrame& frame);
};

bool AudioSource::State::openResampler(const AVFrame& frame)
{
    SwrContext* made = nullptr;
    if (swr_alloc_set_opts2(&made, &outputLayout, AV_SAMPLE_FMT_FLT, sampleRate, const_cast<AVChannelLayout*>(&frame.ch_layout),
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr) < 0)
        return false;
    resampler.reset(made);
    return swr_init(made) >= 0;
}

// Resamples the frame's samples after dropBefore onto the end of pending.
void AudioSource::State::convert(const AVFrame& frame)
{
    if (frame.sample_rate <= 0 || frame.sample_rate > kMaxSampleRate || frame.ch_layout.nb_channels <= 0
        || frame.ch_layout.nb_channels > kMaxChannels)
        return;
    if (!resampler && !openResampler(frame))
        return;
    int skip = 0;
    SInt64 time = frame.best_effort_timestamp;
    if (dropBefore != AV_NOPTS_VALUE && time != AV_NOPTS_VALUE && time < dropBefore) {
        SInt64 late = av_rescale_q(dropBefore - time, timeBase, AVRational{1, frame.sample_rate});
        skip = static_cast<int>(std::min<SInt64>(late, frame.nb_samples));
    }
    if (skip == frame.nb_samples)
        return;
    dropBefore = AV_NOPTS_VALUE;
    int bytes = av_get_bytes_per_sample(static_cast<AVSampleFormat>(frame.format));
    bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame.format));
    int planes = planar ? frame.ch_layout.nb_channels : 1;
    std::vector<const uint8_t*> inputs(static_cast<size_t>(planes));
    for (int plane = 0; plane < planes; ++plane)
        inputs[plane] = frame.extended_data[plane] + static_cast<size_t>(skip) * bytes * (planar ? 1 : frame.ch_layout.nb_channels);
    int count = frame.nb_samples - skip;
    int room = swr_get_out_samples(resampler.get(), count);
    if (room <= 0)
        return;
    size_t end = pending.size();
    pending.resize(end + static_cast<size_t>(room) * channels);
    uint8_t* output = reinterpret_cast<uint8_t*>(pending.data() + end);
    int made = swr_convert(resampler.get(), &output, room, inputs.data(), count);
    pending.resize(end + static_cast<size_t>(std::max(made, 0)) * channels);
}

// Decodes and resamples the next frame into pending; false at the end or on a failure.
bool AudioSource::State::decodeMore()
{
    while (!ended) {
        int received = avcodec_receive_frame(codec.get(), decoded.get());
        if (received >= 0) {
            convert(*decoded);
            av_frame_unref(decoded.get());
            return true;
        }
        if (received != AVERROR(EAGAIN) || draining) {
            ended = true;
            if (resampler) {   // what the resampler still holds
                int room = swr_get_out_samples(resampler.get(), 0);
                if (room > 0) {
                    size_t end = pending.size();
                    pending.resize(end + static_cast<size_t>(room) * channels);
                    uint8_t* output = reinterpret_cast<uint8_t*>(pending.data() + end);
                    int made = swr_convert(resampler.get(), &output, room, nullptr, 0);
                    pending.resize(end + static_cast<size_t>(std::max(made, 0)) * channels);
                }
            }
            return false;
        }
        if (av_read_frame(input.get(), packet.get()) < 0) {
            draining = true;
            avcodec_send_packet(codec.get(), nullptr);
            continue;
        }
        if (packet->stream_index == stream->index)
            avcodec_send_packet(codec.get(), packet.get());   // a damaged packet is skipped
        av_packet_unref(packet.get());
    }
    return false;
}

AudioSource::AudioSource(std::unique_ptr<State> state) : state_(std::move(state)) {}

AudioSource::~AudioSource()
{
    av_channel_layout_uninit(&state_->outputLayout);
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
    av_channel_layout_default(&state->outputLayout, channels);
    state->input = openFormatInput(file->path());
    if (!state->input || static_cast<unsigned>(stream) >= state->input->nb_streams || !state->packet || !state->decoded)
        return nullptr;
    AVStream* avStream = state->input->streams[stream];
    const AVCodec* decoder = avcodec_find_decoder(avStream->codecpar->codec_id);
    if (!decoder || avStream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
        return nullptr;
    for (unsigned i = 0; i < state->input->nb_streams; ++i)
        state->input->streams[i]->discard = static_cast<int>(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    state->timeBase = avStream->time_base;
    state->codec.reset(avcodec_alloc_context3(decoder));
    if (!state->codec || avcodec_parameters_to_context(state->codec.get(), avStream->codecpar) < 0)
        return nullptr;
    state->codec->pkt_timebase = avStream->time_base;
    if (avcodec_open2(state->codec.get(), decoder, nullptr) < 0)
        return nullptr;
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
    state.draining = false;
    state.ended = false;
    state.resampler.reset();
    avcodec_flush_buffers(state.codec.get());
    // Decoders that overlap frames give good samples only from the second frame after a seek.
    const AVCodecParameters* parameters = state.input->streams[state.stream->index]->codecpar;
    SInt64 preroll = 2 * std::max(parameters->frame_size, kPrerollSamples) + std::max(parameters->seek_preroll, 0);
    SInt64 from = time - av_rescale_q(preroll, AVRational{1, std::max(parameters->sample_rate, 1)}, state.timeBase);
    if (av_seek_frame(state.input.get(), state.stream->index, from, AVSEEK_FLAG_BACKWARD) < 0
        && av_seek_frame(state.input.get(), state.stream->index, from, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0) {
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
