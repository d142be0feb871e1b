// The disk speed test measured on a folder of its own: it completes with a six-decimal mean, leaves
// no file behind and writes nothing through a link planted under the old fixed name; a volume that
// takes no file ends the test at once. The root volume's file goes into the home folder. Closing
// the window lets it, its views and its controller go, a running test keeping only the controller.
#include "diagnostics/developer/disk_speed_window.h"

#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace fs = std::filesystem;

namespace {

std::string contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DiskSpeedTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::path(testing::TempDir()) / ("disk-speed-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        controller_ = new diskSpeedWindowController;
        controller_->setBlockBytesAndMeasuringSeconds(1 << 20, 0.0);
    }
    void TearDown() override
    {
        // The work handed to the main queue before this point has run once the marker has.
        bool drained = false;
        dispatch_async_main([&] { drained = true; });
        testsupport::runUntil([&] { return drained; });
        controller_->release();
        fs::remove_all(folder_);
    }

    // Tests the volume at the path; false when the test did not end.
    bool testVolume(const fs::path& volume)
    {
        controller_->setC_volumes({volume.string()});
        controller_->setC_volumeSelection(0);
        controller_->test(nullptr);
        return testsupport::runUntil([&] { return !controller_->c_isPerformingTest(); }, 30.0 * testsupport::kSlowdown);
    }

    fs::path folder_;
    diskSpeedWindowController* controller_ = nullptr;
};

}  // namespace

TEST_F(DiskSpeedTest, CompletesWithoutLeavingAFileOrFollowingALink)
{
    const fs::path victim = folder_ / "victim";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, folder_ / "test_disk_speed_file");

    ASSERT_TRUE(testVolume(folder_));
    EXPECT_EQ(controller_->c_statusMessage(), "Test successfully completed");
    EXPECT_TRUE(std::regex_match(controller_->c_writeSpeed(), std::regex("[0-9]+\\.[0-9]{6}"))) << controller_->c_writeSpeed();
    EXPECT_GT(std::stod(controller_->c_writeSpeed()), 0.0);
    EXPECT_GT(controller_->c_progress(), 0.0);

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"test_disk_speed_file", "victim"}));
    EXPECT_TRUE(contentOf(victim) == "precious") << "the file behind the link was written";

    controller_->selectVolume(nullptr);
    EXPECT_EQ(controller_->c_writeSpeed(), "0");
    EXPECT_EQ(controller_->c_statusMessage(), "None");
    EXPECT_EQ(controller_->c_progress(), 0.0);
}

TEST_F(DiskSpeedTest, AVolumeThatTakesNoFileEndsTheTestAtOnce)
{
    std::ofstream(folder_ / "plain file") << "x";
    for (const fs::path& volume : {folder_ / "missing", folder_ / "plain file"}) {
        ASSERT_TRUE(testVolume(volume)) << volume;
        EXPECT_EQ(controller_->c_statusMessage(), "Could not write test file") << volume;
        EXPECT_EQ(controller_->c_writeSpeed(), "0") << volume;
    }
}

TEST_F(DiskSpeedTest, TheRootVolumeIsTestedInTheHomeFolder)
{
    controller_->setC_volumes({"/", folder_.string()});
    controller_->setC_volumeSelection(0);
    EXPECT_EQ(controller_->pathToTestFile(), std::getenv("HOME"));
    controller_->setC_volumeSelection(1);
    EXPECT_EQ(controller_->pathToTestFile(), folder_.string());
    for (const std::string& volume : controller_->getVolumes())
        EXPECT_FALSE(volume.empty());
    const std::vector<std::string> offered = controller_->c_volumes();
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), "/");
    for (const std::string& path : offered)
        EXPECT_TRUE(path == "/" || path.starts_with("/media/") || path.starts_with("/run/media/") || path.starts_with("/mnt/"))
            << path;
}

TEST_F(DiskSpeedTest, ClosingTheWindowLetsItsViewsAndControllerGo)
{
    for (const bool testing : {false, true}) {
        diskSpeedWindowController* controller = diskSpeedWindowController::startDiskSpeedTester();
        controller->retain();
        auto window = CFRef<NSWindow*>::retain(controller->window());
        auto content = CFRef<NSView*>::retain(NSWindow_contentView(window.get()));
        ASSERT_TRUE(window.get()->isVisible()) << testing;
        EXPECT_EQ(NSWindowController::controllerOfWindow(window.get()), controller);
        if (testing) {
            controller->setBlockBytesAndMeasuringSeconds(1 << 20, 0.2);
            controller->setC_volumes({folder_.string()});
            controller->test(nullptr);
        }
        {
            NSAutoreleasePool pool;
            window.get()->performClose();
        }
        EXPECT_FALSE(NSWindow::isLive(window.get())) << testing;
        EXPECT_EQ(NSWindowController::controllerOfWindow(window.get()), nullptr) << testing;
        EXPECT_EQ(CFGetRetainCount(window.get()), 1) << testing << ": the controller kept its closed window";
        window = {};
        EXPECT_EQ(CFGetRetainCount(content.get()), 1) << testing << ": the closed window's views stayed";
        if (!testing)
            EXPECT_EQ(controller->retainCount(), 1) << "the closed window kept its controller";
        if (testing) {
            ASSERT_TRUE(testsupport::runUntil([&] { return !controller->c_isPerformingTest(); }, 30.0 * testsupport::kSlowdown));
            EXPECT_EQ(controller->c_statusMessage(), "Test successfully completed");
        }
        bool drained = false;
        dispatch_async_main([&] { drained = true; });
        ASSERT_TRUE(testsupport::runUntil([&] { return drained; }));
        EXPECT_EQ(controller->retainCount(), 1) << testing << ": a test or refresh kept the controller";
        controller->release();
    }
}
