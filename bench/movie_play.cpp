// Playing 30 s of H.264 (720p at 25 frames a second, 1080p at 60, each with AAC sound) through the
// movie engine and a movie view in a window, in real time on the system clock (after a lead-in of
// 4 s that fills the engine's frame pools and cache, which is not measured), against a bare loop in
// the same run: libavformat/libavcodec decoding the same frames with as many decoder threads, each
// converted by libswscale straight into a bare window's backing store (RGB32) and presented. On the
// X display that DISPLAY names both put every picture on the screen (on_screen 1); without one they
// run offscreen, where nothing is presented. Both measure the CPU time of the whole process (every
// thread) and report it per frame shown (cpu_ms_per_frame, bare_cpu_ms_per_frame, ratio), and that
// of decoding (decode_ms_per_frame, bare_decode_ms_per_frame, decode_ratio), with the frames shown,
// the paints of the view and the frames the player skipped (frames_dropped). The movies are written
// at the start of the run and removed at its end, unless QUILL_BENCH_MOVIE_720P25 and
// QUILL_BENCH_MOVIE_1080P60 name movies of those shapes to play instead. Without a sound device (as
// in CI) the player decodes no sound. Where mpv is installed and the run is on screen, mpv plays the
// same file for as long (mpv_play.h), with sound when the player plays it: its CPU per frame
// (mpv_cpu_ms_per_frame) and the program's against it (mpv_ratio, the program's ÷ mpv's), whether
// its pictures went through shared memory (mpv_shared_memory) and the frames it dropped.
#include "platform/media/export/test_pattern_writer.h"
#include "platform/media/sound_output.h"

#include "movie_view_play.h"
#include "mpv_play.h"
#include "offscreen_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kSeconds = 30;
// Played before the measured seconds: the decoders' frame pools and the cache of frames around the
// play-head fill once per movie (new memory, costly to touch the first time) and are then reused.
constexpr int kLeadInSeconds = 4;

struct MovieShape {
    int width;
    int height;
    int framesPerSecond;
    int frames() const { return framesPerSecond * kSeconds; }
    int framesWritten() const { return framesPerSecond * (kLeadInSeconds + kSeconds); }
};

constexpr MovieShape k720p25{1280, 720, 25};
constexpr MovieShape k1080p60{1920, 1080, 60};

std::filesystem::path folder()
{
    return std::filesystem::temp_directory_path() / "quillmatch-bench-movie-play";
}

// The movie of the shape: the file that QUILL_BENCH_MOVIE_<height>P<rate> names (at least the lead-in
// and the measured seconds long, of the shape), else our own written on first use; empty when it
// cannot be written.
std::string moviePath(const MovieShape& shape)
{
    const std::string variable = "QUILL_BENCH_MOVIE_" + std::to_string(shape.height) + "P" + std::to_string(shape.framesPerSecond);
    if (const char* given = std::getenv(variable.c_str()); given && *given)
        return given;
    const std::string file = (folder() / ("play-" + std::to_string(shape.height) + "p" +
                                          std::to_string(shape.framesPerSecond) + ".mp4")).string();
    if (std::filesystem::exists(file))
        return file;
    std::filesystem::create_directories(folder());
    const platform::media::TestPattern pattern{shape.width, shape.height, shape.framesPerSecond, shape.framesWritten(),
                                         platform::media::TestVideoCodec::H264, platform::media::TestContainer::Mpeg4,
                                         shape.framesPerSecond * 2, platform::media::TestSound::SineAac};
    return platform::media::WriteTestPatternMovie(file, pattern) ? file : std::string();
}

// Whether the player plays sound here: the default sound device starts.
bool soundPlays()
{
    return platform::media::startSoundOutput(48000, 2, 0.2, [](float* samples, long frames) {
        std::fill_n(samples, frames * 2, 0.0f);
    }) != nullptr;
}

// mpv on the same file and display, for as long as the program played it.
void compareWithMpv(benchmark::State& state, const std::string& path, const MovieShape& shape)
{
    if (state.counters["on_screen"] == 0)
        return;
    if (!benchsupport::mpvPresent()) {
        std::fprintf(stderr, "mpv is not installed: no mpv anchor.\n");
        return;
    }
    const benchsupport::MpvPlay mpv = benchsupport::playWithMpv(path, soundPlays(), kLeadInSeconds, kSeconds);
    if (!mpv.played)
        return;
    const double perFrame = mpv.cpuSeconds / shape.frames() * 1000;
    state.counters["mpv_cpu_ms_per_frame"] = perFrame;
    state.counters["mpv_ratio"] = state.counters["cpu_ms_per_frame"] / perFrame;
    state.counters["mpv_shared_memory"] = mpv.sharedMemory ? 1 : 0;
    state.counters["mpv_frames_dropped"] = static_cast<double>(mpv.framesDropped);
    if (!mpv.sharedMemory)
        std::fprintf(stderr, "mpv sent its pictures through the X connection, not shared memory (it does so on displays "
                             "numbered 10 or more): mpv_ratio is against a costlier mpv than on a local display.\n");
}

void playThroughTheView(benchmark::State& state, const MovieShape& shape)
{
    const std::string path = moviePath(shape);
    if (path.empty() || !platform::media::TestPatternH264Available()) {
        state.SkipWithError("no H.264 movie");
        return;
    }
    // The bare loop over the first frames of the file (as many as the player plays).
    BareDecode bare;
    bareDecodeVideo(path, -1, shape.framesWritten(), bare);
    reportPlayThroughView(state, path, shape.width, shape.height, kLeadInSeconds, kSeconds, shape.frames(), bare);
    compareWithMpv(state, path, shape);
}

void BM_Play720p25ThroughTheView(benchmark::State& state)
{
    playThroughTheView(state, k720p25);
}
BENCHMARK(BM_Play720p25ThroughTheView)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Play1080p60ThroughTheView(benchmark::State& state)
{
    playThroughTheView(state, k1080p60);
}
BENCHMARK(BM_Play1080p60ThroughTheView)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOnScreen<QApplication>(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
    return 0;
}
