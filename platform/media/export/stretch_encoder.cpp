// Decoding, retiming and encoding stretches of media streams.
#include "platform/media/export/stretch_encoder.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/filter_library.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace platform::media {

namespace {

const char* profileName(int profile)
{
    switch (profile & ~FF_PROFILE_H264_INTRA) {
    case FF_PROFILE_H264_BASELINE:
    case FF_PROFILE_H264_CONSTRAINED_BASELINE: return "baseline";
    case FF_PROFILE_H264_MAIN: return "main";
    case FF_PROFILE_H264_HIGH_10: return "high10";
    case FF_PROFILE_H264_HIGH_422: return "high422";
    case FF_PROFILE_H264_HIGH_444_PREDICTIVE: return "high444";
    default: return "high";
    }
}

// Whether the encoder takes pictures of the format.
bool takesFormat(const AVCodec& encoder, AVPixelFormat format)
{
    for (const AVPixelFormat* taken = encoder.pix_fmts; taken && *taken != AV_PIX_FMT_NONE; ++taken) {
        if (*taken == format)
            return true;
    }
    return false;
}

CodecHandle openEncoder(const AVCodec* encoder, CodecHandle codec, AVDictionary** options)
{
    int opened = ffmpeg().avcodec_open2(codec.get(), encoder, options);
    ffmpeg().av_dict_free(options);
    return opened < 0 ? nullptr : std::move(codec);
}

// Sound played at rate: atempo takes factors from 0.5 to 100, so slower rates chain several.
std::string tempoFilters(double rate)
{
    std::string filters;
    while (rate < 0.5) {
        filters += "atempo=0.5,";
        rate /= 0.5;
    }
    while (rate > 100) {
        filters += "atempo=100,";
        rate /= 100;
    }
    if (rate != 1.0)
        filters += "atempo=" + std::to_string(rate) + ",";
    return filters;
}

// The picture encoder of the settings, with its pixel format; H.264 unless they name another.
struct PictureEncoder {
    enum class Quality { rateFactor, quantiser, none };
    const char* name;
    AVPixelFormat format;
    Quality quality;
};

PictureEncoder pictureEncoderOf(VideoCodec codec)
{
    switch (codec) {
    case VideoCodec::motionJpeg: return {"mjpeg", AV_PIX_FMT_YUVJ420P, PictureEncoder::Quality::quantiser};
    case VideoCodec::mpeg4: return {"mpeg4", AV_PIX_FMT_YUV420P, PictureEncoder::Quality::quantiser};
    case VideoCodec::raw: return {"rawvideo", AV_PIX_FMT_RGB24, PictureEncoder::Quality::none};
    default: return {"libx264", AV_PIX_FMT_YUV420P, PictureEncoder::Quality::rateFactor};
    }
}

// The quality or data rate of the settings on a picture encoder.
void setPictureRate(AVCodecContext* codec, const PictureEncoder& kind, const ExportSettings& settings, AVDictionary** options)
{
    if (kind.quality == PictureEncoder::Quality::none)
        return;
    if (settings.keyFrameInterval > 0)
        codec->gop_size = settings.keyFrameInterval;
    if (settings.videoBitRate > 0) {
        codec->bit_rate = settings.videoBitRate;
    } else if (kind.quality == PictureEncoder::Quality::quantiser) {
        codec->flags |= AV_CODEC_FLAG_QSCALE;
        codec->global_quality = settings.quality * FF_QP2LAMBDA;
    } else {
        ffmpeg().av_dict_set_int(options, "crf", settings.quality, 0);
    }
}

}  // namespace

void StreamEncoder::FifoDeleter::operator()(AVAudioFifo* fifo) const
{
    ffmpeg().av_audio_fifo_free(fifo);
}

StreamEncoder::StreamEncoder(CodecHandle codec) : codec_(std::move(codec)) {}

std::unique_ptr<StreamEncoder> StreamEncoder::video(int width, int height, AVRational timeBase, AVRational frameRate,
                                                    int profile, bool ownHeaders, const ExportSettings& settings,
                                                    AVPixelFormat format, AVFieldOrder fields)
{
    const PictureEncoder kind = pictureEncoderOf(ownHeaders ? VideoCodec::h264 : settings.videoCodec);
    const AVCodec* encoder = ffmpeg().avcodec_find_encoder_by_name(kind.name);
    if (ownHeaders && encoder && format != AV_PIX_FMT_NONE && !takesFormat(*encoder, format))
        return nullptr;
    CodecHandle codec(encoder ? ffmpeg().avcodec_alloc_context3(encoder) : nullptr);
    if (!codec)
        return nullptr;
    codec->width = width;
    codec->height = height;
    codec->pix_fmt = ownHeaders && format != AV_PIX_FMT_NONE ? format : kind.format;
    // MPEG-4 counts at most 65535 ticks a second.
    constexpr int kMpeg4LongestTimeBase = 65535;
    if (encoder->id == AV_CODEC_ID_MPEG4 && timeBase.den > kMpeg4LongestTimeBase)
        timeBase = AVRational{1, 60000};
    codec->time_base = timeBase;
    codec->framerate = frameRate;
    codec->sample_aspect_ratio = settings.pixelAspectH > 0 && settings.pixelAspectV > 0
                                     ? AVRational{settings.pixelAspectH, settings.pixelAspectV}
                                     : AVRational{1, 1};
    codec->thread_count = settings.threads;
    AVDictionary* options = nullptr;
    if (encoder->id == AV_CODEC_ID_H264)
        ffmpeg().av_dict_set(&options, "preset", settings.preset.c_str(), 0);
    setPictureRate(codec.get(), kind, settings, &options);
    if (ownHeaders) {
        codec->max_b_frames = 0;
        ffmpeg().av_dict_set(&options, "profile", profileName(profile), 0);
    } else if (encoder->id == AV_CODEC_ID_H264 || encoder->id == AV_CODEC_ID_MPEG4) {
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (!ownHeaders && encoder->id == AV_CODEC_ID_H264) {
        if (!settings.profile.empty())
            ffmpeg().av_dict_set(&options, "profile", settings.profile.c_str(), 0);
        if (!settings.level.empty())
            ffmpeg().av_dict_set(&options, "level", settings.level.c_str(), 0);
    }
    if (fields != AV_FIELD_UNKNOWN && fields != AV_FIELD_PROGRESSIVE) {
        codec->field_order = fields;
        const bool baseline = std::string_view(ownHeaders ? profileName(profile) : settings.profile.c_str()) == "baseline";
        if ((encoder->id == AV_CODEC_ID_H264 && !baseline) || encoder->id == AV_CODEC_ID_MPEG4)
            codec->flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
    }
    codec = openEncoder(encoder, std::move(codec), &options);
    return codec ? std::unique_ptr<StreamEncoder>(new StreamEncoder(std::move(codec))) : nullptr;
}

std::unique_ptr<StreamEncoder> StreamEncoder::sound(int sampleRate, int channels, bool globalHeader,
                                                    const ExportSettings& settings)
{
    const bool pcm = settings.soundCodec == SoundCodec::pcm;
    const AVCodec* encoder = ffmpeg().avcodec_find_encoder(pcm ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_AAC);
    CodecHandle codec(encoder ? ffmpeg().avcodec_alloc_context3(encoder) : nullptr);
    if (!codec)
        return nullptr;
    codec->sample_rate = sampleRate;
    codec->sample_fmt = pcm ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
    ffmpeg().av_channel_layout_default(&codec->ch_layout, channels);
    codec->time_base = AVRational{1, sampleRate};
    if (!pcm)
        codec->bit_rate = settings.soundBitRate;
    if (globalHeader && !pcm)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    codec = openEncoder(encoder, std::move(codec), &options);
    if (!codec)
        return nullptr;
    std::unique_ptr<StreamEncoder> made(new StreamEncoder(std::move(codec)));
    // PCM takes frames of any size: it gets them in chunks of this many samples.
    constexpr int kPcmChunk = 1024;
    made->frameSize_ = made->codec_->frame_size > 0 ? made->codec_->frame_size : kPcmChunk;
    made->fifo_.reset(ffmpeg().av_audio_fifo_alloc(made->codec_->sample_fmt, channels, made->frameSize_));
    made->chunk_.reset(ffmpeg().av_frame_alloc());
    return made->fifo_ && made->chunk_ ? std::move(made) : nullptr;
}

bool StreamEncoder::send(AVFrame* frame)
{
    if (fifo_)
        return sendSound(frame);
    return ffmpeg().avcodec_send_frame(codec_.get(), frame) >= 0;
}

bool StreamEncoder::sendSound(AVFrame* frame)
{
    if (!frame) {
        int left = ffmpeg().av_audio_fifo_size(fifo_.get());
        return (left == 0 || sendSamples(left)) && ffmpeg().avcodec_send_frame(codec_.get(), nullptr) >= 0;
    }
    if (nextSample_ == AV_NOPTS_VALUE)
        nextSample_ = frame->pts;
    if (ffmpeg().av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(frame->extended_data), frame->nb_samples) < frame->nb_samples)
        return false;
    while (ffmpeg().av_audio_fifo_size(fifo_.get()) >= frameSize_) {
        if (!sendSamples(frameSize_))
            return false;
    }
    return true;
}

// Sends count samples from the fifo as one frame.
bool StreamEncoder::sendSamples(int count)
{
    AVFrame* chunk = chunk_.get();
    ffmpeg().av_frame_unref(chunk);
    chunk->nb_samples = count;
    chunk->format = codec_->sample_fmt;
    chunk->sample_rate = codec_->sample_rate;
    if (ffmpeg().av_channel_layout_copy(&chunk->ch_layout, &codec_->ch_layout) < 0 || ffmpeg().av_frame_get_buffer(chunk, 0) < 0)
        return false;
    if (ffmpeg().av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(chunk->data), count) < count)
        return false;
    chunk->pts = nextSample_;
    nextSample_ += count;
    // The encoder may keep the frame's buffers: a fresh frame is made for the next chunk.
    return ffmpeg().avcodec_send_frame(codec_.get(), chunk) >= 0;
}

bool StreamEncoder::receive(AVPacket* packet)
{
    return ffmpeg().avcodec_receive_packet(codec_.get(), packet) >= 0;
}

std::unique_ptr<StretchSource> StretchSource::open(AVFormatContext* input, const TimeJumps& jumps, int stream, SInt64 from, SInt64 to,
                                                   double rate, const AVCodecContext& encoder, AVRational frameRate,
                                                   std::string pictureTurn)
{
    std::unique_ptr<StretchSource> source(new StretchSource);
    if (!input || stream < 0 || static_cast<unsigned>(stream) >= input->nb_streams || rate <= 0)
        return nullptr;
    source->stream_ = input->streams[stream];
    const AVCodec* decoder = ffmpeg().avcodec_find_decoder(source->stream_->codecpar->codec_id);
    source->decoder_.reset(decoder ? ffmpeg().avcodec_alloc_context3(decoder) : nullptr);
    if (!source->decoder_ || ffmpeg().avcodec_parameters_to_context(source->decoder_.get(), source->stream_->codecpar) < 0)
        return nullptr;
    source->decoder_->pkt_timebase = source->stream_->time_base;
    source->decoder_->thread_count = 0;   // as many as the machine has
    if (ffmpeg().avcodec_open2(source->decoder_.get(), decoder, nullptr) < 0)
        return nullptr;
    for (AVStream* other : std::span(input->streams, input->nb_streams))
        other->discard = other == source->stream_ ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    source->from_ = from;
    source->to_ = to;
    source->outputBase_ = encoder.time_base;
    source->encoder_ = &encoder;
    source->rate_ = rate;
    source->frameRate_ = frameRate;
    source->pictureTurn_ = std::move(pictureTurn);
    source->reader_.emplace(input, stream, jumps);
    if (!source->reader_->seekToKeyFrame(from))
        source->reader_->seek(from);
    return source;
}

StretchSource::~StretchSource()
{
    if (graph_)
        filterLibrary()->graphFree(&graph_);
}

bool StretchSource::buildGraph(const AVFrame& first)
{
    const FilterLibrary* filters = filterLibrary();
    if (!filters)
        return false;
    graph_ = filters->graphAlloc();
    if (!graph_)
        return false;
    const AVCodecContext& encoder = *encoder_;
    double rate = rate_;
    AVRational base = stream_->time_base;
    bool video = decoder_->codec_type == AVMEDIA_TYPE_VIDEO;
    char arguments[512];
    std::string chain;
    if (video) {
        snprintf(arguments, sizeof arguments, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=1/1", first.width,
                 first.height, first.format, base.num, base.den);
        chain = "trim=end_pts=" + std::to_string(to_) + ",setpts=(PTS-"
                + std::to_string(from_) + ")/" + std::to_string(rate) + (pictureTurn_.empty() ? "" : "," + pictureTurn_) + ",scale=" + std::to_string(encoder.width) + ":"
                + std::to_string(encoder.height) + ",format=" + ffmpeg().av_get_pix_fmt_name(encoder.pix_fmt);
        if (frameRate_.num > 0)
            chain += ",fps=" + std::to_string(frameRate_.num) + "/" + std::to_string(frameRate_.den);
    } else {
        char layout[64] = "";
        ffmpeg().av_channel_layout_describe(&first.ch_layout, layout, sizeof layout);
        snprintf(arguments, sizeof arguments, "time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s", base.num,
                 base.den, first.sample_rate, ffmpeg().av_get_sample_fmt_name(static_cast<AVSampleFormat>(first.format)), layout);
        char outLayout[64] = "";
        ffmpeg().av_channel_layout_describe(&encoder.ch_layout, outLayout, sizeof outLayout);
        // atrim counts in samples, whatever the stream's time base.
        const AVRational samples{1, first.sample_rate};
        chain = "atrim=start_pts=" + std::to_string(ffmpeg().av_rescale_q(from_, base, samples))
                + ":end_pts=" + std::to_string(ffmpeg().av_rescale_q(to_, base, samples)) + ",asetpts=PTS-"
                + std::to_string(from_) + "," + tempoFilters(rate) + "aresample=" + std::to_string(encoder.sample_rate)
                + ",aformat=sample_fmts=" + ffmpeg().av_get_sample_fmt_name(encoder.sample_fmt) + ":channel_layouts=" + outLayout;
    }
    if (filters->graphCreateFilter(&source_, filters->getByName(video ? "buffer" : "abuffer"), "in", arguments,
                                     nullptr, graph_) < 0
        || filters->graphCreateFilter(&sink_, filters->getByName(video ? "buffersink" : "abuffersink"), "out",
                                        nullptr, nullptr, graph_) < 0)
        return false;
    AVFilterInOut* outputs = filters->inoutAlloc();
    AVFilterInOut* inputs = filters->inoutAlloc();
    bool built = outputs && inputs;
    if (built) {
        outputs->name = ffmpeg().av_strdup("in");
        outputs->filter_ctx = source_;
        inputs->name = ffmpeg().av_strdup("out");
        inputs->filter_ctx = sink_;
        built = filters->graphParsePtr(graph_, chain.c_str(), &inputs, &outputs, nullptr) >= 0
                && filters->graphConfig(graph_, nullptr) >= 0;
    }
    filters->inoutFree(&inputs);
    filters->inoutFree(&outputs);
    return built;
}

bool StretchSource::next(AVFrame* frame)
{
    for (;;) {
        int got = sink_ ? filterLibrary()->sinkGetFrame(sink_, frame) : AVERROR(EAGAIN);
        if (got >= 0) {
            frame->pts = ffmpeg().av_rescale_q(frame->pts, filterLibrary()->sinkGetTimeBase(sink_), outputBase_);
            return true;
        }
        if (got != AVERROR(EAGAIN)) {
            failed_ = got != AVERROR_EOF;
            return false;
        }
        if (!sink_ && decodeDone_)
            return false;
        if (!feed()) {
            failed_ = true;
            return false;
        }
    }
}

bool StretchSource::addFrame(AVFrame* frame, SInt64 pts)
{
    frame->pts = pts;
    if (!graph_ && !buildGraph(*frame))
        return false;
    return filterLibrary()->sourceAddFrame(source_, frame) >= 0;
}

bool StretchSource::feed()
{
    FrameHandle decoded(ffmpeg().av_frame_alloc());
    PacketHandle packet(ffmpeg().av_packet_alloc());
    if (!decoded || !packet)
        return false;
    for (;;) {
        int received = ffmpeg().avcodec_receive_frame(decoder_.get(), decoded.get());
        if (received >= 0) {
            decoded->pts = decoded->best_effort_timestamp;
            // The picture shown at the stretch's start is the last one before it, when none starts
            // there: it is held until the next one shows where it ends.
            if (decoder_->codec_type == AVMEDIA_TYPE_VIDEO && decoded->pts != AV_NOPTS_VALUE && decoded->pts < from_) {
                held_ = std::move(decoded);
                decoded.reset(ffmpeg().av_frame_alloc());
                if (!decoded)
                    return false;
                continue;
            }
            if (held_ && decoded->pts > from_ && !addFrame(held_.get(), from_))
                return false;
            held_.reset();
            return addFrame(decoded.get(), decoded->pts);
        }
        if (received == AVERROR_EOF) {
            if (decodeDone_)
                return false;
            decodeDone_ = true;
            if (held_ && !addFrame(held_.get(), from_))
                return false;
            held_.reset();
            // A stretch without a frame has no graph: it just ends.
            return !graph_ || filterLibrary()->sourceAddFrame(source_, nullptr) >= 0;
        }
        if (received != AVERROR(EAGAIN))
            return false;
        bool more = !readDone_ && reader_->read(packet.get());
        if (more && packet->dts >= to_)
            more = false;
        if (!more) {
            ffmpeg().av_packet_unref(packet.get());
            if (readDone_ || ffmpeg().avcodec_send_packet(decoder_.get(), nullptr) < 0)
                return false;
            readDone_ = true;
            continue;
        }
        int sent = ffmpeg().avcodec_send_packet(decoder_.get(), packet.get());
        ffmpeg().av_packet_unref(packet.get());
        if (sent < 0 && sent != AVERROR_INVALIDDATA)
            return false;
    }
}

}  // namespace platform::media
