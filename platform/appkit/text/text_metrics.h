// Sizes of interface texts in the toolkit's interface font, for sizing controls to their texts.
// Inside the layer only. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/string.h"

#include <optional>

namespace platform {

// The size of the text, its lines split at line breaks, rounded up to whole points (a null text
// measures as empty); nothing while no application exists.
std::optional<NSSize> interfaceTextSize(CFStringRef text);

}  // namespace platform
