// Simple text movies: one line of text on a dark picture, in the size and time scale of the movie
// in front, written to a file the user names and opened in a movie display window. Main thread.
#pragma once

#include "platform/media/still_frame.h"

#include <string>

// Makes the text movie of the given length in seconds from the front movie window's format: asks
// for the file, writes it and opens it in a new movie display window, shown in the front movie's
// box (small wide pictures at half height) and off the front window's place. Every failure is told
// to the user. 0 when the window was opened, 1 when the user cancelled, -1 on a failure.
SInt32 Create_SIMPLE_Text_Movie(const std::string& text, double seconds);

// The picture of a simple text movie: the text centred (at least one "-" from the left edge) on the
// line at half height, stretched twice as wide in pictures more than twice as wide as high, inside
// a grey frame.
platform::media::StillFrame SimpleTextMovie_Draw_Frame(const std::string& text, SInt32 width, SInt32 height);
// How many samples of 100 units the movie holds: (time scale / 100) × seconds, at least 1.
SInt32 SimpleTextMovie_Sample_Count(TimeScale mediaScale, double seconds);
