// Playing 30 s of H.264 (720p at 25 frames a second, 1080p at 60, each with AAC sound) through the
// movie engine and a movie view in an offscreen window, in real time on the system clock (after a
// lead-in of 4 s that fills the engine's frame pools and cache, which is not measured), against a
// bare loop in the same run: libavformat/libavcodec decoding the same frames with as many decoder
// threads, and one QImage conversion (libswscale to RGB32) per frame. Both measure the CPU time of
// the whole process (every thread) and report it per frame shown (cpu_ms_per_frame,
// bare_cpu_ms_per_frame, ratio: goal at most 1.3), with the frames shown, the paints of the view
// and the frames the player fell behind by (frames_missed). The movies are written at the start of
// the run and removed at its end, unless QUILL_BENCH_MOVIE_720P25 and QUILL_BENCH_MOVIE_1080P60 name
// movies of those shapes to play instead. Without a sound device (as in CI) the player decodes no
// sound.
#include "platform/appkit/view.h"
#include "platform/appkit/window.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/media/movie_model.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/movie_view.h"
#include "platform/media/test_pattern_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "offscreen_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr int kSeconds = 30;
// Played before the measured seconds: the decoders' frame pools and the cache of frames around the
// play-head fill once per movie (new memory, costly to touch the first time) and are then reused.
constexpr int kLeadInSeconds = 4;

struct MovieShape {
    int width;
    int height;
    int framesPerSecond;
    int frames() const { return framesPerSecond * kSeconds; }
    int framesWritten() const { return framesPerSecond * (kLeadInSeconds + kSeconds); }
};

constexpr MovieShape k720p25{1280, 720, 25};
constexpr MovieShape k1080p60{1920, 1080, 60};

std::filesystem::path folder()
{
    return std::filesystem::temp_directory_path() / "quillmatch-bench-movie-play";
}

// The movie of the shape: the file that QUILL_BENCH_MOVIE_<height>P<rate> names (at least the lead-in
// and the measured seconds long, of the shape), else our own written on first use; empty when it
// cannot be written.
std::string moviePath(const MovieShape& shape)
{
    const std::string variable = "QUILL_BENCH_MOVIE_" + std::to_string(shape.height) + "P" + std::to_string(shape.framesPerSecond);
    if (const char* given = std::getenv(variable.c_str()); given && *given)
        return given;
    const std::string file = (folder() / ("play-" + std::to_string(shape.height) + "p" +
                                          std::to_string(shape.framesPerSecond) + ".mp4")).string();
    if (std::filesystem::exists(file))
        return file;
    std::filesystem::create_directories(folder());
    const platform::media::TestPattern pattern{shape.width, shape.height, shape.framesPerSecond, shape.framesWritten(),
                                         platform::media::TestVideoCodec::H264, platform::media::TestContainer::Mpeg4,
                                         shape.framesPerSecond * 2, platform::media::TestSound::SineAac};
    return platform::media::WriteTestPatternMovie(file, pattern) ? file : std::string();
}

// CPU seconds of the whole process so far, every thread.
double processCPUSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int decoderThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// The bare loop: decodes the first frames of the file (as many as the player plays) and converts each
// into a new RGB32 QImage. Returns the CPU seconds per frame.
double bareCPUPerFrame(const std::string& path, long wanted, long* frames)
{
    const double started = processCPUSeconds();
    AVFormatContext* input = nullptr;
    avformat_open_input(&input, path.c_str(), nullptr, nullptr);
    avformat_find_stream_info(input, nullptr);
    const int stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(input->streams[stream]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, input->streams[stream]->codecpar);
    context->thread_count = decoderThreads();
    context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    *frames = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) >= 0) {
            scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                          frame->width, frame->height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
            QImage image(frame->width, frame->height, QImage::Format_RGB32);
            uint8_t* destination[4] = {image.bits(), nullptr, nullptr, nullptr};
            int destinationStride[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, destination, destinationStride);
            benchmark::DoNotOptimize(image.constBits());
            ++*frames;
            av_frame_unref(frame);
        }
    };
    while (*frames < wanted && av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(context, packet) >= 0)
            drain();
        av_packet_unref(packet);
    }
    if (*frames < wanted) {
        avcodec_send_packet(context, nullptr);
        drain();
    }
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&input);
    return (processCPUSeconds() - started) / static_cast<double>(std::max(*frames, 1L));
}

// Counts the paints of the view's widget and the frames they show.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(Movie movie) : movie_(movie) {}
    long paints = 0;
    long framesShown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        ++paints;
        const auto pictures = platform::media::moviePictures(movie_);
        const void* frame = pictures.empty() ? nullptr : pictures.front().frame.get();
        if (frame && frame != lastFrame_)
            ++framesShown;
        lastFrame_ = frame;
        return false;
    }

private:
    Movie movie_;
    const void* lastFrame_ = nullptr;
};

void playThroughTheView(benchmark::State& state, const MovieShape& shape)
{
    const std::string path = moviePath(shape);
    if (path.empty() || !platform::media::TestPatternH264Available()) {
        state.SkipWithError("no H.264 movie");
        return;
    }
    long bareFrames = 0;
    const double bare = bareCPUPerFrame(path, shape.framesWritten(), &bareFrames);
    double cpuPerFrame = 0;
    long shown = 0;
    long paints = 0;
    for (auto _ : state) {
        auto* window = new NSWindow(NSMakeRect(0, 0, shape.width, shape.height + QTMovieView::kControllerBarHeight),
                                    NSWindowStyleMaskTitled);
        auto* view = new QTMovieView(NSMakeRect(0, 0, shape.width, shape.height + QTMovieView::kControllerBarHeight));
        NSWindow_setContentView(window, view);
        view->release();
        window->makeKeyAndOrderFront();
        CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
        CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
        CFRef<QTMovie*> movie = CFRef<QTMovie*>::retain(QTMovie::movieWithURL(url.get()));
        view->setMovie(movie.get());
        QApplication::processEvents();
        platform::media::waitForMoviePictures(movie.get()->quickTimeMovie(), 10);
        QApplication::processEvents();

        movie.get()->play();
        QEventLoop leadIn;
        QTimer::singleShot(kLeadInSeconds * 1000, &leadIn, &QEventLoop::quit);
        leadIn.exec();
        PaintCounter counter(movie.get()->quickTimeMovie());
        view->widget_()->installEventFilter(&counter);
        const double started = processCPUSeconds();
        QEventLoop loop;
        QTimer::singleShot(kSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double used = processCPUSeconds() - started;
        movie.get()->stop();
        view->widget_()->removeEventFilter(&counter);
        shown += counter.framesShown;
        paints += counter.paints;
        cpuPerFrame += used / static_cast<double>(std::max(counter.framesShown, 1L));
        view->setMovie(nullptr);
        window->close();
        QApplication::processEvents();
    }
    const double iterations = static_cast<double>(state.iterations());
    cpuPerFrame /= iterations;
    state.counters["cpu_ms_per_frame"] = cpuPerFrame * 1000;
    state.counters["bare_cpu_ms_per_frame"] = bare * 1000;
    state.counters["ratio"] = cpuPerFrame / bare;
    state.counters["frames_shown"] = static_cast<double>(shown) / iterations;
    state.counters["frames_missed"] = std::max(0.0, shape.frames() - static_cast<double>(shown) / iterations);
    state.counters["paints"] = static_cast<double>(paints) / iterations;
    state.counters["bare_frames"] = static_cast<double>(bareFrames);
}

void BM_Play720p25ThroughTheView(benchmark::State& state)
{
    playThroughTheView(state, k720p25);
}
BENCHMARK(BM_Play720p25ThroughTheView)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Play1080p60ThroughTheView(benchmark::State& state)
{
    playThroughTheView(state, k1080p60);
}
BENCHMARK(BM_Play1080p60ThroughTheView)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
    return 0;
}
