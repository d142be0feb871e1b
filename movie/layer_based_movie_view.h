// The layer-based movie view: the movie view that the movie windows expect (movie, controller bar,
// movie and controller bounds, editing, stepping, Select All), which stays its movie's delegate so
// that it can redraw its window while the movie plays. KQMovieView is the program's movie view
// over it. Main thread only.
#pragma once

#include "platform/appkit/key_value_observing.h"
#include "platform/appkit/notification_center.h"
#include "platform/media/movie_view.h"

class QTMovieLayerBasedView : public QTMovieView, public NSKeyValueObserver, public QTMovieDelegate {
public:
    // The controller bar is visible (height 16).
    explicit QTMovieLayerBasedView(NSRect frame);
    // Stops observing the movie, and the movie has no delegate any more.
    ~QTMovieLayerBasedView() override;

    // With a movie: the view becomes its delegate and keeps that role. Null: the former movie
    // loses its delegate and is no longer observed.
    void setMovie(QTMovie* movie) override;

    // The rectangle last given to setMovieBounds (zero until then); movieBounds() is the movie area.
    NSRect storedMovieBounds() const { return storedMovieBounds_; }
    void setMovieBounds(NSRect bounds) { storedMovieBounds_ = bounds; }
    // Makes the movie editable, whatever the argument.
    void setEditableAlways(bool editable);

    void selectAll(NSObject* sender) override;

    // Movie delegate: in a movie display window, every ninth call after the first nine redraws
    // the window's content. Answers false.
    bool movieShouldTask(QTMovie* movie) override;
    // Marks the superview as needing display.
    void windowRedrawContent();

    // Another object took the delegate role of the movie: the view takes it back.
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;

    SInt32 loopNumber() const { return loopNumber_; }

private:
    void takeDelegateRole();
    void dropDelegateRole();

    NSRect storedMovieBounds_{};
    SInt32 loopNumber_ = 0;
    QTMovie* observed_ = nullptr;
    NSNotificationCenter::Token didEndToken_ = 0;
};

// The program's movie view.
class KQMovieView : public QTMovieLayerBasedView {
public:
    using QTMovieLayerBasedView::QTMovieLayerBasedView;
};
