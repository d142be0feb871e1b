// The layer-based movie view: the movie's delegate for good, redrawing its movie display window.
#include "movie/layer_based_movie_view.h"

#include "core/window_types.h"
#include "movie/instance_notes_tracks.h"
#include "movie/prep_items.h"
#include "platform/appkit/services/main_queue.h"
#include "ui/windows/window_registry.h"

namespace {

const CFStringRef kDelegateKey = CFSTR("delegate");

}  // namespace

QTMovieLayerBasedView::QTMovieLayerBasedView(NSRect frame) : QTMovieView(frame)
{
    setControllerVisible(true);
}

QTMovieLayerBasedView::~QTMovieLayerBasedView()
{
    dropDelegateRole();
}

void QTMovieLayerBasedView::setMovie(QTMovie* movie)
{
    if (movie == observed_)
        return;
    dropDelegateRole();
    QTMovieView::setMovie(movie);
    if (movie) {
        observed_ = movie;
        takeDelegateRole();
    }
}

void QTMovieLayerBasedView::takeDelegateRole()
{
    observed_->setDelegate(this);
    addObserver_forKeyPath_options_context(observed_, this, kDelegateKey, NSKeyValueObservingOptionNew, nullptr);
}

void QTMovieLayerBasedView::dropDelegateRole()
{
    if (!observed_)
        return;
    removeObserver_forKeyPath(observed_, this, kDelegateKey);
    NSNotificationCenter::defaultCenter()->removeObserver(didEndToken_);
    didEndToken_ = 0;
    if (observed_->delegate() == this)
        observed_->setDelegate(nullptr);
    observed_ = nullptr;
}

void QTMovieLayerBasedView::setEditableAlways(bool)
{
    setEditable(true);
}

void QTMovieLayerBasedView::selectAll(NSObject* sender)
{
    QTMovieView::selectAll(sender);
    if (observed_ && observed_->delegate() != this)
        observed_->setDelegate(this);
}

bool QTMovieLayerBasedView::movieShouldTask(QTMovie*)
{
    if (windowType_F(window()) == MOVIE_DISPLAY_WINDOW) {
        if (loopNumber_ == 9) {
            windowRedrawContent();
            loopNumber_ = 0;
        }
        ++loopNumber_;
    }
    return false;
}

void QTMovieLayerBasedView::windowRedrawContent()
{
    if (NSView* parent = superview())
        parent->setNeedsDisplay(true);
}

void QTMovieLayerBasedView::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject* object, CFDictionaryRef,
                                                                           void*)
{
    if (!observed_ || object != observed_ || observed_->delegate() == this)
        return;
    removeObserver_forKeyPath(observed_, this, kDelegateKey);
    NSNotificationCenter::defaultCenter()->removeObserver(didEndToken_);
    takeDelegateRole();
    didEndToken_ = NSNotificationCenter::defaultCenter()->addObserver(QTMovieDidEndNotification, observed_,
                                                                      [this](const NSNotification&) { windowRedrawContent(); });
}

QTMovieLayerTextView::~QTMovieLayerTextView()
{
    *alive_ = false;
    removeObservers();
}

void QTMovieLayerTextView::setMovie(QTMovie* movie)
{
    removeObservers();
    movieEditPending_ = false;
    hasTextMovieLayer_ = false;
    currentTextTrackHeight_ = 0;
    QTMovieLayerBasedView::setMovie(movie);
    if (!movie)
        return;
    if (containsInstanceNotes(movie->quickTimeMovie()))
        setupMovieLayers();
    addObservers(movie);
}

void QTMovieLayerTextView::setFrame(NSRect frame)
{
    QTMovieLayerBasedView::setFrame(frame);
    movieResized();
}

void QTMovieLayerTextView::setupMovieLayers()
{
    hasTextMovieLayer_ = true;
    positionMovie();
}

void QTMovieLayerTextView::positionMovie()
{
    Movie shown = movie() ? movie()->quickTimeMovie() : nullptr;
    currentTextTrackHeight_ =
        shown ? KQNotesBandHeight(movie()->naturalSize().height, textHeight(shown), bounds().size.height) : 0;
}

void QTMovieLayerTextView::addObservers(QTMovie* movie)
{
    editedToken_ = NSNotificationCenter::defaultCenter()->addObserver(QTMovieEditedNotification, movie,
                                                                      [this](const NSNotification&) { movieEdited(); });
}

void QTMovieLayerTextView::removeObservers()
{
    if (editedToken_ != 0)
        NSNotificationCenter::defaultCenter()->removeObserver(editedToken_);
    editedToken_ = 0;
}

void QTMovieLayerTextView::movieEdited()
{
    movieEditPending_ = true;
    handleMultipleMovieEdits();
}

void QTMovieLayerTextView::handleMultipleMovieEdits()
{
    if (!movie())
        return;
    if (!hasTextMovieLayer_ && containsInstanceNotes(movie()->quickTimeMovie())) {
        movieEditPending_ = false;
        setupMovieLayers();
        return;
    }
    if (!hasTextMovieLayer_ || !movieEditPending_)
        return;
    if (sg_dont_recurse__MAKE_MOVIE_v3___Handle_Click_in_Play_Button_MO) {
        dispatch_async_main([this, alive = alive_] {
            if (*alive)
                handleMultipleMovieEdits();
        });
        return;
    }
    movieEditPending_ = false;
    movieResized();
}

void QTMovieLayerTextView::movieResized()
{
    if (hasTextMovieLayer_)
        positionMovie();
}
