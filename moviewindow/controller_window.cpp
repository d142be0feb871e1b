// The controller bar window of the movie windows, its view and its thumb window.
#include "controller_window.h"

#include "core/error_log.h"
#include "movie/movie_board.h"
#include "chapter_popup.h"
#include "controller_slider.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "movie_display.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/timer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr CGFloat kButtonWidth = 22;
constexpr CGFloat kTrackRightMargin = 8;
constexpr CGFloat kWidestChapterPopUp = 140;
constexpr CGFloat kChapterPopUpShare = 0.3;
constexpr CGFloat kCutShadeFactor = 0.9;
constexpr int kCutStripLines = 6;
constexpr CGFloat kCutStripTopY = 10;
constexpr NSRect kThumbWindowMade{{0, 0}, {70, 20}};
constexpr NSSize kThumbWindowSize{50, 50};
constexpr double kSettleDelay = 0.01;
constexpr RGBColor kWhite{65535, 65535, 65535};

struct Shade {
    CGFloat red = 0.5, green = 0.5, blue = 1.0;
    void darken()
    {
        makeDarkerShade(red, kCutShadeFactor);
        makeDarkerShade(green, kCutShadeFactor);
        makeDarkerShade(blue, kCutShadeFactor);
    }
};

void horizontalLine(CGContextRef context, CGFloat x1, CGFloat x2, CGFloat y)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, x1, y);
    CGContextAddLineToPoint(context, x2, y);
    CGContextStrokePath(context);
}

void verticalLine(CGContextRef context, CGFloat x, CGFloat y1, CGFloat y2)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, x, y1);
    CGContextAddLineToPoint(context, x, y2);
    CGContextStrokePath(context);
}

// The movie a movie window shows: an instance edit movie's or a movie display's.
QTMovie* movieOfMovieWindow(NSWindow* window)
{
    if (!window)
        return nullptr;
    if (Quick_Popup_Movie_class__* popup = Quick_Popup_Object(window->windowRef_()))
        return popup->qt_Movie_QP.get();
    if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()))
        return display->qt_Movie_MD.get();
    return nullptr;
}

// Runs the work a little later on the window of that number, while it is live.
template <typename Window, typename Work>
void settleLater(Window* window, Work work)
{
    const NSInteger number = window->windowNumber();
    NSTimer::scheduledTimerWithTimeInterval(kSettleDelay, false, [number, work](NSTimer*) {
        if (auto* live = dynamic_cast<Window*>(NSWindow::windowWithWindowNumber(number)))
            work(live);
    });
}

}  // namespace

// The bar view.

KQMovieControllerNSView::KQMovieControllerNSView(CGFloat offsetX)
    : NSView(NSMakeRect(0, 0, 1, kMovieControllerBarHeight)), offsetX_(offsetX)
{
}

KQMovieControllerNSView* KQMovieControllerNSView::createKQMovieControllerNSView(NSWindow* parent, CGFloat offsetX)
{
    if (!parent)
        return nullptr;
    auto* view = new KQMovieControllerNSView(offsetX);
    view->attachToParent(parent);
    view->position();
    return view;
}

void KQMovieControllerNSView::attachToParent(NSWindow* parent)
{
    parentNumber_ = parent->windowNumber();
    if (NSView* content = NSWindow_contentView(parent))
        content->addSubview(this);
}

void KQMovieControllerNSView::position()
{
    NSWindow* parent = NSWindow::windowWithWindowNumber(parentNumber_);
    NSView* content = parent ? NSWindow_contentView(parent) : nullptr;
    if (!content)
        return;
    const CFRef<NSView*> keep = CFRef<NSView*>::retain(this);
    removeFromSuperview();
    content->addSubview(this);
    setFrame(getRect());
    setHidden(false);
}

NSRect KQMovieControllerNSView::getRect() const
{
    NSWindow* parent = NSWindow::windowWithWindowNumber(parentNumber_);
    NSView* content = parent ? NSWindow_contentView(parent) : nullptr;
    const CGFloat width = content ? content->bounds().size.width : 0;
    return NSMakeRect(0, 0, std::max<CGFloat>(0, width - offsetX_), kMovieControllerBarHeight);
}

NSRect KQMovieControllerNSView::getSliderRect() const
{
    const NSRect bounds = this->bounds();
    return NSMakeRect(kButtonWidth, 0, std::max<CGFloat>(0, bounds.size.width - kButtonWidth - kTrackRightMargin),
                      bounds.size.height);
}

void KQMovieControllerNSView::finishUp()
{
    removeFromSuperview();
    parentNumber_ = 0;
}

NSWindow* KQMovieControllerNSView::getMovieWindow() const
{
    NSWindow* parent = NSWindow::windowWithWindowNumber(parentNumber_);
    if (!parent) {
        Bug(CFSTR("KQMovieControllerNSView: no controller window"));
        return nullptr;
    }
    return parent->parentWindow();
}

QTMovie* KQMovieControllerNSView::getMovie() const
{
    return movieOfMovieWindow(getMovieWindow());
}

Movie_Display_Class__* KQMovieControllerNSView::getMD() const
{
    NSWindow* movieWindow = getMovieWindow();
    return movieWindow ? Movie_Display_Object(movieWindow->windowRef_()) : nullptr;
}

void KQMovieControllerNSView::drawRect(NSRect)
{
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    CGContextRef context = current ? current->CGContext() : nullptr;
    if (!context)
        return;
    const NSRect bounds = this->bounds();
    CGContextSetRGBFillColor(context, 0.2, 0.2, 0.2, 1);
    CGContextFillRect(context, bounds);
    QTMovie* movie = getMovie();

    // The play button: a triangle when stopped, two bars while playing.
    drawnPlaying_ = movie && movie->rate() != 0;
    CGContextSetRGBFillColor(context, 0.9, 0.9, 0.9, 1);
    if (drawnPlaying_) {
        CGContextFillRect(context, NSMakeRect(7, 3, 3, bounds.size.height - 6));
        CGContextFillRect(context, NSMakeRect(12, 3, 3, bounds.size.height - 6));
    } else {
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, 7, 3);
        CGContextAddLineToPoint(context, 7, bounds.size.height - 3);
        CGContextAddLineToPoint(context, 16, bounds.size.height / 2);
        CGContextClosePath(context);
        CGContextFillPath(context);
    }

    const NSRect track = getSliderRect();
    CGContextSetRGBFillColor(context, 0.45, 0.45, 0.45, 1);
    CGContextFillRect(context, NSMakeRect(track.origin.x, 6, track.size.width, 3));
    drawCutPastCopyStrip(context, track);
    drawChapterMarkers(context, track);
}

void KQMovieControllerNSView::showPlayState()
{
    QTMovie* movie = getMovie();
    if ((movie && movie->rate() != 0) != drawnPlaying_)
        setNeedsDisplayInRect(NSMakeRect(0, 0, kButtonWidth, kMovieControllerBarHeight));
}

void KQMovieControllerNSView::drawChapterMarkers(CGContextRef context, NSRect track)
{
    Movie_Display_Class__* movieDisplay = getMD();
    if (!context || !movieDisplay || !movieDisplay->qt_Movie_MD)
        return;
    const std::vector<double>& stored = movieDisplay->markerProportions();
    const std::vector<double> proportions(stored.begin() + 1, stored.end());
    CGContextSetLineWidth(context, 1);
    CGContextSetRGBStrokeColor(context, 0.6, 0.6, 0.9, 1);
    for (double x : KQMarkerPositions(proportions, track.origin.x, track.size.width))
        verticalLine(context, x, 4, 11);
}

void KQMovieControllerNSView::drawCutPastCopyStrip(CGContextRef context, NSRect track)
{
    Movie_Display_Class__* movieDisplay = getMD();
    if (!context || !movieDisplay || movieDisplay->cut_Marker_1 == movieDisplay->cut_Marker_2)
        return;
    const CGFloat x1 = track.origin.x + movieDisplay->cut_Marker_1 * track.size.width;
    const CGFloat x2 = x1 + (movieDisplay->cut_Marker_2 - movieDisplay->cut_Marker_1) * track.size.width;
    Shade shade;
    CGContextSetLineWidth(context, 1);
    for (int line = 0; line < kCutStripLines; ++line) {
        CGContextSetRGBStrokeColor(context, shade.red, shade.green, shade.blue, 1);
        horizontalLine(context, x1, x2, kCutStripTopY - line);
        shade.darken();
    }
}

void KQMovieControllerNSView::fillCutPastCopyStrip(CGContextRef context, NSRect rect)
{
    if (!context || rect.size.height <= 1)
        return;
    Shade shade;
    CGContextSetLineWidth(context, 1);
    for (int line = 0; line + 1 < rect.size.height; ++line) {
        CGContextSetRGBStrokeColor(context, shade.red, shade.green, shade.blue, 1);
        horizontalLine(context, rect.origin.x, rect.origin.x + rect.size.width, rect.origin.y + rect.size.height - 1 - line);
        shade.darken();
    }
}

void KQMovieControllerNSView::mouseDown(const NSEvent* event)
{
    const NSPoint local = convertPoint_fromView(event->locationInWindow(), nullptr);
    QTMovie* movie = getMovie();
    if (!movie)
        return;
    if (local.x < kButtonWidth) {
        if (movie->rate() != 0)
            movie->stop();
        else
            movie->play();
        setNeedsDisplay(true);
        return;
    }
    movie->stop();
    const double proportion = setMovieTimeToClick(event->locationInWindow());
    if (Movie_Display_Class__* movieDisplay = getMD()) {
        // A Shift-press anchors the section at the press; a plain press clears it.
        const double marker = (event->modifierFlags() & NSEventModifierFlagShift) ? proportion : 0.0;
        movieDisplay->cut_Marker_1 = movieDisplay->cut_Marker_2 = marker;
    }
    if (NSWindow* movieWindow = getMovieWindow())
        movieWindow->makeKeyAndOrderFront();
    setNeedsDisplay(true);
}

void KQMovieControllerNSView::mouseDragged(const NSEvent* event)
{
    const double proportion = setMovieTimeToClick(event->locationInWindow());
    Movie_Display_Class__* movieDisplay = getMD();
    if (movieDisplay && proportion >= 0 && (event->modifierFlags() & NSEventModifierFlagShift)) {
        movieDisplay->cut_Marker_2 = proportion;
        setNeedsDisplay(true);
    }
}

double KQMovieControllerNSView::proportionClicked(NSPoint inWindow) const
{
    const NSRect track = getSliderRect();
    if (track.size.width < 1)
        return 0;
    const NSPoint local = convertPoint_fromView(inWindow, nullptr);
    return std::clamp((local.x - track.origin.x) / track.size.width, 0.0, 1.0);
}

double KQMovieControllerNSView::setMovieTimeToClick(NSPoint inWindow)
{
    NSWindow* movieWindow = getMovieWindow();
    if (!movieWindow || !getMovie())
        return -1;
    const double proportion = proportionClicked(inWindow);
    if (Quick_Popup_Movie_class__* popup = Quick_Popup_Object(movieWindow->windowRef_())) {
        popup->setPlayHeadToProportionThroughMovie(proportion);
    } else if (Movie_Display_Class__* movieDisplay = getMD()) {
        movieDisplay->setPlayHeadToProportionThroughMovie(proportion);
        movieDisplay->drawCustomMovieControllerWithChapterMarkersAndThumb();
    }
    setNeedsDisplay(true);
    return proportion;
}

// The bar window.

KQMovieControllerOverlayNSWindow::KQMovieControllerOverlayNSWindow(NSWindow* movieWindow)
    : NSWindow(NSZeroRect, NSWindowStyleMaskBorderless), parentNumber_(movieWindow->windowNumber())
{
    NSWindow_setContentView(this, CFRef<NSView*>::adopt(new NSView(NSZeroRect)).get());
}

KQMovieControllerOverlayNSWindow* KQMovieControllerOverlayNSWindow::createKQMovieControllerOverlayNSWindow(NSWindow* movieWindow)
{
    if (!movieWindow)
        return nullptr;
    auto* bar = new KQMovieControllerOverlayNSWindow(movieWindow);
    bar->setAlphaValue(0);
    // The movie window's own level keeps the bar directly above it and behind the windows in front
    // of the movie window.
    bar->setLevel(movieWindow->level());
    movieWindow->addChildWindow_ordered(bar, NSWindowAbove);
    bar->setOpaque(false);
    bar->setAlphaValue(1);
    bar->setUp();
    bar->followMovieWindowVisibility();
    settleLater(bar, [](KQMovieControllerOverlayNSWindow* later) { later->followMovieWindowVisibility(); });
    return bar;
}

void KQMovieControllerOverlayNSWindow::setUp()
{
    controllerView_ = CFRef<KQMovieControllerNSView*>::adopt(
        KQMovieControllerNSView::createKQMovieControllerNSView(this, kWidestChapterPopUp));
    thumbWindow_ = KQMovieControllerThumbNSWindow::createKQMovieControllerThumbNSWindow(this);
    movieObserver_ = NSNotificationCenter::defaultCenter()->addObserver(
        KQMovieAddedNotification, nullptr, [number = windowNumber()](const NSNotification& notice) {
            if (auto* bar = dynamic_cast<KQMovieControllerOverlayNSWindow*>(NSWindow::windowWithWindowNumber(number)))
                bar->chapterPopUpOnDemand(notice.object());
        });
}

void KQMovieControllerOverlayNSWindow::chapterPopUpOnDemand(const void* movie)
{
    QTMovie* ours = instanceMovie();
    if (!ours || movie != ours)
        return;
    if (chapterPopUpButton_)
        chapterPopUpButton_->removeFromSuperview();
    chapterPopUpButton_ = CFRef<KQChapterPopUpButton*>::adopt(findChapterPopupButton());
    if (chapterPopUpButton_)
        NSWindow_contentView(this)->addSubview(chapterPopUpButton_.get());
    updatePosition();
    stopObservingMovies();
}

void KQMovieControllerOverlayNSWindow::stopObservingMovies()
{
    NSNotificationCenter::defaultCenter()->removeObserver(movieObserver_);
    movieObserver_ = 0;
}

NSWindow* KQMovieControllerOverlayNSWindow::movieWindow() const
{
    return NSWindow::windowWithWindowNumber(parentNumber_);
}

void KQMovieControllerOverlayNSWindow::followMovieWindowVisibility()
{
    NSWindow* movie = movieWindow();
    const bool show = movie && movie->isVisible() && !movie->isMiniaturized() && alphaValue() > 0;
    if (show == isVisible())
        return;
    if (show) {
        movie->addChildWindow_ordered(this, NSWindowAbove);
        orderWindow_relativeTo(NSWindowAbove, movie->windowNumber());
    } else {
        orderOut();
    }
    if (thumbWindow_) {
        if (show)
            thumbWindow_->positionWindowThumb();
        else
            thumbWindow_->orderOut();
    }
}

void KQMovieControllerOverlayNSWindow::updatePosition()
{
    NSWindow* movie = movieWindow();
    if (!movie)
        return;
    const NSRect host = movie->frame();
    setFrame_display(NSMakeRect(host.origin.x, host.origin.y, host.size.width, kMovieControllerBarHeight), false);
    const CGFloat popUpWidth =
        isInstanceMovieWindow() ? std::min(kWidestChapterPopUp, std::round(kChapterPopUpShare * host.size.width)) : 0;
    updateChapterPopUpButtonWidth(popUpWidth);
    followMovieWindowVisibility();
}

void KQMovieControllerOverlayNSWindow::updateChapterPopUpButtonWidth(CGFloat width)
{
    QTMovie* movie = instanceMovie();
    if (!movie || GetMovieChapters(movie->quickTimeMovie()).empty())
        width = 0;
    if (width > 0 && chapterPopUpButton_)
        width = std::min(width, chapterPopUpButton_->sizeToFitWidth());
    if (!controllerView_)
        return;
    controllerView_->setOffsetX(width);
    if (width > 0 && chapterPopUpButton_) {
        const NSRect own = chapterPopUpButton_->frame();
        chapterPopUpButton_->setFrame(NSMakeRect(frame().size.width - width, own.origin.y, width, own.size.height));
        chapterPopUpButton_->setHidden(false);
    } else if (chapterPopUpButton_) {
        chapterPopUpButton_->setHidden(true);
    }
    controllerView_->position();
}

void KQMovieControllerOverlayNSWindow::positionThumb()
{
    followMovieWindowVisibility();
    if (controllerView_)
        controllerView_->showPlayState();
    if (chapterPopUpButton_)
        chapterPopUpButton_->updateChapterSelection();
    if (thumbWindow_)
        thumbWindow_->positionWindowThumb();
}

void KQMovieControllerOverlayNSWindow::redraw_chapters()
{
    if (controllerView_)
        controllerView_->setNeedsDisplay(true);
}

NSRect KQMovieControllerOverlayNSWindow::getInsideControllerRect() const
{
    if (!controllerView_)
        return NSZeroRect;
    NSRect rect = controllerView_->getSliderRect();
    rect.origin.x += controllerView_->frame().origin.x;
    return rect;
}

bool KQMovieControllerOverlayNSWindow::isInstanceMovieWindow() const
{
    NSWindow* movie = movieWindow();
    return movie && Movie_Display_Object(movie->windowRef_());
}

QTMovie* KQMovieControllerOverlayNSWindow::instanceMovie() const
{
    NSWindow* movie = movieWindow();
    Movie_Display_Class__* display = movie ? Movie_Display_Object(movie->windowRef_()) : nullptr;
    return display ? display->qt_Movie_MD.get() : nullptr;
}

KQChapterPopUpButton* KQMovieControllerOverlayNSWindow::findChapterPopupButton() const
{
    QTMovie* movie = instanceMovie();
    if (!movie)
        return nullptr;
    return KQChapterPopUpButton::initWithFrame_movie(NSMakeRect(0, 0, kWidestChapterPopUp, kMovieControllerBarHeight),
                                                     movie->quickTimeMovie());
}

void KQMovieControllerOverlayNSWindow::finishUp()
{
    if (thumbWindow_)
        thumbWindow_->finishUp();
    thumbWindow_ = nullptr;
    if (controllerView_)
        controllerView_->finishUp();
    controllerView_ = {};
    if (chapterPopUpButton_)
        chapterPopUpButton_->removeFromSuperview();
    chapterPopUpButton_ = {};
    stopObservingMovies();
    if (NSWindow* movie = movieWindow())
        movie->removeChildWindow(this);
    if (NSWindow::isLive(this))
        close();
}

KQMovieControllerOverlayNSWindow::~KQMovieControllerOverlayNSWindow()
{
    stopObservingMovies();
}

// The thumb view.

KQMovieControllerViewForThumbWindow* KQMovieControllerViewForThumbWindow::createKQMovieControllerViewForThumbWindow(NSView* parent)
{
    if (!parent)
        return nullptr;
    const auto view = CFRef<KQMovieControllerViewForThumbWindow*>::adopt(new KQMovieControllerViewForThumbWindow(NSZeroRect));
    view->setHidden(true);
    parent->addSubview(view.get());
    view->setSize();
    view->setHidden(false);
    return view.get();
}

void KQMovieControllerViewForThumbWindow::setSize()
{
    NSView* parent = superview();
    if (terminating_ || !parent)
        return;
    const CFRef<NSView*> keep = CFRef<NSView*>::retain(this);
    removeFromSuperview();
    parent->addSubview(this);
    setFrame(parent->frame());
}

CFStringRef KQMovieControllerViewForThumbWindow::thumbImageStr()
{
    return CFSTR("movieSliderKnob.png");
}

bool KQMovieControllerViewForThumbWindow::drawImage_ctx(NSRect rect, CGContextRef) const
{
    NSImage* image = NSImage::imageNamed(thumbImageStr());
    if (!image)
        return false;
    const NSSize size = image->size();
    const CGFloat x = std::floor(rect.origin.x + (rect.size.width - size.width) / 2);
    const CGFloat y = std::floor(rect.origin.y + (rect.size.height - size.height) / 2);
    image->drawInRect(NSMakeRect(x, y, size.width, size.height));
    return true;
}

void KQMovieControllerViewForThumbWindow::drawRect(NSRect dirtyRect)
{
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    CGContextRef context = current ? current->CGContext() : nullptr;
    if (!context)
        return;
    CGContextClearRect(context, dirtyRect);
    const NSRect rect = bounds();
    if (drawImage_ctx(rect, context))
        return;
    const CGFloat inset = rect.size.height / 4;
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextBeginPath(context);
    CGContextAddEllipseInRect(context, NSInsetRect(rect, inset, inset));
    CGContextFillPath(context);
}

void KQMovieControllerViewForThumbWindow::finishUp()
{
    terminating_ = true;
    removeFromSuperview();
}

// The thumb window.

KQMovieControllerThumbNSWindow::KQMovieControllerThumbNSWindow(KQMovieControllerOverlayNSWindow* bar)
    : NSWindow(kThumbWindowMade, NSWindowStyleMaskBorderless), barNumber_(bar->windowNumber())
{
    NSWindow_setContentView(this, CFRef<NSView*>::adopt(new NSView(kThumbWindowMade)).get());
}

KQMovieControllerThumbNSWindow* KQMovieControllerThumbNSWindow::createKQMovieControllerThumbNSWindow(
    KQMovieControllerOverlayNSWindow* bar)
{
    if (!bar)
        return nullptr;
    auto* thumb = new KQMovieControllerThumbNSWindow(bar);
    thumb->setAlphaValue(0);
    thumb->setLevel(bar->level());
    bar->addChildWindow_ordered(thumb, NSWindowAbove);
    thumb->setIgnoresMouseEvents(true);
    thumb->setOpaque(false);
    thumb->setContentColor(kWhite);
    settleLater(thumb, [](KQMovieControllerThumbNSWindow* later) {
        later->setUp();
        later->positionWindowThumb();
    });
    return thumb;
}

KQMovieControllerOverlayNSWindow* KQMovieControllerThumbNSWindow::barWindow() const
{
    return dynamic_cast<KQMovieControllerOverlayNSWindow*>(NSWindow::windowWithWindowNumber(barNumber_));
}

void KQMovieControllerThumbNSWindow::setUp()
{
    setFrame_display(NSMakeRect(0, 0, kThumbWindowSize.width, kThumbWindowSize.height), true);
    if (!thumbView_)
        thumbView_ = KQMovieControllerViewForThumbWindow::createKQMovieControllerViewForThumbWindow(NSWindow_contentView(this));
    drawThumbIntoWindow();
}

void KQMovieControllerThumbNSWindow::drawThumbIntoWindow()
{
    NSGraphicsContext* graphics = NSGraphicsContext::graphicsContextWithWindow(this);
    if (!graphics || !thumbView_)
        return;
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(graphics);
    thumbView_->drawRect(thumbView_->bounds());
    NSGraphicsContext::restoreGraphicsState();
}

KQMovieControllerThumbNSWindow* KQMovieControllerThumbNSWindow::getKQMovieControllerThumbNSWindowFromWindow(NSWindow* window)
{
    if (!window)
        return nullptr;
    KQMovieControllerOverlayNSWindow* bar = nullptr;
    if (Quick_Popup_Movie_class__* popup = Quick_Popup_Object(window->windowRef_()))
        bar = popup->c_controller_Overlay_Window;
    else if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()))
        bar = display->c_controller_Overlay_Window;
    return bar ? bar->getKQMovieControllerThumbNSWindow() : nullptr;
}

void KQMovieControllerThumbNSWindow::pauseThumbUpdatesBecauseMoving(NSWindow* window)
{
    if (KQMovieControllerThumbNSWindow* thumb = getKQMovieControllerThumbNSWindowFromWindow(window))
        thumb->setPauseState(true);
}

void KQMovieControllerThumbNSWindow::unPauseThumbUpdatesBecauseMoving(NSWindow* window)
{
    if (KQMovieControllerThumbNSWindow* thumb = getKQMovieControllerThumbNSWindowFromWindow(window)) {
        thumb->setPauseState(false);
        thumb->positionWindowThumb();
    }
}

QTMovie* KQMovieControllerThumbNSWindow::getMovie() const
{
    KQMovieControllerOverlayNSWindow* bar = terminating_ ? nullptr : barWindow();
    return bar ? movieOfMovieWindow(bar->movieWindow()) : nullptr;
}

double KQMovieControllerThumbNSWindow::getProportionThroughMovie() const
{
    QTMovie* movie = getMovie();
    if (!movie)
        return 0;
    const QTTime now = movie->currentTime();
    const QTTime duration = movie->duration();
    if (now.timeScale == 0 || duration.timeScale == 0 || duration.timeValue <= 0)
        return 0;
    const double seconds = KQGetSecondsFromQTTime(now);
    NSWindow* movieWindow = barWindow()->movieWindow();
    if (Quick_Popup_Movie_class__* popup = movieWindow ? Quick_Popup_Object(movieWindow->windowRef_()) : nullptr) {
        const double length = popup->end_Seconds - popup->start_Seconds;
        return length > 0 ? (seconds - popup->start_Seconds) / length : 0;
    }
    return seconds / KQGetSecondsFromQTTime(duration);
}

void KQMovieControllerThumbNSWindow::positionWindowThumb()
{
    if (pauseThumbMovement_ || terminating_ || !thumbView_)
        return;
    KQMovieControllerOverlayNSWindow* bar = barWindow();
    if (!bar || !bar->isVisible()) {
        orderOut();
        return;
    }
    NSWindow* movieWindow = bar->movieWindow();
    if (!movieWindow || !getMovie()) {
        Bug(CFSTR("positionWindowThumb: no movie"));
        return;
    }
    const NSRect P = movieWindow->frame();
    const NSRect R = bar->getInsideControllerRect();
    const NSRect T = frame();
    const double x0 = P.origin.x + R.origin.x + R.size.width * getProportionThroughMovie() - T.size.width / 2;
    const double y = std::max(0.0, std::floor(P.origin.y + R.size.height / 2 + T.size.height / 2 + 1)) - T.size.height;
    if (!(x0 >= DBL_MIN) || std::isinf(x0))
        return;
    setFrame_display(NSMakeRect(x0 - 1, y, T.size.width, T.size.height), false);
    if (!isVisible())
        orderWindow_relativeTo(NSWindowAbove, bar->windowNumber());
    if (alphaValue() < 1)
        settleLater(this, [](KQMovieControllerThumbNSWindow* later) { later->setAlphaValue(1); });
}

void KQMovieControllerThumbNSWindow::finishUp()
{
    terminating_ = true;
    if (thumbView_)
        thumbView_->finishUp();
    thumbView_ = nullptr;
    if (KQMovieControllerOverlayNSWindow* bar = barWindow())
        bar->removeChildWindow(this);
    if (NSWindow::isLive(this))
        close();
}
