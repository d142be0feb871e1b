// The recorder manager: device lists and selection, formats, recording the lavfi test camera into
// numbered parts, and timed recordings whose stop ends only their own recording.
#include "capture/recorder_manager.h"

#include "capture/export_settings.h"
#include "core/files_test_folder.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"
#include "platform/media/still_frame.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;

CaptureDeviceInfo device(std::string format, std::string path, bool video, bool audio)
{
    return {{std::move(format), std::move(path), {}}, path, video, audio};
}

CaptureDeviceInfo testCamera()
{
    return {TestCameraSource(160, 120, 25), "Test camera", true, true};
}

class Owner : public ZBRecorderManagerDelegate {
public:
    std::string recorderManager_moviePartsFolder_index(ZBRecorderManager*, const std::string& output, UInt32) override
    {
        return (fs::path(output) / "MOVIE DATA folder").string();
    }
    void recorderManager_didFailWithError(ZBRecorderManager*, const CaptureError& error) override
    {
        std::lock_guard lock(mutex);
        errors.push_back(error.description);
    }
    void recorderManagerRecordingBegan(ZBRecorderManager*) override { ++began; }
    void recorderManagerRecordingFinished(ZBRecorderManager*) override { ++finished; }
    void recorderManager_finishedMoviePart_index_startTimeIntervalSinceReferenceDate_moviePartNumber(
        ZBRecorderManager*, const std::string& path, UInt32, double, UInt32) override
    {
        std::lock_guard lock(mutex);
        parts.push_back(path);
    }
    void recorderManager_deviceConfigurationDidChange(ZBRecorderManager*, const CaptureDeviceInfo*) override { ++configured; }

    size_t partCount()
    {
        std::lock_guard lock(mutex);
        return parts.size();
    }

    std::mutex mutex;
    std::vector<std::string> errors;
    std::vector<std::string> parts;
    std::atomic<int> began = 0;
    std::atomic<int> finished = 0;
    std::atomic<int> configured = 0;
};

class RecorderManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        manager_.setDelegate(&owner_);
        manager_.movieParts = true;
        manager_.setMoviePartDuration(1.0);
    }
    void TearDown() override
    {
        manager_.stopSession();
        testsupport::runUntil([] { return false; }, 0.05);   // let the queued configuration news pass
    }
    void setUpTestCamera()
    {
        manager_.setDeviceProvider([] { return std::vector{testCamera()}; });
        ASSERT_TRUE(manager_.setupSession((temporary_.path() / "game.WQpkg").string(), nullptr, nullptr));
        manager_.session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
        manager_.startRunning();
    }

    files_test::TemporaryFolder temporary_;
    Owner owner_;
    ZBRecorderManager manager_;
};

TEST_F(RecorderManagerTest, WithoutDevicesTheSessionIsMadeEmptyAndTheOutputIsACodesPackageInDocuments)
{
    manager_.setDeviceProvider([] { return std::vector<CaptureDeviceInfo>{}; });
    EXPECT_TRUE(manager_.setupSession({}, nullptr, nullptr));
    EXPECT_TRUE(manager_.hasSession());
    EXPECT_EQ(manager_.selectedVideoDevice(), nullptr);
    EXPECT_FALSE(manager_.selectedVideoDeviceProvidesAudio());
    EXPECT_EQ(manager_.cameraCount(), 0u);
    manager_.startRunning();
    EXPECT_FALSE(manager_.isRunning());
    const fs::path output = manager_.outputURL();
    EXPECT_EQ(output.extension(), ".TLcodes");
    EXPECT_EQ(output.filename().string().rfind("output_", 0), 0u);
    EXPECT_EQ(manager_.recordedDuration(), 0);
}

TEST_F(RecorderManagerTest, ASecondRecordingWithinTheSameSecondGetsItsOwnOutput)
{
    const fs::path first = ZBRecorderManager::uniqueOutputURLWithExtension("TLcodes");
    fs::create_directories(first);
    const fs::path second = ZBRecorderManager::uniqueOutputURLWithExtension("TLcodes");
    EXPECT_NE(second, first);
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(second.extension(), ".TLcodes");
    fs::remove_all(first);
}

TEST_F(RecorderManagerTest, CamerasComeBeforeDevicesWithSoundAndSuchADeviceTakesThePlaceOfTheMicrophone)
{
    const auto card = device("lavfi", "testsrc2=size=160x120:rate=25[out0];sine[out1]", true, true);
    const auto camera = device("lavfi", "testsrc2=size=160x120:rate=25", true, false);
    const auto microphone = device("lavfi", "sine=frequency=1000:sample_rate=48000", false, true);
    manager_.setDeviceProvider([=] { return std::vector{card, microphone, camera}; });
    manager_.setupSession((temporary_.path() / "a.WQpkg").string(), nullptr, &microphone);
    ASSERT_EQ(manager_.videoDevices().size(), 2u);
    EXPECT_EQ(manager_.videoDevices()[0].source.device, camera.source.device);
    EXPECT_EQ(manager_.videoDevices()[1].source.device, card.source.device);
    EXPECT_EQ(manager_.cameraCount(), 1u);
    EXPECT_EQ(manager_.micCount(), 1u);
    ASSERT_NE(manager_.selectedVideoDevice(), nullptr);
    EXPECT_EQ(manager_.selectedVideoDevice()->source.device, camera.source.device);
    ASSERT_NE(manager_.selectedAudioDevice(), nullptr);

    manager_.setSelectedVideoDevice(&manager_.videoDevices()[1]);
    EXPECT_TRUE(manager_.selectedVideoDeviceProvidesAudio());
    EXPECT_EQ(manager_.selectedAudioDevice(), nullptr);
    manager_.setSelectedAudioDevice(&microphone);
    EXPECT_EQ(manager_.selectedAudioDevice(), nullptr);

    // A device that went away is deselected when the lists are read again.
    manager_.setDeviceProvider([=] { return std::vector{microphone, camera}; });
    manager_.refreshDevices();
    EXPECT_EQ(manager_.selectedVideoDevice(), nullptr);
    EXPECT_TRUE(testsupport::runUntil([this] { return owner_.configured >= 4; }));
}

TEST(RecorderManagerLifetime, AManagerDestroyedRightAfterAConfigurationChangeTellsNoOneOfIt)
{
    files_test::TemporaryFolder temporary;
    Owner owner;
    auto manager = std::make_unique<ZBRecorderManager>();
    manager->setDelegate(&owner);
    manager->setDeviceProvider([] { return std::vector<CaptureDeviceInfo>{}; });
    manager->setupSession((temporary.path() / "c.WQpkg").string(), nullptr, nullptr);
    manager->setSelectedVideoDevice(nullptr);
    manager.reset();
    testsupport::runUntil([] { return false; }, 0.05);
    EXPECT_EQ(owner.configured, 0);
}

TEST_F(RecorderManagerTest, ADeviceThatCannotOpenIsReportedAndLeftUnselected)
{
    const auto broken = device("lavfi", "no_such_filter", true, false);
    manager_.setDeviceProvider([=] { return std::vector{broken}; });
    manager_.setupSession((temporary_.path() / "b.WQpkg").string(), nullptr, nullptr);
    EXPECT_EQ(manager_.selectedVideoDevice(), nullptr);
    ASSERT_EQ(owner_.errors.size(), 1u);
    EXPECT_NE(owner_.errors[0].find(broken.name), std::string::npos);
}

TEST_F(RecorderManagerTest, TheNextVideoFrameIsJudgedBlackOnceForEachRequest)
{
    struct Case {
        const char* graph;
        bool black;
    };
    for (const Case& test : {Case{"color=black:size=160x120:rate=25", true}, Case{"testsrc2=size=160x120:rate=25", false}}) {
        const auto camera = device("lavfi", test.graph, true, false);
        manager_.setDeviceProvider([=] { return std::vector{camera}; });
        ASSERT_TRUE(manager_.setupSession((temporary_.path() / "black.WQpkg").string(), nullptr, nullptr));
        manager_.startRunning();
        std::atomic<int> answers = 0;
        std::atomic<bool> black = !test.black;
        manager_.isFrameBlack([&](bool answer) { black = answer; ++answers; });
        ASSERT_TRUE(testsupport::runUntil([&] { return answers > 0; }, 30)) << test.graph;
        testsupport::runUntil([] { return false; }, 0.2);
        EXPECT_EQ(answers, 1) << test.graph;   // one answer, however many frames follow
        EXPECT_EQ(black, test.black) << test.graph;
        manager_.stopSession();
    }
}

TEST(RecorderManagerFormats, AChosenFormatAndRateOpenOnlyVideo4Linux2DevicesWithThem)
{
    const CaptureDeviceFormat format{"MJPG", "Motion-JPEG", 1280, 720, {{30, 1}, {15, 1}}};
    const CaptureSource camera{"video4linux2", "/dev/video0", {{"video_size", "640x480"}}};
    const CaptureSource opened = sourceWithFormat(camera, format, CaptureFrameRate{15, 1});
    const std::vector<std::pair<std::string, std::string>> expected{
        {"video_size", "1280x720"}, {"framerate", "15/1"}, {"input_format", "mjpeg"}};
    EXPECT_EQ(opened.options, expected);
    EXPECT_EQ(sourceWithFormat(camera, std::nullopt, std::nullopt).options, camera.options);
    const CaptureSource test = TestCameraSource(160, 120, 25);
    EXPECT_EQ(sourceWithFormat(test, format, CaptureFrameRate{15, 1}).options, test.options);
}

TEST_F(RecorderManagerTest, AFrameRateIsTakenOnlyWhenTheChosenFormatOffersIt)
{
    setUpTestCamera();
    manager_.setFrameRateRange({25, 1});
    EXPECT_FALSE(manager_.frameRateRange());   // no format chosen
    const auto formats = manager_.videoDeviceFormats();
    ASSERT_FALSE(formats.empty());
    CaptureDeviceFormat format = formats.front();
    format.frameRates = {{25, 1}};
    manager_.setVideoDeviceFormat(format);
    manager_.setFrameRateRange({30, 1});
    EXPECT_FALSE(manager_.frameRateRange());
    manager_.setFrameRateRange({50, 2});
    ASSERT_TRUE(manager_.frameRateRange());
    EXPECT_TRUE(manager_.isRunning());   // the new session runs as the old one did
}

CFRef<CFDictionaryRef> videoSettingsWithCodec(CFStringRef codec)
{
    const void* keys[] = {AVVideoCodecKey};
    const void* values[] = {codec};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// Field modes apply to an interlaced feed recorded with a compression that keeps fields (none
// named, or H.264); otherwise the pictures are deinterlaced and other modes are refused.
TEST_F(RecorderManagerTest, TheFieldModeAppliesOnlyToAnInterlacedFeedWithACompressionThatKeepsFields)
{
    setUpTestCamera();
    EXPECT_EQ(manager_.interlace(), 3);   // no format chosen
    const auto formats = manager_.videoDeviceFormats();
    ASSERT_FALSE(formats.empty());
    CaptureDeviceFormat format = formats.front();
    format.fieldCount = 1;
    manager_.setVideoDeviceFormat(format);
    manager_.setInterlace(1);
    EXPECT_FALSE(manager_.isInterlacedVideoFeed());
    EXPECT_EQ(manager_.interlace(), 3);

    format.fieldCount = 2;
    manager_.setVideoDeviceFormat(format);
    EXPECT_TRUE(manager_.isInterlacedVideoFeed());
    EXPECT_EQ(manager_.interlace(), 0);   // both fields at first
    for (SInt32 mode : {1, 4, -1})
        manager_.setInterlace(mode);
    EXPECT_EQ(manager_.interlace(), 1);

    manager_.setVideoExportSettings(videoSettingsWithCodec(CFSTR("apcn")).get(), 0);
    EXPECT_FALSE(manager_.compressionSupportsInterlace());
    manager_.setInterlace(2);
    EXPECT_EQ(manager_.interlace(), 3);
    manager_.setVideoExportSettings(videoSettingsWithCodec(AVVideoCodecH264).get(), 0);
    EXPECT_TRUE(manager_.compressionSupportsInterlace());
    EXPECT_EQ(manager_.interlace(), 1);
}

// A camera whose even lines are white and odd lines black, recorded with one field: the top field
// gives a white picture, the bottom one a black picture.
TEST_F(RecorderManagerTest, OneFieldOfAnInterlacedFeedFillsThePicture)
{
    const CaptureDeviceInfo striped{{"lavfi", "color=c=black:size=64x48:rate=25,format=gray,geq=lum=if(mod(Y\\,2)\\,0\\,255)[out0]", {}},
                                    "Striped camera", true, false};
    struct Case {
        SInt32 fieldMode;
        bool white;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        const fs::path package = temporary_.path() / ("field" + std::to_string(c.fieldMode) + ".WQpkg");
        manager_.setDeviceProvider([striped] { return std::vector{striped}; });
        ASSERT_TRUE(manager_.setupSession(package.string(), nullptr, nullptr));
        CaptureDeviceFormat format = manager_.videoDeviceFormats().at(0);
        format.fieldCount = 2;
        manager_.setVideoDeviceFormat(format);
        manager_.setInterlace(c.fieldMode);
        manager_.startRunning();
        const size_t before = owner_.partCount();
        manager_.startRecording();
        ASSERT_TRUE(testsupport::runUntil([&] { return owner_.partCount() > before; }, 60 * testsupport::kSlowdown));
        manager_.stopRecording();
        ASSERT_TRUE(testsupport::runUntil([&] { return !manager_.isRecording(); }, 60 * testsupport::kSlowdown));
        manager_.stopSession();

        const std::string part = [&] {
            std::lock_guard lock(owner_.mutex);
            return owner_.parts.at(before);
        }();
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
            nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(part)).get(), kCFURLPOSIXPathStyle, false));
        QTMovie* movie = QTMovie::movieWithURL(url.get());
        ASSERT_NE(movie, nullptr) << part;
        const StillFrame picture = MoviePictureAtTime(movie->quickTimeMovie(), GetMovieTimeScale(movie->quickTimeMovie()) / 5, 64, 48);
        ASSERT_TRUE(picture.valid());
        for (SInt32 row : {20, 21}) {
            const UInt32 red = (picture.pixel(32, row) >> 16) & 0xFF;
            if (c.white)
                EXPECT_GT(red, 200u) << "field mode " << c.fieldMode << " row " << row;
            else
                EXPECT_LT(red, 55u) << "field mode " << c.fieldMode << " row " << row;
        }
    }
}

TEST_F(RecorderManagerTest, RecordsTheTestCameraIntoNumberedPartsAndKeepsItsDevicesWhileRecording)
{
    setUpTestCamera();
    manager_.startRecording();
    ASSERT_TRUE(testsupport::runUntil([this] { return owner_.partCount() >= 2; }, 60));
    EXPECT_TRUE(manager_.isRecording());
    manager_.setSelectedVideoDevice(nullptr);
    EXPECT_NE(manager_.selectedVideoDevice(), nullptr);
    EXPECT_EQ(owner_.errors.size(), 1u);
    manager_.stopRecording();
    ASSERT_TRUE(testsupport::runUntil([this] { return owner_.finished > 0; }, 60));
    EXPECT_EQ(owner_.began, 1);
    EXPECT_GT(manager_.audioSampleRate(), 0);
    manager_.stopSession();
    EXPECT_EQ(manager_.audioSampleRate(), 0) << "the rate of a device that is no longer open";
    std::lock_guard lock(owner_.mutex);
    EXPECT_EQ(fs::path(owner_.parts[0]).filename(), "captured movie part 000001.mov");
    for (const auto& part : owner_.parts)
        EXPECT_GT(fs::file_size(part), 0u) << part;
}

TEST_F(RecorderManagerTest, ATimedRecordingStopsByItselfAndItsStopSparesALaterRecording)
{
    setUpTestCamera();
    manager_.startRecordingWithDelay(0, 1);
    EXPECT_FALSE(manager_.startRecordingTime());
    ASSERT_TRUE(manager_.endRecordingTime());
    ASSERT_TRUE(testsupport::runUntil([this] { return owner_.finished > 0; }, 60));
    EXPECT_FALSE(manager_.endRecordingTime());

    // A second timed recording, stopped by hand: its planned stop spares the next recording.
    manager_.setOutputURL((temporary_.path() / "second.WQpkg").string());
    manager_.startRecordingWithDelay(0, 2);
    ASSERT_TRUE(testsupport::runUntil([this] { return owner_.began > 1; }, 60));
    manager_.cancelRecordingDelay();
    manager_.stopRecording();
    ASSERT_TRUE(testsupport::runUntil([this] { return owner_.finished > 1; }, 60));
    manager_.setOutputURL((temporary_.path() / "later.WQpkg").string());
    manager_.startRecording();
    testsupport::runUntil([] { return false; }, 2.5);
    EXPECT_TRUE(manager_.isRecording());
    manager_.stopRecording();
    ASSERT_TRUE(testsupport::runUntil([this] { return owner_.finished > 2; }, 60));
}

TEST_F(RecorderManagerTest, APlannedStartCanBeWithdrawn)
{
    setUpTestCamera();
    manager_.startRecordingWithDelay(1, 1);
    ASSERT_TRUE(manager_.startRecordingTime());
    EXPECT_DOUBLE_EQ(*manager_.endRecordingTime() - *manager_.startRecordingTime(), 1.0);
    manager_.cancelRecordingDelay();
    EXPECT_FALSE(manager_.startRecordingTime());
    EXPECT_FALSE(manager_.endRecordingTime());
    testsupport::runUntil([] { return false; }, 1.5);
    EXPECT_FALSE(manager_.isRecording());
    EXPECT_EQ(owner_.began, 0);
}

}  // namespace
