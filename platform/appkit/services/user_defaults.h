// User defaults: the program's remembered settings by key (property-list values), kept in
// "UserDefaults.plist" of the user's preferences folder. Loaded on first use; synchronize() writes
// the file whole (a fresh file renamed over the old one). A damaged file is renamed aside with the
// suffix ".damaged" and the defaults start empty. Every key is a key of key-value coding, so that
// observers of a key (key_value_observing.h) are told of each change of its value. Main thread.
#pragma once

#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/saving/replacement_file.h"

#include <string>

namespace platform {

// The preferences folder, $XDG_CONFIG_HOME/Quillmatch ($HOME/.config/Quillmatch when unset): made
// with permissions 0700 when missing, group and other permissions taken from an existing one, never
// widened. "" when it cannot be made or is not a folder of its own (a symbolic link, a file).
std::string preferencesFolder();

// The name of the user defaults' file in the preferences folder.
inline constexpr const char* kUserDefaultsFileName = "UserDefaults.plist";

// Largest settings file that is read (bytes); larger files count as damaged.
inline constexpr long kSettingsFileMaxBytes = 8L * 1024 * 1024;

// Reads a settings file written as a property list with a dictionary root. Null when the file is
// absent; when it is not a regular file, cannot be read, is too large or is not such a property
// list, it is renamed aside to path + ".damaged" (replacing an earlier one) and *damaged is set.
// The caller releases.
CFMutableDictionaryRef readSettingsFile(const std::string& path, bool* damaged);
// Writes the dictionary as an XML property list, whole, to a fresh file renamed over path (see
// replacement_file.h for the stale fresh files of its folder); false with errno set on failure,
// the old file then untouched.
bool writeSettingsFile(const std::string& path, CFDictionaryRef settings,
                       saving::StaleReplacements stale = saving::StaleReplacements::removedFirst);

}  // namespace platform

class NSUserDefaults : public NSObject, public NSKeyValueCoding {
public:
    static NSUserDefaults* standardUserDefaults();
    CFTypeID typeID() const override;
    // Every key answers its value; setting one stores it.
    bool valueForUndefinedKey(CFStringRef key, CFRef<CFTypeRef>& value) const override;
    bool setValue_forUndefinedKey(CFTypeRef value, CFStringRef key) override;

    // The value or null; not owned, valid until the key changes.
    CFTypeRef objectForKey(CFStringRef key) const;
    // Stores a property-list value (null removes the key) and tells the key's observers.
    void setObject_forKey(CFTypeRef value, CFStringRef key);
    void removeObjectForKey(CFStringRef key);
    // Removes every key (each key's observers are told), as if the program had never run.
    void removePersistentDomain();
    // A copy of every key and value (a new dictionary).
    CFRef<CFDictionaryRef> dictionaryRepresentation() const;
    Boolean boolForKey(CFStringRef key) const;           // false unless a number or boolean
    void setBool_forKey(Boolean value, CFStringRef key);
    CFArrayRef arrayForKey(CFStringRef key) const;       // null unless an array; not owned
    // Writes the file; false (errno set, see writeSettingsFile, and the failed save logged) when it
    // could not be written.
    bool synchronize();

private:
    NSUserDefaults();
    std::string path_;
    CFRef<CFMutableDictionaryRef> values_;
};
