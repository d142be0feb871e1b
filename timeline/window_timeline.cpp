#include "timeline/window_timeline.h"

#include "core/error_log.h"
#include "timeline/label_edit_window.h"
#include "timeline/source_movie_window.h"
#include "timeline/time_line.h"
#include "ui/window_registry.h"

namespace {

Time_Line__* unlessClosing(void* object)
{
    auto* timeline = static_cast<Time_Line__*>(object);
    return timeline && !timeline->is_closing ? timeline : nullptr;
}

// The table of the header, for a window of the type; Window is a WindowRef or a live NSWindow.
template <typename Window>
Time_Line__* timelineByKind(Window window, SInt32 type, TimelineReach reach)
{
    if (type == TIMELINE_WINDOW)
        return unlessClosing(Object_Ptr(window, TIMELINE_WINDOW));
    if (reach != TimelineReach::partners)
        return nullptr;
    if (type == SOURCE_MOVIE_WINDOW) {
        const auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(window, SOURCE_MOVIE_WINDOW));
        return source ? timelineOfWindow(source->timeline_window) : nullptr;
    }
    if (type == BW_XLABELS_EDIT_WINDOW) {
        const auto* editor = static_cast<XLabels_Edit_List_DClass__*>(Object_Ptr(window, BW_XLABELS_EDIT_WINDOW));
        return editor ? editor->linkedTimeline() : nullptr;
    }
    return nullptr;
}

}  // namespace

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
