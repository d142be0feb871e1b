#include "platform/appkit/cursor.h"

#include "platform/appkit/graphics.h"

#include <QGuiApplication>

namespace {

constexpr CFTypeID kCursorTypeID = 0x43555253;   // 'CURS'

int gHides = 0;

bool haveApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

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
    static NSCursor* const cursors[] = {new NSCursor(Shape::arrow), new NSCursor(Shape::iBeam), new NSCursor(Shape::pointingHand), new NSCursor(Shape::crosshair), new NSCursor(Shape::openHand), new NSCursor(Shape::closedHand), new NSCursor(Shape::resizeLeftRight), new NSCursor(Shape::resizeUpDown)};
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
