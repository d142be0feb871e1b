// The movie inside a movie package.
#include "core/files/package_movie.h"

#include "core/error_log.h"
#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/files/movie_files.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace {

using String = CFRef<CFStringRef>;
using MutableString = CFRef<CFMutableStringRef>;

constexpr OSType kMovieType = 0x4D6F6F56;            // 'MooV'
constexpr OSType kMovieReferenceType = 0x4D6F6F50;   // 'MooP'
constexpr OSType kAcceptedCreators[] = {0x594C5751 /* 'YLWQ' */, 0x594C5A42 /* 'YLZB' */, 0x5144524E /* 'QDRN' */};

// One top-level item of a package as a walk sees it.
struct Item {
    FSRef ref;
    FSSpec spec;
    HFSUniStr255 name;
    FileInfo info;
};

bool passesTypeTest(const Item& item)
{
    return item.info.fileType == kMovieType || item.info.fileType == kMovieReferenceType;
}

bool hasAcceptedCreator(const Item& item)
{
    return item.info.fileCreator == g_APP_CREATOR
           || std::find(std::begin(kAcceptedCreators), std::end(kAcceptedCreators), item.info.fileCreator)
                  != std::end(kAcceptedCreators);
}

String nameOf(const Item& item)
{
    return String::adopt(CFStringCreateWithCharacters(nullptr, item.name.unicode, item.name.length));
}

bool extensionIs(const Item& item, std::initializer_list<CFStringRef> extensions)
{
    String extension = String::adopt(FILE__Extension_Copy(nameOf(item)));
    return extension && std::any_of(extensions.begin(), extensions.end(), [&](CFStringRef wanted) {
               return CFStringCompare(extension, wanted, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
           });
}

// Walks the folder's top-level items, calling visit until it answers false. The status the walk
// ended with: errFSNoMoreItems at the end of the folder, or the error that stopped it.
OSErr walk(const FSRef* folder, const std::function<bool(const Item&)>& visit)
{
    FSIterator iterator = nullptr;
    OSErr status = FSOpenIterator(folder, kFSIterateFlat, &iterator);
    while (status == noErr) {
        Item item{};
        FSCatalogInfo info{};
        UInt32 count = 0;
        status = FSGetCatalogInfoBulk(iterator, 1, &count, nullptr, kFSCatInfoFinderInfo, &info, &item.ref, &item.spec, &item.name);
        item.info = info.finderInfo;
        if (status == noErr && !visit(item))
            break;
    }
    if (iterator)
        std::ignore = FSCloseIterator(iterator);
    return status;
}

}  // namespace

SInt32 PACKAGE__Get_Movie_Reference_Inside_Package__806(const FSRef* package, FSRef* movie)
{
    if (!movie)
        return 0;
    *movie = FSRef{};
    const std::function<bool(const Item&)> passes[] = {
        [](const Item& item) { return passesTypeTest(item) && extensionIs(item, {CFSTR("mov")}); },
        [](const Item& item) { return extensionIs(item, {CFSTR("mov"), CFSTR("m4v")}); },
        [](const Item& item) {
            return passesTypeTest(item) && !CFStringFind(nameOf(item), CFSTR("backup movie reference"), 0).length;
        },
        [](const Item& item) { return passesTypeTest(item); },
    };
    for (const auto& pass : passes) {
        bool found = false;
        walk(package, [&](const Item& item) {
            found = pass(item);
            if (found)
                *movie = item.ref;
            return !found;
        });
        if (found)
            break;
    }
    return 0;
}

SInt32 PACKAGE__Get_Movie_Reference_Inside_Package__DEP(const FSSpec* package, FSSpec* movie)
{
    Bug(CFSTR("PACKAGE__Get_Movie_Reference_Inside_Package__DEP - use PACKAGE__Get_Movie_Reference_Inside_Package__806 - 9/6/8"));
    if (!movie)
        return paramErr;
    *movie = FSSpec{};
    FSRef folder{};
    OSErr status = FSpMakeFSRef(package, &folder);
    if (status != noErr)
        return status;
    auto endsInMov = [](const Item& item) { return item.spec.name[0] > 0 && FILE__Extension_Is_pStr(item.spec.name, PSTR(".mov")) == 1; };
    auto isBackupName = [](const Item& item) {
        const unsigned char* name = item.spec.name;
        return name[0] == 12 && name[7] == 'B' && name[8] == 'U' && name[9] == '0';
    };
    const std::function<bool(const Item&)> passes[] = {
        [&](const Item& item) { return passesTypeTest(item) && endsInMov(item); },
        [&](const Item& item) { return endsInMov(item); },
        [&](const Item& item) { return passesTypeTest(item) && hasAcceptedCreator(item) && !isBackupName(item); },
        [&](const Item& item) { return passesTypeTest(item) && hasAcceptedCreator(item); },
    };
    bool found = false;
    for (const auto& pass : passes) {
        status = walk(&folder, [&](const Item& item) {
            if (item.spec.name[0] > 0 && pass(item)) {
                *movie = item.spec;
                found = true;
            }
            return true;
        });
        if (found)
            return 0;
    }
    return status;
}


CFStringRef FILE__Create__last_component__File_Name_with_extension__902(CFStringRef escapedURL, CFStringRef extension)
{
    if (!escapedURL || CFStringGetLength(escapedURL) == 0)
        return nullptr;
    String decoded = String::adopt(CFURLCreateStringByReplacingPercentEscapes(nullptr, escapedURL, CFSTR("")));
    CFMutableStringRef component = nullptr;
    if (!decoded || FILE__Get_last_X_PATH_components(1, &component, decoded) != 0 || !component)
        return nullptr;
    MutableString name = MutableString::adopt(component);
    if (CFStringGetLength(name) == 0)
        return nullptr;
    FILE__Extension_Remove__cfMut(name);
    if (extension)
        CFStringAppend(name, extension);
    return CFStringCreateCopy(nullptr, name);
}

bool KQsInAReferenceDatabase(const FSRef* item)
{
    if (!FILE__Does_File_or_Folder_Exist_FSRef(item))
        return false;
    String url = String::adopt(FILE__CFURLCreateString_from_fsRef(item, 0));
    if (!url)
        return false;
    for (CFStringRef ending : {CFSTR(".GZrf"), CFSTR(".WQrf"), CFSTR(".ZBrf"), CFSTR(".Refpg")})
        if (CFStringHasSuffix(url, ending))
            return true;
    for (CFStringRef inside : {CFSTR(".GZrf/"), CFSTR(".WQrf/"), CFSTR(".ZBrf/"), CFSTR(".Refpg/")})
        if (CFStringFind(url, inside, kCFCompareCaseInsensitive).length > 0)
            return true;
    return false;
}
