// The one place through which the program makes new movies and sets track layers: each call
// passes its arguments to the movie toolbox and returns its result.
#pragma once

#include "platform/media/movie.h"

inline Movie NewMovie_(long flags)
{
    return NewMovie(flags);
}

inline void SetTrackLayer_(Track track, SInt16 layer)
{
    SetTrackLayer(track, layer);
}
