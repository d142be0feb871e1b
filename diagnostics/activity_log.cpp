// The activity log file.
#include "diagnostics/activity_log.h"

#include "diagnostics/analytics_reporter.h"

#include "core/files/file_paths.h"
#include "core/files/well_known_folders.h"
#include "core/application_version.h"

#include "platform/appkit/bundle.h"
#include "platform/cf/data.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/saving/replacement_file.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Positions of the swaps, four decimal digits each.
constexpr char kLineKey[] = "0003001100070000001400020009000500150001001200060004001300100008";
constexpr std::size_t kBlankRun = 16;
constexpr char kEnd[] = "<E>";
constexpr char kExtension[] = ".ActivityLogger2";
constexpr std::uintmax_t kLargestLog = 64u << 20;
constexpr std::uintmax_t kLargestSettings = 1u << 20;

std::once_flag g_loggerMade;
KQLogActivity* g_logger = nullptr;
std::once_flag g_allowDecided;
std::optional<bool> g_allow;
std::once_flag g_pathNamed;
std::string g_logFilePath;

std::string localTime(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string userFolder(OSType type)
{
    FSRef folder{};
    if (FSFindFolder(kOnAppropriateDisk, type, kDontCreateFolder, &folder) != noErr)
        return {};
    NSString* path = FILE__Copy_FSRef_to_NSString(&folder);
    return path ? CFStringToUTF8(path) : std::string();
}

// The settings file's property list; null when it is missing, too large or not a dictionary.
CFRef<CFDictionaryRef> readSettings(const std::string& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > kLargestSettings || error)
        return {};
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    const auto list = CFRef<CFPropertyListRef>::adopt(
        CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr));
    if (!list || CFGetTypeID(list.get()) != CFDictionaryGetTypeID())
        return {};
    return CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(list.get()));
}

bool settingsSwitch(CFStringRef key)
{
    const CFRef<CFDictionaryRef> settings = KQLogActivity::get_activity_log_dictionary();
    const CFTypeRef value = settings ? CFDictionaryGetValue(settings.get(), key) : nullptr;
    return value && CFGetTypeID(value) == CFBooleanGetTypeID() && CFBooleanGetValue(static_cast<CFBooleanRef>(value));
}

}  // namespace

KQLogActivity* KQLogActivity::create_logger()
{
    std::call_once(g_loggerMade, [] { g_logger = new KQLogActivity; });   // lives for the whole run
    return g_logger;
}

KQLogActivity* KQLogActivity::get_logger()
{
    return g_logger;
}

bool KQLogActivity::allow_logging()
{
    std::call_once(g_allowDecided, [] {
        if (!g_allow)
            g_allow = settingsSwitch(CFSTR("Activate"));
    });
    return *g_allow;
}

void KQLogActivity::setAllowLogging(bool allow)
{
    g_allow = allow;
}

bool KQLogActivity::allow_KEEP_log_file()
{
    return settingsSwitch(CFSTR("Keep all logs"));
}

std::optional<std::string> KQLogActivity::get_path_to_ActivityLogger_plist()
{
    for (const OSType folder : {kDesktopFolderType, kDocumentsFolderType}) {
        const std::string base = userFolder(folder);
        std::error_code error;
        if (!base.empty() && fs::exists(fs::path(base) / "debug.plist", error))
            return (fs::path(base) / "debug.plist").string();
    }
    if (CFStringRef resource = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(CFSTR("debug"), CFSTR("plist"), nullptr))
        return CFStringToUTF8(resource);
    return std::nullopt;
}

CFRef<CFDictionaryRef> KQLogActivity::get_activity_log_dictionary()
{
    const std::optional<std::string> path = get_path_to_ActivityLogger_plist();
    const CFRef<CFDictionaryRef> settings = path ? readSettings(*path) : CFRef<CFDictionaryRef>();
    const CFTypeRef section = settings ? CFDictionaryGetValue(settings.get(), CFSTR("activity log")) : nullptr;
    if (!section || CFGetTypeID(section) != CFDictionaryGetTypeID())
        return {};
    return CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(section));
}

std::string KQLogActivity::get_or_create_Path_to_Folder_for_activity_Logs()
{
    NSString* folder = FILE__Get_path_to_QuillMatch_USER_Documents_SubFolder__1103(CFSTR("Activity Logs"));
    return folder ? CFStringToUTF8(folder) : std::string();
}

std::string KQLogActivity::get_log_file_path()
{
    std::call_once(g_pathNamed, [] {
        const std::string folder = get_or_create_Path_to_Folder_for_activity_Logs();
        const std::string version = NSApp__Get_Info_Text(CFSTR("CFBundleVersion"));
        std::string name = "Activity log " + localTime("%Y-%m-%d %H.%M.%S");
        if (!version.empty())
            name += " (" + version + ")";
        g_logFilePath = folder.empty() ? std::string() : (fs::path(folder) / (name + kExtension)).string();
    });
    return g_logFilePath;
}

std::string KQLogActivity::get_hour()
{
    return localTime("%H:%M:%S");
}

void KQLogActivity::KQLogToFile(CFStringRef text, bool noTime)
{
    if (!text || !get_logger() || !allow_logging())
        return;
    const std::string path = get_log_file_path();
    if (path.empty())
        return;
    std::string line = (noTime ? std::string() : get_hour() + " ") + CFStringToUTF8(text) + std::string(kBlankRun, ' ');
    Encode_decode_v2(line, true, kLineKey);
    std::ofstream(path, std::ios::app | std::ios::binary) << line << kEnd << '\n';
}

void KQLogActivity::KQLogToFile_prv(const char* code, CFStringRef text)
{
    if (!allow_logging())
        return;
    const std::string line = (code ? std::string(code) + " " : std::string()) + (text ? CFStringToUTF8(text) : std::string());
    KQLogToFile(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(line)).get());
}

void KQLogActivity::Log_app_name_version_and_build(CFStringRef applicationNameVersionAndBuild)
{
    if (const std::optional<std::string> settings = get_path_to_ActivityLogger_plist())
        KQLogToFile(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("plist Path: " + *settings)).get(), true);
    const std::string name = applicationNameVersionAndBuild ? CFStringToUTF8(applicationNameVersionAndBuild) : std::string();
    KQLogToFile(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name + ", OSX " + KQAnalyticsReporter::systemVersion())).get(), true);
    KQLogToFile(CFSTR(" "), true);
}

void KQLogActivity::delete_log_file()
{
    if (allow_KEEP_log_file())
        return;
    std::error_code error;
    if (const std::string path = get_log_file_path(); !path.empty())
        fs::remove(path, error);
}

std::optional<std::string> KQLogActivity::get_last_Activity_log_URL_except_current_one()
{
    const std::string folder = get_or_create_Path_to_Folder_for_activity_Logs();
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return std::nullopt;
    const std::string current = get_log_file_path();
    std::optional<std::string> latest;
    fs::file_time_type latestTime;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string path = entry.path().string();
        if (entry.path().filename().string().starts_with(".") || path.find(kExtension) == std::string::npos ||
            path.find(current) != std::string::npos)
            continue;
        const fs::file_time_type modified = entry.last_write_time(error);
        if (error)
            continue;
        if (!latest || modified > latestTime) {
            latest = path;
            latestTime = modified;
        }
    }
    return latest;
}

std::vector<int> KQLogActivity::get_Array_of_swaps(const std::string& key)
{
    std::vector<int> fields;
    for (std::size_t at = 0; at + 4 <= key.size(); at += 4) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 10 + (key[i] >= '0' && key[i] <= '9' ? key[i] - '0' : 0);
        fields.push_back(value);
    }
    return fields;
}

void KQLogActivity::Swap_val_at(std::string& text, int a, int b)
{
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= text.size() || static_cast<std::size_t>(b) >= text.size())
        return;
    std::swap(text[static_cast<std::size_t>(a)], text[static_cast<std::size_t>(b)]);
}

void KQLogActivity::Encode_decode_v2(std::string& text, bool encode, const std::string& key)
{
    const std::vector<int> fields = get_Array_of_swaps(key);
    const std::size_t k = fields.size();
    if (k < 2)
        return;
    std::vector<std::pair<int, int>> swaps;
    for (std::size_t block = 0; block < text.size(); block += k)
        for (std::size_t j = 0; j + 1 < k; j += 2)
            swaps.emplace_back(static_cast<int>(block) + fields[j], static_cast<int>(block) + fields[j + 1]);
    if (encode) {
        for (const auto& [a, b] : swaps)
            Swap_val_at(text, a, b);
    } else {
        for (auto swap = swaps.rbegin(); swap != swaps.rend(); ++swap)
            Swap_val_at(text, swap->first, swap->second);
    }
}

std::string KQLogActivity::decodedText(const std::string& bytes)
{
    std::string readable;
    const std::string end = std::string(kEnd) + '\n';
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t stop = bytes.find(end, start);
        const bool whole = stop != std::string::npos;
        std::string line = bytes.substr(start, whole ? stop - start : std::string::npos);
        if (whole) {
            Encode_decode_v2(line, false, kLineKey);
            const std::size_t last = line.find_last_not_of(' ');
            line.erase(last == std::string::npos ? 0 : last + 1);
        }
        readable += line;
        readable += '\n';
        start = whole ? stop + end.size() : bytes.size();
    }
    return readable;
}

bool KQLogActivity::decode_and_resave_file(CFURLRef url)
{
    const CFRef<CFStringRef> path =
        CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    if (!path)
        return false;
    const std::string source = CFStringToUTF8(path.get());
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error) || std::filesystem::file_size(source, error) > kLargestLog ||
        error)
        return false;
    std::ifstream in(source, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof())
        return false;
    platform::saving::ReplacementFile out(source + ".txt");
    return out.valid() && out.write(decodedText(bytes)) && out.commit();
}
