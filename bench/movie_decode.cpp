// Decoding a 720p H.264 movie (60 s at 25 frames a second, a key frame every 10 s, written at the
// start of the run) through the video frame source, each against a bare libavformat/libavcodec
// loop doing the same work with the same decoder threads:
// - an accurate seek to 20 random times, the frame decoded (engine with its cache, engine without a
//   cache, bare: seek to the key frame before, decode up to the time), with one reader for the run
//   as a player keeps one, and other times each iteration;
// - 25 steps back one frame each from a paused position, a fresh reader each iteration (engine;
//   bare: one accurate seek a step, with a frame cache of the engine's size as the engine keeps);
// - opening the file to its first decoded frame.
// Each reports the median milliseconds of one seek, step or open (median_ms).
#include "platform/media/frame_index.h"
#include "platform/media/media_file.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/media/capture/video_frame_source.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform::media;
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerSecond = 25;
constexpr int kSeconds = 60;
constexpr int kKeyInterval = 10 * kFramesPerSecond;
constexpr int kSeeks = 20;
constexpr int kStepsBack = 25;
constexpr double kPausedAt = 35.0;   // seconds: half-way between two key frames
constexpr int kDecoderThreads = 4;

const std::string& movieFile()
{
    static const std::string path = [] {
        std::string file = (std::filesystem::temp_directory_path() / "bench_movie_decode.mp4").string();
        TestPattern pattern{1280, 720, kFramesPerSecond, kSeconds * kFramesPerSecond, TestVideoCodec::H264, TestContainer::Mpeg4, kKeyInterval};
        if (!WriteTestPatternMovie(file, pattern))
            std::abort();
        return file;
    }();
    return path;
}

// The starts of the frames of 20 times spread at random over the movie, in the stream's time base,
// other ones each round.
std::vector<SInt64> seekTimes(const MediaFile& file, int round)
{
    const FrameIndex& index = *file.frameIndex(0);
    std::mt19937 random(20 + round);
    std::uniform_int_distribution<SInt64> pick(index.start(), index.end() - 1);
    std::vector<SInt64> times(kSeeks);
    for (SInt64& time : times)
        time = index[index.frameAt(pick(random))].time;
    return times;
}

SInt64 secondsInStream(const MediaStream& stream, double seconds)
{
    return stream.startTime + static_cast<SInt64>(seconds * stream.timeBase.den / stream.timeBase.num);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Milliseconds that work takes.
double timed(const std::function<void()>& work)
{
    Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The bare loop: one format context and decoder, frame threading like the engine's.
class BareDecoder {
public:
    BareDecoder()
    {
        if (avformat_open_input(&input_, movieFile().c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(input_, nullptr) < 0)
            std::abort();
        stream_ = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* decoder = avcodec_find_decoder(input_->streams[stream_]->codecpar->codec_id);
        codec_ = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec_, input_->streams[stream_]->codecpar);
        codec_->pkt_timebase = input_->streams[stream_]->time_base;
        codec_->thread_count = std::min<int>(kDecoderThreads, static_cast<int>(std::thread::hardware_concurrency()));
        codec_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        if (avcodec_open2(codec_, decoder, nullptr) < 0)
            std::abort();
    }
    ~BareDecoder()
    {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&input_);
    }

    // Seeks to the key frame before the frame that starts at time and decodes up to that frame,
    // unless a frame cache is kept and holds it.
    void seek(SInt64 time)
    {
        if (cached(time))
            return;
        av_seek_frame(input_, stream_, time, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec_);
        decodeTo(time);
    }

    // Keeps the frames decoded on the way in a cache of at most this many bytes, the oldest dropped
    // first.
    void keepFrames(long cacheBytes) { cacheBytes_ = cacheBytes; }

    // Decodes frames until the one that starts at time or later.
    void decodeTo(SInt64 time)
    {
        for (;;) {
            int received = avcodec_receive_frame(codec_, frame_);
            if (received >= 0) {
                bool reached = frame_->best_effort_timestamp >= time;
                keep(frame_);
                av_frame_unref(frame_);
                if (reached)
                    return;
                continue;
            }
            if (received != AVERROR(EAGAIN))
                return;
            if (av_read_frame(input_, packet_) < 0) {
                avcodec_send_packet(codec_, nullptr);
                continue;
            }
            if (packet_->stream_index == stream_)
                avcodec_send_packet(codec_, packet_);
            av_packet_unref(packet_);
        }
    }

private:
    using CachedFrame = std::unique_ptr<AVFrame, void (*)(AVFrame*)>;

    static void freeFrame(AVFrame* frame) { av_frame_free(&frame); }
    static long bytesOf(const AVFrame* frame)
    {
        long bytes = 0;
        for (const AVBufferRef* buffer : frame->buf)
            bytes += buffer ? static_cast<long>(buffer->size) : 0;
        return bytes;
    }

    bool cached(SInt64 time) const
    {
        return std::any_of(cache_.begin(), cache_.end(), [time](const CachedFrame& frame) { return frame->best_effort_timestamp == time; });
    }
    void keep(const AVFrame* frame)
    {
        if (cacheBytes_ <= 0 || cached(frame->best_effort_timestamp))
            return;
        cache_.emplace_back(av_frame_clone(frame), freeFrame);
        cachedBytes_ += bytesOf(frame);
        while (cachedBytes_ > cacheBytes_ && !cache_.empty()) {
            cachedBytes_ -= bytesOf(cache_.front().get());
            cache_.pop_front();
        }
    }

    AVFormatContext* input_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = av_packet_alloc();
    AVFrame* frame_ = av_frame_alloc();
    int stream_ = 0;
    long cacheBytes_ = 0;
    long cachedBytes_ = 0;
    std::deque<CachedFrame> cache_;
};

std::shared_ptr<MediaFile> movie()
{
    std::shared_ptr<MediaFile> file = MediaFile::open(movieFile());
    if (!file || !file->frameIndex(0))
        std::abort();
    return file;
}

// A fresh reader of the movie, paused at a time, as the call that shows another time.
using Show = std::function<void(SInt64)>;
using Reader = std::function<Show(const std::shared_ptr<MediaFile>&, SInt64 paused)>;

Reader engine(long cacheBytes)
{
    return [cacheBytes](const std::shared_ptr<MediaFile>& file, SInt64 paused) -> Show {
        std::shared_ptr<VideoFrameSource> source = VideoFrameSource::open(file, 0, cacheBytes);
        if (paused >= 0)
            source->frameAt(paused);
        return [source](SInt64 time) { benchmark::DoNotOptimize(source->frameAt(time)); };
    };
}

Show bare(const std::shared_ptr<MediaFile>&, SInt64 paused)
{
    auto decoder = std::make_shared<BareDecoder>();
    if (paused >= 0)
        decoder->seek(paused);
    return [decoder](SInt64 time) { decoder->seek(time); };
}

// The bare loop keeping the frames it decodes, as the engine's cache does.
Show bareWithCache(const std::shared_ptr<MediaFile>&, SInt64 paused)
{
    auto decoder = std::make_shared<BareDecoder>();
    decoder->keepFrames(VideoFrameSource::kDefaultCacheBytes);
    if (paused >= 0)
        decoder->seek(paused);
    return [decoder](SInt64 time) { decoder->seek(time); };
}

using Times = std::function<std::vector<SInt64>(const MediaFile&, int round)>;

// Times showing the times of each round (iteration), with one reader for the run or a fresh one
// each round, paused at paused (-1: not).
void showEach(benchmark::State& state, const Reader& reader, const Times& times, bool freshReader, SInt64 paused = -1)
{
    std::shared_ptr<MediaFile> file = movie();
    Show show = reader(file, paused);
    std::vector<double> each;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SInt64> shown = times(*file, round++);
        if (freshReader)
            show = reader(file, paused);
        state.ResumeTiming();
        for (SInt64 time : shown)
            each.push_back(timed([&] { show(time); }));
    }
    state.counters["median_ms"] = median(each);
}

// The paused position, and the frames of the 25 steps back from it.
SInt64 pausedTime(const MediaFile& file)
{
    const FrameIndex& index = *file.frameIndex(0);
    return index[index.frameAt(secondsInStream(file.streams()[0], kPausedAt))].time;
}

std::vector<SInt64> stepsBack(const MediaFile& file, int)
{
    const FrameIndex& index = *file.frameIndex(0);
    std::vector<SInt64> times;
    for (SInt64 time = pausedTime(file); static_cast<int>(times.size()) < kStepsBack && index.previousEdge(time, &time);)
        times.push_back(time);
    return times;
}

void BM_AccurateSeek_Engine(benchmark::State& state)
{
    showEach(state, engine(VideoFrameSource::kDefaultCacheBytes), seekTimes, false);
}
BENCHMARK(BM_AccurateSeek_Engine)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AccurateSeek_EngineWithoutCache(benchmark::State& state)
{
    showEach(state, engine(0), seekTimes, false);
}
BENCHMARK(BM_AccurateSeek_EngineWithoutCache)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AccurateSeek_Bare(benchmark::State& state)
{
    showEach(state, bare, seekTimes, false);
}
BENCHMARK(BM_AccurateSeek_Bare)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StepBack_Engine(benchmark::State& state)
{
    showEach(state, engine(VideoFrameSource::kDefaultCacheBytes), stepsBack, true, pausedTime(*movie()));
}
BENCHMARK(BM_StepBack_Engine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StepBack_Bare(benchmark::State& state)
{
    showEach(state, bareWithCache, stepsBack, true, pausedTime(*movie()));
}
BENCHMARK(BM_StepBack_Bare)->Unit(benchmark::kMillisecond)->Iterations(1);

// Times opening the movie to its first frame decoded.
void openEach(benchmark::State& state, const std::function<void()>& open)
{
    movieFile();
    std::vector<double> each;
    for (auto _ : state)
        each.push_back(timed(open));
    state.counters["median_ms"] = median(each);
}

void BM_OpenToFirstFrame_Engine(benchmark::State& state)
{
    openEach(state, [] {
        std::unique_ptr<VideoFrameSource> source = VideoFrameSource::open(MediaFile::open(movieFile()), 0);
        benchmark::DoNotOptimize(source->frameAt(source->index().start()));
    });
}
BENCHMARK(BM_OpenToFirstFrame_Engine)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenToFirstFrame_Bare(benchmark::State& state)
{
    openEach(state, [] { BareDecoder().decodeTo(0); });
}
BENCHMARK(BM_OpenToFirstFrame_Bare)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
