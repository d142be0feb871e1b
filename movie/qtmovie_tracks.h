// The main tracks of a QTMovie and the frame measures of its video: the main video (sound) track is
// the one whose range reaches furthest into the movie, the last in the movie's order of those that
// end together. Main thread, as every movie call.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

// The main track of the media type; null without a track of the type or a movie.
Track q_main_track(QTMovie* movie, OSType mediaType);
// The main video and sound tracks.
Track q_video_track(QTMovie* movie);
Track q_audio_track(QTMovie* movie);
// Frames per second of the main video track's media: its samples over its duration; 0 (logged)
// without video or samples.
double q_frame_rate(QTMovie* movie);
// The average duration of one sample of the track's media in its own time units, rounded; 0
// (logged) for a track without media or samples.
long q_frame_average_duration(Track track);
// The sample count of the first video track's media; 0 without video.
long number_video_frames(QTMovie* movie);
// The movie time of the first video sample; 0 (logged) when there is none.
TimeValue first_frame(QTMovie* movie);
// The QTMovie of the front movie window, or null.
QTMovie* KQFrontMovie();
