// The preference store: panes, their files, typed access and the preferences window's buttons.
#include "ui/preferences/preference_store.h"

#include "ui/preferences/preference_panes.h"
#include "core/error_log.h"
#include "core/flags.h"
#include "platform/appkit/color_archiving.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/security/keychain.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <utility>

namespace {

Quillmatch_Preferences* sShared = nullptr;

// Passwords among the preferences: kept in the keychain under this service, never in a pane file.
constexpr const char* kKeychainService = "Quillmatch";
struct SecretKey {
    const char* pane;
    const char* key;
};
constexpr SecretKey kSecretKeys[] = {{"Communication", "server_password"}};

// Preferences window display names that differ from the pane names.
struct DisplayName {
    const char* display;
    const char* pane;
};
constexpr DisplayName kDisplayNames[] = {
    {"Edit list", "Edit_list"}, {"Apple remote", "Apple_remote"}, {"Fenwy remote", "Fenwy_remote"},
    {"Timelines", "Timeline"},  {"Share", "Web"},                  {"Communications", "Communication"},
};

// Keys that moved to other panes: old pane, old key, new pane, new key, old key removed.
struct MovedKey {
    const char* pane;
    const char* key;
    const char* newPane;
    const char* newKey;
    bool deleteOld;
};
constexpr MovedKey kMovedKeys[] = {
    {"Labels", "directory_for_timeline_share_edit_list", "Edit_list", "Directory_for_timeline_share_xml_edit_list", false},
    {"Labels", "directory_for_timeline_share_edit_list", "Edit_list", "Directory_for_timeline_share_excel_edit_list", true},
    {"Labels", "Update_timeline_share_edit_list_every_x_seconds", "Edit_list",
     "Update_timeline_share_edit_list_every_x_seconds", true},
    {"General", "auto_save_timeline_data", "Timeline", "auto_save_timeline_data", true},
    {"General", "Open_timelines_with_playhead_set_to_start", "Timeline", "Open_timelines_with_playhead_set_to_start", true},
    {"General", "auto_save_spreadsheet", "Spreadsheet", "auto_save_spreadsheet", true},
    {"General", "number_of_spreadsheet_backups", "Spreadsheet", "number_of_spreadsheet_backups", true},
    {"Windows", "auto_execute_scripts", "Scripts", "auto_execute_scripts", true},
};

CFStringRef cfString(const char* utf8)
{
    return static_cast<CFStringRef>(CFAutorelease(CFStringCreateWithUTF8(utf8)));
}

CFMutableDictionaryRef createDictionary()
{
    return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

CFMutableDictionaryRef createMutableCopy(CFTypeRef dictionary)
{
    if (!dictionary || CFGetTypeID(dictionary) != CFDictionaryGetTypeID())
        return createDictionary();
    return CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(dictionary));
}

void logLine(CFStringRef format, CFStringRef pane, CFStringRef key)
{
    CFRef<CFStringRef> line = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, format, pane, key));
    Bug(line.get());
}

void logLine(CFStringRef format, CFStringRef pane, CFStringRef key, long index)
{
    CFRef<CFStringRef> line =
        CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, format, pane, key, index));
    Bug(line.get());
}

void logText(const std::string& text)
{
    CFRef<CFStringRef> line = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    Bug(line.get());
}

// The lookup of every typed accessor: the value, or null after the lookup's log line and then the
// accessor's own (format with pane and key), when it has one.
CFTypeRef lookUp(CFStringRef ownLog, CFStringRef pane, CFStringRef key)
{
    CFTypeRef value = Quillmatch_Preferences::preferenceObjectForPane_withKey(pane, key);
    if (!value && ownLog)
        logLine(ownLog, pane, key);
    return value;
}

bool isNumber(CFTypeRef value)
{
    return value && (CFGetTypeID(value) == CFNumberGetTypeID() || CFGetTypeID(value) == CFBooleanGetTypeID());
}

bool isString(CFTypeRef value)
{
    return value && CFGetTypeID(value) == CFStringGetTypeID();
}

SInt64 integerOf(CFTypeRef value)
{
    if (isNumber(value))
        return static_cast<CFNumberRef>(value)->longLongValue();
    return isString(value) ? CFStringGetIntValue(static_cast<CFStringRef>(value)) : 0;
}

double realOf(CFTypeRef value)
{
    if (isNumber(value))
        return static_cast<CFNumberRef>(value)->doubleValue();
    return isString(value) ? CFStringGetDoubleValue(static_cast<CFStringRef>(value)) : 0.0;
}

CFTypeRef autoreleased(CFTypeRef value)
{
    return value ? CFAutorelease(CFRetain(value)) : nullptr;
}

void storeInteger(CFStringRef pane, CFStringRef key, SInt64 value)
{
    CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
    Quillmatch_Preferences::sharedQuillmatch_Preferences()->setPreferenceObject_ForPane_withKey(number, pane, key);
}

void storeReal(CFStringRef pane, CFStringRef key, double value)
{
    CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value));
    Quillmatch_Preferences::sharedQuillmatch_Preferences()->setPreferenceObject_ForPane_withKey(number, pane, key);
}

void store(CFTypeRef value, CFStringRef pane, CFStringRef key)
{
    Quillmatch_Preferences::sharedQuillmatch_Preferences()->setPreferenceObject_ForPane_withKey(value, pane, key);
}

std::string paneFilePath(const std::string& folder, const std::string& pane)
{
    return folder + "/" + pane + "_preferences.plist";
}

bool holdsSecrets(CFStringRef pane)
{
    return std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys),
                       [pane](const SecretKey& secret) { return CFEqual(pane, cfString(secret.pane)); });
}

bool isSecret(CFStringRef pane, CFStringRef key)
{
    return std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys), [pane, key](const SecretKey& secret) {
        return CFEqual(pane, cfString(secret.pane)) && CFEqual(key, cfString(secret.key));
    });
}

CFStringRef updateChecksKey()
{
    return CFSTR("automaticallyCheckForUpdates");
}

// The user learns which file was set aside, where it went, and that its pane starts from defaults.
void tellDamagedPane(const std::string& path)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::filesystem::path(path).filename().string()));
    const auto aside = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::filesystem::path(path).filename().string() + ".damaged"));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, name.get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, aside.get());
    Msg(PSTR("The preferences file '**1**' is damaged: it was kept aside as '**2**', and its preferences start from "
             "their defaults."));
}

}  // namespace

// Creation and set-up.

Quillmatch_Preferences* Quillmatch_Preferences::sharedQuillmatch_Preferences()
{
    if (!sShared) {
        sShared = new Quillmatch_Preferences;   // stored before set-up: set-up reaches it through the class methods
        sShared->prepareSetup();
    }
    return sShared;
}

CFTypeID Quillmatch_Preferences::typeID() const { return 0x50524546; }   // 'PREF'

const NSKeyValueKeys& Quillmatch_Preferences::keyValueKeys() const
{
    static const NSKeyValueKeys keys = NSKeyValueKeys().add(
        "group", [](const NSObject& store) {
            return CFRef<CFTypeRef>::retain(static_cast<const Quillmatch_Preferences&>(store).group());
        });
    return keys;
}

void Quillmatch_Preferences::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject* object,
                                                                           CFDictionaryRef, void*)
{
    if (object == this)
        generalUpdateCheckChanged();
    else
        updaterSettingChanged();
}

void Quillmatch_Preferences::addObserverOfPlainKeyPath(NSKeyValueObserver* observer, CFStringRef keyPath)
{
    const KeychainSecrets secrets = std::exchange(keychainSecrets_, KeychainSecrets::settingUp);
    addObserver_forKeyPath_options_context(this, observer, keyPath, 0, nullptr);
    keychainSecrets_ = secrets;
}

void Quillmatch_Preferences::discardShared()
{
    delete sShared;
    sShared = nullptr;
}

Quillmatch_Preferences::~Quillmatch_Preferences() = default;

void Quillmatch_Preferences::prepareSetup()
{
    setup_singleton();
}

void Quillmatch_Preferences::setup_singleton()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    c_flagging_array_ = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayRef hotkeys = defaults->arrayForKey(CFSTR("flag_hotkeys"));
    for (CFIndex i = 0; i < CFArrayGetCount(hotkeys); ++i) {
        CFTypeRef entry = CFArrayGetValueAtIndex(hotkeys, i);
        if (entry && CFGetTypeID(entry) == CFDictionaryGetTypeID()) {
            CFRef<CFMutableDictionaryRef> copy = CFRef<CFMutableDictionaryRef>::adopt(createMutableCopy(entry));
            CFArrayAppendValue(c_flagging_array_, copy);
        }
    }
    is_flagging_enabled_ = defaults->boolForKey(CFSTR("is_flagging_enabled"));

    preferences_names_list_ = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    preferences_defaults_defaults_array_ =
        CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    preferences_cancel_Dictionary_ = CFRef<CFMutableDictionaryRef>::adopt(createDictionary());

    for (const char* name : kPreferencePaneNames) {
        CFStringRef pane = cfString(name);
        CFRef<CFMutableDictionaryRef> paneDefaults =
            CFRef<CFMutableDictionaryRef>::adopt(PREFERENCES__Create_pane_defaults(pane));
        add_preference_for_pane_withDefaults(pane, paneDefaults);
    }

    group_ = CFRef<CFMutableDictionaryRef>::adopt(createDictionary());
    for (CFIndex i = 0; i < CFArrayGetCount(preferences_names_list_); ++i) {
        CFRef<CFMutableDictionaryRef> empty = CFRef<CFMutableDictionaryRef>::adopt(createDictionary());
        CFDictionarySetValue(group_, CFArrayGetValueAtIndex(preferences_names_list_, i), empty);
    }

    setup_preferences_from_plist_files();
    migrate();
    addObserver_forKeyPath_options_context(defaults, this, PREFERENCES__Updater_automatic_checks_key(), 0, nullptr);
    addObserver_forKeyPath_options_context(this, this, CFSTR("self.group.General.automaticallyCheckForUpdates"), 0,
                                           nullptr);
    keychainSecrets_ = KeychainSecrets::unread;
}

SInt32 Quillmatch_Preferences::add_preference_for_pane_withDefaults(CFStringRef name, CFDictionaryRef defaults)
{
    CFRef<CFDictionaryRef> values = CFRef<CFDictionaryRef>::retain(defaults);
    if (!values)
        values = CFRef<CFDictionaryRef>::adopt(createDictionary());
    CFArrayAppendValue(preferences_names_list_, name);
    CFArrayAppendValue(preferences_defaults_defaults_array_, values);
    return 0;
}

// Loading and saving the pane files.

void Quillmatch_Preferences::setup_preferences_from_plist_files()
{
    base_preferences_folder_ = platform::preferencesFolder();
    if (base_preferences_folder_.empty()) {
        Bug(CFSTR("setup_preferences_from_plist_files: no preferences folder; the panes hold their defaults"));
    } else {
        movePane_file_named("Apple remote", "Apple_remote");
        // Fresh files of killed saves go once here, not at each pane's write.
        platform::saving::removeStaleReplacements(base_preferences_folder_, "");
    }

    for (CFIndex i = 0; i < CFArrayGetCount(preferences_names_list_); ++i) {
        auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(preferences_names_list_, i));
        auto defaults = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(preferences_defaults_defaults_array_, i));
        bool fileHoldsPane = false;
        CFRef<CFMutableDictionaryRef> values =
            CFRef<CFMutableDictionaryRef>::adopt(createMergedPane(name, defaults, &fileHoldsPane));
        loadSecrets(name, values);
        if (!base_preferences_folder_.empty() && (!fileHoldsPane || holdsSecrets(name)))
            panesLeftBySetUp_.push_back({CFRef<CFStringRef>::retain(name),
                                         CFRef<CFDictionaryRef>::adopt(CFDictionaryCreateCopy(nullptr, values))});
        CFDictionarySetValue(group_, name, values);
    }
    // Written as set up, once the first window is on screen: a kill before that leaves the files as
    // they were, which the next start reads to the same values.
    if (!panesLeftBySetUp_.empty())
        dispatch_after_first_paint([] {
            if (sShared)
                sShared->writePanesLeftBySetUp();
        });
}

void Quillmatch_Preferences::writePanesLeftBySetUp()
{
    PaneSaveFailure failure;
    for (const auto& [name, values] : std::exchange(panesLeftBySetUp_, {}))
        savePane(name, values, failure);
    tellSaveFailure(failure);
}

void Quillmatch_Preferences::movePane_file_named(const std::string& oldName, const std::string& newName)
{
    const std::string oldPath = paneFilePath(base_preferences_folder_, oldName);
    const std::string newPath = paneFilePath(base_preferences_folder_, newName);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(oldPath, error)))
        return;
    if (!std::filesystem::exists(std::filesystem::symlink_status(newPath, error)) &&
        std::rename(oldPath.c_str(), newPath.c_str()) == 0)
        return;
    logText("setup_preferences_from_plist_files: prob trying to move apple pref file: " + oldPath);
    if (std::remove(oldPath.c_str()) != 0)
        logText("setup_preferences_from_plist_files: prob trying to remove apple pref file: " + oldPath);
}

// A new dictionary: the defaults with every entry of the pane's file put over them; fileHoldsPane
// tells whether the file already held exactly that.
CFMutableDictionaryRef Quillmatch_Preferences::createMergedPane(CFStringRef name, CFDictionaryRef defaults,
                                                                bool* fileHoldsPane)
{
    *fileHoldsPane = false;
    CFMutableDictionaryRef merged = createMutableCopy(defaults);
    if (base_preferences_folder_.empty())
        return merged;
    const std::string path = paneFilePath(base_preferences_folder_, CFStringToUTF8(name));
    bool damaged = false;
    CFRef<CFMutableDictionaryRef> stored = CFRef<CFMutableDictionaryRef>::adopt(platform::readSettingsFile(path, &damaged));
    if (damaged) {
        logText("setup_preferences_from_plist_files: damaged pane file kept aside as " + path +
                ".damaged; the pane starts from its defaults");
        tellDamagedPane(path);
    }
    CFDictionaryApplyFunction(
        stored,
        [](const void* key, const void* value, void* context) {
            CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(context), key, value);
        },
        merged);
    *fileHoldsPane = stored && CFEqual(stored.get(), merged);
    return merged;
}

void Quillmatch_Preferences::savePane(CFStringRef name, CFDictionaryRef values, PaneSaveFailure& failure)
{
    if (base_preferences_folder_.empty() || !values)
        return;
    storeSecrets(name, values);
    CFRef<CFMutableDictionaryRef> written = CFRef<CFMutableDictionaryRef>::adopt(createMutableCopy(values));
    const std::string pane = CFStringToUTF8(name);
    for (const SecretKey& secret : kSecretKeys) {
        if (pane != secret.pane || !CFDictionaryContainsKey(written, cfString(secret.key)))
            continue;
        const std::string& clear = secrets_[pane + "." + secret.key].clearInFile;
        CFRef<CFStringRef> kept = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(clear));
        CFDictionarySetValue(written, cfString(secret.key), kept);
    }
    const std::string path = paneFilePath(base_preferences_folder_, pane);
    if (platform::writeSettingsFile(path, written, platform::saving::StaleReplacements::clearedByCaller))
        return;
    const int error = errno;
    logText("save_preferences_dictionaries: could not write " + path);
    if (failure.path.empty())
        failure = {path, error};
}

// One message for a save of the panes, however many of their files failed: the first names the cause.
void Quillmatch_Preferences::tellSaveFailure(const PaneSaveFailure& failure)
{
    if (!failure.path.empty())
        Tell_File_Not_Saved(failure.path, File_Error_Reason(failure.error).get());
}

SInt32 Quillmatch_Preferences::save_preferences_dictionaries()
{
    panesLeftBySetUp_.clear();
    PaneSaveFailure failure;
    for (CFIndex i = 0; i < CFArrayGetCount(preferences_names_list_); ++i) {
        auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(preferences_names_list_, i));
        savePane(name, dictionaryForPane(name), failure);
    }
    tellSaveFailure(failure);
    return 0;
}

// Passwords: an empty value in memory means none. A clear password from an older pane file stays in
// memory and in the file, and goes to the keychain at the first save.
void Quillmatch_Preferences::loadSecrets(CFStringRef name, CFDictionaryRef values)
{
    const std::string pane = CFStringToUTF8(name);
    for (const SecretKey& secret : kSecretKeys) {
        CFTypeRef stored = pane == secret.pane ? CFDictionaryGetValue(values, cfString(secret.key)) : nullptr;
        if (isString(stored) && CFStringGetLength(static_cast<CFStringRef>(stored)) > 0)
            secrets_[pane + "." + secret.key].clearInFile = CFStringToUTF8(static_cast<CFStringRef>(stored));
    }
}

// The first reach of a pane that holds passwords puts those of the keychain into it. Every path that
// reads or replaces such a pane comes here first, so the pane still holds what set-up left.
void Quillmatch_Preferences::readKeychainSecrets() const
{
    if (keychainSecrets_ != KeychainSecrets::unread)
        return;
    keychainSecrets_ = KeychainSecrets::read;
    auto* self = const_cast<Quillmatch_Preferences*>(this);   // the shared store is never const
    for (const SecretKey& secret : kSecretKeys) {
        const std::string account = std::string(secret.pane) + "." + secret.key;
        SecretState& state = self->secrets_[account];
        std::string password;
        if (!state.clearInFile.empty() ||
            platform::keychain().find(kKeychainService, account, &password) != platform::KeychainResult::success)
            continue;
        state.inKeychain = password;
        auto values = static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFDictionaryGetValue(group_, cfString(secret.pane))));
        CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(password));
        if (values)
            CFDictionarySetValue(values, cfString(secret.key), text);
    }
}

void Quillmatch_Preferences::storeSecrets(CFStringRef name, CFDictionaryRef values)
{
    const std::string pane = CFStringToUTF8(name);
    for (const SecretKey& secret : kSecretKeys) {
        if (pane != secret.pane)
            continue;
        CFTypeRef value = CFDictionaryGetValue(values, cfString(secret.key));
        storeSecret(pane + "." + secret.key, isString(value) ? CFStringToUTF8(static_cast<CFStringRef>(value)) : "");
    }
}

// Puts the password in the keychain (an empty one removes the item). A refused password stays in
// memory for this run; the user is told once per password, and an older file keeps its clear one.
void Quillmatch_Preferences::storeSecret(const std::string& account, const std::string& password)
{
    SecretState& state = secrets_[account];
    if (password.empty())
        state.clearInFile.clear();
    if (state.inKeychain == password && state.clearInFile.empty())
        return;
    platform::KeychainService& keychain = platform::keychain();
    platform::KeychainResult result = password.empty() ? keychain.remove(kKeychainService, account)
                                                       : keychain.update(kKeychainService, account, password);
    if (result == platform::KeychainResult::notFound)
        result = password.empty() ? platform::KeychainResult::success : keychain.add(kKeychainService, account, password);
    if (result == platform::KeychainResult::success) {
        state.inKeychain = password;
        state.clearInFile.clear();
        state.refused.clear();
        return;
    }
    logText("save_preferences_dictionaries: the keychain refused the password of " + account +
            "; it is kept for this run only");
    if (password.empty() || state.refused == password)
        return;
    state.refused = password;
    Msg_cf2(password == state.clearInFile
                ? CFSTR("The password from an older preferences file could not be moved to the keychain. It stays in "
                        "that file until the keychain accepts it.")
                : CFSTR("The password could not be stored in the keychain, so it is kept only until Quillmatch quits. "
                        "Make sure the desktop's keyring is running and unlocked, then set the password again."));
}

// Migrations after loading.

void Quillmatch_Preferences::migrate()
{
    CFTypeRef captureType = objectForPane_withKey(CFSTR("Capture"), CFSTR("Capture_type"));
    if (isNumber(captureType) && integerOf(captureType) == 0)
        storeInteger(CFSTR("Capture"), CFSTR("Capture_type"), 1);
    for (const MovedKey& moved : kMovedKeys)
        move_key_and_pane_to_key_and_pane_delete_old(cfString(moved.key), cfString(moved.pane), cfString(moved.newKey),
                                                     cfString(moved.newPane), moved.deleteOld);
}

void Quillmatch_Preferences::move_key_and_pane_to_key_and_pane_delete_old(CFStringRef key, CFStringRef pane,
                                                                          CFStringRef newKey, CFStringRef newPane,
                                                                          bool deleteOld)
{
    CFRef<CFTypeRef> value = CFRef<CFTypeRef>::retain(objectForPane_withKey(pane, key));
    if (!value)
        return;
    setPreferenceObject_forPane_withKey(value, newPane, newKey);
    if (deleteOld)
        CFDictionaryRemoveValue(dictionaryForPane(pane), key);
}

// Access.

CFMutableDictionaryRef Quillmatch_Preferences::dictionaryForPane(CFStringRef name) const
{
    if (!name || !group_)
        return nullptr;
    if (holdsSecrets(name))
        readKeychainSecrets();
    // Every value of group_ is a mutable dictionary made here.
    return static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFDictionaryGetValue(group_, name)));
}

CFTypeRef Quillmatch_Preferences::objectForPane_withKey(CFStringRef pane, CFStringRef key) const
{
    // Reading another key of a pane that holds passwords does not reach the keychain.
    CFDictionaryRef values = !pane || !key || isSecret(pane, key) || !group_
                                 ? dictionaryForPane(pane)
                                 : static_cast<CFDictionaryRef>(CFDictionaryGetValue(group_, pane));
    return values && key ? CFDictionaryGetValue(values, key) : nullptr;
}

void Quillmatch_Preferences::setPreferenceObject_ForPane_withKey(CFTypeRef value, CFStringRef pane, CFStringRef key)
{
    CFMutableDictionaryRef values = dictionaryForPane(pane);
    if (!values || !key || !value)
        return;
    setValue_forKey(values, value, key);
}

CFDictionaryRef Quillmatch_Preferences::group() const
{
    readKeychainSecrets();
    return group_;
}

void Quillmatch_Preferences::setGroup(CFDictionaryRef group)
{
    readKeychainSecrets();
    CFRef<CFMutableDictionaryRef> copy = CFRef<CFMutableDictionaryRef>::adopt(createDictionary());
    CFDictionaryApplyFunction(
        group,
        [](const void* key, const void* value, void* context) {
            CFRef<CFMutableDictionaryRef> pane = CFRef<CFMutableDictionaryRef>::adopt(createMutableCopy(value));
            CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(context), key, pane);
        },
        copy.get());
    const NSKeyValueChangeScope change(this, CFSTR("group"));
    group_ = copy;
}

// The software updater's automatic checks follow the General pane's setting, and the other way round.

void Quillmatch_Preferences::generalUpdateCheckChanged()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    CFTypeRef general = objectForPane_withKey(CFSTR("General"), updateChecksKey());
    bool wanted = isNumber(general) && static_cast<CFNumberRef>(general)->boolValue();
    if (defaults->boolForKey(PREFERENCES__Updater_automatic_checks_key()) != wanted)
        defaults->setBool_forKey(wanted, PREFERENCES__Updater_automatic_checks_key());
}

void Quillmatch_Preferences::updaterSettingChanged()
{
    bool updater = NSUserDefaults::standardUserDefaults()->boolForKey(PREFERENCES__Updater_automatic_checks_key());
    CFTypeRef general = objectForPane_withKey(CFSTR("General"), updateChecksKey());
    if (!isNumber(general) || static_cast<CFNumberRef>(general)->boolValue() != updater)
        setBool_forPane_withKey_withBool(CFSTR("General"), updateChecksKey(), updater);
}

// The preferences window.

SInt32 Quillmatch_Preferences::open_preferences_window()
{
    for (CFIndex i = 0; i < CFArrayGetCount(preferences_names_list_); ++i) {
        auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(preferences_names_list_, i));
        CFRef<CFDictionaryRef> copy = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreateCopy(nullptr, dictionaryForPane(name)));
        CFDictionarySetValue(preferences_cancel_Dictionary_, name, copy);
    }
    return 0;
}

// Puts the panes (all, or those named onlyPane) back to the dictionaries of source: the Cancel
// snapshot (by name) or, for null, the defaults.
void Quillmatch_Preferences::resetPanesTo(CFDictionaryRef source, CFStringRef onlyPane)
{
    readKeychainSecrets();
    for (CFIndex i = 0; i < CFArrayGetCount(preferences_names_list_); ++i) {
        auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(preferences_names_list_, i));
        if (onlyPane && !CFEqual(name, onlyPane))
            continue;
        CFTypeRef values = source ? CFDictionaryGetValue(source, name)
                                  : CFArrayGetValueAtIndex(preferences_defaults_defaults_array_, i);
        if (!values)
            continue;
        CFRef<CFMutableDictionaryRef> copy = CFRef<CFMutableDictionaryRef>::adopt(createMutableCopy(values));
        setValue_forKey(group_, copy, name);
    }
    save_preferences_dictionaries();
}

SInt32 Quillmatch_Preferences::set_cancel_preferences_dictionaries()
{
    resetPanesTo(preferences_cancel_Dictionary_, nullptr);
    return 0;
}

SInt32 Quillmatch_Preferences::set_defaults_preferences_dictionaries()
{
    resetPanesTo(nullptr, nullptr);
    return 0;
}

CFStringRef Quillmatch_Preferences::paneForDisplayName(CFStringRef displayName) const
{
    for (const DisplayName& d : kDisplayNames)
        if (CFEqual(displayName, f_localize(cfString(d.display))))
            return cfString(d.pane);
    for (CFIndex i = 0; i < CFArrayGetCount(preferences_names_list_); ++i) {
        auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(preferences_names_list_, i));
        if (CFEqual(displayName, f_localize(name)))
            return name;
    }
    return nullptr;
}

SInt32 Quillmatch_Preferences::perform_Defaults_For_Preference_Pane(CFStringRef displayName)
{
    CFStringRef pane = displayName ? paneForDisplayName(displayName) : nullptr;
    if (!pane) {
        KQAssertionFailed("pane != nil", __FILE__, __LINE__, __func__);
        return 0;
    }
    resetPanesTo(nullptr, pane);
    return 0;
}

// Typed access.

CFTypeRef Quillmatch_Preferences::preferenceObjectForPane_withKey(CFStringRef pane, CFStringRef key)
{
    CFTypeRef value = sharedQuillmatch_Preferences()->objectForPane_withKey(pane, key);
    if (!value)
        logLine(CFSTR("preferenceObjectForPane: Unknown preference pane=%@ key=%@"), pane, key);
    return autoreleased(value);
}

void Quillmatch_Preferences::setPreferenceObject_forPane_withKey(CFTypeRef value, CFStringRef pane, CFStringRef key)
{
    lookUp(CFSTR("setPreferenceObject: Unknown preference pane=%@ key=%@"), pane, key);
    store(value, pane, key);
}

Boolean Quillmatch_Preferences::bool_forPane_withKey(CFStringRef pane, CFStringRef key)
{
    return integerOf(lookUp(CFSTR("bool_forPane: Unknown preference pane=%@ key=%@"), pane, key)) != 0;
}

void Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFStringRef pane, CFStringRef key, Boolean value)
{
    lookUp(nullptr, pane, key);
    store(value ? kCFBooleanTrue : kCFBooleanFalse, pane, key);
}

SInt32 Quillmatch_Preferences::int_forPane_withKey(CFStringRef pane, CFStringRef key)
{
    return static_cast<SInt32>(integerOf(lookUp(CFSTR("int_forPane: Unknown preference pane=%@ key=%@"), pane, key)));
}

void Quillmatch_Preferences::setInt_forPane_withKey_withInt(CFStringRef pane, CFStringRef key, SInt32 value)
{
    lookUp(CFSTR("setInt_forPane: Unknown preference pane=%@ key=%@"), pane, key);
    storeInteger(pane, key, value);
}

long Quillmatch_Preferences::integer_forPane_withKey(CFStringRef pane, CFStringRef key)
{
    return static_cast<long>(integerOf(lookUp(CFSTR("integer_forPane: Unknown preference pane=%@ key=%@"), pane, key)));
}

void Quillmatch_Preferences::setInteger_forPane_withKey_withInteger(CFStringRef pane, CFStringRef key, long value)
{
    lookUp(CFSTR("setInteger_forPane: Unknown preference pane=%@ key=%@"), pane, key);
    storeInteger(pane, key, value);
}

long Quillmatch_Preferences::long_forPane_withKey(CFStringRef pane, CFStringRef key)
{
    return static_cast<long>(integerOf(lookUp(CFSTR("long_forPane: Unknown preference pane=%@ key=%@"), pane, key)));
}

void Quillmatch_Preferences::setLong_forPane_withKey_withLong(CFStringRef pane, CFStringRef key, long value)
{
    lookUp(CFSTR("setLong_forPane: Unknown preference pane=%@ key=%@"), pane, key);
    storeInteger(pane, key, value);
}

double Quillmatch_Preferences::double_forPane_withKey(CFStringRef pane, CFStringRef key)
{
    return realOf(lookUp(CFSTR("double_forPane: Unknown preference pane=%@ key=%@"), pane, key));
}

void Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(CFStringRef pane, CFStringRef key, double value)
{
    lookUp(CFSTR("setDouble_forPane: Unknown preference pane=%@ key=%@"), pane, key);
    storeReal(pane, key, value);
}

float Quillmatch_Preferences::float_forPane_withKey(CFStringRef pane, CFStringRef key)
{
    return static_cast<float>(realOf(lookUp(CFSTR("float_forPane: Unknown preference pane=%@ key=%@"), pane, key)));
}

void Quillmatch_Preferences::setFloat_forPane_withKey_withFloat(CFStringRef pane, CFStringRef key, float value)
{
    lookUp(CFSTR("setFloat_forPane: Unknown preference pane=%@ key=%@"), pane, key);
    storeReal(pane, key, value);
}

CFStringRef Quillmatch_Preferences::string_forPane_withKey(CFStringRef pane, CFStringRef key)
{
    CFTypeRef value = lookUp(CFSTR("string_forPane: Unknown preference pane=%@ key=%@"), pane, key);
    return isString(value) ? static_cast<CFStringRef>(value) : nullptr;
}

void Quillmatch_Preferences::setString_forPane_withKey_withString(CFStringRef pane, CFStringRef key, CFStringRef value)
{
    lookUp(CFSTR("setString_forPane: Unknown preference pane=%@ key=%@"), pane, key);
    store(value, pane, key);
}

CFArrayRef Quillmatch_Preferences::array_forPane_withKey(CFStringRef pane, CFStringRef key)
{
    CFTypeRef value = lookUp(CFSTR("array_forPane: Unknown preference pane=%@ key=%@"), pane, key);
    return value && CFGetTypeID(value) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(value) : nullptr;
}

void Quillmatch_Preferences::setArray_forPane_withKey_withColor(CFStringRef pane, CFStringRef key, CFArrayRef value)
{
    lookUp(CFSTR("setArray_forPane: Unknown preference pane=%@ key=%@"), pane, key);
    store(value, pane, key);
}

NSColor* Quillmatch_Preferences::color_forPane_withKey(CFStringRef pane, CFStringRef key)
{
    CFTypeRef value = lookUp(CFSTR("color_forPane: Unknown preference pane=%@ key=%@"), pane, key);
    if (!value || CFGetTypeID(value) != CFDataGetTypeID())
        return nullptr;
    NSColor* colour = NSUnarchiver::unarchiveObjectWithData(static_cast<CFDataRef>(value));
    if (colour)
        CFRetain(colour);
    return colour;
}

void Quillmatch_Preferences::setColor_forPane_withKey_withColor(CFStringRef pane, CFStringRef key, const NSColor* value)
{
    lookUp(CFSTR("setColor_forPane: Unknown preference pane=%@ key=%@"), pane, key);
    if (NSData* archive = NSArchiver::archivedDataWithRootObject(value))
        store(archive, pane, key);
}

RGBColor Quillmatch_Preferences::RGBColor_forPane_withKey(CFStringRef pane, CFStringRef key)
{
    CFTypeRef value = lookUp(nullptr, pane, key);
    NSColor* colour = value && CFGetTypeID(value) == CFDataGetTypeID()
                          ? NSUnarchiver::unarchiveObjectWithData(static_cast<CFDataRef>(value))
                          : nullptr;
    if (!colour)
        return {30000, 30000, 30000};
    auto component = [](CGFloat c) { return static_cast<UInt16>(std::lround(c * 65535.0)); };
    return {component(colour->redComponent()), component(colour->greenComponent()), component(colour->blueComponent())};
}

void Quillmatch_Preferences::setRGBColor_forPane_withKey_withColor(CFStringRef pane, CFStringRef key, RGBColor value)
{
    lookUp(nullptr, pane, key);
    NSColor* colour =
        NSColor::colorWithDeviceRed_green_blue_alpha(value.red / 65535.0, value.green / 65535.0, value.blue / 65535.0, 1.0);
    if (NSData* archive = NSArchiver::archivedDataWithRootObject(colour))
        store(archive, pane, key);
}

CFStringRef Quillmatch_Preferences::string_forPane_withKey_atArrayPosition(CFStringRef pane, CFStringRef key,
                                                                           long position)
{
    CFTypeRef value = lookUp(nullptr, pane, key);
    if (!value) {
        logLine(CFSTR("string_forPane: Unknown preference pane=%@ key=%@ index=%ld"), pane, key, position);
        return nullptr;
    }
    auto array = CFGetTypeID(value) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(value) : nullptr;
    if (position < 0 || position >= CFArrayGetCount(array)) {
        logLine(CFSTR("string_forPane: count not high enough for preference pane=%@ key=%@ index=%ld"), pane, key,
                position);
        return nullptr;
    }
    CFTypeRef element = CFArrayGetValueAtIndex(array, position);
    return isString(element) ? static_cast<CFStringRef>(element) : nullptr;
}

void Quillmatch_Preferences::setString_forPane_withKey_atArrayPosition_withString(CFStringRef pane, CFStringRef key,
                                                                                  long position, CFStringRef value)
{
    CFTypeRef stored = lookUp(nullptr, pane, key);
    if (!stored)
        logLine(CFSTR("setString_forPane: Unknown preference pane=%@ key=%@ index=%ld"), pane, key, position);
    if (position < 0 || !value)
        return;
    CFRef<CFMutableArrayRef> array =
        CFRef<CFMutableArrayRef>::adopt(stored && CFGetTypeID(stored) == CFArrayGetTypeID()
                                            ? CFArrayCreateMutableCopy(nullptr, 0, static_cast<CFArrayRef>(stored))
                                            : CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    while (CFArrayGetCount(array) <= position)
        CFArrayAppendValue(array, CFSTR(""));
    CFArraySetValueAtIndex(array, position, value);
    CFRef<CFArrayRef> result = CFRef<CFArrayRef>::adopt(CFArrayCreateCopy(nullptr, array));
    store(result, pane, key);
}
