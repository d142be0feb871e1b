// The activity log file.
#include "diagnostics/activity_log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

bool sAllowLogging = false;

std::filesystem::path logFile()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path base =
        data && *data ? std::filesystem::path(data) : std::filesystem::path(home ? home : "") / ".local/share";
    return base / "Quillmatch" / "Logs" / "activity.ActivityLogger2";
}

}  // namespace

bool KQLogActivity::allow_logging()
{
    return sAllowLogging;
}

void KQLogActivity::setAllowLogging(bool allow)
{
    sAllowLogging = allow;
}

void KQLogActivity::KQLogToFile(CFStringRef text)
{
    if (!sAllowLogging || !text)
        return;
    const std::filesystem::path file = logFile();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream(file, std::ios::app) << CFStringToUTF8(text) << '\n';
}
