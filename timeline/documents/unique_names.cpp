// Free file names found by counting an index in brackets.
#include "timeline/documents/unique_names.h"

#include "core/files/file_name_rules.h"
#include "platform/cf/url.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

bool taken(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string pathOfURLText(CFStringRef urlText)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, urlText, nullptr));
    const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle) : nullptr);
    return path ? CFStringToUTF8(path.get()) : std::string();
}

// Counts the index in the name until isTaken says no; the index used, 0 when the name was free,
// kLastUniqueNameIndex + 1 when no index gave a free name.
template <typename IsTaken>
SInt32 countUntilFree(CFMutableStringRef name, IsTaken isTaken)
{
    SInt32 index = 0;
    while (isTaken(name)) {
        index = std::max(index + 1, 2);
        if (index > kLastUniqueNameIndex)
            return kLastUniqueNameIndex + 1;
        // The index in brackets is replaced each time, so "Game (7).mov" becomes "Game (2).mov".
        const auto before = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, name));
        if (FILE__file_name__replace_index_inside_brackets_with_count(name, index) != 0 || CFEqual(before.get(), name))
            return kLastUniqueNameIndex + 1;
    }
    return index;
}

}  // namespace

SInt32 FILE__Get_UNIQUE_file_name_by_changing_INDEX_if_file_already_exists__905(CFMutableStringRef urlText, SInt32* index)
{
    if (!urlText)
        return -1;
    // Only the last component takes the index (a "." in a folder's name is no extension); it is
    // counted decoded and always handed back escaped, so that the string stays a valid URL.
    const std::string text = CFStringToUTF8(urlText);
    const std::string folder = text.substr(0, text.rfind('/') + 1);
    const auto name = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(
        nullptr, 0, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text.substr(folder.size()))).get()));
    FILE__Percents_Remove(name.get());
    const auto inURL = [&folder](CFStringRef candidate) {
        const auto escaped = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, candidate));
        FILE__Percents_Add(escaped.get());
        return folder + CFStringToUTF8(escaped.get());
    };
    const SInt32 used = countUntilFree(name.get(), [&inURL](CFStringRef candidate) {
        return taken(pathOfURLText(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(inURL(candidate))).get()));
    });
    CFStringReplaceAll(urlText, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(inURL(name.get()))).get());
    if (index)
        *index = used;
    return 0;
}

SInt32 FILE__Get_UNIQUE_file_name_by_changing_INDEX_if_file_already_exists__1009(CFStringRef folder, CFMutableStringRef name)
{
    if (!folder || CFStringGetLength(folder) == 0 || !name)
        return 0;
    const std::string base = CFStringToUTF8(folder);
    std::error_code error;
    if (!std::filesystem::is_directory(base, error))
        return -1;
    countUntilFree(name, [&base](CFStringRef text) { return taken(base + "/" + CFStringToUTF8(text)); });
    return 0;
}
