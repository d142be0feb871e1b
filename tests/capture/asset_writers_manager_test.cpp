// The movie part writer recording FFmpeg's lavfi test camera through the same capture session as a
// device: numbered parts that play and add up to the recording, pause and resume, stops that are
// never lost, a next part that cannot be made, a full disk.
#include "capture/asset_writers_manager.h"

#include "core/files_test_folder.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/url.h"
#include "platform/media/capture/capture_session.h"
#include "platform/media/media_file.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <map>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;
using namespace std::chrono_literals;

constexpr SInt32 kFramesPerSecond = 25;
constexpr SInt64 kFrameTicks = kCaptureTimeScale / kFramesPerSecond;

// Keeps what the writer reports and lets the test wait for it.
class RecordingLog : public ZBRecorderAssetWritersManagerDelegate {
public:
    explicit RecordingLog(fs::path partsFolder) : folder(std::move(partsFolder)) {}

    std::string recorderAssetWritersManager_moviePartsFolder_index(ZBRecorderAssetWritersManager*, const std::string&, UInt32) override
    {
        return folder.string();
    }
    std::string recorderAssetWritersManager_filenameForMoviePartIndex_folder_index(ZBRecorderAssetWritersManager*, UInt32,
                                                                                  const std::string&, UInt32) override
    {
        return partName;
    }
    void recorderAssetWritersManagerRecordingDidBegin(ZBRecorderAssetWritersManager*) override { note([this] { ++begun; }); }
    void recorderAssetWritersManagerRecordingDidFinish(ZBRecorderAssetWritersManager*) override
    {
        note([this] {
            ++finished;
            partsAtFinish = parts.size();
        });
    }
    void recorderAssetWritersManagerPausingCompleted(ZBRecorderAssetWritersManager*) override { note([this] { ++paused; }); }
    void recorderAssetWritersManagerResumingCompleted(ZBRecorderAssetWritersManager*) override
    {
        if (onResumed)
            onResumed();
    }
    void recorderAssetWritersManager_didFailWithError(ZBRecorderAssetWritersManager*, const CaptureError& error) override
    {
        note([this, error] { errors.push_back(error); });
    }
    void recorderAssetWritersManager_didFailWithDescription_recoverySuggestion(ZBRecorderAssetWritersManager*,
                                                                             const std::string& description,
                                                                             const std::string& suggestion) override
    {
        note([this, description, suggestion] { failures.push_back(description + ": " + suggestion); });
    }
    void recorderAssetWritersManager_moviePartURL_hasMissingSamples_count_forDuration_atMovieFrame(
        ZBRecorderAssetWritersManager*, const std::string& path, UInt32 missing, UInt32 total, SInt64, UInt32) override
    {
        note([this, path, missing, total] { missingReports.push_back({path, missing, total}); });
    }
    void recorderAssetWritersManager_moviePartDidComplete_forIndex_startTimeIntervalSinceReferenceDate_moviePartNumber(
        ZBRecorderAssetWritersManager*, const std::string& path, UInt32, double start, UInt32 number) override
    {
        if (onPartCompleted)
            onPartCompleted(number);
        note([this, path, number, start] {
            parts.emplace_back(path, number);
            starts.push_back(start);
        });
    }

    // Waits (at most a minute, so that a fault fails instead of hanging) until the condition holds.
    bool waitFor(const std::function<bool()>& condition)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 60s, condition);
    }

    std::mutex& mutex() { return mutex_; }

    fs::path folder;
    std::string partName;
    int begun = 0;
    int finished = 0;
    int paused = 0;
    std::function<void()> onResumed;   // called on the recording thread
    std::function<void(UInt32)> onPartCompleted;   // called on the thread that closes parts
    std::vector<CaptureError> errors;
    std::vector<std::string> failures;   // told as texts
    std::vector<std::pair<std::string, UInt32>> parts;
    std::vector<double> starts;   // of each part, seconds since the reference date
    size_t partsAtFinish = 0;     // parts reported when the recording finished
    struct MissingReport {
        std::string path;
        UInt32 missing;
        UInt32 total;
    };
    std::vector<MissingReport> missingReports;

private:
    void note(const std::function<void()>& change)
    {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
};

class PartWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(temporary_.path().empty());
        std::string error;
        ASSERT_TRUE(session_.addInput(source(), &error)) << error;
        session_.movieFileOutput().setCompression({"ultrafast", 0, 64000});
        manager_.setDelegate(&log_);
        manager_.setMoviePartDuration(1.0);
    }
    void TearDown() override { session_.stopRunning(); }
    virtual CaptureSource source() const { return TestCameraSource(160, 120, kFramesPerSecond); }

    void waitForRecorded(double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (manager_.recordedDuration() < static_cast<SInt64>(seconds * kCaptureTimeScale)
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        ASSERT_GE(manager_.recordedDuration(), static_cast<SInt64>(seconds * kCaptureTimeScale))
            << "status " << manager_.recordingStatus();
    }

    void stopAndWait()
    {
        manager_.stopRecording();
        ASSERT_TRUE(log_.waitFor([this] { return log_.finished > 0; }));
        EXPECT_EQ(manager_.recordingStatus(), kZBRecordingFinished);
    }

    // Records until the recording ends by itself, which it must do with one error of that code.
    // The recording is asked for first: the source is not paced by the clock, so a slow start
    // would lose its beginning, or all of it.
    void recordUntilItEndsWith(int code)
    {
        manager_.startRecordingWithOrientation(0);
        session_.startRunning();
        ASSERT_TRUE(log_.waitFor([this] { return log_.finished > 0; }));
        EXPECT_EQ(manager_.recordingStatus(), kZBRecordingFinished);
        ASSERT_EQ(log_.errors.size(), 1u);
        EXPECT_EQ(log_.errors[0].code, code);
    }

    // The duration of the part's video in ticks, as the media layer reads the file; -1 when it
    // does not open or has no H.264 video.
    static SInt64 videoTicks(const std::string& path)
    {
        const auto file = MediaFile::open(path);
        if (!file)
            return -1;
        for (const MediaStream& stream : file->streams())
            if (stream.mediaType == 'vide' && stream.codecType == 'avc1')
                return stream.duration * stream.timeBase.num * kCaptureTimeScale / stream.timeBase.den;
        return -1;
    }

    // A part closed at the set length of 1 s: it switches on the frame after the one that reaches
    // the length, and the first part also holds the frame that starts the recording.
    static void expectFullLength(SInt64 ticks)
    {
        EXPECT_GE(ticks, kCaptureTimeScale);
        EXPECT_LE(ticks, kCaptureTimeScale + 2 * kFrameTicks);
    }

    std::vector<std::pair<std::string, UInt32>> completedParts()
    {
        std::lock_guard lock(log_.mutex());
        return log_.parts;
    }

    files_test::TemporaryFolder temporary_;
    const fs::path folder_ = temporary_.path() / "game.WQpkg" / "MOVIE DATA folder";
    CaptureSession session_;
    ZBRecorderAssetWritersManager manager_{session_, (temporary_.path() / "game.WQpkg").string()};
    RecordingLog log_{folder_};
};

TEST(PartWriterNames, DefaultNamesCountFromOneWithSixDigits)
{
    EXPECT_EQ(ZBRecorderAssetWritersManager::defaultMoviePartName(1), "captured movie part 000001.mov");
    EXPECT_EQ(ZBRecorderAssetWritersManager::defaultMoviePartName(123456), "captured movie part 123456.mov");
}

TEST(CaptureDevicesTest, UnknownFormatsAndMissingDevicesAreRefusedWithAReason)
{
    CaptureSession session;
    std::string error;
    EXPECT_FALSE(session.addInput({"no such format", "x", {}}, &error));
    EXPECT_NE(error.find("no such format"), std::string::npos);
    EXPECT_FALSE(session.addInput({"video4linux2", "/nonexistent/video9", {}}, &error));
    EXPECT_NE(error.find("/nonexistent/video9"), std::string::npos);
    for (const CaptureDeviceInfo& device : CaptureDevices())   // whatever this machine has
        EXPECT_FALSE(device.name.empty());
}

TEST_F(PartWriterTest, RecordsNumberedPartsThatPlayAndAddUpToTheRecording)
{
    const mode_t previous = umask(022);
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    waitForRecorded(3.5);
    // A loaded machine rolls parts over late: the fourth is under way once three are complete.
    ASSERT_TRUE(log_.waitFor([this] { return log_.parts.size() >= 3; }));
    stopAndWait();
    umask(previous);

    const auto parts = completedParts();
    ASSERT_GE(parts.size(), 4u);
    SInt64 total = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i].first);
        EXPECT_EQ(parts[i].second, i + 1);
        EXPECT_EQ(fs::path(parts[i].first), folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(i + 1));
        const SInt64 ticks = videoTicks(parts[i].first);
        ASSERT_GT(ticks, 0);
        if (i + 1 < parts.size())
            expectFullLength(ticks);
        total += ticks;
        struct stat status{};
        ASSERT_EQ(stat(parts[i].first.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0644u);
        const auto file = MediaFile::open(parts[i].first);
        bool sound = false;
        for (const MediaStream& stream : file->streams())
            sound = sound || (stream.mediaType == 'soun' && stream.codecType == 'mp4a');
        EXPECT_TRUE(sound);
    }
    EXPECT_NEAR(total, manager_.recordedDuration(), kFrameTicks);
    EXPECT_EQ(log_.begun, 1);
    EXPECT_TRUE(log_.errors.empty());
}

// The first part closes only once the fourth is being written: the parts in between still switch
// at their length, and the recording finishes only once every part has closed.
TEST_F(PartWriterTest, APartThatIsSlowToCloseDoesNotLengthenTheNextOnes)
{
    const std::string fourth = (folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(4)).string();
    log_.onPartCompleted = [this, &fourth](UInt32 number) {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (number == 1 && session_.movieFileOutput().outputFile() != fourth && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
    };
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    ASSERT_TRUE(log_.waitFor([this] { return log_.parts.size() >= 3; }));
    // The fourth part holds a picture before the stop: one stopped before its first is taken away.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (session_.movieFileOutput().outputFile() == fourth && manager_.recordedMoviePartDuration() == 0
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    stopAndWait();

    const auto parts = completedParts();
    ASSERT_GE(parts.size(), 4u);
    EXPECT_EQ(log_.partsAtFinish, parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i].first);
        EXPECT_EQ(fs::path(parts[i].first), folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(i + 1));
        if (i + 1 < parts.size())
            expectFullLength(videoTicks(parts[i].first));
        if (i > 0)
            EXPECT_GT(log_.starts[i], log_.starts[i - 1]);
    }
    EXPECT_FALSE(fs::exists(folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(parts.size() + 1)));
    EXPECT_TRUE(log_.errors.empty());
}

// Every compression offered writes a part that reads back with that codec; the list holds only
// the writer's encoders that libavcodec has here.
TEST_F(PartWriterTest, EachOfferedCompressionWritesItsCodec)
{
    const std::map<std::string, OSType> codecs{{"libx264", 'avc1'}, {"prores_ks", 'apcn'},
                                               {"aac", 'mp4a'}, {"alac", 'alac'}, {"pcm_s16le", 'sowt'}};
    const std::vector<CaptureCompressionChoice> video = CaptureVideoCompressions(), audio = CaptureAudioCompressions();
    ASSERT_FALSE(video.empty());
    ASSERT_FALSE(audio.empty());
    for (const auto& choice : video)
        EXPECT_TRUE(codecs.count(choice.encoder)) << choice.encoder;
    session_.startRunning();
    for (size_t round = 0; round < std::max(video.size(), audio.size()); ++round) {
        CaptureCompression compression{"ultrafast", 0, 64000};
        compression.videoEncoder = video[round % video.size()].encoder;
        compression.audioEncoder = audio[round % audio.size()].encoder;
        SCOPED_TRACE(compression.videoEncoder + " " + compression.audioEncoder);
        session_.movieFileOutput().setCompression(compression);
        const fs::path package = temporary_.path() / ("round" + std::to_string(round) + ".WQpkg");
        RecordingLog log(package / "MOVIE DATA folder");
        ZBRecorderAssetWritersManager manager(session_, package.string());
        manager.setDelegate(&log);
        manager.startRecordingWithOrientation(0);
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (manager.recordedDuration() < kCaptureTimeScale / 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        manager.stopRecording();
        ASSERT_TRUE(log.waitFor([&] { return log.finished > 0; }));
        EXPECT_TRUE(log.errors.empty()) << log.errors[0].description;
        ASSERT_EQ(log.parts.size(), 1u);
        const auto file = MediaFile::open(log.parts[0].first);
        ASSERT_TRUE(file);
        std::map<OSType, OSType> written;
        for (const MediaStream& stream : file->streams())
            written[stream.mediaType] = stream.codecType;
        EXPECT_EQ(written['vide'], codecs.at(compression.videoEncoder));
        EXPECT_EQ(written['soun'], codecs.at(compression.audioEncoder));
    }
}

TEST_F(PartWriterTest, EachPartsTimecodeIsTheTimeOfDayAtWhichItOpened)
{
    platform::FakeClock clock(1000.0, 1.7e9 + 0.5);   // half a second past a whole second
    platform::setClock(&clock);
    struct ClockBack {   // also when an assertion ends the test early
        ~ClockBack() { platform::setClock(nullptr); }
    } clockBack;
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    waitForRecorded(0.5);
    stopAndWait();

    const time_t whole = static_cast<time_t>(1.7e9);
    tm local{};
    localtime_r(&whole, &local);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%02d:%02d:%02d:12", local.tm_hour, local.tm_min, local.tm_sec);
    ASSERT_EQ(completedParts().size(), 1u);
    const auto file = MediaFile::open(completedParts()[0].first);
    ASSERT_TRUE(file);
    std::string timecode;
    for (const MediaStream& stream : file->streams())
        if (stream.mediaType == 'tmcd')
            timecode = stream.timecode;
    EXPECT_EQ(timecode, expected);
}

TEST_F(PartWriterTest, PauseClosesThePartAndResumeGoesOnInTheNextWithoutCountingThePause)
{
    manager_.setMoviePartDuration(0);   // one part per stretch of recording
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    waitForRecorded(1.0);
    manager_.setPause(true);
    ASSERT_TRUE(log_.waitFor([this] { return log_.paused == 1; }));
    EXPECT_TRUE(manager_.isPaused());
    const SInt64 atPause = manager_.recordedDuration();
    std::this_thread::sleep_for(50ms);   // the unpaced source goes on meanwhile
    EXPECT_EQ(manager_.recordedDuration(), atPause);
    manager_.setPause(false);
    // The recorded time runs on with the clock between pictures: the resumed part is waited for by its own pictures.
    ASSERT_TRUE(testsupport::runUntil([this] { return manager_.recordedMoviePartDuration() >= kCaptureTimeScale; }, 60));
    stopAndWait();

    const auto parts = completedParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].second, 2u);
    EXPECT_NEAR(videoTicks(parts[0].first) + videoTicks(parts[1].first), manager_.recordedDuration(), kFrameTicks);
}

// A stop asked the moment a resumed part opens, before it may hold a sample, still ends the recording.
TEST_F(PartWriterTest, AStopAskedAsAResumedPartOpensEndsTheRecording)
{
    manager_.setMoviePartDuration(0);
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    waitForRecorded(0.5);
    manager_.setPause(true);
    ASSERT_TRUE(log_.waitFor([this] { return log_.paused == 1; }));
    log_.onResumed = [this] { manager_.stopRecording(); };
    manager_.setPause(false);
    ASSERT_TRUE(log_.waitFor([this] { return log_.finished > 0; }));
    EXPECT_FALSE(manager_.isRecording());
}

// A stop asked before the first sample arrives ends the recording and says so, so that a window
// waiting for the end (to close, or to enable Record again) is not left waiting.
TEST_F(PartWriterTest, AStopAskedBeforeTheFirstSampleEndsTheRecordingAndSaysSo)
{
    manager_.startRecordingWithOrientation(0);
    ASSERT_EQ(manager_.recordingStatus(), kZBRecordingStartRequested);
    manager_.stopRecording();
    ASSERT_TRUE(log_.waitFor([this] { return log_.finished > 0; }));
    EXPECT_FALSE(manager_.isRecording());
    EXPECT_TRUE(completedParts().empty());
}

// Whatever the first part holds by then is kept; a part with no sample yet leaves no file.
TEST_F(PartWriterTest, AStopAskedWhileTheFirstPartStartsIsCarriedOut)
{
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (manager_.recordingStatus() == kZBRecordingStartRequested && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_LE(manager_.recordingStatus(), kZBRecordingRecording);
    stopAndWait();
    const auto parts = completedParts();
    ASSERT_LE(parts.size(), 1u);
    if (parts.empty())
        EXPECT_FALSE(fs::exists(folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(1)));
    else
        EXPECT_GT(videoTicks(parts[0].first), 0);
}

TEST_F(PartWriterTest, AnExistingFileInTheWayOfTheNextPartIsKeptAndTheCurrentPartGoesOn)
{
    fs::create_directories(folder_);
    const fs::path blocker = folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(2);
    std::ofstream(blocker) << "the analyst's own file";
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    waitForRecorded(2.5);
    stopAndWait();

    const auto parts = completedParts();
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts[0].first, (folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(1)).string());
    EXPECT_GE(videoTicks(parts[0].first), 2 * kCaptureTimeScale);   // it went on past the part length
    std::ifstream kept(blocker);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the analyst's own file");
    ASSERT_FALSE(log_.errors.empty());
    EXPECT_EQ(log_.errors[0].code, EEXIST);
}

TEST_F(PartWriterTest, AFullDiskEndsTheRecordingWithTheFinishedPartsIntact)
{
    session_.movieFileOutput().setFaults({60000});
    recordUntilItEndsWith(ENOSPC);
    const auto parts = completedParts();
    // The part being written when the disk filled, or the next part, which found no room to start.
    const std::string& description = log_.errors[0].description;
    size_t filled = 0;
    while (filled < parts.size() && description.find(parts[filled].first) == std::string::npos)
        ++filled;
    ASSERT_GE(filled, 1u);
    if (filled == parts.size())
        ASSERT_NE(description.find(ZBRecorderAssetWritersManager::defaultMoviePartName(static_cast<UInt32>(filled + 1))),
                  std::string::npos) << description;
    for (size_t i = 0; i < filled; ++i) {   // every part before it
        SCOPED_TRACE(parts[i].first);
        expectFullLength(videoTicks(parts[i].first));
    }
}

// The disk fills while a part after the second is written and the second still waits to close: that
// part ends there on its own, and the recording finishes only after every part, the last included,
// has been reported.
TEST_F(PartWriterTest, AFullDiskWhilePartsCloseFinishesAfterTheLastPart)
{
    CaptureMovieFileOutput& output = session_.movieFileOutput();
    const std::string first = (folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(1)).string();
    const std::string second = (folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(2)).string();
    // Holds the thread that closes parts in the first part's report, so that the second part cannot
    // close, until the source (not paced by the clock) has gone on past it; then fills the disk.
    const auto filling = std::make_shared<std::string>();   // the part being written when the disk filled
    log_.onPartCompleted = [this, &output, first, second, filling](UInt32 number) {
        const auto until = [](const std::function<bool()>& condition) {
            const auto deadline = std::chrono::steady_clock::now() + 60s;
            while (!condition() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(2ms);
        };
        if (number != 1)
            return;
        until([&] {
            *filling = output.outputFile();
            return !filling->empty() && *filling != first && *filling != second;
        });
        manager_.setMoviePartDuration(0);   // the part being written goes on until the disk is full
        output.setFaults({0});
        until([&] { return !output.isRecording(); });   // it has ended on the full disk
    };
    manager_.startRecordingWithOrientation(0);
    session_.startRunning();
    ASSERT_TRUE(log_.waitFor([this] { return log_.finished > 0; }));
    session_.stopRunning();
    output.waitForFinishes();

    const auto parts = completedParts();
    ASSERT_GE(parts.size(), 3u);
    EXPECT_EQ(log_.finished, 1);
    EXPECT_EQ(log_.partsAtFinish, parts.size());
    EXPECT_EQ(parts[1].first, second);
    expectFullLength(videoTicks(parts[0].first));
    ASSERT_FALSE(log_.errors.empty());
    EXPECT_EQ(log_.errors[0].code, ENOSPC);
    EXPECT_NE(std::find_if(parts.begin() + 2, parts.end(), [&](const auto& part) { return part.first == *filling; }), parts.end())
        << *filling;
    EXPECT_EQ(manager_.recordingStatus(), kZBRecordingFinished);
}

TEST_F(PartWriterTest, PartsThatEndOnTheirOwnRestartTenTimesAndTheEleventhEndsTheRecording)
{
    manager_.setMoviePartDuration(0);
    session_.movieFileOutput().setFaults({-1, 20000});
    recordUntilItEndsWith(EIO);
    const auto parts = completedParts();
    ASSERT_EQ(parts.size(), ZBRecorderAssetWritersManager::ZBRecorderFailedMaxCount + 1);
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(parts[i].first, (folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(i + 1)).string());
}

TEST_F(PartWriterTest, APartNameThatLeavesTheFolderIsReplacedByTheDefault)
{
    log_.partName = "../outside.mov";
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    waitForRecorded(0.5);
    stopAndWait();
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "outside.mov"));
    ASSERT_EQ(completedParts().size(), 1u);
    EXPECT_EQ(completedParts()[0].first, (folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(1)).string());
}

TEST_F(PartWriterTest, ARecordingWithNoFolderToRecordIntoEndsWithTheReasonAndWritesNothing)
{
    std::ofstream(temporary_.path() / "a file") << "not a folder";
    session_.startRunning();
    int ends = 0;
    for (const fs::path& folder : {fs::path(), temporary_.path() / "a file" / "parts"}) {
        SCOPED_TRACE(folder);
        log_.folder = folder;
        manager_.startRecordingWithOrientation(0);
        ++ends;
        ASSERT_TRUE(log_.waitFor([&] { return log_.finished == ends; }));
        EXPECT_EQ(manager_.recordingStatus(), kZBRecordingFinished);
        EXPECT_FALSE(log_.errors.empty());
        log_.errors.clear();
    }
    EXPECT_TRUE(completedParts().empty());
    EXPECT_FALSE(fs::exists(ZBRecorderAssetWritersManager::defaultMoviePartName(1)));
}

TEST_F(PartWriterTest, EachCompletedPartIsAnnouncedOnTheMainThreadWithItsURL)
{
    // The parts of this recording: a manager of an earlier test, at the same address, may still
    // have its last announcement on the main queue.
    std::vector<std::string> announced;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto token = centre->addObserver(kZBRecorderMoviePartDidCompleteNotification, &manager_, [&](const NSNotification& notification) {
        const auto url = static_cast<CFURLRef>(CFDictionaryGetValue(notification.userInfo(), kZBRecorderMoviePartURL));
        const std::string path = CFStringToUTF8(CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)).get());
        if (fs::path(path).parent_path() == folder_)
            announced.push_back(path);
    });
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    waitForRecorded(1.5);
    stopAndWait();
    const auto parts = completedParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(testsupport::runUntil([&] { return announced.size() == parts.size(); }));
    centre->removeObserver(token);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0], parts[0].first);
    EXPECT_EQ(announced[1], parts[1].first);
}

// A camera that loses three frames after its thirtieth.
class DroppingCameraTest : public PartWriterTest {
protected:
    CaptureSource source() const override
    {
        return {"lavfi", "testsrc2=size=160x120:rate=25,select='not(between(n\\,30\\,32))'[out0]", {}};
    }
};

TEST_F(DroppingCameraTest, MissingFramesAreCountedAndReportedWithThePartBeingWritten)
{
    manager_.setMoviePartDuration(0);
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    waitForRecorded(2.0);
    stopAndWait();
    EXPECT_EQ(manager_.droppedSamples(), 3u);
    ASSERT_EQ(log_.missingReports.size(), 1u);
    EXPECT_EQ(log_.missingReports[0].missing, 3u);
    EXPECT_EQ(log_.missingReports[0].total, 3u);
    EXPECT_EQ(log_.missingReports[0].path, (folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(1)).string());
}

// The recorded time follows the camera's clock: the lost frames' time counts, as the part holds it.
TEST_F(DroppingCameraTest, TheRecordedTimeHoldsTheTimeOfTheLostFrames)
{
    manager_.setMoviePartDuration(0);
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    waitForRecorded(2.0);
    stopAndWait();
    const auto parts = completedParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NEAR(manager_.recordedDuration(), videoTicks(parts[0].first), kFrameTicks);
}

// A camera with sound paced by the clock, whose encoder stops for a while once a second of the
// recording has been written: the pictures wait for it within the session's bound, beyond which
// they are dropped and reported as missing.
class SlowEncoderTest : public PartWriterTest {
protected:
    CaptureSource source() const override { return TestCameraSource(160, 120, kFramesPerSecond, true, true); }

    // The seconds of pictures and of sound in the recording's one part, and its pictures.
    struct Lengths {
        double pictureSeconds = 0;
        double soundSeconds = 0;
        SInt64 pictures = 0;
    };
    Lengths onlyPartLengths()
    {
        Lengths lengths;
        const auto parts = completedParts();
        EXPECT_EQ(parts.size(), 1u);
        const auto file = parts.size() == 1 ? MediaFile::open(parts[0].first) : nullptr;
        EXPECT_TRUE(file);
        for (const MediaStream& stream : file ? file->streams() : std::vector<MediaStream>{}) {
            const double seconds = static_cast<double>(stream.duration) * stream.timeBase.num / stream.timeBase.den;
            if (stream.mediaType == 'vide') {
                lengths.pictureSeconds = seconds;
                lengths.pictures = stream.sampleCount;
            } else if (stream.mediaType == 'soun') {
                lengths.soundSeconds = seconds;
            }
        }
        return lengths;
    }

    // The times of the pictures the camera gave while recording, up to the one the stop closes
    // the part on. A loaded machine makes the test camera's pictures late, and each is stamped when
    // it comes: the gaps this leaves are the camera's, not pictures lost on their way to the part.
    void keepPictureTimes(const CaptureSample& sample)
    {
        if (sample.mediaType != CaptureMediaType::Video || !manager_.isRecording()
            || manager_.recordingStatus() == kZBRecordingStopping)
            return;
        std::lock_guard lock(timesLock_);
        pictureTimes_.push_back({sample.presentationTime, sample.duration});
    }
    // The pictures given at a time of their own: the test camera stamps its pictures in whole
    // frames, and the part leaves out a picture at the time of the one before.
    SInt64 picturesGiven()
    {
        std::lock_guard lock(timesLock_);
        SInt64 given = 0;
        SInt64 latest = -1;
        for (const auto& [time, duration] : pictureTimes_)
            if (given == 0 || time > latest) {
                ++given;
                latest = time;
            }
        return given;
    }
    // The pictures that fit in the gaps between the camera's pictures (rounded half up).
    SInt64 picturesMissingFromTheCamera()
    {
        std::lock_guard lock(timesLock_);
        SInt64 missing = 0;
        for (size_t i = 1; i < pictureTimes_.size(); ++i) {
            const auto [time, duration] = pictureTimes_[i];
            const SInt64 gap = time - pictureTimes_[i - 1].first;
            if (duration > 0 && gap > duration)
                missing += (duration / 2 + gap - duration) / duration;
        }
        return missing;
    }
    // The longest time from one of the camera's pictures to the next.
    double longestPictureGap()
    {
        std::lock_guard lock(timesLock_);
        SInt64 longest = 0;
        for (size_t i = 1; i < pictureTimes_.size(); ++i)
            longest = std::max(longest, pictureTimes_[i].first - pictureTimes_[i - 1].first);
        return static_cast<double>(longest) / kCaptureTimeScale;
    }

    void recordWithAStall(std::chrono::milliseconds stall)
    {
        std::atomic<int> pictures = 0;
        manager_.setSampleObserver([&](const CaptureSample& sample) {
            keepPictureTimes(sample);
            if (sample.mediaType == CaptureMediaType::Video && manager_.isRecording() && ++pictures == kFramesPerSecond)
                std::this_thread::sleep_for(stall);
        });
        manager_.setMoviePartDuration(0);
        session_.startRunning();
        manager_.startRecordingWithOrientation(0);
        waitForRecorded(1.0 + std::chrono::duration<double>(stall).count() + 1.0);
        stopAndWait();
        manager_.setSampleObserver(nullptr);
    }

    std::mutex timesLock_;
    std::vector<std::pair<SInt64, SInt64>> pictureTimes_;   // presentation time and duration
};

TEST_F(SlowEncoderTest, PicturesWaitForAnEncoderThatFallsBehindAndNoneIsLost)
{
    recordWithAStall(1500ms);
    const CaptureQueueDepth depth = session_.queueDepth();
    EXPECT_GE(depth.deepestTicks, kCaptureTimeScale) << "the pictures of the stall waited";
    EXPECT_EQ(depth.droppedPictures, 0u);
    // The part holds every picture the camera gave but the one the stop closed it on, and only the
    // camera's own gaps are reported as missing.
    EXPECT_GE(onlyPartLengths().pictures, picturesGiven() - 1);
    const SInt64 missing = picturesMissingFromTheCamera();
    EXPECT_LE(manager_.droppedSamples(), missing);
    SInt64 reported = 0;
    for (const auto& report : log_.missingReports)
        reported += report.missing;
    EXPECT_LE(reported, missing);
}

TEST_F(SlowEncoderTest, PicturesBeyondTheBoundAreDroppedAndReportedAsMissing)
{
    recordWithAStall(6s);
    const CaptureQueueDepth depth = session_.queueDepth();
    EXPECT_GT(depth.droppedPictures, 0u);
    EXPECT_GE(manager_.droppedSamples(), depth.droppedPictures) << "each dropped picture leaves a gap in the part";
    EXPECT_FALSE(log_.missingReports.empty());
}

// A stop asked while the encoder is a second behind: the part still takes in what was captured
// before the stop, pictures and sound alike, and ends where the stop was asked.
TEST_F(SlowEncoderTest, AStopWhileTheEncoderIsBehindKeepsWhatWasCapturedBeforeIt)
{
    std::atomic<bool> stalling = false;
    std::atomic<int> pictures = 0;
    manager_.setSampleObserver([&](const CaptureSample& sample) {
        if (sample.mediaType == CaptureMediaType::Video && manager_.isRecording() && ++pictures == kFramesPerSecond) {
            stalling = true;
            std::this_thread::sleep_for(1500ms);
        }
    });
    manager_.setMoviePartDuration(0);
    session_.startRunning();
    const auto began = std::chrono::steady_clock::now();
    manager_.startRecordingWithOrientation(0);
    while (!stalling)
        std::this_thread::sleep_for(2ms);
    std::this_thread::sleep_for(1s);   // a second of samples waits behind the stalled encoder
    const double stoppedAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    stopAndWait();
    const Lengths part = onlyPartLengths();
    EXPECT_GT(part.pictureSeconds, stoppedAt - 0.3) << "the pictures up to the stop, asked " << stoppedAt << " s in";
    EXPECT_NEAR(part.soundSeconds, part.pictureSeconds, 0.1) << "as much sound as pictures";
}

// The whole program held up for a while, as a starved machine holds it: a child process stops it
// and lets it go on again. The recording keeps all its sound, and its pictures come at their rate
// again once it goes on.
TEST_F(SlowEncoderTest, ARecordingHeldUpKeepsItsSoundAndGoesOnWithItsPictures)
{
    constexpr double kHeldSeconds = 3;
    manager_.setSampleObserver([this](const CaptureSample& sample) { keepPictureTimes(sample); });
    manager_.setMoviePartDuration(0);
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    waitForRecorded(1.0);
    const pid_t self = ::getpid();
    if (const pid_t child = ::fork(); child == 0) {
        ::kill(self, SIGSTOP);
        const timespec held{static_cast<time_t>(kHeldSeconds), 0};
        ::nanosleep(&held, nullptr);
        ::kill(self, SIGCONT);
        ::_exit(0);
    } else {
        ASSERT_GT(child, 0);
        ::waitpid(child, nullptr, 0);
    }
    waitForRecorded(1.0 + kHeldSeconds + 2.0);
    stopAndWait();
    manager_.setSampleObserver(nullptr);
    const auto [pictureSeconds, soundSeconds, pictures] = onlyPartLengths();
    EXPECT_NEAR(soundSeconds, pictureSeconds, 0.1) << "all the sound, the time held up too";
    // A loaded machine lets the program go on later than the child asks: the time held up is the
    // longest wait for a picture, at least the time asked.
    const double held = longestPictureGap();
    EXPECT_GE(held, kHeldSeconds - 0.1);
    EXPECT_GE(pictures, static_cast<SInt64>((pictureSeconds - held - 0.5) * kFramesPerSecond))
        << "the pictures but those of the time held up (" << held << " s), in " << pictureSeconds << " s";
}

// A camera unplugged after two seconds.
class VanishingCameraTest : public PartWriterTest {
protected:
    CaptureSource source() const override
    {
        return {"lavfi", "testsrc2=size=160x120:rate=25:duration=2[out0]", {}};
    }
};

TEST_F(VanishingCameraTest, ACameraThatGoesAwayEndsTheRecordingWithItsPartsIntact)
{
    recordUntilItEndsWith(EIO);
    manager_.stopRecording();   // nothing left to stop
    const auto parts = completedParts();
    ASSERT_GE(parts.size(), 2u);
    SInt64 total = 0;
    for (const auto& part : parts)
        total += std::max<SInt64>(0, videoTicks(part.first));
    EXPECT_NEAR(total, 2 * kCaptureTimeScale, kFrameTicks);
}

// The camera goes away while the first part is still closing: the recording finishes only once the
// last part has closed, and every part is reported before that.
TEST_F(VanishingCameraTest, ACameraThatGoesAwayWhileAPartClosesFinishesAfterItsLastPart)
{
    log_.onPartCompleted = [this](UInt32 number) {
        if (number == 1)
            log_.waitFor([this] { return !log_.errors.empty(); });
    };
    recordUntilItEndsWith(EIO);
    const auto parts = completedParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].second, 2u);
    EXPECT_NEAR(videoTicks(parts[0].first) + videoTicks(parts[1].first), 2 * kCaptureTimeScale, kFrameTicks);
}

// A camera that stopped giving pictures before the recording, beside a microphone that goes on: the
// first part waits for a picture that never comes.
class StalledCameraTest : public PartWriterTest {
protected:
    CaptureSource source() const override { return {"lavfi", "testsrc2=size=160x120:rate=25:duration=0.2[out0]", {}}; }
};

TEST_F(StalledCameraTest, AFirstPartThatDoesNotStartWithinEightSecondsFailsTheStartAndStops)
{
    std::string error;
    ASSERT_TRUE(session_.addInput({"lavfi", "sine=frequency=1000:sample_rate=48000,arealtime[out0]", {}}, &error)) << error;
    session_.startRunning();
    std::this_thread::sleep_for(500ms);   // the pictures have ended
    manager_.startRecordingWithOrientation(0);
    const auto finished = [this] {
        std::lock_guard lock(log_.mutex());
        return log_.finished > 0;
    };
    ASSERT_FALSE(testsupport::runUntil(finished, ZBRecorderAssetWritersManager::kStartCheckSeconds - 1));
    EXPECT_EQ(manager_.recordingStatus(), kZBRecordingFirstPartRequested);
    ASSERT_TRUE(testsupport::runUntil(finished, 10));
    EXPECT_EQ(manager_.recordingStatus(), kZBRecordingFinished);
    ASSERT_EQ(log_.failures.size(), 1u);
    EXPECT_EQ(log_.failures[0], "Capture failed: Try adjusting compression settings or restarting");
    EXPECT_TRUE(completedParts().empty());
}

// The microphone ends too while the first part still waits for its first picture: the recording
// finishes at once and says why, and the part with nothing in it leaves no file.
TEST_F(StalledCameraTest, DevicesThatEndBeforeTheFirstPictureFinishTheRecording)
{
    std::string error;
    ASSERT_TRUE(session_.addInput({"lavfi", "sine=frequency=1000:sample_rate=48000:duration=2,arealtime[out0]", {}}, &error))
        << error;
    session_.startRunning();
    std::this_thread::sleep_for(500ms);   // the pictures have ended
    manager_.startRecordingWithOrientation(0);
    ASSERT_TRUE(log_.waitFor([this] { return log_.finished > 0; }));
    EXPECT_EQ(manager_.recordingStatus(), kZBRecordingFinished);
    ASSERT_EQ(log_.errors.size(), 1u);
    EXPECT_EQ(log_.errors[0].code, EIO);
    EXPECT_TRUE(completedParts().empty());
    EXPECT_FALSE(fs::exists(folder_ / ZBRecorderAssetWritersManager::defaultMoviePartName(1)));
}

// A camera and a microphone, both paced: a resumed part opens on whichever sample comes first, often
// a sound sample, and the pause is never counted as recorded time.
class CameraAndMicrophoneTest : public PartWriterTest {
protected:
    CaptureSource source() const override { return {"lavfi", "testsrc2=size=160x120:rate=25,realtime[out0]", {}}; }
};

TEST_F(CameraAndMicrophoneTest, APauseIsNotCountedWhicheverSampleTheRecordingResumesOn)
{
    std::string error;
    ASSERT_TRUE(session_.addInput({"lavfi", "sine=frequency=1000:sample_rate=48000,arealtime[out0]", {}}, &error)) << error;
    platform::FakeClock clock;   // still unless advanced: no time is carried on between pictures
    platform::setClock(&clock);
    struct ClockBack {
        ~ClockBack() { platform::setClock(nullptr); }
    } clockBack;
    std::atomic<int> resumed = 0;
    log_.onResumed = [&resumed] { ++resumed; };
    manager_.setMoviePartDuration(0);
    session_.startRunning();
    manager_.startRecordingWithOrientation(0);
    waitForRecorded(0.2);
    std::jthread timeBox([this](std::stop_token stop) {   // asks for the time all along, as the capture window does
        while (!stop.stop_requested()) {
            manager_.recordedDuration();
            std::this_thread::sleep_for(1ms);
        }
    });
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        manager_.setPause(true);
        ASSERT_TRUE(log_.waitFor([this, round] { return log_.paused == round; }));
        const SInt64 atPause = manager_.recordedDuration();
        clock.advance(5.0);
        manager_.setPause(false);
        ASSERT_TRUE(testsupport::runUntil([&resumed, round] { return resumed == round; }, 60));
        const SInt64 recorded = manager_.recordedDuration();
        EXPECT_LT(recorded, atPause + manager_.recordedMoviePartDuration() + kCaptureTimeScale / 2);
    }
    stopAndWait();
}

}  // namespace
