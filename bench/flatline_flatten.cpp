// The flatten helper program on a reference movie of 20 segments of 3 s over three 60 s 1080p25
// H.264 movies with sound (written at the start of the run, a key frame each second, cuts on key
// frames), whole process timed, against `ffmpeg -f concat -c copy` of the same segments in the same
// run. Goal: at most 1.2 times the reference. Without the ffmpeg command the comparison is skipped.
#include "platform/media/movie.h"
#include "platform/media/reference_movie.h"
#include "platform/media/export/test_pattern_writer.h"

#include "ffmpeg_comparison.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerSecond = 25;
constexpr int kSeconds = 60;
constexpr int kFiles = 3;
constexpr int kSegments = 20;
constexpr int kSegmentSeconds = 3;
constexpr TimeValue kUnits = 600;   // movie units a second

fs::path folder()
{
    static const fs::path path = bench::benchFolder("bench_flatline_flatten");
    return path;
}

std::string sourceFile(int index)
{
    const std::string file = (folder() / ("source" + std::to_string(index) + ".mov")).string();
    const TestPattern pattern{1920, 1080, kFramesPerSecond, kSeconds * kFramesPerSecond, TestVideoCodec::H264,
                              TestContainer::QuickTime, kFramesPerSecond, TestSound::SineAac};
    if (!fs::exists(file) && !WriteTestPatternMovie(file, pattern))
        std::abort();
    return file;
}

struct Segment {
    int file = 0;
    int in = 0;   // seconds
};

std::vector<Segment> segments()
{
    std::vector<Segment> made;
    for (int i = 0; i < kSegments; ++i)
        made.push_back({i % kFiles, (i * 7) % (kSeconds - kSegmentSeconds)});
    return made;
}

const std::string& referenceFile()
{
    static const std::string path = [] {
        std::vector<Movie> sources;
        for (int i = 0; i < kFiles; ++i) {
            Movie source = nullptr;
            if (NewMovieFromPath(sourceFile(i), &source) != noErr)
                std::abort();
            sources.push_back(source);
        }
        Movie movie = NewMovie(0);
        TimeValue at = 0;
        for (const Segment& segment : segments()) {
            std::ignore = InsertMovieSegment(sources[segment.file], movie, segment.in * kUnits, kSegmentSeconds * kUnits, at);
            at += kSegmentSeconds * kUnits;
        }
        const std::string file = (folder() / "reference.mov").string();
        if (WriteReferenceMovie(movie, file) != noErr)
            std::abort();
        DisposeMovie(movie);
        for (Movie source : sources)
            DisposeMovie(source);
        return file;
    }();
    return path;
}

double timed(const std::string& command)
{
    const auto started = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return status == 0 ? seconds : -1;
}

void BM_Flatline(benchmark::State& state)
{
    const std::string command = "'" FLATLINE_PROGRAM "' '" + referenceFile() + "' '" + (folder() / "flat.mov").string()
                                + "' 2>/dev/null";
    for (auto _ : state)
        bench::reportSeconds(state, timed(command), "Flatline failed");
}

void BM_CommandConcatCopy(benchmark::State& state)
{
    if (!bench::ffmpegPresent()) {
        state.SkipWithError("no ffmpeg command: comparison skipped");
        return;
    }
    referenceFile();
    const fs::path list = folder() / "segments.txt";
    std::ofstream text(list);
    for (const Segment& segment : segments())
        text << "file '" << sourceFile(segment.file) << "'\ninpoint " << segment.in << "\noutpoint "
             << segment.in + kSegmentSeconds << "\n";
    text.close();
    const std::string command = "ffmpeg -v error -y -f concat -safe 0 -i '" + list.string() + "' -c copy '"
                                + (folder() / "command.mov").string() + "'";
    for (auto _ : state)
        bench::reportSeconds(state, timed(command), "ffmpeg failed");
}

}  // namespace

BENCHMARK(BM_Flatline)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandConcatCopy)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
