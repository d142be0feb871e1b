// What the benchmarks that race the ffmpeg command share: a folder of their own under the
// temporary folder, whether the command is there, and the seconds of one run as the iteration's
// manual time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace bench {

// Made on first use; kept between runs, so that source movies are written once.
inline std::filesystem::path benchFolder(const char* name)
{
    std::filesystem::path made = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(made);
    return made;
}

inline bool ffmpegPresent()
{
    return std::system("ffmpeg -version >/dev/null 2>&1") == 0;
}

// Seconds below 0 mark a failed run.
inline void reportSeconds(benchmark::State& state, double seconds, const char* failure)
{
    if (seconds < 0) {
        state.SkipWithError(failure);
        return;
    }
    state.SetIterationTime(seconds);
    state.counters["seconds"] = seconds;
}

}  // namespace bench
