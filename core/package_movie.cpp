// The movie inside a movie package.
#include "core/package_movie.h"

#include "core/error_log.h"
#include "core/file_existence.h"
#include "core/file_extensions.h"
#include "core/file_name_rules.h"
#include "core/file_paths.h"
#include "core/file_support.h"
#include "core/movie_files.h"
#include "movie/movie_box.h"
#include "movie/movie_resize.h"
#include "movie/player/movie_info.h"
#include "movie/qtmovie_files.h"
#include "movie/user_data_text.h"
#include "ui/messages.h"

#include <unistd.h>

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
        FSCloseIterator(iterator);
    return status;
}

std::optional<std::string> pathOf(const FSRef* ref)
{
    return core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(ref)));
}

// A name for the new movie while it is written: hidden, not a movie by its extension, free.
MutableString temporaryName(const FSRef* package, CFStringRef finalName)
{
    MutableString name = MutableString::adopt(CFStringCreateMutable(nullptr, 0));
    CFStringAppend(name, CFSTR("."));
    CFStringAppend(name, finalName);
    CFStringAppend(name, CFSTR(".new"));
    CFMutableStringRef free = name.release();
    FILE__Unique_file_name_for_directory(package, &free);
    return MutableString::adopt(free);
}

void tellCreatingFailed()
{
    Msg(CFSTR("Error creating movie reference."));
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

SInt32 KQPackageReplaceMovieRefenceInsidePackage(const FSRef* package, QTMovie* movie)
{
    if (!FILE__Does_File_or_Folder_Exist_FSRef(package)) {
        Bug(CFSTR("Package does not exist"));
        return -1;
    }
    FSRef oldMovie{};
    PACKAGE__Get_Movie_Reference_Inside_Package__806(package, &oldMovie);
    std::optional<std::string> oldPath = FILE__Does_File_or_Folder_Exist_FSRef(&oldMovie) ? pathOf(&oldMovie) : std::nullopt;
    String packageURL = String::adopt(FILE__CFURLCreateString_from_fsRef(package, 0));
    String name = String::adopt(FILE__Create__last_component__File_Name_with_extension__902(packageURL, CFSTR(".mov")));
    std::optional<std::string> packagePath = pathOf(package);
    if (!name || !packagePath)
        return 0;
    if (!movie) {
        Bug(CFSTR("NO movie"));
        return 0;
    }
    std::string finalPath = *packagePath + "/" + CFStringToUTF8(name);
    if (MovieUsesMediaFile(movie->quickTimeMovie(), finalPath)) {
        Bug(CFSTR("the movie plays the file it would replace"));
        tellCreatingFailed();
        return 0;
    }

    MutableString temporary = temporaryName(package, name);
    std::string temporaryPath = *packagePath + "/" + CFStringToUTF8(temporary);
    FSRef written{};
    bool saved = QTMOVIE__Save_as_Reference_Movie(movie, package, temporary, &written, MOVIE_REFERENCE_METHOD_INSERT_AND_WRITE) == 0
                 && std::rename(temporaryPath.c_str(), finalPath.c_str()) == 0;
    if (!saved) {
        unlink(temporaryPath.c_str());
        tellCreatingFailed();
        return 0;
    }
    if (oldPath && *oldPath != finalPath && !MovieUsesMediaFile(movie->quickTimeMovie(), *oldPath)
        && unlink(oldPath->c_str()) != 0)
        Bug(CFSTR("could not delete old movie reference"));
    return 0;
}

SInt32 PACKAGE__Add_Movie_Part_to_Movie_Reference_inside_package__1003(const FSRef* package, const FSRef* part,
                                                                      FSRef* movie, double* insertionTime)
{
    if (insertionTime)
        *insertionTime = 0;
    if (movie)
        *movie = FSRef{};
    if (!FILE__Does_File_or_Folder_Exist_FSRef(package)) {
        Bug(CFSTR("Package does not exist"));
        return -1;
    }
    if (!FILE__Does_File_or_Folder_Exist_FSRef(part)) {
        Bug(CFSTR("Movie part does not exist"));
        return -2;
    }
    FSRef packageMovieRef{};
    PACKAGE__Get_Movie_Reference_Inside_Package__806(package, &packageMovieRef);
    if (!FILE__Does_File_or_Folder_Exist_FSRef(&packageMovieRef)) {
        Bug(CFSTR("Movie reference does not exist"));
        return -3;
    }

    QTMovie* partMovie = QTMOVIE__Open_Movie_from_Disk(part, 1);
    if (!partMovie)
        return -1;
    Movie partQT = partMovie->quickTimeMovie();
    if (partQT)
        USER_DATA_TEXT__ZOOM_TRACK__Turn_OFF_Zooming_for_all_tracks(partQT);
    QTMovie* packageMovie = QTMOVIE__Open_Movie_from_Disk(&packageMovieRef, 1);
    if (!packageMovie)
        return -4;
    Movie packageQT = packageMovie->quickTimeMovie();
    double startOfPart = MOVIE__Get_Movie_Duration_Seconds(packageMovie);
    if (insertionTime)
        *insertionTime = startOfPart;

    packageMovie->setEditable(true);
    if (!packageMovie->canUpdateMovieFile()) {
        Msg(PSTR("Cannot update movie resource."));
        return -5;
    }
    Rect box{};
    GetMovieBox_(partQT, &box);
    SetMovieBox_(packageQT, &box);

    double ratio = MOVIE__Get_Ideal_movie_ratio(box);
    SInt32 width = 0, height = 0, across = 0, down = 0;
    MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(partQT, &width, &height);
    width = static_cast<SInt32>(height * ratio);
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(partQT, &across, &down);
    across = std::max<SInt32>(across, 1);
    down = std::max<SInt32>(down, 1);
    width /= across;
    height /= down;
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(packageMovie, packageQT, width, height);
    USER_DATA_TEXT__Set_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(packageQT, width, height);

    packageMovie->insertSegmentOfMovie_timeRange_atTime(partMovie, QTMakeTimeRange(QTZeroTime, partMovie->duration()),
                                                        packageMovie->duration());
    USER_DATA_TEXT__SPLICED_TRACKS__Set_Maximum_Horizontal_spliced_tracks(packageQT, across, down);
    if (!packageMovie->updateMovieFile()) {
        Bug(CFSTR("could not write the movie reference"));
        return -5;
    }
    return 0;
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
