// The custom controller of a movie display window: a bar along the bottom 15 points of the host
// window's content with a play button, the slider track with its chapter or instance markers, the
// cut section and the thumb. The layer has no child windows, so the controller is the frontmost
// view of the host window's content; it is hidden while its alpha is 0 (before a movie is
// attached). A click on the button plays or stops; a press on the track stops the movie and moves
// it, as does a drag. With Shift the press and drag mark the section between the cut markers (the
// press anchors both, the drag moves the second); a press without Shift clears the section.
// Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/appkit/view.h"
#include "platform/appkit/window.h"
#include "platform/cf/base.h"

class KQChapterPopUpButton;
class Movie_Display_Class__;

class KQMovieControllerView : public NSView {
public:
    explicit KQMovieControllerView(NSWindow* host);

    // The slider track, in the view's coordinates.
    NSRect getInsideControllerRect() const;
    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;

    void drawChapterMarkers(CGContextRef context, NSRect track);
    void drawCutPastCopyStrip(CGContextRef context, NSRect track);
    void fillCutPastCopyStrip(CGContextRef context, NSRect rect);
    // The chapter popup at the right end of the bar, made anew from the movie's chapters; none
    // for a movie without chapters.
    void updateChapterPopUp();
    // The popup follows the chapter the movie is in.
    void updateChapterSelection();
    KQChapterPopUpButton* chapterPopUp() const { return chapterPopUp_.get(); }

private:
    Movie_Display_Class__* display() const;
    // Moves the movie to the proportion of the track under the point and answers it; -1 without a
    // movie or track.
    double moveToPoint(NSPoint inWindow);
    void placeChapterPopUp();

    NSInteger hostNumber_;
    CFRef<KQChapterPopUpButton*> chapterPopUp_;
};

class KQMovieControllerOverlayNSWindow {
public:
    // The controller of the host window; null for a null host.
    static KQMovieControllerOverlayNSWindow* createKQMovieControllerOverlayNSWindow(NSWindow* host);

    // 0 hides the controller, anything above shows it.
    void setAlphaValue(CGFloat alpha);
    CGFloat alphaValue() const { return alpha_; }
    // Places the bar along the bottom 15 points of the host's content, in front of its views.
    void updatePosition();
    void positionThumb();
    void redrawChapters();
    NSRect getInsideControllerRect() const;
    KQMovieControllerView* controllerView() const { return view_.get(); }
    // Takes the bar out of the window and deletes this object.
    void finishUp();

private:
    explicit KQMovieControllerOverlayNSWindow(NSWindow* host);

    NSWindow* host_;
    CFRef<KQMovieControllerView*> view_;
    CGFloat alpha_ = 1;
};

// Height of the controller bar.
constexpr CGFloat kMovieControllerBarHeight = 15;
