#include "capture/older/package_names.h"

#include "core/files/capture_package.h"
#include "core/text/translation.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/date.h"
#include "platform/cf/string.h"
#include "ui/preferences/preference_store.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>

namespace {

constexpr std::string_view kIllegalCharacters = "&:;!~/\r\n\t\"'\\";

std::string expandHome(const std::string& path)
{
    if (path.empty() || path[0] != '~')
        return path;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + path.substr(1);
}

bool nameTaken(const std::string& folder, const std::string& name)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(folder + "/" + name, error));
}

// The first candidate (numbered from 1) that is free in the folder; empty when all are taken.
std::string firstFreeName(const std::string& folder, const std::function<std::string(int)>& candidate)
{
    for (int n = 1; n <= RecorderPackageNames::kMaximumCandidates; ++n) {
        std::string name = candidate(n);
        if (!nameTaken(folder, name))
            return name;
    }
    return {};
}

std::string packageExtension()
{
    return CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_package_extension());
}

std::string numberedName(const std::string& base, int n, const std::string& extension)
{
    return n == 1 ? base + "." + extension : base + " (" + std::to_string(n) + ")." + extension;
}

}  // namespace

std::string RecorderPackageNames::get_default_dir()
{
    CFTypeRef last = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("NSNavLastRootDirectory"));
    if (last && CFGetTypeID(last) == CFStringGetTypeID())
        return expandHome(CFStringToUTF8(static_cast<CFStringRef>(last)));
    return expandHome("~/Movies/");
}

std::string RecorderPackageNames::cleaned_file_name(const std::string& name)
{
    std::string cleaned;
    for (char c : name)
        if (kIllegalCharacters.find(c) == std::string_view::npos)
            cleaned += c;
    return cleaned;
}

std::string RecorderPackageNames::get_new_filename_with_dir_default_file_name(const std::string& folder,
                                                                             const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0 && dot + 1 < fileName.size();
    const std::string base = hasExtension ? fileName.substr(0, dot) : fileName;
    const std::string extension = hasExtension ? fileName.substr(dot + 1) : packageExtension();
    return firstFreeName(folder, [&](int n) { return numberedName(base, n, extension); });
}

std::string RecorderPackageNames::get_new_filename(const std::string& folder)
{
    const std::string extension = packageExtension();
    const std::string prefix = CFStringToUTF8(
        Quillmatch_Preferences::string_forPane_withKey(CFSTR("Capture"), CFSTR("quick_capture_file_name")));
    if (!prefix.empty())
        return firstFreeName(folder, [&](int n) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%04d", n);
            return prefix + digits + "." + extension;
        });
    const std::time_t now = static_cast<std::time_t>(CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%d %m %Y", &local);
    const std::string base = CFStringToUTF8(KQTranslate(CFSTR("movie"), CFSTR(""))) + " " + date;
    return firstFreeName(folder, [&](int n) { return numberedName(base, n, extension); });
}
