// The Qt form of Quartz path elements, for the platform's own drawing code.
#pragma once

#include "platform/appkit/path.h"

#include <QPainterPath>

QPainterPath toQPainterPath(const std::vector<CGPathElement>& path);
