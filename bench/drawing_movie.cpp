// Making a movie of a 10 s 1280x720 drawing of 100 timed objects on the movie maker's thread (600
// frames of Motion JPEG), against the ffmpeg command writing 10 s of its testsrc2 at 1280x720 and
// 60 frames a second with Motion JPEG in the same run. Each reports seconds of one movie and its
// frames per second; the drawing movie also reports how much the resident memory grew between
// the first tenth of the movie and its end ("rss_growth_MB"), which stays near 0 while memory is
// flat. A second drawing adds a small box that moves every frame, so that no two pictures are
// equal. Without the ffmpeg command the comparison is skipped.
#include "drawing/drawing_movie_maker.h"
#include "platform/appkit/event_pump.h"
#include "tests/support/timed_drawing.h"

#include "ffmpeg_comparison.h"
#include "program_main.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSeconds = 10;
constexpr double kFrames = kSeconds * 60;

CFRef<KQDrawing*> hundredObjects()
{
    auto drawing = CFRef<KQDrawing*>::adopt(new KQDrawing());
    drawing->setSize(CGSizeMake(1280, 720));
    drawing->setDuration(kSeconds);
    for (int i = 0; i < 100; ++i) {
        const CGRect frame = CGRectMake(12.0 * i, 7.0 * (i % 10) * 10, 80, 60);
        const auto box = timeddrawing::filledShape(frame, (i % 3) / 2.0, (i % 5) / 4.0, (i % 7) / 6.0,
                                                   i % 2 ? ZBShapeRectangle : ZBShapeEllipse);
        timeddrawing::addTimed(drawing.get(), box.get(), 0.1 * i, kSeconds);
    }
    return drawing;
}

// Resident memory of this process in megabytes.
double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The end of the movie, and the resident memory once a tenth was written and at its largest after.
// The same drawing with a box at a new place in each of its 600 frames.
CFRef<KQDrawing*> hundredObjectsAndAMovingBox()
{
    auto drawing = hundredObjects();
    for (int frame = 0; frame < static_cast<int>(kFrames); ++frame) {
        const auto box = timeddrawing::filledShape(CGRectMake(2.0 * frame, 650, 12, 12), 1, 0, 0);
        timeddrawing::addTimed(drawing.get(), box.get(), frame / 60.0, 1 / 60.0);
    }
    return drawing;
}

struct Finished : KQDrawingMovieMakerThreadDelegate {
    bool done = false;
    double settled = -1;
    double largest = 0;
    void movieMakerThread_changedPercentComplete(KQDrawingMovieMakerThread*, double fraction) override
    {
        const double now = residentMegabytes();
        if (fraction >= 0.1 && settled < 0)
            settled = now;
        largest = std::max(largest, now);
    }
    void movieMakerThreadDidFinish(KQDrawingMovieMakerThread*) override
    {
        largest = std::max(largest, residentMegabytes());
        done = true;
    }
};

double g_growth = 0;

double makeMovie(const KQDrawing* drawing)
{
    NSAutoreleasePool pool;
    const auto started = Clock::now();
    const auto thread = CFRef<KQDrawingMovieMakerThread*>::adopt(
        KQDrawingMovieMakerThread::initWithDrawing_fileName_takeMovieSettingsFrom(drawing, CFSTR("bench"), nullptr));
    Finished finished;
    thread->setDelegate(&finished);
    thread->start();
    while (!finished.done)
        platform::eventPump().runUntilEvent(0.01);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    g_growth = finished.settled < 0 ? 0 : finished.largest - finished.settled;
    if (CFURLRef movie = thread->movieURL()) {
        const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(movie, kCFURLPOSIXPathStyle));
        fs::remove(CFStringToUTF8(path.get()));
        return seconds;
    }
    return -1;
}

double makeWithCommand()
{
    const std::string command =
        "ffmpeg -v error -y -f lavfi -i testsrc2=s=1280x720:r=60 -t 10 -c:v mjpeg -q:v 2 '" +
        (bench::benchFolder("bench_drawing_movie") / "command.mov").string() + "'";
    const auto started = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return status == 0 ? seconds : -1;
}

void report(benchmark::State& state, double seconds)
{
    bench::reportSeconds(state, seconds, "the movie was not made");
    if (seconds > 0)
        state.counters["fps"] = kFrames / seconds;
}

void BM_DrawingMovie(benchmark::State& state)
{
    const auto drawing = hundredObjects();
    for (auto _ : state) {
        report(state, makeMovie(drawing.get()));
        state.counters["rss_growth_MB"] = g_growth;
    }
}

void BM_DrawingMovieEveryFrameNew(benchmark::State& state)
{
    const auto drawing = hundredObjectsAndAMovingBox();
    for (auto _ : state) {
        report(state, makeMovie(drawing.get()));
        state.counters["rss_growth_MB"] = g_growth;
    }
}

void BM_CommandMotionJPEG(benchmark::State& state)
{
    if (!bench::ffmpegPresent()) {
        state.SkipWithError("no ffmpeg command: comparison skipped");
        return;
    }
    for (auto _ : state)
        report(state, makeWithCommand());
}

}  // namespace

BENCHMARK(BM_DrawingMovie)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingMovieEveryFrameNew)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandMotionJPEG)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarksInProgram(argc, argv); }
