// The Synergy import of a folder of 30 clips of 2 s (640 x 360, 25 frames a second, H.264 with AAC
// sound, written at the start of the run) into one H.264 and AAC movie at the importer's settings,
// from the import's start to its completion on the main queue, against `ffmpeg -f concat` of the
// same clips with the same encoders and bit rates, in the same run. Goal: at most 1.2 times the
// reference. Without the ffmpeg command the comparison is skipped.
#include "importers/import_library/synergy_importer.h"
#include "platform/media/export/test_pattern_writer.h"

#include "ffmpeg_comparison.h"
#include "offscreen_main.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kClips = 30;
constexpr int kFramesPerSecond = 25;
constexpr int kClipSeconds = 2;

fs::path folder()
{
    static const fs::path path = [] {
        const fs::path made = bench::benchFolder("bench_synergy_import") / "Game";
        fs::create_directories(made / "video");
        const platform::media::TestPattern pattern{640, 360, kFramesPerSecond, kClipSeconds * kFramesPerSecond,
                                                   platform::media::TestVideoCodec::H264,
                                                   platform::media::TestContainer::QuickTime, kFramesPerSecond,
                                                   platform::media::TestSound::SineAac};
        std::ofstream plays(made / "plays.csv");
        plays << "Game,Team,Date,QTR,Clock,Player,Result,Synergy String\n";
        for (int i = 1; i <= kClips; ++i) {
            const fs::path clip = made / "video" / ("clip" + std::to_string(i) + ".mov");
            if (!fs::exists(clip) && !platform::media::WriteTestPatternMovie(clip.string(), pattern))
                std::abort();
            plays << "G,T,D,1,1:00,P" << i % 5 << ",R," << i % 9 + 1 << " Player > Spot-Up > Long/3pt > Make 3 Pts\n";
        }
        return made;
    }();
    return path;
}

double importOnce(const std::string& output)
{
    auto importer = ZBSynergyImporter::importerWithSynergyFolderURL_error(folder().string(), nullptr);
    bool done = false;
    bool failed = true;
    const auto started = Clock::now();
    importer->importToOutputURL_progressMinimalStep_progressBlock_completeBlock(
        output, 0.01, {}, [&](std::optional<std::string> xml, std::string, CFRef<CFErrorRef> error) {
            done = true;
            failed = error || !xml;
        });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return failed ? -1 : seconds;
}

void BM_SynergyImport(benchmark::State& state)
{
    const std::string output = (folder().parent_path() / "imported.mov").string();
    for (auto _ : state)
        bench::reportSeconds(state, importOnce(output), "the import failed");
}

void BM_CommandConcat(benchmark::State& state)
{
    if (!bench::ffmpegPresent()) {
        state.SkipWithError("no ffmpeg command: comparison skipped");
        return;
    }
    const fs::path list = folder().parent_path() / "clips.txt";
    std::ofstream text(list);
    for (int i = 1; i <= kClips; ++i)
        text << "file '" << (folder() / "video" / ("clip" + std::to_string(i) + ".mov")).string() << "'\n";
    text.close();
    const std::string command = "ffmpeg -v error -y -f concat -safe 0 -i '" + list.string()
                                + "' -c:v libx264 -preset veryfast -b:v 6000k -c:a aac -b:a 128k -ar 44100 -ac 2 '"
                                + (folder().parent_path() / "command.mov").string() + "'";
    for (auto _ : state) {
        const auto started = Clock::now();
        const int status = std::system(command.c_str());
        bench::reportSeconds(state, status == 0 ? std::chrono::duration<double>(Clock::now() - started).count() : -1,
                             "ffmpeg failed");
    }
}

}  // namespace

BENCHMARK(BM_SynergyImport)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandConcat)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QCoreApplication>(argc, argv);
    return 0;
}
