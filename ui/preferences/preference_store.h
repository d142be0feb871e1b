// The preference store: one shared object for the life of the program that keeps one dictionary
// of values per preference pane, filled at creation from the pane's defaults merged with the
// pane's property-list file ("<pane>_preferences.plist" in the preferences folder, XML, types
// kept) and written back whole when asked. Every subsystem reads its settings here by pane and
// key, at the moment it needs them.
//
// - Typed class getters and setters log a missing pane or key to the developer log and answer NO,
//   0, 0.0 or null; setters add a missing key to an existing pane and ignore a missing pane.
// - Passwords among the preferences ("Communication" / "server_password") are kept in the
//   keychain, never in a pane file: the file holds the empty string in their place, and a clear
//   password found in an older file is moved to the keychain. The keychain is first asked when its
//   pane is first reached after set-up. A password the keychain refuses is
//   kept for this run only and the user is told; an older file keeps its clear password until the
//   keychain has accepted it.
// - A pane file that cannot be read is renamed aside (".damaged"), the pane starts from its
//   defaults, and the user is told both.
// - Every value is reachable by key-value coding at "self.group.<pane>.<key>": observers of such a
//   key path are told of every change made through the store or the key path, and bindings to it
//   write into the pane.
// Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Quillmatch_Preferences : public NSObject, public NSKeyValueCoding, public NSKeyValueObserver {
public:
    // The one store, created and set up (defaults, files, migrations) on the first call.
    static Quillmatch_Preferences* sharedQuillmatch_Preferences();
    // Tests only: deletes the shared store, so that the next call starts as a new run would.
    static void discardShared();

    Quillmatch_Preferences(const Quillmatch_Preferences&) = delete;
    Quillmatch_Preferences& operator=(const Quillmatch_Preferences&) = delete;
    CFTypeID typeID() const override;
    // The key "group".
    const NSKeyValueKeys& keyValueKeys() const override;
    // The store's observations: its own General pane's update setting, and the updater's setting
    // in the user defaults.
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                       void* context) override;
    // Observes a key path of the store that holds no password: registering looks the path up
    // without reading the keychain, which waits for the first use of a password.
    void addObserverOfPlainKeyPath(NSKeyValueObserver* observer, CFStringRef keyPath);

    // Registration and access. Names and keys are the store's own (see preference_panes.h).
    SInt32 add_preference_for_pane_withDefaults(CFStringRef name, CFDictionaryRef defaults);
    CFMutableDictionaryRef dictionaryForPane(CFStringRef name) const;   // not owned; null when none
    CFTypeRef objectForPane_withKey(CFStringRef pane, CFStringRef key) const;   // not owned; no log
    void setPreferenceObject_ForPane_withKey(CFTypeRef value, CFStringRef pane, CFStringRef key);
    void move_key_and_pane_to_key_and_pane_delete_old(CFStringRef key, CFStringRef pane, CFStringRef newKey,
                                                      CFStringRef newPane, bool deleteOld);
    // Pane name to the pane's live values; not owned. setGroup stores a copy.
    CFDictionaryRef group() const;
    void setGroup(CFDictionaryRef group);

    // The preferences window: snapshot on opening, Cancel, Default, Default of one pane (by its
    // display name), OK. Each returns 0; all but the snapshot save every pane.
    SInt32 open_preferences_window();
    SInt32 set_cancel_preferences_dictionaries();
    SInt32 set_defaults_preferences_dictionaries();
    SInt32 perform_Defaults_For_Preference_Pane(CFStringRef displayName);
    // A pane file that cannot be written is logged; the user is told once per save, naming the
    // first such file and why, as for a document.
    SInt32 save_preferences_dictionaries();
    // Writes the pane files that set-up found missing or short of their pane, as set-up left them,
    // unless every pane has been saved since; a start queues it for after the first window has
    // painted. A failure is told as for a save.
    void writePanesLeftBySetUp();

    // The preferences folder (empty when it could not be made).
    const std::string& base_preferences_folder() const { return base_preferences_folder_; }
    // The flag hotkeys read from the user defaults at creation.
    CFMutableArrayRef flagging_array() const { return c_flagging_array_; }
    bool flagging_enabled() const { return is_flagging_enabled_; }
    void setFlagging_enabled(bool enabled) { is_flagging_enabled_ = enabled; }

    // Typed access on the shared store. Values returned as objects are autoreleased, except the
    // colour of color_forPane_withKey, which the caller releases.
    static CFTypeRef preferenceObjectForPane_withKey(CFStringRef pane, CFStringRef key);
    static void setPreferenceObject_forPane_withKey(CFTypeRef value, CFStringRef pane, CFStringRef key);
    static Boolean bool_forPane_withKey(CFStringRef pane, CFStringRef key);
    static void setBool_forPane_withKey_withBool(CFStringRef pane, CFStringRef key, Boolean value);
    static SInt32 int_forPane_withKey(CFStringRef pane, CFStringRef key);
    static void setInt_forPane_withKey_withInt(CFStringRef pane, CFStringRef key, SInt32 value);
    static long integer_forPane_withKey(CFStringRef pane, CFStringRef key);
    static void setInteger_forPane_withKey_withInteger(CFStringRef pane, CFStringRef key, long value);
    static long long_forPane_withKey(CFStringRef pane, CFStringRef key);
    static void setLong_forPane_withKey_withLong(CFStringRef pane, CFStringRef key, long value);
    static double double_forPane_withKey(CFStringRef pane, CFStringRef key);
    static void setDouble_forPane_withKey_withDouble(CFStringRef pane, CFStringRef key, double value);
    static float float_forPane_withKey(CFStringRef pane, CFStringRef key);
    static void setFloat_forPane_withKey_withFloat(CFStringRef pane, CFStringRef key, float value);
    static CFStringRef string_forPane_withKey(CFStringRef pane, CFStringRef key);
    static void setString_forPane_withKey_withString(CFStringRef pane, CFStringRef key, CFStringRef value);
    static CFArrayRef array_forPane_withKey(CFStringRef pane, CFStringRef key);
    static void setArray_forPane_withKey_withColor(CFStringRef pane, CFStringRef key, CFArrayRef value);
    static NSColor* color_forPane_withKey(CFStringRef pane, CFStringRef key);
    static void setColor_forPane_withKey_withColor(CFStringRef pane, CFStringRef key, const NSColor* value);
    // Grey (30000, 30000, 30000) when the value is missing or not a colour.
    static RGBColor RGBColor_forPane_withKey(CFStringRef pane, CFStringRef key);
    static void setRGBColor_forPane_withKey_withColor(CFStringRef pane, CFStringRef key, RGBColor value);
    // One element of an array of strings; the setter pads the array with "" up to the position.
    static CFStringRef string_forPane_withKey_atArrayPosition(CFStringRef pane, CFStringRef key, long position);
    static void setString_forPane_withKey_atArrayPosition_withString(CFStringRef pane, CFStringRef key, long position,
                                                                     CFStringRef value);

private:
    Quillmatch_Preferences() = default;
    ~Quillmatch_Preferences() override;
    void prepareSetup();
    void setup_singleton();
    void setup_preferences_from_plist_files();
    void migrate();
    void movePane_file_named(const std::string& oldName, const std::string& newName);
    CFMutableDictionaryRef createMergedPane(CFStringRef name, CFDictionaryRef defaults, bool* fileHoldsPane);
    void resetPanesTo(CFDictionaryRef source, CFStringRef onlyPane);
    // The first pane file of a save that could not be written, and why (an error number).
    struct PaneSaveFailure {
        std::string path;
        int error = 0;
    };
    void savePane(CFStringRef name, CFDictionaryRef values, PaneSaveFailure& failure);
    static void tellSaveFailure(const PaneSaveFailure& failure);
    void loadSecrets(CFStringRef name, CFDictionaryRef values);
    void readKeychainSecrets() const;
    void storeSecrets(CFStringRef name, CFDictionaryRef values);
    void storeSecret(const std::string& account, const std::string& password);
    CFStringRef paneForDisplayName(CFStringRef displayName) const;
    void updaterSettingChanged();
    void generalUpdateCheckChanged();

    CFRef<CFMutableArrayRef> c_flagging_array_;
    bool is_flagging_enabled_ = false;
    CFRef<CFMutableArrayRef> preferences_names_list_;
    CFRef<CFMutableArrayRef> preferences_defaults_defaults_array_;
    CFRef<CFMutableDictionaryRef> preferences_cancel_Dictionary_;
    std::string base_preferences_folder_;
    std::vector<std::pair<CFRef<CFStringRef>, CFRef<CFDictionaryRef>>> panesLeftBySetUp_;
    CFRef<CFMutableDictionaryRef> group_;
    // A password's state, by "<pane>.<key>": as last read from or written to the keychain, as an
    // older pane file holds it in clear until the keychain accepts it, and as last refused (told once).
    struct SecretState {
        std::string inKeychain;
        std::string clearInFile;
        std::string refused;
    };
    std::map<std::string, SecretState> secrets_;
    // Passwords are read from the keychain when their pane's values are first reached after set-up,
    // not during it, so that starting asks no secret service.
    enum class KeychainSecrets { settingUp, unread, read };
    mutable KeychainSecrets keychainSecrets_ = KeychainSecrets::settingUp;
};
