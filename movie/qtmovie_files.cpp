// Opening movie files and saving reference movies.
#include "movie/qtmovie_files.h"

#include "core/error_log.h"
#include "core/scripts_urls.h"
#include "movie/instance_notes_tracks.h"
#include "movie/movie_box.h"
#include "movie/movie_resize.h"
#include "movie/user_data_text.h"
#include "platform/media/reference_movie.h"

namespace {

constexpr OSType kProportionWidth = 0x50525F48;    // 'PR_H'
constexpr OSType kProportionHeight = 0x50525F56;   // 'PR_V'

// The file URL of name (percent-escaped) relative to the folder; null when either cannot be made.
CFRef<CFURLRef> urlInFolder(const FSRef* folder, CFStringRef name)
{
    CFRef<CFURLRef> folderURL = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, folder));
    CFRef<CFStringRef> escaped = CFRef<CFStringRef>::adopt(
        CFURLCreateStringByAddingPercentEscapes(nullptr, name, nullptr, CFSTR(":"), kCFStringEncodingUTF8));
    if (!folderURL || !escaped)
        return {};
    return CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, escaped, folderURL));
}

// Inserts the whole movie into a new movie that lives at path and writes that one.
bool insertAndWrite(QTMovie* movie, CFStringRef path)
{
    CFRef<QTMovie*> written = CFRef<QTMovie*>::adopt(QTMovie::newMovieToWritableFile(path));
    if (!written)
        return false;
    written->insertSegmentOfMovie_timeRange_atTime(movie, QTMakeTimeRange(QTZeroTime, movie->duration()), QTZeroTime);
    return written->updateMovieFile();
}

// Writes the movie itself as a reference movie at path.
bool writeReference(Movie movie, const std::string& path)
{
    return platform::media::WriteReferenceMovie(movie, path) == noErr;
}

// Writes a copy of the movie, its instance notes tracks enabled, as a reference movie at path.
bool writeCopyWithNotes(Movie movie, const std::string& path)
{
    Movie copy = nullptr;
    if (!writeReference(movie, path) || platform::media::ReadReferenceMovie(path, &copy) != noErr) {
        Bug(CFSTR("Failed to create destination movie when saving as a movie reference: - trying alternative"));
        copy = NewMovie(0);
        InsertMovieSegment(movie, copy, 0, GetMovieDuration(movie), 0);
    }
    setInstanceNotesTracksEnabled(copy, true);
    const bool written = writeReference(copy, path);
    DisposeMovie(copy);
    return written;
}

bool writeByMethod(QTMovie* movie, CFStringRef path, SInt32 method)
{
    switch (method) {
    case MOVIE_REFERENCE_METHOD_INSERT_AND_WRITE: return insertAndWrite(movie, path);
    case MOVIE_REFERENCE_METHOD_WRITE: return writeReference(movie->quickTimeMovie(), CFStringToUTF8(path));
    case MOVIE_REFERENCE_METHOD_WRITE_V2: return writeCopyWithNotes(movie->quickTimeMovie(), CFStringToUTF8(path));
    default: return false;
    }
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
    CFRef<CFURLRef> url = urlInFolder(folder, name);
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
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
