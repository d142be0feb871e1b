// Inside the platform layer only: what an image is made of.
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/base.h"

#include <QImage>
#include <QPixmap>

class CGImage : public NSObject {
public:
    explicit CGImage(QImage pixels) : image(std::move(pixels)) {}
    CFTypeID typeID() const override;

    const QImage image;   // ARGB32 premultiplied
};

namespace platform {

// The image drawn at its own size in points (at least 1 x 1), for widgets that show pictures.
QPixmap pixmapOfImage(const NSImage* image);

}  // namespace platform
