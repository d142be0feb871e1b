// The layer-based movie view: the movie's delegate for good, redrawing its movie display window.
#include "movie/layer_based_movie_view.h"

#include "core/window_types.h"
#include "ui/window_registry.h"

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
