// Copying the files of one folder into another.
#include "core/files/file_copying.h"

#include "core/error_log.h"
#include "core/files/file_paths.h"
#include "platform/saving/replacement_file.h"
#include "platform/toolbox/files.h"

#include <cerrno>
#include <cstring>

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

SInt32 FILE__Move_File_to_directory(const std::string& file, const std::string& folder, std::string& moved)
{
    const fs::path target = fs::path(folder) / fs::path(file).filename();
    std::error_code failure;
    if (fs::exists(fs::symlink_status(target, failure)))
        return dupFNErr;
    if (!platform::saving::moveFileReplacing(file, target.string()))
        return errno == ENOENT ? fnfErr : ioErr;
    moved = target.string();
    return 0;
}

SInt32 FILE__copy_file(const FSRef* source, const FSRef* folder, CFStringRef name, FSRef* copied)
{
    *copied = FSRef{};
    NSString* from = source ? FILE__Copy_FSRef_to_NSString(source) : nullptr;
    NSString* into = folder ? FILE__Copy_FSRef_to_NSString(folder) : nullptr;
    const std::string leaf = name ? CFStringToUTF8(name) : std::string();
    if (!from || !into || leaf.empty() || leaf.find('/') != std::string::npos || leaf == "." || leaf == "..")
        return -1;
    const fs::path target = fs::path(CFStringToUTF8(into)) / leaf;
    int failure = 0;
    {
        errno = 0;
        platform::saving::ReplacementFile copy(target.string());
        if (!copy.copyFrom(CFStringToUTF8(from)) || !copy.commit())
            failure = errno != 0 ? errno : EIO;
    }
    if (failure) {
        Bug(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::strerror(failure))).get());
        Bug(static_cast<double>(failure));
    }
    FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(target.string())).get(), copied);
    return failure;
}
