#include "ui/windows/window_frames.h"

#include "platform/appkit/views/view.h"
#include "ui/windows/best_screen.h"
#include "ui/cocoa_translation.h"
#include "ui/relayout.h"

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

NSRect NSWindow_XB::constrainFrameRect_toScreen(NSRect frame, const platform::ScreenFrames* screen) const
{
    return ConstrainFrameRectToScreen_XB(frame, screen, false);
}

bool NSWindow_XB::f_getDelegateSetting_withDefault(DelegateSetting setting, bool fallback) const
{
    auto* settings = dynamic_cast<NSWindow_XB_DelegateSettings*>(delegate());
    if (!settings)
        return fallback;
    return setting == DelegateSetting::shouldAutoTranslate ? settings->f_shouldAutoTranslate()
                                                           : settings->f_shouldRelayoutAfterTranslation();
}

void NSWindow_XB::awakeFromNib()
{
    if (f_getDelegateSetting_withDefault(DelegateSetting::shouldAutoTranslate, true))
        f_translate();
}

void NSWindow_XB::f_translate()
{
    ::f_translate(this);
    if (f_getDelegateSetting_withDefault(DelegateSetting::shouldRelayoutAfterTranslation, true))
        if (NSView* content = NSWindow_contentView(this))
            f_relayout(content);
}

void NSWindow_XB::orderFront()
{
    orderWindow_relativeTo(NSWindowAbove, 0);
}

void NSWindow_XB::orderWindow_relativeTo(NSWindowOrderingMode place, NSInteger otherWindowNumber)
{
    if (place != NSWindowOut && !isVisible()) {
        const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
        const SInt32 best = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(this);
        const platform::ScreenFrames* screen =
            best >= 0 && best < static_cast<SInt32>(screens.size()) ? &screens[static_cast<std::size_t>(best)] : nullptr;
        const NSRect constrained = constrainFrameRect_toScreen(frame(), screen);
        if (!(constrained == frame()))
            setFrame_display(constrained, true);
    }
    KQWindow::orderWindow_relativeTo(place, otherWindowNumber);
}
