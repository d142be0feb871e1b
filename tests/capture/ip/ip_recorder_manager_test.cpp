// The IP recorder manager against a real feed on loopback: it connects, records segments that
// become numbered movie parts ffprobe reads, rides out a cut of the feed (the parts recorded stay
// whole and recording resumes in new parts), converts every segment after the stop and finishes.
// Also its refusals: a closed port, and addresses with credentials never logged.
#include "capture/ip/ip_recorder_manager.h"

#include "loopback_feed.h"
#include "platform/media/capture/ip_stream_recorder.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;
using testsupport::runUntil;

struct Events : KQIPRecorderManagerDelegate {
    bool connected = false, started = false, stopped = false, lost = false, restored = false, disconnected = false;
    std::vector<std::pair<std::string, UInt32>> parts;
    std::vector<std::string> lines;
    void connectedToFeed() override { connected = true; }
    void disconnectedFromFeed() override { disconnected = true; }
    void startedCapture() override { started = true; }
    void stoppedCapture() override { stopped = true; }
    void feedLost() override { lost = true; }
    void feedRestored() override { restored = true; }
    void updateTimelineWithMovieURL_count_startTimeIntervalSinceReferenceDate(const std::string& url, UInt32 count, double) override
    {
        parts.emplace_back(url, count);
    }
    void logLine(const std::string& line) override { lines.push_back(line); }
};

class IPRecorderManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("ipcapture-test-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        manager_.setCaptureDelegate(&events_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    // Starts the feed and connects to it with the 720p preset.
    bool connectTo(testsupport::LoopbackFeed& feed)
    {
        if (!feed.start())
            return false;
        manager_.setFeedURL(feed.url());
        manager_.setPreset("HD 720");
        manager_.connectToIPFeed();
        return runUntil([&] { return events_.connected; }, 30 * testsupport::kSlowdown);
    }
    // Waits for the capture to stop after its segments are converted, for as long as parts keep
    // coming: the bound runs from the last part converted, as a loaded machine converts slowly.
    bool stoppedWhileConverting(double boundPerPart)
    {
        for (std::size_t seen = events_.parts.size(); !events_.stopped; seen = events_.parts.size()) {
            if (!runUntil([&] { return events_.stopped || events_.parts.size() != seen; }, boundPerPart))
                return false;
        }
        return true;
    }

    fs::path folder_;
    Events events_;
    KQIPRecorderManager manager_;
};

TEST(IPRecorderNames, CredentialsAreTakenOutOfEveryAddressShown)
{
    const std::pair<const char*, const char*> cases[] = {
        {"rtsp://admin:s3cret@cam.local:554/live", "rtsp://cam.local:554/live"},
        {"rtsp://admin:p%40ss%2Fword@10.0.0.2/x?y=1", "rtsp://10.0.0.2/x?y=1"},
        {"rtsp://user@[::1]:554/", "rtsp://[::1]:554/"},
        {"http://127.0.0.1:8080/cam.ts", "http://127.0.0.1:8080/cam.ts"},
        {"rtsp://cam/path@with-at", "rtsp://cam/path@with-at"},
        {"not a url", "not a url"},
    };
    for (const auto& [url, shown] : cases)
        EXPECT_EQ(platform::media::redactedURL(url), shown) << url;
}

TEST(IPRecorderNames, LinuxErrnoValuesGiveTheCodesTheAlertsKnow)
{
    EXPECT_EQ(platform::media::IPRecorderErrorCode(-ECONNREFUSED), -61);
    EXPECT_EQ(platform::media::IPRecorderErrorCode(-ENETUNREACH), -51);
    EXPECT_EQ(platform::media::IPRecorderErrorCode(-ETIMEDOUT), platform::media::kIPErrorTimeout);
    EXPECT_EQ(platform::media::IPRecorderErrorCode(-22), -22);
}

TEST(IPRecorderNames, ConversionPresetsFollowTheInspectorPreset)
{
    EXPECT_EQ(KQIPCapturePreset::conversionPresetFor("HD 720"), "HD 720p25");
    EXPECT_EQ(KQIPCapturePreset::conversionPresetFor("HD 1080"), "HD 1080p25");
    EXPECT_EQ(KQIPCapturePreset::conversionPresetFor("Other"), "HD 720p25");
    EXPECT_EQ(KQIPCapturePreset::videoCompressionsForPreset("HD 720p25").width, 1280);
    for (const char* name : {"HD 1080p25", "HD 720p50", ""}) {
        EXPECT_EQ(KQIPCapturePreset::videoCompressionsForPreset(name).width, 1920) << name;
        EXPECT_EQ(KQIPCapturePreset::videoCompressionsForPreset(name).averageBitRate, 9600000) << name;
    }
}

TEST_F(IPRecorderManagerTest, AClosedPortIsRefusedWithThePortAlertAndNoPasswordInTheLog)
{
    testsupport::LoopbackFeed feed;   // its port, with nothing listening
    testsupport::scriptedPrompts().queueAnswer(0);
    manager_.setFeedURL("http://admin:s3cret@127.0.0.1:" + std::to_string(feed.port()) + "/cam.ts");
    manager_.connectToIPFeed();
    ASSERT_TRUE(runUntil([&] { return events_.disconnected; }, 30));
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    const platform::Alert& alert = testsupport::scriptedPrompts().shown().back().alert;
    EXPECT_EQ(alert.messageText, "Connection failed.");
    EXPECT_EQ(alert.informativeText, "Please verify that the IP address and Port number are correct.");
    EXPECT_FALSE(manager_.isRecording());
    for (const std::string& line : events_.lines)
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(IPRecorderManagerTest, RecordsThroughACutOfTheFeedAndConvertsEverySegment)
{
    testsupport::LoopbackFeed feed;
    ASSERT_TRUE(connectTo(feed));
    EXPECT_EQ(manager_.captureStatus(), kIPCaptureConnected);
    const std::string segments = manager_.segmentFolder();
    EXPECT_EQ(fs::status(segments).permissions() & fs::perms::all, fs::perms::owner_all);

    const fs::path package = folder_ / "Game0001.TLcodes";
    fs::create_directories(package);
    manager_.createNewPackageWithURL(package.string());
    ASSERT_TRUE(runUntil([&] { return manager_.isRecording(); }, 30));
    ASSERT_TRUE(runUntil([&] { return !events_.parts.empty(); }, 90 * testsupport::kSlowdown));

    feed.stop();
    ASSERT_TRUE(runUntil([&] { return events_.lost; }, 30 * testsupport::kSlowdown));
    EXPECT_TRUE(manager_.isRecording());
    runUntil([] { return false; }, 2);
    ASSERT_TRUE(feed.start());
    ASSERT_TRUE(runUntil([&] { return events_.restored; }, 10 * testsupport::kSlowdown));
    const std::size_t partsBeforeStop = events_.parts.size();
    runUntil([] { return false; }, 6);
    const double recorded = manager_.recordedDuration();
    EXPECT_LT(recorded, manager_.movieDuration() - 1) << "the time the feed was lost is not recorded";
    manager_.stopIPCapturing();
    ASSERT_TRUE(stoppedWhileConverting(60 * testsupport::kSlowdown));

    EXPECT_GT(events_.parts.size(), partsBeforeStop);
    std::set<UInt32> counts;
    double partsLength = 0;
    for (const auto& [url, count] : events_.parts) {
        counts.insert(count);
        char name[64];
        std::snprintf(name, sizeof name, "captured movie part %06u.mov", count);
        EXPECT_EQ(fs::path(url).filename(), name);
        double duration = 0;
        EXPECT_TRUE(testsupport::ffprobeReads(url, &duration)) << url;
        partsLength += duration;
        if (duration > 1)   // a stretch cut short by the loss may hold no sound
            EXPECT_NE(testsupport::ffprobeStreams(url).find("aac,LC,44100,2"), std::string::npos) << url;
    }
    EXPECT_EQ(counts.size(), events_.parts.size());
    EXPECT_NEAR(partsLength, recorded, 1.0) << "the parts hold what was recorded until the stop was asked for";
    EXPECT_EQ(*counts.begin(), 1u);
    EXPECT_EQ(*counts.rbegin(), counts.size());   // no number left out
    EXPECT_FALSE(fs::exists(segments));
    EXPECT_FALSE(manager_.isRecording());
}

TEST_F(IPRecorderManagerTest, ACaptureStoppedAtOnceStillFinishes)
{
    testsupport::LoopbackFeed feed;
    ASSERT_TRUE(connectTo(feed));
    const fs::path package = folder_ / "Quick.TLcodes";
    fs::create_directories(package);
    manager_.createNewPackageWithURL(package.string());
    manager_.stopIPCapturing();
    ASSERT_TRUE(runUntil([&] { return events_.stopped; }, 60 * testsupport::kSlowdown));
    for (const auto& [url, count] : events_.parts)
        EXPECT_TRUE(testsupport::ffprobeReads(url)) << url;
    EXPECT_EQ(manager_.captureStatus(), kIPCaptureNew);
}

}  // namespace
