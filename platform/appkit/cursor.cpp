#include "platform/appkit/cursor.h"
#include "platform/appkit/cursor_hiding.h"

#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view_widget_qt.h"
#include "platform/cf/data.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <iterator>

namespace {

constexpr CFTypeID kCursorTypeID = 0x43555253;   // 'CURS'

int gHides = 0;
NSCursor* gCurrent = nullptr;

bool haveApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Shows the pointer hidden until the mouse moves at the next movement.
class HiddenUntilMoved final : public QObject {
public:
    bool hidden = false;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (hidden && event->type() == QEvent::MouseMove)
            NSCursor_setHiddenUntilMouseMoves(false);
        return false;
    }
};

HiddenUntilMoved* hiddenUntilMoved()
{
    static HiddenUntilMoved* filter = [] {
        auto* made = new HiddenUntilMoved;
        made->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    return filter;
}

}  // namespace

void NSCursor_setHiddenUntilMouseMoves(bool hidden)
{
    if (!haveApplication() || hiddenUntilMoved()->hidden == hidden)
        return;
    hiddenUntilMoved()->hidden = hidden;
    if (hidden)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool NSCursor_isHiddenUntilMouseMoves()
{
    return haveApplication() && hiddenUntilMoved()->hidden;
}

NSCursor::NSCursor(Shape shape) : NSObject(Immortal{}), shape_(shape) {}

NSCursor::NSCursor(const NSImage* image, NSPoint hotSpot) : shape_(Shape::image), hotSpot_(hotSpot)
{
    const NSSize size = image ? image->size() : NSSize{};
    CGContextRef bitmap = CGBitmapContextCreate(static_cast<std::size_t>(size.width), static_cast<std::size_t>(size.height));
    if (!bitmap)
        return;
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, false));
    image->drawInRect({{0, 0}, size});
    NSGraphicsContext::restoreGraphicsState();
    image_ = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
}

NSCursor::~NSCursor() { CGImageRelease(image_); }

CFTypeID NSCursor::typeID() const { return kCursorTypeID; }

NSCursor* NSCursor::shared(Shape shape)
{
    static NSCursor* const cursors[] = {new NSCursor(Shape::arrow), new NSCursor(Shape::iBeam), new NSCursor(Shape::pointingHand), new NSCursor(Shape::crosshair), new NSCursor(Shape::openHand), new NSCursor(Shape::closedHand), new NSCursor(Shape::resizeLeftRight), new NSCursor(Shape::resizeUpDown), new NSCursor(Shape::wait)};
    return cursors[static_cast<int>(shape)];
}

NSCursor* NSCursor::arrowCursor() { return shared(Shape::arrow); }
NSCursor* NSCursor::IBeamCursor() { return shared(Shape::iBeam); }
NSCursor* NSCursor::pointingHandCursor() { return shared(Shape::pointingHand); }
NSCursor* NSCursor::crosshairCursor() { return shared(Shape::crosshair); }
NSCursor* NSCursor::openHandCursor() { return shared(Shape::openHand); }
NSCursor* NSCursor::closedHandCursor() { return shared(Shape::closedHand); }
NSCursor* NSCursor::resizeLeftRightCursor() { return shared(Shape::resizeLeftRight); }
NSCursor* NSCursor::resizeUpDownCursor() { return shared(Shape::resizeUpDown); }

void SetThemeCursor(SInt32 cursor)
{
    using Shape = NSCursor::Shape;
    static constexpr Shape kThemeShapes[] = {
        Shape::arrow,        Shape::arrow,        Shape::arrow,           Shape::arrow,           Shape::iBeam,
        Shape::crosshair,    Shape::crosshair,    Shape::wait,            Shape::closedHand,      Shape::openHand,
        Shape::pointingHand, Shape::pointingHand, Shape::pointingHand,    Shape::pointingHand,    Shape::wait,
        Shape::resizeLeftRight, Shape::resizeLeftRight, Shape::resizeLeftRight, Shape::arrow,   Shape::resizeUpDown,
        Shape::resizeUpDown, Shape::resizeUpDown};
    const bool known = cursor >= 0 && cursor < static_cast<SInt32>(std::size(kThemeShapes));
    NSCursor::shared(known ? kThemeShapes[cursor] : Shape::arrow)->set();
}

void NSCursor::set()
{
    gCurrent = this;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (QWidget* widget = QApplication::widgetAt(QCursor::pos()))
        widget->setCursor(platform::cursorShapeOf(this));
}

NSCursor* NSCursor::currentCursor() { return gCurrent; }

void NSCursor::hide()
{
    if (!haveApplication())
        return;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    ++gHides;
}

void NSCursor::unhide()
{
    if (!haveApplication() || gHides == 0)
        return;
    QGuiApplication::restoreOverrideCursor();
    --gHides;
}

namespace platform {

namespace {

// The artwork of an image cursor, or the arrow when it has none.
QCursor imageCursorOf(const NSCursor* cursor)
{
    CGImageRef image = cursor->image();
    const auto pixels = CFRef<CFDataRef>::adopt(newPremultipliedRGBAOfImage(image));
    if (!pixels)
        return Qt::ArrowCursor;
    const auto width = static_cast<int>(CGImageGetWidth(image));
    const auto height = static_cast<int>(CGImageGetHeight(image));
    const QImage artwork =
        QImage(CFDataGetBytePtr(pixels.get()), width, height, width * 4, QImage::Format_RGBA8888_Premultiplied).copy();
    return QCursor(QPixmap::fromImage(artwork), static_cast<int>(cursor->hotSpot().x),
                   static_cast<int>(cursor->hotSpot().y));
}

}  // namespace

QCursor cursorShapeOf(const NSCursor* cursor)
{
    switch (cursor->shape()) {
    case NSCursor::Shape::image:
        return imageCursorOf(cursor);
    case NSCursor::Shape::iBeam:
        return Qt::IBeamCursor;
    case NSCursor::Shape::pointingHand:
        return Qt::PointingHandCursor;
    case NSCursor::Shape::crosshair:
        return Qt::CrossCursor;
    case NSCursor::Shape::openHand:
        return Qt::OpenHandCursor;
    case NSCursor::Shape::closedHand:
        return Qt::ClosedHandCursor;
    case NSCursor::Shape::resizeLeftRight:
        return Qt::SizeHorCursor;
    case NSCursor::Shape::resizeUpDown:
        return Qt::SizeVerCursor;
    case NSCursor::Shape::wait:
        return Qt::WaitCursor;
    case NSCursor::Shape::arrow:
        break;
    }
    return Qt::ArrowCursor;
}

}  // namespace platform
