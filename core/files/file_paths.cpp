// Conversions between the five forms of file names, parents and classic full paths.
#include "core/files/file_paths.h"

#include "core/error_log.h"
#include "core/files/file_support.h"
#include "core/scripts_urls.h"
#include "core/text/string_conversions.h"


#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using core::files::autoreleased;

namespace {

using URL = CFRef<CFURLRef>;
using String = CFRef<CFStringRef>;

SInt32 refFromURL(CFURLRef url, FSRef* out)
{
    return url && CFURLGetFSRef(url, out) ? 0 : -1;
}

// Joins the bytes of a classic name in front of the path.
void prepend(std::string& path, const unsigned char* name, const char* separator)
{
    path.insert(0, std::string(reinterpret_cast<const char*>(name + 1), name[0]) + separator);
}

}  // namespace

SInt32 Zero_FSRef(FSRef* ref)
{
    if (ref)
        std::memset(ref, 0, sizeof *ref);
    return 0;
}

void Zero_FSSpec(FSSpec* fss)
{
    core::files::clear(fss);
}

void Copy_FSSpec(FSSpec* target, const FSSpec* source)
{
    if (target && source && target != source)
        std::memcpy(target, source, sizeof *target);
}

SInt32 Create_Folder_(const FSSpec* fss)
{
    if (!fss)
        return -1;
    FSSpec parentSpec{};
    const unsigned char noName[1] = {0};
    OSErr error = FSMakeFSSpec(fss->vRefNum, fss->parID, noName, &parentSpec);
    FSRef parent{};
    if (error == noErr)
        error = FSpMakeFSRef(&parentSpec, &parent);
    if (error != noErr)
        return error;
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, fss->name, kCFStringEncodingMacRoman));
    if (!name || CFStringGetLength(name.get()) == 0)
        return bdNamErr;
    std::vector<UniChar> units(static_cast<std::size_t>(CFStringGetLength(name.get())));
    CFStringGetCharacters(name.get(), CFRangeMake(0, CFStringGetLength(name.get())), units.data());
    FSRef folder{};
    error = FSCreateDirectoryUnicode(&parent, units.size(), units.data(), kFSCatInfoNone, nullptr, &folder, nullptr, nullptr);
    if (error == noErr)
        MakeWritableByAll_(&folder);
    return error;
}

SInt32 FILE__Copy_FSRef(const FSRef* source, FSRef* destination)
{
    if (source && destination)
        std::memmove(destination, source, sizeof *destination);
    return 0;
}

SInt32 FILE__Copy_NSString_to_FSRef(CFStringRef posixPath, FSRef* out)
{
    Zero_FSRef(out);
    if (!posixPath || !out)
        return -1;
    URL url = URL::adopt(CFURLCreateWithFileSystemPath(nullptr, posixPath, kCFURLPOSIXPathStyle, false));
    return refFromURL(url, out);
}

SInt32 FILE__Copy_NSURL_to_FSRef(CFURLRef url, FSRef* out)
{
    Zero_FSRef(out);
    return out ? refFromURL(url, out) : -1;
}

SInt32 FILE__Get_FSRef_from_CFURLString(CFStringRef urlString, FSRef* out)
{
    Zero_FSRef(out);
    if (!urlString || !out)
        return -1;
    URL url = URL::adopt(CFURLCreateWithString(nullptr, urlString, nullptr));
    return refFromURL(url, out);
}

SInt32 FSSpec_to_FSRef(const FSSpec* fss, FSRef* out)
{
    return FSpMakeFSRef(fss, out);
}

SInt32 FSRef_to_FFSpec(const FSRef* ref, FSSpec* out)
{
    core::files::clear(out);
    if (!out)
        return paramErr;
    return FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, nullptr, out, nullptr);
}

NSString* FILE__Copy_FSRef_to_NSString(const FSRef* ref)
{
    URL url = URL::adopt(CFURLCreateFromFSRef(nullptr, ref));
    return url ? autoreleased(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)) : nullptr;
}

NSURL* FILE__Copy_FSRef_to_NSURL(const FSRef* ref)
{
    return autoreleased(CFURLCreateFromFSRef(nullptr, ref));
}

CFMutableStringRef FILE__CFURLCreateString_mutable_from_fsRef(const FSRef* ref)
{
    URL url = URL::adopt(CFURLCreateFromFSRef(nullptr, ref));
    return url ? CFStringCreateMutableCopy(nullptr, 0, CFURLGetString(url)) : nullptr;
}

CFStringRef FILE__CFURLCreateString_from_fsRef(const FSRef* ref, SInt32 decode)
{
    URL url = URL::adopt(CFURLCreateFromFSRef(nullptr, ref));
    if (!url)
        return nullptr;
    if (decode)
        return CFURLCreateStringByReplacingPercentEscapes(nullptr, CFURLGetString(url), CFSTR(""));
    return CFStringCreateCopy(nullptr, CFURLGetString(url));
}

NSURL* FILE__Copy_NSURL(CFURLRef url)
{
    if (!url)
        return nullptr;
    String path = String::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    std::optional<std::string> utf8 = core::files::utf8Path(path.get());
    std::error_code error;
    bool folder = utf8 && std::filesystem::is_directory(*utf8, error);
    return const_cast<NSURL*>(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, folder));
}

NSString* FILE__copy_CFURLString_to_NSString(CFStringRef urlString)
{
    if (!urlString)
        return nullptr;
    URL url = URL::adopt(CFURLCreateWithString(nullptr, urlString, nullptr));
    return url ? autoreleased(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)) : nullptr;
}

SInt32 FSGetParentRef(const FSRef* ref, FSRef* parent)
{
    Zero_FSRef(parent);
    FSCatalogInfo info{};
    OSErr err = FSGetCatalogInfo(ref, kFSCatInfoNodeID, &info, nullptr, nullptr, parent);
    if (err != noErr) {
        Bug(CFSTR("ERROR FSGetParentRef - FSGetCatalogInfo"), err);
        return err;
    }
    if (info.nodeID == fsRtDirID) {
        Zero_FSRef(parent);
        return -1;
    }
    return noErr;
}

SInt32 Get_Parent_FSSpec(const FSSpec* fss, FSSpec* out)
{
    core::files::clear(out);
    FSRef ref;
    FSRef parent;
    FSSpec_to_FSRef(fss, &ref);
    FSGetParentRef(&ref, &parent);
    return FSRef_to_FFSpec(&parent, out);
}

SInt32 Get_FSSpec_inside_Parent_FSSpec(const FSSpec* folder, FSSpec* out)
{
    core::files::clear(out);
    FSRef ref;
    FSSpec_to_FSRef(folder, &ref);
    FSCatalogInfo info{};
    OSErr err = FSGetCatalogInfo(&ref, kFSCatInfoVolume | kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr);
    if (err != noErr) {
        Bug(CFSTR("FSGetCatalogInfo - Get_FSSpec_inside_Parent_FSSpec"), err);
        String text = String::adopt(
            CFStringCreateWithFormat(nullptr, nullptr, CFSTR("Error Get_FSSpec_inside_Parent_FSSpec %d"), err));
        Bug(text.get());
        return err;
    }
    if (info.volume == 0 || info.nodeID == 0 || !out)
        return -1;
    out->vRefNum = info.volume;
    out->parID = static_cast<SInt32>(info.nodeID);
    return 0;
}

SInt32 FILE__Get_FSRef_using_Parent_and_file_Name(const FSRef* folder, CFStringRef name, FSRef* out)
{
    if (!name)
        return -1;
    Zero_FSRef(out);
    HFSUniStr255 unicodeName;
    Copy_CFString_to_HFSUniStr255(name, unicodeName);
    return FSMakeFSRefUnicode(folder, unicodeName.length, unicodeName.unicode, kTextEncodingUnicodeDefault, out);
}

SInt32 FILE__Get_last_X_PATH_components(SInt32 count, CFMutableStringRef* out, CFStringRef path)
{
    if (!out)
        return -1;
    if (*out)
        CFRelease(*out);
    *out = nullptr;
    if (!path || CFStringGetLength(path) == 0)
        return -1;
    std::u16string text = path->characters();
    bool slashAdded = !text.ends_with(u'/');
    if (slashAdded)
        text.push_back(u'/');
    // Segments end after each "/", the "/" included.
    std::vector<size_t> starts;
    for (size_t start = 0; start < text.size(); start = text.find(u'/', start) + 1)
        starts.push_back(start);
    auto segments = static_cast<SInt64>(starts.size());
    SInt64 first = std::min(std::max(segments - count + 1, SInt64{1}), segments);
    std::u16string result = text.substr(starts[static_cast<size_t>(first - 1)]);
    if (slashAdded && result.ends_with(u'/'))
        result.pop_back();
    *out = CFStringCreateMutable(nullptr, 0);
    CFStringAppendCharacters(*out, result.data(), static_cast<CFIndex>(result.size()));
    return 0;
}

SInt32 FSpGetFullPath(const FSSpec* fss, SInt16* fullPathLength, Handle* fullPath)
{
    if (!fss || !fullPathLength || !fullPath)
        return paramErr;
    *fullPathLength = 0;
    *fullPath = nullptr;
    FSSpec item = *fss;
    if (item.name[0] == 0) {
        if (OSErr err = FSMakeFSSpec(fss->vRefNum, fss->parID, fss->name, &item); err != noErr)
            return err;
    }
    std::string path;
    OSErr result = noErr;
    if (item.parID == fsRtParID) {
        prepend(path, item.name, ":");
    } else {
        FSRef ref;
        FSCatalogInfo info{};
        OSErr err = FSSpec_to_FSRef(&item, &ref);
        if (err == noErr)
            err = FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr);
        if (err != noErr && err != fnfErr)
            return err;
        result = err;
        prepend(path, item.name, err == noErr && (info.nodeFlags & kFSNodeIsDirectoryMask) ? ":" : "");
        for (SInt32 folderID = item.parID;;) {
            FSSpec folder;
            if (OSErr up = FSMakeFSSpec(item.vRefNum, folderID, nullptr, &folder); up != noErr)
                return up;
            prepend(path, folder.name, ":");
            if (folder.parID == fsRtParID)
                break;
            folderID = folder.parID;
        }
    }
    Handle handle = NewHandle(static_cast<Size>(path.size()));
    if (!handle)
        return memFullErr;
    std::memcpy(*handle, path.data(), path.size());
    *fullPath = handle;
    *fullPathLength = static_cast<SInt16>(path.size());
    return result;
}

SInt32 FSpLocationFromFullPath(SInt16 fullPathLength, const void* fullPath, FSSpec* fss)
{
    if (!fss)
        return paramErr;
    core::files::clear(fss);
    AliasHandle alias = nullptr;
    OSErr err = NewAliasMinimalFromFullPath(fullPathLength, fullPath, PSTR(""), PSTR(""), &alias);
    if (err == noErr) {
        Boolean changed;
        err = ResolveAlias(nullptr, alias, fss, &changed);
        DisposeHandle(alias);
    }
    if (fss->vRefNum == 0) {
        core::files::clear(fss);
        return nsvErr;
    }
    return err;
}
