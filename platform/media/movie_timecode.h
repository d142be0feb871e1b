// Timecodes of a movie: what its first timecode track gives at a movie time, and a timecode track
// made for a movie. A timecode track (a 'tmcd' stream of a file, or timecode media made here)
// holds the timecode of its first frame and a frame rate; the timecode at a time counts on from
// there by the frames played (drop-frame counting where the track says so), wrapping at 24 hours.
// One thread at a time per movie, as every movie call.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/text_media.h"

#include <string>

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
[[nodiscard]] OSErr GetMovieTimecodeAt(Movie movie, TimeValue time, MovieTimecode* timecode);

// The timecode as text: "HH:MM:SS:FF", ";" before the frames when drop-frame.
std::string MovieTimecodeText(const MovieTimecode& timecode);
// Replaces the movie's timecode tracks with one that starts at the timecode (below 24 hours, each
// field within its range) and counts at its frames per second (rounded, 1 to 255; drop-frame counts
// at 30000/1001 or 60000/1001) for the movie's whole duration, named after source (may be empty).
// The track is as wide as the movie's first video track (50 pixels without one), 30 high, silent,
// and that video track refers to it ('tmcd'). noErr; invalidMovie for a null movie; paramErr for a timecode FFmpeg cannot count.
[[nodiscard]] OSErr AddMovieTimecodeTrack(Movie movie, const MovieTimecode& start, const std::string& source);
// The source name of the movie's first timecode track: empty for a track of a file or without a
// name. invalidMovie, invalidTrack as GetMovieTimecodeAt.
[[nodiscard]] OSErr GetMovieTimecodeSourceName(Movie movie, std::string* name);
// Whether a timecode track draws its timecode over the movie while it is enabled (off when made).
// noErr; invalidTrack for a null track or one of another media type.
[[nodiscard]] OSErr SetTimecodeTrackShown(Track track, bool shown);
bool IsTimecodeTrackShown(Track track);
