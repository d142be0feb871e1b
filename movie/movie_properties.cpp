#include "movie/movie_properties.h"

#include "core/drawing_host.h"
#include "core/files/file_paths.h"
#include "core/input_state.h"
#include "core/time.h"
#include "movie/movie_wrappers.h"
#include "movie/track_queries.h"
#include "platform/media/movie_files.h"

namespace {

constexpr SInt16 kDontResolveDataRefs = 2;
constexpr SInt16 kDontAskUnresolvedDataRefs = 4;
constexpr double kSlowOpeningSeconds = 3;
constexpr UInt16 kKeyboardEvents = (1 << 3) | (1 << 4) | (1 << 5);   // key-downs, key-ups, auto-repeats

bool playsMissingMedia(Movie movie)
{
    const long tracks = GetMovieTrackCount(movie);
    for (long index = 1; index <= tracks; ++index) {
        const Track track = GetMovieIndTrack(movie, index);
        for (long reference = 1; reference <= GetTrackDataRefCount(track); ++reference)
            if (GetTrackDataRefPath(track, reference).empty())
                return true;
    }
    return false;
}

// Opens the movie at its data location; couldNotResolveDataRef (no movie) when media it plays are
// missing.
OSErr openFromDataLocation(const std::string& path, Movie* movie)
{
    if (const OSErr error = NewMovieFromPath(path, movie))
        return error;
    if (!playsMissingMedia(*movie))
        return noErr;
    DisposeMovie(*movie);
    *movie = nullptr;
    return couldNotResolveDataRef;
}

OSErr openFromMovieFile(const FSRef& file, Movie* movie, SInt16 flags)
{
    FSSpec spec{};
    SInt16 reference = 0;
    OSErr error = FSGetCatalogInfo(&file, 0, nullptr, nullptr, &spec, nullptr);
    if (error == noErr)
        error = OpenMovieFile_(&spec, &reference, fsRdPerm);
    if (error)
        return error;
    error = NewMovieFromFile(movie, reference, nullptr, nullptr, flags, nullptr);
    std::ignore = CloseMovieFile(reference);
    return error;
}

}  // namespace

OSErr NewMovieFromProperties_(FSRef file, Movie* movie, OSErr* status)
{
    if (!movie || *movie)
        return -1;
    OSErr unused = noErr;
    if (!status)
        status = &unused;
    *status = noErr;
    const std::string path = CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&file));
    double started = Secs();
    OSErr error = openFromDataLocation(path, movie);
    if (error == couldNotResolveDataRef) {
        *status = couldNotResolveDataRef;
        started = Secs();
        error = openFromDataLocation(path, movie);
    }
    if (error) {
        const bool slow = Secs() - started > kSlowOpeningSeconds;
        error = openFromMovieFile(file, movie, slow || Option_Key() ? kDontResolveDataRefs : kDontAskUnresolvedDataRefs);
    }
    std::ignore = Dispose_Tracks_with_zero_duration(*movie);
    FlushEvents_(kKeyboardEvents, 0);
    return error;
}

OSErr NewMovieFromProperties_(Movie* movie)
{
    if (!movie || *movie)
        return -1;
    *movie = NewMovie_(0);
    return noErr;
}
