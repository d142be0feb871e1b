// Drawings into movies. Burning 100 timed boxes into a 10 s 1280x720 Motion JPEG movie at 60
// frames a second (600 pictures, encoded again as Motion JPEG at quantiser 3), the step every movie
// made or exported with its drawings takes, against the ffmpeg command drawing the same boxes over
// the same movie with drawbox (each box from its own time on) and encoding it the same way, in the
// same run: the ratio of the two is the figure. Also a drawing window's movie of the same boxes on
// their white background through the movie maker's thread, which reports how much the resident
// memory grew between the first tenth of the movie and its end ("rss_growth_MB"), near 0 while
// memory is flat; a second such drawing adds a small box that moves every frame, so that no two
// pictures are equal. Without the ffmpeg command the comparison is skipped.
#include "drawing/drawing_movie_maker.h"
#include "drawing/movie_drawings.h"
#include "moviemaking/export/overlay_flattening.h"
#include "platform/appkit/event_pump.h"
#include "tests/support/timed_drawing.h"

#include "ffmpeg_comparison.h"
#include "program_main.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

constexpr int kBoxes = 100;
constexpr int kQuantiser = 3;

// Box i: where it lies, its colour, and when it starts showing (it shows to the end).
struct Box {
    int x;
    int y;
    int width = 80;
    int height = 60;
    double red;
    double green;
    double blue;
    double start;
};
Box box(int i)
{
    return {12 * i, 70 * (i % 10), 80, 60, (i % 3) / 2.0, (i % 5) / 4.0, (i % 7) / 6.0, 0.1 * i};
}

CFRef<KQDrawing*> hundredObjects()
{
    auto drawing = CFRef<KQDrawing*>::adopt(new KQDrawing());
    drawing->setSize(CGSizeMake(1280, 720));
    drawing->setDuration(kSeconds);
    for (int i = 0; i < kBoxes; ++i) {
        const Box b = box(i);
        const auto shape = timeddrawing::filledShape(CGRectMake(b.x, b.y, b.width, b.height), b.red, b.green, b.blue);
        timeddrawing::addTimed(drawing.get(), shape.get(), b.start, kSeconds);
    }
    return drawing;
}

// The source movie of both: testsrc2 at 1280x720 and 60 frames a second, Motion JPEG, written once.
std::string sourceMovie()
{
    const fs::path path = bench::benchFolder("bench_drawing_movie") / "source.mov";
    if (!fs::exists(path)) {
        const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc2=s=1280x720:r=60 -t 10 -c:v mjpeg -q:v " +
                                    std::to_string(kQuantiser) + " '" + path.string() + "'";
        if (std::system(command.c_str()) != 0)
            return {};
    }
    return path.string();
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
        const auto mover = timeddrawing::filledShape(CGRectMake(2.0 * frame, 650, 12, 12), 1, 0, 0);
        timeddrawing::addTimed(drawing.get(), mover.get(), frame / 60.0, 1 / 60.0);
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

// The program burning the drawing into the source movie: its seconds, or -1 when it failed.
double burnIn(const std::string& source, const KQDrawing* drawing)
{
    NSAutoreleasePool pool;
    Movie model = nullptr;
    if (source.empty() || NewMovieFromPath(source, &model) != noErr || !model)
        return -1;
    const auto movie = CFRef<QTMovie*>::adopt(new QTMovie(model, source));
    const auto info = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
    info->setDrawing(CFRef<KQDrawing*>::adopt(drawing->copy()).get());
    QTMovie_KQMovieDrawings::kq_setInfo_forChapter(movie.get(), info.get(), 0);
    KQFlatteningFormat format;
    format.overlayText = false;
    format.includeDrawings = true;
    std::string file;
    const auto started = Clock::now();
    const auto burnt = CFRef<QTMovie*>::adopt(flattenOverlaysUsingCodec(movie.get(), 0, &file, format));
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (!burnt)
        return -1;
    KQRemoveTemporaryExportPath(file);
    return seconds;
}

// ffmpeg's drawbox of the same boxes, each enabled from its start.
std::string drawBoxes()
{
    std::string filters;
    for (int i = 0; i < kBoxes; ++i) {
        const Box b = box(i);
        char colour[8];
        std::snprintf(colour, sizeof colour, "%02X%02X%02X", static_cast<int>(b.red * 255), static_cast<int>(b.green * 255),
                      static_cast<int>(b.blue * 255));
        char filter[160];
        std::snprintf(filter, sizeof filter, "%sdrawbox=x=%d:y=%d:w=%d:h=%d:color=0x%s:t=fill:enable='gte(t,%.1f)'",
                      i ? "," : "", b.x, b.y, b.width, b.height, colour, b.start);
        filters += filter;
    }
    return filters;
}

double drawWithCommand(const std::string& source)
{
    const std::string command = "ffmpeg -v error -y -i '" + source + "' -vf \"" + drawBoxes() +
                                "\" -c:v mjpeg -q:v " + std::to_string(kQuantiser) + " '" +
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

void BM_DrawingsBurntIntoMovie(benchmark::State& state)
{
    if (!bench::ffmpegPresent()) {
        state.SkipWithError("no ffmpeg command to write the source movie: skipped");
        return;
    }
    const std::string source = sourceMovie();
    const auto drawing = hundredObjects();
    for (auto _ : state)
        report(state, burnIn(source, drawing.get()));
}

void BM_CommandDrawBox(benchmark::State& state)
{
    if (!bench::ffmpegPresent()) {
        state.SkipWithError("no ffmpeg command: comparison skipped");
        return;
    }
    const std::string source = sourceMovie();
    for (auto _ : state)
        report(state, drawWithCommand(source));
}

}  // namespace

BENCHMARK(BM_DrawingsBurntIntoMovie)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandDrawBox)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingMovie)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingMovieEveryFrameNew)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarksInProgram(argc, argv); }
