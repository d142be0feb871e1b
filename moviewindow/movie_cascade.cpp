#include "movie_cascade.h"

#include "core/window_types.h"
#include "movie/movie_display_state.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/best_screen.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/screen_rects.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <vector>

namespace {

constexpr SInt32 kDropPerWindow = 70;
constexpr SInt32 kBottomMargin = 40;
constexpr SInt32 kAnimationSteps = 5;

struct Arranged {
    WindowRef window;
    Movie_Display_State* display;
};

// The numbered windows, front to back, with their global rectangles stored.
std::vector<Arranged> numberedWindows()
{
    std::vector<Arranged> found;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        const WindowRef ref = window->windowRef_();
        if (windowType_F(ref) != MOVIE_DISPLAY_WINDOW)
            continue;
        Movie_Display_State* display = Movie_Display_State_of_Window(ref);
        if (!display || display->arrange_Order <= 0)
            continue;
        std::ignore = GetWindowBounds(ref, kWindowContentRgn, &display->arrange_Rect);
        found.push_back({ref, display});
    }
    return found;
}

// The bottom of the windows that raise the running highest number, front to back.
SInt32 lowestBottom(const std::vector<Arranged>& windows)
{
    SInt32 highest = 0;
    SInt32 bottom = 0;
    for (const Arranged& a : windows) {
        if (a.display->arrange_Order <= highest)
            continue;
        highest = a.display->arrange_Order;
        bottom = std::max<SInt32>(bottom, a.display->arrange_Rect.bottom);
    }
    return bottom;
}

Rect availableRect()
{
    Rect available{};
    q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(q_SCREEN__Get_Available_Screen_NSRect(0), available);
    return available;
}

}  // namespace

SInt32 MOVIE_CASCADE__Drop(SInt32 windows, SInt32 lowestBottom, const Rect& available, SInt32 toolbarBottom)
{
    const SInt32 room = available.bottom - lowestBottom - available.top - toolbarBottom - kBottomMargin;
    return std::min(kDropPerWindow * windows, room);
}

SInt32 arrangeNumberedMovieDisplayWindows()
{
    const std::vector<Arranged> windows = numberedWindows();
    SInt32 count = 0;
    for (const Arranged& a : windows)
        count = std::max(count, a.display->arrange_Order);
    if (count <= 1)
        return 0;
    const SInt32 drop = MOVIE_CASCADE__Drop(count, lowestBottom(windows), availableRect(), Get_ToolBar_bottom_Global());
    if (drop <= 0)
        return 0;
    const SInt32 step = std::max(1, drop / kAnimationSteps);
    for (SInt32 o = 1; o <= drop + 3 * step; o += step) {
        const SInt32 reached = std::min(drop, o);
        for (const Arranged& a : windows) {
            const SInt32 order = a.display->arrange_Order;
            if (order <= 1)
                continue;
            const SInt32 down = (order - 1) * reached / (count - 1);
            MoveWindow(a.window, a.display->arrange_Rect.left, static_cast<SInt16>(a.display->arrange_Rect.top + down), false);
        }
    }
    return 0;
}
