// The main tracks of a QTMovie, the measures of its video and sound, its opening, cutting and sound
// offset: the main video (sound) track is
// the one whose range reaches furthest into the movie, the last in the movie's order of those that
// end together. Main thread, as every movie call.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/media/qttime.h"

#include <string>

class NSWindow;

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
// The presentation time of the first video track's first frame in its media's time scale; 0
// without video or a frame index.
SInt64 first_interesting_time(QTMovie* movie);
// The four-character codec type of the main video track's media ("avc1"); empty without video.
std::string codecTypeString(QTMovie* movie);
// Samples per key frame of the main video track: its samples over its key frames less one; 0 with
// fewer than two key frames, and 0 (logged) without video.
double KQKeyFrameInterval(QTMovie* movie);
// The media attributes (platform/media/qttrack.h) of the first video (sound) track, a new dictionary
// owned by the caller; null without such a track.
CFDictionaryRef video_media_attributes(QTMovie* movie);
CFDictionaryRef audio_media_attributes(QTMovie* movie);
// The QTMovie of the front movie window, or null.
QTMovie* KQFrontMovie();
// The QTMovie of a movie display, source movie or instance edit movie window, or of a timeline's
// source movie; null for any other window.
QTMovie* KQMovieFromWindow(NSWindow* window);

// A track's spliced position ("SP_P", cut to a whole number); 0 without one.
UInt32 angleFromTextData(Track track);
// Whether the track plays for some time.
bool isValidRange(Track track);
// Sets or clears the single-field (deinterlace-fields) play hint of every video track.
void setSingle_field(QTMovie* movie, bool on);
void setDeinterlace_field(QTMovie* movie, bool on);
// The media time scale of the first video track; 0 without video.
long video_track_timeScale(QTMovie* movie);
// Where the first video (sound) track ends in the movie; zero time without one.
QTTime video_track_duration(QTMovie* movie);
QTTime audio_track_duration(QTMovie* movie);
// The media duration of the first video (sound) track in its own units; zero time without one.
QTTime video_media_duration(QTMovie* movie);
QTTime audio_media_duration(QTMovie* movie);
// Opens the file whole, read-only or editable: a new movie owned by the caller, or null with *error
// (when given) the reason. The "user data item not found" sticky error of the opening is cleared.
QTMovie* newWithFile_loadAll(const std::string& path, OSErr* error);
QTMovie* newWithFile_loadAll_edit(const std::string& path, OSErr* error);
// Moves the sound against the picture by seconds (later for a positive offset): the sound tracks
// start the offset later and end with the rest, and the movie loses its first offset; a negative
// offset cuts the sound's first and the other tracks' last offset. Tracks not longer than twice the
// offset (a positive one) or the offset (a negative one) stay as they are. The movie is not saved.
void set_offset_for_audio_tracks(QTMovie* movie, double seconds);
// The same over a QuickTime movie: sound recorded at t plays with the picture of t + seconds.
void set_offset_for_audio_tracks(Movie movie, double seconds);
// Cuts the movie to the length and writes its file when it can; a length not inside the movie
// changes nothing (logged).
void make_movie_length(QTMovie* movie, QTTime length);
// A movie object (autoreleased, not idling) of a movie of the toolbox, saved first as a reference
// movie of a new name in the program's temporary folder; null (logged) for a null movie or when
// the file cannot be written or opened.
QTMovie* make_movie(Movie movie);
