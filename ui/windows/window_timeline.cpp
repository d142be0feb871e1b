#include "window_timeline.h"

#include "core/error_log.h"
#include "core/window_services.h"
#include "model/timeline/time_line.h"
#include "ui/services.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

namespace {

Time_Line__* unlessClosing(void* object)
{
    auto* timeline = static_cast<Time_Line__*>(object);
    return timeline && !timeline->is_closing() ? timeline : nullptr;
}

// The table of the header, for a window of the type; Window is a WindowRef or a live NSWindow.
template <typename Window>
Time_Line__* timelineByKind(Window window, SInt32 type, TimelineReach reach)
{
    if (type == TIMELINE_WINDOW)
        return unlessClosing(Object_Ptr(window, TIMELINE_WINDOW));
    if (reach != TimelineReach::partners)
        return nullptr;
    void* object = Object_Ptr(window, type);
    return object ? WINDOW__Kind(type).partnerTimeline(object) : nullptr;
}

}  // namespace

WindowRef Get_Timeline_with_unique_ID(ConstStr255Param id)
{
    // Shorter ids are not made by the clock: an empty or stray field must not find a timeline.
    constexpr UInt8 kShortestTimelineIDLookedUp = 10;
    if (id[0] < kShortestTimelineIDLookedUp)
        return nullptr;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        const Time_Line__* timeline = timelineOfWindow(window);
        if (timeline && std::equal(id, id + id[0] + 1, timeline->unique_ID()))
            return window;
    }
    return nullptr;
}

WindowRef newTimelineWindow()
{
    WindowRef (*maker)() = uiServices().newTimelineWindow;
    return maker ? maker() : nullptr;
}

Time_Line__* timelineOfWindow(WindowRef window, TimelineReach reach)
{
    return timelineByKind(window, windowType_F(window), reach);
}

Time_Line__* timelineOfWindow(NSWindow* window, TimelineReach reach)
{
    return NSWindow::isLive(window) ? timelineByKind(window, windowType_FB(window), reach) : nullptr;
}

Time_Line__* timelineOfWindow(NSWindow* window, WindowRef windowRef, TimelineReach reach)
{
    return window ? timelineOfWindow(window, reach) : timelineOfWindow(windowRef, reach);
}

Time_Line__* Class_TiLi(WindowRef window)
{
    if (!window) {
        Bug(CFSTR("Class_TiLi: no window"));
        return nullptr;
    }
    return static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
}

SInt32 FILE__Get_CFURLString_path_for_Source_Movie_from_Timeline(WindowRef window, CFRef<CFMutableStringRef>& path)
{
    path = {};
    Time_Line__* timeline = window && windowType_F(window) == TIMELINE_WINDOW ? Class_TiLi(window) : nullptr;
    if (!timeline)
        return -1;
    if (CFStringRef address = timeline->c_file_ref__linked_Movie().url_path_cf)
        path = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, address));
    else
        Bug(CFSTR("source movie file reference is zero"));
    return 0;
}

Time_Line__* Front_Timeline()
{
    const WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    return window ? Class_TiLi(window) : nullptr;
}

bool Get_Front_Timeline_and_Source_movie_Pair(WindowRef& timelineWindow, WindowRef& movieWindow)
{
    timelineWindow = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = timelineWindow ? timelineOfWindow(timelineWindow) : nullptr;
    movieWindow = timeline && Window_Exists(timeline->source_movie_window()) ? timeline->source_movie_window() : nullptr;
    if (!movieWindow)
        timelineWindow = nullptr;
    return movieWindow != nullptr;
}

void Get_CODE_Window_Ptr_from_window_creation_number(SInt32 number, WindowRef& window)
{
    window = nullptr;
    if (number == 0 || !FrontWindow())
        return;
    window = firstOfWindowList([number](WindowRef w) {
        const Time_Line__* timeline =
            windowType_BASE(w) == TIMELINE_WINDOW ? static_cast<Time_Line__*>(Object_Ptr(w, TIMELINE_WINDOW)) : nullptr;
        return timeline && timeline->window_unique_number() == number;
    });
}
