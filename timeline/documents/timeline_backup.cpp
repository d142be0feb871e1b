// Backups of the previous version of a timeline file.
#include "timeline/documents/timeline_backup.h"

#include "core/error_log.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/flags.h"
#include "platform/cf/clock.h"
#include "platform/saving/replacement_file.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kKeptBackups = 50;

fs::path backupFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = data && *data ? fs::path(data) : fs::path(home ? home : "") / ".local/share";
    return base / "Quillmatch" / "Backups" / "BACKUP folder";
}

std::string dateText()
{
    const std::time_t now = static_cast<std::time_t>(platform::clock().wallSecondsSince1970());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

// A name not yet taken in the folder: "<stem> <date>.TLcodes", then " 2", " 3"… before the extension.
fs::path backupName(const fs::path& folder, const fs::path& original)
{
    const std::string base = original.stem().string() + " " + dateText();
    fs::path candidate = folder / (base + original.extension().string());
    std::error_code error;
    for (int n = 2; fs::exists(candidate, error); ++n)
        candidate = folder / (base + " " + std::to_string(n) + original.extension().string());
    return candidate;
}

// Keeps the newest backups; hidden files (copies being made) do not count.
void removeOldest(const fs::path& folder)
{
    std::error_code error;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (item.is_regular_file(error) && !item.path().filename().string().starts_with("."))
            files.emplace_back(item.last_write_time(error), item.path());
    }
    if (files.size() <= kKeptBackups)
        return;
    std::sort(files.begin(), files.end());
    for (std::size_t n = 0; n < files.size() - kKeptBackups; ++n)
        fs::remove(files[n].second, error);
}

}  // namespace

SInt32 PACKAGE__Backup_Timeline_and_Movie_reference(const FSRef* folder, CFStringRef fileURL)
{
    if (g_SKIP_WHEN_COMBINING_TIMELINES || !fileURL || !folder)
        return 0;
    if (FILE__Is_a_MOVIE_Package__1003(folder) || !CFStringFind(fileURL, CFSTR(".TLcodes"), 0).length)
        return 0;
    const fs::path original = CFStringToUTF8(FILE__copy_CFURLString_to_NSString(fileURL));
    std::error_code error;
    if (original.empty() || !fs::is_regular_file(original, error))
        return 0;
    const fs::path target = backupFolder();
    fs::create_directories(target, error);
    if (!fs::is_directory(target, error)) {
        Bug(CFSTR("PACKAGE__Backup_Timeline_and_Movie_reference - no backup folder"));
        return -1;
    }
    platform::saving::removeStaleReplacements(target.string(), "");
    platform::saving::ReplacementFile backup(backupName(target, original).string());
    if (!backup.copyFrom(original.string()) || !backup.commit()) {
        Bug(CFSTR("PACKAGE__Backup_Timeline_and_Movie_reference - copy failed"));
        return -1;
    }
    removeOldest(target);
    return 0;
}
