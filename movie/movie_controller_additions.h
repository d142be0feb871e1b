// The movie controller additions of QTMovie (the category KQMovieControllerAdditions): how the
// rest of the program shows a movie, answered from the open windows at the time of the call.
// The receiver is the first argument. Main thread only.
#pragma once

#include "platform/media/qtmovie.h"

#include <optional>
#include <string>
#include <vector>

class Movie_Display_State;
class Time_Line__;

// A chapter of a movie, in seconds: the movie's own, or one derived from a timeline instance.
struct KQMovieChapter {
    std::optional<double> start;   // none counts as 0
    std::optional<double> end;     // none: unbounded
    std::string name;
    std::string uniqueID;          // the id of the timeline instance it stands for; empty for none
};

// A visible instance of a timeline, as the chapters list it.
struct KQTimelineInstanceRef {
    SInt32 row = 0;
    SInt32 slot = 0;
    double start = 0;
    double end = 0;
    bool selected = false;
};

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
    // Toggles when the request differs from kq_isInFullScreenMode.
    static void setKq_fullScreenMode(QTMovie* self, bool flag);
    // Always true: every movie can be presented full screen.
    static bool kq_canEnterFullScreenMode(QTMovie*) { return true; }
    // The first movie display window (front to back) that shows the movie; null when none.
    static Movie_Display_State* kq_movieDisplay(QTMovie* self);
    // A movie display window shows the movie.
    static bool kq_canOverlayText(QTMovie* self);
    // A movie display window shows the movie with its overlay text switched on.
    static bool kq_overlayText(QTMovie* self);
    // Switches that window's overlay text, as a click on its overlay text icon does, when the
    // request differs from kq_overlayText.
    static void setKq_overlayText(QTMovie* self, bool flag);
    // A full-screen presentation has finished starting and presents this movie's QuickTime movie.
    static bool kq_isFullScreenSourceMovie(QTMovie* self);
    // The movie of the presentation once it has finished starting; null without one.
    static QTMovie* kq_fullScreenMovie();
    // The timeline whose linked source movie is this movie, or, for the movie of a presentation,
    // the timeline linked to the presented movie; null when none.
    static Time_Line__* kq_timelineOrFullScreen(QTMovie* self);
    // The timeline of the movie for its instances: not closing, with a linked source movie that is
    // this movie, or whose QuickTime movie is this one's when it follows a capture share file.
    static Time_Line__* kq_instancesTimeline(QTMovie* self);
    // The current time and duration less the time offset of kq_timelineOrFullScreen's timeline,
    // in the movie's time scale; zero time without a movie.
    static QTTime kq_currentTime(QTMovie* self);
    static QTTime kq_duration(QTMovie* self);
    // Moves the movie to the seconds; a time outside its timeline's view first moves the view,
    // keeping its span, to start there (to end there for a negative preferred rate).
    static void setKq_MovieTime(QTMovie* self, double seconds);

    // The movie's own chapters (its chapter track), in seconds.
    static std::vector<KQMovieChapter> kq_ownChapters(QTMovie* self);
    // kq_instancesTimeline has a visible instance.
    static bool kq_hasTimelineInstances(QTMovie* self);
    // The visible instances of kq_instancesTimeline, by start then row; empty without one.
    static std::vector<KQTimelineInstanceRef> kq_sortedTimelineInstances(QTMovie* self);
    // The movie's own chapters when the timeline has instances and the movie has chapters; else one
    // chapter per sorted instance named "row number row name, label, label"; empty without instances.
    static std::vector<KQMovieChapter> kq_chapters(QTMovie* self);
    // The id of the last selected sorted instance lying about the movie's current time (0.01 s
    // either side of its start and end); empty when none.
    static std::string kq_lastSelectedUniqueIDsAtCurrentTime(QTMovie* self);
    // Selects exactly the instances with the id and redraws the rows.
    static void kq_selectUniqueID(QTMovie* self, const std::string& uniqueID);
};
