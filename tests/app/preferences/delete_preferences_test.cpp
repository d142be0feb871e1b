// "Delete all preferences...": what is deleted and what stays, the question, and the refusal while
// a document window is open. Each test works in a configuration folder of its own and puts the
// user defaults back afterwards.
#include "app/preferences/delete_preferences.h"
#include "app/quitting.h"
#include "app/start_window.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"
#include "ui/command_targets.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DeletePreferencesTest : public testing::Test {
protected:
    DeletePreferencesTest()
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldConfig_ = old ? old : "";
        config_ = fs::path(oldConfig_) / ("delete-test-" + std::to_string(++serial_));
        fs::create_directories(config_);
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        folder_ = platform::preferencesFolder();
    }
    ~DeletePreferencesTest() override
    {
        NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
        defaults->removePersistentDomain();
        const CFIndex count = CFDictionaryGetCount(saved_.get());
        std::vector<const void*> keys(count), values(count);
        CFDictionaryGetKeysAndValues(saved_.get(), keys.data(), values.data());
        for (CFIndex i = 0; i < count; ++i)
            defaults->setObject_forKey(values[i], static_cast<CFStringRef>(keys[i]));
        KQIntroWindow::setShowsAutomatically(false);   // as every other test runs
        setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        std::error_code error;
        fs::remove_all(config_, error);
    }

    static void touch(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    // A few files of the program and others, as a used installation would have them.
    void populate()
    {
        touch(folder_ / "Standard Preferences");
        touch(folder_ / "General.plist");
        touch(folder_ / "Saved layouts" / "Layout 1");
        fs::create_directories(folder_ / "Empty folder");
        touch(config_ / "COM.OSTRELL.CAPTURE.settings");
        touch(config_ / "com.ostrell.capture");    // without the final full stop
        touch(config_ / "com.ostrell.Ravelstone.cache" / "inside");
        touch(config_ / "other-program.conf");
    }

    const CFRef<CFDictionaryRef> saved_ = NSUserDefaults::standardUserDefaults()->dictionaryRepresentation();
    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
    std::string oldConfig_;
    fs::path config_;
    fs::path folder_;
    static inline int serial_ = 0;
};

TEST_F(DeletePreferencesTest, EverythingOfTheProgramGoesExceptFoldersThatStillHoldItems)
{
    populate();
    NSUserDefaults::standardUserDefaults()->setObject_forKey(CFSTR("x"), CFSTR("KQMatrixLoadFolderPath"));
    Delete_all_preference_files();

    EXPECT_FALSE(fs::exists(folder_ / "Standard Preferences"));
    EXPECT_FALSE(fs::exists(folder_ / "General.plist"));
    EXPECT_FALSE(fs::exists(folder_ / "Empty folder"));
    EXPECT_TRUE(fs::exists(folder_ / "Saved layouts" / "Layout 1"));
    EXPECT_TRUE(fs::exists(folder_));
    EXPECT_FALSE(fs::exists(config_ / "COM.OSTRELL.CAPTURE.settings"));
    EXPECT_TRUE(fs::exists(config_ / "com.ostrell.capture"));
    EXPECT_FALSE(fs::exists(config_ / "com.ostrell.Ravelstone.cache"));
    EXPECT_TRUE(fs::exists(config_ / "other-program.conf"));
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("KQMatrixLoadFolderPath")), nullptr);
}

TEST_F(DeletePreferencesTest, ShortTextsAndPathsOutsideTheFolderDeleteNothing)
{
    populate();
    touch(config_ / "com.ostrell");
    KQDeletePreferenceFileContaining(CFSTR("com.ostre"));   // 9 characters
    KQDeletePreferenceFile(CFSTR("../other-program.conf"));
    KQDeletePreferenceFile(CFSTR("Quillmatch"));            // a folder, not a file
    EXPECT_TRUE(fs::exists(config_ / "com.ostrell"));
    EXPECT_TRUE(fs::exists(config_ / "other-program.conf"));
    EXPECT_TRUE(fs::exists(folder_ / "General.plist"));
}

TEST_F(DeletePreferencesTest, TheCommandAsksFirstAndStopsWhileADocumentStaysOpen)
{
    populate();
    prompts_.queueAnswer(1);   // No (buttons count from 0)
    EXPECT_EQ(DoMenu_Delete_all_preferences(), 0);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown()[0].alert.messageText, "Do you wish to delete all preferences?");
    EXPECT_TRUE(fs::exists(folder_ / "General.plist"));

    // The quit that follows would lose an open timeline: the windows are closed as a quit closes
    // them, and one the analyst keeps stops the command.
    auto* window = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, nullptr, TIMELINE_WINDOW);
    window->orderFront();
    EXPECT_EQ(WINDOW__Count_Open_Visible_Windows(), 1);
    KQTerminationSteps& steps = KQTermination_Steps();
    const KQTerminationSteps before = steps;
    int closings = 0;
    steps.reviewUnsavedDocuments = [] { return true; };
    steps.closeDocumentWindows = [&] { ++closings, g_Done_so_QUIT = 0; };   // the analyst cancels
    prompts_.reset();
    prompts_.queueAnswer(0);   // Yes
    EXPECT_EQ(DoMenu_Delete_all_preferences(), 0);
    steps = before;
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(g_Done_so_QUIT, 0);
    ASSERT_EQ(prompts_.shown().size(), 2u);
    EXPECT_EQ(prompts_.shown()[1].alert.messageText, "Please close all windows.");
    EXPECT_TRUE(fs::exists(folder_ / "General.plist"));
    DisposeWindow(window->windowRef_());
    EXPECT_EQ(WINDOW__Count_Open_Visible_Windows(), 0);
}

}  // namespace
