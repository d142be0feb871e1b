// The user data folder and its temporary folder.
#include "core/files/well_known_folders.h"

#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/text/string_conversions.h"
#include "core/files/user_data_folders.h"

#include <filesystem>
#include <string>

namespace {

using String = CFRef<CFStringRef>;

// The path of name inside parent, made when nothing is there; null when it is not a folder then.
String folderInside(const std::string& parent, CFStringRef name)
{
    String child = String::adopt(CFStringCreateWithUTF8(parent + "/" + CFStringToUTF8(name)));
    if (!FILE__Does_File_or_Folder_Exist__NSString(child))
        FILE__Create_Folder__NSString(child);
    return FILE__Is_a_Folder(CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, child, kCFURLPOSIXPathStyle, true)))
               ? child
               : String();
}

}  // namespace

NSString* FILE__Get_path_to_Documents_SubFolder__1103(CFStringRef folder, CFStringRef subfolder)
{
    FSRef documents{};
    if (!folder || !subfolder || FSFindFolder(kOnAppropriateDisk, kDocumentsFolderType, kCreateFolder, &documents) != noErr)
        return nullptr;
    NSString* documentsPath = FILE__Copy_FSRef_to_NSString(&documents);
    if (!documentsPath)
        return nullptr;
    String level1 = folderInside(CFStringToUTF8(documentsPath), folder);
    String level2 = level1 ? folderInside(CFStringToUTF8(level1), subfolder) : String();
    if (!level2)
        return nullptr;
    return const_cast<NSString*>(static_cast<CFStringRef>(CFAutorelease(level2.release())));
}

NSString* FILE__Get_path_to_QuillMatch_USER_Documents_SubFolder__1103(CFStringRef subfolder)
{
    return FILE__Get_path_to_Documents_SubFolder__1103(CFSTR("RavelStone User Data"), subfolder);
}

namespace {

SInt32 userDataSubfolder(CFStringRef name, FSRef* out)
{
    Zero_FSRef(out);
    if (NSString* path = FILE__Get_path_to_QuillMatch_USER_Documents_SubFolder__1103(name))
        FILE__Copy_NSString_to_FSRef(path, out);
    return 0;
}

}  // namespace

SInt32 FILE__Get_or_Create_Application_TEMPORARY_file_directory__809(FSRef* out)
{
    return userDataSubfolder(CFSTR("temporary files"), out);
}

SInt32 FILE__Get_or_Create_Application_Temporary_ITUNES_directory__809(FSRef* out)
{
    return userDataSubfolder(CFSTR("iTunes temporary files"), out);
}

NSURL* FILE__Desktop_NSURL()
{
    FSRef desktop{};
    if (FSFindFolder(kOnAppropriateDisk, kDesktopFolderType, kDontCreateFolder, &desktop) != noErr)
        return nullptr;
    return FILE__Copy_FSRef_to_NSURL(&desktop);
}

namespace {

// The first item of the folder whose name equals the byte string without regard to case and
// diacritical marks.
bool bundleItemNamed(const std::string& folder, ConstStr255Param name, std::string& item)
{
    const CFRef<CFStringRef> wanted = pStr_to_cfString(name);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto found = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(it->path().filename().string()));
        if (CFStringCompare(found.get(), wanted.get(), kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive) == kCFCompareEqualTo) {
            item = it->path().string();
            return true;
        }
    }
    return false;
}

}  // namespace

SInt32 Get_FSSpec_for_file_inside_Folder_inside_Application(ConstStr255Param folder, ConstStr255Param name, FSSpec* file)
{
    *file = FSSpec{};
    FSRef bundle{};
    NSString* contents = Get_Application_Bundle_FSRef(&bundle) == 0 ? FILE__Copy_FSRef_to_NSString(&bundle) : nullptr;
    if (!contents)
        return -3;
    std::error_code error;
    if (!std::filesystem::is_directory(CFStringToUTF8(contents), error))
        return -5;
    std::string inside, found;
    if (!bundleItemNamed(CFStringToUTF8(contents), folder, inside))
        return -999;
    if (!bundleItemNamed(inside, name, found))
        return -998;
    FSRef ref{};
    if (FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(found)).get(), &ref) == 0)
        std::ignore = FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, file, nullptr);
    return 0;
}

SInt32 Does_File_Exist_in_Applications_RESOURCE_Folder(ConstStr255Param name)
{
    FSSpec file{};
    Get_FSSpec_for_file_inside_Folder_inside_Application(PSTR("Resources"), name, &file);
    return file.vRefNum != 0 && file.parID != 0 ? 1 : 0;
}
