// Playing 60 s of a movie of four angles (four H.264 1080p25 video tracks in one file, laid out in a
// 2 x 2 grid) through the movie engine and a movie view in an offscreen window, in real time on the
// system clock (after a lead-in of 4 s that fills the engine's frame pools and cache, which is not
// measured), against four bare loops in the same run: libavformat/libavcodec decoding each track with
// as many decoder threads, and one QImage conversion (libswscale to RGB32) per frame. Both measure
// the CPU time of the whole process (every thread) per frame of any angle (cpu_ms_per_frame,
// bare_cpu_ms_per_frame, ratio: goal at most 1.1), with the frames shown over the four angles and the
// frames the player fell behind by (frames_missed, goal 0). QUILL_BENCH_MULTI_ANGLE_SECONDS sets
// another measured duration. The movie is written by the ffmpeg program from four lavfi sources at
// the start of the run and removed at its end.
#include "platform/appkit/view.h"
#include "platform/appkit/window.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "platform/media/movie_model.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/movie_view.h"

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
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

namespace {

constexpr int kAngles = 4;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFramesPerSecond = 25;
constexpr int kLeadInSeconds = 4;

int measuredSeconds()
{
    const char* given = std::getenv("QUILL_BENCH_MULTI_ANGLE_SECONDS");
    const int seconds = given ? std::atoi(given) : 0;
    return seconds > 0 ? seconds : 60;
}

std::filesystem::path folder()
{
    return std::filesystem::temp_directory_path() / ("quillmatch-bench-multi-angle-" + std::to_string(getpid()));
}

// The movie of four angles, each from its own lavfi source; empty when ffmpeg cannot write it.
std::string moviePath()
{
    const std::string file = (folder() / "angles.mp4").string();
    if (std::filesystem::exists(file))
        return file;
    std::filesystem::create_directories(folder());
    const std::array<const char*, kAngles> sources{"testsrc2", "testsrc", "smptehdbars", "rgbtestsrc"};
    const std::string shape = "=size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                              ":rate=" + std::to_string(kFramesPerSecond) +
                              ":duration=" + std::to_string(kLeadInSeconds + measuredSeconds());
    std::string command = "ffmpeg -nostdin -loglevel error -y";
    for (const char* source : sources)
        command += " -f lavfi -i " + std::string(source) + shape;
    for (int angle = 0; angle < kAngles; ++angle)
        command += " -map " + std::to_string(angle) + ":v";
    command += " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 50 '" + file + "'";
    return std::system(command.c_str()) == 0 ? file : std::string();
}

// Places the video tracks in a 2 x 2 grid of full-size angles.
void layOutInAGrid(Movie movie)
{
    long angle = 0;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        if (GetTrackMediaType(track) != VideoMediaType)
            continue;
        MatrixRecord matrix;
        matrix.matrix[2][0] = X2Fix(static_cast<double>(angle % 2 * kWidth));
        matrix.matrix[2][1] = X2Fix(static_cast<double>(angle / 2 * kHeight));
        SetTrackMatrix(track, &matrix);
        ++angle;
    }
    const Rect box{0, 0, static_cast<SInt16>(2 * kHeight), static_cast<SInt16>(2 * kWidth)};
    SetMovieBox(movie, &box);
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

// One bare loop: decodes the first frames of the file's video stream of the angle (index from 0)
// and converts each into a new RGB32 QImage. Returns the frames decoded.
long bareDecodeAngle(const std::string& path, int angle, long wanted)
{
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return 0;
    avformat_find_stream_info(input, nullptr);
    const int stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, angle, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(input->streams[stream]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, input->streams[stream]->codecpar);
    context->thread_count = decoderThreads();
    context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    long frames = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) >= 0) {
            scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                          frame->width, frame->height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
            QImage image(frame->width, frame->height, QImage::Format_RGB32);
            uint8_t* destination[4] = {image.bits(), nullptr, nullptr, nullptr};
            int destinationStride[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, destination, destinationStride);
            benchmark::DoNotOptimize(image.constBits());
            ++frames;
            av_frame_unref(frame);
        }
    };
    while (frames < wanted && av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(context, packet) >= 0)
            drain();
        av_packet_unref(packet);
    }
    if (frames < wanted) {
        avcodec_send_packet(context, nullptr);
        drain();
    }
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&input);
    return frames;
}

// The four bare loops, one after the other: CPU seconds per frame of any angle.
double bareCPUPerFrame(const std::string& path, long wantedPerAngle, long* frames)
{
    const double started = processCPUSeconds();
    *frames = 0;
    for (int angle = 0; angle < kAngles; ++angle)
        *frames += bareDecodeAngle(path, angle, wantedPerAngle);
    return (processCPUSeconds() - started) / static_cast<double>(std::max(*frames, 1L));
}

// Counts the paints of the view's widget and the new frames of every angle they show.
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
        for (const auto& picture : platform::media::moviePictures(movie_)) {
            const void*& last = lastFrames_[picture.track];
            if (picture.frame && picture.frame.get() != last)
                ++framesShown;
            last = picture.frame.get();
        }
        return false;
    }

private:
    Movie movie_;
    std::map<Track, const void*> lastFrames_;
};

void BM_PlayFourAnglesThroughTheView(benchmark::State& state)
{
    const std::string path = moviePath();
    if (path.empty()) {
        state.SkipWithError("no movie of four H.264 angles");
        return;
    }
    const int seconds = measuredSeconds();
    const long framesPerAngle = static_cast<long>(kFramesPerSecond) * seconds;
    long bareFrames = 0;
    const double bare = bareCPUPerFrame(path, static_cast<long>(kFramesPerSecond) * (kLeadInSeconds + seconds), &bareFrames);
    double cpuPerFrame = 0;
    long shown = 0;
    long paints = 0;
    for (auto _ : state) {
        const NSRect frame = NSMakeRect(0, 0, kWidth, kHeight + QTMovieView::kControllerBarHeight);
        auto* window = new NSWindow(frame, NSWindowStyleMaskTitled);
        auto* view = new QTMovieView(frame);
        NSWindow_setContentView(window, view);
        view->release();
        window->makeKeyAndOrderFront();
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
        const CFRef<CFURLRef> url =
            CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
        const CFRef<QTMovie*> movie = CFRef<QTMovie*>::retain(QTMovie::movieWithURL(url.get()));
        layOutInAGrid(movie.get()->quickTimeMovie());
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
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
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
    state.counters["frames_missed"] =
        std::max(0.0, static_cast<double>(kAngles * framesPerAngle) - static_cast<double>(shown) / iterations);
    state.counters["paints"] = static_cast<double>(paints) / iterations;
    state.counters["bare_frames"] = static_cast<double>(bareFrames);
}
BENCHMARK(BM_PlayFourAnglesThroughTheView)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
    return 0;
}
