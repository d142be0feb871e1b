// QTMovieView: a view that shows a QTMovie. The picture fills the movie area (the bounds less the
// controller bar at the bottom): the pictures of the movie's player (movie_pictures.h) and the
// samples of its enabled text tracks at the current time, each placed by its track's rectangle, the
// whole scaled into the area (centred at the movie box's proportions when the view preserves the
// aspect ratio, stretched otherwise), black where nothing is. Higher layers lie behind lower ones;
// a blended track's pictures show at their weight over those behind them.
//
// - The picture is drawn beneath drawRect: subclasses draw over the movie, never instead of it.
// - Redraws follow the movie's changes (time, rate, edits, tracks, pictures). While the movie plays
//   it is given its time (QTMovie::task) with every new picture and at least ten times a second.
// - On screen the frames go to the graphics card as YUV textures of an OpenGL widget; where no
//   OpenGL context can be made or OpenGL draws on the processor (the offscreen platform, tests, a
//   software renderer) each frame is converted once to an image of the size shown and painted
//   (repaints of the same frame reuse it). The choice is made once per view, when its widget is
//   made.
// - Paints follow new pictures: while the movie plays, the view repaints when the frame shown
//   changes, and otherwise only the controller bar when its knob moves and no new frame came for a
//   tenth of a second; nothing while stopped.
// - The controller bar (16 points, visible unless hidden) holds a play/pause button at its left and
//   a time slider: a click on the button plays or pauses, a click or drag on the slider moves the
//   current time.
// - Files dropped on the view come as their file URL texts ("file:///…"): performDragOperation
//   decides, and concludeDragOperation follows an accepted drop.
// - The view retains its movie; a movie released by everyone else lives on until the view lets it
//   go. Main thread only.
#pragma once

#include "platform/appkit/views/view.h"
#include "platform/cf/array.h"
#include "platform/media/qtmovie.h"

#include <memory>

namespace platform::media {
class FrameImages;
class TrackTextCache;
}

class QTMovieView : public NSView {
public:
    // The bar height of a visible controller.
    static constexpr CGFloat kControllerBarHeight = 16;

    // The creator holds one reference. The controller bar is visible; the aspect ratio preserved.
    explicit QTMovieView(NSRect frame);
    ~QTMovieView() override;
    CFTypeID typeID() const override;

    // The movie shown (not owned by the caller); null when none.
    QTMovie* movie() const { return movie_.get(); }
    // Shows the movie (retained; the former one is released); null shows nothing.
    virtual void setMovie(QTMovie* movie);

    bool isControllerVisible() const { return controllerVisible_; }
    void setControllerVisible(bool visible);
    // kControllerBarHeight while the controller is visible, else 0.
    CGFloat controllerBarHeight() const { return controllerVisible_ ? kControllerBarHeight : 0; }
    bool preservesAspectRatio() const { return preservesAspectRatio_; }
    void setPreservesAspectRatio(bool preserves);

    // The movie area: the bounds less the controller bar (origin raised, height lowered).
    NSRect movieBounds() const;
    // The controller bar: (0, 0, frame width, kControllerBarHeight), whether shown or not.
    NSRect movieControllerBounds() const;
    // Where the movie's picture lies in the movie area (view coordinates); empty without a movie.
    NSRect pictureRect() const;

    // The movie's editable attribute; false without a movie.
    bool isEditable() const;
    void setEditable(bool editable);

    // Actions on the movie; nothing without one.
    virtual void play(NSObject* sender);
    virtual void pause(NSObject* sender);
    virtual void stepForward(NSObject* sender);
    virtual void stepBackward(NSObject* sender);
    // Selects the whole movie: from 0 for its duration.
    virtual void selectAll(NSObject* sender);

    // A click in the controller bar works the controller; elsewhere the event goes up the chain.
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    bool isOpaque() const override { return true; }

    // A drop of local files (their URL texts): whether the view takes it (here: when it shows a
    // movie and at least one file is dropped), and what follows an accepted drop (nothing here).
    virtual bool performDragOperation(CFArrayRef fileURLTexts);
    virtual void concludeDragOperation(CFArrayRef fileURLTexts) {}

    // Inside the layer: whether the view's widget draws through OpenGL (false before it has one).
    bool drawsWithOpenGL_() const { return openGL_; }

protected:
    // Whether the mouse is working the controller (from a press in its bar until the release).
    bool tracksController_() const { return scrubbing_; }
    // The movie's pictures for its current time changed; they are painted right after this call.
    virtual void picturesChanged_() {}
    QWidget* makeWidget_(QWidget* parent) override;

private:
    void observeMovie();
    void forgetMovie();
    void movieChanged(platform::media::MovieChange change);
    void updatePlayTimer();
    void scrubTo(NSPoint pointInView);
    // Where the controller's knob stands for the current time: points from the slider's left end.
    double knobPosition() const;
    // The strip of the controller bar that the knob covers at a position (view coordinates).
    NSRect knobArea(double position) const;
    // Paints the movie area now, and of the controller bar the strips the knob leaves and enters.
    void displayPictureAndKnob();

    CFRef<QTMovie*> movie_;
    UInt64 movieObserver_ = 0;
    bool controllerVisible_ = true;
    bool preservesAspectRatio_ = true;
    bool scrubbing_ = false;
    bool openGL_ = false;
    CFRef<NSObject*> playTimer_;
    double knobDrawn_ = -1;   // the knob position last painted, and when (uptime seconds)
    double knobDrawnAt_ = 0;
    std::unique_ptr<platform::media::TrackTextCache> textCache_;
    std::unique_ptr<platform::media::FrameImages> frameImages_;

    friend struct QTMovieViewPainting;
};
