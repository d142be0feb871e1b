#include "diagnostics/analytics_reporter.h"

#include "platform/appkit/bundle.h"
#include "platform/appkit/file_system.h"
#include "platform/appkit/process.h"
#include "platform/appkit/user_defaults.h"
#include "platform/cf/array.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

std::string bundleInfo(CFStringRef key)
{
    const auto text = CFRef<CFStringRef>::adopt(CFBundleCopyLocalizedString(CFBundleGetMainBundle(), key, nullptr, CFSTR("InfoPlist")));
    if (!text || CFEqual(text.get(), key))
        return {};
    return CFStringToUTF8(text.get());
}

// "yyyy-MM-dd HH:mm:ss.SSS +0000" of now.
std::string utcTimeStamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03lld +0000", static_cast<long long>(millis));
    return text;
}

// "yyyyMMdd-HHmmss" of now in local time.
std::string localFileStamp()
{
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

KQAnalyticsReporter::SourceTypeLookup g_sourceTypeLookup = [] { return std::string(); };

} // namespace

bool KQAnalyticsReporter::isLoggingEnabled()
{
    return !NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("DisableLogging"));
}

KQAnalyticsReporter* KQAnalyticsReporter::sharedReporter()
{
    static KQAnalyticsReporter* const shared = isLoggingEnabled() ? new KQAnalyticsReporter : nullptr;
    return shared;
}

std::string KQAnalyticsReporter::logDirectoryPath()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    if (data && *data)
        base = data;
    else if (home && *home)
        base = std::filesystem::path(home) / ".local/share";
    else
        base = std::filesystem::temp_directory_path();
    return (base / "Quillmatch" / "Logs" / "Quillmatch").string();
}

std::optional<std::string> KQAnalyticsReporter::currentLogFileName()
{
    std::lock_guard<std::mutex> hold(lock_);
    if (currentLogFileName_)
        return currentLogFileName_;
    const std::string folder = logDirectoryPath();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "Error: Create folder %s failed: %s\n", folder.c_str(), error.message().c_str());
        return std::nullopt;
    }
    // A run that starts in the same second as an earlier one gets a numbered name of its own.
    const std::string stem = folder + "/log-" + localFileStamp();
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string path = attempt == 1 ? stem + ".txt" : stem + "-" + std::to_string(attempt) + ".txt";
        if (platform::createNewFile(path)) {
            currentLogFileName_ = path;
            return currentLogFileName_;
        }
        if (errno != EEXIST)
            break;
    }
    std::fprintf(stderr, "Error: Create log file in %s failed\n", folder.c_str());
    return std::nullopt;
}

bool KQAnalyticsReporter::appendLog(const std::string& text)
{
    const std::optional<std::string> path = currentLogFileName();
    std::lock_guard<std::mutex> hold(lock_);
    const platform::AppendOutcome outcome =
        path ? platform::appendToExistingFile(*path, text) : platform::AppendOutcome::cannotOpen;
    if (outcome == platform::AppendOutcome::cannotOpen) {
        std::fprintf(stderr, "appendLog: file handle is nil for %s\n", path ? path->c_str() : "(null)");
        return false;
    }
    if (outcome == platform::AppendOutcome::writeFailed)
        std::fprintf(stderr, "appendLog: exception: %s\n", std::strerror(errno));
    return outcome == platform::AppendOutcome::appended;
}

const std::map<std::string, std::string>& KQAnalyticsReporter::languageAndRegion()
{
    static const std::map<std::string, std::string> values = [] {
        std::map<std::string, std::string> out;
        CFArrayRef languages = NSLocale::preferredLanguages();
        if (CFArrayGetCount(languages) > 0)
            out["Language"] = CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(languages, 0)));
        return out;
    }();
    return values;
}

const std::string& KQAnalyticsReporter::systemVersion()
{
    static const std::string version = [] {
        int major = 0, minor = 0, patch = 0;
        std::sscanf(platform::systemRelease().c_str(), "%d.%d.%d", &major, &minor, &patch);
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    }();
    return version;
}

void KQAnalyticsReporter::writeLine(const char* level, const std::string& op, const std::string& func,
                                    const std::map<std::string, std::string>& pairs)
{
    std::string attributes = "Attributes=[";
    bool first = true;
    for (const auto& [key, value] : pairs) {
        if (!first)
            attributes += ", ";
        attributes += key + "=" + value;
        first = false;
    }
    attributes += "]";
    const std::string line =
        utcTimeStamp() + " [" + level + "][KQ] App=GZTEN,Op=" + op + ",Func=" + func + "," + attributes + " \r\n";
    if (KQAnalyticsReporter* reporter = sharedReporter())
        reporter->appendLog(line);
    std::fputs(line.c_str(), stderr);
}

namespace {

std::map<std::string, std::string> reporterPairs()
{
    std::map<std::string, std::string> pairs{
        {"AppVersion", bundleInfo(CFSTR("CFBundleShortVersionString"))},
        {"AppBuild", bundleInfo(CFSTR("CFBundleVersion"))},
        {"OsVersion", KQAnalyticsReporter::systemVersion()},
    };
    for (const auto& [key, value] : KQAnalyticsReporter::languageAndRegion())
        pairs[key] = value;
    return pairs;
}

} // namespace

void KQAnalyticsReporter::logInfoWithOp_func(const std::string& op, const std::string& func, KQAnalyticsAttributes* attributes)
{
    std::map<std::string, std::string> pairs = reporterPairs();
    if (attributes)
        for (const auto& [key, value] : attributes->dictionary())
            pairs[key] = value;
    writeLine("INFO", op, func, pairs);
}

void KQAnalyticsReporter::logMenuItemAccess(const std::string& item, bool withInstanceEditMovieSourceType)
{
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("MenuAccess", item);
    if (withInstanceEditMovieSourceType) {
        if (const std::string source = g_sourceTypeLookup(); !source.empty())
            attributes.addKey_description("sourceType", source);
    }
    logInfoWithOp_func("mainApp", "menuAccessed", &attributes);
}

void KQAnalyticsReporter::setInstanceEditMovieSourceTypeLookup(SourceTypeLookup lookup)
{
    g_sourceTypeLookup = lookup;
}
