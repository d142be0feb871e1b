// Property-list dictionaries as named files of a folder.
#include "core/files/dictionary_files.h"

#include "core/files/file_support.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/data.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"

#include <filesystem>
#include <optional>

namespace {

// The path of fileName inside folder; none for a missing argument or a name that is not one
// file name, so that no name reaches outside the folder.
std::optional<std::string> pathInFolder(CFURLRef folder, CFStringRef fileName)
{
    if (!folder || !fileName)
        return std::nullopt;
    const std::string name = CFStringToUTF8(fileName);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return std::nullopt;
    const std::optional<std::string> folderPath = core::files::utf8Path(folder);
    if (!folderPath || folderPath->empty())
        return std::nullopt;
    return (std::filesystem::path(*folderPath) / name).string();
}

}  // namespace

CFRef<CFDictionaryRef> FILE__DICTIONARY__read_path(const std::string& path)
{
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, kPropertyListMaxBytes));
    if (!data)
        return {};
    CFPropertyListRef plist = CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, nullptr, nullptr);
    if (plist && CFGetTypeID(plist) != CFDictionaryGetTypeID()) {
        CFRelease(plist);
        plist = nullptr;
    }
    return CFRef<CFDictionaryRef>::adopt(static_cast<CFDictionaryRef>(plist));
}

SInt32 FILE__DICTIONARY__Write_to_file(CFURLRef folder, CFStringRef fileName, CFDictionaryRef dictionary)
{
    const std::optional<std::string> path = pathInFolder(folder, fileName);
    if (!path || !dictionary)
        return -1;
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, dictionary, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    if (data)
        platform::writeDataToFileAtomically(data.get(), *path);
    return 0;
}

SInt32 FILE__DICTIONARY__Read_from_file(CFURLRef folder, CFStringRef fileName, CFDictionaryRef* dictionary)
{
    if (!dictionary)
        return -1;
    *dictionary = nullptr;
    const std::optional<std::string> path = pathInFolder(folder, fileName);
    if (!path)
        return -1;
    *dictionary = FILE__DICTIONARY__read_path(*path).release();
    return 0;
}
