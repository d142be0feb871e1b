// Text sizes from the font metrics of the application's font.
#include "platform/appkit/text_metrics.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>

#include <cmath>

namespace platform {

std::optional<NSSize> interfaceTextSize(CFStringRef text)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QString characters = text ? QString::fromUtf16(text->characters().data(), text->length()) : QString();
    const QSizeF size = QFontMetricsF(QGuiApplication::font()).size(0, characters);
    return NSMakeSize(std::ceil(size.width()), std::ceil(size.height()));
}

}  // namespace platform
