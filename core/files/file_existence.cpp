// Existence and folder tests, folder creation, dates, sizes and property-list values.
#include "core/files/file_existence.h"

#include "core/files/dictionary_files.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/scripts_urls.h"
#include "core/text/string_conversions.h"
#include "platform/appkit/services/file_attributes.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/toolbox/text_utils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

namespace {

using URL = CFRef<CFURLRef>;
using String = CFRef<CFStringRef>;

// File error codes of the Cocoa domain.
constexpr SInt32 kFileWriteUnknownError = 512;
constexpr SInt32 kFileWriteNoPermissionError = 513;
constexpr SInt32 kFileWriteInvalidFileNameError = 514;
constexpr SInt32 kFileWriteFileExistsError = 516;
constexpr SInt32 kFileWriteOutOfSpaceError = 640;
constexpr SInt32 kFileWriteVolumeReadOnlyError = 642;

SInt32 cocoaWriteError(const std::error_code& error)
{
    switch (error.value()) {
    case EACCES:
    case EPERM:
        return kFileWriteNoPermissionError;
    case ENAMETOOLONG:
        return kFileWriteInvalidFileNameError;
    case EEXIST:
    case ENOTDIR:   // a file is in the way
        return kFileWriteFileExistsError;
    case ENOSPC:
    case EDQUOT:
        return kFileWriteOutOfSpaceError;
    case EROFS:
        return kFileWriteVolumeReadOnlyError;
    default:
        return kFileWriteUnknownError;
    }
}

bool catalogReadable(const FSRef* ref)
{
    return FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr) == noErr;
}

bool isEmpty(const FSSpec* fss)
{
    return !fss || (fss->vRefNum == 0 && fss->parID == 0 && fss->name[0] == 0);
}

// Node flags of the item an FSSpec names, or nothing.
std::optional<UInt16> nodeFlags(const FSSpec* fss)
{
    FSRef ref;
    FSCatalogInfo info{};
    if (FSpMakeFSRef(fss, &ref) != noErr ||
        FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr) != noErr)
        return std::nullopt;
    return info.nodeFlags;
}

// The type of the item itself at the path (a link is not followed); none when it cannot be read.
std::filesystem::file_type itemType(const std::optional<std::string>& path)
{
    std::error_code error;
    return path ? std::filesystem::symlink_status(*path, error).type() : std::filesystem::file_type::none;
}

// The modification time of the item itself at the path, in seconds since 1970; 0 when it cannot be read.
double modificationSeconds(const std::optional<std::string>& path)
{
    const auto attributes = path ? platform::itemAttributes(*path) : std::nullopt;
    if (!attributes)
        return 0;
    const std::int64_t nanoseconds = attributes->modifiedNanoseconds;
    return static_cast<double>(nanoseconds / 1'000'000'000) + static_cast<double>(nanoseconds % 1'000'000'000) / 1e9;
}

bool sameName(ConstStr255Param a, ConstStr255Param b)
{
    return platform::text::macRomanEqualIgnoringCaseAndMarks({a + 1, a[0]}, {b + 1, b[0]});
}

}  // namespace

SInt32 FILE__Does_File_or_Folder_Exist_FSRef(const FSRef* ref)
{
    return catalogReadable(ref) ? 1 : 0;
}

SInt32 Does_File_or_Folder_Exist(const FSRef* ref)
{
    return FILE__Does_File_or_Folder_Exist_FSRef(ref);
}

SInt32 FILE__Does_File_or_Folder_Exist(NSString* posixPath)
{
    FSRef ref;
    return posixPath && FILE__Copy_NSString_to_FSRef(posixPath, &ref) == 0 && catalogReadable(&ref) ? 1 : 0;
}

SInt32 FILE__Does_File_or_Folder_Exist(CFStringRef urlString)
{
    FSRef ref;
    return CFStringGetLength(urlString) > 0 && FILE__Get_FSRef_from_CFURLString(urlString, &ref) == 0 &&
                   catalogReadable(&ref)
               ? 1
               : 0;
}

SInt32 FILE__Does_File_or_Folder_Exist__NSString(CFStringRef posixPath)
{
    std::optional<std::string> path = core::files::utf8Path(posixPath);
    std::error_code error;
    return path && std::filesystem::exists(*path, error) ? 1 : 0;
}

SInt32 FILE__Does_File_or_Folder_Exist(const FSRef* folder, CFStringRef name)
{
    if (!name)
        return 0;
    URL folderURL = URL::adopt(CFURLCreateFromFSRef(nullptr, folder));
    if (!folderURL)
        return 0;
    URL itemURL = URL::adopt(CFURLCreateCopyAppendingPathComponent(nullptr, folderURL, name, false));
    String path = String::adopt(itemURL ? CFURLCopyFileSystemPath(itemURL, kCFURLPOSIXPathStyle) : nullptr);
    return FILE__Does_File_or_Folder_Exist__NSString(path.get());
}

SInt32 FILE__Does_Desktop_File_Exist(CFStringRef name)
{
    if (CFStringGetLength(name) == 0)
        return 0;
    FSRef desktop;
    if (FSFindFolder(kOnAppropriateDisk, kDesktopFolderType, kDontCreateFolder, &desktop) != noErr)
        return 0;
    return FILE__Does_File_or_Folder_Exist(&desktop, name);
}

SInt32 Does_File_Exist(const FSSpec* fss)
{
    if (isEmpty(fss))
        return 0;
    FSSpec made;
    return FSMakeFSSpec(fss->vRefNum, fss->parID, fss->name, &made) == noErr ? 1 : 0;
}

SInt32 Does_File_or_Folder_Exist(const FSSpec* fss)
{
    return Does_File_Exist(fss);
}

SInt32 Does_File_or_Folder_Exist_v2(const FSSpec* fss)
{
    return Does_File_Exist(fss);
}

SInt32 Does_A_Folder_with_Name_Exist_Inside_Folder(const FSSpec* folder, ConstStr255Param name, FSSpec* found)
{
    core::files::clear(found);
    FSRef folderRef;
    FSSpec_to_FSRef(folder, &folderRef);
    FSIterator iterator;
    if (FSOpenIterator(&folderRef, kFSIterateFlat, &iterator) != noErr)
        return 0;
    SInt32 result = 0;
    UInt32 count;
    FSCatalogInfo info;
    FSSpec fss;
    while (FSGetCatalogInfoBulk(iterator, 1, &count, nullptr, kFSCatInfoNodeFlags, &info, nullptr, &fss, nullptr) ==
           noErr) {
        if (fss.name[0] != 0 && sameName(fss.name, name) && (info.nodeFlags & kFSNodeIsDirectoryMask)) {
            if (found)
                *found = fss;
            result = 1;
            break;
        }
    }
    std::ignore = FSCloseIterator(iterator);
    return result;
}

SInt32 Are_FSSpec_Same(const FSSpec* a, const FSSpec* b)
{
    return a && b && a->vRefNum == b->vRefNum && a->parID == b->parID && a->name[0] == b->name[0] &&
                   std::memcmp(a->name + 1, b->name + 1, a->name[0]) == 0
               ? 1
               : 0;
}

SInt32 Is_FSSpec_A_Folder(const FSSpec* fss)
{
    std::optional<UInt16> flags = nodeFlags(fss);
    return flags && (*flags & kFSNodeIsDirectoryMask) ? 1 : 0;
}

SInt32 Is_File_Locked(const FSSpec* fss)
{
    std::optional<UInt16> flags = nodeFlags(fss);
    return flags && (*flags & kFSNodeLockedMask) ? 1 : 0;
}

SInt32 FILE__Is_a_Folder(CFURLRef url)
{
    return itemType(core::files::utf8Path(url)) == std::filesystem::file_type::directory ? 1 : 0;
}

SInt32 FILE__Create_Folder__NSString(CFStringRef posixPath)
{
    std::optional<std::string> path = core::files::utf8Path(posixPath);
    if (!path)
        return -1;
    std::error_code error;
    std::filesystem::create_directories(*path, error);
    MakeWritableByAll_(posixPath);
    return error ? cocoaWriteError(error) : 0;
}

SInt32 FILE__Create_Folder(CFURLRef url)
{
    if (!url)
        return -1;
    String path = String::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    return FILE__Create_Folder__NSString(path.get());
}

SInt32 FILE__Create_Folder(const FSRef* parent, const HFSUniStr255& name, FSRef* out)
{
    Zero_FSRef(out);
    OSErr err = FSCreateDirectoryUnicode(parent, name.length, name.unicode, kFSCatInfoNone, nullptr, out, nullptr,
                                         nullptr);
    if (err == noErr)
        MakeWritableByAll_(out);
    return err;
}

SInt32 FILE__Create_Folder(const FSRef* parent, CFStringRef name, FSRef* out)
{
    HFSUniStr255 unicodeName;
    Copy_CFString_to_HFSUniStr255(name, unicodeName);
    return FILE__Create_Folder(parent, unicodeName, out);
}

SInt32 FILE__Get_or_Create_Folder_inside_Direcotry(const FSRef* parent, CFStringRef name, FSRef* out)
{
    Zero_FSRef(out);
    HFSUniStr255 unicodeName{};
    if (name) {
        Copy_CFString_to_HFSUniStr255(name, unicodeName);
        if (FSMakeFSRefUnicode(parent, unicodeName.length, unicodeName.unicode, kTextEncodingUnicodeDefault, out) ==
            noErr)
            return 0;
    }
    return FILE__Create_Folder(parent, unicodeName, out);
}

UInt32 FILE__Get_Modification_Date__Low_seconds(const FSRef* ref)
{
    FSCatalogInfo info{};
    if (FSGetCatalogInfo(ref, kFSCatInfoContentMod, &info, nullptr, nullptr, nullptr) != noErr)
        return 0;
    return info.contentModDate.lowSeconds;
}

double FILE__modification__get_file_modification_date_in_secs_since_1970(CFStringRef posixPath)
{
    return modificationSeconds(core::files::utf8Path(posixPath));
}

double FILE__modification__get_content_modification_date_in_secs_since_1970(CFURLRef url)
{
    return modificationSeconds(core::files::utf8Path(url));
}

SInt64 FILE__get_Size(CFURLRef url)
{
    const std::optional<std::string> path = core::files::utf8Path(url);
    const auto attributes = itemType(path) == std::filesystem::file_type::regular ? platform::itemAttributes(*path) : std::nullopt;
    return attributes ? static_cast<SInt64>(attributes->size) : 0;
}

SInt32 GetFileSize(const FSSpec* fss, SInt32* dataLength, SInt32* resourceLength)
{
    FSRef ref;
    if (OSErr err = FSpMakeFSRef(fss, &ref); err != noErr)
        return err;
    FSCatalogInfo info{};
    OSErr err = FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags | kFSCatInfoDataSizes | kFSCatInfoRsrcSizes, &info,
                                 nullptr, nullptr, nullptr);
    if (err != noErr)
        return err;
    if (info.nodeFlags & kFSNodeIsDirectoryMask)
        return notAFileErr;
    auto pinned = [](UInt64 size) { return static_cast<SInt32>(std::min<UInt64>(size, INT32_MAX)); };
    if (dataLength)
        *dataLength = pinned(info.dataLogicalSize);
    if (resourceLength)
        *resourceLength = pinned(info.rsrcLogicalSize);
    return noErr;
}

SInt32 PLIST__Get_value_for_Name_and_Key(const FSRef* folder, CFStringRef fileName, CFStringRef key, SInt32* value)
{
    URL folderURL = URL::adopt(CFURLCreateFromFSRef(nullptr, folder));
    if (!folderURL || !fileName || !key || !value)
        return -1;
    URL fileURL = URL::adopt(CFURLCreateWithString(nullptr, fileName, folderURL));
    std::optional<std::string> path = core::files::utf8Path(fileURL.get());
    if (!path)
        return -1;
    CFRef<CFDictionaryRef> dictionary = FILE__DICTIONARY__read_path(*path);
    const void* entry = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    if (!entry || CFGetTypeID(entry) != CFNumberGetTypeID())
        return -1;
    // The integer part, as a long integer is taken from a number, kept to 32 bits.
    auto number = static_cast<CFNumberRef>(entry);
    double real = 0;
    SInt64 integer = 0;
    if (CFNumberIsFloatType(number)) {
        CFNumberGetValue(number, kCFNumberFloat64Type, &real);
        integer = std::isnan(real) ? 0 : static_cast<SInt64>(std::clamp(real, -9.2e18, 9.2e18));
    } else {
        CFNumberGetValue(number, kCFNumberSInt64Type, &integer);
    }
    *value = static_cast<SInt32>(integer);
    return 0;
}
