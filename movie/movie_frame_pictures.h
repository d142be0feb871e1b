// Still pictures of one movie frame. Pictures at least 480 pixels high can keep one field of an
// interlaced frame. When the movie shows no picture at the time, a stretch of about one second
// around it is copied into a temporary movie file (in the program's temporary folder, removed
// when the program quits) and the picture is taken from that. No failure is shown. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/still_frame.h"

// Field modes: the upper field, the lower field; any other value keeps both.
constexpr SInt32 kUpperField = 0;
constexpr SInt32 kLowerField = 1;

// The frame at the time (movie units), at the movie's natural size; empty without a movie or a
// picture. Under 480 pixels high the picture is returned whatever the mode.
platform::media::StillFrame GetMoviePict_(Movie movie, TimeValue time, SInt32 fieldMode);
// The same at the integer part of the movie's time scale x seconds.
platform::media::StillFrame GetMoviePict_(Movie movie, double seconds, SInt32 fieldMode);

// The frame at the time (movie units) taken from a temporary movie file holding the movie from
// half a second before the time to half a second after it (within the movie); empty without a
// movie, or when the file cannot be written or read.
platform::media::StillFrame GetMoviePict_by_compressing_to_Apple_TV__902(Movie movie, TimeValue time);

// The current frame of the front movie (movie/movie_control.h) goes on the general
// pasteboard as its only content, a TIFF image. Nothing without a front movie or a picture.
void KQCopyMovieFrameToPasteBoard();
