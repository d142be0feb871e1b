// Exporting a movie of 100 instances of 4 to 10 s from a 600 s 720p25 H.264 movie with sound
// (written at the start of the run, a key frame each second), against ffmpeg's own tools doing the
// same job, the two run in turn in each iteration:
// - cuts on key frames: our export copies every packet; ffmpeg's concat demuxer with -c copy;
// - cuts half a second after a key frame: our export encodes the half second up to each next key
//   frame and copies the rest; ffmpeg encodes each half second with libx264 at the same preset
//   and copies each rest (one command per part, into MPEG-TS parts), then joins the parts with
//   its concat demuxer and -c copy.
// Each reports seconds of one export of ours (the iteration's time) and of ffmpeg's, and their
// ratio. Without the ffmpeg command the benchmarks are skipped.
#include "platform/media/movie.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/export/test_pattern_writer.h"

#include "ffmpeg_comparison.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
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
        std::ignore = InsertMovieSegment(source, movie, in, duration, at);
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

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string quoted(const fs::path& path)
{
    std::ostringstream text;
    text << '\'' << path.string() << '\'';
    return text.str();
}

// ffmpeg's concat demuxer over the listed files (inpoint and outpoint given when cut), with codecs.
bool concatenate(const std::vector<std::string>& entries, const std::string& codecs, const fs::path& output)
{
    const fs::path list = folder() / "cuts.txt";
    std::ofstream text(list);
    for (const std::string& entry : entries)
        text << entry;
    text.close();
    return run("ffmpeg -v error -y -f concat -safe 0 -i " + quoted(list) + " " + codecs + " " + quoted(output));
}

// Cuts on key frames: every packet copied.
double copyWithCommand(const std::vector<Cut>& cuts)
{
    std::vector<std::string> entries;
    for (const Cut& cut : cuts) {
        std::ostringstream entry;
        entry << "file '" << sourceFile() << "'\ninpoint " << cut.in << "\noutpoint " << cut.in + cut.seconds << "\n";
        entries.push_back(entry.str());
    }
    const auto started = Clock::now();
    const bool copied = concatenate(entries, "-c copy", folder() / "command.mov");
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return copied ? seconds : -1;
}

// Cuts between key frames: of each, the stretch up to the next key frame encoded, the rest copied
// from that key frame, each part a transport stream (its pictures carry their own parameter sets),
// then the parts joined.
double partialEncodeWithCommand(const std::vector<Cut>& cuts)
{
    const auto started = Clock::now();
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const Cut& cut = cuts[i];
        const double key = std::ceil(cut.in);
        const fs::path head = folder() / ("head" + std::to_string(i) + ".ts");
        const fs::path rest = folder() / ("rest" + std::to_string(i) + ".ts");
        std::ostringstream encode, copy;
        encode << "ffmpeg -v error -y -ss " << cut.in << " -i '" << sourceFile() << "' -t " << key - cut.in
               << " -c:v libx264 -preset " << kPreset << " -crf 20 -c:a copy -f mpegts " << quoted(head);
        copy << "ffmpeg -v error -y -ss " << key << " -i '" << sourceFile() << "' -t " << cut.in + cut.seconds - key
             << " -c copy -f mpegts " << quoted(rest);
        if (!run(encode.str()) || !run(copy.str()))
            return -1;
        std::ostringstream entry;
        entry << "file " << quoted(head) << "\nfile " << quoted(rest) << "\n";
        entries.push_back(entry.str());
    }
    const bool joined = concatenate(entries, "-c copy", folder() / "command.mov");
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        fs::remove(folder() / ("head" + std::to_string(i) + ".ts"));
        fs::remove(folder() / ("rest" + std::to_string(i) + ".ts"));
    }
    return joined ? seconds : -1;
}

// Each iteration exports with our engine, then with ffmpeg's tools.
template <typename Command>
void engineThenCommand(benchmark::State& state, double offset, Command command)
{
    if (!bench::ffmpegPresent()) {
        state.SkipWithError("no ffmpeg command: comparison skipped");
        return;
    }
    sourceFile();
    double engineSeconds = 0;
    double commandSeconds = 0;
    for (auto _ : state) {
        const double engine = exportWithEngine(instances(offset));
        const double ffmpeg = command(instances(offset));
        if (engine < 0 || ffmpeg < 0) {
            state.SkipWithError(engine < 0 ? "the export failed" : "the ffmpeg command failed");
            return;
        }
        state.SetIterationTime(engine);
        engineSeconds += engine;
        commandSeconds += ffmpeg;
    }
    state.counters["seconds"] = engineSeconds / static_cast<double>(state.iterations());
    state.counters["ffmpeg_seconds"] = commandSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = engineSeconds / commandSeconds;
}

void BM_CopyOnKeyFrames_EngineThenConcatCopy(benchmark::State& state)
{
    engineThenCommand(state, 0, copyWithCommand);
}

void BM_CutsBetweenKeyFrames_EngineThenPartsEncodedAndCopied(benchmark::State& state)
{
    engineThenCommand(state, 0.5, partialEncodeWithCommand);
}

}  // namespace

BENCHMARK(BM_CopyOnKeyFrames_EngineThenConcatCopy)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutsBetweenKeyFrames_EngineThenPartsEncodedAndCopied)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
