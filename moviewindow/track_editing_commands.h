// The track repairs of the front movie window (Windows and Edit menu rows): sound nudged against the
// picture, sound stretched or shortened, tracks other than video and sound removed, track times made
// equal. A timeline's source movie is stored after a repair where the row says so. Nothing without
// a front movie window. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <string>

// One nudge of the sound, 0.01 s later (direction 1) or earlier (-1). 0.
SInt32 Nudge_sound_track_right_left(SInt32 direction);
// One stretch step of the only sound track: shorter for a factor below 1, longer above 1. 0.
SInt32 Stretch_Movie_Sound(double factor);
// Removes every track but video and sound and shows the movie at its natural size (with Option,
// at its native source size). 0.
SInt32 Do_Menu__Remove_tracks_except_video_and_audio();
// Makes every track as long as the only video track; a source movie window's timeline movie is
// stored when the analyst agrees. 0.
SInt32 DoMenu_Equalize_Track_Times();

// What an answer to the audio-multiply question does: taken, taken below normal volume (told so),
// refused above 1000 (told so, asked again), or refused for not being a positive number.
enum class AudioMultiplyAnswer { taken, takenBelowNormal, tooLarge, notANumber };
AudioMultiplyAnswer MOVIE_AUDIO__Read_Multiply_Answer(const std::string& text, double& setting);
// The audio-multiply setting: the percentage of normal volume (100) that the sound of movies takes.
extern double g_PREFERENCE_audio_multiply;
// The sound of the movie of every movie display, source movie and instance edit movie window takes
// the percentage of normal volume. 0.
SInt32 Boost_all_Movie_Audio_Tracks_if_Necessary(double percentage);
// Asks for the audio-multiply percentage (OK keeps a new one in setting, Cancel the old one), then
// gives every open movie's sound that volume. 0.
SInt32 Do_Menu_Boost_audio(double& setting);
