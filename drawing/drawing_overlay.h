// The drawing over a movie: a transparent drawing view over the picture of a movie view (a hidden
// view beside it, which the movie view draws over its picture and offers its presses) that shows the drawing of the
// movie chapter under the play-head and keeps that drawing's time equal to the time within the
// chapter, ten times a second while the movie plays and at each time change. Clicks on empty
// space with nothing selected and the wheel go on to the movie view. The first use of a tool in a
// chapter whose drawing cannot be kept asks once whether to warn again
// ("KQSupressUnsavableDrawingAlertKey"); the changes to a chapter's drawing that is a copy go to its
// chapter's keeper (movie_drawings.h). One class-wide switch shows or hides every overlay
// ("KQDrawingOverlayVisibilityChangedNotification"). Main thread only.
#pragma once

#include "drawing/drawing_view.h"
#include "movie/movie_view_overlays.h"
#include "platform/appkit/services/timer.h"

class KQDrawingInspectorHost;
class QTMovie;
class QTMovieView;
class NSUndoManager;
class NSWindow;

extern const CFStringRef KQDrawingOverlayVisibilityChangedNotification;
extern const CFStringRef KQSupressUnsavableDrawingAlertKey;

// What a movie display window gives its movie: every chapter without an info (chapter 0 of a movie
// without chapters) gets one with a new drawing of the movie's duration and no size, which cannot
// be kept. Nothing for a null movie.
void KQGiveChaptersWithoutInfoADrawing(QTMovie* movie);

// The undo manager of the drawing over a movie in the window: that of the overlay whose drawing
// view has the window's keyboard focus, else of the first overlay in the window; null without one.
// Not owned by the caller.
NSUndoManager* KQDrawingOverlayUndoManagerInWindow(NSWindow* window);
// Undo (or redo) of the drawing over a movie in the window, through its overlay's undo manager;
// false when there is nothing to undo (or redo) there.
bool KQDrawingOverlayUndoInWindow(NSWindow* window, bool redo);

class KQDrawingOverlayViewController : public NSObject, public KQDrawingViewDelegate, public MovieViewOverlay {
public:
    // A controller over the movie view (the caller releases it); null, with a failed expectation,
    // without a view, a movie or a window. The source type names the host in analytics lines.
    static KQDrawingOverlayViewController* initWithMovieView_sourceType(QTMovieView* movieView, CFStringRef sourceType);
    ~KQDrawingOverlayViewController() override;

    static bool drawingOverlaysVisible();
    static void setDrawingOverlaysVisible(bool visible);

    KQDrawingView* drawingView() const { return drawingView_.get(); }
    KQDrawing* drawing() const { return drawingView_->drawing(); }
    NSUndoManager* undoManager() const { return undoManager_.get(); }
    QTMovieView* movieView() const { return movieView_.get(); }
    NSInteger currentChapter() const { return currentChapter_; }
    // The owner of the inspector for the drawing over the movie, whichever view of the movie's
    // window has the keyboard focus. Not owned by the caller.
    NSObject* inspectorFocusOwner() const { return drawingView_->inspectorFocusOwner(); }

    // Removes the shown drawing's temporary objects, stops the timer and lets the movie view go.
    void detachFromMovie();
    void syncToMovieTime();
    void moviePlayRateChanged();
    // The drawing view covers the movie picture less any notes band.
    void movieViewDidResize();
    bool commitEditing();

    void drawingViewWillUseTool(KQDrawingView*) override;
    void drawingView_didUseTool(KQDrawingView*, ZBDrawingTool* tool) override;
    void drawingView_didntHandleMouseEvent(KQDrawingView*, const NSEvent* event) override;
    void drawingView_didntHandleScrollEvent(KQDrawingView*, const NSEvent* event) override;

    // The movie view's overlay: the drawing over the picture, and presses on the picture.
    void drawOverPicture(NSRect picture) override;
    bool overlayMouseDown(const NSEvent* event) override;

    CFTypeID typeID() const override;

private:
    KQDrawingOverlayViewController(QTMovieView* movieView, CFStringRef sourceType);
    void installChapter(NSInteger chapter);
    // The shown drawing records its changes in this overlay's undo manager when no other overlay
    // of its movie (a presentation's) does; it no longer does once this overlay lets it go.
    void adoptShownDrawing();
    void releaseShownDrawing();
    // Hands the shown drawing, after a change, to its chapter's keeper.
    void keepChapterDrawing() const;
    // Whether the press fell on the shown drawing, which then handled it or handed it on.
    bool drawingTookMouseDown(const NSEvent* event);
    void stopTimer();
    void warnOfUnsavableDrawing();

    CFRef<KQDrawingView*> drawingView_;
    CFRef<QTMovieView*> movieView_;
    CFRef<NSTimer*> updateTimer_;
    CFRef<ZBSelectionController*> selectionController_;
    CFRef<NSUndoManager*> undoManager_;
    CFRef<KQDrawingInspectorHost*> inspectorHost_;
    NSInteger currentChapter_ = -1;
    NSInteger lastChapterWarned_ = -1;
    // Set while a press goes on to the movie view, which then handles it itself.
    bool handingOn_ = false;
    bool pressHandedOn_ = false;      // the press being handled went on to the movie
    float rateBeforeToolPause_ = 0;   // the movie's rate when the press being handled paused it
    // The drawing's place over the picture, in the movie view's coordinates.
    NSRect picture_{};
    std::vector<NSNotificationCenter::Token> observers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
