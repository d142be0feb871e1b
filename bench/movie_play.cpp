// Playing 30 s of 1080p60 H.264 with sound through the movie player as fast as the clock allows: a
// fake clock advanced one frame at a time, each picture waited for and checked to be the frame of
// that time (frames dropped: goal 0). The reference is a bare libavformat/libavcodec loop decoding
// the same video frames with as many decoder threads. Both report the time per frame. The movie is
// written at the start of the run and removed at its end. Without a sound device (as in CI) the
// player decodes no sound.
#include "platform/appkit/clock.h"
#include "platform/media/frame_index.h"
#include "platform/media/media_file.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/test_pattern_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "offscreen_main.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kSeconds = 30;
constexpr int kFrames = kFramesPerSecond * kSeconds;

const std::string& moviePath()
{
    static const std::string path = [] {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quillmatch-bench-movie-play";
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "play-1080p60.mp4").string();
        platform::media::TestPattern pattern{1920, 1080, kFramesPerSecond, kFrames, platform::media::TestVideoCodec::H264,
                                             platform::media::TestContainer::Mpeg4, kFramesPerSecond * 2,
                                             platform::media::TestSound::SineAac};
        if (!platform::media::WriteTestPatternMovie(file, pattern))
            return std::string();
        return file;
    }();
    return path;
}

void BM_PlayThroughTheMoviePlayer(benchmark::State& state)
{
    if (moviePath().empty() || !platform::media::TestPatternH264Available()) {
        state.SkipWithError("no H.264 movie");
        return;
    }
    const auto file = platform::media::MediaFile::open(moviePath());
    const auto index = file ? file->frameIndex(0) : nullptr;
    if (!index || index->count() != kFrames) {
        state.SkipWithError("unexpected movie");
        return;
    }
    long dropped = 0;
    double seconds = 0;
    for (auto _ : state) {
        platform::FakeClock clock;
        platform::setClock(&clock);
        Movie movie = nullptr;
        NewMovieFromPath(moviePath(), &movie);
        platform::media::waitForMoviePictures(movie, 10);
        const auto started = std::chrono::steady_clock::now();
        StartMovie(movie);
        for (long frame = 1; frame < kFrames; ++frame) {
            clock.advance(1.0 / kFramesPerSecond);
            platform::media::waitForMoviePictures(movie, 10);
            const auto pictures = platform::media::moviePictures(movie);
            if (pictures.empty() || pictures.front().frame->time != (*index)[frame].time)
                ++dropped;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        DisposeMovie(movie);
        platform::setClock(nullptr);
    }
    state.counters["frames_dropped"] = static_cast<double>(dropped) / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = seconds * 1000 / (static_cast<double>(state.iterations()) * (kFrames - 1));
}
BENCHMARK(BM_PlayThroughTheMoviePlayer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_BareDecodeLoop(benchmark::State& state)
{
    if (moviePath().empty()) {
        state.SkipWithError("no H.264 movie");
        return;
    }
    long decoded = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        AVFormatContext* input = nullptr;
        avformat_open_input(&input, moviePath().c_str(), nullptr, nullptr);
        avformat_find_stream_info(input, nullptr);
        const int stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec = avcodec_find_decoder(input->streams[stream]->codecpar->codec_id);
        AVCodecContext* context = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(context, input->streams[stream]->codecpar);
        context->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
        avcodec_open2(context, codec, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        auto drain = [&] {
            while (avcodec_receive_frame(context, frame) >= 0) {
                ++decoded;
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(input, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(context, packet) >= 0)
                drain();
            av_packet_unref(packet);
        }
        avcodec_send_packet(context, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
        avformat_close_input(&input);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["frames"] = static_cast<double>(decoded) / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = seconds * 1000 / static_cast<double>(decoded);
}
BENCHMARK(BM_BareDecodeLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QGuiApplication>(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(moviePath()).parent_path(), ignored);
    return 0;
}
