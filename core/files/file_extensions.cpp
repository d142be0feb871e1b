// Extensions, package tests and Finder information.
#include "core/files/file_extensions.h"

#include "core/error_log.h"
#include "core/files/file_paths.h"
#include "core/text/string_conversions.h"
#include "platform/appkit/services/document_controller.h"

#include <algorithm>

CFStringRef g_DOT_X__GZ_PACKAGE_cfStr = CFSTR("GZpkg");
CFStringRef g_DOT_X__DB_REFERENCE_PACKAGE_cfStr = CFSTR("Refpg");
OSType g_APP_CREATOR = 0x5144524E;   // 'QDRN'

namespace {

using URL = CFRef<CFURLRef>;
using String = CFRef<CFStringRef>;

bool equal(CFStringRef a, CFStringRef b, CFOptionFlags options = 0)
{
    return a && b && CFStringCompare(a, b, options) == kCFCompareEqualTo;
}

bool isOneOf(CFStringRef extension, std::initializer_list<CFStringRef> list)
{
    return std::ranges::any_of(list, [extension](CFStringRef e) { return equal(extension, e); });
}

bool isPackageExtension(CFStringRef extension)
{
    return CFStringGetLength(extension) > 0 &&
           (MOVIE_PACKAGE__Is_Path_extension_from_a_Movie_Package__710(extension) ||
            isOneOf(extension, {CFSTR("MStxt"), CFSTR("MCtxt")}));
}

String extensionOf(CFURLRef url)
{
    return String::adopt(url ? CFURLCopyPathExtension(url) : nullptr);
}

URL urlOf(const FSRef* ref)
{
    return URL::adopt(CFURLCreateFromFSRef(nullptr, ref));
}

// The last path component of the URL without its extension.
CFStringRef copyNameWithoutExtension(CFURLRef url)
{
    if (!url)
        return nullptr;
    URL stripped = URL::adopt(CFURLCreateCopyDeletingPathExtension(nullptr, url));
    return stripped ? CFURLCopyLastPathComponent(stripped) : nullptr;
}

SInt32 setFinderInfo(const FSRef* ref, OSType FileInfo::*field, OSType value)
{
    if (!urlOf(ref))
        return -1;
    FSCatalogInfo info{};
    if (FSGetCatalogInfo(ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr) == noErr) {
        info.finderInfo.*field = value;
        std::ignore = FSSetCatalogInfo(ref, kFSCatInfoFinderInfo, &info);
    }
    return 0;
}

// Position of the last "." of the text, or kCFNotFound.
CFIndex lastDot(CFStringRef text)
{
    return CFStringFind(text, CFSTR("."), kCFCompareBackwards).location;
}

}  // namespace

SInt32 FILE__Extension_Remove__cfMut(CFMutableStringRef name)
{
    if (!name)
        return 0;
    CFIndex dot = lastDot(name);
    if (dot != kCFNotFound)
        CFStringDelete(name, CFRangeMake(dot, CFStringGetLength(name) - dot));
    return 0;
}

SInt32 FILE__extension_remove_NSString(NSMutableString* name)
{
    return FILE__Extension_Remove__cfMut(name);
}

SInt32 FILE__Extension_Remove(HFSUniStr255& name)
{
    if (name.length == 0) {
        Bug(CFSTR("remove ext 1"));
        return -1;
    }
    String text = String::adopt(CFStringCreateWithCharacters(nullptr, name.unicode, name.length));
    if (!text) {
        Bug(CFSTR("remove ext 2"));
        return -1;
    }
    // A ":" would make the name's first part read as a URL scheme.
    String escaped = String::adopt(
        CFURLCreateStringByAddingPercentEscapes(nullptr, text, nullptr, CFSTR(":"), kCFStringEncodingUTF8));
    URL relative = URL::adopt(escaped ? CFURLCreateWithString(nullptr, escaped, nullptr) : nullptr);
    String stripped = String::adopt(copyNameWithoutExtension(relative));
    if (!stripped)
        return -1;
    Copy_CFString_to_HFSUniStr255(stripped, name);
    return 0;
}

CFStringRef FILE__Extension_Copy(CFStringRef name)
{
    if (!name)
        return nullptr;
    CFIndex dot = lastDot(name);
    if (dot == kCFNotFound)
        return nullptr;
    return CFStringCreateWithSubstring(nullptr, name, CFRangeMake(dot + 1, CFStringGetLength(name) - dot - 1));
}

SInt32 FILE__Extension_replace_existing_extension_with__809(CFStringRef* name, CFStringRef extension)
{
    if (!name || !*name) {
        Bug(CFSTR("file_name_cf == 0"));
        return -1;
    }
    if (!extension)
        return -1;
    CFMutableStringRef renamed = CFStringCreateMutableCopy(nullptr, 0, *name);
    FILE__Extension_Remove__cfMut(renamed);
    CFStringAppend(renamed, CFSTR("."));
    CFStringAppend(renamed, extension);
    CFRelease(*name);
    *name = CFStringCreateCopy(nullptr, renamed);
    CFRelease(renamed);
    return 0;
}

CFStringRef FILE__Extension_Copy(const FSRef* ref)
{
    return extensionOf(urlOf(ref)).release();
}

SInt32 FILE__Extension_Get_Length(const FSRef* ref)
{
    String extension = extensionOf(urlOf(ref));
    return extension ? static_cast<SInt32>(CFStringGetLength(extension)) : 0;
}

SInt32 FILE__Extension_is(const FSRef* ref, CFStringRef extension, CFOptionFlags options)
{
    if (!extension)
        return 0;
    return equal(extensionOf(urlOf(ref)), extension, options) ? 1 : 0;
}

CFStringRef FILE__Create_CFString_File_Name_form_FSRef_without_Extension(const FSRef* ref)
{
    return copyNameWithoutExtension(urlOf(ref));
}

CFStringRef FILE__Get_Parent_directory_without_extension(const FSRef* ref)
{
    FSRef parent;
    if (FSGetParentRef(ref, &parent) != 0)
        return nullptr;
    return copyNameWithoutExtension(urlOf(&parent));
}

SInt32 MOVIE_PACKAGE__Is_Path_extension_from_a_Movie_Package__710(CFStringRef extension)
{
    if (CFStringGetLength(extension) == 0)
        return 0;
    return isOneOf(extension, {CFSTR("GZpkg"), CFSTR("WQpkg"), CFSTR("ZBpkg"), CFSTR("GZrf"), CFSTR("WQrf"),
                               CFSTR("ZBrf"), CFSTR("Refpg"), g_DOT_X__GZ_PACKAGE_cfStr,
                               g_DOT_X__DB_REFERENCE_PACKAGE_cfStr})
               ? 1
               : 0;
}

SInt32 FILE__Is_a_MOVIE_Package__1003(CFURLRef url)
{
    return MOVIE_PACKAGE__Is_Path_extension_from_a_Movie_Package__710(extensionOf(url));
}

SInt32 FILE__Is_a_MOVIE_Package__1003(const FSRef* ref)
{
    return FILE__Is_a_MOVIE_Package__1003(urlOf(ref));
}

SInt32 FILE__Is_a_Package__712(CFURLRef url)
{
    return isPackageExtension(extensionOf(url)) ? 1 : 0;
}

SInt32 FILE__Is_a_Package__712(const FSRef* ref)
{
    return FILE__Is_a_Package__712(urlOf(ref));
}

SInt32 FILE__Is_Parent_path_a_Movie_Package(const FSRef* ref)
{
    FSRef parent;
    if (FSGetParentRef(ref, &parent) != 0)
        return 0;
    return FILE__Is_a_MOVIE_Package__1003(&parent);
}

SInt32 FILE__Is_Parent_a_GZ_PACKAGE__903(const FSRef* ref, SInt32 levels)
{
    levels = std::clamp(levels, 1, 100);
    FSRef item;
    FILE__Copy_FSRef(ref, &item);
    for (SInt32 level = 1; level <= levels; ++level) {
        FSRef parent;
        if (FSGetParentRef(&item, &parent) != 0)
            return 0;
        if (FILE__Is_a_Package__712(&parent))
            return 1;
        item = parent;
    }
    return 0;
}

SInt32 FILE__Set_Creator(const FSRef* ref)
{
    return setFinderInfo(ref, &FileInfo::fileCreator, g_APP_CREATOR);
}

SInt32 FILE__Set_Type(const FSRef* ref, OSType type)
{
    return setFinderInfo(ref, &FileInfo::fileType, type);
}

SInt32 FILE__Extension__Hide(CFURLRef url, SInt32 hide)
{
    if (!url)
        return -1;
    FSRef ref;
    if (CFURLGetFSRef(url, &ref))
        std::ignore = LSSetExtensionHiddenForRef(&ref, hide != 0);
    return 0;
}

SInt32 FILE__Extension__Hide(const FSRef* ref, SInt32 hide)
{
    std::ignore = LSSetExtensionHiddenForRef(ref, hide != 0);
    return 0;
}

SInt32 OPEN_RECENT__Add_File_Details_To_Open_File_Classes_for_menu(const FSRef* ref)
{
    URL url = urlOf(ref);
    if (!url)
        return -43;
    FSRef parent;
    if (FSGetParentRef(ref, &parent) == 0) {
        if (URL folder = urlOf(&parent); folder && FILE__Is_a_MOVIE_Package__1003(folder.get()))
            url = folder;
    }
    NSDocumentController::sharedDocumentController()->noteNewRecentDocumentURL(url.get());
    return 0;
}
