// The angles of a multi-angle movie: each angle is one or more video tracks in one cell of the
// grid (several when parts of one camera follow each other), with the sound tracks that belong to
// it. A track's position "SP_P" is its angle; a movie without positions numbers its angles by the
// distinct rectangles of its video tracks, row by row, left to right, top to bottom. Angles count
// from 1. Only tracks that play for some time (a valid range) count. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/quickdraw.h"

#include <string>
#include <vector>

// The distinct rectangles of the video tracks with a valid range, in order of first appearance,
// then sorted stably by top and, for equal tops, by left.
std::vector<Rect> sortedVideoTrackBounds(QTMovie* movie);
// 1 for a movie with exactly one video track; else the largest position of a video track with a
// valid range; else the number of distinct rectangles (0 without video).
UInt32 KQNumAngles(QTMovie* movie);
// The video tracks of the angle, earliest start first; empty for angle 0 (refused with a log line).
std::vector<Track> KQVideoTracksAtAngle(QTMovie* movie, UInt32 angle);
// The enabled sound tracks of the angle: those at its position and those without a position or a
// valid range, earliest start first.
std::vector<Track> KQAudioTracksAtAngle(QTMovie* movie, UInt32 angle);
// The first zoom mark of the movie (0 when none is zoomed in); makes the tracks' enabled state agree.
UInt32 KQZoomAngle(QTMovie* movie);
// A new movie (autoreleased) of the angle's video tracks and then its sound tracks, each at the
// time it starts in this movie, every track enabled and shown at its own size, living in a new
// reference movie in the program's temporary folder. Null for angle 0 (refused with a log line) or
// when the file cannot be made.
QTMovie* KQMovieWithAngle(QTMovie* movie, UInt32 angle);
// The number of zoomed-in positions; KQNumAngles when there is none.
UInt32 KQNumVisibleAngles(QTMovie* movie);
// The positions 1 ... the largest whose track has a zoom mark other than 0, ascending.
std::vector<UInt32> getListOfVisibleAngles(QTMovie* movie);
// The grid as "across x down", e.g. "2 x 1".
std::string stringOfAnglesAlignment(QTMovie* movie);
// Every disabled video track takes the state; enabled tracks stay.
void setVideoTracksEnabled(QTMovie* movie, bool enabled);
