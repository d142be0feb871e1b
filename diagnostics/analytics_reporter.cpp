#include "diagnostics/analytics_reporter.h"

#include "diagnostics/services.h"
#include "diagnostics/system_info.h"

#include "core/application_version.h"

#include "platform/appkit/bundle.h"
#include "platform/appkit/services/call_stack.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/services/process.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/base.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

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


// Window types whose opening says whether a capture runs.
constexpr std::array<const char*, 5> kCaptureAwareWindowTypes = {"instanceMoviePlayer", "sorter", "organizer",
                                                                 "statistics", "editMoviePlayer"};

// Line breaks inside a line would start a line of their own in the file.
std::string withoutLineBreaks(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, '-');
    return text;
}

// "machineModel", "memorySize", "CPUDetail" and "GPUDetail" of this machine; "GPUDetail" is "none"
// on a machine without a display device. Gathered once: the machine does not change while the
// program runs.
const KQAnalyticsAttributes& machinePairs()
{
    static const KQAnalyticsAttributes pairs = [] {
        const KQSystemInfo& machine = KQSystemInfo::shareInstance();
        KQAnalyticsAttributes gathered;
        gathered.addKey_description("machineModel", machine.machineModel());
        gathered.addKey_description("memorySize", machine.memorySize());
        gathered.addKey_description("CPUDetail", machine.CPUBrand());
        gathered.addKey_description("GPUDetail", machine.GPUInfo().value_or("none"));
        return gathered;
    }();
    return pairs;
}

void addMachinePairs(KQAnalyticsAttributes& attributes)
{
    const KQAnalyticsAttributes& machine = machinePairs();
    for (std::size_t i = 0; i < machine.keys().size(); ++i)
        attributes.addKey_description(machine.keys()[i], machine.descriptions()[i]);
}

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
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    if (state && *state)
        base = state;
    else if (home && *home)
        base = std::filesystem::path(home) / ".local/state";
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
    // One write to a file opened for appending: lines of other threads and processes land before
    // or after it, never inside.
    const std::optional<std::string> path = currentLogFileName();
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
        // The first line may be written on a thread of its own, which has no pool in place.
        const NSAutoreleasePool pool;
        std::map<std::string, std::string> out;
        CFArrayRef languages = NSLocale::preferredLanguages();
        if (CFArrayGetCount(languages) > 0)
            out["Language"] = CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(languages, 0)));
        if (std::string region = NSLocale::currentRegionName(); !region.empty())
            out["Region"] = std::move(region);
        return out;
    }();
    return values;
}

const std::string& KQAnalyticsReporter::systemVersion()
{
    static const std::string version = [] {
        int major = 0, minor = 0, patch = 0;
        const std::string release = platform::operatingSystemVersion();
        std::sscanf(release.empty() ? platform::systemRelease().c_str() : release.c_str(), "%d.%d.%d", &major, &minor, &patch);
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
    const std::string text = withoutLineBreaks(utcTimeStamp() + " [" + level + "][KQ] App=GZTEN,Op=" + op +
                                               ",Func=" + func + "," + attributes);
    if (KQAnalyticsReporter* reporter = sharedReporter())
        reporter->appendLog(text + " \r\n");
    platform::logSystemNotice(text.c_str());
}

namespace {

std::map<std::string, std::string> reporterPairs()
{
    std::map<std::string, std::string> pairs{
        {"AppVersion", NSApp__Get_Info_Text(CFSTR("CFBundleShortVersionString"))},
        {"AppBuild", NSApp__Get_Info_Text(CFSTR("CFBundleVersion"))},
        {"OsVersion", KQAnalyticsReporter::systemVersion()},
    };
    for (const auto& [key, value] : KQAnalyticsReporter::languageAndRegion())
        pairs[key] = value;
    return pairs;
}

} // namespace

void KQAnalyticsReporter::logInfoWithOp_func(const std::string& op, const std::string& func, KQAnalyticsAttributes* attributes)
{
    KQAnalyticsAttributes none;
    KQAnalyticsAttributes& extended = attributes ? *attributes : none;
    addMachinePairs(extended);
    std::map<std::string, std::string> pairs = reporterPairs();
    for (const auto& [key, value] : extended.dictionary())
        pairs[key] = value;
    writeLine("INFO", op, func, pairs);
}

void KQAnalyticsReporter::logErrorWithOp_func_errorString(const std::string& op, const std::string& func,
                                                          const std::optional<std::string>& error)
{
    KQAnalyticsAttributes attributes;
    addMachinePairs(attributes);
    std::map<std::string, std::string> pairs = reporterPairs();
    for (const auto& [key, value] : attributes.dictionary())
        pairs[key] = value;
    pairs["Error"] = error.value_or("errorDescriptionNotProvided");
    writeLine("ERROR", op, func, pairs);
}

bool KQAnalyticsReporter::doesStackContainStrings(const std::vector<std::string>& texts)
{
    for (const std::string& line : platform::callStackSymbols())
        for (const std::string& text : texts)
            if (line.find(text) != std::string::npos)
                return true;
    return false;
}

bool KQAnalyticsReporter::logInfoWithOp_func_attributes_stackContainStrings(const std::string& op, const std::string& func,
                                                                            KQAnalyticsAttributes* attributes,
                                                                            const std::vector<std::string>& texts)
{
    const bool contains = doesStackContainStrings(texts);
    if (contains)
        logInfoWithOp_func(op, func, attributes);
    return contains;
}

void KQAnalyticsReporter::logWindowOpened(const std::string& windowType, const std::string& source,
                                          KQAnalyticsAttributes* attributes)
{
    KQAnalyticsAttributes none;
    KQAnalyticsAttributes& pairs = attributes ? *attributes : none;
    pairs.addKey_description("windowType", windowType);
    if (!source.empty())
        pairs.addKey_description("sourceType", source);
    if (std::ranges::find(kCaptureAwareWindowTypes, windowType) != kCaptureAwareWindowTypes.end())
        pairs.addKey_description("IsCapturing", std::string(diagnosticsServices().captureRunning() ? "1" : "0"));
    logInfoWithOp_func("mainApp", "openWindow", &pairs);
}

void KQAnalyticsReporter::logWindowOpened_stackTraceExceptions(const std::string& windowType,
                                                               const std::vector<std::string>& exceptions)
{
    if (!doesStackContainStrings(exceptions))
        logWindowOpened(windowType);
}

void KQAnalyticsReporter::logFenwyRemoteTagButtonClicked(const NSEvent* event)
{
    std::string assignment = "None";
    if (diagnosticsServices().codeButtonTakesKey(event)) {
        assignment = "Coding";
    } else {
        const std::string holder = diagnosticsServices().preferenceHoldingKey(event);
        if (holder.find("Flag") != std::string::npos)
            assignment = "Flagging";
        else if (holder == "Previous" || holder == "Next")
            assignment = "Switching Angles";
    }
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("TAG", assignment);
    logInfoWithOp_func("FenwyRemote", "handleTagEvent", &attributes);
}

void KQAnalyticsReporter::logMenuItemAccess(const std::string& item, bool withInstanceEditMovieSourceType)
{
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("MenuAccess", item);
    if (withInstanceEditMovieSourceType) {
        if (const std::string source = diagnosticsServices().instanceEditMovieSourceType(); !source.empty())
            attributes.addKey_description("sourceType", source);
    }
    logInfoWithOp_func("mainApp", "menuAccessed", &attributes);
}
