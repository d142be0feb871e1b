#include "timeline/window_timeline.h"

#include "core/error_log.h"
#include "timeline/time_line.h"
#include "ui/window_registry.h"

namespace {

Time_Line__* unlessClosing(void* object)
{
    auto* timeline = static_cast<Time_Line__*>(object);
    return timeline && !timeline->is_closing ? timeline : nullptr;
}

}  // namespace

Time_Line__* timelineOfWindow(WindowRef window)
{
    return windowType_F(window) == TIMELINE_WINDOW ? unlessClosing(Object_Ptr(window, TIMELINE_WINDOW)) : nullptr;
}

Time_Line__* timelineOfWindow(NSWindow* window)
{
    if (!NSWindow::isLive(window) || windowType_FB(window) != TIMELINE_WINDOW)
        return nullptr;
    return unlessClosing(Object_Ptr(window, TIMELINE_WINDOW));
}

Time_Line__* timelineOfWindow(NSWindow* window, WindowRef windowRef)
{
    return window ? timelineOfWindow(window) : timelineOfWindow(windowRef);
}

Time_Line__* Class_TiLi(WindowRef window)
{
    if (!window) {
        Bug(CFSTR("Class_TiLi: no window"));
        return nullptr;
    }
    return static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
}
