#include "ui/window_frames.h"

#include <vector>

NSRect ConstrainFrameRectToScreen_XB(NSRect frame, const platform::ScreenFrames* screen, bool all)
{
    NSRect visible{};
    if (screen) {
        visible = screen->visibleFrame;
    } else {
        const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
        if (!screens.empty())
            visible = screens.front().visibleFrame;
    }
    const CGFloat top = visible.origin.y + visible.size.height;
    if (frame.origin.y + frame.size.height > top)
        frame.origin.y = top - frame.size.height;
    if (!all)
        return frame;
    if (frame.origin.y < visible.origin.y) {
        if (frame.size.height > visible.size.height)
            frame.size.height = visible.size.height;
        frame.origin.y = visible.origin.y;
    }
    if (frame.origin.x < visible.origin.x)
        frame.origin.x = visible.origin.x;
    if (frame.origin.x + frame.size.width > visible.origin.x + visible.size.width)
        frame.origin.x = visible.origin.x + visible.size.width - frame.size.width;
    return frame;
}
