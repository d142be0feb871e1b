// The user data folder and its temporary folder.
#include "core/well_known_folders.h"

#include "core/file_existence.h"
#include "core/file_paths.h"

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

namespace {

SInt32 userDataSubfolder(CFStringRef name, FSRef* out)
{
    Zero_FSRef(out);
    if (NSString* path = FILE__Get_path_to_Documents_SubFolder__1103(CFSTR("RavelStone User Data"), name))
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
