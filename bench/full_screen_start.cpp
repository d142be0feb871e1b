// From the request to present a movie full screen (an H.264 1080p25 movie, opened beforehand and
// standing at its beginning) to the first paint of the presentation window that shows a decoded
// frame of it, in an offscreen application, against a bare loop in the same run: a QWidget shown full
// screen that paints one frame, decoded by libavformat/libavcodec (file and decoder opened
// beforehand) and converted by libswscale in the measured time. Both report the median and the
// fastest start in ms (median_ms, min_ms; goal: a median of at most 100 ms); the presentation also
// the median of the request's own call (request_median_ms). The movie is written at
// the start of the run and removed at its end.
#include "movie/movie_display_state.h"
#include "moviewindow/fullscreen/full_screen_handover.h"
#include "app/movie_services.h"
#include "moviewindow/registration.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/qtmovie.h"
#include "platform/media/export/test_pattern_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "offscreen_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kStarts = 20;
constexpr double kTimeoutMs = 5000;

std::filesystem::path folder()
{
    return std::filesystem::temp_directory_path() / ("quillmatch-bench-full-screen-" + std::to_string(getpid()));
}

std::string moviePath()
{
    const std::string file = (folder() / "presented.mp4").string();
    if (std::filesystem::exists(file))
        return file;
    std::filesystem::create_directories(folder());
    const platform::media::TestPattern pattern{1920, 1080, 25, 250, platform::media::TestVideoCodec::H264,
                                               platform::media::TestContainer::Mpeg4, 50};
    return platform::media::WriteTestPatternMovie(file, pattern) ? file : std::string();
}

void reportTimes(benchmark::State& state, std::vector<double> times)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["min_ms"] = times.front();
}

// Runs the events until done answers true or the time-out passes; the ms since timer started, or
// nothing on time-out.
template <typename Done>
std::optional<double> msUntil(const QElapsedTimer& timer, Done done)
{
    while (!done()) {
        if (timer.nsecsElapsed() / 1e6 > kTimeoutMs)
            return std::nullopt;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return timer.nsecsElapsed() / 1e6;
}

// Notes the first paint inside the window that happens while the movie has a decoded picture.
class FirstFramePaint : public QObject {
public:
    FirstFramePaint(Movie movie, QWidget* window) : movie_(movie), window_(window) {}
    bool painted = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && widget->window() == window_ &&
            !platform::media::moviePictures(movie_).empty())
            painted = true;
        return false;
    }

private:
    Movie movie_;
    QWidget* window_;
};

CFRef<QTMovie*> openMovie(const std::string& path)
{
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    const CFRef<CFURLRef> url =
        CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
    return CFRef<QTMovie*>::retain(QTMovie::movieWithURL(url.get()));
}

// The ms of the request itself and to the first painted frame.
struct Start {
    double requestMs = 0;
    double firstFrameMs = 0;
};

// Presents the movie and waits for its first painted frame; then ends the presentation.
std::optional<Start> presentOnce(const std::string& path)
{
    const NSAutoreleasePool pool;
    const CFRef<QTMovie*> movie = openMovie(path);
    if (!movie)
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    const WindowRef window = FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0);
    if (!window)
        return std::nullopt;
    const double requestMs = timer.nsecsElapsed() / 1e6;
    FirstFramePaint probe(movie.get()->quickTimeMovie(),
                          NSWindow_contentView(NSWindow::fromWindowRef(window))->widget_()->window());
    qApp->installEventFilter(&probe);
    const std::optional<double> elapsed = msUntil(timer, [&] { return probe.painted; });
    qApp->removeEventFilter(&probe);
    movie.get()->stop();
    KQExitFullScreenMode();
    QApplication::processEvents();
    return elapsed ? std::optional<Start>(Start{requestMs, *elapsed}) : std::nullopt;
}

void BM_PresentFullScreenToFirstFrame(benchmark::State& state)
{
    const std::string path = moviePath();
    if (path.empty() || !platform::media::TestPatternH264Available()) {
        state.SkipWithError("no H.264 movie");
        return;
    }
    registerMovieHooks();
    registerMovieServices();
    std::vector<double> times;
    std::vector<double> requests;
    for (auto _ : state) {
        if (const auto start = presentOnce(path)) {
            times.push_back(start->firstFrameMs);
            requests.push_back(start->requestMs);
        }
    }
    state.counters["frames_not_shown"] = static_cast<double>(kStarts - static_cast<int>(times.size()));
    std::sort(requests.begin(), requests.end());
    state.counters["request_median_ms"] = requests.empty() ? 0 : requests[requests.size() / 2];
    reportTimes(state, std::move(times));
}
BENCHMARK(BM_PresentFullScreenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(kStarts)->UseRealTime();

// The bare loop's decoder over the movie's video stream.
struct BareDecoder {
    AVFormatContext* input = nullptr;
    AVCodecContext* context = nullptr;
    int stream = -1;

    explicit BareDecoder(const std::string& path)
    {
        avformat_open_input(&input, path.c_str(), nullptr, nullptr);
        avformat_find_stream_info(input, nullptr);
        stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec = avcodec_find_decoder(input->streams[stream]->codecpar->codec_id);
        context = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(context, input->streams[stream]->codecpar);
        avcodec_open2(context, codec, nullptr);
    }
    ~BareDecoder()
    {
        avcodec_free_context(&context);
        avformat_close_input(&input);
    }
    BareDecoder(const BareDecoder&) = delete;
    BareDecoder& operator=(const BareDecoder&) = delete;

    // The first frame of the movie as an RGB32 image.
    QImage firstFrame()
    {
        av_seek_frame(input, stream, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(context);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        QImage image;
        while (image.isNull() && av_read_frame(input, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(context, packet) >= 0 &&
                avcodec_receive_frame(context, frame) >= 0)
                image = converted(*frame);
            av_packet_unref(packet);
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        return image;
    }

    static QImage converted(const AVFrame& frame)
    {
        SwsContext* scaler = sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                            frame.height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        QImage image(frame.width, frame.height, QImage::Format_RGB32);
        uint8_t* destination[4] = {image.bits(), nullptr, nullptr, nullptr};
        int destinationStride[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, destination, destinationStride);
        sws_freeContext(scaler);
        return image;
    }
};

class FrameWidget : public QWidget {
public:
    explicit FrameWidget(QImage image) : image_(std::move(image)) {}
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const QSize size = image_.size().scaled(this->size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), image_);
        painted = true;
    }

private:
    QImage image_;
};

void BM_BareFullScreenWidgetToFirstFrame(benchmark::State& state)
{
    const std::string path = moviePath();
    if (path.empty()) {
        state.SkipWithError("no H.264 movie");
        return;
    }
    BareDecoder decoder(path);
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        FrameWidget widget(decoder.firstFrame());
        widget.showFullScreen();
        if (const auto elapsed = msUntil(timer, [&] { return widget.painted; }))
            times.push_back(*elapsed);
        widget.close();
        QApplication::processEvents();
    }
    reportTimes(state, std::move(times));
}
BENCHMARK(BM_BareFullScreenWidgetToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(kStarts)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
    return 0;
}
