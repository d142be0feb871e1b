// Window groups of a timeline window and its source movie window.
#include "moviewindow/window_groups.h"

#include "core/flags.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/event_pump.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt32 kScreenUpdateNest = 100;
constexpr SInt32 kWindowsMenuNest = 10;
constexpr SInt16 kChosenEmptyWidth = 150;   // a chosen window without content width gets this size
constexpr SInt16 kChosenEmptyHeight = 100;
constexpr double kSnapLeftOfEdge = 50;    // a movie edge this far left of (above) the timeline's snaps
constexpr double kSnapRightOfEdge = 20;   // and this far right of (below) it

double top(const NSRect& r) { return r.origin.y + r.size.height; }

// The timeline window and the source movie window of the pair the window belongs to; both null
// unless the window is one of a pair whose windows both live.
struct Pair {
    Time_Line__* timeline = nullptr;
    NSWindow* timelineWindow = nullptr;
    NSWindow* movieWindow = nullptr;
};

Pair pairOf(NSWindow* window)
{
    Pair pair;
    if (!window)
        return pair;
    WindowRef timelineRef = window->windowRef_();
    if (windowType_F(window) == SOURCE_MOVIE_WINDOW) {
        Source_Movie_Class__* source = nullptr;
        if (!Get_Window_Object_Ptr(window, &source) || !source)
            return pair;
        timelineRef = source->timeline_window;
    }
    Time_Line__* timeline = timelineRef ? Class_TiLi(timelineRef) : nullptr;
    NSWindow* movie = timeline ? NSWindow::fromWindowRef(timeline->source_movie_window()) : nullptr;
    if (!timeline || !movie || !NSWindow::isLive(timeline->ns_window()) || windowType_F(movie) != SOURCE_MOVIE_WINDOW)
        return pair;
    return {timeline, timeline->ns_window(), movie};
}

// The play-head line window is the one child that names the timeline window as its parent.
bool isPlayHeadLineOf(NSWindow* child, NSWindow* timeline)
{
    const auto* line = dynamic_cast<const NSWindow__no_display_event_YL*>(child);
    return line && line->c_parent_nsWindow == timeline;
}

bool snaps(double d) { return d < 0 ? -d < kSnapLeftOfEdge : d < kSnapRightOfEdge; }

}  // namespace

SInt32 KQ_get_relative_order_number_of_source_window_to_timeline_403(NSWindow* a, NSWindow* b)
{
    if (!a || !b)
        return 0;
    for (NSWindow* window : NSWindow::windows()) {
        if (window == b)
            return 1;
        if (window == a)
            return -1;
    }
    return 0;
}

NSWindow* KQ_get_source_child_window(NSWindow* timeline)
{
    if (!timeline)
        return nullptr;
    for (NSWindow* child : timeline->childWindows()) {
        if (windowType_F(child) == SOURCE_MOVIE_WINDOW)
            return child;
    }
    return nullptr;
}

NSWindow* TIMELINE_Get_Source_Movie_NSWPtr(NSWindow* timeline)
{
    return windowType_F(timeline) == SOURCE_MOVIE_WINDOW ? nullptr : pairOf(timeline).movieWindow;
}

void WINDOW_GROUPS__addChildWindows(NSWindow* window, const std::vector<NSWindow*>& children)
{
    for (NSWindow* child : children)
        window->addChildWindow_ordered(child, NSWindowAbove);
}

void WINDOW_GROUPS__reorderTimelineChildWindows(NSWindow* timeline)
{
    if (g_SKIP_WHEN_COMBINING_TIMELINES || !timeline)
        return;
    Time_Line__* owner = Class_TiLi(timeline->windowRef_());
    if (!owner)
        return;
    NSWindow* source = KQ_get_source_child_window(timeline);
    const SInt32 order = KQ_get_relative_order_number_of_source_window_to_timeline_403(timeline, source);
    const std::vector<NSWindow*> children = timeline->childWindows();
    for (NSWindow* child : children)
        timeline->removeChildWindow(child);
    for (NSWindow* child : children) {
        if (isPlayHeadLineOf(child, timeline))
            timeline->addChildWindow_ordered(child, NSWindowAbove);
    }
    if (source)
        timeline->addChildWindow_ordered(source, order < 0 ? NSWindowBelow : NSWindowAbove);
}

SInt32 WINDOW_GROUP__Group_Timeline_and_Source_ALL_WINDOWS__1109()
{
    const SInt32 group = PREFERENCE__Group_timeline_and_movie_windows() ? 1 : 0;
    for (NSWindow* window : NSWindow::windows())
        if (windowType_F(window) == TIMELINE_WINDOW)
            WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(window, group, 0);
    return 0;
}

SInt32 WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(NSWindow* window, SInt32 group, SInt32 force)
{
    if (g_SKIP_WHEN_COMBINING_TIMELINES)
        return 0;
    if (!window)
        return -1;
    const Pair pair = pairOf(window);
    if (!pair.timeline)
        return 0;
    if (group && PREFERENCE__Group_timeline_and_movie_windows()) {
        if (!force && !(pair.timelineWindow->isVisible() && pair.movieWindow->isVisible()))
            return 0;
        const SInt32 order =
            KQ_get_relative_order_number_of_source_window_to_timeline_403(pair.timelineWindow, pair.movieWindow);
        Disable_Screen_Updates(kScreenUpdateNest);
        if (order != 0)
            pair.timelineWindow->addChildWindow_ordered(pair.movieWindow, order > 0 ? NSWindowAbove : NSWindowBelow);
        WINDOW_GROUPS__reorderTimelineChildWindows(pair.timelineWindow);
        Enable_Screen_Updates(kScreenUpdateNest);
        return 0;
    }
    Disable_Screen_Updates(kScreenUpdateNest);
    const std::vector<NSWindow*> overlays = pair.movieWindow->childWindows();
    pair.timelineWindow->removeChildWindow(pair.movieWindow);
    for (NSWindow* overlay : overlays)
        pair.movieWindow->removeChildWindow(overlay);
    WINDOW_GROUPS__addChildWindows(pair.movieWindow, overlays);
    Enable_Screen_Updates(kScreenUpdateNest);
    return 0;
}

SInt32 WINDOW_GROUP__Group_Timeline_and_Source_Window(WindowRef window)
{
    if (NSWindow* nsWindow = NSWindow::fromWindowRef(window); nsWindow && pairOf(nsWindow).movieWindow)
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(nsWindow, 1, 0);
    return 0;
}

SInt32 WINDOW_GROUP__UnGroup_Timeline_and_Source_Window(WindowRef window)
{
    if (NSWindow* nsWindow = NSWindow::fromWindowRef(window))
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(nsWindow, 0, 0);
    return 0;
}

SInt32 WINDOW_GROUP__Handle_Timeline_and_Source_Movie_grouping_and_Ungrouping_for_SHIFT_Key(WindowRef window)
{
    if ((GetCurrentKeyModifiers() & shiftKey) || !PREFERENCE__Group_timeline_and_movie_windows()) {
        WINDOW_GROUP__UnGroup_Timeline_and_Source_Window(window);
        if (Time_Line__* timeline = Class_TiLi(window); timeline && timeline->ns_window())
            timeline->ns_window()->orderFront();
    } else {
        WINDOW_GROUP__Group_Timeline_and_Source_Window(window);
    }
    return 0;
}

SInt32 WINDOW_GROUP__SEPARATE_Get_Distances_to_centre_of_Rect_To_the_TOP_of_thetimeline_and_to_left_hand_side_of_the_timeline(
    NSRect timeline, NSRect movie, double& topDistance, double& sideDistance)
{
    const double x = movie.origin.x + movie.size.width / 2;
    const double y = movie.origin.y + movie.size.height / 2;
    topDistance = std::abs(top(timeline) + movie.size.height / 2 - y);
    sideDistance = std::hypot(timeline.origin.x - movie.size.width / 2 - x, top(timeline) - movie.size.height / 2 - y);
    return 0;
}

void Separate_Timeline_and_Movie_Frames(const NSRect& timeline, NSRect& movie)
{
    if (!NSIntersectsRect(timeline, movie))
        return;
    double topDistance = 0, sideDistance = 0;
    WINDOW_GROUP__SEPARATE_Get_Distances_to_centre_of_Rect_To_the_TOP_of_thetimeline_and_to_left_hand_side_of_the_timeline(
        timeline, movie, topDistance, sideDistance);
    if (sideDistance >= topDistance) {
        movie.origin.y = top(timeline);
        if (snaps(movie.origin.x - timeline.origin.x))
            movie.origin.x = timeline.origin.x;
    } else {
        movie.origin.x = timeline.origin.x - movie.size.width;
        if (snaps(top(timeline) - top(movie)))
            movie.origin.y = top(timeline) - movie.size.height;
    }
}

SInt32 WINDOW_GROUP__SEPARATE_timeline_and_movie_and_movie_below_toolbar__1105(NSWindow* window, NSRect frame, SInt32,
                                                                               SInt32)
{
    if (!PREFERENCE__Group_timeline_and_movie_windows() || windowType_F(window) != SOURCE_MOVIE_WINDOW)
        return 0;
    const Pair pair = pairOf(window);
    if (!pair.timeline)
        return 0;
    const bool given = frame.origin.x != 0 && frame.origin.y != 0 && frame.size.width != 0 && frame.size.height != 0;
    const NSRect timeline = given ? frame : pair.timelineWindow->frame();
    const NSRect before = pair.movieWindow->frame();
    NSRect movie = before;
    Separate_Timeline_and_Movie_Frames(timeline, movie);
    WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(pair.movieWindow, 0, 0);
    if (!NSEqualRects(movie, before))
        pair.movieWindow->setFrame_display(movie, false);
    WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(pair.movieWindow, 1, 0);
    return 0;
}

SInt32 Bring_Timeline_Source_Window_Pair_Forward(WindowRef window)
{
    NSWindow* chosen = NSWindow::fromWindowRef(window);
    const Pair pair = pairOf(chosen);
    if (!pair.timeline)
        return 0;
    Disable_Screen_Updates(kScreenUpdateNest);
    (chosen == pair.movieWindow ? pair.timelineWindow : pair.movieWindow)->orderFront();
    chosen->orderFront();
    Enable_Screen_Updates(kScreenUpdateNest);
    return 0;
}

SInt32 Move_Attached_or_Time_Line_behind_Each_other(Time_Line__& timeline)
{
    const Pair pair = pairOf(timeline.ns_window());
    if (!pair.timeline || !NSWindow::isLive(pair.movieWindow))
        return 0;
    const std::vector<NSWindow*> order = NSWindow::orderedWindows();
    const auto place = [&order](NSWindow* window) { return std::find(order.begin(), order.end(), window); };
    NSWindow* front = place(pair.movieWindow) < place(pair.timelineWindow) ? pair.movieWindow : pair.timelineWindow;
    Bring_Timeline_Source_Window_Pair_Forward(front->windowRef_());
    platform::eventPump().processPendingEvents();
    return 0;
}

WindowRef TIMELINE__Window_of_Source_Movie_Window(WindowRef window)
{
    Source_Movie_Class__* source = nullptr;
    if (windowType_F(window) != SOURCE_MOVIE_WINDOW || !Get_Window_Object_Ptr(window, &source) || !source ||
        !IsValidWindowPtr(source->timeline_window))
        return nullptr;
    return Class_TiLi(source->timeline_window) ? source->timeline_window : nullptr;
}

void DoMenu_Windows_Selection(CFStringRef title)
{
    if (WindowRef window = title ? Window_With_Title(title) : nullptr)
        Bring_Chosen_Window_Forward(window);
}

void Bring_Chosen_Window_Forward(WindowRef window)
{
    Disable_Screen_Updates(kWindowsMenuNest);
    NSWindow* nswindow = NSWindow::fromWindowRef(window);
    WINDOW__ShowWindow(nswindow, window);
    WINDOW__SelectWindow(nswindow, window);
    if (const Rect content = Port_Rect_Global(window); content.right == content.left)
        SizeWindow(window, kChosenEmptyWidth, kChosenEmptyHeight, true);
    if (const SInt32 type = windowType_F(window); type == TIMELINE_WINDOW || type == SOURCE_MOVIE_WINDOW) {
        WINDOW_GROUP__Group_Timeline_and_Source_Window(window);
        nswindow->orderFront();
        WINDOW_GROUP__UnGroup_Timeline_and_Source_Window(window);
        Bring_Timeline_Source_Window_Pair_Forward(window);
    }
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(nswindow, window);
    Enable_Screen_Updates(kWindowsMenuNest);
}
