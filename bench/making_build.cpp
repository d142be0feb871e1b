// Building a movie of 500 clips of a 10-minute 720p H.264 movie (written at the start of the run)
// from a preparation list, against a bare loop doing the same edit-list work: the movie opened and
// the 500 stretches inserted one after the other. Neither reads media: both report the bytes this
// process read per build (bytes_read, from /proc/self/io), which stay at the size of the file's
// index, far below the file's size (file_bytes).
#include "core/files/file_paths.h"
#include "movie/prep_items.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/media/export/test_pattern_writer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace platform::media;

constexpr int kFramesPerSecond = 5;
constexpr int kSeconds = 600;
constexpr int kClips = 500;

const std::string& movieFile()
{
    static const std::string path = [] {
        std::string file = (std::filesystem::temp_directory_path() / "bench_making_build.mp4").string();
        TestPattern pattern{1280, 720, kFramesPerSecond, kSeconds * kFramesPerSecond, TestVideoCodec::H264,
                            TestContainer::Mpeg4, 2 * kFramesPerSecond};
        if (!std::filesystem::exists(file) && !WriteTestPatternMovie(file, pattern))
            std::abort();
        return file;
    }();
    return path;
}

struct Clip {
    double start, end;
};

const std::vector<Clip>& clips()
{
    static const std::vector<Clip> chosen = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> start(0, kSeconds - 10), length(0.5, 8);
        std::vector<Clip> result;
        for (int n = 0; n < kClips; ++n) {
            const double s = start(random);
            result.push_back({s, s + length(random)});
        }
        return result;
    }();
    return chosen;
}

long long bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

void report(benchmark::State& state, long long read, double seconds)
{
    state.counters["bytes_read"] = benchmark::Counter(double(read) / state.iterations());
    state.counters["file_bytes"] = double(std::filesystem::file_size(movieFile()));
    state.counters["movie_seconds"] = seconds;
}

void BM_BuildFromPreparationList(benchmark::State& state)
{
    FSRef file{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(movieFile()));
    FILE__Copy_NSString_to_FSRef(path.get(), &file);
    long long read = 0;
    double seconds = 0;
    for (auto _ : state) {
        PREP_ITEM__Super_Class__ list;
        for (const Clip& clip : clips()) {
            PREP_Item___ITEM_class& item = *list.Item(list.PREP_ITEM__Add_Item());
            item.c_start_secs = clip.start;
            item.c_end_secs = clip.end;
            item.c_movie_FSRef = file;
        }
        const long long before = bytesRead();
        Movie movie = list.Make_Movie_of_Items();
        read += bytesRead() - before;
        seconds = double(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
        DisposeMovie(movie);
    }
    report(state, read, seconds);
}
BENCHMARK(BM_BuildFromPreparationList)->Unit(benchmark::kMillisecond);

void BM_BareEditListLoop(benchmark::State& state)
{
    long long read = 0;
    double seconds = 0;
    for (auto _ : state) {
        const long long before = bytesRead();
        Movie source = nullptr;
        std::ignore = NewMovieFromPath(movieFile(), &source);
        Movie movie = NewMovie(0);
        const TimeScale scale = GetMovieTimeScale(source);
        for (const Clip& clip : clips()) {
            const auto in = static_cast<TimeValue>(clip.start * scale);
            std::ignore = InsertMovieSegment(source, movie, in, static_cast<TimeValue>(clip.end * scale) - in, GetMovieDuration(movie));
        }
        read += bytesRead() - before;
        seconds = double(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
        DisposeMovie(movie);
        DisposeMovie(source);
    }
    report(state, read, seconds);
}
BENCHMARK(BM_BareEditListLoop)->Unit(benchmark::kMillisecond);

}  // namespace
