#include "core/files/file_reference_names.h"

#include "core/error_log.h"
#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/text/string_conversions.h"
#include "platform/cf/base.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr UInt32 kRootFolderID = 2;

}  // namespace

OSErr FILE__LONG_FILE_NAMES___Get_long_file_Name_from_FSRef(const FSRef* ref, HFSUniStr255* name)
{
    return FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, name, nullptr, nullptr);
}

CFStringRef FILE__Create_CFStringRef_from_fsRef(const FSRef* ref)
{
    HFSUniStr255 name{};
    if (FILE__LONG_FILE_NAMES___Get_long_file_Name_from_FSRef(ref, &name) != noErr)
        return nullptr;
    return CFStringCreateWithCharacters(nullptr, name.unicode, name.length);
}

CFStringRef FILE__Create_File_Name_form_FSRef(const FSRef* ref, SInt32)
{
    return FILE__Create_CFStringRef_from_fsRef(ref);
}

SInt32 FILE__Get_pStr_File_Name_form_FSRef(const FSRef* ref, StringPtr out)
{
    HFSUniStr255 name{};
    std::ignore = FILE__LONG_FILE_NAMES___Get_long_file_Name_from_FSRef(ref, &name);
    Copy_HFSUniStr255_to_pStr(out, name);
    return 0;
}

OSErr FILE__Get_Parent(const FSRef* ref, FSRef* parent)
{
    FSCatalogInfo info{};
    const OSErr status = FSGetCatalogInfo(ref, kFSCatInfoNodeID, &info, nullptr, nullptr, parent);
    if (status != noErr)
        Bug(CFSTR("FILE__Get_Parent: the catalogue cannot be read"));
    if (status == noErr && info.nodeID == kRootFolderID)
        Zero_FSRef(parent);
    return status;
}

SInt32 FILE__Get_FSRef_Parent_and_file_name_from_full_cf_PATH__906(CFStringRef urlString, FSRef* parent,
                                                                  CFMutableStringRef* name)
{
    Zero_FSRef(parent);
    const auto url = CFRef<CFURLRef>::adopt(urlString ? CFURLCreateWithString(nullptr, urlString, nullptr) : nullptr);
    if (!url)
        return 0;
    const auto last = CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(url.get()));
    *name = last ? CFStringCreateMutableCopy(nullptr, 0, last.get()) : nullptr;
    NSString* path = FILE__copy_CFURLString_to_NSString(urlString);
    const std::string folder = path ? std::filesystem::path(CFStringToUTF8(path)).parent_path().string() : std::string();
    const auto folderPath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder));
    return FILE__Copy_NSString_to_FSRef(folderPath.get(), parent) == 0 ? 0 : -1;
}

SInt32 Equal_FSRefs(const FSRef* a, const FSRef* b)
{
    return std::memcmp(a, b, sizeof(FSRef)) == 0 ? 1 : 0;
}

SInt32 Equal_FSSpec(const FSSpec* a, const FSSpec* b)
{
    return a->vRefNum == b->vRefNum && a->parID == b->parID && std::memcmp(a->name, b->name, a->name[0] + 1u) == 0
               ? 1
               : 0;
}

SInt32 FILE__Compare_order_of_FSRefs(const FSRef* a, const FSRef* b)
{
    const auto first = CFRef<CFStringRef>::adopt(FILE__CFURLCreateString_from_fsRef(a, 0));
    const auto second = CFRef<CFStringRef>::adopt(FILE__CFURLCreateString_from_fsRef(b, 0));
    if (!first || !second)
        return first ? 1 : second ? -1 : 0;
    return static_cast<SInt32>(CFStringCompare(first.get(), second.get(), 0));
}

SInt32 FILE__Does_File_or_Folder_Exist_NSURL(CFURLRef url)
{
    if (!url)
        return 0;
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    return path && FILE__Does_File_or_Folder_Exist__NSString(path.get()) ? 1 : 0;
}

CFStringRef FILE__CFURLCreateString_from_NSURL(CFURLRef url)
{
    return url ? CFStringCreateCopy(nullptr, CFURLGetString(url)) : nullptr;
}
