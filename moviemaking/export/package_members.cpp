#include "package_members.h"

#include "core/files/capture_package.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <strings.h>

namespace package_members {

namespace {

std::string member(const std::string& package, CFStringRef name)
{
    return (std::filesystem::path(package) / CFStringToUTF8(name)).string();
}

}  // namespace

std::string movieFolder(const std::string& package)
{
    return member(package, NSString_capture_WX::q_CAPT_movie_folder_name());
}

std::string exportFolder(const std::string& package)
{
    return member(package, NSString_capture_WX::q_CAPT_export_folder_name());
}

std::string optionsFile(const std::string& package)
{
    return member(package, NSString_capture_WX::q_CAPT_compression_options());
}

std::string packageMovie(const std::string& package)
{
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package));
    return CFStringToUTF8(NSString_capture_WX::q_CAPT_timeline_movie(path.get()));
}

std::string cutTimesFile(const std::string& package)
{
    return member(package, NSString_capture_WX::q_CAPT_cut_times_file_name());
}

std::optional<std::vector<std::string>> names(const std::string& folder, std::string& reason)
{
    std::error_code error;
    std::vector<std::string> found;
    for (std::filesystem::directory_iterator item(folder, error), end; !error && item != end; item.increment(error))
        found.push_back(item->path().filename().string());
    if (error) {
        reason = error.message();
        return std::nullopt;
    }
    return found;
}

bool isMovieName(const std::string& name)
{
    return std::filesystem::path(name).extension() == ".mov";
}

std::vector<std::string> sortedMovieNames(std::vector<std::string> names)
{
    std::erase_if(names, [](const std::string& name) { return !isMovieName(name); });
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

bool isMoviePackage(const std::string& path)
{
    std::error_code error;
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return std::filesystem::is_directory(path, error) && NSString_capture_WX::q_valid_movie_package(text.get());
}

long long valueInScale(QTTime time, long timeScale)
{
    if (time.timeScale == timeScale || time.timeScale <= 0)
        return time.timeValue;
    return std::llround(static_cast<double>(time.timeValue) * timeScale / time.timeScale);
}

QTTime addTimes(QTTime a, QTTime b)
{
    if (a.timeValue == 0)
        return b;
    return QTMakeTime(a.timeValue + valueInScale(b, a.timeScale), a.timeScale);
}

}  // namespace package_members
