#include "platform/media/file_timecode.h"

#include "platform/media/export/movie_flatten.h"
#include "platform/media/movie_timecode.h"
#include "platform/saving/replacement_file.h"

#include <cerrno>
#include <memory>

namespace platform::media {

namespace {

struct MovieDisposal {
    void operator()(MovieRecord* movie) const { DisposeMovie(movie); }
};
using OwnedMovie = std::unique_ptr<MovieRecord, MovieDisposal>;

bool sameTimecode(const MovieTimecode& a, const MovieTimecode& b)
{
    return MovieTimecodeText(a) == MovieTimecodeText(b) && a.framesPerSecond == b.framesPerSecond;
}

}  // namespace

OSErr WriteMovieTimecodeIntoFile(Movie movie, const std::string& path)
{
    MovieTimecode wanted;
    if (const OSErr read = GetMovieTimecodeAt(movie, 0, &wanted); read != noErr)
        return read;
    std::string source;
    std::ignore = GetMovieTimecodeSourceName(movie, &source);
    // The file is read through a second name, as a movie cannot be written over the file it plays.
    saving::ReplacementFile held(path);
    if (!held.hold(path))
        return errno == ENOENT ? fnfErr : ioErr;
    Movie opened = nullptr;
    if (const OSErr read = NewMovieFromPath(held.path(), &opened); read != noErr || !opened)
        return read != noErr ? read : invalidMovie;
    const OwnedMovie file(opened);
    MovieTimecode stored;
    if (GetMovieTimecodeAt(file.get(), 0, &stored) == noErr && sameTimecode(stored, wanted))
        return noErr;
    if (const OSErr added = AddMovieTimecodeTrack(file.get(), wanted, source); added != noErr)
        return added;
    return FlattenMovieToPath(file.get(), path);
}

}  // namespace platform::media
