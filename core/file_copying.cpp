// Copying the files of one folder into another.
#include "core/file_copying.h"

#include "core/file_paths.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path folderOf(CFStringRef urlString)
{
    NSString* path = urlString ? FILE__copy_CFURLString_to_NSString(urlString) : nullptr;
    return path ? fs::path(CFStringToUTF8(path)) : fs::path();
}

}  // namespace

SInt32 FILE__Copy_files_ending_with_from_source_to_destination__1008(CFStringRef source, CFStringRef destination,
                                                                     CFStringRef ending)
{
    if (!ending)
        return -1;
    const std::string suffix = CFStringToUTF8(ending);
    const fs::path from = folderOf(source);
    const fs::path to = folderOf(destination);
    if (from.empty() || to.empty())
        return 0;
    std::error_code error;
    for (const fs::directory_entry& item : fs::directory_iterator(from, error)) {
        const std::string name = item.path().filename().string();
        if (name.ends_with(suffix) && item.is_regular_file(error))
            fs::copy_file(item.path(), to / name, fs::copy_options::skip_existing, error);
    }
    return 0;
}
