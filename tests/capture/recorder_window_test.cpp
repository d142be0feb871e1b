// The capture window: without a camera it says so and cannot record; with the lavfi test camera
// (given through the recorder manager's device list) its buttons record, pause, resume, start a
// new part and stop, announcing each state.
#include "capture/recorder_window_controller.h"

#include "platform/appkit/notification_center.h"
#include "platform/appkit/window.h"
#include "platform/cf/string.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;

std::string text(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string();
}

class RecorderWindowTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (KQRecorderWindowController* open = KQRecorderWindowController::current())
            open->window()->close();
        ZBRecorderManager::defaultManager().setDeviceProvider(nullptr);
        for (auto token : tokens_)
            NSNotificationCenter::defaultCenter()->removeObserver(token);
    }
    KQRecorderWindowController* open(std::vector<CaptureDeviceInfo> devices)
    {
        ZBRecorderManager::defaultManager().setDeviceProvider([devices] { return devices; });
        Open_Capture_Window();
        return KQRecorderWindowController::current();
    }
    void watch(CFStringRef name)
    {
        tokens_.push_back(NSNotificationCenter::defaultCenter()->addObserver(
            name, nullptr, [this, name](const NSNotification&) { heard_.push_back(text(name)); }));
    }

    std::vector<NSNotificationCenter::Token> tokens_;
    std::vector<std::string> heard_;
};

TEST_F(RecorderWindowTest, WithoutACameraTheWindowSaysSoAndCannotRecord)
{
    KQRecorderWindowController* window = open({});
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->window()->isVisible());
    EXPECT_NE(text(window->statusField()->stringValue()).find("No video device found"), std::string::npos);
    EXPECT_FALSE(window->recordButton()->isEnabled());
    EXPECT_FALSE(window->pauseButton()->isEnabled());
    window->toggleRecording(nullptr);
    EXPECT_FALSE(window->isRecording());
    Open_Capture_Window();
    EXPECT_EQ(KQRecorderWindowController::current(), window);   // one window at a time
}

TEST_F(RecorderWindowTest, TheButtonsRecordPauseResumeAndStopTheTestCamera)
{
    for (CFStringRef name : {kRecorderDidStartNotification, kRecorderDidPauseNotification, kRecorderDidResumeNotification,
                             kRecorderDidStopNotification})
        watch(name);
    KQRecorderWindowController* window = open({{TestCameraSource(160, 120, 25), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text(window->statusField()->stringValue()).rfind("Test camera", 0), 0u);
    ASSERT_TRUE(window->recordButton()->isEnabled());
    ZBRecorderManager::defaultManager().session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});

    window->toggleRecording(nullptr);
    EXPECT_TRUE(window->isRecording());
    ASSERT_TRUE(testsupport::runUntil([&] { return text(window->recordButton()->title()) == "Stop"; }, 60));
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    ASSERT_TRUE(testsupport::runUntil([&] { return manager.canPauseOrResumeRecording(); }, 60));
    window->togglePausing(nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return text(window->pauseButton()->title()) == "Resume"; }, 60));
    EXPECT_FALSE(window->updateButton()->isEnabled());
    window->togglePausing(nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return text(window->pauseButton()->title()) == "Pause"; }, 60));
    const SInt64 resumedAt = manager.recordedDuration();
    ASSERT_TRUE(testsupport::runUntil([&] { return manager.recordedDuration() > resumedAt; }, 60));
    window->updateMoviePart(nullptr);
    window->toggleRecording(nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return text(window->recordButton()->title()) == "Record"; }, 60));
    EXPECT_TRUE(window->recordButton()->isEnabled());
    EXPECT_FALSE(window->pauseButton()->isEnabled());

    const std::vector<std::string> expected{"RECORDER_didStart_notification", "RECORDER_didPause_notification",
                                            "RECORDER_didResume_notification", "RECORDER_didStop_notification"};
    EXPECT_EQ(heard_, expected);
    const fs::path parts = fs::path(ZBRecorderManager::defaultManager().outputURL()) / "MOVIE DATA folder";
    EXPECT_EQ(fs::path(ZBRecorderManager::defaultManager().outputURL()).extension(), ".TLcodes");
    EXPECT_TRUE(fs::exists(parts / "captured movie part 000001.mov"));
    EXPECT_TRUE(fs::exists(parts / "captured movie part 000002.mov"));
}

}  // namespace
