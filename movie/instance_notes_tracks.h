// The instance notes tracks of a movie: its text tracks on layer 0 or below with a height above 0.
#pragma once

#include "platform/media/movie.h"

// Enables or disables every instance notes track of the movie.
void setInstanceNotesTracksEnabled(Movie movie, bool enabled);
