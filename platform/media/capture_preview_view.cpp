#include "platform/media/capture_preview_view.h"

#include "platform/appkit/graphics_qt.h"
#include "platform/appkit/main_queue.h"
#include "platform/media/capture_preview.h"
#include "platform/media/ip_stream_recorder.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <mutex>

// The latest picture, handed from the reader thread; one repaint asked for at a time.
struct CapturePreviewView::Picture {
    std::mutex mutex;
    QImage image;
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
    return [picture = picture_](const QImage& image) {
        std::lock_guard lock(picture->mutex);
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

bool CapturePreviewView::hasPicture() const
{
    std::lock_guard lock(picture_->mutex);
    return !picture_->image.isNull();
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
    platform::drawInTargetRect(current->CGContext(), bounds(), [&image](QPainter& painter, const QRectF& box) {
        painter.fillRect(box, Qt::black);
        if (image.isNull())
            return;
        QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    });
}
