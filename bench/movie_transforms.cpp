// Rotating and flipping a 60 s 1080p25 H.264 movie (ffmpeg's testsrc, written at the start of the
// run) as the rotate and flip commands do, against the ffmpeg command with the same filter
// (transpose=1, hflip) and the same encoder settings in the same run. Each reports seconds of one
// transform. Without the ffmpeg command the benchmarks are skipped.
#include "platform/media/movie.h"
#include "platform/media/export/movie_flatten.h"

#include "ffmpeg_comparison.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;
using Clock = std::chrono::steady_clock;

const char* const kEncoder = "-c:v libx264 -preset veryfast -crf 20 -pix_fmt yuv420p";

fs::path folder()
{
    static const fs::path path = bench::benchFolder("bench_movie_transforms");
    return path;
}

const std::string& sourceFile()
{
    static const std::string path = [] {
        std::string file = (folder() / "source.mov").string();
        std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=1920x1080:rate=25:duration=60 " +
                              std::string(kEncoder) + " -g 25 '" + file + "'";
        if (!fs::exists(file) && std::system(command.c_str()) != 0)
            std::abort();
        return file;
    }();
    return path;
}

double transformWithEngine(int quarterTurns, bool mirrored)
{
    Movie movie = nullptr;
    if (NewMovieFromPath(sourceFile(), &movie) != noErr)
        std::abort();
    ExportSettings settings;
    settings.videoCodec = VideoCodec::h264;
    settings.quarterTurns = quarterTurns;
    settings.mirrored = mirrored;
    const auto started = Clock::now();
    const OSErr written = ExportMovieToPath(movie, (folder() / "engine.mov").string(), settings);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    DisposeMovie(movie);
    return written == noErr ? seconds : -1;
}

double transformWithCommand(const std::string& filter)
{
    const std::string command = "ffmpeg -v error -y -i '" + sourceFile() + "' -vf " + filter + " " + kEncoder + " '" +
                                (folder() / "command.mov").string() + "'";
    const auto started = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return status == 0 ? seconds : -1;
}

void report(benchmark::State& state, double seconds)
{
    bench::reportSeconds(state, seconds, "the transform failed");
}

bool ready(benchmark::State& state)
{
    if (bench::ffmpegPresent()) {
        sourceFile();
        return true;
    }
    state.SkipWithError("no ffmpeg command: comparison skipped");
    return false;
}

void BM_EngineRotate(benchmark::State& state)
{
    if (ready(state))
        for (auto _ : state)
            report(state, transformWithEngine(1, false));
}

void BM_CommandRotate(benchmark::State& state)
{
    if (ready(state))
        for (auto _ : state)
            report(state, transformWithCommand("transpose=1"));
}

void BM_EngineFlip(benchmark::State& state)
{
    if (ready(state))
        for (auto _ : state)
            report(state, transformWithEngine(0, true));
}

void BM_CommandFlip(benchmark::State& state)
{
    if (ready(state))
        for (auto _ : state)
            report(state, transformWithCommand("hflip"));
}

}  // namespace

BENCHMARK(BM_EngineRotate)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandRotate)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFlip)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandFlip)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
