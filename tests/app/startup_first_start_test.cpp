// Start-up over an empty preferences folder: the panes are written with exactly their defaults,
// the older settings hold theirs, the agreement window shows once; a second start reads the panes back
// and shows nothing. Declining the agreement quits; its box is stored at once.
#include "app/about_window.h"
#include "app/agreement.h"
#include "app/agreement_window.h"
#include "ui/preferences/preference_panes.h"
#include "ui/preferences/preference_store.h"
#include "ui/preferences/preferences_folder.h"
#include "app/preferences/standard_preferences_file.h"
#include "app/start_window.h"
#include "app/startup.h"
#include "app/window_positions.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/security/keychain.h"
#include "platform/toolbox/fonts.h"
#include "support/environment.h"
#include "ui/translation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Prefs = Quillmatch_Preferences;

const CFStringRef kAgreementFile = CFSTR("End_user_Agreement_v2.plist");

class FirstStart : public testing::Test {
protected:
    void SetUp() override
    {
        platform::setKeychain(&keychain_);
        const std::string folder = platform::preferencesFolder();
        ASSERT_FALSE(folder.empty());
        for (const auto& entry : fs::directory_iterator(folder))
            fs::remove_all(entry.path());
        Prefs::discardShared();
        KQIntroWindow::setShowsAutomatically(false);
        KQAboutWindowController::setShowOnStartupPreference(false);
    }
    void TearDown() override
    {
        Prefs::discardShared();
        platform::setKeychain(nullptr);
    }

    // Runs start-up as a new run would, then the work it queued.
    static void startAgain()
    {
        Prefs::discardShared();
        startup_application();
        bool queuedWorkDone = false;
        dispatch_async_main([&] { queuedWorkDone = true; });
        ASSERT_TRUE(testsupport::runUntil([&] { return queuedWorkDone; }));
    }

    // Runs the run loop until the work held for the first painted window has run: start-up writes
    // the pane files then, and a first window is painted in whichever test starts first.
    static void runWorkAfterFirstPaint()
    {
        ASSERT_TRUE(testsupport::runUntil([] { return first_paint_released(); }));
        bool queuedWorkDone = false;
        dispatch_async_main([&] { queuedWorkDone = true; });
        ASSERT_TRUE(testsupport::runUntil([&] { return queuedWorkDone; }));
    }

    static long agreementSetting()
    {
        long value = -1;
        APPLICATION_PREFERENCES___PLIST__Get_Value_for_Name_and_Key(kAgreementFile, EULA_Accept_Agreement_Key(), value);
        return value;
    }

    static void expectPaneFilesHoldDefaults()
    {
        bool damaged = false;
        for (const char* name : kPreferencePaneNames) {
            const CFRef<CFStringRef> pane = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
            const std::string path = platform::preferencesFolder() + "/" + name + "_preferences.plist";
            const CFRef<CFMutableDictionaryRef> stored =
                CFRef<CFMutableDictionaryRef>::adopt(platform::readSettingsFile(path, &damaged));
            const CFRef<CFMutableDictionaryRef> defaults =
                CFRef<CFMutableDictionaryRef>::adopt(PREFERENCES__Create_pane_defaults(pane.get()));
            ASSERT_TRUE(stored) << name;
            EXPECT_TRUE(CFEqual(stored.get(), defaults.get())) << name;
        }
        EXPECT_FALSE(damaged);
    }

    testsupport::ScopedFakeClock clock_;
    platform::InMemoryKeychain keychain_;
};

// The open agreement window's controller, after the queued work has run.
CL__End_User_Agreement_Controller_Y_* agreementShown()
{
    testsupport::runUntil([] { return CL__End_User_Agreement_Controller_Y_::currentManager() != nullptr; });
    return CL__End_User_Agreement_Controller_Y_::currentManager();
}

TEST_F(FirstStart, WritesDefaultsShowsTheAgreementOnceAndReadsBackNextTime)
{
    startAgain();
    CL__End_User_Agreement_Controller_Y_* agreement = agreementShown();
    ASSERT_NE(agreement, nullptr);
    EXPECT_FALSE(agreement->window()->showsMainMenu()) << "answered by its buttons, before any command";
    EXPECT_EQ(agreement->window()->barsAboveContentHeight(), 0);
    EXPECT_FALSE(CL__End_User_Agreement_Controller_Y_::agreementAccepted());
    EXPECT_EQ(agreement->dontShowAgainCheckBox()->state(), NSControlStateValueOff);
    EXPECT_TRUE(agreement->dontShowAgainCheckBox()->performClick());
    EXPECT_TRUE(agreement->acceptButton()->performClick());

    runWorkAfterFirstPaint();
    expectPaneFilesHoldDefaults();
    EXPECT_EQ(agreementSetting(), 1);
    EXPECT_TRUE(CL__End_User_Agreement_Controller_Y_::agreementAccepted());
    // English names a font that is not installed here: the system font's family stands in for it.
    const auto systemFamily = CFRef<CFStringRef>::adopt(CopyFontFamilyDisplayName(kFontIDSystem));
    EXPECT_EQ(FONT__g_PREFERENCE_Font_Type, FMGetFontFamilyFromName(systemFamily.get()));
    EXPECT_EQ(g_PREFERENCE_options_default_VIDEO_FORMAT, 0x50414C20);
    EXPECT_DOUBLE_EQ(g_PREFERENCE_champion_data_import_lead_time, 10.0);
    EXPECT_FALSE(Prefs::bool_forPane_withKey(CFSTR("General"), CFSTR("auto_load_files")));
    EXPECT_EQ(Saved_Window_Position___Get_First_Free_Position(), 1);
    EXPECT_EQ(Read_Standard_Preferences_File(), 1);

    Prefs::setLong_forPane_withKey_withLong(CFSTR("Communication"), CFSTR("server_port"), 9100);
    Prefs::sharedQuillmatch_Preferences()->save_preferences_dictionaries();
    startAgain();

    EXPECT_EQ(CL__End_User_Agreement_Controller_Y_::currentManager(), nullptr);
    EXPECT_EQ(Prefs::long_forPane_withKey(CFSTR("Communication"), CFSTR("server_port")), 9100);
}

TEST_F(FirstStart, AgreementAnswers)
{
    struct Case {
        bool tick;
        bool accept;
        long stored;
        bool quits;
    };
    // Declining last: it ends the next run of the run loop.
    for (Case c : {Case{false, true, 0, false}, {true, true, 1, false}, {true, false, 0, true}}) {
        int terminations = 0;
        const auto token = NSNotificationCenter::defaultCenter()->addObserver(
            NSApplicationWillTerminateNotification, nullptr, [&](const NSNotification&) { ++terminations; });
        End_User_Agreement_Dialog__v2_1005(1);
        CL__End_User_Agreement_Controller_Y_* agreement = agreementShown();
        ASSERT_NE(agreement, nullptr);
        NSButton* box = agreement->dontShowAgainCheckBox();
        if (box->state() == NSControlStateValueOn)
            box->performClick();
        EXPECT_NE(agreementSetting(), 1);
        if (c.tick) {
            box->performClick();
            EXPECT_EQ(agreementSetting(), 1) << "the box stores its value at once";
        }
        (c.accept ? agreement->acceptButton() : agreement->doNotAcceptButton())->performClick();
        NSNotificationCenter::defaultCenter()->removeObserver(token);
        EXPECT_TRUE(CL__End_User_Agreement_Controller_Y_::agreementAccepted());
        EXPECT_EQ(agreementSetting(), c.stored) << c.tick << c.accept;
        EXPECT_EQ(terminations, c.quits ? 1 : 0) << c.tick << c.accept;
    }
    testsupport::runUntilStopped(1);   // takes the pending quit
}

TEST_F(FirstStart, TheMenuShowsTheAcceptedAgreementAgainWithItsBoxTicked)
{
    APPLICATION_PREFERENCES___PLIST__Set_value_for_Name_and_Key(kAgreementFile, EULA_Accept_Agreement_Key(), 1);
    End_User_Agreement_Dialog__v2_1005(0);
    bool queuedWorkDone = false;
    dispatch_async_main([&] { queuedWorkDone = true; });
    ASSERT_TRUE(testsupport::runUntil([&] { return queuedWorkDone; }));
    EXPECT_EQ(CL__End_User_Agreement_Controller_Y_::currentManager(), nullptr);

    End_User_Agreement_Dialog__v2_1005(1);
    CL__End_User_Agreement_Controller_Y_* agreement = agreementShown();
    ASSERT_NE(agreement, nullptr);
    EXPECT_EQ(agreement->dontShowAgainCheckBox()->state(), NSControlStateValueOn);
    EXPECT_NE(CFStringToUTF8(agreement->textView()->string()).find("Quillmatch"), std::string::npos);
    agreement->acceptButton()->performClick();
    EXPECT_EQ(agreementSetting(), 1);
}

}  // namespace
