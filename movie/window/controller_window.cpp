// The custom controller bar of a movie display window.
#include "movie/window/controller_window.h"

#include "movie/window/chapter_popup.h"
#include "movie/window/controller_slider.h"
#include "movie/window/movie_display.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"

#include <algorithm>

namespace {

constexpr CGFloat kButtonWidth = 22;
constexpr CGFloat kTrackRightMargin = 8;
constexpr CGFloat kWidestChapterPopUp = 140;
constexpr CGFloat kCutShadeFactor = 0.9;
constexpr int kCutStripLines = 6;
constexpr CGFloat kCutStripTopY = 10;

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

}  // namespace

KQMovieControllerView::KQMovieControllerView(NSWindow* host)
    : NSView(NSMakeRect(0, 0, 1, kMovieControllerBarHeight)), hostNumber_(host->windowNumber())
{
}

Movie_Display_Class__* KQMovieControllerView::display() const
{
    NSWindow* host = NSWindow::windowWithWindowNumber(hostNumber_);
    return host ? Movie_Display_Object(host->windowRef_()) : nullptr;
}

NSRect KQMovieControllerView::getInsideControllerRect() const
{
    const NSRect bounds = this->bounds();
    const CGFloat popUp = chapterPopUp_ ? chapterPopUp_->frame().size.width : 0;
    return NSMakeRect(kButtonWidth, 0,
                      std::max<CGFloat>(0, bounds.size.width - kButtonWidth - kTrackRightMargin - popUp),
                      bounds.size.height);
}

void KQMovieControllerView::updateChapterPopUp()
{
    Movie_Display_Class__* movieDisplay = display();
    Movie movie = movieDisplay ? movieDisplay->q_Movie_MD : nullptr;
    if (chapterPopUp_) {
        chapterPopUp_->removeFromSuperview();
        chapterPopUp_ = {};
    }
    if (movie && !GetMovieChapters(movie).empty()) {
        chapterPopUp_ = CFRef<KQChapterPopUpButton*>::adopt(
            KQChapterPopUpButton::initWithFrame_movie(NSMakeRect(0, 0, 1, kMovieControllerBarHeight), movie));
        addSubview(chapterPopUp_.get());
        placeChapterPopUp();
    }
    setNeedsDisplay(true);
}

void KQMovieControllerView::placeChapterPopUp()
{
    const CGFloat width = std::min(chapterPopUp_->sizeToFitWidth(), kWidestChapterPopUp);
    chapterPopUp_->setFrame(
        NSMakeRect(bounds().size.width - width, 0, width, kMovieControllerBarHeight));
}

void KQMovieControllerView::updateChapterSelection()
{
    if (chapterPopUp_)
        chapterPopUp_->updateChapterSelection();
}

void KQMovieControllerView::drawRect(NSRect)
{
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    CGContextRef context = current ? current->CGContext() : nullptr;
    if (!context)
        return;
    const NSRect bounds = this->bounds();
    CGContextSetRGBFillColor(context, 0.2, 0.2, 0.2, 1);
    CGContextFillRect(context, bounds);
    Movie_Display_Class__* movieDisplay = display();
    QTMovie* movie = movieDisplay ? movieDisplay->qt_Movie_MD.get() : nullptr;

    // The play button: a triangle when stopped, two bars while playing.
    CGContextSetRGBFillColor(context, 0.9, 0.9, 0.9, 1);
    if (movie && movie->rate() != 0) {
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

    const NSRect track = getInsideControllerRect();
    CGContextSetRGBFillColor(context, 0.45, 0.45, 0.45, 1);
    CGContextFillRect(context, NSMakeRect(track.origin.x, 6, track.size.width, 3));
    drawCutPastCopyStrip(context, track);
    drawChapterMarkers(context, track);
    KQMovieDrawThumb(track, context, movie);
}

void KQMovieControllerView::drawChapterMarkers(CGContextRef context, NSRect track)
{
    Movie_Display_Class__* movieDisplay = display();
    if (!context || !movieDisplay || !movieDisplay->qt_Movie_MD)
        return;
    const std::vector<double>& stored = movieDisplay->markerProportions();
    const std::vector<double> proportions(stored.begin() + 1, stored.end());
    CGContextSetLineWidth(context, 1);
    CGContextSetRGBStrokeColor(context, 0.6, 0.6, 0.9, 1);
    for (double x : KQMarkerPositions(proportions, track.origin.x, track.size.width))
        verticalLine(context, x, 4, 11);
}

void KQMovieControllerView::drawCutPastCopyStrip(CGContextRef context, NSRect track)
{
    Movie_Display_Class__* movieDisplay = display();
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

void KQMovieControllerView::fillCutPastCopyStrip(CGContextRef context, NSRect rect)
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

void KQMovieControllerView::mouseDown(const NSEvent* event)
{
    const NSPoint local = convertPoint_fromView(event->locationInWindow(), nullptr);
    Movie_Display_Class__* movieDisplay = display();
    QTMovie* movie = movieDisplay ? movieDisplay->qt_Movie_MD.get() : nullptr;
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
    const double proportion = moveToPoint(event->locationInWindow());
    // A Shift-press anchors the section at the press; a plain press clears it.
    const double marker = (event->modifierFlags() & NSEventModifierFlagShift) ? proportion : 0.0;
    movieDisplay->cut_Marker_1 = movieDisplay->cut_Marker_2 = marker;
    if (NSWindow* host = NSWindow::windowWithWindowNumber(hostNumber_))
        host->makeKeyAndOrderFront();
    setNeedsDisplay(true);
}

void KQMovieControllerView::mouseDragged(const NSEvent* event)
{
    const double proportion = moveToPoint(event->locationInWindow());
    Movie_Display_Class__* movieDisplay = display();
    if (movieDisplay && proportion >= 0 && (event->modifierFlags() & NSEventModifierFlagShift)) {
        movieDisplay->cut_Marker_2 = proportion;
        setNeedsDisplay(true);
    }
}

double KQMovieControllerView::moveToPoint(NSPoint inWindow)
{
    Movie_Display_Class__* movieDisplay = display();
    QTMovie* movie = movieDisplay ? movieDisplay->qt_Movie_MD.get() : nullptr;
    const NSRect track = getInsideControllerRect();
    if (!movie || track.size.width < 1)
        return -1;
    const NSPoint local = convertPoint_fromView(inWindow, nullptr);
    const double proportion = std::clamp((local.x - track.origin.x) / track.size.width, 0.0, 1.0);
    const QTTime duration = movie->duration();
    movie->setCurrentTime(QTMakeTime(static_cast<long long>(proportion * static_cast<double>(duration.timeValue)),
                                     duration.timeScale));
    setNeedsDisplay(true);
    return proportion;
}

KQMovieControllerOverlayNSWindow::KQMovieControllerOverlayNSWindow(NSWindow* host)
    : host_(host), view_(CFRef<KQMovieControllerView*>::adopt(new KQMovieControllerView(host)))
{
}

KQMovieControllerOverlayNSWindow* KQMovieControllerOverlayNSWindow::createKQMovieControllerOverlayNSWindow(NSWindow* host)
{
    return host ? new KQMovieControllerOverlayNSWindow(host) : nullptr;
}

void KQMovieControllerOverlayNSWindow::setAlphaValue(CGFloat alpha)
{
    alpha_ = alpha;
    view_->setHidden(alpha <= 0);
}

void KQMovieControllerOverlayNSWindow::updatePosition()
{
    NSView* content = NSWindow::isLive(host_) ? NSWindow_contentView(host_) : nullptr;
    if (!content)
        return;
    content->addSubview(view_.get());   // frontmost
    view_->setFrame(NSMakeRect(0, 0, content->bounds().size.width, kMovieControllerBarHeight));
    view_->updateChapterPopUp();
}

void KQMovieControllerOverlayNSWindow::positionThumb()
{
    view_->updateChapterSelection();
    view_->setNeedsDisplay(true);
}

void KQMovieControllerOverlayNSWindow::redrawChapters()
{
    view_->updateChapterPopUp();
}

NSRect KQMovieControllerOverlayNSWindow::getInsideControllerRect() const
{
    return view_->getInsideControllerRect();
}

void KQMovieControllerOverlayNSWindow::finishUp()
{
    view_->removeFromSuperview();
    delete this;
}
