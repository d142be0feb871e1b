// Opening movie files and saving reference movies.
#include "movie/qtmovie_files.h"

#include "core/error_log.h"
#include "core/files/file_paths.h"
#include "core/scripts_urls.h"
#include "movie/instance_notes_tracks.h"
#include "movie/movie_box.h"
#include "movie/movie_resize.h"
#include "movie/user_data_text.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"

#include <filesystem>

namespace {

constexpr OSType kProportionWidth = 0x50525F48;    // 'PR_H'
constexpr OSType kProportionHeight = 0x50525F56;   // 'PR_V'

// Inserts the whole movie into a new movie that lives at path and writes that one.
bool insertAndWrite(QTMovie* movie, CFStringRef path)
{
    CFRef<QTMovie*> written = CFRef<QTMovie*>::adopt(QTMovie::newMovieToWritableFile(path));
    if (!written)
        return false;
    written->insertSegmentOfMovie_timeRange_atTime(movie, QTMakeTimeRange(QTZeroTime, movie->duration()), QTZeroTime);
    return written->updateMovieFile();
}

// Writes a copy of the movie with its instance notes tracks enabled; when no copy can be made, a new
// movie with the whole movie appended.
bool writeCopy(QTMovie* movie, CFStringRef path)
{
    CFRef<QTMovie*> copy = CFRef<QTMovie*>::adopt(movie->copy());
    if (!copy) {
        Bug(CFSTR("Failed to create destination movie when saving as a movie reference: - trying alternative"));
        copy = CFRef<QTMovie*>::adopt(new QTMovie(NewMovie(0), ""));
        copy->setEditable(true);
        copy->insertSegmentOfMovie_timeRange_atTime(movie, QTMakeTimeRange(QTZeroTime, movie->duration()), QTZeroTime);
    }
    setInstanceNotesTracksEnabled(copy->quickTimeMovie(), true);
    return copy->writeToFile_withAttributes(path, nullptr);
}

bool writeByMethod(QTMovie* movie, CFStringRef path, SInt32 method)
{
    switch (method) {
    case MOVIE_REFERENCE_METHOD_INSERT_AND_WRITE: return insertAndWrite(movie, path);
    case MOVIE_REFERENCE_METHOD_WRITE: return movie->writeToFile_withAttributes(path, nullptr);
    case MOVIE_REFERENCE_METHOD_WRITE_V2: return writeCopy(movie, path);
    default: return false;
    }
}

long integerDefault(CFStringRef key)
{
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    long number = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberLongType, &number);
    return number;
}

}  // namespace

QTMovie* QTMOVIE__Open_Movie_from_Disk(const FSRef* file, SInt32)
{
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, file));
    QTMovie* movie = url ? QTMovie::movieWithURL(url) : nullptr;
    if (movie)
        movie->setIdling(false);
    return movie;
}

SInt32 QTMOVIE__Save_as_Reference_Movie(QTMovie* movie, const FSRef* folder, CFStringRef name, FSRef* out, SInt32 method)
{
    if (out)
        *out = FSRef{};
    if (method == 0)
        method = MOVIE_REFERENCE_METHOD_INSERT_AND_WRITE;
    if (!movie || !name || CFStringGetLength(name) == 0)
        return -1;
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(MOVIE__Copy_path_in_folder(folder, name));
    if (!path) {
        Bug(CFSTR("QTMOVIE__Save_as_Reference_Movie - no path for the movie"));
        return 0;
    }
    bool written = writeByMethod(movie, path, method);

    std::u16string units = name->characters().substr(0, 255);
    FSRef file{};
    OSErr found = FSMakeFSRefUnicode(folder, units.size(), units.data(), kTextEncodingUnicodeDefault, &file);
    if (found == noErr && out)
        *out = file;
    if (found == noErr)
        MakeWritableByAll_(&file);
    return found == noErr && !written ? -1 : found;
}

SInt32 QTMOVIE__Save_as_Reference_Movie(QTMovie* movie, const FSRef* folder, CFStringRef name, FSRef* out)
{
    if (out)
        *out = FSRef{};
    if (!movie) {
        Bug(CFSTR("QTMOVIE__Save_as_Reference_Movie - NULL movie"));
        return 0;
    }
    long chosen = integerDefault(CFSTR("testMovieReferencesMethod"));
    SInt32 method = chosen == 3 ? MOVIE_REFERENCE_METHOD_INSERT_AND_WRITE
                    : chosen == 2 ? MOVIE_REFERENCE_METHOD_WRITE
                                  : MOVIE_REFERENCE_METHOD_WRITE_V2;
    QTMOVIE__Save_as_Reference_Movie(movie, folder, name, out, method);
    return 0;
}

SInt32 QTMOVIE__Save_as_Reference_Movie__NSURL(QTMovie* movie, CFURLRef url)
{
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(url ? CFURLCopyLastPathComponent(url) : nullptr);
    if (!path || !name)
        return 0;
    std::string folderPath = std::filesystem::path(CFStringToUTF8(path)).parent_path().string();
    FSRef folder{};
    if (FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folderPath)), &folder) != 0)
        return 0;
    FSRef written{};
    return QTMOVIE__Save_as_Reference_Movie(movie, &folder, name, &written);
}

SInt32 KQQTMovieSaveAsMovieDatabaseReference(QTMovie* movie, const FSRef* folder, CFStringRef name, FSRef* out)
{
    QTMOVIE__Save_as_Reference_Movie(movie, folder, name, out, MOVIE_REFERENCE_METHOD_INSERT_AND_WRITE);
    return 0;
}

CFStringRef MOVIE__Copy_path_in_folder(const FSRef* folder, CFStringRef name)
{
    CFRef<CFURLRef> folderURL = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, folder));
    CFRef<CFStringRef> escaped = CFRef<CFStringRef>::adopt(
        name ? CFURLCreateStringByAddingPercentEscapes(nullptr, name, nullptr, CFSTR(":"), kCFStringEncodingUTF8) : nullptr);
    if (!folderURL || !escaped)
        return nullptr;
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, escaped, folderURL));
    return url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr;
}

SInt32 QTMOVIE__CopyMovieSettings_(QTMovie* source, QTMovie* destination)
{
    if (!source || !destination)
        return -1;
    Movie from = source->quickTimeMovie();
    Movie to = destination->quickTimeMovie();
    double width = 0, height = 0;
    USER_DATA_TEXT__Get_Movie_Double(from, kProportionWidth, &width);
    USER_DATA_TEXT__Get_Movie_Double(from, kProportionHeight, &height);
    if (width > 0 && height > 0)
        USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(destination, to, width, height);
    Rect box{};
    GetMovieBox_(from, &box);
    SetMovieBox_(to, &box);
    GetMovieBox_(to, &box);
    MOVIE_RESIZE__Rescale_Rect_to_be_less_than_Maximum_Screen_Rect__y702(&box);
    SetMovieBox_(to, &box);
    return 0;
}
