// Inside the platform layer only: what an image is made of.
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/base.h"

#include <QIcon>
#include <QImage>

class CGImage : public NSObject {
public:
    explicit CGImage(QImage pixels) : image(std::move(pixels)) {}
    CFTypeID typeID() const override;

    const QImage image;   // ARGB32 premultiplied
};

namespace platform {

// The image drawn as an icon of its own size (or of the side given, when not 0); a null icon for
// a null image.
QIcon iconOfImage(const NSImage* image, int side = 0);

}  // namespace platform
