// IP camera recording against FFmpeg's own stream copy, in the same run:
// - two 1080p25 feeds on loopback recorded for 60 s by two feed recorders (no preview), against two
//   `ffmpeg -i URL -c copy -f segment -segment_time 5` processes recording the same feeds: the CPU
//   seconds of each side, their ratio, and the segments lost (a number missing or a segment that
//   does not read);
// - a feed cut for 5 s and restored: the seconds from the feed's return to the recorder's
//   reconnection, whether the segments before and after the cut read, and the gap: the recording's
//   wall time less the length of its segments;
// - one 5-second 1080p25 segment converted to the 720p movie part, against real time.
#include "capture/ip/ip_capture_preset.h"
#include "loopback_feed.h"
#include "process_cpu.h"
#include "platform/media/capture/ip_stream_recorder.h"
#include "platform/media/segment_conversion.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using platform::media::IPStreamRecorder;

constexpr int kSeconds = 60;

fs::path freshFolder(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("bench-ip-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

platform::media::IPRecorderConfiguration options()
{
    platform::media::IPRecorderConfiguration configuration;
    configuration.outputOptions = {{"hls_time", "5"}, {"hls_list_size", "0"}};
    return configuration;
}

// Segments lost in the folder: numbers missing below the highest, and segments that do not read.
// *seconds: the length of the segments that read.
int segmentsLost(const fs::path& folder, const std::string& prefix, int* count, double* seconds = nullptr)
{
    int highest = -1, present = 0, unreadable = 0;
    double total = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || entry.path().extension() != ".ts")
            continue;
        highest = std::max(highest, std::atoi(name.c_str() + prefix.size()));
        ++present;
        double duration = 0;
        if (testsupport::ffprobeReads(entry.path().string(), &duration))
            total += duration;
        else
            ++unreadable;
    }
    *count = present;
    if (seconds)
        *seconds = total;
    return (highest + 1 - present) + unreadable;
}

std::unique_ptr<IPStreamRecorder> recorder(const std::string& url, const fs::path& folder, std::atomic<int>* state)
{
    auto made = std::make_unique<IPStreamRecorder>(options(), url, folder.string(), "stream.m3u8",
                                                   [state](int reported) { *state = reported; },
                                                   [](const std::string&, const std::string&, int) {});
    made->disablePreview();
    return made;
}

void waitFor(const std::atomic<int>& state, int wanted, double seconds)
{
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (state != wanted && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void BM_RecordTwoFeeds(benchmark::State& state)
{
    for (auto _ : state) {
        // Ours.
        testsupport::LoopbackFeed first("1920x1080"), second("1920x1080");
        if (!first.start() || !second.start()) {
            state.SkipWithError("ffmpeg does not serve the feeds");
            return;
        }
        const fs::path oursA = freshFolder("ours-a"), oursB = freshFolder("ours-b");
        std::atomic<int> stateA{0}, stateB{0};
        auto a = recorder(first.url(), oursA, &stateA);
        auto b = recorder(second.url(), oursB, &stateB);
        a->startPreview();
        b->startPreview();
        waitFor(stateA, platform::media::kIPRecorderRunningState, 20);
        waitFor(stateB, platform::media::kIPRecorderRunningState, 20);
        const double before = ownCpuSeconds();
        a->startRecording();
        b->startRecording();
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        a->stopRecording();
        b->stopRecording();
        waitFor(stateA, platform::media::kIPRecorderDisconnectedState, 20);
        waitFor(stateB, platform::media::kIPRecorderDisconnectedState, 20);
        const double ours = ownCpuSeconds() - before;
        a.reset();
        b.reset();
        int countA = 0, countB = 0;
        const int lost = segmentsLost(oursA, "stream", &countA) + segmentsLost(oursB, "stream", &countB);

        // FFmpeg's stream copy, on fresh feeds.
        if (!first.start() || !second.start()) {
            state.SkipWithError("ffmpeg does not serve the feeds again");
            return;
        }
        std::vector<pid_t> copies;
        std::vector<fs::path> folders;
        for (const auto* feed : {&first, &second}) {
            const fs::path folder = freshFolder("ffmpeg-" + std::to_string(copies.size()));
            folders.push_back(folder);
            const std::string pattern = (folder / "out%03d.ts").string();
            const std::string url = feed->url();
            const pid_t child = ::fork();
            if (child == 0) {
                ::execlp("ffmpeg", "ffmpeg", "-nostdin", "-loglevel", "quiet", "-i", url.c_str(), "-c", "copy", "-f", "segment",
                         "-segment_time", "5", pattern.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            copies.push_back(child);
        }
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds + 2));   // as long, after their connection
        double reference = 0;
        for (pid_t child : copies) {
            ::kill(child, SIGINT);
            rusage usage{};
            int status = 0;
            ::wait4(child, &status, 0, &usage);
            reference += cpuSeconds(usage);
        }
        int referenceCount = 0;
        for (const fs::path& folder : folders) {
            int count = 0;
            segmentsLost(folder, "out", &count);
            referenceCount += count;
            fs::remove_all(folder);
        }
        fs::remove_all(oursA);
        fs::remove_all(oursB);
        state.counters["ours_cpu_s"] = ours;
        state.counters["ffmpeg_copy_cpu_s"] = reference;
        state.counters["ratio"] = reference > 0 ? ours / reference : 0;
        state.counters["segments"] = countA + countB;
        state.counters["ffmpeg_segments"] = referenceCount;
        state.counters["segments_lost"] = lost;
    }
}
BENCHMARK(BM_RecordTwoFeeds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_FeedCutFiveSeconds(benchmark::State& state)
{
    for (auto _ : state) {
        testsupport::LoopbackFeed feed("1280x720");
        if (!feed.start()) {
            state.SkipWithError("ffmpeg does not serve the feed");
            return;
        }
        const fs::path folder = freshFolder("cut");
        std::atomic<int> reported{0};
        auto recording = recorder(feed.url(), folder, &reported);
        recording->startPreview();
        waitFor(reported, platform::media::kIPRecorderRunningState, 20);
        recording->startRecording();
        const auto started = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(8));
        feed.stop();
        waitFor(reported, platform::media::kIPRecorderReconnectingState, 20);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const bool back = feed.start();
        const auto returned = Clock::now();
        waitFor(reported, platform::media::kIPRecorderReconnectedState, 20);
        const double resumed = std::chrono::duration<double>(Clock::now() - returned).count();
        std::this_thread::sleep_for(std::chrono::seconds(7));
        recording->stopRecording();
        const double wall = std::chrono::duration<double>(Clock::now() - started).count();
        waitFor(reported, platform::media::kIPRecorderDisconnectedState, 20);
        recording.reset();
        int count = 0;
        double recorded = 0;
        const int lost = segmentsLost(folder, "stream", &count, &recorded);
        fs::remove_all(folder);
        state.counters["feed_back"] = back;
        state.counters["resumed_after_s"] = resumed;
        state.counters["segments"] = count;
        state.counters["segments_lost"] = lost;
        // The parts follow one another in the timeline: the time without a feed is left out of
        // the recording, about the cut and the reconnection.
        state.counters["recorded_s"] = recorded;
        state.counters["wall_s"] = wall;
        state.counters["gap_s"] = wall - recorded;
    }
}
BENCHMARK(BM_FeedCutFiveSeconds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ConvertFiveSecondSegment(benchmark::State& state)
{
    const fs::path folder = freshFolder("convert");
    const fs::path segment = folder / "stream0.ts";
    const std::string command = "ffmpeg -nostdin -loglevel quiet -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -f lavfi -i sine "
                                "-t 5 -c:v libx264 -preset ultrafast -g 25 -c:a aac -f mpegts '" + segment.string() + "'";
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("ffmpeg does not make the segment");
        return;
    }
    const platform::media::ExportSettings settings = KQIPCapturePreset::exportSettingsForPreset("HD 720p25");
    for (auto _ : state) {
        if (platform::media::ConvertSegmentToMovie(segment.string(), (folder / "part.mov").string(), settings) != noErr)
            state.SkipWithError("the conversion failed");
    }
    state.counters["times_real_time"] = benchmark::Counter(5.0 * state.iterations(), benchmark::Counter::kIsRate);

    // The ffmpeg command line with the same settings, for reference.
    const auto start = Clock::now();
    const std::string reference = "ffmpeg -nostdin -loglevel quiet -y -i '" + segment.string()
                                  + "' -c:v libx264 -preset veryfast -profile:v main -level 4.1 -g 12 -b:v 6000000 -s 1280x720 "
                                    "-c:a aac -b:a 128000 -ar 44100 -ac 2 '" + (folder / "reference.mov").string() + "'";
    const int ran = std::system(reference.c_str());
    state.counters["ffmpeg_cli_s"] = ran == 0 ? std::chrono::duration<double>(Clock::now() - start).count() : -1;
    fs::remove_all(folder);
}
BENCHMARK(BM_ConvertFiveSecondSegment)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
