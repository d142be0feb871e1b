// Reading what a timeline window shows: the pixels of an area of its port, compared with what a
// whole redraw of the window shows after the main queue has turned.
#pragma once

#include "model/timeline/time_line.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/toolbox/quickdraw.h"
#include "support/environment.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"

#include <vector>

namespace windowpixels {

inline const RGBColor kMagenta{65535, 0, 65535};

// Runs the main queue until all that was posted to it so far has run.
inline void settle()
{
    bool done = false;
    dispatch_async_main([&] { done = true; });
    testsupport::runUntil([&] { return done; });
}

inline void paint(WindowRef window, const Rect& area, const RGBColor& colour)
{
    SetPortWindowPort(window);
    RGBForeColor(&colour);
    PaintRect(&area);
}

// The area's pixels, row by row.
inline std::vector<RGBColor> pixels(WindowRef window, const Rect& area)
{
    SetPortWindowPort(window);
    std::vector<RGBColor> found;
    for (SInt16 v = area.top; v < area.bottom; ++v) {
        for (SInt16 h = area.left; h < area.right; ++h) {
            RGBColor colour{};
            GetCPixel(h, v, &colour);
            found.push_back(colour);
        }
    }
    return found;
}

// Whether the colours are the same to the 8 bits per channel that the port keeps.
inline bool samePixel(const RGBColor& a, const RGBColor& b)
{
    return a.red / 257 == b.red / 257 && a.green / 257 == b.green / 257 && a.blue / 257 == b.blue / 257;
}

inline int count(const std::vector<RGBColor>& found, const RGBColor& colour)
{
    int n = 0;
    for (const RGBColor& c : found)
        n += samePixel(c, colour) ? 1 : 0;
    return n;
}

inline Rect rowsArea(const Time_Line__& timeline)
{
    Rect r{};
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, r);
    return r;
}

// The area shows what a whole redraw of the window shows: compared pixel by pixel after the main
// queue has turned, then redrawn whole.
inline bool showsAsWhole(Time_Line__& timeline, const Rect& area)
{
    settle();
    const std::vector<RGBColor> followed = pixels(timeline.window_ref(), area);
    Update_window(timeline);
    const std::vector<RGBColor> whole = pixels(timeline.window_ref(), area);
    if (followed.size() != whole.size())
        return false;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (!samePixel(followed[i], whole[i]))
            return false;
    }
    return true;
}

}  // namespace windowpixels
