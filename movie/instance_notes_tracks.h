// The instance notes tracks of a movie: its text tracks on layer 0 or below with a height above 0
// (text tracks on positive layers, such as the instance text and playback rate tracks, are not
// notes).
#pragma once

#include "platform/media/movie.h"

#include <vector>

// The movie's instance notes tracks, in track order.
std::vector<Track> instanceNotesTracks(Movie movie);
bool containsInstanceNotes(Movie movie);
// Enables or disables every instance notes track of the movie.
void setInstanceNotesTracksEnabled(Movie movie, bool enabled);
// The height of the union of the notes tracks' bounds, in movie pixels; 0 without notes.
double textHeight(Movie movie);
// The height in view points of a band showing notes of notesHeight movie pixels, for a movie of
// naturalHeight shown viewHeight high, rounded to the nearest half point; 0 when a height is not
// positive.
double KQNotesBandHeight(double naturalHeight, double notesHeight, double viewHeight);
