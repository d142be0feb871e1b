// Recording a camera with sound into parts while the analyst codes, against FFmpeg's own encoder
// recording the same source with the same settings, in the same run:
// - 120 s of a 1080p30 testsrc2 camera with a 1 kHz tone (paced by the clock, opened through the
//   same source interface as a camera) recorded by the recorder manager into a capture package in
//   30-second parts, while a scripted coder adds 5 instances a second to the package's timeline:
//   the frames dropped (and how far the recording fell behind the clock), the parts' frames added up against the recorded duration, and the CPU
//   seconds of the program against an `ffmpeg -f lavfi` process encoding the same graph with the
//   recorder's libx264/AAC settings into 30-second fragmented parts for as long;
// - each finished part appended to the timeline's movie: the seconds from the part's completion to
//   the movie holding it (the capture window itself waits a fixed second before appending).
#include "capture/capture_package.h"
#include "capture/capture_timeline.h"
#include "capture/recorder_manager.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/media/capture/capture_movie_output.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/window_change_observer.h"

#include "program_main.h"
#include "process_cpu.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace platform::media;

constexpr int kSeconds = 120;
constexpr double kPartSeconds = 30;
constexpr int kRate = 30;
constexpr double kCodesPerSecond = 5;
constexpr SInt32 kRows = 5;
constexpr SInt64 kFrameTicks = kCaptureTimeScale / kRate;
const char* const kGraph = "testsrc2=size=1920x1080:rate=30,realtime[out0];sine=frequency=1000:sample_rate=48000,arealtime[out1]";

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the main thread's events, waiting for them, for at most the seconds: tick is called every
// interval and ends the run by answering true.
void runEvents(double seconds, std::chrono::milliseconds interval, const std::function<bool()>& tick)
{
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (tick())
            loop.quit();
    });
    QTimer::singleShot(std::chrono::milliseconds(std::lround(seconds * 1000)), &loop, &QEventLoop::quit);
    timer.start(interval);
    loop.exec();
}

void runEventsFor(double seconds)
{
    runEvents(seconds, std::chrono::seconds(1), [] { return false; });
}

// The video frames of a movie file as ffprobe counts them; -1 when it does not read.
long videoFrames(const fs::path& movie)
{
    const std::string command = "ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 '"
                                + movie.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    long frames = -1;
    if (std::fscanf(pipe, "%ld", &frames) != 1)
        frames = -1;
    return ::pclose(pipe) == 0 ? frames : -1;
}

// The capture package being recorded: parts go into its movie folder and, once finished, are
// appended to its timeline's movie on the main thread, each timed from its completion.
class Capture : public ZBRecorderManagerDelegate {
public:
    Capture(fs::path package, WindowRef timelineWindow) : package_(std::move(package)), window_(timelineWindow) {}

    std::string recorderManager_moviePartsFolder_index(ZBRecorderManager*, const std::string& output, UInt32) override
    {
        return (fs::path(output) / "MOVIE DATA folder").string();
    }
    std::string recorderManager_filenameForMoviePartIndex_folder_index(ZBRecorderManager*, UInt32 number, const std::string&,
                                                                       UInt32) override
    {
        return captureMoviePartFilename(number);
    }
    void recorderManager_didFailWithError(ZBRecorderManager*, const CaptureError& error) override
    {
        std::fprintf(stderr, "recording failed: %s\n", error.description.c_str());
        ++failures;
    }
    void recorderManager_finishedMoviePart_index_startTimeIntervalSinceReferenceDate_moviePartNumber(
        ZBRecorderManager*, const std::string& path, UInt32, double, UInt32 number) override
    {
        const auto completed = Clock::now();
        {
            std::lock_guard lock(mutex_);
            progress_.parts.push_back(path);
        }
        dispatch_async_main([this, path, number, completed] { append(path, number, completed); });
    }

    void append(const std::string& path, UInt32 number, Clock::time_point completed)
    {
        const auto package = capturePackageReference(package_.string());
        double duration = 0;
        const long done = package ? CAPTURE_HD__Update_Timeline_to_include_movie_part(window_, &*package, static_cast<SInt32>(number),
                                                                                      captureFileURL(path, false).get(), &duration)
                                  : 0;
        std::lock_guard lock(mutex_);
        progress_.slowestAppend = std::max(progress_.slowestAppend, secondsSince(completed));
        progress_.movieDuration = std::max(progress_.movieDuration, duration);
        progress_.deferred += done == 0;
        ++progress_.appended;
    }

    struct Progress {
        std::vector<std::string> parts;   // finished
        int appended = 0;                 // to the timeline's movie (or deferred)
        int deferred = 0;
        double slowestAppend = 0;         // seconds from a part's completion to its addition
        double movieDuration = 0;         // of the timeline's movie, seconds
    };
    Progress progress()
    {
        std::lock_guard lock(mutex_);
        return progress_;
    }

    std::atomic<int> failures = 0;

private:
    fs::path package_;
    WindowRef window_;
    std::mutex mutex_;
    Progress progress_;
};

// One code: an instance of half a second at the recording's time, on the next of the rows in turn.
void code(Time_Line__& timeline, SInt32 n, double recordedSeconds)
{
    timeline.Begin_Change();
    timeline.Add_Instance(n % kRows + 1, recordedSeconds, recordedSeconds + 0.5, 0, 0);
    timeline.End_Change();
    TIMELINE_WINDOW__redraw_changed_rows();
}

// FFmpeg encoding the same graph with the recorder's settings into parts as long; its CPU seconds,
// or -1 when it does not run.
double referenceCpuSeconds(const fs::path& folder)
{
    const std::string pattern = (folder / "part%03d.mov").string();
    const std::string duration = std::to_string(kSeconds);
    const std::string gop = std::to_string(kRate);
    const std::string segment = std::to_string(static_cast<int>(kPartSeconds));
    const pid_t child = ::fork();
    if (child == 0) {
        ::execlp("ffmpeg", "ffmpeg", "-nostdin", "-loglevel", "quiet", "-f", "lavfi", "-i", kGraph, "-t", duration.c_str(), "-c:v",
                 "libx264", "-preset", "veryfast", "-tune", "zerolatency", "-g", gop.c_str(), "-bf", "0", "-pix_fmt", "yuv420p",
                 "-c:a", "aac", "-b:a", "128000", "-f", "segment", "-segment_time", segment.c_str(), "-segment_format", "mov",
                 "-segment_format_options", "movflags=frag_keyframe+empty_moov+default_base_moof", pattern.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (child < 0)
        return -1;
    rusage usage{};
    int status = 0;
    ::wait4(child, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? cpuSeconds(usage) : -1;
}

void BM_RecordWhileCoding(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        const fs::path package = fs::path(folder.path().toStdString()) / "match.WQpkg";
        CapturePackageContents contents;
        CapturePackageError error;
        const CaptureSize size{1920, 1080};
        if (!captureCreatePackage(package.string(), true, size, size, size, {}, platform::clock().wallSecondsSince1970(), contents,
                                  error)) {
            state.SkipWithError("the capture package cannot be made");
            return;
        }
        const auto reference = capturePackageReference(package.string());
        WindowRef window = reference ? CAPTURE_HD__Prepare_Empty_Timeline(&*reference) : nullptr;
        Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
        if (!timeline) {
            state.SkipWithError("the capture timeline does not open");
            return;
        }
        timeline->AddNRows(kRows);

        Capture capture(package, window);
        ZBRecorderManager manager;
        manager.setDelegate(&capture);
        manager.setDeviceProvider([] { return std::vector<CaptureDeviceInfo>{{{"lavfi", kGraph, {}}, "Test camera", true, true}}; });
        manager.movieParts = true;
        manager.setMoviePartDuration(kPartSeconds);
        manager.setupSession(package.string(), nullptr, nullptr);
        manager.startRunning();
        runEventsFor(2);   // the session settles before the recording starts

        const double cpuBefore = ownCpuSeconds();
        manager.startRecording();
        SInt32 codes = 0;
        const auto started = Clock::now();
        const SInt64 wanted = SInt64{kSeconds} * kCaptureTimeScale;
        runEvents(kSeconds + 30, std::chrono::milliseconds(std::lround(1000 / kCodesPerSecond)), [&] {
            const SInt64 recorded = manager.recordedDuration();
            code(*timeline, codes++, static_cast<double>(recorded) / kCaptureTimeScale);
            return recorded >= wanted;
        });
        manager.stopRecording();
        const double wall = secondsSince(started);
        const SInt64 recorded = manager.recordedDuration();
        const UInt32 dropped = manager.droppedSamples();
        manager.stopSession();   // the last part is finished when it returns
        runEvents(30, std::chrono::milliseconds(10), [&] {
            const auto progress = capture.progress();
            return progress.appended == static_cast<int>(progress.parts.size());
        });
        const double ours = ownCpuSeconds() - cpuBefore;
        const auto progress = capture.progress();

        long frames = 0;
        int unreadable = 0;
        for (const std::string& part : progress.parts) {
            const long counted = videoFrames(part);
            unreadable += counted < 0;
            frames += std::max(0L, counted);
        }
        SInt32 codedInstances = 0;
        for (SInt32 row = 1; row <= kRows; ++row)
            codedInstances += timeline->Get_Number_Of_Instances_In_row_Abs(row);
        CAPTURE_HD__Capture_Completed__MAIN(&*reference, window);

        const fs::path referenceFolder = fs::path(folder.path().toStdString()) / "ffmpeg";
        fs::create_directories(referenceFolder);
        const double theirs = referenceCpuSeconds(referenceFolder);

        state.counters["recorded_s"] = static_cast<double>(recorded) / kCaptureTimeScale;
        state.counters["frames_dropped"] = dropped;
        // The test camera waits for a recorder that falls behind instead of dropping frames.
        state.counters["behind_real_time_s"] = wall - static_cast<double>(recorded) / kCaptureTimeScale;
        state.counters["parts"] = static_cast<double>(progress.parts.size());
        state.counters["parts_unreadable"] = unreadable;
        state.counters["part_frames_minus_recorded"] = static_cast<double>(frames) - std::round(static_cast<double>(recorded) / kFrameTicks);
        state.counters["instances_coded"] = codes;
        state.counters["instances_in_timeline"] = codedInstances;
        state.counters["ours_cpu_s"] = ours;
        state.counters["ffmpeg_cpu_s"] = theirs;
        state.counters["cpu_ratio"] = theirs > 0 ? ours / theirs : 0;
        state.counters["slowest_part_to_movie_s"] = progress.slowestAppend;
        state.counters["parts_deferred"] = progress.deferred;
        state.counters["timeline_movie_s"] = progress.movieDuration;
        state.counters["failures"] = capture.failures.load();
    }
}
BENCHMARK(BM_RecordWhileCoding)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInProgram(argc, argv);
}
