// A captured part reaches a full-screen presentation of the capture's movie as well: when the
// presentation in front shows its own copy of the timeline's movie (the same movie file), the part
// is appended to that copy too, so the analyst watching full screen sees the recording grow.
// Main thread.
#pragma once

#include "platform/media/qttime.h"
#include "platform/toolbox/windows/window.h"

class QTMovie;

// Seconds between a part's addition to the timeline and to the full-screen movie, and again
// between preparing that movie and inserting the part.
inline constexpr double kFullScreenPartDelaySeconds = 2.0;

// Retains the part and, kFullScreenPartDelaySeconds later, while the timeline window is still open
// (a window opened since in its memory is not it), hands the range of it that the timeline took at
// `at` to the front full-screen movie (below). Nothing without a live window or a part.
void KQCaptureHDUpdateTheFullScreenMovieWithTheSameMoviePartAddedToTimelineMovie(WindowRef timelineWindow, QTTime at,
                                                                               QTTimeRange range, QTMovie* part);
// The stage that runs on the main queue: the front full-screen movie display must show a movie of
// the same file as the timeline's own movie (compared as paths), yet not the timeline's movie
// itself, which has the part already. Its video tracks take the size of the part's first video
// track and, kFullScreenPartDelaySeconds later while that presentation is still open, the range is
// appended unless the copy holds it already (it was made after the timeline took the part at `at`,
// the timeline movie's time); a movie that was playing near its end and no longer is plays on.
void KQCaptureHDUpdateTheFullScreenMovieWithTheSameMoviePartAddedToTimelineMovieOnMainQueue(WindowRef timelineWindow, QTTime at,
                                                                                          QTTimeRange range,
                                                                                          QTMovie* part);
