// Where a point of a window lies on the screen, for injected clicks.
#pragma once

#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"

namespace movietest {

// A global point (y down from the top of the main screen) of a point in the window's base coordinates.
inline Point globalPoint(const NSWindow* window, NSPoint inWindow)
{
    const NSRect content = window->contentRectForFrameRect(window->frame());
    return Point{static_cast<SInt16>(platform::mainScreenHeight() - (content.origin.y + inWindow.y)),
                 static_cast<SInt16>(content.origin.x + inWindow.x)};
}

}  // namespace movietest
