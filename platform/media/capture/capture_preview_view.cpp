#include "platform/media/capture/capture_preview_view.h"

#include "platform/appkit/graphics_qt.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/media/capture/capture_preview.h"
#include "platform/media/capture/ip_stream_recorder.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <mutex>

// The latest picture, handed from the reader thread; one repaint asked for at a time.
struct CapturePreviewView::Picture {
    std::mutex mutex;
    QImage image;
    unsigned sources = 0;   // counts the clearings: pictures of sources shown before one are dropped
    bool repaintAsked = false;
    CapturePreviewView* view = nullptr;   // main thread; null once the view is gone
};

CapturePreviewView::CapturePreviewView(NSRect frame) : NSView(frame), picture_(std::make_shared<Picture>())
{
    picture_->view = this;
}

CapturePreviewView::~CapturePreviewView()
{
    picture_->view = nullptr;
}

std::function<void(const QImage&)> CapturePreviewView::pictureHandler()
{
    std::lock_guard shown(picture_->mutex);
    return [picture = picture_, source = picture_->sources](const QImage& image) {
        std::lock_guard lock(picture->mutex);
        if (source != picture->sources)
            return;
        picture->image = image;
        if (picture->repaintAsked)
            return;
        picture->repaintAsked = true;
        dispatch_async_main([picture] {
            {
                std::lock_guard lock(picture->mutex);
                picture->repaintAsked = false;
            }
            if (picture->view)
                picture->view->setNeedsDisplay(true);
        });
    };
}

void CapturePreviewView::showPicturesOf(platform::media::IPStreamRecorder& recorder)
{
    recorder.setPreviewHandler(pictureHandler());
}

void CapturePreviewView::showPicturesOf(platform::media::CapturePreview& preview)
{
    preview.setPictureHandler(pictureHandler());
}

NSSize CapturePreviewView::pictureSize() const
{
    std::lock_guard lock(picture_->mutex);
    return NSMakeSize(picture_->image.width(), picture_->image.height());
}

void CapturePreviewView::clearPicture()
{
    {
        std::lock_guard lock(picture_->mutex);
        ++picture_->sources;
        picture_->image = QImage();
    }
    setNeedsDisplay(true);
}

bool CapturePreviewView::hasPicture() const
{
    std::lock_guard lock(picture_->mutex);
    return !picture_->image.isNull();
}

void CapturePreviewView::setProportion(double width, double height)
{
    const bool forced = width > 0 && height > 0;
    proportionWidth_ = forced ? width : 0;
    proportionHeight_ = forced ? height : 0;
    setNeedsDisplay(true);
}

void CapturePreviewView::setPictureSize(double width, double height)
{
    const bool fixed = width > 0 && height > 0;
    fixedWidth_ = fixed ? width : 0;
    fixedHeight_ = fixed ? height : 0;
    setNeedsDisplay(true);
}

void CapturePreviewView::setFillsBounds(bool fills)
{
    fillsBounds_ = fills;
    setNeedsDisplay(true);
}

NSRect CapturePreviewView::pictureFrame() const
{
    const NSSize picture = pictureSize();
    const NSRect box = bounds();
    if (picture.width <= 0 || picture.height <= 0 || box.size.width <= 0 || box.size.height <= 0)
        return NSZeroRect;
    if (fillsBounds_)
        return box;
    if (fixedWidth_ > 0)
        return NSMakeRect(box.origin.x + (box.size.width - fixedWidth_) / 2, box.origin.y + (box.size.height - fixedHeight_) / 2,
                          fixedWidth_, fixedHeight_);
    const double width = proportionWidth_ > 0 ? proportionWidth_ : picture.width;
    const double height = proportionHeight_ > 0 ? proportionHeight_ : picture.height;
    const double scale = std::min(box.size.width / width, box.size.height / height);
    const NSSize size = NSMakeSize(width * scale, height * scale);
    return NSMakeRect(box.origin.x + (box.size.width - size.width) / 2, box.origin.y + (box.size.height - size.height) / 2, size.width,
                      size.height);
}

void CapturePreviewView::drawRect(NSRect)
{
    QImage image;
    {
        std::lock_guard lock(picture_->mutex);
        image = picture_->image;
    }
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    if (!current)
        return;
    const NSRect frame = pictureFrame();
    const NSRect box = bounds();
    platform::drawInTargetRect(current->CGContext(), box, [&image, frame, box](QPainter& painter, const QRectF& target) {
        painter.fillRect(target, Qt::black);
        if (image.isNull() || frame.size.width <= 0)
            return;
        // The picture frame in the painter's coordinates: same size, flipped from the bottom.
        const double sx = target.width() / box.size.width;
        const double sy = target.height() / box.size.height;
        const QRectF picture(target.left() + (frame.origin.x - box.origin.x) * sx,
                             target.top() + (box.origin.y + box.size.height - frame.origin.y - frame.size.height) * sy,
                             frame.size.width * sx, frame.size.height * sy);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(picture, image);
    });
}
