#include "core/files/folder_write_check.h"

#include "core/text/cf_strings.h"
#include "core/error_log.h"
#include "core/files/file_paths.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int kDeleteAttempts = 20;
constexpr int kMostFailedDeletions = 5;
constexpr auto kTick = std::chrono::microseconds(16667);

std::optional<fs::path> folderPath(const FSRef* folder)
{
    NSString* path = folder ? FILE__Copy_FSRef_to_NSString(folder) : nullptr;
    if (!path)
        return std::nullopt;
    return fs::path(CFStringToUTF8(path));
}

std::string freshId()
{
    NSString* id = unique_ID();
    return id ? CFStringToUTF8(id) : std::string();
}

// Makes the file anew (never over an existing item) and writes the line with a carriage return.
bool writeNew(const fs::path& file, const std::string& line)
{
    std::FILE* out = std::fopen(file.c_str(), "wbx");
    if (!out)
        return false;
    const std::string text = line + '\r';
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written;
}

std::optional<std::string> readLine(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line, '\r'))
        return std::nullopt;
    return line;
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    const auto first = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(a));
    const auto second = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(b));
    return CFStringCompare(first.get(), second.get(), kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive) ==
           kCFCompareEqualTo;
}

bool removeWithRetries(const fs::path& file)
{
    for (int attempt = 0; attempt < kDeleteAttempts; ++attempt) {
        std::error_code error;
        if (fs::remove(file, error) && !error)
            return true;
        std::this_thread::sleep_for(kTick);
    }
    return false;
}

// The first item of the folder whose name starts with the prefix.
std::optional<fs::path> firstWithPrefix(const fs::path& folder, const std::string& prefix)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with(prefix))
            return it->path();
    return std::nullopt;
}

}  // namespace

SInt32 Can_write_read_and_delete_to_FSRef(const FSRef* folder)
{
    const std::optional<fs::path> path = folderPath(folder);
    const std::string name = freshId(), line = freshId();
    if (!path || name.empty() || line.empty())
        return 0;
    const fs::path file = *path / (".auth_" + name);
    if (!writeNew(file, line)) {
        Bug(CFSTR("write test: the test file could not be made or written"));
        return 0;
    }
    const std::optional<std::string> read = readLine(file);
    if (!read) {
        Bug(CFSTR("write test: the test file could not be read"));
        return 0;
    }
    if (!removeWithRetries(file)) {
        Bug(CFSTR("write test: the test file could not be deleted"));
        return 0;
    }
    return sameIgnoringCase(*read, line) ? 1 : 0;
}

SInt32 Can_write_read_and_delete_to_FSRef(const std::string& folder)
{
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder));
    FSRef ref{};
    return !folder.empty() && FILE__Copy_NSString_to_FSRef(path.get(), &ref) == 0 ? Can_write_read_and_delete_to_FSRef(&ref) : 0;
}

SInt32 Can_write_read_and_delete_to_FSSpec(const FSSpec* folder)
{
    FSRef ref{};
    return folder && FSpMakeFSRef(folder, &ref) == noErr ? Can_write_read_and_delete_to_FSRef(&ref) : 0;
}

SInt32 FILE__Delete_All_files_in_directory_that_begin_with(const FSRef* folder, CFStringRef prefix)
{
    const std::optional<fs::path> path = folderPath(folder);
    const std::string start = prefix ? CFStringToUTF8(prefix) : std::string();
    if (!path || start.empty())
        return 0;
    int failures = 0;
    while (failures < kMostFailedDeletions) {
        const std::optional<fs::path> item = firstWithPrefix(*path, start);
        if (!item)
            break;
        std::error_code error;
        if (!fs::remove(*item, error) || error)
            ++failures;
    }
    return 0;
}
