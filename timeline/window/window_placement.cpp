#include "timeline/window/timeline_window_state.h"
#include "timeline/window/play_head.h"
#include "timeline/window/window_placement.h"

#include "core/flags.h"
#include "core/event_pump.h"
#include "core/input_state.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviewindow/window_groups.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/display_screens.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

namespace {

constexpr UInt16 kEightKeyCode = 28;
constexpr SInt32 kMinimumRows = 10;

Rect rectOf(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right)
{
    return Rect{static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(bottom),
                static_cast<SInt16>(right)};
}

// The usable area of the best screen for the window.
Rect screenOf(NSWindow* window)
{
    const SInt32 screen = std::max<SInt32>(SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window), 0);
    return Get_Available_Window_Position_Rect_For_DisplayID(static_cast<UInt32>(screen));
}

SInt32 narrowestScreenWidth(SInt32 width)
{
    for (UInt32 n = 0; n < static_cast<UInt32>(Get_Number_of_Non_Mirrored_Screens()); ++n) {
        const Rect other = Get_Available_Window_Position_Rect_For_DisplayID(n);
        width = std::min<SInt32>(width, other.right - other.left);
    }
    return width;
}

Source_Movie_Class__* movieWindowOf(const Time_Line__& timeline)
{
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    return source && Exists(source->window_ref) ? source : nullptr;
}

SInt32 barsAboveContent(const NSWindow* window)
{
    return NSWindow::isLive(window) ? static_cast<SInt32>(window->barsAboveContentHeight()) : 0;
}

// Control and Shift held (without Command and Option), or the timeline's own setting; never while
// the "8" key is down.
bool besideTheMovie(const Timeline_Window_State& state)
{
    const UInt32 modifiers = GetCurrentKeyModifiers();
    const bool controlShift = (modifiers & (controlKey | shiftKey)) == (controlKey | shiftKey) &&
                              !(modifiers & (cmdKey | optionKey));
    return (controlShift || state.c_place_beside_movie) && !Key_Is_Down(kEightKeyCode);
}

void placeContent(WindowRef window, const Rect& r)
{
    MoveWindow_(window, r.left, r.top, false);
    SizeWindow_(window, static_cast<SInt16>(r.right - r.left), static_cast<SInt16>(r.bottom - r.top), true);
}

void receiveEvents(double seconds)
{
    core::handleNextEvent(seconds);
}

}  // namespace

SInt32 Get_Zoom_Rect_for_Time_Line_Window(const Time_Line__& timeline, Rect& r, double fraction)
{
    std::ignore = GetWindowBounds(timeline.window_ref(), kWindowContentRgn, &r);
    const Source_Movie_Class__* movie = movieWindowOf(timeline);
    const Rect S = screenOf(movie ? movie->ns_window : timeline.ns_window());
    if (S.right <= S.left)
        return 0;
    const Timeline_Window_State& bands = timeline.window_state();
    const SInt32 header = bands.ribbon_height + bands.header_height + bands.message_strip_height +
                          bands.c_tab_strip_height + bands.time_bar_height + bands.row_height;
    const SInt32 minimumHeight = header + 16;
    SInt32 width = r.right - r.left;
    r.left = static_cast<SInt16>(S.left + 2);
    if (movie) {
        Rect frame{};
        std::ignore = GetWindowBounds(movie->window_ref, kWindowStructureRgn, &frame);
        const SInt32 wanted = std::min<SInt32>(
            std::max(timeline.Number_Code_Rows(), kMinimumRows) * bands.row_height + header + 16, S.bottom - S.top);
        // 22 pixels below it, and below the bars the timeline window shows above its content
        r.top = static_cast<SInt16>(frame.bottom + 22 + barsAboveContent(timeline.ns_window()));
        r.bottom = static_cast<SInt16>(std::min<SInt32>(r.top + wanted, S.bottom - 10));
        width = std::max<SInt32>(width, frame.right - frame.left);
    } else {   // its own top and bottom, held on the screen
        r.top = std::max(r.top, S.top);
        r.bottom = static_cast<SInt16>(std::min<SInt32>(r.bottom, S.bottom - 10));
    }
    if (r.bottom - r.top < minimumHeight)
        r.top = static_cast<SInt16>(r.bottom - minimumHeight);
    if (fraction > 0)
        width = static_cast<SInt32>((S.right - S.left) * fraction);
    width = std::min<SInt32>(std::max<SInt32>(width, kZoomedTimelineWidth), narrowestScreenWidth(S.right - S.left) - 10);
    r.right = static_cast<SInt16>(std::min<SInt32>(r.left + width, S.right));
    if (movie && besideTheMovie(bands)) {
        Rect content{};
        std::ignore = GetWindowBounds(movie->window_ref, kWindowContentRgn, &content);
        r = rectOf(content.top, content.right + 2, std::max<SInt32>(content.bottom, content.top + 50),
                   std::max<SInt32>(S.right - 5, content.right + 52));
        if (g_CAPTURING_HD &&
            !Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("show_timeline_movie_during_capture")))
            r.left = 0;
    }
    if (bands.c_place_at_screen_bottom)
        ZOOM__Move_Rect_to_the_BOTTOM_of_the_best_available_screen(r);
    return 0;
}

SInt32 ZOOM__Move_Rect_to_the_BOTTOM_of_the_best_available_screen(Rect& r)
{
    SInt32 best = -1;
    SInt64 bestArea = 0;
    for (SInt32 n = 0; n < Get_Number_of_Non_Mirrored_Screens(); ++n) {
        const Rect S = Get_Available_Window_Position_Rect_For_DisplayID(static_cast<UInt32>(n));
        const SInt64 width = std::min(r.right, S.right) - std::max(r.left, S.left);
        const SInt64 height = std::min(r.bottom, S.bottom) - std::max(r.top, S.top);
        if (width > 0 && height > 0 && width * height > bestArea) {
            best = n;
            bestArea = width * height;
        }
    }
    if (best < 0)
        return -1;
    const Rect S = Get_Available_Window_Position_Rect_For_DisplayID(static_cast<UInt32>(best));
    const SInt32 height = r.bottom - r.top;
    r.bottom = S.bottom;
    r.top = static_cast<SInt16>(S.bottom - height);
    return 0;
}

SInt32 Get_Zoom_Rect_For_Attached_Movie_Window(const Time_Line__& timeline, Rect& r)
{
    const Source_Movie_Class__* movie = movieWindowOf(timeline);
    if (!movie)
        return 0;
    Rect frame{};
    std::ignore = GetWindowBounds(movie->window_ref, kWindowStructureRgn, &frame);
    std::ignore = GetWindowBounds(movie->window_ref, kWindowContentRgn, &r);
    const Rect S = screenOf(movie->ns_window);
    const SInt32 titleBar = r.top - frame.top;
    const SInt32 top = S.top + std::max<SInt32>(titleBar - 1, 0);
    const SInt32 left = S.left + 2;
    r = rectOf(top, left, top + (r.bottom - r.top), left + (r.right - r.left));
    if (timeline.window_state().c_place_at_screen_bottom)
        ZOOM__Move_Rect_to_the_BOTTOM_of_the_best_available_screen(r);
    return 1;
}

void Zoom_Attached_Movie_Window(Time_Line__& timeline)
{
    Rect r{};
    if (!Get_Zoom_Rect_For_Attached_Movie_Window(timeline, r))
        return;
    // Beside the movie, a movie wider than half its screen is made one size step smaller first.
    if (const Rect S = screenOf(timeline.Get_Source_Movie_Class()->ns_window);
        timeline.window_state().c_place_beside_movie && (r.right - r.left) * 2 > S.right - S.left) {
        MOVIE_RESIZE__Double_or_Halve_Movie_Size(timeline.Get_Source_Movie_Class()->window_ref, -1, 1);
        Get_Zoom_Rect_For_Attached_Movie_Window(timeline, r);
    }
    const WindowRef movieWindow = timeline.Get_Source_Movie_Class()->window_ref;
    WINDOW_GROUP__UnGroup_Timeline_and_Source_Window(movieWindow);
    MoveWindow(movieWindow, r.left, r.top, false);
    Place_Timeline_and_Movie_Clear_Of_Code_Buttons(timeline, true, false);
}

void Place_Timeline_and_Movie_Clear_Of_Code_Buttons(Time_Line__& timeline, bool movieToo, bool timelineToo)
{
    Source_Movie_Class__* movie = movieWindowOf(timeline);
    if (movie && movieToo)
        WINDOW__Place_Clear_Of_Code_Buttons(movie->ns_window, false);
    if (!timelineToo || !NSWindow::isLive(timeline.ns_window()))
        return;
    // The movie window stays where it is: a child window would move with its timeline.
    const bool grouped = movie && NSWindow::isLive(movie->ns_window) && movie->ns_window->parentWindow() == timeline.ns_window();
    if (grouped)
        WINDOW_GROUP__UnGroup_Timeline_and_Source_Window(movie->window_ref);
    WINDOW__Place_Clear_Of_Code_Buttons(timeline.ns_window(), false,
                                        movie ? std::vector{movie->window_ref} : std::vector<WindowRef>{});
    if (grouped)
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(timeline.ns_window(), 1, 1);
}

SInt32 Zoom_Window_out(Time_Line__& timeline)
{
    if (!Exists(timeline.window_ref()))
        return 0;
    Zoom_Attached_Movie_Window(timeline);
    Rect r{};
    Get_Zoom_Rect_for_Time_Line_Window(timeline, r, 0);
    placeContent(timeline.window_ref(), r);
    Place_Timeline_and_Movie_Clear_Of_Code_Buttons(timeline, false, true);
    const WindowRef window = timeline.window_ref();
    for (int i = 0; i < 3; ++i)
        receiveEvents(0.001);
    if (Exists(window) && !timeline.is_closing()) {
        Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(timeline.ns_window(), 1, 0);
    }
    return 0;
}

SInt32 Zoom_Window_NS(Time_Line__& timeline, NSRect)
{
    const WindowRef window = timeline.window_ref();
    Zoom_Window_out(timeline);
    if (Exists(window) && !timeline.is_closing()) {
        Limit_Vertical_Scroll_Offset_to_Rows(timeline);
        Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
        Update_window(timeline);
    }
    return 0;
}

SInt32 Force_Zoom_TiLi_and_Attached_Movie_Window(Time_Line__& timeline)
{
    const WindowRef window = timeline.window_ref();
    Zoom_Window_out(timeline);
    if (Exists(window) && !timeline.is_closing())
        PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline);
    return 0;
}

SInt32 Half_Screen_Movie_Scale_Steps(SInt32 height, SInt32 half)
{
    if (height <= 0 || half <= 0)
        return 0;
    SInt32 steps = 0;
    for (SInt64 h = height; h < half; h *= 2)
        ++steps;
    for (SInt64 h = SInt64(height) << std::max(steps, 0); h > half && h > 1; h /= 2)
        --steps;
    return steps;
}

SInt32 REPOSITION__Timeline_below_movie_and_RESCALE_Timeline_Source_movie_to_HALF_Size(WindowRef timelineWindow)
{
    Time_Line__* timeline = timelineWindow ? timelineOfWindow(timelineWindow) : nullptr;
    Source_Movie_Class__* source = timeline ? movieWindowOf(*timeline) : nullptr;
    if (!source || !source->qt_movie)
        return -1;
    timeline->window_state().c_vert_scroll_offset = 0;
    WINDOW_GROUP__UnGroup_Timeline_and_Source_Window(source->window_ref);
    const Rect S = screenOf(source->ns_window);
    Rect box{};
    GetMovieBox(source->qt_movie->quickTimeMovie(), &box);
    if (box.bottom - box.top <= 0 || box.right - box.left <= 0) {
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(timeline->ns_window(), 1, 0);
        return -1;
    }
    const SInt32 steps = Half_Screen_Movie_Scale_Steps(box.bottom - box.top, (S.bottom - S.top) / 2);
    for (SInt32 i = 0; i < std::abs(steps); ++i)
        MOVIE_RESIZE__Double_or_Halve_Movie_Size(source->window_ref, steps > 0 ? 1 : -1, 1);
    Zoom_Attached_Movie_Window(*timeline);
    receiveEvents(0.1);
    if (!Exists(timelineWindow) || timeline->is_closing())
        return 0;
    Rect r{};
    Get_Zoom_Rect_for_Time_Line_Window(*timeline, r, 0.75);
    placeContent(timelineWindow, r);
    Place_Timeline_and_Movie_Clear_Of_Code_Buttons(*timeline, false, true);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(*timeline);
    WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(timeline->ns_window(), 1, 0);
    return 0;
}

SInt32 Reduce_Increase_Front_source_Movie_Size(SInt32 step)
{
    WindowRef window = Front_Window_Of_Type(SOURCE_MOVIE_WINDOW);
    auto* source = window ? static_cast<Source_Movie_Class__*>(Object_Ptr(window, SOURCE_MOVIE_WINDOW)) : nullptr;
    if (!source)
        return -1;
    source->Change_Source_Movie_Size(step);
    if (Time_Line__* timeline = timelineOfWindow(window, TimelineReach::partners)) {
        WINDOW_GROUP__SEPARATE_timeline_and_movie_and_movie_below_toolbar__1105(source->ns_window, NSRect{}, 1, 0);
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(source->ns_window, 1, 0);
        Update_window(*timeline);
    }
    return 0;
}

namespace {

// Turns the front timeline's placement setting over and arranges its windows again.
void toggleFrontTimelinePlacement(UInt8 Timeline_Window_State::*setting)
{
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return;
    UInt8& flag = timeline->window_state().*setting;
    flag = !flag;
    Zoom_Window_out(*timeline);
}

}  // namespace

void DoMenu_Place_Timeline_beside_Movie()
{
    toggleFrontTimelinePlacement(&Timeline_Window_State::c_place_beside_movie);
}

void DoMenu_Place_Timeline_at_Screen_Bottom()
{
    toggleFrontTimelinePlacement(&Timeline_Window_State::c_place_at_screen_bottom);
}
