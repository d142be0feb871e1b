// Inside the platform layer only: what a still frame is made of.
#pragma once

#include "platform/media/still_frame.h"

#include <QImage>

struct platform::media::StillFrame::Pixels {
    QImage image;   // RGB32; null for an empty frame
};
