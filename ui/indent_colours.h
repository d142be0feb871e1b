// The colours of the inset, bordered look of small controls (device RGB, alpha 1). Each call
// answers one shared colour that the caller does not release. Main thread only.
#pragma once

#include "platform/appkit/color.h"

NSColor* indent_background_colour();       // 0.769, 0.796, 0.639
NSColor* indent_top_border_colour();       // 0.44, 0.462, 0.408
NSColor* indent_bottom_border_colour();    // 0.8, 0.8, 0.8
NSColor* indent_text_colour();             // the top border colour
