// The application bundle over the resource folder, its string tables read as property lists, and
// the preferred languages from the locale environment.
#include "platform/appkit/bundle.h"

#include "platform/cf/data.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/plist.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr CFTypeID kBundleTypeID = 0x424E444C;   // 'BNDL'

const char* const kTablesFolder = "translations";
const char* const kDevelopmentLocalization = "en";

std::optional<fs::path> existingFolder(const fs::path& folder)
{
    std::error_code error;
    if (!folder.empty() && fs::is_directory(folder, error))
        return fs::canonical(folder, error);
    return std::nullopt;
}

std::string programResourceFolder()
{
    if (const char* named = std::getenv("QUILL_RESOURCES"))
        if (auto folder = existingFolder(named))
            return folder->string();
    std::error_code error;
    const fs::path executableFolder = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error)
        return {};
    for (const fs::path& candidate : {executableFolder / "resources", executableFolder / ".." / "share" / "quillmatch"})
        if (auto folder = existingFolder(candidate))
            return folder->string();
    return {};
}

bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void reportDamagedTable(const fs::path& file, const char* why)
{
    platform::developerLog(platform::LogLevel::Warning, "appkit/bundle",
                           "string table %s %s; it counts as empty", file.c_str(), why);
}

// The dictionary of the table file; null when it is missing or damaged.
CFRef<CFDictionaryRef> readTable(const fs::path& file)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error)
        return {};
    if (size > static_cast<std::uintmax_t>(kStringTableMaxBytes)) {
        reportDamagedTable(file, "is too large");
        return {};
    }
    std::vector<UInt8> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        reportDamagedTable(file, "cannot be read");
        return {};
    }
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(kCFAllocatorDefault, bytes.data(), static_cast<CFIndex>(bytes.size())));
    const auto list = CFRef<CFPropertyListRef>::adopt(
        CFPropertyListCreateWithData(kCFAllocatorDefault, data, kCFPropertyListImmutable, nullptr, nullptr));
    if (!list || CFGetTypeID(list) != CFDictionaryGetTypeID()) {
        reportDamagedTable(file, "is not a dictionary of strings");
        return {};
    }
    return CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(list.get()));
}

// "de_DE.UTF-8@euro" -> "de-DE"; empty for "C", "POSIX" and empty entries.
std::string languageCode(std::string entry)
{
    entry = entry.substr(0, entry.find_first_of(".@"));
    if (entry == "C" || entry == "POSIX")
        return {};
    for (char& c : entry)
        if (c == '_')
            c = '-';
    return entry;
}

std::vector<std::string> preferredLanguageCodes()
{
    std::vector<std::string> codes;
    auto add = [&](const std::string& entry) {
        std::string code = languageCode(entry);
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    };
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string entries = list;
        for (std::size_t start = 0; start <= entries.size();) {
            const std::size_t end = std::min(entries.find(':', start), entries.size());
            add(entries.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            add(value);
            break;
        }
    }
    return codes;
}

std::string chooseLocalization(const fs::path& tables)
{
    for (const std::string& code : preferredLanguageCodes()) {
        std::string underscored = code;
        std::replace(underscored.begin(), underscored.end(), '-', '_');
        for (const std::string& name : {code, underscored, code.substr(0, code.find('-'))})
            if (isPlainFileName(name) && existingFolder(tables / name))
                return name;
    }
    return kDevelopmentLocalization;
}

std::mutex mainBundleLock;
CFRef<NSBundle*> installedMainBundle;

}  // namespace

struct NSBundle::State {
    std::mutex lock;
    fs::path resources;
    CFRef<CFStringRef> resourcePath;
    CFRef<CFStringRef> localization;   // chosen on first use
    std::map<std::string, CFRef<CFDictionaryRef>> tables;

    fs::path tablesFolder() const { return resources / kTablesFolder; }

    CFStringRef chosenLocalization()
    {
        if (!localization)
            localization = CFRef<CFStringRef>::adopt(
                CFStringCreateWithUTF8(resources.empty() ? kDevelopmentLocalization : chooseLocalization(tablesFolder())));
        return localization;
    }

    CFDictionaryRef table(const std::string& name)
    {
        if (auto known = tables.find(name); known != tables.end())
            return known->second;
        CFRef<CFDictionaryRef>& entry = tables[name];
        if (resources.empty() || !isPlainFileName(name))
            return nullptr;
        const std::string fileName = name + ".plist";
        const fs::path localized = tablesFolder() / CFStringToUTF8(chosenLocalization()) / fileName;
        std::error_code error;
        entry = readTable(fs::exists(localized, error) ? localized : tablesFolder() / fileName);
        return entry;
    }
};

NSBundle::NSBundle(CFStringRef resourcePath) : state_(new State)
{
    const std::string path = CFStringToUTF8(resourcePath);
    if (path.empty())
        return;
    state_->resources = path;
    state_->resourcePath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
}

NSBundle::~NSBundle() = default;

CFTypeID NSBundle::typeID() const { return kBundleTypeID; }

NSBundle* NSBundle::mainBundle()
{
    static NSBundle* const program = [] {
        const std::string folder = programResourceFolder();
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder));
        return new NSBundle(folder.empty() ? nullptr : path.get());
    }();
    std::lock_guard<std::mutex> hold(mainBundleLock);
    return installedMainBundle ? installedMainBundle.get() : program;
}

void NSBundle::setMainBundle(NSBundle* bundle)
{
    std::lock_guard<std::mutex> hold(mainBundleLock);
    installedMainBundle = CFRef<NSBundle*>::retain(bundle);
}

CFStringRef NSBundle::resourcePath() const { return state_->resourcePath; }

CFStringRef NSBundle::localization() const
{
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->chosenLocalization();
}

CFStringRef NSBundle::pathForImageResource(CFStringRef name) const
{
    const std::string fileName = name ? CFStringToUTF8(name) : std::string();
    if (!state_->resourcePath || !isPlainFileName(fileName))
        return nullptr;
    const fs::path resources = CFStringToUTF8(state_->resourcePath);
    for (const fs::path& folder : {resources / "images", resources}) {
        for (const char* extension : {"", ".svg", ".png"}) {
            const fs::path file = folder / (fileName + extension);
            std::error_code error;
            if (fs::is_regular_file(file, error)) {
                CFStringRef path = CFStringCreateWithUTF8(file.string());
                CFAutorelease(path);
                return path;
            }
        }
    }
    return nullptr;
}

CFStringRef NSBundle::pathForResource_ofType_inDirectory(CFStringRef name, CFStringRef type, CFStringRef directory) const
{
    const std::string fileName = name ? CFStringToUTF8(name) + "." + CFStringToUTF8(type) : std::string();
    const std::string folder = directory ? CFStringToUTF8(directory) : std::string();
    if (!state_->resourcePath || !name || !isPlainFileName(fileName) || (directory && !isPlainFileName(folder)))
        return nullptr;
    const fs::path file = fs::path(CFStringToUTF8(state_->resourcePath)) / folder / fileName;
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return nullptr;
    CFStringRef path = CFStringCreateWithUTF8(file.string());
    CFAutorelease(path);
    return path;
}

CFBundleRef CFBundleGetMainBundle() { return NSBundle::mainBundle(); }

CFStringRef CFBundleCopyLocalizedString(CFBundleRef bundle, CFStringRef key, CFStringRef value, CFStringRef tableName)
{
    CFStringRef found = nullptr;
    if (bundle && key) {
        const std::string name = tableName ? CFStringToUTF8(tableName) : "Localizable";
        std::lock_guard<std::mutex> hold(bundle->state_->lock);
        CFDictionaryRef table = bundle->state_->table(name);
        CFTypeRef entry = table ? CFDictionaryGetValue(table, key) : nullptr;
        if (entry && CFGetTypeID(entry) == CFStringGetTypeID())
            found = static_cast<CFStringRef>(entry);
    }
    if (!found)
        found = value && CFStringGetLength(value) > 0 ? value : key;
    return found ? CFStringCreateCopy(kCFAllocatorDefault, found) : nullptr;
}

CFArrayRef NSLocale::preferredLanguages()
{
    std::vector<CFRef<CFStringRef>> codes;
    std::vector<const void*> values;
    for (const std::string& code : preferredLanguageCodes()) {
        codes.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(code)));
        values.push_back(codes.back().get());
    }
    CFArrayRef array = CFArrayCreate(kCFAllocatorDefault, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks);
    return static_cast<CFArrayRef>(CFAutorelease(array));
}

std::string NSLocale::currentRegionName()
{
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        const std::string entry = value;
        const std::string id = entry.substr(0, entry.find_first_of(".@"));
        if (id.find_first_of("_-") == std::string::npos)
            return {};   // a language alone ("C", "POSIX", "en") names no region: no need of ICU
        const icu::Locale locale(id.c_str());
        if (!*locale.getCountry())
            return {};
        icu::UnicodeString country;
        locale.getDisplayCountry(icu::Locale::getEnglish(), country);
        std::string text;
        return country.toUTF8String(text);
    }
    return {};
}
