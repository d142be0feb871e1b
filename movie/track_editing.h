// Repairs of a movie's tracks: sound moved against the picture, sound stretched or shortened, and
// every track made as long as the first video track. Offsets and durations are in movie time units.
// Main thread.
#pragma once

#include "platform/media/movie.h"

#include <string>

// Lowers every track's offset by the smallest offset, so that it becomes 0. 0.
SInt32 TRACKS__Adjust_Offset_so_smallest_offset_is_Zero(Movie movie);
// The n-th step (from 1) of a held nudge: 0.01 s for the first four, then 0.05 s, in movie units.
TimeValue TRACK__Nudge_Step(Movie movie, SInt32 n);
// Moves the sound by shift (later when positive): the sound tracks move, or, when one of them would
// start before 0, every other track moves the other way; then the smallest offset becomes 0.
void TRACK__Nudge_Sound(Movie movie, TimeValue shift);

// What a stretch of the sound did.
enum class SoundStretch { stretched, manyVideoTracks, manySoundTracks, noSoundTrack };
// One stretch step of the movie's only sound track: a twentieth of a second (times the multiplier)
// shorter for a factor below 1, longer above 1, never below 10 units. Refused for more than one video
// or sound track of some duration, or without sound.
SoundStretch TRACK__Stretch_Sound_Step(Movie movie, double factor, double multiplier);

// Every offset becomes 0 and every track is scaled to the duration of the first video track (of
// track 1 without video). 0, or the last scaling error; 1 without a movie; -1 with fewer than 2
// tracks.
SInt32 Equalise_all_movie_track_durations(Movie movie);

// The movie file at path with every track made as long as its first video track (as above) and
// written back whole, replacing the file only once the new one is complete; a file whose tracks are
// already equal stays as it is. 0; -1 for an empty path; else the error of opening or writing it.
SInt32 Equalize_track_times_for_a_movie_on_disk(const std::string& path);

// Every sound track takes the volume of the percentage of normal (the integer part of
// percentage x 256 / 100). 0; -1 without a movie.
SInt32 Boost_Movie_Audio_Tracks(Movie movie, double percentage);
// Removes every track whose media lasts zero time; tracks that play no media stay. True when one
// was removed.
bool q_remove_empty_tracks(Movie movie);

// Removes every 'text' track, from the last to the first: the number removed.
SInt32 Delete_all_Text_Tracks_from_movie(Movie movie);
