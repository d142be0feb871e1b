// Exact video frames decoded with libavcodec, with a cache of decoded frames around the play-head.
#include "platform/media/video_frame_source.h"

#include "platform/media/format_input.h"
#include "platform/media/movie.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <map>
#include <thread>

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
struct ScalerDeleter {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;

constexpr int kMaxSide = 16384;
constexpr SInt64 kMaxPixels = 64L << 20;
constexpr int kMaxDecoderThreads = 4;
// Key frames further back to try when a seek lands after the frame asked for.
constexpr int kSeekRetries = 3;
// Frames decoded on rather than seeking to a key frame that is that much closer to the target.
constexpr long kDecodeOnFrames = 8;

bool sensibleSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide
        && static_cast<SInt64>(width) * height <= kMaxPixels;
}

int decoderThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(kMaxDecoderThreads)));
}

}  // namespace

struct VideoFrameSource::State {
    std::shared_ptr<const MediaFile> file;
    const MediaStream* stream = nullptr;
    std::shared_ptr<const FrameIndex> index;
    FormatInput input;
    Codec codec;
    Packet packet{av_packet_alloc()};
    Frame decoded{av_frame_alloc()};
    std::unique_ptr<SwsContext, ScalerDeleter> scaler;
    AVRational streamAspect{0, 1};

    std::map<SInt64, std::shared_ptr<const VideoFrame>> cache;
    long cacheBytes = 0;
    long cacheLimit = 0;
    SInt64 playHead = 0;

    bool positioned = false;   // the decoder continues from lastTime (INT64_MIN: the start) without a seek
    bool draining = false;
    SInt64 lastTime = 0;
    long seeks = 0;

    bool seekTo(const FrameEntry& key);
    std::shared_ptr<const VideoFrame> decodeNext();
    std::shared_ptr<const VideoFrame> pictureOf(AVFrame* frame);
    std::shared_ptr<const VideoFrame> decodeTo(SInt64 target);
    void keep(const std::shared_ptr<const VideoFrame>& frame);
    std::shared_ptr<const VideoFrame> cached(SInt64 time) const;
};

// Moves the reader to the key frame: to its packet's byte offset where the index knows it and the
// file allows, else by its time.
bool VideoFrameSource::State::seekTo(const FrameEntry& key)
{
    ++seeks;
    positioned = false;
    draining = false;
    avcodec_flush_buffers(codec.get());
    AVFormatContext* context = input.get();
    if (key.position >= 0 && !(context->iformat->flags & AVFMT_NO_BYTE_SEEK)
        && av_seek_frame(context, stream->index, key.position, AVSEEK_FLAG_BYTE) >= 0)
        return true;
    return av_seek_frame(context, stream->index, key.time, AVSEEK_FLAG_BACKWARD) >= 0
        || av_seek_frame(context, stream->index, key.time, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) >= 0;
}

// The next picture of the stream in presentation order; null at the end or on a failure.
std::shared_ptr<const VideoFrame> VideoFrameSource::State::decodeNext()
{
    for (;;) {
        int received = avcodec_receive_frame(codec.get(), decoded.get());
        if (received >= 0) {
            std::shared_ptr<const VideoFrame> picture = pictureOf(decoded.get());
            av_frame_unref(decoded.get());
            if (picture)
                return picture;
            continue;
        }
        if (received != AVERROR(EAGAIN) || draining)
            return nullptr;
        if (av_read_frame(input.get(), packet.get()) < 0) {
            draining = true;
            avcodec_send_packet(codec.get(), nullptr);
            continue;
        }
        if (packet->stream_index == stream->index)
            avcodec_send_packet(codec.get(), packet.get());   // a damaged packet is skipped
        av_packet_unref(packet.get());
    }
}

// The decoder's picture as a shared 4:2:0 frame timed on the index; null for a picture of no
// sensible size or without a time.
std::shared_ptr<const VideoFrame> VideoFrameSource::State::pictureOf(AVFrame* frame)
{
    SInt64 time = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    if (time == AV_NOPTS_VALUE || !sensibleSize(frame->width, frame->height))
        return nullptr;
    Frame planes;
    if (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P) {
        planes.reset(av_frame_clone(frame));
    } else {
        scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                          frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
        planes.reset(av_frame_alloc());
        if (!scaler || !planes)
            return nullptr;
        planes->format = AV_PIX_FMT_YUV420P;
        planes->width = frame->width;
        planes->height = frame->height;
        if (av_frame_get_buffer(planes.get(), 0) < 0
            || sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes->data, planes->linesize) < 0)
            return nullptr;
    }
    if (!planes)
        return nullptr;

    auto picture = std::make_shared<VideoFrame>();
    for (int plane = 0; plane < 3; ++plane) {
        picture->planes[plane] = planes->data[plane];
        picture->strides[plane] = planes->linesize[plane];
    }
    picture->width = frame->width;
    picture->height = frame->height;
    AVRational aspect = frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : streamAspect;
    if (aspect.num > 0 && aspect.den > 0)
        picture->displayAspect = av_q2d(aspect) * frame->width / frame->height;
    const FrameEntry& entry = (*index)[index->frameAt(time)];
    picture->time = time;
    picture->duration = entry.time == time ? entry.duration : std::max<SInt64>(1, entry.time + entry.duration - time);
    picture->storage = std::shared_ptr<const void>(planes.release(), [](const void* kept) {
        AVFrame* frame = static_cast<AVFrame*>(const_cast<void*>(kept));
        av_frame_free(&frame);
    });
    return picture;
}

void VideoFrameSource::State::keep(const std::shared_ptr<const VideoFrame>& frame)
{
    auto [at, added] = cache.try_emplace(frame->time, frame);
    if (!added) {
        cacheBytes -= at->second->byteSize();
        at->second = frame;
    }
    cacheBytes += frame->byteSize();
    // Frames ahead of the play-head go first (decoding on gives them again cheaply), then the
    // frames furthest behind it.
    while (cacheBytes > cacheLimit && cache.size() > 1) {
        auto last = std::prev(cache.end());
        auto victim = last->first > playHead ? last : cache.begin();
        cacheBytes -= victim->second->byteSize();
        cache.erase(victim);
    }
}

std::shared_ptr<const VideoFrame> VideoFrameSource::State::cached(SInt64 time) const
{
    auto found = cache.find(time);
    return found != cache.end() ? found->second : nullptr;
}

// Decodes on to the frame at target, keeping what it decodes; the last frame before target when the
// stream ends or fails first, null when no frame came at all.
std::shared_ptr<const VideoFrame> VideoFrameSource::State::decodeTo(SInt64 target)
{
    std::shared_ptr<const VideoFrame> last;
    while (std::shared_ptr<const VideoFrame> frame = decodeNext()) {
        keep(frame);
        positioned = true;
        lastTime = frame->time;
        if (frame->time >= target)
            return frame->time == target || !last ? frame : last;
        last = frame;
    }
    positioned = false;
    return last;
}

VideoFrameSource::VideoFrameSource(std::unique_ptr<State> state) : state_(std::move(state)) {}

VideoFrameSource::~VideoFrameSource() = default;

std::unique_ptr<VideoFrameSource> VideoFrameSource::open(std::shared_ptr<const MediaFile> file, SInt32 stream, long cacheBytes)
{
    const MediaStream* found = file ? file->stream(stream) : nullptr;
    if (!found || found->mediaType != VideoMediaType)
        return nullptr;
    auto state = std::make_unique<State>();
    state->stream = found;
    state->cacheLimit = std::max(0L, cacheBytes);
    state->input = openFormatInput(file->path());
    if (!state->input || static_cast<unsigned>(stream) >= state->input->nb_streams || !state->packet || !state->decoded)
        return nullptr;
    AVStream* avStream = state->input->streams[stream];
    const AVCodecParameters* parameters = avStream->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder || parameters->codec_type != AVMEDIA_TYPE_VIDEO || !sensibleSize(parameters->width, parameters->height))
        return nullptr;
    for (unsigned i = 0; i < state->input->nb_streams; ++i)
        state->input->streams[i]->discard = static_cast<int>(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    state->streamAspect = avStream->sample_aspect_ratio.num > 0 ? avStream->sample_aspect_ratio : parameters->sample_aspect_ratio;

    state->codec.reset(avcodec_alloc_context3(decoder));
    if (!state->codec || avcodec_parameters_to_context(state->codec.get(), parameters) < 0)
        return nullptr;
    state->codec->pkt_timebase = avStream->time_base;
    state->codec->thread_count = decoderThreads();
    state->codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(state->codec.get(), decoder, nullptr) < 0)
        return nullptr;

    state->index = file->frameIndex(stream);
    if (!state->index)
        return nullptr;
    state->file = std::move(file);
    state->positioned = true;   // a fresh reader decodes on from the first frame
    state->lastTime = INT64_MIN;
    return std::unique_ptr<VideoFrameSource>(new VideoFrameSource(std::move(state)));
}

const MediaFile& VideoFrameSource::file() const
{
    return *state_->file;
}

const MediaStream& VideoFrameSource::stream() const
{
    return *state_->stream;
}

const FrameIndex& VideoFrameSource::index() const
{
    return *state_->index;
}

long VideoFrameSource::seekCount() const
{
    return state_->seeks;
}

std::shared_ptr<const VideoFrame> VideoFrameSource::frameAt(SInt64 time)
{
    State& state = *state_;
    const FrameIndex& index = *state.index;
    long frame = index.frameAt(time);
    SInt64 target = index[frame].time;
    state.playHead = target;
    if (std::shared_ptr<const VideoFrame> kept = state.cached(target))
        return kept;

    // Decoding on from the last frame decoded is worth it unless seeking to the target's key frame
    // saves more than a few frames.
    long key = index.keyFrameAt(target);
    long last = state.lastTime == INT64_MIN ? -1 : index.frameAt(state.lastTime);
    bool decodeOn = state.positioned && state.lastTime < target && frame - last <= frame - key + kDecodeOnFrames;
    if (decodeOn) {
        std::shared_ptr<const VideoFrame> found = state.decodeTo(target);
        if (found && found->time <= target)
            return found;
    }
    // A precise seek: from the key frame at or before the target, or an earlier one when the file
    // lands after the target.
    std::shared_ptr<const VideoFrame> found;
    for (int attempt = 0; attempt <= kSeekRetries; ++attempt) {
        if (!state.seekTo(index[key]))
            return nullptr;
        found = state.decodeTo(target);
        if ((found && found->time <= target) || key == 0)
            return found;
        key = index.keyFrameAt(index[key - 1].time);
    }
    return found;
}

}  // namespace platform::media
