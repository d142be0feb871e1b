// Exact video frames decoded with libavcodec, with a cache of decoded frames around the play-head.
#include "platform/media/capture/video_frame_source.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/movie.h"
#include "platform/media/picture_filter.h"
#include "platform/media/stream_decoder.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

namespace platform::media {

namespace {

struct ScalerDeleter {
    void operator()(SwsContext* scaler) const { ffmpeg().sws_freeContext(scaler); }
};

std::atomic<long> gDecodedPictures{0};

constexpr int kMaxSide = 16384;
constexpr SInt64 kMaxPixels = 64L << 20;
constexpr int kMaxDecoderThreads = 4;
// Key frames further back to try when a seek lands after the frame asked for.
constexpr int kSeekRetries = 3;
// Frames decoded on rather than seeking to a key frame that is that much closer to the target.
constexpr long kDecodeOnFrames = 8;
// Frames before the target kept in the cache after a jump, for short steps back.
constexpr long kJumpKeepFrames = 30;

bool sensibleSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide
        && static_cast<SInt64>(width) * height <= kMaxPixels;
}

// Pictures beyond 4K must come from a file of at least one byte per 256 of their pixels: a tiny
// file declaring a huge picture would otherwise make each decoded frame clear a hundred megabytes.
constexpr SInt64 kAnyFilePixels = 3840L * 2160;
constexpr SInt64 kPixelsPerFileByte = 256;

bool fileCanHold(const std::string& path, int width, int height)
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    const SInt64 limit = error ? kAnyFilePixels
                               : std::max(kAnyFilePixels, static_cast<SInt64>(std::min<std::uintmax_t>(bytes, kMaxPixels)) * kPixelsPerFileByte);
    return static_cast<SInt64>(width) * height <= limit;
}

int decoderThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(kMaxDecoderThreads)));
}

}  // namespace

struct VideoFrameSource::State {
    std::shared_ptr<const MediaFile> file;
    const MediaStream* stream = nullptr;
    std::shared_ptr<const FrameIndex> index;   // fetched when first needed
    std::unique_ptr<StreamDecoder> decoder;
    FrameHandle decoded{ffmpeg().av_frame_alloc()};
    std::unique_ptr<SwsContext, ScalerDeleter> scaler;
    AVRational streamAspect{0, 1};
    // Pictures shown turned (the stream's display matrix) or deinterlaced go through a filter,
    // made for the first of them after each seek; the pictures held by a filter that a changed
    // picture replaced come out first.
    std::unique_ptr<PictureFilter> filter;
    bool filterDeinterlaces = false;   // once a picture was interlaced, for the rest of the stream
    FrameHandle filtered{ffmpeg().av_frame_alloc()};
    std::deque<FrameHandle> drained;
    bool decoderDone = false;   // the decoder gave its last picture since the last seek

    std::map<SInt64, std::shared_ptr<const VideoFrame>> cache;
    long cacheBytes = 0;
    long cacheLimit = 0;
    long frameBytes = 0;   // of the last frame decoded
    SInt64 playHead = 0;

    bool positioned = false;   // the decoder continues from lastTime (INT64_MIN: the start) without a seek
    SInt64 lastTime = 0;
    long seeks = 0;
    std::function<bool()> keepGoing;   // asked by decodeTo after each picture before its target
    bool stoppedShort = false;         // decodeTo stopped before its target as keepGoing said

    const FrameIndex& frames();
    bool seekTo(const FrameEntry& key);
    std::shared_ptr<const VideoFrame> decodeNext();
    bool needsFilter(const AVFrame& frame) const;
    void filterPicture(AVFrame* frame);
    std::shared_ptr<const VideoFrame> nextFiltered();
    std::shared_ptr<const VideoFrame> pictureOf(AVFrame* frame);
    std::shared_ptr<const VideoFrame> decodeTo(SInt64 target, long keepBehind);
    void keep(const std::shared_ptr<const VideoFrame>& frame);
    std::shared_ptr<const VideoFrame> cached(SInt64 time) const;
};

// The file's frame index of the stream, waited for on first use.
const FrameIndex& VideoFrameSource::State::frames()
{
    if (!index) {
        index = file->frameIndex(stream->index);
        if (!index)
            index = std::make_shared<const FrameIndex>(std::vector<FrameEntry>{});
    }
    return *index;
}

// Moves the reader to the key frame: to its packet's byte offset where the index knows it and the
// file's packets carry their own times (transport and program streams, which find their packets
// again at any byte), else by its time. Other demuxers count or derive times from where they last
// were (DV counts frames, Matroska adds each block's time to its cluster's), so a jump by bytes
// would give the packets after it wrong times.
bool VideoFrameSource::State::seekTo(const FrameEntry& key)
{
    ++seeks;
    positioned = false;
    filter.reset();
    drained.clear();
    decoderDone = false;
    const int formatFlags = decoder->input()->iformat->flags;
    const bool byBytes = (formatFlags & AVFMT_TS_DISCONT) && !(formatFlags & AVFMT_NO_BYTE_SEEK);
    if (key.position >= 0 && byBytes && decoder->seek(key.position, AVSEEK_FLAG_BYTE))
        return true;
    return decoder->seek(key.time, AVSEEK_FLAG_BACKWARD) || decoder->seek(key.time, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
}

// The next picture of the stream in presentation order; null at the end or on a failure.
std::shared_ptr<const VideoFrame> VideoFrameSource::State::decodeNext()
{
    for (;;) {
        if (std::shared_ptr<const VideoFrame> picture = nextFiltered())
            return picture;
        if (decoderDone)
            return nullptr;
        if (!decoder->next(decoded.get())) {
            decoderDone = true;
            if (filter)
                filter->finish();
            continue;
        }
        ++gDecodedPictures;
        if (filter || needsFilter(*decoded)) {
            filterPicture(decoded.get());
            continue;
        }
        std::shared_ptr<const VideoFrame> picture = pictureOf(decoded.get());
        ffmpeg().av_frame_unref(decoded.get());
        if (picture)
            return picture;
    }
}

bool VideoFrameSource::State::needsFilter(const AVFrame& frame) const
{
    return stream->mirrored || stream->quarterTurns % 4 != 0 || frame.interlaced_frame;
}

// Hands the decoded picture to the filter, made anew for the first picture and for one it does not
// take; a picture that no filter takes is shown as it is.
void VideoFrameSource::State::filterPicture(AVFrame* frame)
{
    frame->pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    if (frame->sample_aspect_ratio.num <= 0)
        frame->sample_aspect_ratio = streamAspect;
    const bool deinterlace = filterDeinterlaces || frame->interlaced_frame;
    if (filter && (!filter->accepts(*frame) || deinterlace != filterDeinterlaces)) {
        filter->finish();
        for (FrameHandle held(ffmpeg().av_frame_alloc()); held && filter->pull(held.get()); held.reset(ffmpeg().av_frame_alloc()))
            drained.push_back(std::move(held));
        filter.reset();
    }
    if (!filter) {
        std::string chain = deinterlace ? kDeinterlaceFilter : "";
        const std::string turn = pictureTurnFilters(stream->mirrored, stream->quarterTurns);
        if (!turn.empty())
            chain += (chain.empty() ? "" : ",") + turn;
        filter = PictureFilter::open(chain, *frame, decoder->stream()->time_base);
        filterDeinterlaces = deinterlace;
    }
    if (!filter || !filter->push(frame)) {
        FrameHandle unfiltered(ffmpeg().av_frame_clone(frame));
        if (unfiltered)
            drained.push_back(std::move(unfiltered));
    }
    ffmpeg().av_frame_unref(frame);
}

// A picture that came out of the filter (or was held by the one before it); null when none is ready.
std::shared_ptr<const VideoFrame> VideoFrameSource::State::nextFiltered()
{
    while (!drained.empty()) {
        FrameHandle held = std::move(drained.front());
        drained.pop_front();
        if (std::shared_ptr<const VideoFrame> picture = pictureOf(held.get()))
            return picture;
    }
    while (filter && filter->pull(filtered.get())) {
        std::shared_ptr<const VideoFrame> picture = pictureOf(filtered.get());
        ffmpeg().av_frame_unref(filtered.get());
        if (picture)
            return picture;
    }
    return nullptr;
}

// The decoder's picture as a shared 4:2:0 frame timed on the index; null for a picture of no
// sensible size or without a time.
std::shared_ptr<const VideoFrame> VideoFrameSource::State::pictureOf(AVFrame* frame)
{
    SInt64 time = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    if (time == AV_NOPTS_VALUE || !sensibleSize(frame->width, frame->height))
        return nullptr;
    FrameHandle planes;
    bool fullRange = false;
    if (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P) {
        planes.reset(ffmpeg().av_frame_clone(frame));
        fullRange = frame->format == AV_PIX_FMT_YUVJ420P || frame->color_range == AVCOL_RANGE_JPEG;
    } else {
        scaler.reset(ffmpeg().sws_getCachedContext(scaler.release(), frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                          frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
        planes.reset(ffmpeg().av_frame_alloc());
        if (!scaler || !planes)
            return nullptr;
        planes->format = AV_PIX_FMT_YUV420P;
        planes->width = frame->width;
        planes->height = frame->height;
        if (ffmpeg().av_frame_get_buffer(planes.get(), 0) < 0
            || ffmpeg().sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes->data, planes->linesize) < 0)
            return nullptr;
    }
    if (!planes)
        return nullptr;

    auto picture = std::make_shared<VideoFrame>();
    for (int plane = 0; plane < 3; ++plane) {
        picture->planes[plane] = planes->data[plane];
        picture->strides[plane] = planes->linesize[plane];
    }
    picture->fullRange = fullRange;
    picture->width = frame->width;
    picture->height = frame->height;
    AVRational aspect = frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : streamAspect;
    if (aspect.num > 0 && aspect.den > 0)
        picture->displayAspect = av_q2d(aspect) * frame->width / frame->height;
    picture->time = time;
    if (index && !index->empty()) {
        const FrameEntry& entry = (*index)[index->frameAt(time)];
        picture->duration = entry.time == time ? entry.duration : std::max<SInt64>(1, entry.time + entry.duration - time);
    }
    picture->storage = std::shared_ptr<const void>(planes.release(), [](const void* kept) {
        AVFrame* frame = static_cast<AVFrame*>(const_cast<void*>(kept));
        ffmpeg().av_frame_free(&frame);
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

// Decodes on to the frame at target, keeping it and up to keepBehind frames before it (as many as
// the cache holds at most); the last frame before target when the stream ends or fails first, null
// when no frame came at all. Stops short, with stoppedShort set, once keepGoing answers false.
std::shared_ptr<const VideoFrame> VideoFrameSource::State::decodeTo(SInt64 target, long keepBehind)
{
    long behind = std::min(keepBehind, frameBytes > 0 ? cacheLimit / frameBytes : keepBehind);
    SInt64 keepFrom = (*index)[std::max(0L, index->frameAt(target) - behind)].time;
    std::shared_ptr<const VideoFrame> last;
    while (std::shared_ptr<const VideoFrame> frame = decodeNext()) {
        frameBytes = frame->byteSize();
        if (frame->time >= keepFrom)
            keep(frame);
        positioned = true;
        lastTime = frame->time;
        if (frame->time >= target)
            return frame->time == target || !last ? frame : last;
        last = frame;
        if (keepGoing && !keepGoing()) {
            stoppedShort = true;
            return last;
        }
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
    state->decoder = StreamDecoder::open(file->path(), file->timeJumps(), stream, AVMEDIA_TYPE_VIDEO, decoderThreads());
    if (!state->decoder || !state->decoded)
        return nullptr;
    const AVStream* avStream = state->decoder->stream();
    if (!sensibleSize(avStream->codecpar->width, avStream->codecpar->height)
        || !fileCanHold(file->path(), avStream->codecpar->width, avStream->codecpar->height))
        return nullptr;
    state->streamAspect = avStream->sample_aspect_ratio.num > 0 ? avStream->sample_aspect_ratio : avStream->codecpar->sample_aspect_ratio;

    file->buildFrameIndexInBackground(stream);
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
    return state_->frames();
}

long VideoFrameSource::seekCount() const
{
    return state_->seeks;
}

long VideoFrameSource::decodedPictureCount()
{
    return gDecodedPictures;
}

std::shared_ptr<const VideoFrame> VideoFrameSource::frameAt(SInt64 time, const std::function<bool()>& keepGoing, bool* reached)
{
    state_->keepGoing = keepGoing;
    state_->stoppedShort = false;
    std::shared_ptr<const VideoFrame> found = frameAt(time);
    state_->keepGoing = nullptr;
    if (reached)
        *reached = !state_->stoppedShort;
    return found;
}

std::shared_ptr<const VideoFrame> VideoFrameSource::frameAt(SInt64 time)
{
    State& state = *state_;
    const FrameIndex& index = state.frames();
    if (index.empty())
        return nullptr;
    long frame = index.frameAt(time);
    SInt64 target = index[frame].time;
    state.playHead = target;
    if (std::shared_ptr<const VideoFrame> kept = state.cached(target))
        return kept;

    // Decoding on from the last frame decoded is worth it unless seeking to the target's key frame
    // saves more than a few frames.
    long key = index.keyFrameAt(target);
    // The deinterlacer weighs each picture against the one before it, also after a seek.
    if (state.filterDeinterlaces && key == frame && frame > 0)
        key = index.keyFrameAt(index[frame - 1].time);
    long last = state.lastTime == INT64_MIN ? -1 : index.frameAt(state.lastTime);
    bool decodeOn = state.positioned && state.lastTime < target && frame - last <= frame - key + kDecodeOnFrames;
    if (decodeOn) {
        std::shared_ptr<const VideoFrame> found = state.decodeTo(target, kJumpKeepFrames);
        if ((found && found->time <= target) || state.stoppedShort)
            return found;
    }
    // A precise seek: from the key frame at or before the target, or an earlier one when the file
    // lands after the target. Going backwards frame by frame, the seek keeps all the frames up to
    // the target that the cache holds; a jump keeps only a few (keeping more would cost memory
    // traffic on every jump).
    bool goingBack = frame + 1 < index.count() && state.cached(index[frame + 1].time);
    long keepBehind = goingBack ? index.count() : kJumpKeepFrames;
    std::shared_ptr<const VideoFrame> found;
    for (int attempt = 0; attempt <= kSeekRetries; ++attempt) {
        if (!state.seekTo(index[key]))
            return nullptr;
        found = state.decodeTo(target, keepBehind);
        if ((found && found->time <= target) || key == 0 || state.stoppedShort)
            return found;
        key = index.keyFrameAt(index[key - 1].time);
    }
    return found;
}

std::shared_ptr<const VideoFrame> VideoFrameSource::firstFrame()
{
    State& state = *state_;
    std::shared_ptr<const VideoFrame> first = state.decodeNext();
    state.positioned = first != nullptr;
    if (first) {
        state.frameBytes = first->byteSize();
        state.lastTime = first->time;
        state.keep(first);
    }
    return first;
}

}  // namespace platform::media
