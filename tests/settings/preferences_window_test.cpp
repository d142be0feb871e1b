// The preferences window and its panes over a private preferences folder: every pane control edits
// its store key with the key's own type, Cancel and the close box put edits back, Default resets
// the shown pane, OK saves, and the folder pop-up offers the capture package.
#include "settings/communication_pane.h"
#include "settings/flag_preferences.h"
#include "settings/folder_popups.h"
#include "settings/preference_panes.h"
#include "settings/preferences_window.h"
#include "core/developer_mode.h"
#include "core/window_types.h"
#include "ui/windows/front_windows.h"
#include "core/text/translation.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/security/keychain.h"
#include "ui/preferences/preference_panes.h"
#include "ui/preferences/preference_store.h"

#include "support/environment.h"
#include "ui/windows/best_screen.h"
#include "platform/appkit/views/container_views.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using testsupport::cfText;

namespace {

namespace fs = std::filesystem;
using Prefs = Quillmatch_Preferences;

std::string text(CFStringRef value)
{
    return CFStringToUTF8(value);
}

CFTypeRef stored(const char* pane, const char* key)
{
    return Prefs::sharedQuillmatch_Preferences()->objectForPane_withKey(cfText(pane).get(), cfText(key).get());
}

bool storedBool(const char* pane, const char* key)
{
    return Prefs::bool_forPane_withKey(cfText(pane).get(), cfText(key).get());
}

class PreferencesWindow : public testing::Test {
protected:
    void SetUp() override
    {
        platform::setKeychain(&keychain_);
        folder_ = platform::preferencesFolder();
        ASSERT_FALSE(folder_.empty());
        for (const auto& entry : fs::directory_iterator(folder_))
            fs::remove_all(entry.path());
        NSUserDefaults::standardUserDefaults()->removePersistentDomain();
        Prefs::discardShared();
    }
    void TearDown() override
    {
        preferences_WX::discardShared();
        Prefs::discardShared();
        NSUserDefaults::standardUserDefaults()->removePersistentDomain();
        platform::setKeychain(nullptr);
    }

    // The shown window on the pane of the untranslated title.
    preferences_WX* openOn(const char* title)
    {
        preferences_WX* window = preferences_WX::sharedManager();
        window->view_controller_with_name(cfText(title).get());
        EXPECT_TRUE(window->window()->isVisible());
        return window;
    }

    KQPreferencePane* paneOf(preferences_WX* window)
    {
        return window->m_list()[static_cast<std::size_t>(window->selectedRow())].view.get();
    }

    // The user's click on the switch of the key.
    static void click(KQPreferencePane* pane, const char* key)
    {
        auto* button = dynamic_cast<NSButton*>(pane->controlForKey(key));
        ASSERT_NE(button, nullptr) << key;
        button->setAction(button->action() ? button->action() : CFSTR("noAction:"));
        button->performClick();
    }

    platform::InMemoryKeychain keychain_;
    fs::path folder_;
};

TEST_F(PreferencesWindow, EveryPaneKeyHasOneControlAndItsDefault)
{
    struct PaneCase {
        std::function<KQPreferencePane*()> make;
        const char* storePane;
        std::size_t keysWithoutControl;   // edited by controls the pane makes itself
    };
    const PaneCase panes[] = {
        {[] { return new pref_capture_WX(); }, "Capture", 2},
        {[] { return new pref_timeline_WX(); }, "Timeline", 1},   // "test12345" has no meaning to edit
        {[] { return new pref_spreadsheet_WX(); }, "Spreadsheet", 0},
        {[] { return new pref_edit_list_WX(); }, "Edit_list", 0},
        {[] { return new pref_web_WX(); }, "Web", 0},
        {[] { return new pref_general(); }, "General", 0},
        {[] { return new pref_Overlay_text_controller(); }, "Overlay text", 0},
        {[] { return new pref_communication_WX(); }, "Communication", 3},   // name, port and password rows
        {[] { return new pref_matrix_WX(); }, "Matrix", 0},
    };
    for (const PaneCase& paneCase : panes) {
        const auto pane = CFRef<KQPreferencePane*>::adopt(paneCase.make());
        ASSERT_NE(pane->view(), nullptr);
        const auto defaults = CFRef<CFMutableDictionaryRef>::adopt(PREFERENCES__Create_pane_defaults(pane->storePane()));
        std::size_t withoutControl = 0;
        std::size_t editable = 0;
        const CFIndex count = CFDictionaryGetCount(defaults.get());
        std::vector<const void*> keys(static_cast<std::size_t>(count));
        std::vector<const void*> values(static_cast<std::size_t>(count));
        CFDictionaryGetKeysAndValues(defaults.get(), keys.data(), values.data());
        for (CFIndex index = 0; index < count; ++index) {
            const CFTypeID type = CFGetTypeID(values[static_cast<std::size_t>(index)]);
            if (type != CFBooleanGetTypeID() && type != CFNumberGetTypeID() && type != CFStringGetTypeID())
                continue;
            ++editable;
            const std::string key = text(static_cast<CFStringRef>(keys[static_cast<std::size_t>(index)]));
            if (!pane->controlForKey(key.c_str()))
                ++withoutControl;
        }
        EXPECT_EQ(text(pane->storePane()), paneCase.storePane);
        EXPECT_GT(editable, 0u) << paneCase.storePane;
        EXPECT_EQ(withoutControl, paneCase.keysWithoutControl) << paneCase.storePane;
    }

    const auto capture = CFRef<CFMutableDictionaryRef>::adopt(pref_capture_WX::default_values());
    EXPECT_EQ(CFDictionaryGetCount(capture.get()), 19);
    const auto timeline = CFRef<CFMutableDictionaryRef>::adopt(pref_timeline_WX::default_values());
    EXPECT_EQ(CFDictionaryGetCount(timeline.get()), 9);
    const auto sheet = CFRef<CFMutableDictionaryRef>::adopt(pref_spreadsheet_WX::default_values());
    EXPECT_EQ(CFDictionaryGetCount(sheet.get()), 3);
    const auto editList = CFRef<CFMutableDictionaryRef>::adopt(pref_edit_list_WX::default_values());
    EXPECT_EQ(CFDictionaryGetCount(editList.get()), 12);
    const auto web = CFRef<CFMutableDictionaryRef>::adopt(pref_web_WX::default_values());
    EXPECT_EQ(CFDictionaryGetCount(web.get()), 2);
    const auto matrix = CFRef<CFMutableDictionaryRef>::adopt(pref_matrix_WX::default_values());
    EXPECT_EQ(CFDictionaryGetCount(matrix.get()), 6);
    EXPECT_EQ(CFDictionaryGetValue(matrix.get(), CFSTR("columns_sort_group")), kCFBooleanTrue);
}

TEST_F(PreferencesWindow, ControlsWriteTheStoreWithTheKeysOwnTypes)
{
    preferences_WX* window = openOn("Spreadsheet");
    KQPreferencePane* sheet = paneOf(window);
    propagateValue_forBinding(sheet->controlForKey("number_of_spreadsheet_backups"), CFSTR("7"), NSValueBinding);
    const CFTypeRef backups = stored("Spreadsheet", "number_of_spreadsheet_backups");
    ASSERT_EQ(CFGetTypeID(backups), CFNumberGetTypeID());
    EXPECT_FALSE(CFNumberIsFloatType(static_cast<CFNumberRef>(backups)));
    EXPECT_EQ(Prefs::int_forPane_withKey(CFSTR("Spreadsheet"), CFSTR("number_of_spreadsheet_backups")), 7);

    click(sheet, "auto_save_spreadsheet");
    EXPECT_EQ(stored("Spreadsheet", "auto_save_spreadsheet"), kCFBooleanFalse);

    ASSERT_TRUE(window->selectRow(static_cast<NSInteger>(window->index_with_name(CFSTR("Capture")))));
    KQPreferencePane* capture = paneOf(window);
    propagateValue_forBinding(capture->controlForKey("audio_delay"), CFSTR("0.25"), NSValueBinding);
    EXPECT_DOUBLE_EQ(Prefs::double_forPane_withKey(CFSTR("Capture"), CFSTR("audio_delay")), 0.25);
    auto* captureType = dynamic_cast<NSPopUpButton*>(capture->controlForKey("Capture_type"));
    ASSERT_NE(captureType, nullptr);
    EXPECT_EQ(captureType->indexOfSelectedItem(), 0);
    propagateValue_forBinding(captureType, CFRef<CFNumberRef>::adopt([] {
                                               const SInt64 older = 1;
                                               return CFNumberCreate(nullptr, kCFNumberSInt64Type, &older);
                                           }()).get(),
                              NSValueBinding);
    EXPECT_EQ(Prefs::int_forPane_withKey(CFSTR("Capture"), CFSTR("Capture_type")), 1);
}

TEST_F(PreferencesWindow, CancelAndTheCloseBoxPutEditsBackAndOkSaves)
{
    enum class Ending { cancel, closeBox, ok };
    for (const Ending ending : {Ending::cancel, Ending::closeBox, Ending::ok}) {
        preferences_WX* window = openOn("Timelines");
        KQPreferencePane* timeline = paneOf(window);
        ASSERT_FALSE(storedBool("Timeline", "sort_new_timeline_rows_during_coding"));
        click(timeline, "sort_new_timeline_rows_during_coding");
        ASSERT_TRUE(storedBool("Timeline", "sort_new_timeline_rows_during_coding"));
        auto* button = dynamic_cast<NSButton*>(timeline->controlForKey("sort_new_timeline_rows_during_coding"));
        switch (ending) {
        case Ending::cancel:
            window->my_cancel(nullptr);
            break;
        case Ending::closeBox:
            window->window()->performClose();
            break;
        case Ending::ok:
            window->my_ok(nullptr);
            break;
        }
        EXPECT_FALSE(window->window()->isVisible());
        const bool kept = ending == Ending::ok;
        EXPECT_EQ(storedBool("Timeline", "sort_new_timeline_rows_during_coding"), kept);
        EXPECT_EQ(button->state(), kept ? NSControlStateValueOn : NSControlStateValueOff);
        // What reaches the disk survives a new run.
        preferences_WX::discardShared();
        Prefs::discardShared();
        EXPECT_EQ(storedBool("Timeline", "sort_new_timeline_rows_during_coding"), kept);
        if (kept)
            Prefs::setBool_forPane_withKey_withBool(CFSTR("Timeline"), CFSTR("sort_new_timeline_rows_during_coding"), false);
    }
}

TEST_F(PreferencesWindow, TheWindowOpensAgainInTheSameRunAfterEachWayOfClosingIt)
{
    // Each opening shows the panes in a shown window and takes a new Cancel snapshot: Cancel and
    // the close box put back what the OK before them saved.
    enum class Ending { ok, cancel, closeBox };
    struct Round {
        Ending ending;
        bool kept;
    };
    preferences_WX* controller = preferences_WX::sharedManager();
    for (const Round& round : {Round{Ending::ok, true}, Round{Ending::cancel, true}, Round{Ending::closeBox, true},
                               Round{Ending::ok, false}}) {
        PREF__new_window();
        ASSERT_EQ(preferences_WX::sharedManager(), controller);
        NSWindow* window = controller->window();
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(Front_NSWindow_Of_Type(PREFERENCES_WINDOW), window);
        ASSERT_TRUE(controller->selectRow(static_cast<NSInteger>(controller->index_with_name(CFSTR("Timelines")))));
        KQPreferencePane* timeline = paneOf(controller);
        ASSERT_EQ(timeline->view()->window(), window) << "the pane is not in the window shown";
        click(timeline, "sort_new_timeline_rows_during_coding");
        switch (round.ending) {
        case Ending::ok:
            controller->my_ok(nullptr);
            break;
        case Ending::cancel:
            controller->my_cancel(nullptr);
            break;
        case Ending::closeBox:
            window->performClose();
            break;
        }
        EXPECT_FALSE(NSWindow::isLive(window) && window->isVisible());
        EXPECT_EQ(Front_NSWindow_Of_Type(PREFERENCES_WINDOW), nullptr);
        EXPECT_EQ(storedBool("Timeline", "sort_new_timeline_rows_during_coding"), round.kept);
    }
}

TEST_F(PreferencesWindow, DefaultResetsTheShownPaneOnly)
{
    Prefs::setInteger_forPane_withKey_withInteger(CFSTR("Spreadsheet"), CFSTR("number_of_spreadsheet_backups"), 3);
    preferences_WX* window = openOn("Timelines");
    KQPreferencePane* timeline = paneOf(window);
    click(timeline, "auto_save_timeline_data");
    click(timeline, "use_timecode_for_capturing");
    window->my_default_pane(nullptr);
    EXPECT_TRUE(window->window()->isVisible());
    EXPECT_TRUE(storedBool("Timeline", "auto_save_timeline_data"));
    EXPECT_FALSE(storedBool("Timeline", "use_timecode_for_capturing"));
    EXPECT_EQ(dynamic_cast<NSButton*>(timeline->controlForKey("auto_save_timeline_data"))->state(), NSControlStateValueOn);
    EXPECT_EQ(Prefs::int_forPane_withKey(CFSTR("Spreadsheet"), CFSTR("number_of_spreadsheet_backups")), 3);
}

TEST_F(PreferencesWindow, RowsFollowNamesAndTheRememberedRow)
{
    preferences_WX* window = preferences_WX::sharedManager();
    EXPECT_EQ(window->m_list().size(), 16u);   // the Developer pane in developer mode only
    EXPECT_EQ(text(window->m_list().back().name.get()), "Palisade");
    preferences_WX::discardShared();
    KQSetDeveloperMode(true);
    window = preferences_WX::sharedManager();
    EXPECT_EQ(window->m_list().size(), 17u);
    EXPECT_EQ(text(window->m_list().back().name.get()), "Developer");
    preferences_WX::discardShared();
    KQSetDeveloperMode(false);
    window = preferences_WX::sharedManager();
    EXPECT_EQ(window->index_with_name(CFSTR("Capture")), 1u);
    EXPECT_EQ(window->index_with_name(CFSTR("No such pane")), 0u);
    EXPECT_EQ(window->index_with_name(nullptr), 0u);
    preferences_WX::discardShared();

    const double beyond = 40;
    NSUserDefaults::standardUserDefaults()->setObject_forKey(
        CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &beyond)).get(), CFSTR("pref_start_index"));
    PREF__new_window();
    window = preferences_WX::sharedManager();
    EXPECT_EQ(window->selectedRow(), 0);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("pref_start_index")) != nullptr, true);
    ASSERT_TRUE(window->selectRow(12));
    preferences_WX::discardShared();
    PREF__new_window();
    EXPECT_EQ(preferences_WX::sharedManager()->selectedRow(), 12);
}

TEST_F(PreferencesWindow, MovingTheWindowStoresItsTopLeftForTheNextRun)
{
    NSWindow* window = openOn("General")->window();
    // A move by the window manager: the frame changes and the move is announced.
    window->setFrameOrigin(NSMakePoint(120, 90));
    NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidMoveNotification, window);
    const NSRect frame = window->frame();
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    double top = 0;
    double left = 0;
    ASSERT_NE(defaults->objectForKey(CFSTR("PREF__window_y_top")), nullptr);
    CFNumberGetValue(static_cast<CFNumberRef>(defaults->objectForKey(CFSTR("PREF__window_y_top"))), kCFNumberDoubleType, &top);
    CFNumberGetValue(static_cast<CFNumberRef>(defaults->objectForKey(CFSTR("PREF__window_x_left"))), kCFNumberDoubleType, &left);
    EXPECT_EQ(top, frame.origin.y + frame.size.height);
    EXPECT_EQ(left, frame.origin.x);
    preferences_WX::discardShared();
    const NSRect reopened = preferences_WX::sharedManager()->window()->frame();
    EXPECT_EQ(reopened.origin.x, frame.origin.x);
    EXPECT_EQ(reopened.origin.y + reopened.size.height, top);
}

// Every pane opens in a window within the screen's available area, its buttons on the screen: a pane
// taller than the screen scrolls inside the window.
TEST_F(PreferencesWindow, EveryPaneFitsTheScreen)
{
    const NSRect screen = q_SCREEN__Get_Available_Screen_NSRect(0);
    preferences_WX* controller = openOn("General");
    bool someScroll = false;
    for (std::size_t row = 0; row < controller->m_list().size(); ++row) {
        ASSERT_TRUE(controller->selectRow(static_cast<NSInteger>(row)));
        const std::string name = text(controller->m_list()[row].name.get());
        const NSRect frame = controller->window()->frame();
        EXPECT_GE(frame.origin.y, screen.origin.y) << name << ": the buttons lie below the screen";
        EXPECT_LE(NSMaxY(frame), NSMaxY(screen)) << name;
        EXPECT_LE(frame.size.height, screen.size.height) << name;
        NSView* paneView = paneOf(controller)->view();
        NSScrollView* scroller = NSView_enclosingScrollView(paneView);
        someScroll = someScroll || scroller;
        if (paneView->frame().size.height > screen.size.height)
            EXPECT_NE(scroller, nullptr) << name << ": a pane taller than the screen scrolls";
    }
    EXPECT_TRUE(someScroll) << "the Movies pane is taller than this screen";
}

TEST_F(PreferencesWindow, CaptureUpdateMenusShowAndRewriteStoredSeconds)
{
    struct UpdateCase {
        double maximum;
        double minimum;
        NSInteger maxIndex;
        NSInteger minIndex;
        double maximumAfter;
        double minimumAfter;
        const char* minimumText;
    };
    const UpdateCase cases[] = {
        {0, 10, 9, 10, 0, 10, "10 seconds"},
        {1000, 45, 8, 30, 300, 30, "30 seconds"},
        {50, 12.5, 3, 12, 60, 12, "12 seconds"},
        {60, 0, 3, 31, 60, 0, "1 minute"},
    };
    for (const UpdateCase& update : cases) {
        Prefs::setDouble_forPane_withKey_withDouble(CFSTR("Capture"), CFSTR("max_update_time"), update.maximum);
        Prefs::setDouble_forPane_withKey_withDouble(CFSTR("Capture"), CFSTR("min_update_time"), update.minimum);
        const auto pane = CFRef<pref_capture_WX*>::adopt(new pref_capture_WX());
        ASSERT_NE(pane->view(), nullptr);
        EXPECT_EQ(pane->max_update_time_index(), update.maxIndex) << update.maximum;
        EXPECT_EQ(pane->min_update_time_index(), update.minIndex) << update.minimum;
        EXPECT_EQ(Prefs::double_forPane_withKey(CFSTR("Capture"), CFSTR("max_update_time")), update.maximumAfter);
        EXPECT_EQ(Prefs::double_forPane_withKey(CFSTR("Capture"), CFSTR("min_update_time")), update.minimumAfter);
        EXPECT_EQ(text(pane->min_update_time_description().get()), update.minimumText) << update.minimum;
    }
    // A change made elsewhere moves the menu.
    const auto pane = CFRef<pref_capture_WX*>::adopt(new pref_capture_WX());
    ASSERT_NE(pane->view(), nullptr);
    Prefs::setDouble_forPane_withKey_withDouble(CFSTR("Capture"), CFSTR("max_update_time"), 120);
    setValue_forKeyPath(Prefs::sharedQuillmatch_Preferences(), Prefs::preferenceObjectForPane_withKey(CFSTR("Capture"), CFSTR("max_update_time")),
                        CFSTR("self.group.Capture.max_update_time"));
    EXPECT_EQ(pane->max_update_time_index(), 5);
    EXPECT_EQ(text(pane->max_update_time_description().get()), "2 minutes");
}

TEST_F(PreferencesWindow, FullScreenOutputIsChosenAmongTheScreens)
{
    platform::FixedScreens screens({{NSMakeRect(0, 0, 1920, 1200), NSMakeRect(0, 0, 1920, 1170)},
                                    {NSMakeRect(1920, 0, 1280, 1024), NSMakeRect(1920, 0, 1280, 1024)}});
    platform::setScreenService(&screens);
    const auto pane = CFRef<pref_general*>::adopt(new pref_general());
    ASSERT_NE(pane->view(), nullptr);
    auto* output = dynamic_cast<NSPopUpButton*>(pane->controlForKey("full_screen_output_index"));
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->numberOfItems(), 3);
    const char* expected[] = {"Current screen", "Primary screen (1920 x 1200)", "Screen 2 (1280 x 1024)"};
    for (NSInteger index = 0; index < 3; ++index) {
        output->selectItemAtIndex(index);
        EXPECT_EQ(text(output->titleOfSelectedItem()), expected[index]);
    }
    output->selectItemAtIndex(1);
    output->performClick();
    EXPECT_EQ(Prefs::int_forPane_withKey(CFSTR("General"), CFSTR("full_screen_output_index")), 1);
    platform::setScreenService(nullptr);
}

// The panes whose controls follow their keys show readable labels: those the older preferences
// dialog gives its settings where it has one, and no key's raw name; the access permissions are
// chosen as "read" or "read & write".
TEST_F(PreferencesWindow, PaneRowsAreLabelledAsAnalystsReadThem)
{
    const auto labelOf = [](KQPreferencePane* pane, const char* key) -> std::string {
        const std::vector<NSView*>& views = pane->view()->subviews();
        const auto control = std::find(views.begin(), views.end(), pane->controlForKey(key));
        if (control == views.end() || control == views.begin())
            return "";
        auto* caption = dynamic_cast<NSTextField*>(*(control - 1));
        return caption ? text(caption->stringValue()) : "";
    };
    const auto general = CFRef<KQPreferencePane*>::adopt(new pref_general());
    const auto movies = CFRef<KQPreferencePane*>::adopt(new pref_Movies_controller());
    const auto windows = CFRef<KQPreferencePane*>::adopt(new pref_Windows_controller());
    const auto timelines = CFRef<KQPreferencePane*>::adopt(new pref_timeline_WX());
    struct Row {
        KQPreferencePane* pane;
        const char* key;
        const char* label;
    };
    const Row rows[] = {
        {general.get(), "auto_load_files", "Auto load files"},
        {general.get(), "automaticallyCheckForUpdates", "Check for updates automatically"},
        {general.get(), "everyone_access_permissions", "Everyone access permissions:"},
        {general.get(), "group_access_permissions", "Group access permissions:"},
        {movies.get(), "auto_play_movies_created", "Auto play movies created"},
        {movies.get(), "duration_of_text_movies_for_instances", "Duration of text movies for instances (seconds):"},
        {movies.get(), "Loop_back_to_start_of_instnce_in_label_mode", "Loop to the instance's start in label mode"},
        {movies.get(), "Use_playback_only_movies_where_avaliable", "Use playback only movies where available"},
        {movies.get(), "Dont_play_sound_if_movie_playback_speed_is_greater_than_enabled",
         "Don't play sound above a playback speed"},
        {movies.get(), "deinterlace", "Deinterlace"},
        {movies.get(), "use_single_field", "Use single field"},
        {windows.get(), "maximum_number_of_instance_movies", "Maximum number of instance movies:"},
        // A timeline among the recent items keeps its place: the label says so.
        {timelines.get(), "Open_timelines_with_playhead_set_to_start",
         "Open timelines with the playhead at the start, unless opened recently"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(labelOf(row.pane, row.key), row.label) << row.key;
    // Every row of the panes that follow their store pane's keys is worded, whole and spelt: no
    // key shown as it is stored, cut at its last word or with the key's misspellings.
    for (KQPreferencePane* pane : {general.get(), movies.get(), windows.get()}) {
        const std::vector<NSView*>& views = pane->view()->subviews();
        for (std::size_t index = 0; index < views.size(); index += 2) {
            auto* caption = dynamic_cast<NSTextField*>(views[index]);
            ASSERT_NE(caption, nullptr);
            const std::string label = text(caption->stringValue());
            const auto has = [&label](const char* part) { return label.find(part) != std::string::npos; };
            EXPECT_TRUE(!label.empty() && std::isupper(static_cast<unsigned char>(label[0])) && !has("_") &&
                        !has("instnce") && !has("avaliable") && !has("Dont") && !label.ends_with(" enabled") &&
                        !label.ends_with(" than") && !label.ends_with(" percent") && !label.ends_with(" amount") &&
                        !label.ends_with(" behaviour"))
                << text(pane->storePane()) << " shows the label " << label;
        }
    }
    auto* everyone = dynamic_cast<NSPopUpButton*>(general->controlForKey("everyone_access_permissions"));
    ASSERT_NE(everyone, nullptr);
    ASSERT_EQ(everyone->numberOfItems(), 2);
    EXPECT_EQ(text(everyone->titleOfSelectedItem()), "read & write");   // the default, 1
    everyone->selectItemAtIndex(0);
    everyone->performClick();
    EXPECT_FALSE(Prefs::bool_forPane_withKey(CFSTR("General"), CFSTR("everyone_access_permissions")));
}

TEST_F(PreferencesWindow, FolderPopUpOffersTheCapturePackage)
{
    const auto xmlPopUp = CFRef<NSPopUpButton_selectFile_PV*>::adopt(new NSPopUpButton_selectFile_PV(NSMakeRect(0, 0, 200, 22)));
    const auto excelPopUp = CFRef<NSPopUpButton_selectFile_PV*>::adopt(new NSPopUpButton_selectFile_PV(NSMakeRect(0, 0, 200, 22)));
    NSPopUpButton_selectFile_PV& xml = *xmlPopUp.get();
    NSPopUpButton_selectFile_PV& excel = *excelPopUp.get();
    EXPECT_EQ(text(xml.folder_path()), q_PATH_get_desktop());
    EXPECT_TRUE(xml.validateMenuItem(NSPopUpButton_selectFolder_WX::kOpenSelectedFolderItem));
    xml.bind_to_preference_pane_with_key(CFSTR("Edit_list"), CFSTR("Directory_for_timeline_share_xml_edit_list"));
    excel.bind_to_preference_pane_with_key(CFSTR("Edit_list"), CFSTR("Directory_for_timeline_share_excel_edit_list"));
    EXPECT_EQ(text(xml.bind_key()), "self.group.Edit_list.Directory_for_timeline_share_xml_edit_list");
    EXPECT_EQ(text(xml.save_folder_name().get()), "Capture Package");
    EXPECT_EQ(text(xml.titleOfSelectedItem()), "Capture Package");
    EXPECT_FALSE(xml.validateMenuItem(NSPopUpButton_selectFolder_WX::kOpenSelectedFolderItem));
    EXPECT_TRUE(xml.validateMenuItem(NSPopUpButton_selectFile_PV::kUseCapturePackageItem));

    // Other... writes the chosen folder at once; the other pop-up keeps its value.
    const fs::path chosen = folder_ / "Edit lists";
    fs::create_directories(chosen);
    testsupport::scriptedPrompts().queueOpenPanelAnswer({true, chosen.string(), {}, chosen.string()});
    xml.selectItemAtIndex(NSPopUpButton_selectFolder_WX::kOtherItem);
    xml.performClick();
    EXPECT_EQ(text(Prefs::string_forPane_withKey(CFSTR("Edit_list"), CFSTR("Directory_for_timeline_share_xml_edit_list"))),
              chosen.string());
    EXPECT_EQ(text(Prefs::string_forPane_withKey(CFSTR("Edit_list"), CFSTR("Directory_for_timeline_share_excel_edit_list"))),
              "Capture Package");
    EXPECT_EQ(text(xml.titleOfSelectedItem()), "Edit lists");
    EXPECT_EQ(xml.indexOfSelectedItem(), NSPopUpButton_selectFolder_WX::kFolderItem);
    EXPECT_TRUE(xml.validateMenuItem(NSPopUpButton_selectFolder_WX::kOpenSelectedFolderItem));

    // Use capture package stores the marker in the interface language.
    xml.selectItemAtIndex(NSPopUpButton_selectFile_PV::kUseCapturePackageItem);
    xml.performClick();
    EXPECT_TRUE(isCapturePackageMarker(Prefs::string_forPane_withKey(CFSTR("Edit_list"), CFSTR("Directory_for_timeline_share_xml_edit_list"))));
    EXPECT_FALSE(xml.validateMenuItem(NSPopUpButton_selectFolder_WX::kOpenSelectedFolderItem));

    // Binding again to another key drops the first binding.
    xml.bind_to_preference_pane_with_key(CFSTR("Web"), CFSTR("system_sites_folder"));
    xml.setFolder_path(cfText(chosen.string()).get());
    EXPECT_EQ(text(Prefs::string_forPane_withKey(CFSTR("Web"), CFSTR("system_sites_folder"))), chosen.string());
    EXPECT_TRUE(isCapturePackageMarker(Prefs::string_forPane_withKey(CFSTR("Edit_list"), CFSTR("Directory_for_timeline_share_xml_edit_list"))));

    // No folder: the pop-up says so and cannot open it.
    const auto none = CFRef<NSPopUpButton_selectFolder_WX*>::adopt(new NSPopUpButton_selectFolder_WX(NSMakeRect(0, 0, 200, 22)));
    none->setFolder_path(nullptr);
    EXPECT_EQ(text(none->save_folder_name().get()), "No folder selected");
    EXPECT_FALSE(none->validateMenuItem(NSPopUpButton_selectFolder_WX::kOpenSelectedFolderItem));
}

// The user's click on the button of the view tree with the title.
void clickButtonTitled(NSView* root, const char* title)
{
    for (NSView* view : root->subviews()) {
        auto* button = dynamic_cast<NSButton*>(view);
        if (button && text(button->title()) == title) {
            button->performClick();
            return;
        }
    }
    ADD_FAILURE() << "no button " << title;
}

CFStringRef flagName(CFArrayRef list, CFIndex row)
{
    const auto* flag = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, row));
    return static_cast<CFStringRef>(CFDictionaryGetValue(flag, CFSTR("flag")));
}

TEST_F(PreferencesWindow, FlaggingPaneShowsTheFlagTableAndStoresEveryEditPastCancel)
{
    preferences_WX* window = openOn("Flagging");
    auto* pane = dynamic_cast<KQFlaggingPane*>(paneOf(window));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->controller(), nullptr);
    my_hotkey_table* table = pane->controller()->tableView();
    EXPECT_EQ(table->window(), window->window());
    EXPECT_EQ(table->tableColumns().size(), std::size(kFlagColumns));
    EXPECT_EQ(table->numberOfRows(), 0);

    clickButtonTitled(pane->view(), "Add");
    CFArrayRef list = Prefs::sharedQuillmatch_Preferences()->flagging_array();
    ASSERT_EQ(CFArrayGetCount(list), 1);
    EXPECT_EQ(table->numberOfRows(), 1);
    EXPECT_EQ(text(flagName(list, 0)), "flag1");
    const auto* flag = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, 0));
    for (const char* key : {"notes", "sorter", "organiser"})
        EXPECT_EQ(CFDictionaryGetValue(flag, cfText(key).get()), kCFBooleanFalse) << key;

    pane->controller()->tableView_setObjectValue_forTableColumn_row(table, CFSTR("Turnover"), table->tableColumns()[0].get(), 0);
    EXPECT_EQ(text(flagName(list, 0)), "Turnover");
    clickButtonTitled(pane->view(), "Enable flagging");
    EXPECT_TRUE(Prefs::sharedQuillmatch_Preferences()->flagging_enabled());

    // Cancel undoes nothing here: the list and the switch were stored as they were edited.
    window->my_cancel(nullptr);
    EXPECT_FALSE(window->window()->isVisible());
    EXPECT_EQ(text(flagName(list, 0)), "Turnover");
    preferences_WX::discardShared();
    Prefs::discardShared();
    CFArrayRef restarted = Prefs::sharedQuillmatch_Preferences()->flagging_array();
    ASSERT_EQ(CFArrayGetCount(restarted), 1);
    EXPECT_EQ(text(flagName(restarted, 0)), "Turnover");
    EXPECT_TRUE(Prefs::sharedQuillmatch_Preferences()->flagging_enabled());
}

} // namespace
