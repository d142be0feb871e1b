// Termination: the refusal checks, the order of the quit work, a cancelled save question refusing
// the quit, and the clean-up of temporary files in the home folder.
#include "app/application_delegate.h"
#include "app/quitting.h"
#include "app/window_positions.h"
#include "model/capture/legacy_capture_state.h"
#include "core/window_types.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/panel.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"
#include "ui/preferences/preference_store.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool exists(CFStringRef name)
{
    return APPLICATION_PREFERENCES___Does_File_Exist__DEP(name) != 0;
}

class Termination : public ::testing::Test {
protected:
    void SetUp() override
    {
        delegate_ = KQApplicationDelegate::create();
        KQInstall_Termination_Handler();
        Quillmatch_Preferences::sharedQuillmatch_Preferences();
        Saved_Window_Position___Initialise();
        for (CFStringRef name : {CFSTR("Standard preferences 9"), CFSTR("Window states"), CFSTR("General_preferences.plist")})
            APPLICATION_PREFERENCES___Delete_File(name);
        KQTerminationSteps& steps = KQTermination_Steps();
        registered_ = steps;
        steps.reviewUnsavedDocuments = [this] { return note("review"), reviewAnswer_; };
        steps.stopAllMovies = [this] { note("movies stopped"); };
        steps.closeDocumentWindows = [this] {
            note(exists(CFSTR("Window states")) ? "documents closed after window states" : "documents closed");
            if (cancelSaveQuestion_)
                g_Done_so_QUIT = 0;
        };
        steps.emptyTemporaryFolders = [this] {
            note(exists(CFSTR("Standard preferences 9")) ? "temporary folders after preferences file" : "temporary folders");
        };
        steps.shutDownRemoteCommunication = [this] {
            note(exists(CFSTR("General_preferences.plist")) ? "remote after store" : "remote");
        };
        steps.closeKeypadConnection = [this] { note("keypad"); };
        terminations_ = NSNotificationCenter::defaultCenter()->addObserver(
            NSApplicationWillTerminateNotification, nullptr, [this](const NSNotification&) { note("terminate"); });
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter()->removeObserver(terminations_);
        KQTermination_Steps() = registered_;
        NSApplication::sharedApplication()->setShouldTerminateHandler(nullptr);
        g_CAPTURING = 0;
        g_Done_so_QUIT = 0;   // a completed quit leaves it set: the tests after this one are not quitting
        for (NSWindow* window : windows_) {
            if (NSWindow::isLive(window))
                window->close();
        }
        Saved_Window_Position___FinishUp();
    }
    void note(const char* what) { done_.push_back(what); }
    // A requested termination leaves the application's run loop to end at once; take that turn.
    static void finishTermination() { NSApplication::sharedApplication()->run(); }

    KQApplicationDelegate* delegate_ = nullptr;
    KQTerminationSteps registered_;   // the program's own steps, back after each test
    std::vector<std::string> done_;
    std::vector<NSWindow*> windows_;
    bool reviewAnswer_ = true;
    bool cancelSaveQuestion_ = false;
    NSNotificationCenter::Token terminations_ = 0;
};

TEST_F(Termination, QuitWorkRunsInOrder)
{
    delegate_->terminate(nullptr);
    finishTermination();
    EXPECT_EQ(done_, (std::vector<std::string>{"review", "movies stopped", "documents closed after window states",
                                               "temporary folders after preferences file", "remote after store",
                                               "keypad", "terminate"}));
    EXPECT_EQ(g_Done_so_QUIT, 1);
    EXPECT_EQ(Saved_Window_Position___Get_First_Free_Position(), 0);   // the table is gone
}

TEST_F(Termination, CancelledSaveQuestionRefusesAndWritesNoPreferences)
{
    cancelSaveQuestion_ = true;
    delegate_->terminate(nullptr);
    EXPECT_EQ(done_, (std::vector<std::string>{"review", "movies stopped", "documents closed after window states"}));
    EXPECT_EQ(g_Done_so_QUIT, 0);
    EXPECT_FALSE(exists(CFSTR("Standard preferences 9")));
    EXPECT_NE(Saved_Window_Position___Get_First_Free_Position(), 0);

    done_.clear();
    cancelSaveQuestion_ = false;
    reviewAnswer_ = false;   // a cancelled document review refuses before any work
    delegate_->terminate(nullptr);
    EXPECT_EQ(done_, (std::vector<std::string>{"review"}));
}

TEST_F(Termination, Refusals)
{
    auto* window = new NSWindow(200, 100);
    windows_.push_back(window);
    WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, nullptr, TIMELINE_WINDOW);
    window->orderFront();
    auto* other = new NSWindow(200, 100);
    windows_.push_back(other);
    other->makeKeyAndOrderFront();
    auto* sheet = new NSWindow(50, 50);
    windows_.push_back(sheet);
    window->beginSheet(sheet);
    other->makeKeyAndOrderFront();
    delegate_->terminate(nullptr);
    EXPECT_TRUE(done_.empty());
    EXPECT_EQ(NSWindow::keyWindow(), window);
    window->endSheet(sheet);

    g_CAPTURING = 1;
    delegate_->terminate(nullptr);
    EXPECT_TRUE(done_.empty());
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_NE(testsupport::scriptedPrompts().shown()[0].alert.messageText.find("Capturing"), std::string::npos);
    EXPECT_EQ(g_Done_so_QUIT, 0);
}

TEST_F(Termination, PanelsAreClosed)
{
    auto* panel = new NSPanel(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskTitled);
    panel->orderFront();
    auto* window = new NSWindow(100, 100);
    windows_.push_back(window);
    window->orderFront();
    EXPECT_EQ(NSApp_terminate_Close_All_NSPanels(), 1);
    EXPECT_FALSE(NSWindow::isLive(panel));
    EXPECT_TRUE(NSWindow::isLive(window));
}

TEST_F(Termination, SecondRequestDuringAQuitIsRefused)
{
    int attempts = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        KQApplicationWillAttemptToQuitNotification, nullptr, [&](const NSNotification&) { ++attempts; });
    KQTermination_Steps().selectCaptureWindow = [this] { delegate_->terminate(nullptr); };
    delegate_->terminate(nullptr);
    finishTermination();
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(std::count(done_.begin(), done_.end(), "terminate"), 1);
}

TEST_F(Termination, TemporaryItemsOfTheHomeFolderAreRemoved)
{
    const fs::path home = std::getenv("HOME");
    const std::vector<std::string> removed = {"._temp_IP_1", "DL_trash", ".HW_profile.txt", ".temp_IP_"};
    const std::vector<std::string> kept = {"x_temp_IP_", "temp_IP_", "Documents.txt"};
    for (const auto& name : removed)
        std::ofstream(home / name) << "x";
    for (const auto& name : kept)
        std::ofstream(home / name) << "x";
    EXPECT_EQ(Scan_Documents_Folder_for_temporary_files(), 0);
    for (const auto& name : removed)
        EXPECT_FALSE(fs::exists(home / name)) << name;
    for (const auto& name : kept) {
        EXPECT_TRUE(fs::exists(home / name)) << name;
        fs::remove(home / name);
    }
}

TEST_F(Termination, WindowsCloseAtQuitUnlessKeptByMarkerOrDefault)
{
    const fs::path marker = fs::path(std::getenv("HOME")) / "Desktop" / "FLAGS";
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_TRUE(KQCloseWindowsWhenQuittingApplication());
    defaults->setBool_forKey(true, CFSTR("NSQuitAlwaysKeepsWindows"));
    EXPECT_FALSE(KQCloseWindowsWhenQuittingApplication());
    defaults->removeObjectForKey(CFSTR("NSQuitAlwaysKeepsWindows"));
    fs::create_directories(marker);
    std::ofstream(marker / "<DONT_CLOSE_WINDOWS_WHEN_QUITTING_APPLICATION>") << "";
    EXPECT_FALSE(KQCloseWindowsWhenQuittingApplication());
    fs::remove_all(marker);
}

}  // namespace
