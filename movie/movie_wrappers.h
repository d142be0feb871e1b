// The one place through which the program calls these movie toolbox operations: each call passes
// its arguments to the movie toolbox and returns its result.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/movie_files.h"

inline Movie NewMovie_(long flags)
{
    return NewMovie(flags);
}

inline void SetTrackLayer_(Track track, SInt16 layer)
{
    SetTrackLayer(track, layer);
}

inline void SetMovieActive_(Movie movie, Boolean active)
{
    SetMovieActive(movie, active);
}

inline void SetTrackDimensions_(Track track, Fixed width, Fixed height)
{
    SetTrackDimensions(track, width, height);
}

[[nodiscard]] inline OSErr OpenMovieFile_(const FSSpec* fileSpec, SInt16* resRefNum, SInt8 permission)
{
    return OpenMovieFile(fileSpec, resRefNum, permission);
}

inline void KQGoToBeginningOfMovieReplacement(Movie movie)
{
    GoToBeginningOfMovie(movie);
}

inline void KQSetTrackEnabled(Track track, Boolean enabled)
{
    SetTrackEnabled(track, enabled);
}
