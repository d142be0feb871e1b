// User defaults, the preferences folder and whole-file settings.
#include "platform/appkit/services/user_defaults.h"

#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/key_value_observing.h"

#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/saving/replacement_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

fs::path configHome()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return config;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return fs::path(home) / ".config";
    return {};
}

// Makes each missing folder of the path private; true when the path is a folder afterwards.
bool makeFolders(const fs::path& folder)
{
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void setAside(const std::string& path)
{
    std::rename(path.c_str(), (path + ".damaged").c_str());
}

}  // namespace

std::string preferencesFolder()
{
    fs::path base = configHome();
    if (base.empty() || !makeFolders(base))
        return {};
    fs::path folder = base / "Quillmatch";
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return {};
    if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), st.st_mode & 0700) != 0)
        return {};
    return folder.string();
}

CFMutableDictionaryRef readSettingsFile(const std::string& path, bool* damaged)
{
    *damaged = false;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status))
        return nullptr;
    // Only a regular file is read: a link, a pipe or a device is set aside like a damaged file.
    std::string bytes;
    const bool read = !fs::is_symlink(status) &&
                      readRegularFile(path, static_cast<std::size_t>(kSettingsFileMaxBytes), bytes) == FileReadFailure::none;
    CFRef<CFTypeRef> plist;
    if (read && !bytes.empty()) {
        CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(
            CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
        plist = CFRef<CFTypeRef>::adopt(CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, nullptr, nullptr));
    }
    if (!plist || CFGetTypeID(plist) != CFDictionaryGetTypeID()) {
        setAside(path);
        *damaged = true;
        return nullptr;
    }
    return CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(plist.get()));
}

namespace {

// Whether the regular file at path already holds exactly these bytes: writing them again (and
// waiting for the disk) is then saved, as at each start-up for every unchanged settings file.
bool holdsExactly(const std::string& path, const std::string& bytes)
{
    std::string held;
    return readRegularFile(path, bytes.size(), held) == FileReadFailure::none && held == bytes;
}

}  // namespace

bool writeSettingsFile(const std::string& path, CFDictionaryRef settings, saving::StaleReplacements stale)
{
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, settings, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    if (!data) {
        errno = EINVAL;
        return false;
    }
    const auto* start = reinterpret_cast<const char*>(CFDataGetBytePtr(data));
    const std::string bytes(start, static_cast<std::size_t>(CFDataGetLength(data)));
    if (holdsExactly(path, bytes))
        return true;
    // A file written the first time (every pane at a first start) does not hold up start-up
    // waiting for the disk; a file that replaces another keeps the old one until the new is on disk.
    int failure = 0;
    {
        errno = 0;
        saving::ReplacementFile file(path, stale);
        if (!file.write(bytes) || !file.commit(saving::Durability::newFileFlushedLater))
            failure = errno != 0 ? errno : EIO;
    }
    errno = failure;
    return failure == 0;
}

}  // namespace platform

NSUserDefaults* NSUserDefaults::standardUserDefaults()
{
    static NSUserDefaults* const shared = new NSUserDefaults;
    return shared;
}

NSUserDefaults::NSUserDefaults()
{
    std::string folder = platform::preferencesFolder();
    if (!folder.empty()) {
        path_ = folder + "/" + platform::kUserDefaultsFileName;
        bool damaged = false;
        values_ = CFRef<CFMutableDictionaryRef>::adopt(platform::readSettingsFile(path_, &damaged));
    }
    if (!values_)
        values_ = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

CFTypeID NSUserDefaults::typeID() const { return 0x55444654; }   // 'UDFT'

bool NSUserDefaults::valueForUndefinedKey(CFStringRef key, CFRef<CFTypeRef>& value) const
{
    value = CFRef<CFTypeRef>::retain(objectForKey(key));
    return true;
}

bool NSUserDefaults::setValue_forUndefinedKey(CFTypeRef value, CFStringRef key)
{
    setObject_forKey(value, key);
    return true;
}

CFTypeRef NSUserDefaults::objectForKey(CFStringRef key) const
{
    return key ? CFDictionaryGetValue(values_, key) : nullptr;
}

void NSUserDefaults::setObject_forKey(CFTypeRef value, CFStringRef key)
{
    if (!key)
        return;
    const NSKeyValueChangeScope change(this, key);
    if (value)
        CFDictionarySetValue(values_, key, value);
    else
        CFDictionaryRemoveValue(values_, key);
}

void NSUserDefaults::removeObjectForKey(CFStringRef key)
{
    setObject_forKey(nullptr, key);
}

void NSUserDefaults::removePersistentDomain()
{
    const CFIndex count = CFDictionaryGetCount(values_);
    std::vector<const void*> keys(static_cast<std::size_t>(count));
    CFDictionaryGetKeysAndValues(values_, keys.data(), nullptr);
    std::vector<CFRef<CFStringRef>> held;
    for (const void* key : keys)
        held.push_back(CFRef<CFStringRef>::retain(static_cast<CFStringRef>(key)));
    for (const auto& key : held)
        removeObjectForKey(key.get());
}

CFRef<CFDictionaryRef> NSUserDefaults::dictionaryRepresentation() const
{
    return CFRef<CFDictionaryRef>::adopt(CFDictionaryCreateCopy(nullptr, values_));
}

Boolean NSUserDefaults::boolForKey(CFStringRef key) const
{
    CFTypeRef value = objectForKey(key);
    if (!value || (CFGetTypeID(value) != CFNumberGetTypeID() && CFGetTypeID(value) != CFBooleanGetTypeID()))
        return false;
    return static_cast<CFNumberRef>(value)->boolValue();
}

void NSUserDefaults::setBool_forKey(Boolean value, CFStringRef key)
{
    setObject_forKey(value ? kCFBooleanTrue : kCFBooleanFalse, key);
}

CFArrayRef NSUserDefaults::arrayForKey(CFStringRef key) const
{
    CFTypeRef value = objectForKey(key);
    return value && CFGetTypeID(value) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(value) : nullptr;
}

bool NSUserDefaults::synchronize()
{
    if (path_.empty()) {
        errno = ENOENT;
        platform::logSaveFailure(platform::kUserDefaultsFileName, "there is no preferences folder");
        return false;
    }
    if (platform::writeSettingsFile(path_, values_))
        return true;
    const int error = errno;
    platform::logSaveFailure(path_, std::strerror(error));
    errno = error;
    return false;
}
