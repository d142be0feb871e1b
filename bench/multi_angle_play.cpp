// Playing 60 s of a movie of four angles (four H.264 1080p25 video tracks in one file, laid out in a
// 2 x 2 grid) through the movie engine and a movie view in an offscreen window, in real time on the
// system clock (after a lead-in of 4 s that fills the engine's frame pools and cache, which is not
// measured), against four bare loops in the same run: libavformat/libavcodec decoding each track with
// as many decoder threads, each frame converted by libswscale straight into a bare window's backing
// store (RGB32 at the angle's size in the view). Reported per frame of any angle: the time of decoding (decode_ms_per_frame against
// bare_decode_ms_per_frame, decode_ratio: goal at most 1.1), of converting (convert_ms_per_frame off
// the engine's main thread, bare_convert_ms_per_frame), of the main thread (main_ms_per_frame) and the
// CPU time of the whole process (cpu_ms_per_frame, bare_cpu_ms_per_frame, ratio), with the frames
// shown over the four angles and the frames the player skipped (frames_dropped, goal 0). QUILL_BENCH_MULTI_ANGLE_SECONDS sets another measured
// duration. The movie is written by the ffmpeg program from four lavfi sources at the start of the
// run and removed at its end.
#include "platform/media/movie.h"

#include "movie_view_play.h"
#include "offscreen_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kAngles = 4;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFramesPerSecond = 25;
constexpr int kLeadInSeconds = 4;

int measuredSeconds()
{
    const char* given = std::getenv("QUILL_BENCH_MULTI_ANGLE_SECONDS");
    const int seconds = given ? std::atoi(given) : 0;
    return seconds > 0 ? seconds : 60;
}

std::filesystem::path folder()
{
    return std::filesystem::temp_directory_path() / ("quillmatch-bench-multi-angle-" + std::to_string(getpid()));
}

// The movie of four angles, each from its own lavfi source; empty when ffmpeg cannot write it.
std::string moviePath()
{
    const std::string file = (folder() / "angles.mp4").string();
    if (std::filesystem::exists(file))
        return file;
    std::filesystem::create_directories(folder());
    const std::array<const char*, kAngles> sources{"testsrc2", "testsrc", "smptehdbars", "rgbtestsrc"};
    const std::string shape = "=size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                              ":rate=" + std::to_string(kFramesPerSecond) +
                              ":duration=" + std::to_string(kLeadInSeconds + measuredSeconds());
    std::string command = "ffmpeg -nostdin -loglevel error -y";
    for (const char* source : sources)
        command += " -f lavfi -i " + std::string(source) + shape;
    for (int angle = 0; angle < kAngles; ++angle)
        command += " -map " + std::to_string(angle) + ":v";
    command += " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 50 '" + file + "'";
    return std::system(command.c_str()) == 0 ? file : std::string();
}

// Places the video tracks in a 2 x 2 grid of full-size angles.
void layOutInAGrid(Movie movie)
{
    long angle = 0;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        if (GetTrackMediaType(track) != VideoMediaType)
            continue;
        MatrixRecord matrix;
        matrix.matrix[2][0] = X2Fix(static_cast<double>(angle % 2 * kWidth));
        matrix.matrix[2][1] = X2Fix(static_cast<double>(angle / 2 * kHeight));
        SetTrackMatrix(track, &matrix);
        ++angle;
    }
    const Rect box{0, 0, static_cast<SInt16>(2 * kHeight), static_cast<SInt16>(2 * kWidth)};
    SetMovieBox(movie, &box);
}

// The four bare loops, one after the other, converting to the size of an angle in the view.
BareDecode bareDecodeAngles(const std::string& path, long wantedPerAngle)
{
    BareDecode bare;
    for (int angle = 0; angle < kAngles; ++angle)
        bareDecodeVideo(path, angle, wantedPerAngle, bare, QSize(kWidth / 2, kHeight / 2));
    return bare;
}

void BM_PlayFourAnglesThroughTheView(benchmark::State& state)
{
    const std::string path = moviePath();
    if (path.empty()) {
        state.SkipWithError("no movie of four H.264 angles");
        return;
    }
    const int seconds = measuredSeconds();
    const long framesPerAngle = static_cast<long>(kFramesPerSecond) * seconds;
    const BareDecode bare = bareDecodeAngles(path, static_cast<long>(kFramesPerSecond) * (kLeadInSeconds + seconds));
    reportPlayThroughView(state, path, kWidth, kHeight, kLeadInSeconds, seconds, static_cast<double>(kAngles * framesPerAngle),
                          bare, layOutInAGrid);
}
BENCHMARK(BM_PlayFourAnglesThroughTheView)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
    return 0;
}
