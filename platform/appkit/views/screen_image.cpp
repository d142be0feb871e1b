#include "platform/appkit/views/screen_image.h"

#include "platform/appkit/image_qt.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

CGImageRef CGDisplayCreateImageForRect(CGRect rect)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return nullptr;
    const QPixmap pixels = screen->grabWindow(0, static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                                              static_cast<int>(rect.size.width), static_cast<int>(rect.size.height));
    if (pixels.isNull())
        return nullptr;
    return new CGImage(pixels.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}
