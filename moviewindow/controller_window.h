// The custom controller of a movie display window (type 5) and of an instance edit movie window
// (type 114): a borderless bar window, 15 points high, lying as a child window along the bottom of
// the movie window, whose view draws the slider with the cut section and the chapter markers and,
// for a chaptered movie display, holds the chapter popup at its right end; and above the bar a
// second child window, 50 x 50 and transparent for the mouse, that shows the thumb (the play
// position knob), so that moving the thumb never redraws the bar.
//
// The bar view: a click on its play button (the left end) plays or stops; a press on the slider
// stops the movie and moves it, as does a drag. In a movie display window, with Shift the press and
// drag mark the section between the cut markers (the press anchors both, the drag moves the
// second); a press without Shift clears the section.
//
// The windows find their movie window again by its window number. The bar window is shown while
// its movie window is shown and its alpha is above 0. Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"

class KQChapterPopUpButton;
class KQMovieControllerThumbNSWindow;
class Movie_Display_Class__;

// Height of the controller bar.
constexpr CGFloat kMovieControllerBarHeight = 15;

// The bar view, in the content view of the bar window.
class KQMovieControllerNSView : public NSView {
public:
    // A view that leaves offsetX free at the right of the parent's content, attached to the
    // parent and positioned; null for a null parent. The caller holds one reference.
    static KQMovieControllerNSView* createKQMovieControllerNSView(NSWindow* parent, CGFloat offsetX);

    void attachToParent(NSWindow* parent);
    // Front of the parent's content view, with the frame getRect.
    void position();
    // (0, 0, the parent's content width - offsetX, 15).
    NSRect getRect() const;
    // The slider track, right of the play button, in the view's coordinates.
    NSRect getSliderRect() const;
    CGFloat offsetX() const { return offsetX_; }
    void setOffsetX(CGFloat offsetX) { offsetX_ = offsetX; }
    // Takes the view out of its window.
    void finishUp();
    // Redraws the play button when the movie started or stopped since it was drawn.
    void showPlayState();

    // The movie window is the bar window's parent; its movie (type 114: the instance edit movie's,
    // type 5: qt_Movie_MD), else null; its movie display object, else null.
    NSWindow* getMovieWindow() const;
    QTMovie* getMovie() const;
    Movie_Display_Class__* getMD() const;

    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;

    void drawChapterMarkers(CGContextRef context, NSRect track);
    void drawCutPastCopyStrip(CGContextRef context, NSRect track);
    void fillCutPastCopyStrip(CGContextRef context, NSRect rect);

private:
    explicit KQMovieControllerNSView(CGFloat offsetX);
    // The proportion of the slider under the point, 0 … 1.
    double proportionClicked(NSPoint inWindow) const;
    // Moves the movie to the proportion under the point and answers it; -1 without a movie.
    double setMovieTimeToClick(NSPoint inWindow);

    NSInteger parentNumber_ = 0;
    CGFloat offsetX_;
    bool drawnPlaying_ = false;
};

// The bar window.
class KQMovieControllerOverlayNSWindow : public NSWindow {
public:
    // The bar window of the movie window, set up with its view and thumb window; null for a null
    // movie window.
    static KQMovieControllerOverlayNSWindow* createKQMovieControllerOverlayNSWindow(NSWindow* movieWindow);

    // Makes the bar view and the thumb window and waits for the movie display's movie, to add its
    // chapter popup.
    void setUp();
    // Along the bottom of the movie window, as wide as it; the popup takes up to 140 points and
    // 30 percent of the width at the right end of a movie display's bar.
    void updatePosition();
    void updateChapterPopUpButtonWidth(CGFloat width);
    // Moves the thumb window to the play position and the popup to the chapter the movie is in.
    void positionThumb();
    void redraw_chapters();
    // The slider track, in the bar window's coordinates.
    NSRect getInsideControllerRect() const;
    // True when the movie window is a movie display window; its movie, else null.
    bool isInstanceMovieWindow() const;
    QTMovie* instanceMovie() const;
    // A new popup (the caller holds one reference) for a movie display's movie, else null.
    KQChapterPopUpButton* findChapterPopupButton() const;
    KQMovieControllerThumbNSWindow* getKQMovieControllerThumbNSWindow() const { return thumbWindow_; }
    KQMovieControllerNSView* movieControllerNSView() const { return controllerView_.get(); }
    KQChapterPopUpButton* chapterPopUpButton() const { return chapterPopUpButton_.get(); }
    // The movie window, while it is live.
    NSWindow* movieWindow() const;
    // Shown exactly while the movie window is shown and the bar's alpha is above 0.
    void followMovieWindowVisibility();
    // Finishes the thumb window and the view, then leaves the movie window and closes.
    void finishUp();

    ~KQMovieControllerOverlayNSWindow() override;

private:
    explicit KQMovieControllerOverlayNSWindow(NSWindow* movieWindow);
    void chapterPopUpOnDemand(const void* movie);
    void stopObservingMovies();

    NSInteger parentNumber_;
    CFRef<KQMovieControllerNSView*> controllerView_;
    KQMovieControllerThumbNSWindow* thumbWindow_ = nullptr;   // closed by finishUp
    CFRef<KQChapterPopUpButton*> chapterPopUpButton_;
    NSNotificationCenter::Token movieObserver_ = 0;
};

// The view of the thumb window: draws "movieSliderKnob.png" unscaled in its middle, or a red dot
// without it.
class KQMovieControllerViewForThumbWindow : public NSView {
public:
    // Made in the parent view, as large as it; null for a null parent. Owned by the parent view.
    static KQMovieControllerViewForThumbWindow* createKQMovieControllerViewForThumbWindow(NSView* parent);

    void setSize();
    static CFStringRef thumbImageStr();
    // False when the image is missing.
    bool drawImage_ctx(NSRect rect, CGContextRef context) const;
    void drawRect(NSRect dirtyRect) override;
    void finishUp();

private:
    using NSView::NSView;
    bool terminating_ = false;
};

// The thumb window.
class KQMovieControllerThumbNSWindow : public NSWindow {
public:
    // The thumb window of the bar window; null for a null bar window. Set up 0.01 s later.
    static KQMovieControllerThumbNSWindow* createKQMovieControllerThumbNSWindow(KQMovieControllerOverlayNSWindow* bar);
    // The thumb window of a movie display or instance edit movie window, else null.
    static KQMovieControllerThumbNSWindow* getKQMovieControllerThumbNSWindowFromWindow(NSWindow* window);
    // Freeze the thumb while the movie window moves; un-pausing also places it again.
    static void pauseThumbUpdatesBecauseMoving(NSWindow* window);
    static void unPauseThumbUpdatesBecauseMoving(NSWindow* window);

    // 50 x 50, shown, with its thumb view.
    void setUp();
    void setPauseState(bool paused) { pauseThumbMovement_ = paused; }
    bool pauseState() const { return pauseThumbMovement_; }
    // The movie of the bar window's movie window; null while terminating or without one.
    QTMovie* getMovie() const;
    // The play position as a proportion of the movie, or of the stretch of an instance edit movie;
    // 0 without a movie or duration.
    double getProportionThroughMovie() const;
    // Centres the thumb over the play position on the bar's slider.
    void positionWindowThumb();
    KQMovieControllerViewForThumbWindow* thumbView() const { return thumbView_; }
    void finishUp();

private:
    explicit KQMovieControllerThumbNSWindow(KQMovieControllerOverlayNSWindow* bar);
    KQMovieControllerOverlayNSWindow* barWindow() const;
    // The thumb view's picture in the window's own content too, whose clear pixels let the bar and
    // the movie show around the knob.
    void drawThumbIntoWindow();

    NSInteger barNumber_;
    KQMovieControllerViewForThumbWindow* thumbView_ = nullptr;   // owned by the content view
    bool pauseThumbMovement_ = false;
    bool terminating_ = false;
};
