// Replacing a package's movie and appending movie parts to it.
#include "movie/package_movie_reference.h"

#include "core/error_log.h"
#include "core/files/file_existence.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/files/movie_files.h"
#include "core/files/package_movie.h"
#include "movie/movie_box.h"
#include "movie/movie_info.h"
#include "movie/movie_resize.h"
#include "movie/qtmovie_files.h"
#include "movie/user_data_text.h"
#include "ui/dialogs/messages.h"


#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using String = CFRef<CFStringRef>;
using MutableString = CFRef<CFMutableStringRef>;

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
    std::error_code ignored;
    if (!saved) {
        std::filesystem::remove(temporaryPath, ignored);
        tellCreatingFailed();
        return 0;
    }
    if (oldPath && *oldPath != finalPath && !MovieUsesMediaFile(movie->quickTimeMovie(), *oldPath)
        && !std::filesystem::remove(*oldPath, ignored))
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
    QTMOVIE__CopyMovieSettings_(partMovie, packageMovie);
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
