// The preference store over a private preferences folder and an in-memory keychain: first start,
// reading back, damaged files, migrations, the password and the preferences window's buttons.
#include "ui/preferences/preference_panes.h"
#include "ui/preferences/preference_store.h"
#include "app/remote_command_access.h"
#include "core/files_test_folder.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/color_archiving.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/security/keychain.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using Prefs = Quillmatch_Preferences;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class PreferenceStore : public testing::Test {
protected:
    void SetUp() override
    {
        platform::setKeychain(&keychain_);
        folder_ = platform::preferencesFolder();
        ASSERT_FALSE(folder_.empty());
        for (const auto& entry : fs::directory_iterator(folder_))
            fs::remove_all(entry.path());
        Prefs::discardShared();
    }
    void TearDown() override
    {
        Prefs::discardShared();
        platform::setKeychain(nullptr);
    }

    fs::path paneFile(const std::string& pane) const { return folder_ / (pane + "_preferences.plist"); }

    // The store as a start leaves it once its first window has painted: set up, and the pane files
    // that set-up found missing or short written.
    static Prefs* started()
    {
        Prefs* store = Prefs::sharedQuillmatch_Preferences();
        store->writePanesLeftBySetUp();
        return store;
    }

    // The pane file's dictionary (null when it is not one).
    CFRef<CFDictionaryRef> readPaneFile(const std::string& pane) const
    {
        std::string bytes = readBytes(paneFile(pane));
        CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(
            CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
        CFPropertyListFormat format{};
        CFRef<CFTypeRef> plist = CFRef<CFTypeRef>::adopt(CFPropertyListCreateWithData(nullptr, data, 0, &format, nullptr));
        EXPECT_EQ(format, kCFPropertyListXMLFormat_v1_0) << pane;
        if (!plist || CFGetTypeID(plist) != CFDictionaryGetTypeID())
            return {};
        return CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(plist.get()));
    }

    platform::InMemoryKeychain keychain_;
    fs::path folder_;
};

TEST_F(PreferenceStore, FirstStartWritesExactlyTheDefaultsWithTheirTypes)
{
    started();

    struct KeyCount {
        const char* pane;
        CFIndex keys;
    };
    for (KeyCount expected : {KeyCount{"General", 7}, {"Capture", 19}, {"Communication", 15}, {"Labels", 4},
                              {"Edit_list", 12}, {"Overlay text", 27}, {"Palisade", 23}, {"Apple_remote", 27},
                              {"Fenwy_remote", 1}, {"Drawing", 3}, {"Windows", 4}, {"Movies", 24}, {"Flagging", 0},
                              {"Timeline", 9}, {"Spreadsheet", 3}, {"Matrix", 6}, {"Web", 2}, {"Imports", 0},
                              {"Scripts", 3}}) {
        CFRef<CFDictionaryRef> pane = readPaneFile(expected.pane);
        ASSERT_TRUE(pane) << expected.pane;
        EXPECT_EQ(CFDictionaryGetCount(pane), expected.keys) << expected.pane;
    }

    enum class Kind { boolean, integer, real, text };
    struct Case {
        const char* pane;
        const char* key;
        Kind kind;
        double number;
        const char* text;
    };
    const Case cases[] = {
        {"General", "Disable_movie_hardware_acceleration_during_capture", Kind::boolean, 1, nullptr},
        {"General", "full_screen_output_index", Kind::integer, 2, nullptr},
        {"Capture", "Capture_type", Kind::integer, 2, nullptr},
        {"Capture", "audio_delay", Kind::real, 0.0, nullptr},
        {"Capture", "quick_capture_file_name", Kind::text, 0, ""},
        {"Communication", "server_port", Kind::integer, 9093, nullptr},
        {"Communication", "server_password", Kind::text, 0, ""},
        {"Communication", "compatible_messages", Kind::boolean, 0, nullptr},
        {"Labels", "Show_groups", Kind::boolean, 1, nullptr},
        {"Edit_list", "XML_file_name", Kind::text, 0, "XML edit list.xml"},
        {"Overlay text", "Full_screen_time_window_size", Kind::real, 5.0, nullptr},
        {"Overlay text", "Use_shadows", Kind::boolean, 0, nullptr},
        {"Palisade", "Type_palisade_5", Kind::integer, 0, nullptr},
        {"Apple_remote", "Movie_apple_remote_3", Kind::integer, 22, nullptr},
        {"Fenwy_remote", "KQFenwyRemotePreferenceEnabled", Kind::integer, 0, nullptr},
        {"Drawing", "Pen_size", Kind::integer, 20, nullptr},
        {"Windows", "EDIT_INSTANCE_MOVIE_SORTER__behaviour", Kind::integer, 0, nullptr},
        {"Movies", "Timeline_stack_movie_plays_from_previous_chapter_marker_when_view_is_switched", Kind::integer, 6, nullptr},
        {"Movies", "duration_of_text_movies_for_instances", Kind::real, 3.0, nullptr},
        {"Movies", "present_movie_proportions", Kind::integer, 1, nullptr},
        {"Timeline", "test12345", Kind::boolean, 1, nullptr},
        {"Spreadsheet", "maximum_number_of_labels_tree_rows", Kind::integer, 2000, nullptr},
        {"Matrix", "continuous_update_interval", Kind::real, 30.0, nullptr},
        {"Web", "system_sites_folder", Kind::text, 0, "/Library/WebServer/Documents/"},
        {"Scripts", "manuallyExecute", Kind::boolean, 0, nullptr},
    };
    for (const Case& c : cases) {
        CFRef<CFDictionaryRef> pane = readPaneFile(c.pane);
        CFRef<CFStringRef> key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.key));
        CFTypeRef value = CFDictionaryGetValue(pane, key);
        ASSERT_NE(value, nullptr) << c.key;
        if (c.kind == Kind::text) {
            ASSERT_EQ(CFGetTypeID(value), CFStringGetTypeID()) << c.key;
            EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(value)), c.text) << c.key;
            continue;
        }
        auto number = static_cast<CFNumberRef>(value);
        ASSERT_TRUE(CFGetTypeID(value) == CFNumberGetTypeID() || CFGetTypeID(value) == CFBooleanGetTypeID()) << c.key;
        const NSNumber::Kind kinds[] = {NSNumber::Kind::boolean, NSNumber::Kind::integer, NSNumber::Kind::real};
        EXPECT_EQ(number->kind(), kinds[static_cast<int>(c.kind)]) << c.key;
        EXPECT_EQ(number->doubleValue(), c.number) << c.key;
    }

    CFRef<CFDictionaryRef> movies = readPaneFile("Movies");
    auto xmlButtons = static_cast<CFArrayRef>(CFDictionaryGetValue(movies, CFSTR("multiview_xml_buttons")));
    ASSERT_EQ(CFArrayGetCount(xmlButtons), 14);
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(xmlButtons, 13), CFSTR("")));
    EXPECT_EQ(CFArrayGetCount(Prefs::array_forPane_withKey(CFSTR("Palisade"), CFSTR("palisade_keys"))), 10);

    CFRef<CFDictionaryRef> overlay = readPaneFile("Overlay text");
    NSColor* code = NSUnarchiver::unarchiveObjectWithData(
        static_cast<CFDataRef>(CFDictionaryGetValue(overlay, CFSTR("Code_color"))));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->redComponent(), 1.0);
    EXPECT_EQ(code->greenComponent(), 0.0);
    RGBColor cyan = Prefs::RGBColor_forPane_withKey(CFSTR("Overlay text"), CFSTR("Instance_notes_color"));
    EXPECT_EQ(cyan.red, 0);
    EXPECT_EQ(cyan.blue, 65535);
    EXPECT_EQ(Prefs::double_forPane_withKey(
                  CFSTR("Movies"), CFSTR("Timeline_stack_movie_plays_from_previous_chapter_marker_when_view_is_switched")),
              6.0);
}

TEST_F(PreferenceStore, NextStartReadsBackWhatWasSaved)
{
    Prefs::setInt_forPane_withKey_withInt(CFSTR("Drawing"), CFSTR("Pen_size"), 7);
    Prefs::setDouble_forPane_withKey_withDouble(CFSTR("Matrix"), CFSTR("continuous_update_interval"), 0.1);
    Prefs::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("deinterlace"), true);
    Prefs::setString_forPane_withKey_withString(CFSTR("Imports"), CFSTR("Fairplay_Rugby__Lead_Time"), CFSTR("4"));
    Prefs::setString_forPane_withKey_atArrayPosition_withString(CFSTR("Palisade"), CFSTR("palisade_keys"), 12,
                                                                CFSTR("65"));
    Prefs::sharedQuillmatch_Preferences()->save_preferences_dictionaries();
    Prefs::discardShared();

    EXPECT_EQ(Prefs::int_forPane_withKey(CFSTR("Drawing"), CFSTR("Pen_size")), 7);
    EXPECT_EQ(Prefs::double_forPane_withKey(CFSTR("Matrix"), CFSTR("continuous_update_interval")), 0.1);
    EXPECT_TRUE(Prefs::bool_forPane_withKey(CFSTR("Movies"), CFSTR("deinterlace")));
    EXPECT_TRUE(CFEqual(Prefs::string_forPane_withKey(CFSTR("Imports"), CFSTR("Fairplay_Rugby__Lead_Time")), CFSTR("4")));
    CFArrayRef keys = Prefs::array_forPane_withKey(CFSTR("Palisade"), CFSTR("palisade_keys"));
    ASSERT_EQ(CFArrayGetCount(keys), 13);
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(keys, 11), CFSTR("")));
    EXPECT_TRUE(CFEqual(Prefs::string_forPane_withKey_atArrayPosition(CFSTR("Palisade"), CFSTR("palisade_keys"), 12),
                        CFSTR("65")));
    EXPECT_EQ(Prefs::string_forPane_withKey_atArrayPosition(CFSTR("Palisade"), CFSTR("palisade_keys"), 13), nullptr);
    EXPECT_EQ(Prefs::long_forPane_withKey(CFSTR("Drawing"), CFSTR("no_such_key")), 0);

    // Whole files only: nothing but the pane files and the user defaults is left in the folder.
    for (const auto& entry : fs::directory_iterator(folder_)) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.ends_with("_preferences.plist") || name == "UserDefaults.plist") << name;
    }
}

// A start rewrites only the pane files that do not hold their whole pane already.
TEST_F(PreferenceStore, AStartLeavesPaneFilesThatHoldTheirPaneAsTheyAre)
{
    started();
    Prefs::discardShared();
    const auto inode = [this](const std::string& pane) {
        struct stat status {};
        return ::stat(paneFile(pane).c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const ino_t drawing = inode("Drawing");
    writeBytes(paneFile("Movies"), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                   "<key>deinterlace</key><true/></dict></plist>");
    const ino_t movies = inode("Movies");
    started();

    EXPECT_EQ(inode("Drawing"), drawing) << "a whole pane is not written again";
    EXPECT_NE(inode("Movies"), movies) << "a pane missing keys is written whole";
    CFRef<CFDictionaryRef> rewritten = readPaneFile("Movies");
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(CFDictionaryGetCount(rewritten), 24);
    EXPECT_TRUE(Prefs::bool_forPane_withKey(CFSTR("Movies"), CFSTR("deinterlace")));
    Prefs::discardShared();
    EXPECT_TRUE(Prefs::bool_forPane_withKey(CFSTR("Movies"), CFSTR("deinterlace")));
    EXPECT_EQ(Prefs::long_forPane_withKey(CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_amount")), 250);
}

// The files wait for the first window on screen and then hold what set-up made of them; until then a
// kill leaves nothing that the next start would read differently.
TEST_F(PreferenceStore, AStartWritesItsPaneFilesOnceAWindowHasPainted)
{
    const auto deinterlaces = [this] {
        CFRef<CFDictionaryRef> movies = readPaneFile("Movies");
        auto value = movies ? static_cast<CFNumberRef>(CFDictionaryGetValue(movies, CFSTR("deinterlace"))) : nullptr;
        return value && value->doubleValue() != 0;
    };
    Prefs::sharedQuillmatch_Preferences();
    EXPECT_FALSE(fs::exists(paneFile("Movies"))) << "nothing is written before the first paint";
    Prefs::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("deinterlace"), true);   // not saved
    auto* window = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    window->orderFront();
    EXPECT_TRUE(testsupport::runUntil([this] { return fs::exists(paneFile("Scripts")); }));
    window->close();
    CFRef<CFDictionaryRef> movies = readPaneFile("Movies");
    ASSERT_TRUE(movies);
    EXPECT_EQ(CFDictionaryGetCount(movies), 24);
    EXPECT_FALSE(deinterlaces()) << "the pane as set up";

    // Saved before the first paint: the later write leaves the saved files alone.
    Prefs::discardShared();
    fs::remove(paneFile("Movies"));
    Prefs::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("deinterlace"), true);
    Prefs::sharedQuillmatch_Preferences()->save_preferences_dictionaries();
    Prefs::sharedQuillmatch_Preferences()->writePanesLeftBySetUp();
    EXPECT_TRUE(deinterlaces());
}

TEST_F(PreferenceStore, DamagedPaneFileFallsBackToDefaultsAndIsKeptAside)
{
    const std::string damages[] = {
        "<?xml version=\"1.0\"?><plist><dict><key>deinterlace</key><tru",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>",
        std::string(20, '\0'),
    };
    for (const std::string& damage : damages) {
        Prefs::discardShared();
        writeBytes(paneFile("Movies"), damage);
        testsupport::scriptedPrompts().reset();
        started();
        EXPECT_FALSE(Prefs::bool_forPane_withKey(CFSTR("Movies"), CFSTR("deinterlace")));
        ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u) << "the user is told";
        EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
                  "The preferences file 'Movies_preferences.plist' is damaged: it was kept aside as "
                  "'Movies_preferences.plist.damaged', and its preferences start from their defaults.");
        EXPECT_EQ(Prefs::long_forPane_withKey(CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_amount")), 250);
        EXPECT_EQ(readBytes(paneFile("Movies").string() + ".damaged"), damage);
        CFRef<CFDictionaryRef> rewritten = readPaneFile("Movies");
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(CFDictionaryGetCount(rewritten), 24);
    }
}

TEST_F(PreferenceStore, StoredValuesWinExtraKeysStayAndOlderKeysMove)
{
    writeBytes(paneFile("Capture"), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                    "<key>Capture_type</key><integer>0</integer>"
                                    "<key>allow_coding</key><string>odd</string>"
                                    "<key>extra</key><real>2.5</real></dict></plist>");
    writeBytes(paneFile("General"), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                    "<key>auto_save_timeline_data</key><false/></dict></plist>");
    Prefs* store = started();

    EXPECT_EQ(Prefs::long_forPane_withKey(CFSTR("Capture"), CFSTR("Capture_type")), 1);
    EXPECT_TRUE(CFEqual(store->objectForPane_withKey(CFSTR("Capture"), CFSTR("allow_coding")), CFSTR("odd")));
    EXPECT_EQ(Prefs::double_forPane_withKey(CFSTR("Capture"), CFSTR("extra")), 2.5);
    EXPECT_FALSE(Prefs::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("auto_save_timeline_data")));
    EXPECT_EQ(store->objectForPane_withKey(CFSTR("General"), CFSTR("auto_save_timeline_data")), nullptr);
    EXPECT_TRUE(CFDictionaryContainsKey(readPaneFile("General"), CFSTR("auto_save_timeline_data")));
    store->save_preferences_dictionaries();
    EXPECT_FALSE(CFDictionaryContainsKey(readPaneFile("General"), CFSTR("auto_save_timeline_data")));
}

TEST_F(PreferenceStore, FolderIsPrivate)
{
    chmod(folder_.c_str(), 0755);
    Prefs::sharedQuillmatch_Preferences();
    struct stat st {};
    ASSERT_EQ(stat(folder_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PreferenceStore, FreshPaneFilesOfKilledSavesAreRemovedAtStart)
{
    const fs::path stale =
        folder_ / (".Movies_preferences.plist." + std::to_string(files_test::endedProcessId()) + ".3.part");
    const fs::path live = folder_ / ".Movies_preferences.plist.1.3.part";
    writeBytes(stale, "<?xml");
    writeBytes(live, "<?xml");
    Prefs::sharedQuillmatch_Preferences();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    fs::remove(live);
}

TEST_F(PreferenceStore, PasswordLivesInTheKeychainNeverInAFile)
{
    EXPECT_FALSE(Incoming_remote_commands_allowed());
    Prefs::setString_forPane_withKey_withString(CFSTR("Communication"), CFSTR("server_password"), CFSTR("s3cr3t-digest"));
    Prefs::sharedQuillmatch_Preferences()->save_preferences_dictionaries();

    auto noFileHoldsPassword = [&](const std::string& password) {
        for (const auto& entry : fs::directory_iterator(folder_))
            EXPECT_EQ(readBytes(entry.path()).find(password), std::string::npos) << entry.path();
    };
    noFileHoldsPassword("s3cr3t-digest");
    std::string stored;
    ASSERT_EQ(keychain_.find("Quillmatch", "Communication.server_password", &stored), platform::KeychainResult::success);
    EXPECT_EQ(stored, "s3cr3t-digest");

    Prefs::discardShared();
    EXPECT_TRUE(Incoming_remote_commands_allowed());

    // A clear password left by an older file moves to the keychain at start.
    Prefs::discardShared();
    writeBytes(paneFile("Communication"), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                          "<key>server_password</key><string>older-clear</string></dict></plist>");
    started();
    EXPECT_TRUE(Incoming_remote_commands_allowed());
    noFileHoldsPassword("older-clear");
    ASSERT_EQ(keychain_.find("Quillmatch", "Communication.server_password", &stored), platform::KeychainResult::success);
    EXPECT_EQ(stored, "older-clear");

    // Back to the defaults: no password, no keychain item, commands refused.
    Prefs::sharedQuillmatch_Preferences()->set_defaults_preferences_dictionaries();
    EXPECT_FALSE(Incoming_remote_commands_allowed());
    EXPECT_EQ(keychain_.count(), 0u);
}

// Starting asks the keychain nothing: a password reaches its pane when the pane is first used,
// through the store or a key path.
TEST_F(PreferenceStore, KeychainIsAskedAtTheFirstUseOfAPasswordNotAtStart)
{
    Prefs* store = Prefs::sharedQuillmatch_Preferences();
    ASSERT_EQ(keychain_.add("Quillmatch", "Communication.server_password", "added-after-start"),
              platform::KeychainResult::success);
    EXPECT_TRUE(Incoming_remote_commands_allowed());

    Prefs::discardShared();
    store = Prefs::sharedQuillmatch_Preferences();
    ASSERT_EQ(keychain_.update("Quillmatch", "Communication.server_password", "changed-after-start"),
              platform::KeychainResult::success);
    const CFRef<CFTypeRef> password = valueForKeyPath(store, CFSTR("self.group.Communication.server_password"));
    ASSERT_TRUE(password && CFGetTypeID(password) == CFStringGetTypeID());
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(password.get())), "changed-after-start");
}

// Without a keychain that accepts it, a new password is kept for the run only and the user is told
// once; no file ever holds it.
TEST_F(PreferenceStore, RefusedPasswordIsToldAndNeverWrittenInClear)
{
    auto& prompts = testsupport::scriptedPrompts();
    keychain_.refuseWith(platform::KeychainResult::unavailable);
    Prefs::setString_forPane_withKey_withString(CFSTR("Communication"), CFSTR("server_password"), CFSTR("no-keyring"));
    Prefs::sharedQuillmatch_Preferences()->save_preferences_dictionaries();
    Prefs::sharedQuillmatch_Preferences()->save_preferences_dictionaries();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_NE(prompts.shown()[0].alert.messageText.find("could not be stored in the keychain"), std::string::npos);
    EXPECT_EQ(readBytes(paneFile("Communication")).find("no-keyring"), std::string::npos);
    EXPECT_EQ(CFStringToUTF8(Prefs::string_forPane_withKey(CFSTR("Communication"), CFSTR("server_password"))),
              "no-keyring");

    // Once the keychain answers, the next save stores it without a word.
    keychain_.refuseWith(platform::KeychainResult::success);
    Prefs::sharedQuillmatch_Preferences()->save_preferences_dictionaries();
    std::string stored;
    ASSERT_EQ(keychain_.find("Quillmatch", "Communication.server_password", &stored), platform::KeychainResult::success);
    EXPECT_EQ(stored, "no-keyring");
    EXPECT_EQ(prompts.shown().size(), 1u);
}

// A clear password of an older file stays in that file until the keychain accepts it, and a newer
// password never replaces it there.
TEST_F(PreferenceStore, OlderClearPasswordStaysOnDiskUntilTheKeychainAcceptsIt)
{
    auto& prompts = testsupport::scriptedPrompts();
    writeBytes(paneFile("Communication"), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                          "<key>server_password</key><string>older-clear</string></dict></plist>");
    keychain_.refuseWith(platform::KeychainResult::failed);
    started();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_NE(prompts.shown()[0].alert.messageText.find("older preferences file"), std::string::npos);
    EXPECT_NE(readBytes(paneFile("Communication")).find("older-clear"), std::string::npos);

    Prefs::setString_forPane_withKey_withString(CFSTR("Communication"), CFSTR("server_password"), CFSTR("newer"));
    Prefs::sharedQuillmatch_Preferences()->save_preferences_dictionaries();
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_NE(readBytes(paneFile("Communication")).find("older-clear"), std::string::npos);
    EXPECT_EQ(readBytes(paneFile("Communication")).find("newer"), std::string::npos);

    // The next start, with a keychain that answers, moves the file's password there and blanks the file.
    Prefs::discardShared();
    keychain_.refuseWith(platform::KeychainResult::success);
    started();
    EXPECT_EQ(CFStringToUTF8(Prefs::string_forPane_withKey(CFSTR("Communication"), CFSTR("server_password"))),
              "older-clear");
    std::string stored;
    ASSERT_EQ(keychain_.find("Quillmatch", "Communication.server_password", &stored), platform::KeychainResult::success);
    EXPECT_EQ(stored, "older-clear");
    EXPECT_EQ(readBytes(paneFile("Communication")).find("older-clear"), std::string::npos);
    EXPECT_EQ(prompts.shown().size(), 2u);
}

TEST_F(PreferenceStore, PreferencesWindowButtons)
{
    Prefs* store = Prefs::sharedQuillmatch_Preferences();
    store->open_preferences_window();
    Prefs::setInt_forPane_withKey_withInt(CFSTR("Drawing"), CFSTR("Pen_size"), 3);
    Prefs::setString_forPane_withKey_withString(CFSTR("Web"), CFSTR("system_sites_folder"), CFSTR("/srv/"));
    store->set_cancel_preferences_dictionaries();
    EXPECT_EQ(Prefs::int_forPane_withKey(CFSTR("Drawing"), CFSTR("Pen_size")), 20);
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(readPaneFile("Web"), CFSTR("system_sites_folder")),
                        CFSTR("/Library/WebServer/Documents/")));

    Prefs::setInt_forPane_withKey_withInt(CFSTR("Drawing"), CFSTR("Pen_size"), 3);
    Prefs::setString_forPane_withKey_withString(CFSTR("Web"), CFSTR("system_sites_folder"), CFSTR("/srv/"));
    store->perform_Defaults_For_Preference_Pane(CFSTR("Share"));
    EXPECT_TRUE(CFEqual(Prefs::string_forPane_withKey(CFSTR("Web"), CFSTR("system_sites_folder")),
                        CFSTR("/Library/WebServer/Documents/")));
    EXPECT_EQ(Prefs::int_forPane_withKey(CFSTR("Drawing"), CFSTR("Pen_size")), 3);
    EXPECT_EQ(CFNumberRef(CFDictionaryGetValue(readPaneFile("Drawing"), CFSTR("Pen_size")))->longLongValue(), 3);
}

TEST_F(PreferenceStore, UpdaterSettingAndGeneralPaneStayEqual)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool_forKey(true, PREFERENCES__Updater_automatic_checks_key());
    EXPECT_TRUE(Prefs::bool_forPane_withKey(CFSTR("General"), CFSTR("automaticallyCheckForUpdates")));
    defaults->setBool_forKey(false, PREFERENCES__Updater_automatic_checks_key());
    EXPECT_FALSE(Prefs::bool_forPane_withKey(CFSTR("General"), CFSTR("automaticallyCheckForUpdates")));
    Prefs::setBool_forPane_withKey_withBool(CFSTR("General"), CFSTR("automaticallyCheckForUpdates"), true);
    EXPECT_TRUE(defaults->boolForKey(PREFERENCES__Updater_automatic_checks_key()));
    defaults->removeObjectForKey(PREFERENCES__Updater_automatic_checks_key());
}

TEST_F(PreferenceStore, GroupKeyPathsAreObservedAndBound)
{
    Prefs* store = Prefs::sharedQuillmatch_Preferences();
    struct Counter : NSKeyValueObserver {
        int notices = 0;
        void observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void*) override
        {
            ++notices;
        }
    } observer;
    addObserver_forKeyPath_options_context(store, &observer, CFSTR("self.group.Matrix.total_labels"), 0, nullptr);
    const auto box = CFRef<NSButton*>::adopt(new NSButton(NSZeroRect));
    bind_toObject_withKeyPath_options(box, NSEnabledBinding, store, CFSTR("self.group.Matrix.total_labels"), nullptr);
    EXPECT_FALSE(box->isEnabled());

    // The class setters, the key path and the preferences window's Cancel all reach the observers.
    store->open_preferences_window();
    Prefs::setBool_forPane_withKey_withBool(CFSTR("Matrix"), CFSTR("total_labels"), true);
    EXPECT_EQ(observer.notices, 1);
    EXPECT_TRUE(box->isEnabled());
    propagateValue_forBinding(box, kCFBooleanFalse, NSEnabledBinding);
    EXPECT_FALSE(Prefs::bool_forPane_withKey(CFSTR("Matrix"), CFSTR("total_labels")));
    EXPECT_EQ(observer.notices, 2);
    Prefs::setBool_forPane_withKey_withBool(CFSTR("Matrix"), CFSTR("total_labels"), true);
    store->set_cancel_preferences_dictionaries();
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(observer.notices, 4);
    Prefs::setBool_forPane_withKey_withBool(CFSTR("Capture"), CFSTR("allow_coding"), true);
    EXPECT_EQ(observer.notices, 4);
    removeObserver_forKeyPath(store, &observer, CFSTR("self.group.Matrix.total_labels"));

    // A write by key path, as a bound check box makes it, still moves the updater's setting.
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    setValue_forKeyPath(store, kCFBooleanTrue, CFSTR("self.group.General.automaticallyCheckForUpdates"));
    EXPECT_TRUE(defaults->boolForKey(PREFERENCES__Updater_automatic_checks_key()));
    setValue_forKeyPath(store, kCFBooleanFalse, CFSTR("self.group.General.automaticallyCheckForUpdates"));
    EXPECT_FALSE(defaults->boolForKey(PREFERENCES__Updater_automatic_checks_key()));
    defaults->removeObjectForKey(PREFERENCES__Updater_automatic_checks_key());
}

}  // namespace
