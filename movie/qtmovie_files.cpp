// Opening movie files and saving reference movies.
#include "movie/qtmovie_files.h"

#include "core/error_log.h"
#include "core/scripts_urls.h"

namespace {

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

}  // namespace

QTMovie* QTMOVIE__Open_Movie_from_Disk(const FSRef* file, SInt32)
{
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, file));
    return url ? QTMovie::movieWithURL(url) : nullptr;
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
    bool written = method == MOVIE_REFERENCE_METHOD_INSERT_AND_WRITE && insertAndWrite(movie, path);

    std::u16string units = name->characters().substr(0, 255);
    FSRef file{};
    OSErr found = FSMakeFSRefUnicode(folder, units.size(), units.data(), kTextEncodingUnicodeDefault, &file);
    if (found == noErr && out)
        *out = file;
    if (found == noErr)
        MakeWritableByAll_(&file);
    return found == noErr && !written ? -1 : found;
}
