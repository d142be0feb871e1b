// Test-pattern movies encoded with libavcodec and written with libavformat.
#include "platform/media/export/test_pattern_writer.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/format_input.h"
#include "platform/saving/replacement_file.h"

#include "platform/media/ffmpeg_handles.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace platform::media {

namespace {

using Output = OutputHandle;

constexpr uint8_t kBlack = 16;
constexpr uint8_t kWhite = 235;
constexpr double kSineLevel = 0.5;
constexpr int kSoundChannels = 2;
constexpr int kPcmFrameSamples = 1024;

// One encoder writing to one stream of the output, its packets moved by offset (in the stream's
// time base) so that the file starts at the pattern's start time.
struct Track {
    CodecHandle codec;
    AVStream* stream = nullptr;
    SInt64 offset = 0;
};

const char* formatName(TestContainer container)
{
    switch (container) {
    case TestContainer::Mpeg4:
        return "mp4";
    case TestContainer::TransportStream:
        return "mpegts";
    case TestContainer::Matroska:
        return "matroska";
    case TestContainer::WebM:
        return "webm";
    case TestContainer::QuickTime:
        break;
    }
    return "mov";
}

// Diagonal bands that move by four pixels a frame on a constant colour, the frame number on top.
void paint(AVFrame* frame, int index)
{
    std::vector<uint8_t> stripe(static_cast<size_t>(frame->width) + 16);
    for (size_t x = 0; x < stripe.size(); ++x)
        stripe[x] = (x / 8 % 2) ? 200 : 40;
    for (int y = 0; y < frame->height; ++y)
        std::memcpy(frame->data[0] + y * frame->linesize[0], stripe.data() + (y + 4 * index) % 16, static_cast<size_t>(frame->width));
    for (int y = 0; y < frame->height / 2; ++y) {
        std::memset(frame->data[1] + y * frame->linesize[1], 96, static_cast<size_t>(frame->width / 2));
        std::memset(frame->data[2] + y * frame->linesize[2], 160, static_cast<size_t>(frame->width / 2));
    }
    for (int bit = 0; bit < kTestPatternNumberBits; ++bit) {
        TestPatternBlock block = TestPatternNumberBlock(frame->width, frame->height, bit);
        uint8_t luma = (index >> (kTestPatternNumberBits - 1 - bit)) & 1 ? kWhite : kBlack;
        for (int y = block.top; y < block.top + block.height; ++y)
            std::memset(frame->data[0] + y * frame->linesize[0] + block.left, luma, static_cast<size_t>(block.width));
        for (int y = block.top / 2; y < (block.top + block.height) / 2; ++y) {
            std::memset(frame->data[1] + y * frame->linesize[1] + block.left / 2, 128, static_cast<size_t>(block.width / 2));
            std::memset(frame->data[2] + y * frame->linesize[2] + block.left / 2, 128, static_cast<size_t>(block.width / 2));
        }
    }
}

// A stereo sine from sample first on, in the frame's sample format (planar float or 16-bit).
void fillSine(AVFrame* frame, const TestPattern& pattern, SInt64 first)
{
    for (int i = 0; i < frame->nb_samples; ++i) {
        double value = kSineLevel * std::sin(2 * std::numbers::pi * pattern.sineFrequency * static_cast<double>(first + i) / pattern.sampleRate);
        for (int channel = 0; channel < kSoundChannels; ++channel) {
            if (frame->format == AV_SAMPLE_FMT_FLTP)
                reinterpret_cast<float*>(frame->data[channel])[i] = static_cast<float>(value);
            else
                reinterpret_cast<int16_t*>(frame->data[0])[i * kSoundChannels + channel] = static_cast<int16_t>(std::lround(value * 32767));
        }
    }
}

// Sends the frame (null: the end) and writes every packet the encoder gives back.
bool encode(Track& track, AVFormatContext* output, AVFrame* frame, AVPacket* packet)
{
    if (ffmpeg().avcodec_send_frame(track.codec.get(), frame) < 0)
        return false;
    for (;;) {
        int received = ffmpeg().avcodec_receive_packet(track.codec.get(), packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        if (packet->duration == 0)
            packet->duration = 1;
        ffmpeg().av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts += track.offset;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts += track.offset;
        packet->stream_index = track.stream->index;
        if (ffmpeg().av_interleaved_write_frame(output, packet) < 0)
            return false;
    }
}

const AVCodec* videoEncoderOf(TestVideoCodec codec)
{
    switch (codec) {
    case TestVideoCodec::H264: return ffmpeg().avcodec_find_encoder_by_name("libx264");
    case TestVideoCodec::Vp9: return ffmpeg().avcodec_find_encoder_by_name("libvpx-vp9");
    case TestVideoCodec::Mpeg4: break;
    }
    return ffmpeg().avcodec_find_encoder(AV_CODEC_ID_MPEG4);
}

CodecHandle openVideoEncoder(const TestPattern& pattern, bool globalHeader)
{
    bool h264 = pattern.codec == TestVideoCodec::H264;
    const AVCodec* encoder = videoEncoderOf(pattern.codec);
    CodecHandle codec(encoder ? ffmpeg().avcodec_alloc_context3(encoder) : nullptr);
    if (!codec)
        return nullptr;
    codec->width = pattern.width;
    codec->height = pattern.height;
    codec->sample_aspect_ratio = AVRational{pattern.pixelAspect[0], pattern.pixelAspect[1]};
    codec->time_base = AVRational{pattern.frameRateDivisor, pattern.framesPerSecond};
    codec->framerate = AVRational{pattern.framesPerSecond, pattern.frameRateDivisor};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = pattern.keyFrameInterval > 0 ? pattern.keyFrameInterval
                                                   : std::max(1, pattern.framesPerSecond / pattern.frameRateDivisor);
    if (globalHeader)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (h264) {
        ffmpeg().av_dict_set(&options, "preset", "superfast", 0);
        ffmpeg().av_dict_set(&options, "crf", "20", 0);
        // A fixed number of pictures between references: the encoder would choose fewer for the pattern.
        ffmpeg().av_dict_set(&options, "x264-params", pattern.bFrames > 0 ? "scenecut=0:threads=2:b-adapt=0" : "scenecut=0:threads=2", 0);
        codec->max_b_frames = pattern.bFrames;
    } else if (pattern.codec == TestVideoCodec::Vp9) {
        ffmpeg().av_dict_set(&options, "deadline", "realtime", 0);
        ffmpeg().av_dict_set(&options, "cpu-used", "8", 0);
        ffmpeg().av_dict_set(&options, "crf", "20", 0);
        codec->bit_rate = 0;
    } else {
        codec->flags |= AV_CODEC_FLAG_QSCALE;
        codec->global_quality = FF_QP2LAMBDA * 3;
    }
    int opened = ffmpeg().avcodec_open2(codec.get(), encoder, &options);
    ffmpeg().av_dict_free(&options);
    return opened < 0 ? nullptr : std::move(codec);
}

CodecHandle openSoundEncoder(const TestPattern& pattern, bool globalHeader)
{
    bool aac = pattern.sound == TestSound::SineAac;
    bool opus = pattern.sound == TestSound::SineOpus;
    const AVCodec* encoder = opus ? ffmpeg().avcodec_find_encoder_by_name("libopus")
                                  : ffmpeg().avcodec_find_encoder(aac ? AV_CODEC_ID_AAC : AV_CODEC_ID_PCM_S16LE);
    CodecHandle codec(encoder ? ffmpeg().avcodec_alloc_context3(encoder) : nullptr);
    if (!codec)
        return nullptr;
    codec->sample_rate = pattern.sampleRate;
    codec->sample_fmt = aac ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
    ffmpeg().av_channel_layout_default(&codec->ch_layout, kSoundChannels);
    codec->time_base = AVRational{1, pattern.sampleRate};
    if (aac || opus)
        codec->bit_rate = 128000;
    if (globalHeader)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (ffmpeg().avcodec_open2(codec.get(), encoder, nullptr) < 0)
        return nullptr;
    return codec;
}

bool addTrack(Track& track, CodecHandle codec, AVFormatContext* output)
{
    track.codec = std::move(codec);
    track.stream = track.codec ? ffmpeg().avformat_new_stream(output, nullptr) : nullptr;
    if (!track.stream || ffmpeg().avcodec_parameters_from_context(track.stream->codecpar, track.codec.get()) < 0)
        return false;
    track.stream->time_base = track.codec->time_base;
    track.stream->sample_aspect_ratio = track.codec->sample_aspect_ratio;
    return true;
}

// Writes the sound up to sample end.
bool writeSound(const TestPattern& pattern, Track& track, AVFormatContext* output, SInt64& written, SInt64 end, AVPacket* packet)
{
    int frameSamples = track.codec->frame_size > 0 ? track.codec->frame_size : kPcmFrameSamples;
    while (written < end) {
        FrameHandle frame(ffmpeg().av_frame_alloc());
        if (!frame)
            return false;
        frame->format = track.codec->sample_fmt;
        frame->sample_rate = pattern.sampleRate;
        frame->nb_samples = frameSamples;
        if (ffmpeg().av_channel_layout_copy(&frame->ch_layout, &track.codec->ch_layout) < 0 || ffmpeg().av_frame_get_buffer(frame.get(), 0) < 0)
            return false;
        fillSine(frame.get(), pattern, written);
        frame->pts = written;
        written += frameSamples;
        if (!encode(track, output, frame.get(), packet))
            return false;
    }
    return true;
}

bool writeFrames(const TestPattern& pattern, Track& video, Track* sound, AVFormatContext* output)
{
    FrameHandle frame(ffmpeg().av_frame_alloc());
    PacketHandle packet(ffmpeg().av_packet_alloc());
    if (!frame || !packet)
        return false;
    AVCodecContext* codec = video.codec.get();
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    if (ffmpeg().av_frame_get_buffer(frame.get(), 0) < 0)
        return false;
    SInt64 samples = 0;
    for (int index = 0; index < pattern.frameCount; ++index) {
        SInt64 soundEnd = ffmpeg().av_rescale_q(index + 1, codec->time_base, AVRational{1, pattern.sampleRate});
        if (sound && !writeSound(pattern, *sound, output, samples, soundEnd, packet.get()))
            return false;
        if (ffmpeg().av_frame_make_writable(frame.get()) < 0)
            return false;
        paint(frame.get(), index);
        frame->pts = index;
        if (!encode(video, output, frame.get(), packet.get()))
            return false;
    }
    return encode(video, output, nullptr, packet.get()) && (!sound || encode(*sound, output, nullptr, packet.get()));
}

bool sensible(const TestPattern& pattern)
{
    return pattern.width > 0 && pattern.height > 0 && pattern.width % 2 == 0 && pattern.height % 2 == 0
        && pattern.framesPerSecond > 0 && pattern.frameRateDivisor > 0 && pattern.frameCount > 0 && pattern.keyFrameInterval >= 0
        && (pattern.startSeconds >= 0 || pattern.container == TestContainer::QuickTime || pattern.container == TestContainer::Mpeg4)
        && (pattern.sound == TestSound::None || (pattern.sampleRate > 0 && pattern.sineFrequency > 0))
        && !(pattern.sound == TestSound::SinePcm && pattern.container == TestContainer::TransportStream)
        && pattern.bFrames >= 0;
}

}  // namespace

bool TestPatternH264Available()
{
    return ffmpeg().avcodec_find_encoder_by_name("libx264") != nullptr;
}

bool TestPatternVp9Available()
{
    return ffmpeg().avcodec_find_encoder_by_name("libvpx-vp9") && ffmpeg().avcodec_find_encoder_by_name("libopus");
}

TestPatternBlock TestPatternNumberBlock(SInt32 width, SInt32 height, int bit)
{
    SInt32 blockWidth = width / kTestPatternNumberBits / 2 * 2;
    SInt32 blockHeight = std::max(8, height / 8) / 2 * 2;
    return {bit * blockWidth, 0, blockWidth, std::min(blockHeight, height)};
}

bool WriteTestPatternMovie(const std::string& path, const TestPattern& pattern)
{
    if (!sensible(pattern))
        return false;
    saving::ReplacementFile file(path);
    AVFormatContext* allocated = nullptr;
    if (!file.valid() || ffmpeg().avformat_alloc_output_context2(&allocated, nullptr, formatName(pattern.container), nullptr) < 0)
        return false;
    Output output(allocated);
    bool globalHeader = output->oformat->flags & AVFMT_GLOBALHEADER;
    Track video;
    Track sound;
    if (!addTrack(video, openVideoEncoder(pattern, globalHeader), output.get()))
        return false;
    bool withSound = pattern.sound != TestSound::None;
    if (withSound && !addTrack(sound, openSoundEncoder(pattern, globalHeader), output.get()))
        return false;
    const SInt32* turn = pattern.displayMatrix;
    if (turn[0] != 1 || turn[1] != 0 || turn[2] != 0 || turn[3] != 1) {
        auto* matrix = reinterpret_cast<int32_t*>(
            ffmpeg().av_stream_new_side_data(video.stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
        if (!matrix)
            return false;
        const int32_t values[9] = {turn[0] * 65536, turn[1] * 65536, 0, turn[2] * 65536, turn[3] * 65536, 0, 0, 0, 1 << 30};
        std::copy(std::begin(values), std::end(values), matrix);
    }

    // Moving the index to the front reads the file back by its name.
    AVDictionary* muxerOptions = nullptr;
    if (pattern.indexFirst) {
        ffmpeg().av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
        output->url = ffmpeg().av_strdup(("file:" + file.path()).c_str());
    }
    const bool opened = openFormatOutput(output.get(), file.path(), nullptr, &muxerOptions);
    ffmpeg().av_dict_free(&muxerOptions);
    if (!opened)
        return false;
    // The muxer may have chosen other time bases.
    for (Track* track : {&video, &sound})
        if (track->stream)
            track->offset = std::llround(pattern.startSeconds * track->stream->time_base.den / track->stream->time_base.num);
    if (!writeFrames(pattern, video, withSound ? &sound : nullptr, output.get()) || ffmpeg().av_write_trailer(output.get()) < 0)
        return false;
    return ffmpeg().avio_closep(&output->pb) >= 0 && file.commit();
}

}  // namespace platform::media
