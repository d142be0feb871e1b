// A movie written as a reference movie file.
#include "timeline/movie_reference_file.h"

#include "core/error_log.h"
#include "core/file_paths.h"
#include "core/file_support.h"
#include "core/scripts_urls.h"
#include "platform/media/reference_movie.h"

#include <optional>

SInt32 Save_Movie_as_References__v5_y709(Movie movie, const FSRef* folder, CFStringRef name, OSType, FSRef* out)
{
    Zero_FSRef(out);
    if (!name)
        return 0;
    std::optional<std::string> folderPath = core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(folder)));
    if (!folderPath) {
        Bug(CFSTR("Save_Movie_as_References__v5_y709 - no folder"));
        return 0;
    }
    Movie empty = movie ? nullptr : NewMovie(0);
    if (platform::media::WriteReferenceMovie(movie ? movie : empty, *folderPath + "/" + CFStringToUTF8(name)) != noErr)
        Bug(CFSTR("Save_Movie_as_References__v5_y709 - the movie could not be written"));
    DisposeMovie(empty);
    FSRef written{};
    if (FILE__Get_FSRef_using_Parent_and_file_Name(folder, name, &written) != noErr) {
        Bug(CFSTR("Save_Movie_as_References__v5_y709 - no reference to the file"));
        return 0;
    }
    MakeWritableByAll_(&written);
    if (out)
        *out = written;
    return 0;
}
