// Inside the platform layer only: what an image is made of.
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/base.h"

#include <QImage>

class CGImage : public NSObject {
public:
    explicit CGImage(QImage pixels) : image(std::move(pixels)) {}
    CFTypeID typeID() const override;

    const QImage image;   // ARGB32 premultiplied
};
