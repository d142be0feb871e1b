#include "ui/controls/default_button.h"

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/view.h"

namespace {

bool isReturnOrEnter(const NSEvent* event)
{
    constexpr UInt16 kReturnKeyCode = 36, kEnterKeyCode = 76;
    return event && (event->keyCode() == kReturnKeyCode || event->keyCode() == kEnterKeyCode);
}

NSButton* defaultButtonIn(NSView* view)
{
    if (!view || view->isHidden())
        return nullptr;
    auto* button = dynamic_cast<NSButton*>(view);
    if (button && button->isEnabled() && CFEqual(button->keyEquivalent(), CFSTR("\r")))
        return button;
    for (NSView* subview : view->subviews())
        if (NSButton* found = defaultButtonIn(subview))
            return found;
    return nullptr;
}

}  // namespace

bool WINDOW__Press_Default_Button_For_Key(NSWindow* window, const NSEvent* event)
{
    NSButton* button = isReturnOrEnter(event) ? defaultButtonIn(NSWindow_contentView(window)) : nullptr;
    if (button)
        button->performClick();
    return button != nullptr;
}
