// Exporting a movie of 100 instances of 4 to 10 s from a 600 s 720p25 H.264 movie with sound
// (written at the start of the run, a key frame each second), against the ffmpeg command doing the
// same job in the same run:
// - cuts on key frames: our export copies every packet; ffmpeg's concat demuxer with -c copy;
// - cuts half a second after a key frame: our export encodes the half second up to each next key
//   frame and copies the rest; ffmpeg encodes everything with libx264 at the same preset.
// Each reports seconds of one export. Without the ffmpeg command the comparisons are skipped.
#include "platform/media/movie.h"
#include "platform/media/movie_flatten.h"
#include "platform/media/test_pattern_writer.h"

#include "ffmpeg_comparison.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerSecond = 25;
constexpr int kSeconds = 600;
constexpr int kInstances = 100;
constexpr TimeValue kUnits = 600;   // movie units a second
const char* const kPreset = "veryfast";

fs::path folder()
{
    static const fs::path path = bench::benchFolder("bench_export_engine");
    return path;
}

const std::string& sourceFile()
{
    static const std::string path = [] {
        std::string file = (folder() / "source.mov").string();
        TestPattern pattern{1280, 720, kFramesPerSecond, kSeconds * kFramesPerSecond, TestVideoCodec::H264,
                            TestContainer::QuickTime, kFramesPerSecond, TestSound::SineAac};
        if (!fs::exists(file) && !WriteTestPatternMovie(file, pattern))
            std::abort();
        return file;
    }();
    return path;
}

struct Cut {
    double in = 0;       // seconds
    double seconds = 0;
};

// The same 100 instances each run: whole seconds in, 4 to 10 s long, shifted by offset seconds.
std::vector<Cut> instances(double offset)
{
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> length(4, 10);
    std::uniform_int_distribution<int> start(0, kSeconds - 12);
    std::vector<Cut> cuts;
    for (int i = 0; i < kInstances; ++i)
        cuts.push_back({start(random) + offset, static_cast<double>(length(random))});
    return cuts;
}

double exportWithEngine(const std::vector<Cut>& cuts)
{
    Movie source = nullptr;
    if (NewMovieFromPath(sourceFile(), &source) != noErr)
        std::abort();
    Movie movie = NewMovie(0);
    TimeValue at = 0;
    for (const Cut& cut : cuts) {
        auto in = static_cast<TimeValue>(cut.in * kUnits);
        auto duration = static_cast<TimeValue>(cut.seconds * kUnits);
        InsertMovieSegment(source, movie, in, duration, at);
        at += duration;
    }
    ExportSettings settings;
    settings.preset = kPreset;
    auto started = Clock::now();
    OSErr exported = ExportMovieToPath(movie, (folder() / "engine.mov").string(), settings);
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    DisposeMovie(movie);
    DisposeMovie(source);
    return exported == noErr ? seconds : -1;
}

double exportWithCommand(const std::vector<Cut>& cuts, const std::string& codecs)
{
    fs::path list = folder() / "cuts.txt";
    std::ofstream text(list);
    for (const Cut& cut : cuts)
        text << "file '" << sourceFile() << "'\ninpoint " << cut.in << "\noutpoint " << cut.in + cut.seconds << "\n";
    text.close();
    std::string command = "ffmpeg -v error -y -f concat -safe 0 -i '" + list.string() + "' " + codecs + " '"
                          + (folder() / "command.mov").string() + "'";
    auto started = Clock::now();
    int status = std::system(command.c_str());
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return status == 0 ? seconds : -1;
}

void report(benchmark::State& state, double seconds)
{
    bench::reportSeconds(state, seconds, "the export failed");
}

void BM_EngineCopy(benchmark::State& state)
{
    sourceFile();
    for (auto _ : state)
        report(state, exportWithEngine(instances(0)));
}

void BM_CommandCopy(benchmark::State& state)
{
    if (!bench::ffmpegPresent()) {
        state.SkipWithError("no ffmpeg command: comparison skipped");
        return;
    }
    sourceFile();
    for (auto _ : state)
        report(state, exportWithCommand(instances(0), "-c copy"));
}

void BM_EngineCutsBetweenKeyFrames(benchmark::State& state)
{
    sourceFile();
    for (auto _ : state)
        report(state, exportWithEngine(instances(0.5)));
}

void BM_CommandEncode(benchmark::State& state)
{
    if (!bench::ffmpegPresent()) {
        state.SkipWithError("no ffmpeg command: comparison skipped");
        return;
    }
    sourceFile();
    for (auto _ : state)
        report(state, exportWithCommand(instances(0.5), std::string("-c:v libx264 -preset ") + kPreset
                                                            + " -crf 20 -c:a aac -b:a 128k"));
}

}  // namespace

BENCHMARK(BM_EngineCopy)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandCopy)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCutsBetweenKeyFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandEncode)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
