// The pixels of a platform image as a Qt image (ARGB, row 0 at the top), for checks of drawing.
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/data.h"

#include <QImage>

namespace sketchworktest {

inline QImage pixelsOfImage(CGImageRef image)
{
    CFRef<CFDataRef> png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(image));
    if (!png)
        return {};
    return QImage::fromData(CFDataGetBytePtr(png), static_cast<int>(CFDataGetLength(png))).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace sketchworktest
