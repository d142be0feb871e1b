// Timecodes of a movie: what its first timecode track gives at a movie time. A timecode track
// holds the timecode of its first frame and a frame rate; the timecode at a time counts on from
// there by the frames played (drop-frame counting where the track says so), wrapping at 24 hours.
// One thread at a time per movie, as every movie call.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/text_media.h"

struct MovieTimecode {
    SInt32 hours = 0;
    SInt32 minutes = 0;
    SInt32 seconds = 0;
    SInt32 frames = 0;
    double framesPerSecond = 0;   // the track's frame rate
    bool dropFrame = false;
};

// noErr with *timecode set; invalidMovie for a null movie, invalidTrack when the movie has no
// timecode track, invalidTime when the track plays no timecode at that time, invalidMedia when its
// timecode or frame rate cannot be read.
OSErr GetMovieTimecodeAt(Movie movie, TimeValue time, MovieTimecode* timecode);
