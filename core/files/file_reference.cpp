// The document file reference.
#include "core/files/file_reference.h"

#include "core/error_log.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/scripts_urls.h"
#include "core/text/string_conversions.h"

#include <cstring>
#include <filesystem>

namespace {

using URL = CFRef<CFURLRef>;
using String = CFRef<CFStringRef>;

void replace(CFMutableStringRef& field, CFMutableStringRef value)
{
    if (field)
        CFRelease(field);
    field = value;
}

// The name escaped for a URL; alsoEscape names characters to escape although they are legal.
String escapedName(const HFSUniStr255& name, CFStringRef alsoEscape)
{
    String text = String::adopt(CFStringCreateWithCharacters(nullptr, name.unicode, name.length));
    if (!text)
        return {};
    return String::adopt(
        CFURLCreateStringByAddingPercentEscapes(nullptr, text, nullptr, alsoEscape, kCFStringEncodingUTF8));
}

// The reference of the folder of the parent URL; false when there is none.
bool parentFolder(const File_Reference__& reference, FSRef* folder)
{
    return FILE__Get_FSRef_from_CFURLString(reference.url_parent_PATH_cf, folder) == 0;
}

String logLine(const char* text, const char* suffix)
{
    CFMutableStringRef line = CFStringCreateMutable(nullptr, 0);
    CFStringAppendCString(line, text, kCFStringEncodingUTF8);
    CFStringAppendCString(line, suffix, kCFStringEncodingUTF8);
    return String::adopt(line);
}

SInt32 createFolder(File_Reference__* reference, File_Reference__* second, const char* logSuffix)
{
    if (!reference)
        return -1;
    FSRef parent;
    if (!parentFolder(*reference, &parent))
        Bug(logLine("ERROR: FILE__Create_Folder - FILE__Get_FSRef_from_CFURLString", logSuffix).get(), -1);
    FSRef folder;
    const HFSUniStr255& name = reference->file_or_folder_name_HFSUni;
    OSErr err = FSCreateDirectoryUnicode(&parent, name.length, name.unicode, kFSCatInfoNone, nullptr, &folder, nullptr,
                                         nullptr);
    if (err != noErr) {
        Bug(logLine("ERROR: FILE__Create_Folder - FSCreateDirectoryUnicode", logSuffix).get(), err);
        return err;
    }
    if (second)
        second->Fill_in_File_Reference_class_using__fsRef(&folder);
    MakeWritableByAll_(&folder);
    return 0;
}

}  // namespace

File_Reference__::~File_Reference__()
{
    replace(url_path_cf, nullptr);
    replace(url_parent_PATH_cf, nullptr);
}

SInt32 File_Reference__::Fill_in_File_Reference_class_using__fsRef(const FSRef* item)
{
    FSRef parent;
    SInt32 err = FSGetParentRef(item, &parent);
    if (err != 0) {
        Bug(CFSTR("Store_fsRef_Parent_and_cfName - FSGetParentRef"), err);
        return err;
    }
    replace(url_parent_PATH_cf, FILE__CFURLCreateString_mutable_from_fsRef(&parent));
    if (!url_parent_PATH_cf)
        Bug(CFSTR("Fill_in_File_Reference_class_using__fsRef - no URL for the parent folder"));
    file_or_folder_name_HFSUni.length = 0;
    err = FSGetCatalogInfo(item, kFSCatInfoNone, nullptr, &file_or_folder_name_HFSUni, nullptr, nullptr);
    if (err != noErr) {
        file_or_folder_name_HFSUni.length = 0;
        Bug(CFSTR("Store_Parent_fsRef_and_cfStr_File_name_based_on_fsRef - FSGetCatalogInfo"), err);
        return err;
    }
    replace(url_path_cf, FILE__CFURLCreateString_mutable_from_fsRef(item));
    return 0;
}

SInt32 File_Reference__::Make_file_FSRef_and_FSSpec_from_Parent_Path_and_HFSUniStr255(FSRef* ref, FSSpec* fss,
                                                                                      SInt32* created)
{
    if (!ref || !fss || !created)
        return paramErr;
    *created = 0;
    std::memset(ref, 0, sizeof *ref);
    std::memset(fss, 0, sizeof *fss);
    if (!url_parent_PATH_cf) {
        Bug(CFSTR("url_parent_PATH_cf NOT DEFINED - in Make_file_FSRef_and_FSSpec_from_Parent_Path_and_HFSUniStr255 - "
                  "could be OK"));
        return -1;
    }
    FSRef parent;
    if (!parentFolder(*this, &parent)) {
        Bug(CFSTR("ERROR with FILE__Get_FSRef_from_CFURLString - in "
                  "Make_file_FSRef_and_FSSpec_from_Parent_Path_and_HFSUniStr255"));
        return -1;
    }
    const HFSUniStr255& name = file_or_folder_name_HFSUni;
    if (FSMakeFSRefUnicode(&parent, name.length, name.unicode, kTextEncodingUnicodeDefault, ref) == noErr &&
        FSRef_to_FFSpec(ref, fss) == noErr)
        return 0;
    std::memset(ref, 0, sizeof *ref);
    OSErr err = FSCreateFileUnicode(&parent, name.length, name.unicode, kFSCatInfoNone, nullptr, ref, fss);
    if (err != noErr) {
        Bug(CFSTR("Make_FSSpec_from_Parent_FSRef_and_HFSUniStr255 - FSCreateFileUnicode"), err);
        return err;
    }
    *created = 1;
    return 0;
}

SInt32 File_Reference__::Make_URL_File_path_from_Parent_FSRef_and_HFSUniStr255_file_name()
{
    replace(url_path_cf, nullptr);
    if (!url_parent_PATH_cf)
        return -1;
    if (file_or_folder_name_HFSUni.length == 0)
        return -2;
    String escaped = escapedName(file_or_folder_name_HFSUni, nullptr);
    if (!escaped)
        return 0;
    url_path_cf = CFStringCreateMutableCopy(nullptr, 0, url_parent_PATH_cf);
    if (!CFStringHasSuffix(url_path_cf, CFSTR("/")))
        CFStringAppend(url_path_cf, CFSTR("/"));
    CFStringAppend(url_path_cf, escaped);
    return 0;
}

SInt32 File_Reference__::Copy_file_path_into_Parent()
{
    if (!url_path_cf) {
        Bug(CFSTR("Copy_file_path_into_Parent - url_path_cf == 0"));
        return -1;
    }
    replace(url_parent_PATH_cf, CFStringCreateMutableCopy(nullptr, 0, url_path_cf));
    return 0;
}

UInt32 File_Reference__::Get_Modification_Date__Low_seconds()
{
    FSRef item;
    if (!url_path_cf || FILE__Get_FSRef_from_CFURLString(url_path_cf, &item) != 0)
        return 0;
    FSCatalogInfo info{};
    if (FSGetCatalogInfo(&item, kFSCatInfoContentMod, &info, nullptr, nullptr, nullptr) != noErr)
        return 0;
    return info.contentModDate.lowSeconds;
}

SInt32 File_Reference__::Set_extension(CFStringRef extension)
{
    if (file_or_folder_name_HFSUni.length == 0) {
        Bug(CFSTR("Error: Set_extension - file_or_folder_name_HFSUni.length == 0"));
        return -1;
    }
    // A ":" would make the name's first part read as a URL scheme.
    String escaped = escapedName(file_or_folder_name_HFSUni, CFSTR(":"));
    if (!escaped) {
        Bug(CFSTR("Error: Set_extension - file_or_folder_name___with_percents__cfStr"));
        Bug(CFSTR("Error in Set_extension"));
        return -1;
    }
    URL name = URL::adopt(CFURLCreateWithString(nullptr, escaped, nullptr));
    URL stripped = URL::adopt(name ? CFURLCreateCopyDeletingPathExtension(nullptr, name) : nullptr);
    URL renamed = URL::adopt(stripped ? CFURLCreateCopyAppendingPathExtension(nullptr, stripped, extension) : nullptr);
    String component = String::adopt(renamed ? CFURLCopyLastPathComponent(renamed) : nullptr);
    if (!component) {
        Bug(CFSTR("Error in Set_extension"));
        return -1;
    }
    Copy_CFString_to_HFSUniStr255(component, file_or_folder_name_HFSUni);
    return 0;
}

SInt32 File_Reference__::FILE__Is_Parent_path_a_Movie_Package()
{
    URL parent = URL::adopt(url_parent_PATH_cf ? CFURLCreateWithString(nullptr, url_parent_PATH_cf, nullptr) : nullptr);
    return parent ? FILE__Is_a_MOVIE_Package__1003(parent.get()) : 0;
}

SInt32 File_Reference__::Show_File_Reference(ConstStr255Param)
{
    return 0;
}

SInt32 FILE__Fill_in_File_Reference_from_Path(File_Reference__& reference, const std::string& path)
{
    const std::filesystem::path chosen(path);
    if (chosen.filename().empty() || chosen.parent_path().empty())
        return -1;
    const auto parentPath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(chosen.parent_path().string()));
    const auto parentURL =
        CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, parentPath.get(), kCFURLPOSIXPathStyle, true));
    if (!parentURL)
        return -1;
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(chosen.filename().string()));
    if (reference.url_parent_PATH_cf)
        CFRelease(reference.url_parent_PATH_cf);
    reference.url_parent_PATH_cf = CFStringCreateMutableCopy(nullptr, 0, CFURLGetString(parentURL.get()));
    Copy_CFString_to_HFSUniStr255(name.get(), reference.file_or_folder_name_HFSUni);
    reference.Make_URL_File_path_from_Parent_FSRef_and_HFSUniStr255_file_name();
    return 0;
}

SInt32 FILE__Fill_in_File_Reference_class_using__fsspec(const FSSpec* fss, File_Reference__** reference)
{
    FSRef item;
    SInt32 err = FSSpec_to_FSRef(fss, &item);
    if (err == noErr && reference && *reference)
        (*reference)->Fill_in_File_Reference_class_using__fsRef(&item);
    return err;
}

SInt32 FILE__Extension__Hide(File_Reference__* reference, UInt8 hide)
{
    if (!reference)
        return 0;
    if (!reference->url_parent_PATH_cf) {
        Bug(CFSTR("url_parent_PATH_cf NOT DEFINED - in FILE__Extension__Hide"));
        return -1;
    }
    if (reference->file_or_folder_name_HFSUni.length == 0) {
        Bug(CFSTR("file_or_folder_name_HFSUni NOT DEFINED - in FILE__Extension__Hide"));
        return -1;
    }
    FSRef item;
    FSSpec fss;
    SInt32 created;
    SInt32 err = reference->Make_file_FSRef_and_FSSpec_from_Parent_Path_and_HFSUniStr255(&item, &fss, &created);
    if (err == 0)
        err = LSSetExtensionHiddenForRef(&item, hide != 0);
    if (err != 0) {
        Bug(CFSTR("error LSSetExtensionHiddenForRef"), err);
        return err;
    }
    return 0;
}

SInt32 FILE__Create_Folder(File_Reference__* reference)
{
    return createFolder(reference, nullptr, " 2");
}

SInt32 FILE__Create_Folder(File_Reference__* reference, File_Reference__* second)
{
    return createFolder(reference, second, "");
}
