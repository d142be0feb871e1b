#include "platform/media/mixed_sound_packets.h"

#include <algorithm>
#include <vector>

namespace platform::media {

namespace {

// Samples mixed for each frame given to an encoder that takes frames of any size.
constexpr long kBlockFrames = 1024;

}  // namespace

bool MixedSoundPackets::hasSound(const MovieRecord& movie)
{
    return std::any_of(movie.tracks.begin(), movie.tracks.end(), [](const auto& track) {
        return track->enabled && track->mediaType == SoundMediaType && !track->edits.empty();
    });
}

MixedSoundPackets::MixedSoundPackets(const MovieRecord& movie, const ExportSettings& settings, AVStream* stream, OSErr* error)
    : encoder_(StreamEncoder::sound(SoundMixer::kSampleRate, SoundMixer::kChannels, true, settings)), stream_(stream),
      packet_(ffmpeg().av_packet_alloc()), frame_(ffmpeg().av_frame_alloc())
{
    *error = noErr;
    if (!encoder_ || !packet_ || !frame_ ||
        ffmpeg().avcodec_parameters_from_context(stream->codecpar, encoder_->context()) < 0) {
        *error = encoder_ ? memFullErr : movieEncodingFailedErr;
        encoder_.reset();
        return;
    }
    stream->time_base = encoder_->context()->time_base;
    mixer_.setTracks(SoundMixer::tracksOf(movie));
    mixer_.seek(0);
    total_ = movie.timeScale > 0 ? movieDuration(movie) * SoundMixer::kSampleRate / movie.timeScale : 0;
}

bool MixedSoundPackets::feed()
{
    if (sent_ >= total_) {
        flushed_ = true;
        return encoder_->send(nullptr);
    }
    // One encoder frame at a time: the encoder takes no second frame before its packet is read.
    const int frameSize = encoder_->context()->frame_size;
    const long frames = static_cast<long>(std::min<SInt64>(frameSize > 0 ? frameSize : kBlockFrames, total_ - sent_));
    std::vector<float> mixed(static_cast<size_t>(frames * SoundMixer::kChannels));
    mixer_.read(mixed.data(), frames);
    const AVCodecContext& codec = *encoder_->context();
    AVFrame* frame = frame_.get();
    ffmpeg().av_frame_unref(frame);
    frame->nb_samples = static_cast<int>(frames);
    frame->format = codec.sample_fmt;
    frame->sample_rate = codec.sample_rate;
    if (ffmpeg().av_channel_layout_copy(&frame->ch_layout, &codec.ch_layout) < 0 || ffmpeg().av_frame_get_buffer(frame, 0) < 0)
        return false;
    for (long n = 0; n < frames; ++n)
        for (int channel = 0; channel < SoundMixer::kChannels; ++channel) {
            const float sample = std::clamp(mixed[static_cast<size_t>(n * SoundMixer::kChannels + channel)], -1.0f, 1.0f);
            if (codec.sample_fmt == AV_SAMPLE_FMT_FLTP)
                reinterpret_cast<float*>(frame->extended_data[channel])[n] = sample;
            else
                reinterpret_cast<int16_t*>(frame->data[0])[n * SoundMixer::kChannels + channel] =
                    static_cast<int16_t>(sample * 32767.0f);
        }
    frame->pts = sent_;
    sent_ += frames;
    return encoder_->send(frame);
}

AVPacket* MixedSoundPackets::next(OSErr* error)
{
    if (pending_)
        return packet_.get();
    if (!encoder_)
        return nullptr;
    while (!encoder_->receive(packet_.get())) {
        if (flushed_)
            return nullptr;
        if (!feed()) {
            *error = movieEncodingFailedErr;
            return nullptr;
        }
    }
    ffmpeg().av_packet_rescale_ts(packet_.get(), encoder_->context()->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    pending_ = true;
    return packet_.get();
}

}  // namespace platform::media
