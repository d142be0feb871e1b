// Playing a movie file through the movie engine and a movie view in a window, and the bare
// libavformat/libavcodec loop it is measured against: decoding a video stream with as many decoder
// threads, converting each frame with libswscale straight into a bare window's backing store (RGB32
// at the size shown) and presenting it, as a bare X video output converts into the shared memory
// that the X server reads and puts it on the window. On an X display both present every picture;
// offscreen neither reaches a screen (on_screen 0). Both are measured as CPU time of the whole
// process per frame, and split into decoding, converting and (for the engine) the main thread's
// work. Conversions and the bare loop's presenting are timed on their threads' clocks: the engine's
// conversions off the main thread (RGBFrameConverter) and the bare loop's. Decoding is all the CPU
// time but those and the engine's main thread (which paints, and converts the pictures that the
// converter did not): libavcodec decodes on threads of its own, which a thread clock around the
// decoding calls would not see.
#pragma once

#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/media/movie_model.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/movie_view.h"
#include "platform/media/video_frame_qt.h"
#include "platform/media/capture/video_frame_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "process_cpu.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

inline int benchDecoderThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// What bare loops did: frames decoded and converted, CPU seconds of the whole process, and of those
// the seconds spent converting and painting.
struct BareDecode {
    long frames = 0;
    double cpuSeconds = 0;
    double convertSeconds = 0;
    double paintSeconds = 0;
};

// A bare window of a size, presenting the pictures written into its backing store.
class BareScreen {
public:
    explicit BareScreen(QSize size) : store_(&window_)
    {
        window_.setSurfaceType(QSurface::RasterSurface);
        window_.resize(size);
        window_.show();
        store_.resize(size);
    }
    // The backing store's image for the next picture, of the window's size (null when the store
    // paints on no image); present shows what was written into it.
    QImage* begin()
    {
        store_.beginPaint(QRegion(QRect(QPoint(0, 0), store_.size())));
        QPaintDevice* device = store_.paintDevice();
        return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    }
    void present()
    {
        store_.endPaint();
        store_.flush(QRegion(QRect(QPoint(0, 0), store_.size())));
    }

private:
    QWindow window_;
    QBackingStore store_;
};

// Decodes the first frames of a video stream of the file (the best one, or the one of that number
// among the video streams), converts each straight into the backing store of a window of the size
// shown (the frame's when empty) and presents it, adding to the totals. The sizes are whole blocks
// of libswscale's pixels (multiples of 16 wide), which it writes without passing a row's end.
inline void bareDecodeVideo(const std::string& path, int videoStream, long wanted, BareDecode& totals, QSize shown = {})
{
    const double started = ownCpuSeconds();
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return;
    avformat_find_stream_info(input, nullptr);
    const int stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, videoStream, -1, nullptr, 0);
    if (stream < 0) {
        avformat_close_input(&input);
        return;
    }
    const AVCodec* codec = avcodec_find_decoder(input->streams[stream]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, input->streams[stream]->codecpar);
    context->thread_count = benchDecoderThreads();
    context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::unique_ptr<BareScreen> screen;
    long frames = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) >= 0) {
            const QSize size = shown.isEmpty() ? QSize(frame->width, frame->height) : shown;
            if (!screen)
                screen = std::make_unique<BareScreen>(size);
            const double converting = threadCpuSeconds();
            if (QImage* image = screen->begin()) {
                scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                              size.width(), size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
                uint8_t* destination[4] = {image->bits(), nullptr, nullptr, nullptr};
                int destinationStride[4] = {static_cast<int>(image->bytesPerLine()), 0, 0, 0};
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, destination, destinationStride);
            }
            const double presenting = threadCpuSeconds();
            totals.convertSeconds += presenting - converting;
            screen->present();
            totals.paintSeconds += threadCpuSeconds() - presenting;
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
    totals.frames += frames;
    totals.cpuSeconds += ownCpuSeconds() - started;
}

// Counts the paints of the view's widget, the new frames of every track they show, and the frames
// that a track skipped between two it showed (found by the frames' times and durations).
class PaintCounter : public QObject {
public:
    explicit PaintCounter(Movie movie) : movie_(movie) {}
    long paints = 0;
    long framesShown = 0;
    long framesDropped = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        ++paints;
        for (const auto& picture : platform::media::moviePictures(movie_)) {
            std::shared_ptr<const platform::media::VideoFrame>& last = lastFrames_[picture.track];
            if (!picture.frame || picture.frame == last)
                continue;
            ++framesShown;
            if (last && last->duration > 0 && picture.frame->time > last->time) {
                const double steps = static_cast<double>(picture.frame->time - last->time) / static_cast<double>(last->duration);
                framesDropped += std::max(0L, std::lround(steps) - 1);
            }
            last = picture.frame;
        }
        return false;
    }

private:
    Movie movie_;
    std::map<Track, std::shared_ptr<const platform::media::VideoFrame>> lastFrames_;
};

struct ViewPlay {
    double cpuSeconds = 0;
    double mainThreadSeconds = 0;
    double convertSeconds = 0;   // off the main thread
    long framesShown = 0;
    long framesDropped = 0;
    long paints = 0;
    long picturesDecoded = 0;
};

// Plays the file in a new window of the view's size (arranged first, when asked): a lead-in that
// fills the engine's frame pools and cache, not measured, then the measured seconds in real time.
inline ViewPlay playThroughView(const std::string& path, double width, double height, int leadInSeconds,
                                int seconds, const std::function<void(Movie)>& arrange = {})
{
    const NSRect frame = NSMakeRect(0, 0, width, height + QTMovieView::kControllerBarHeight);
    auto* window = new NSWindow(frame, NSWindowStyleMaskTitled);
    auto* view = new QTMovieView(frame);
    NSWindow_setContentView(window, view);
    view->release();
    window->makeKeyAndOrderFront();
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
    const auto movie = CFRef<QTMovie*>::retain(QTMovie::movieWithURL(url.get()));
    if (arrange)
        arrange(movie.get()->quickTimeMovie());
    view->setMovie(movie.get());
    QApplication::processEvents();
    platform::media::waitForMoviePictures(movie.get()->quickTimeMovie(), 10);
    QApplication::processEvents();

    movie.get()->play();
    QEventLoop leadIn;
    QTimer::singleShot(leadInSeconds * 1000, &leadIn, &QEventLoop::quit);
    leadIn.exec();
    PaintCounter counter(movie.get()->quickTimeMovie());
    view->widget_()->installEventFilter(&counter);
    const long decodedBefore = platform::media::VideoFrameSource::decodedPictureCount();
    const double started = ownCpuSeconds();
    const double mainStarted = threadCpuSeconds();
    const double convertStarted = platform::media::RGBFrameConverter::convertingSeconds();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    ViewPlay played;
    played.cpuSeconds = ownCpuSeconds() - started;
    played.mainThreadSeconds = threadCpuSeconds() - mainStarted;
    played.convertSeconds = platform::media::RGBFrameConverter::convertingSeconds() - convertStarted;
    played.picturesDecoded = platform::media::VideoFrameSource::decodedPictureCount() - decodedBefore;
    movie.get()->stop();
    view->widget_()->removeEventFilter(&counter);
    played.framesShown = counter.framesShown;
    played.framesDropped = counter.framesDropped;
    played.paints = counter.paints;
    view->setMovie(nullptr);
    window->close();
    QApplication::processEvents();
    return played;
}

// Runs the benchmark's iterations through playThroughView and reports against the bare loops: CPU
// per frame shown of the whole process (cpu_ms_per_frame, bare_cpu_ms_per_frame, ratio), of
// decoding (decode_ms_per_frame, bare_decode_ms_per_frame, decode_ratio), of the conversions off the
// engine's main thread and the bare loop's (convert_ms_per_frame, bare_convert_ms_per_frame) and of the
// engine's main thread (main_ms_per_frame); the frames shown, expected and dropped, the paints and
// the pictures decoded.
inline void reportPlayThroughView(benchmark::State& state, const std::string& path, double width, double height,
                                  int leadInSeconds, int seconds, double expectedFrames, const BareDecode& bare,
                                  const std::function<void(Movie)>& arrange = {})
{
    double cpuPerFrame = 0;
    double decodePerFrame = 0;
    double convertPerFrame = 0;
    double mainPerFrame = 0;
    long shown = 0;
    long dropped = 0;
    long paints = 0;
    long decoded = 0;
    for (auto _ : state) {
        const ViewPlay played = playThroughView(path, width, height, leadInSeconds, seconds, arrange);
        const auto frames = static_cast<double>(std::max(played.framesShown, 1L));
        shown += played.framesShown;
        dropped += played.framesDropped;
        paints += played.paints;
        decoded += played.picturesDecoded;
        cpuPerFrame += played.cpuSeconds / frames;
        decodePerFrame += (played.cpuSeconds - played.mainThreadSeconds - played.convertSeconds) / frames;
        convertPerFrame += played.convertSeconds / frames;
        mainPerFrame += played.mainThreadSeconds / frames;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double bareFrames = static_cast<double>(std::max(bare.frames, 1L));
    const double bareCPU = bare.cpuSeconds / bareFrames;
    const double bareDecode = (bare.cpuSeconds - bare.convertSeconds - bare.paintSeconds) / bareFrames;
    cpuPerFrame /= iterations;
    decodePerFrame /= iterations;
    convertPerFrame /= iterations;
    mainPerFrame /= iterations;
    state.counters["cpu_ms_per_frame"] = cpuPerFrame * 1000;
    state.counters["bare_cpu_ms_per_frame"] = bareCPU * 1000;
    state.counters["ratio"] = cpuPerFrame / bareCPU;
    state.counters["decode_ms_per_frame"] = decodePerFrame * 1000;
    state.counters["bare_decode_ms_per_frame"] = bareDecode * 1000;
    state.counters["decode_ratio"] = decodePerFrame / bareDecode;
    state.counters["convert_ms_per_frame"] = convertPerFrame * 1000;
    state.counters["bare_convert_ms_per_frame"] = bare.convertSeconds / bareFrames * 1000;
    state.counters["main_ms_per_frame"] = mainPerFrame * 1000;
    state.counters["frames_shown"] = static_cast<double>(shown) / iterations;
    state.counters["frames_expected"] = expectedFrames;
    state.counters["frames_dropped"] = static_cast<double>(dropped) / iterations;
    state.counters["paints"] = static_cast<double>(paints) / iterations;
    state.counters["pictures_decoded"] = static_cast<double>(decoded) / iterations;
    state.counters["bare_frames"] = static_cast<double>(bare.frames);
    state.counters["on_screen"] = QGuiApplication::platformName() == QLatin1String("xcb") ? 1 : 0;
}
