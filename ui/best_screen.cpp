#include "ui/best_screen.h"

#include "platform/appkit/screen_service.h"
#include "platform/display/display_modes.h"
#include "ui/translation.h"
#include "platform/appkit/window.h"
#include "ui/preference_store.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

CGFloat overlap(NSRect a, NSRect b)
{
    const CGFloat width = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width) - std::max(a.origin.x, b.origin.x);
    const CGFloat height =
        std::min(a.origin.y + a.size.height, b.origin.y + b.size.height) - std::max(a.origin.y, b.origin.y);
    return width > 0 && height > 0 ? width * height : 0;
}

bool holds(NSRect area, NSPoint point)
{
    return point.x >= area.origin.x && point.x < area.origin.x + area.size.width && point.y >= area.origin.y &&
           point.y < area.origin.y + area.size.height;
}

SInt32 bestScreenFor(NSRect frame)
{
    const auto screens = platform::screens().screens();
    const NSPoint centre{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    SInt32 best = screens.empty() ? -1 : 0;
    CGFloat most = 0;
    for (std::size_t n = 0; n < screens.size(); ++n) {
        if (holds(screens[n].visibleFrame, centre))
            return static_cast<SInt32>(n);
        if (const CGFloat shared = overlap(screens[n].visibleFrame, frame); shared > most) {
            most = shared;
            best = static_cast<SInt32>(n);
        }
    }
    return best;
}

}  // namespace

SInt32 SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(NSWindow* window)
{
    return window ? bestScreenFor(window->frame()) : -1;
}

SInt32 q_full_screen()
{
    const auto count = static_cast<long>(platform::screens().screens().size());
    if (count == 0)
        return -1;
    const long index = Quillmatch_Preferences::integer_forPane_withKey(CFSTR("General"), CFSTR("full_screen_output_index"));
    if (index < 1)
        return std::max<SInt32>(SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(NSWindow::keyWindow()), 0);
    return static_cast<SInt32>(std::min(index, count) - 1);
}

NSRect q_SCREEN__Get_Available_Screen_NSRect(SInt32 n)
{
    const auto screens = platform::screens().screens();
    return n >= 0 && static_cast<std::size_t>(n) < screens.size() ? screens[static_cast<std::size_t>(n)].visibleFrame
                                                                  : NSRect{};
}

SInt32 WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow* window, WindowRef windowRef, NSRect* frame)
{
    if (!window)
        window = NSWindow::fromWindowRef(windowRef);
    const SInt32 screen = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window);
    if (screen < 0)
        return 0;
    const NSRect before = window->frame();
    const NSPoint origin = platform::originInside(before, q_SCREEN__Get_Available_Screen_NSRect(screen));
    const bool moves = origin.x != before.origin.x || origin.y != before.origin.y;
    if (moves)
        window->setFrameOrigin(origin);
    if (frame)
        *frame = window->frame();
    return moves ? 1 : 0;
}

SInt32 WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow* window, WindowRef windowRef)
{
    return WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(window, windowRef, nullptr);
}

bool KQIsWindowTooBigForScreenItIsOn(NSWindow* window)
{
    const SInt32 screen = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window);
    if (screen < 0)
        return false;
    const NSRect area = q_SCREEN__Get_Available_Screen_NSRect(screen);
    return window->frame().size.width > area.size.width || window->frame().size.height > area.size.height;
}

SInt32 Disable_All_Displays_expcept_First_Display()
{
    platform::DisplayService& displays = platform::displays();
    std::vector<std::string> names;
    std::string error;
    SInt32 disabled = 0;
    while (displays.activeDisplays(names, error) && names.size() > 1 && displays.disableDisplay(1, error))
        ++disabled;
    if (disabled == 0)
        return 0;
    auto* dummy = new NSWindow(NSMakeRect(0, 0, 10, 10), NSWindowStyleMaskBorderless);
    dummy->setReleasedWhenClosed(true);
    dummy->orderFront();
    MSG_trans(PSTR("Disabled monitors can be restored with a restart."));
    dummy->close();
    return 0;
}
