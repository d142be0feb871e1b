// The movie view: its model, the pictures of its movie at the current time, the controller bar and
// the choice of widget.
#include "platform/media/movie_view.h"

#include "platform/cf/clock.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view_widget_qt.h"
#include "platform/cf/string_qt.h"
#include "platform/media/movie_model.h"
#include "platform/media/movie_view_qt.h"
#include "platform/media/video_frame_qt.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/track_text_drawing.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QUrl>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

constexpr CFTypeID kMovieViewTypeID = 0x514D5657;   // 'QMVW'
// While playing, the movie is given its time with every new picture and at least this often; the
// controller's knob waits no longer than this for a paint of a new frame to move it.
constexpr double kPlayTimerSeconds = 0.1;
constexpr CGFloat kPlayButtonWidth = 16;
constexpr CGFloat kSliderInset = 6;
constexpr CGFloat kKnobRadius = 4;

// The image that a plain raster painter draws into: on an image, shifted (and scaled) but not
// turned, at full opacity, drawing over. Null otherwise.
QImage* plainImageOf(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || engine->type() != QPaintEngine::Raster || device->devType() != QInternal::Image
        || painter.deviceTransform().type() > QTransform::TxScale || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return static_cast<QImage*>(device);
}

// The image that the painter draws into and where rect lands on it, when rect's pixels may be
// written there directly: a plain raster painter, rect on whole pixels and wholly inside the
// painter's clip and the system's. Null otherwise.
QImage* writableTarget(QPainter& painter, const QRectF& rect, QRect& deviceRect)
{
    QImage* image = plainImageOf(painter);
    if (!image)
        return nullptr;
    QPaintEngine* engine = painter.paintEngine();
    const QTransform transform = painter.deviceTransform();
    const QRectF mapped = transform.mapRect(rect);
    deviceRect = mapped.toRect();
    if (QRectF(deviceRect) != mapped)
        return nullptr;
    QRegion allowed(deviceRect);
    if (painter.hasClipping())
        allowed &= transform.map(painter.clipRegion());
    if (!engine->systemClip().isEmpty())
        allowed &= engine->systemClip();
    return allowed == QRegion(deviceRect) ? image : nullptr;
}

// The size in device pixels of where the picture goes.
QSize deviceSize(const MoviePicture& picture, qreal pixelRatio)
{
    return (picture.target.size() * pixelRatio).toSize();
}

// Draws the picture's frame at the target's size in device pixels: converted straight into the
// painter's image where it may be (a window's backing store, which the window system reads), else
// the player's RGB picture when it has that size, else converted to an image; either image is
// copied, never resampled. True when the painter takes such frames straight into its image, even
// where this paint's clip made it draw the frame another way.
bool drawFrameImage(QPainter& painter, platform::media::FrameImages& images, const MoviePicture& picture, QSize size)
{
    QRect deviceRect;
    if (QImage* target = picture.frame ? writableTarget(painter, picture.target, deviceRect) : nullptr)
        if (images.convertOnto(*picture.frame, *target, deviceRect))
            return true;
    if (const platform::media::RGBFrame* ready = picture.image.get(); ready && QSize(ready->width, ready->height) == size)
        painter.drawImage(picture.target, platform::media::imageOf(picture.image));
    else
        painter.drawImage(picture.target, images.image(picture.frame, size));
    return picture.frame && plainImageOf(painter);
}

// The picture at its weight over what is drawn behind it; true when the painter takes its frames
// straight into its image.
bool drawImage(QPainter& painter, platform::media::FrameImages& images, const MoviePicture& picture, qreal pixelRatio)
{
    const QSize size = deviceSize(picture, pixelRatio);
    const qreal opacity = painter.opacity();
    painter.setOpacity(opacity * picture.opacity);
    const bool straight = drawFrameImage(painter, images, picture, size);
    painter.setOpacity(opacity);
    return straight;
}

// Tells the movie's player the sizes at which the pictures are drawn from its RGB pictures: all but
// those of the tracks whose frames the view converts straight into where it paints.
void reportPictureSizes(Movie movie, const std::vector<MoviePicture>& pictures, const std::vector<Track>& straight,
                        qreal pixelRatio)
{
    std::vector<platform::media::TrackPictureSize> sizes;
    for (const MoviePicture& picture : pictures) {
        if (std::find(straight.begin(), straight.end(), picture.track) != straight.end())
            continue;
        const QSize size = deviceSize(picture, pixelRatio);
        sizes.push_back({picture.track, size.width(), size.height()});
    }
    platform::media::setMoviePictureSizes(movie, std::move(sizes));
}

}  // namespace

QTMovieView::QTMovieView(NSRect frame) : NSView(frame) {}

QTMovieView::~QTMovieView()
{
    if (openGL_ && widget_())
        platform::media::detachMovieGLWidget(widget_());
    forgetMovie();
}

CFTypeID QTMovieView::typeID() const
{
    return kMovieViewTypeID;
}

void QTMovieView::setMovie(QTMovie* movie)
{
    if (movie == movie_.get())
        return;
    forgetMovie();
    movie_ = CFRef<QTMovie*>::retain(movie);
    observeMovie();
    setNeedsDisplay(true);
}

void QTMovieView::observeMovie()
{
    Movie movie = movie_ ? movie_.get()->quickTimeMovie() : nullptr;
    if (!movie)
        return;
    movieObserver_ = platform::media::addMovieObserver(
        *movie, [this](platform::media::MovieChange change) { movieChanged(change); });
    updatePlayTimer();
}

void QTMovieView::forgetMovie()
{
    if (Movie movie = movie_ ? movie_.get()->quickTimeMovie() : nullptr) {
        platform::media::removeMovieObserver(*movie, movieObserver_);
        platform::media::setMoviePictureSizes(movie, {});
    }
    movieObserver_ = 0;
    if (playTimer_)
        static_cast<NSTimer*>(playTimer_.get())->invalidate();
    playTimer_ = CFRef<NSObject*>();
    movie_ = CFRef<QTMovie*>();
}

void QTMovieView::movieChanged(platform::media::MovieChange change)
{
    using platform::media::MovieChange;
    if (change == MovieChange::rate || change == MovieChange::end)
        updatePlayTimer();
    if (change == MovieChange::pictures && playTimer_)
        movie_.get()->task();
    if (change == MovieChange::pictures)
        picturesChanged_();
    // A new picture is painted at once (a paint asked for later would cost the main loop one more
    // wake-up per frame), of the controller bar only where its knob leaves and enters.
    if (change == MovieChange::pictures && controllerVisible_ && knobDrawn_ >= 0)
        displayPictureAndKnob();
    else if (change == MovieChange::pictures)
        display();
    else if (change != MovieChange::volume)
        setNeedsDisplay(true);
}

void QTMovieView::displayPictureAndKnob()
{
    QWidget* widget = widget_();
    if (!widget)
        return;
    const auto widgetArea = [this](NSRect local) { return platform::widgetRect(topDownRectFromLocal_(local)); };
    QRegion region(widgetArea(movieBounds()));
    if (const double knob = knobPosition(); knob != knobDrawn_)
        region += QRegion(widgetArea(knobArea(knobDrawn_))) + widgetArea(knobArea(knob));
    widget->repaint(region);
}

NSRect QTMovieView::knobArea(double position) const
{
    // A point wider each side for the knob's smoothed edge.
    const CGFloat halfWidth = kKnobRadius + 1;
    return NSMakeRect(bounds().origin.x + kPlayButtonWidth + kSliderInset + position - halfWidth, bounds().origin.y,
                      2 * halfWidth, controllerBarHeight());
}

void QTMovieView::updatePlayTimer()
{
    const bool playing = movie_ && movie_.get()->rate() != 0;
    if (playing == static_cast<bool>(playTimer_))
        return;
    if (!playing) {
        static_cast<NSTimer*>(playTimer_.get())->invalidate();
        playTimer_ = CFRef<NSObject*>();
        return;
    }
    // New pictures announce themselves; between them only the controller's knob may move.
    playTimer_ = CFRef<NSObject*>::retain(NSTimer::scheduledTimerWithTimeInterval(kPlayTimerSeconds, true, [this](NSTimer*) {
        if (QTMovie* movie = movie_.get())
            movie->task();
        // Paints of new frames move the knob too; by itself it moves only where none came lately.
        if (controllerVisible_ && knobPosition() != knobDrawn_ && platform::clock().uptimeSeconds() - knobDrawnAt_ >= kPlayTimerSeconds / 2)
            setNeedsDisplayInRect(NSMakeRect(bounds().origin.x, bounds().origin.y, bounds().size.width, controllerBarHeight()));
    }));
}

double QTMovieView::knobPosition() const
{
    const double width = bounds().size.width - kPlayButtonWidth - 2 * kSliderInset;
    QTMovie* movie = movie_.get();
    if (width <= 0 || !movie || movie->duration().timeValue <= 0)
        return 0;
    const double fraction = static_cast<double>(movie->currentTime().timeValue) / movie->duration().timeValue;
    return std::round(std::clamp(fraction, 0.0, 1.0) * width);
}

void QTMovieView::setControllerVisible(bool visible)
{
    if (controllerVisible_ == visible)
        return;
    controllerVisible_ = visible;
    setNeedsDisplay(true);
}

void QTMovieView::setPreservesAspectRatio(bool preserves)
{
    preservesAspectRatio_ = preserves;
    setNeedsDisplay(true);
}

NSRect QTMovieView::movieBounds() const
{
    NSRect area = bounds();
    const CGFloat bar = std::min(controllerBarHeight(), area.size.height);
    area.origin.y += bar;
    area.size.height -= bar;
    return area;
}

NSRect QTMovieView::movieControllerBounds() const
{
    return NSMakeRect(0, 0, frame().size.width, kControllerBarHeight);
}

NSRect QTMovieView::pictureRect() const
{
    Movie movie = movie_ ? movie_.get()->quickTimeMovie() : nullptr;
    const NSRect area = movieBounds();
    if (!movie || area.size.width <= 0 || area.size.height <= 0)
        return NSRect{};
    if (!preservesAspectRatio_)
        return area;
    Rect box{};
    GetMovieBox(movie, &box);
    const QSizeF shape(box.right - box.left, box.bottom - box.top);
    if (shape.isEmpty())
        return area;
    const double scale = std::min(area.size.width / shape.width(), area.size.height / shape.height());
    const NSSize size{shape.width() * scale, shape.height() * scale};
    return NSMakeRect(area.origin.x + (area.size.width - size.width) / 2, area.origin.y + (area.size.height - size.height) / 2,
                      size.width, size.height);
}

bool QTMovieView::isEditable() const
{
    return movie_ && movie_.get()->isEditable();
}

void QTMovieView::setEditable(bool editable)
{
    if (movie_)
        movie_.get()->setEditable(editable);
}

void QTMovieView::play(NSObject*)
{
    if (movie_)
        movie_.get()->play();
}

void QTMovieView::pause(NSObject*)
{
    if (movie_)
        movie_.get()->stop();
}

void QTMovieView::stepForward(NSObject*)
{
    if (movie_)
        movie_.get()->stepForward();
}

void QTMovieView::stepBackward(NSObject*)
{
    if (movie_)
        movie_.get()->stepBackward();
}

void QTMovieView::selectAll(NSObject*)
{
    if (QTMovie* movie = movie_.get())
        movie->setSelection(QTMakeTimeRange(QTMakeTime(0, movie->duration().timeScale), movie->duration()));
}

void QTMovieView::mouseDown(const NSEvent* event)
{
    const NSPoint point = convertPoint_fromView(event->locationInWindow(), nullptr);
    const NSRect bar = NSMakeRect(bounds().origin.x, bounds().origin.y, bounds().size.width, controllerBarHeight());
    scrubbing_ = false;
    if (!movie_ || !NSPointInRect(point, bar)) {
        NSView::mouseDown(event);
        return;
    }
    if (point.x - bar.origin.x < kPlayButtonWidth) {
        if (movie_.get()->rate() != 0)
            pause(nullptr);
        else
            play(nullptr);
        return;
    }
    scrubbing_ = true;
    scrubTo(point);
}

void QTMovieView::mouseDragged(const NSEvent* event)
{
    if (!scrubbing_ || !movie_) {
        NSView::mouseDragged(event);
        return;
    }
    scrubTo(convertPoint_fromView(event->locationInWindow(), nullptr));
}

void QTMovieView::mouseUp(const NSEvent* event)
{
    if (scrubbing_)
        scrubbing_ = false;
    else
        NSView::mouseUp(event);
}

void QTMovieView::scrubTo(NSPoint point)
{
    const CGFloat left = bounds().origin.x + kPlayButtonWidth + kSliderInset;
    const CGFloat width = bounds().size.width - kPlayButtonWidth - 2 * kSliderInset;
    const double fraction = width > 0 ? std::clamp((point.x - left) / width, 0.0, 1.0) : 0;
    const QTTime duration = movie_.get()->duration();
    movie_.get()->setCurrentTime(QTMakeTime(std::llround(fraction * duration.timeValue), duration.timeScale));
}

bool QTMovieView::performDragOperation(CFArrayRef fileURLTexts)
{
    return movie_ && fileURLTexts && CFArrayGetCount(fileURLTexts) > 0;
}

QWidget* QTMovieView::makeWidget_(QWidget* parent)
{
    QWidget* glWidget = platform::media::openGLAvailable() ? platform::media::makeMovieGLWidget(this, parent) : nullptr;
    openGL_ = glWidget != nullptr;
    return openGL_ ? glWidget : new platform::media::MovieImageWidget(this, parent);
}

// Painting.

MovieContent QTMovieViewPainting::currentContent(QTMovieView& view)
{
    MovieContent content;
    QTMovie* qtMovie = view.movie_.get();
    const NSRect picture = view.pictureRect();
    if (!qtMovie || picture.size.width <= 0 || picture.size.height <= 0)
        return content;
    Movie movie = qtMovie->quickTimeMovie();
    const std::vector<platform::media::TrackPicture> pictures = platform::media::moviePictures(movie);
    if (!view.textCache_)
        view.textCache_ = std::make_unique<platform::media::TrackTextCache>();
    std::vector<platform::media::TrackText> texts =
        view.textCache_->tracksAt(movie, movie ? platform::media::shownTime(*movie) : 0);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const platform::media::TrackText& a, const platform::media::TrackText& b) { return a.layer > b.layer; });
    // The tracks' rectangles together fill the picture rectangle.
    QRectF natural;
    for (const platform::media::TrackPicture& track : pictures)
        natural = natural.united(QRectF(track.left, track.top, track.width, track.height));
    for (const platform::media::TrackText& text : texts)
        natural = natural.united(text.rect);
    if (natural.isEmpty())
        return content;
    const NSRect topDown = view.topDownRectFromLocal_(picture);
    const QSizeF scale(topDown.size.width / natural.width(), topDown.size.height / natural.height());
    const auto place = [&](const QRectF& rect) {
        return QRectF(topDown.origin.x + (rect.x() - natural.x()) * scale.width(),
                      topDown.origin.y + (rect.y() - natural.y()) * scale.height(), rect.width() * scale.width(),
                      rect.height() * scale.height());
    };
    for (const platform::media::TrackPicture& track : pictures)
        content.pictures.push_back(
            {track.frame, place(QRectF(track.left, track.top, track.width, track.height)), track.layer, track.track, track.image,
             track.opacity});
    for (const platform::media::TrackText& text : texts)
        if (text.sample)
            content.texts.push_back({text.sample, place(text.rect), scale, text.layer});
    return content;
}

void QTMovieViewPainting::paintMovieArea(QTMovieView& view, QPainter& painter, bool withContent,
                                         const std::function<void(const MoviePicture&)>& drawPicture)
{
    const NSRect area = view.topDownRectFromLocal_(view.movieBounds());
    const QRectF areaRect(area.origin.x, area.origin.y, area.size.width, area.size.height);
    if (!withContent) {
        painter.fillRect(areaRect, Qt::black);
        return;
    }
    MovieContent content = currentContent(view);
    // Pictures land on whole pixels, so that an image of their size is copied, never resampled.
    for (MoviePicture& picture : content.pictures)
        picture.target = QRectF(QPointF(std::round(picture.target.left()), std::round(picture.target.top())),
                                QPointF(std::round(picture.target.right()), std::round(picture.target.bottom())));
    // Black only where no picture covers the area.
    QRegion black(areaRect.toAlignedRect());
    for (const MoviePicture& picture : content.pictures)
        black -= picture.target.toRect();
    for (const QRect& rect : black)
        painter.fillRect(rect, Qt::black);
    if (!view.frameImages_)
        view.frameImages_ = std::make_unique<platform::media::FrameImages>();
    const qreal pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    std::vector<Track> straight;
    painter.save();
    painter.setClipRect(areaRect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    auto picture = content.pictures.begin();
    auto text = content.texts.begin();
    while (picture != content.pictures.end() || text != content.texts.end()) {
        if (picture != content.pictures.end() && (text == content.texts.end() || picture->layer >= text->layer)) {
            if (drawPicture)
                drawPicture(*picture);
            else if (drawImage(painter, *view.frameImages_, *picture, pixelRatio))
                straight.push_back(picture->track);
            ++picture;
        } else {
            platform::media::drawTrackText(painter, *text->sample, text->target, text->scale);
            ++text;
        }
    }
    painter.restore();
    view.frameImages_->forget();
    if (!drawPicture && view.movie_)
        reportPictureSizes(view.movie_.get()->quickTimeMovie(), content.pictures, straight, pixelRatio);
}

void QTMovieViewPainting::paintControllerBar(QTMovieView& view, QPainter& painter)
{
    const CGFloat height = view.controllerBarHeight();
    if (height <= 0)
        return;
    const NSRect bar = view.topDownRectFromLocal_(
        NSMakeRect(view.bounds().origin.x, view.bounds().origin.y, view.bounds().size.width, height));
    const QRectF barRect(bar.origin.x, bar.origin.y, bar.size.width, bar.size.height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(barRect, QColor(48, 48, 48));
    QTMovie* movie = view.movie();
    const QRectF button(barRect.left(), barRect.top(), kPlayButtonWidth, barRect.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 230, 230));
    if (movie && movie->rate() != 0) {
        painter.drawRect(QRectF(button.left() + 4, button.top() + 4, 3, button.height() - 8));
        painter.drawRect(QRectF(button.left() + 9, button.top() + 4, 3, button.height() - 8));
    } else {
        QPainterPath triangle;
        triangle.moveTo(button.left() + 5, button.top() + 4);
        triangle.lineTo(button.right() - 3, button.center().y());
        triangle.lineTo(button.left() + 5, button.bottom() - 4);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
    const double left = barRect.left() + kPlayButtonWidth + kSliderInset;
    const double width = barRect.width() - kPlayButtonWidth - 2 * kSliderInset;
    if (width > 0) {
        painter.fillRect(QRectF(left, barRect.center().y() - 1, width, 2), QColor(140, 140, 140));
        view.knobDrawn_ = view.knobPosition();
        view.knobDrawnAt_ = platform::clock().uptimeSeconds();
        painter.drawEllipse(QPointF(left + view.knobDrawn_, barRect.center().y()), kKnobRadius, kKnobRadius);
    }
    painter.restore();
}

namespace platform::media {

void MovieImageWidget::paintEvent(QPaintEvent* event)
{
    if (auto* movieView = static_cast<QTMovieView*>(view())) {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        const NSRect area = movieView->topDownRectFromLocal_(movieView->movieBounds());
        if (event->region().intersects(QRectF(area.origin.x, area.origin.y, area.size.width, area.size.height).toAlignedRect()))
            QTMovieViewPainting::paintMovieArea(*movieView, painter, true);
        const NSRect bounds = movieView->bounds();
        const NSRect bar = movieView->topDownRectFromLocal_(
            NSMakeRect(bounds.origin.x, bounds.origin.y, bounds.size.width, movieView->controllerBarHeight()));
        if (event->region().intersects(QRectF(bar.origin.x, bar.origin.y, bar.size.width, bar.size.height).toAlignedRect()))
            QTMovieViewPainting::paintControllerBar(*movieView, painter);
    }
    ViewWidget::paintEvent(event);
}

void MovieImageWidget::dragEnterEvent(QDragEnterEvent* event)
{
    acceptFileDrag(event);
}

void MovieImageWidget::dropEvent(QDropEvent* event)
{
    dropFiles(static_cast<QTMovieView*>(view()), event);
}

namespace {

// The URL texts of the local files that the drag holds, in a new array.
CFRef<CFArrayRef> fileURLTextsOf(const QMimeData* data)
{
    CFRef<CFMutableArrayRef> texts = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const QUrl& url : data ? data->urls() : QList<QUrl>()) {
        if (!url.isLocalFile())
            continue;
        CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(newCFString(url.toString(QUrl::FullyEncoded)));
        CFArrayAppendValue(texts.get(), text.get());
    }
    return CFRef<CFArrayRef>::retain(texts.get());
}

}  // namespace

void acceptFileDrag(QDropEvent* event)
{
    CFRef<CFArrayRef> texts = fileURLTextsOf(event->mimeData());
    if (CFArrayGetCount(texts.get()) > 0)
        event->acceptProposedAction();
}

void dropFiles(QTMovieView* view, QDropEvent* event)
{
    CFRef<CFArrayRef> texts = fileURLTextsOf(event->mimeData());
    if (!view || !view->performDragOperation(texts.get()))
        return;
    event->acceptProposedAction();
    view->concludeDragOperation(texts.get());
}

}  // namespace platform::media
