#include "ui/windows/window_mouse.h"

#include "platform/toolbox/events.h"

Point timelineWindowMouse(WindowRef window)
{
    Point where{};
    GetGlobalMouse(&where);
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    return Point{static_cast<SInt16>(where.v - content.top), static_cast<SInt16>(where.h - content.left)};
}
