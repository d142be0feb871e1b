// The movie controller additions of QTMovie (the category KQMovieControllerAdditions): how the
// rest of the program shows a movie, answered from the open windows at the time of the call.
// The receiver is the first argument. Main thread only.
#pragma once

#include "platform/media/qtmovie.h"

class QTMovie_KQMovieControllerAdditions {
public:
    // The active segment in the movie's time scale; start 0 and an indefinite duration when the
    // movie has none or its time scale is not positive.
    static QTTimeRange kq_activeSegment(QTMovie* self);
    // Sets the restarting flag of the movie display window that shows the movie (none: nothing).
    static void setKq_restartingFlag(QTMovie* self, bool flag);
    // The movie's loops attribute.
    static bool kq_movieLoop(QTMovie* self);
    // Stores the flag as the loop option, marks the timelines of the movie modified, sets the
    // loop flag of its source movie windows and the movie's loops attribute.
    static void setKq_movieLoop(QTMovie* self, bool flag);
    // Clears the restarting flag and stops the movie.
    static void kq_pause(QTMovie* self);
    // Plays at the preferred rate and sets the restarting flag.
    static void kq_play(QTMovie* self);
    // A movie display window that shows the movie is a full-screen presentation.
    static bool kq_isInFullScreenMode(QTMovie* self);
    // In full-screen mode ends the presentation; otherwise presents the movie full screen.
    static void kq_toggleFullScreenMode(QTMovie* self);
};
