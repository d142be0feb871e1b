// The movie view of the movie windows (movie display, source movie and instance edit movie
// windows): it follows its movie's rate, time, edit and end changes, turns clicks on the picture
// into pause and play, passes clicks in the controller bar to the controller, drags the movie out
// of its window, swallows the scroll wheel, records touch-pad gestures of source movie windows and
// takes movie files dropped on a movie display window.
//
// The view finds the object of its window through MovieViewWindowObject lookups registered per
// window type; what other Parts of the movie player provide comes through MovieServices. An empty
// lookup or hook skips its step. Main thread only.
#pragma once

#include "movie/layer_based_movie_view.h"
#include "platform/cf/array.h"

#include <cstdint>

// What the movie view reads and changes of the object of the window that shows it. Each default
// does nothing and answers 0.
class MovieViewWindowObject {
public:
    virtual ~MovieViewWindowObject() = default;

    // Movie display window.
    virtual QTMovie* qtMovie() const { return nullptr; }
    virtual bool synchronising() const { return false; }
    virtual void setWasPlaying(bool) {}
    virtual double lastRate() const { return 0; }
    virtual void setLastRate(double) {}
    virtual bool fullScreen() const { return false; }
    virtual bool tabbingToNextInstance() const { return false; }
    virtual void setTabbingToNextInstance(bool) {}
    // Ticks of the last drawing of the current time over the movie.
    virtual UInt32 lastTimeDrawnInMovie() const { return 0; }
    virtual void setLastTimeDrawnInMovie(UInt32) {}
    // Draws the movie's current time in the window when it differs from the time drawn last.
    virtual void drawCurrentTimeInMovie() {}
    // Moves the controller's thumb to the movie's current time.
    virtual void positionThumb() {}
    virtual void insertMovie(QTMovie*) {}
    virtual void updateAfterDrop() {}
    // Every window: the drag of the movie out of the window.
    virtual void dragMovie(const NSEvent*) {}
    // Source movie window: uptime seconds of the last gesture's start and end (0: none).
    virtual void setGestureStart(double) {}
    virtual void setGestureEnd(double) {}
    // Instance edit movie window: hide its movie view's controller and update the window; take
    // the key Tab as if typed.
    virtual void hideControllerAndUpdateWindow() {}
    virtual void typeTab() {}
};

// The object of a window of one type, as the type's kind gives it (WindowKind::movieViewObject);
// null for null, a window of another type or a window without one.
MovieViewWindowObject* movieViewWindowObject(NSWindow* window, SInt32 windowType);

class QTMovieView__MD_AM_Y : public KQMovieView {
public:
    explicit QTMovieView__MD_AM_Y(NSRect frame);
    ~QTMovieView__MD_AM_Y() override;

    bool c_notifications_added() const { return notificationsAdded_; }
    bool dontRecurseSetMovieTimeBackFromEndOfMovie() const { return dontRecurse_; }
    void setDontRecurseSetMovieTimeBackFromEndOfMovie(bool value) { dontRecurse_ = value; }

    // Observes the movie's six notifications (one movie at a time).
    void Add_movie_notifications(QTMovie* movie);
    void Remove_movie_notifications();

    // True when less than 0.01 s is left to the movie's end; false for null.
    static bool isMovieCloseToEnd(QTMovie* movie);
    void setStateForMovieWasPreviouslyPlayingAndNeedsRestarting_forWindow(bool playing, NSWindow* window);
    void rememberLastRate_rate(NSWindow* window, double rate);
    void tabToNextInstanceIfFullScreenMovieAndPlayingEditInstanceMovie_mov(NSWindow* window, QTMovie* movie);
    // Returns at once on every supported system.
    void setMovieTimeBackFromTheFullDurationToAvoidQuickTimeBugWithSmallChapterMarkers() {}

    void NOTIFICATION__QTMovieRateDidChangeNotification(QTMovie* movie);
    void NOTIFICATION__QTMovieEditedNotification(QTMovie* movie);
    void NOTIFICATION__QTMovieTimeDidChangeNotification(QTMovie* movie);
    void NOTIFICATION__QTMovieDidEndNotification(QTMovie* movie);

    void mouseDown(const NSEvent* event) override;
    void rightMouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void scrollWheel(const NSEvent* event) override;
    void beginGestureWithEvent(const NSEvent* event);
    void endGestureWithEvent(const NSEvent* event);
    void drawRect(NSRect dirtyRect) override;

    // Drops of files: refused without a movie and over a movie with instance notes; otherwise
    // the base's answer, and an accepted drop inserts the movies into a movie display window's.
    bool performDragOperation(CFArrayRef fileURLTexts) override;
    // Updates a movie display window after the drop.
    void concludeDragOperation(CFArrayRef fileURLTexts) override;
    // Inserts each file URL of the drag into the movie display window; false.
    static bool Handle_drag_movie_to_window_402(CFArrayRef fileURLTexts, NSWindow* destination);
    static bool drag_file_to_window_window(CFStringRef urlText, NSWindow* window);

    // Whether the movie played before the last single click paused it (the first click of a
    // double click).
    bool playedBeforeClick() const { return playedBeforeClick_; }
    // Where the last press in the view was (window coordinates), and its count of presses, so that
    // the drags of one press can be told from the next.
    NSPoint pressLocation() const { return pressLocation_; }
    std::uint64_t pressCount() const { return pressCount_; }
    // Drags the movie's file out of the view, copied where it is dropped: a press starts the drag
    // at once; a drag of the mouse once it is more than 4 pixels from the press in x or y, once per
    // press. 0; -1 while a drag runs, or for a movie without a file ("Cannot create data for drag.").
    SInt32 dragMovieFile(QTMovie* movie, const NSEvent* event);
    // Moves the angle under the press of a multi-angle movie to the cell where the mouse is released,
    // as a Shift-Option click does: true when the click was taken for it.
    bool moveTracksAround(const NSEvent* event);

protected:
    // A movie display window draws the time of the new pictures in its time box and moves its
    // controller's thumb to it.
    void picturesChanged_() override;

private:
    void clickOnView(const NSEvent* event);
    SInt32 windowType() const;
    MovieViewWindowObject* windowObject() const;

    bool playedBeforeClick_ = false;
    NSPoint pressLocation_{};
    std::uint64_t pressCount_ = 0;
    std::uint64_t lastDraggedPress_ = 0;
    bool notificationsAdded_ = false;
    bool dontRecurse_ = false;
    std::vector<NSNotificationCenter::Token> tokens_;
};

// Draws the current time over the movie of a movie display window, at most every 8 ticks; a time
// change within them is drawn once they are over.
void KQMovieDrawCurrentMovieTimeInMovie(NSWindow* window);
