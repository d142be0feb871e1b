#include "core/files/user_data_folders.h"

#include "core/error_log.h"
#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/scripts_urls.h"
#include "core/text/string_conversions.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/file_system.h"
#include "platform/toolbox/user_folders.h"

#include <filesystem>
#include <system_error>

namespace {

const CFStringRef kMovieDataFolderName = CFSTR("QuillMatch Movie Data");
const CFStringRef kUserDataFolderName = CFSTR("QuillMatch User Data");
constexpr CFIndex kShortestFolderName = 2;

OSType locationFolderType(OSType location)
{
    return location == kSharedUserDataFolderType ? kApplicationSupportFolderType : location;
}

OSErr dataFolderInLocation(FSRef* folder, OSType location, CFStringRef name, CFStringRef notFound)
{
    Zero_FSRef(folder);
    FSRef parent{};
    if (const OSErr error = FSFindFolder(kOnAppropriateDisk, locationFolderType(location), kCreateFolder, &parent); error != noErr) {
        Bug(notFound);
        return error;
    }
    HFSUniStr255 unicode{};
    Copy_CFString_to_HFSUniStr255(name, unicode);
    if (FSMakeFSRefUnicode(&parent, unicode.length, unicode.unicode, kTextEncodingUnicodeDefault, folder) == noErr) {
        MakeWritableByAll_(folder);
        return noErr;
    }
    if (const OSErr error = FSCreateDirectoryUnicode(&parent, unicode.length, unicode.unicode, kFSCatInfoNone, nullptr, folder,
                                                     nullptr, nullptr);
        error != noErr) {
        Bug(CFSTR("Error - FSCreateDirectoryUnicode"), error);
        return error;
    }
    if (const SInt32 error = MakeWritableByAll_(folder); error != 0)
        Bug(CFSTR("Error - MakeWritableByAll_"), error);
    return noErr;
}

std::filesystem::perms permissionBitsOf(SInt32 value, std::filesystem::perms all)
{
    return value == -1 ? std::filesystem::perms::none : all | static_cast<std::filesystem::perms>(value);
}

}  // namespace

OSErr Create_or_Get_QUILLMATCH_User_Data_folder_in_location__y701(FSRef* folder, OSType location)
{
    return dataFolderInLocation(folder, location, kMovieDataFolderName, CFSTR("Cound not find folder."));
}

OSErr Create_or_Get_QUILLMATCH_User_Data_folder_in_location__807(FSRef* folder, OSType location, CFStringRef name)
{
    if (!name)
        return -1;
    if (CFStringGetLength(name) < kShortestFolderName)
        return -2;
    return dataFolderInLocation(folder, location, name,
                            CFSTR("Cound not find folder: Create_or_Get_QUILLMATCH_User_Data_folder_in_location__807"));
}

OSErr Create_or_Get_QUILLMATCH_User_Data_folder_in_SHARED_USER_FOLDER__DEP(FSSpec* folder)
{
    *folder = FSSpec{};
    FSRef ref{};
    const OSErr error = Create_or_Get_QUILLMATCH_User_Data_folder_in_location__y701(&ref, kSharedUserDataFolderType);
    if (error != noErr)
        return error;
    return FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, folder, nullptr);
}

OSErr Create_or_Get_QUILLMATCH_User_Data_folder_on_Main_Volume(FSSpec* location)
{
    *location = FSSpec{};
    FSRef parent{};
    if (const OSErr error = FSFindFolder(kOnAppropriateDisk, kApplicationSupportFolderType, kCreateFolder, &parent); error != noErr)
        return error;
    HFSUniStr255 name{};
    Copy_CFString_to_HFSUniStr255(kUserDataFolderName, name);
    FSRef folder{};
    if (FSMakeFSRefUnicode(&parent, name.length, name.unicode, kTextEncodingUnicodeDefault, &folder) != noErr) {
        if (const OSErr error = FSCreateDirectoryUnicode(&parent, name.length, name.unicode, kFSCatInfoNone, nullptr,
                                                         &folder, nullptr, nullptr);
            error != noErr)
            return error;
    }
    FSCatalogInfo info{};
    if (const OSErr error = FSGetCatalogInfo(&folder, kFSCatInfoNodeID, &info, nullptr, location, nullptr); error != noErr)
        return error;
    location->parID = static_cast<SInt32>(info.nodeID);
    return noErr;
}

std::string QUILLMATCH__User_Data_Folder_Path()
{
    FSSpec inside{};
    FSSpec folder{};
    const Str255 itself{};
    if (Create_or_Get_QUILLMATCH_User_Data_folder_on_Main_Volume(&inside) == noErr)
        std::ignore = FSMakeFSSpec(inside.vRefNum, inside.parID, itself, &folder);
    else if (Create_or_Get_QUILLMATCH_User_Data_folder_in_SHARED_USER_FOLDER__DEP(&folder) != noErr)
        return {};
    FSRef ref{};
    if (FSpMakeFSRef(&folder, &ref) != noErr)
        return {};
    return core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(&ref))).value_or(std::string());
}

SInt32 Get_Application_Bundle_FSRef(FSRef* bundle)
{
    Zero_FSRef(bundle);
    NSBundle* main = NSBundle::mainBundle();
    CFStringRef resources = main ? main->resourcePath() : nullptr;
    if (!resources || CFStringGetLength(resources) == 0)
        return -1;
    const std::string holder = std::filesystem::path(CFStringToUTF8(resources)).lexically_normal().parent_path().string();
    return FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(holder)).get(), bundle) == 0 ? 0 : -2;
}

SInt32 Get_Application_Bundle_FSSpec(FSSpec* bundle)
{
    *bundle = FSSpec{};
    FSRef ref{};
    if (Get_Application_Bundle_FSRef(&ref) != 0)
        return -2;
    return FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, bundle, nullptr);
}

SInt32 MakeWritableByAll_(const FSSpec* file)
{
    FSRef ref{};
    if (!file || FSpMakeFSRef(file, &ref) != noErr)
        return -1;
    return MakeWritableByAll_(&ref);
}

SInt32 Set_File_Permissions_using_PREFERENCES(const FSSpec* file)
{
    FSRef ref{};
    return file && FSpMakeFSRef(file, &ref) == noErr ? MakeWritableByAll_(&ref) : -1;
}

SInt32 Set_File_Permissions_using_PREFERENCES(const FSRef* file)
{
    return MakeWritableByAll_(file);
}

OSErr Set_File_Permissions(const FSRef* file, SInt32 owner, SInt32 group, SInt32 others)
{
    NSString* path = file ? FILE__Copy_FSRef_to_NSString(file) : nullptr;
    if (!path)
        return fnfErr;
    using std::filesystem::perms;
    const perms added = (permissionBitsOf(owner, perms::owner_all) | permissionBitsOf(group, perms::group_all) |
                         permissionBitsOf(others, perms::others_all)) &
                        ~static_cast<perms>(platform::fileCreationMask()) & perms::mask;
    std::error_code error;
    std::filesystem::permissions(CFStringToUTF8(path), added, std::filesystem::perm_options::add, error);
    return error ? ioErr : noErr;
}

OSErr Set_File_Permissions(const FSSpec* file, SInt32 owner, SInt32 group, SInt32 others)
{
    FSRef ref{};
    if (const OSErr error = file ? FSpMakeFSRef(file, &ref) : paramErr; error != noErr)
        return error;
    return Set_File_Permissions(&ref, owner, group, others);
}

OSErr FILE__Get_FileType_and_Creator(const FSRef* file, OSType* type, OSType* creator)
{
    *type = *creator = 0;
    FSCatalogInfo info{};
    const OSErr error = FSGetCatalogInfo(file, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr);
    if (error == noErr) {
        *type = info.finderInfo.fileType;
        *creator = info.finderInfo.fileCreator;
    }
    return error;
}

OSType FILE__File_Type(CFURLRef url)
{
    FSRef ref{};
    OSType type = 0, creator = 0;
    if (FILE__Copy_NSURL_to_FSRef(url, &ref) == 0)
        std::ignore = FILE__Get_FileType_and_Creator(&ref, &type, &creator);
    return type;
}

bool FILE__Does_File_or_Folder_Exist(const FSRef* folder, CFStringRef name, FSRef* item)
{
    Zero_FSRef(item);
    if (!name || !FILE__Does_File_or_Folder_Exist(folder, name))
        return false;
    return FILE__Get_FSRef_using_Parent_and_file_Name(folder, name, item) == 0;
}

OSErr FILE__Create_CFString_File_Name_form_FSRef(const FSRef* file, CFStringRef* name)
{
    if (*name) {
        Bug(CFSTR("file_name_cf should be 0"));
        CFRelease(*name);
        *name = nullptr;
    }
    HFSUniStr255 unicode{};
    const OSErr error = FSGetCatalogInfo(file, kFSCatInfoNone, nullptr, &unicode, nullptr, nullptr);
    if (error == noErr)
        *name = CFStringCreateWithCharacters(nullptr, unicode.unicode, unicode.length);
    return error;
}
