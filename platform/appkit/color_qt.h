// The toolkit's colour of an NSColor, for the layer's widget code.
#pragma once

#include "platform/appkit/color.h"

#include <QColor>

namespace platform {

inline QColor toQColor(const NSColor* color)
{
    return QColor::fromRgbF(static_cast<float>(color->redComponent()), static_cast<float>(color->greenComponent()),
                            static_cast<float>(color->blueComponent()), static_cast<float>(color->alphaComponent()));
}

}  // namespace platform
