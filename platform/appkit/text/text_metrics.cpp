// Text sizes from the font metrics of the application's font.
#include "platform/appkit/text/text_metrics.h"

#include "platform/cf/string_qt.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>

#include <cmath>

namespace platform {

std::optional<NSSize> interfaceTextSize(CFStringRef text)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QSizeF size = QFontMetricsF(QGuiApplication::font()).size(0, toQString(text));
    return NSMakeSize(std::ceil(size.width()), std::ceil(size.height()));
}

}  // namespace platform
