// The layer-based movie view: the movie view that the movie windows expect (movie, controller bar,
// movie and controller bounds, editing, stepping, Select All), which stays its movie's delegate so
// that it can redraw its window while the movie plays. KQMovieView is the program's movie view
// over it. Main thread only.
#pragma once

#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/media/movie_view.h"

#include <memory>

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

// The movie view that shows a movie's instance notes (movie/instance_notes_tracks.h) in a band
// below its picture. The view draws the notes tracks with the movie, placed below the picture
// (movie_resize.h), so no second movie has to play in step; it keeps the band's height in view
// points, measured again when the view is resized and when the movie is edited. Edits made while a
// movie is being made from instances are measured once, after the making.
class QTMovieLayerTextView : public QTMovieLayerBasedView {
public:
    using QTMovieLayerBasedView::QTMovieLayerBasedView;
    ~QTMovieLayerTextView() override;

    void setMovie(QTMovie* movie) override;
    void setFrame(NSRect frame) override;

    // The height of the notes band in view points, rounded to halves; 0 without notes.
    CGFloat currentTextTrackHeight() const { return currentTextTrackHeight_; }
    // Whether the view shows a notes band.
    bool hasTextMovieLayer() const { return hasTextMovieLayer_; }
    // Whether an edit waits to be measured.
    bool hasPendingMovieEdit() const { return movieEditPending_; }

private:
    void setupMovieLayers();
    void positionMovie();
    void addObservers(QTMovie* movie);
    void removeObservers();
    void movieEdited();
    void handleMultipleMovieEdits();
    void movieResized();

    NSNotificationCenter::Token editedToken_ = 0;
    bool hasTextMovieLayer_ = false;
    bool movieEditPending_ = false;
    CGFloat currentTextTrackHeight_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The program's movie view.
class KQMovieView : public QTMovieLayerTextView {
public:
    using QTMovieLayerTextView::QTMovieLayerTextView;
};
