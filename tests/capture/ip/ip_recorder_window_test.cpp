// The IP capture window: its feed checks and credentials, proposed package names, and a whole
// capture from a loopback feed: connect, record into a new package and its timeline, stop, complete
// and close; one window at a time; closing while capturing asks first.
#include "capture/ip/ip_session_manager.h"

#include "capture/capture_timeline.h"
#include "capture/recorder_entry.h"
#include "core/flags.h"
#include "loopback_feed.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/media/capture/capture_preview_view.h"
#include "platform/security/keychain.h"
#include "support/capture_share_information.h"
#include "support/environment.h"
#include "support/timeline_documents.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testsupport::runUntil;
using testsupport::shareValue;

CFRef<KQIPFeedDataModel*> feed(const std::string& name, const std::string& path, const std::string& user = "",
                               const std::string& password = "")
{
    auto made = CFRef<KQIPFeedDataModel*>::adopt(KQIPFeedDataModel::create());
    made->setFeedName(name);
    made->setFeedPath(path);
    made->setFeedUsername(user);
    made->setFeedPassword(password);
    return made;
}

TEST(IPWindowFeeds, AddressesAreCheckedAndCredentialsEncoded)
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("allowRTMPForIP"));
    struct Case {
        CFRef<KQIPFeedDataModel*> feed;
        std::string address;
        std::string refusal;
    } cases[] = {
        {feed("", "rtsp://cam/x"), "", "Feed address is empty"},
        {feed("Cam", ""), "", "Feed address is empty"},
        {feed("Cam", "cam.local/live"), "", "Feed address is invalid"},
        {feed("Cam", "rtsp:///nohost"), "", "Feed address is invalid"},
        {feed("Cam", "rtmp://cam/live"), "", "Feed is not rtsp"},
        {feed("Cam", "rtsp://cam/live"), "rtsp://cam/live", ""},
        {feed("Cam", "http://127.0.0.1:8080/cam.ts"), "http://127.0.0.1:8080/cam.ts", ""},
        {feed("Cam", "rtsp://cam/live", "admin", ""), "rtsp://cam/live", ""},
        {feed("Cam", "rtsp://cam:554/live", "ad min", "p@ss/w:rd#"), "rtsp://ad%20min:p%40ss%2Fw%3Ard%23@cam:554/live", ""},
        {feed("Cam", "rtsp://old:creds@cam/live", "admin", "pw"), "rtsp://admin:pw@cam/live", ""},
    };
    for (Case& test : cases) {
        std::pair<std::string, std::string> refusal;
        EXPECT_EQ(KQIPRecorderWindowController::feedAddress(test.feed.get(), &refusal), test.address) << test.feed->feedPath();
        EXPECT_EQ(refusal.first, test.refusal) << test.feed->feedPath();
    }
    std::pair<std::string, std::string> refusal;
    EXPECT_EQ(KQIPRecorderWindowController::feedAddress(nullptr, &refusal), "");
    EXPECT_EQ(refusal.first, "Feed address is empty");

    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("allowRTMPForIP"));
    EXPECT_EQ(KQIPRecorderWindowController::feedAddress(feed("Cam", "rtmp://cam/live").get(), &refusal), "rtmp://cam/live");
    EXPECT_EQ(KQIPRecorderWindowController::feedAddress(feed("Cam", "ftp://cam/live").get(), &refusal), "");
    EXPECT_EQ(refusal.first, "Feed has to be rtsp or rtmp");
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("allowRTMPForIP"));
}

TEST(IPWindowFeeds, ProposedPackagesSkipTakenNamesAndNeverReuseOne)
{
    const fs::path folder = fs::temp_directory_path() / ("ipnames-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Game0001.WQpkg");
    EXPECT_EQ(KQIPRecorderWindowController::uniqueFilename("Game", folder.string()), "Game0002.WQpkg");

    char date[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "movie %d %m %Y", &local);
    EXPECT_EQ(KQIPRecorderWindowController::uniqueFilename("", folder.string()), std::string(date) + ".WQpkg");
    fs::create_directories(folder / (std::string(date) + ".WQpkg"));
    EXPECT_EQ(KQIPRecorderWindowController::uniqueFilename("", folder.string()), std::string(date) + " (2).WQpkg");
    fs::remove_all(folder);
}

class IPWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::setKeychain(&keychain_);
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQIPRecorderFeedList"));
        folder_ = fs::temp_directory_path() / ("ipwindow-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        if (KQIPRecorderWindowController* open = KQIPSessionManager::sharedManager().currentIPRecordingWindowController()) {
            open->ipRecorderManager().stopIPCapturing();
            open->window()->close();
        }
        testsupport::closeTimelines();
        platform::setKeychain(nullptr);
        fs::remove_all(folder_);
    }
    // The inspector with one feed for the address, chosen.
    void chooseFeed(const std::string& address)
    {
        KQIPRecorderInspector* inspector = KQIPRecorderInspector::defaultManager();
        inspector->loadFromUserDefaults();
        inspector->addFeed();
        inspector->setFeedPath(address);
        inspector->setSelectedFeedDM(inspector->feedList().back().get());
    }
    KQIPRecorderWindowController* openWindow()
    {
        IP_CAPTURE__Open_Window_from_Menu();
        return KQIPSessionManager::sharedManager().currentIPRecordingWindowController();
    }
    void record(KQIPRecorderWindowController* window, const fs::path& package)
    {
        platform::SavePanelAnswer answer;
        answer.confirmed = true;
        answer.path = package.string();
        answer.directory = package.parent_path().string();
        testsupport::scriptedPrompts().queueSavePanelAnswer(answer);
        window->toggleRecording(window->recordButton());
    }

    // The window connected to the camera, ready to record; null when it does not get there.
    KQIPRecorderWindowController* openConnected()
    {
        if (!camera_.start())
            return nullptr;
        chooseFeed(camera_.url());
        KQIPRecorderWindowController* window = openWindow();
        return window && runUntil([&] { return window->recordButton()->isEnabled(); }, 30) ? window : nullptr;
    }

    platform::InMemoryKeychain keychain_;
    fs::path folder_;
    testsupport::LoopbackFeed camera_;
};

TEST_F(IPWindowTest, RecordsAFeedIntoAPackageAndItsTimelineThenClosesItself)
{
    KQIPRecorderWindowController* window = openConnected();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(runUntil([&] { return window->previewView()->hasPicture(); }, 30));

    testsupport::scriptedPrompts().queueAnswer(0);
    IP_CAPTURE__Open_Window_from_Menu();   // visible: brought forward, no second window
    KQIPSessionManager::sharedManager().startSession();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Capture window already open");

    const fs::path package = folder_ / "Match.WQpkg";
    record(window, package);
    ASSERT_TRUE(runUntil([&] { return window->ipRecorderManager().isRecording(); }, 30));
    EXPECT_TRUE(window->recording());
    EXPECT_TRUE(fs::exists(package / "movie_information.plist"));
    ASSERT_NE(window->timelineWindow(), nullptr);
    Time_Line__* timeline = Class_TiLi(window->timelineWindow()->windowRef_());
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(CAPTURE_HD__Timeline_is_capture_target(timeline));
    EXPECT_EQ(shareValue(package, CFSTR("capture_completed")), 0);
    if (timeline->movie_parts_in_timeline_count() == 0)
        EXPECT_FALSE(window->timelineWindow()->isVisible()) << "hidden until its first part";
    ASSERT_TRUE(runUntil([&] { return timeline->movie_parts_in_timeline_count() >= 1; }, 90 * testsupport::kSlowdown));
    EXPECT_TRUE(window->timelineWindow()->isVisible());
    EXPECT_GT(timeline->movie_duration(), 1.0);
    EXPECT_GE(shareValue(package, CFSTR("last_movie_part_added_to_timeline")), 1);
    EXPECT_FALSE(window->behindLive());
    EXPECT_NEAR(RECORDER__capture_time(), window->recordedDuration(), 0.5);   // coding takes its times from the recording
    EXPECT_GT(window->recordedDuration(), 1.0);
    const SInt32 row = timeline->Add_Row();
    ASSERT_GT(timeline->Add_Instance(row, 0.5, kCaptureOpenEndedTime, 0, 0), 0);

    window->toggleRecording(window->recordButton());
    ASSERT_TRUE(runUntil([] { return !KQIPSessionManager::sharedManager().hasSessionUp(); }, 120 * testsupport::kSlowdown));
    int parts = 0;
    for (const auto& entry : fs::directory_iterator(package / "MOVIE DATA folder")) {
        ++parts;
        EXPECT_TRUE(testsupport::ffprobeReads(entry.path().string())) << entry.path();
    }
    EXPECT_GE(parts, 2);
    EXPECT_EQ(timeline->movie_parts_in_timeline_count(), parts);
    EXPECT_EQ(shareValue(package, CFSTR("last_movie_part_added_to_timeline")), parts);
    EXPECT_EQ(shareValue(package, CFSTR("capture_completed")), 1);
    EXPECT_FALSE(CAPTURE_HD__Timeline_is_capture_target(timeline));
    EXPECT_TRUE(fs::is_regular_file(package / "Match.TLcodes"));
    EXPECT_TRUE(fs::is_regular_file(package / "Match.mov"));
    const instance_STRUCT* coded = timeline->Get_instance_struct_Handle(row, 1);
    ASSERT_NE(coded, nullptr);
    EXPECT_DOUBLE_EQ(coded->end_time, timeline->movie_duration());
    std::ifstream information(package / "movie_information.plist");
    const std::string text((std::istreambuf_iterator<char>(information)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("captureFrameSize"), std::string::npos);
    EXPECT_NE(text.find("<real>1280</real>"), std::string::npos);
}

TEST_F(IPWindowTest, ClosingWhileCapturingAsksAndCancelKeepsTheWindowAndStopsAQuit)
{
    KQIPRecorderWindowController* window = openConnected();
    ASSERT_NE(window, nullptr);
    record(window, folder_ / "Match.WQpkg");
    ASSERT_TRUE(runUntil([&] { return window->ipRecorderManager().isRecording(); }, 30));

    g_Done_so_QUIT = 1;
    testsupport::scriptedPrompts().queueAnswer(1);   // Cancel
    window->window()->performClose();
    EXPECT_EQ(g_Done_so_QUIT, 0);
    EXPECT_TRUE(window->window()->isVisible());
    EXPECT_TRUE(window->ipRecorderManager().isRecording());

    testsupport::scriptedPrompts().queueAnswer(0);   // OK: the capture stops, then the window closes
    window->window()->performClose();
    ASSERT_TRUE(runUntil([] { return !KQIPSessionManager::sharedManager().hasSessionUp(); }, 120 * testsupport::kSlowdown));
}

// The preview keeps no camera's picture once its connection is gone: not when it is closed, nor
// while another feed is tried, nor when that one fails; the next camera shows again.
TEST_F(IPWindowTest, APreviewWithoutAConnectionShowsNoPicture)
{
    KQIPRecorderWindowController* window = openConnected();
    ASSERT_NE(window, nullptr);
    CapturePreviewView* preview = window->previewView();
    ASSERT_TRUE(runUntil([&] { return preview->hasPicture(); }, 30));

    window->ipRecorderManager().disconnectFromIPFeed();
    EXPECT_FALSE(preview->hasPicture()) << "closed";
    EXPECT_EQ(preview->pictureFrame().size.width, 0);

    camera_.stop();   // the camera serves one client: started anew for the next connection
    ASSERT_TRUE(camera_.start());
    window->connectToIPFeed();
    ASSERT_TRUE(runUntil([&] { return preview->hasPicture(); }, 30)) << "the camera again";
    camera_.stop();
    testsupport::scriptedPrompts().queueAnswer(0);
    chooseFeed("http://127.0.0.1:9/none.ts");   // nothing listens there
    window->connectToIPFeed();
    EXPECT_FALSE(preview->hasPicture()) << "while another feed is tried";
    ASSERT_TRUE(runUntil([&] { return !testsupport::scriptedPrompts().shown().empty(); }, 60)) << "the failure is told";
    testsupport::runUntil([] { return false; }, 0.3);
    EXPECT_FALSE(preview->hasPicture()) << "after it failed";
}

TEST_F(IPWindowTest, AnInvalidFeedIsRefusedAndNothingConnects)
{
    chooseFeed("cam.local/live");
    testsupport::scriptedPrompts().queueAnswer(0);
    KQIPRecorderWindowController* window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Feed address is invalid");
    EXPECT_EQ(window->ipRecorderManager().captureStatus(), kIPCaptureNew);
    EXPECT_FALSE(window->recordButton()->isEnabled());
}

}  // namespace
