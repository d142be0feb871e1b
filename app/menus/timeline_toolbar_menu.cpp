// The toolbar menu of timeline windows: a secondary or Control click over the toolbar shows
// display mode, size, hide or show and customise, and applies the choice.
#include "app/event_sending.h"

#include "core/input_state.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/controls/popup_menu_wrapper.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr UInt32 kSecondaryButtonAlone = 2;
constexpr double kMenuDelaySeconds = 0.01;

bool popUpMenuForCustomToolbarExists = false;

bool secondaryOrControlClick()
{
    return GetCurrentButtonState() == kSecondaryButtonAlone || Control_Key();
}

// Whether the mouse-down lies above the window's content view, in its toolbar.
bool clickAboveContent(const NSEvent* event, NSWindow* window)
{
    if (event->type() != NSEventTypeLeftMouseDown && event->type() != NSEventTypeRightMouseDown)
        return false;
    const NSView* content = NSWindow_contentView(window);
    if (!content)
        return false;
    return static_cast<SInt32>(event->locationInWindow().y - content->frame().size.height) > 0;
}

// The mouse in screen coordinates with the origin at the bottom left of the first screen.
NSPoint mouseFromBottomLeft()
{
    Point global{};
    GetGlobalMouse(&global);
    return NSPoint{static_cast<CGFloat>(global.h), platform::mainScreenHeight() - global.v};
}

struct ToolbarChoice {
    CFStringRef title;
    void (*apply)(NSToolbar*);
};

const ToolbarChoice kToolbarChoices[] = {
    {CFSTR("Customize Toolbar"), [](NSToolbar* t) { t->runCustomizationPalette(); }},
    {CFSTR("Hide Toolbar"), [](NSToolbar* t) { t->setVisible(false); }},
    {CFSTR("Show Toolbar"), [](NSToolbar* t) { t->setVisible(true); }},
    {CFSTR("Use Small Size"), [](NSToolbar* t) { t->setSizeMode(NSToolbarSizeModeSmall); }},
    {CFSTR("Use Regular Size"), [](NSToolbar* t) { t->setSizeMode(NSToolbarSizeModeRegular); }},
    {CFSTR("Icon and Text"), [](NSToolbar* t) { t->setDisplayMode(NSToolbarDisplayModeIconAndLabel); }},
    {CFSTR("Icon Only"), [](NSToolbar* t) { t->setDisplayMode(NSToolbarDisplayModeIconOnly); }},
    {CFSTR("Text Only"), [](NSToolbar* t) { t->setDisplayMode(NSToolbarDisplayModeLabelOnly); }},
};

void addTranslated(Popup_Menu_YL& menu, CFStringRef english)
{
    menu.addItemWithTitle_(TRANSLATE_NSString(english));
}

void fillToolbarMenu(Popup_Menu_YL& menu, const NSToolbar* toolbar)
{
    if (toolbar->isVisible()) {
        addTranslated(menu, CFSTR("Icon and Text"));
        addTranslated(menu, CFSTR("Icon Only"));
        addTranslated(menu, CFSTR("Text Only"));
        menu.add_separator();
        addTranslated(menu, toolbar->sizeMode() == NSToolbarSizeModeSmall ? CFSTR("Use Regular Size")
                                                                         : CFSTR("Use Small Size"));
        addTranslated(menu, CFSTR("Hide Toolbar"));
    } else {
        addTranslated(menu, CFSTR("Show Toolbar"));
    }
    menu.add_separator();
    addTranslated(menu, CFSTR("Customize Toolbar"));
}

}  // namespace

bool NSApplication__::handleMenuClicksInTimeLineToolbar(NSEvent* event)
{
    if (popUpMenuForCustomToolbarExists && secondaryOrControlClick())
        return true;
    // The button state first: every event passes here, and most hold no button.
    if (GetCurrentButtonState() == 0 || !secondaryOrControlClick())
        return false;
    NSWindow* window = KQWindowGetWindowPointerIsOver();
    if (!window || windowType_FB(window) != TIMELINE_WINDOW)
        return false;
    if (!window->toolbar() || !event)
        return true;
    const CFRef<NSEvent*> held = CFRef<NSEvent*>::adopt(event->copy());
    const NSInteger number = window->windowNumber();
    NSTimer::scheduledTimerWithTimeInterval(kMenuDelaySeconds, false, [held, number](NSTimer*) {
        NSWindow* timeline = NSWindow::windowWithWindowNumber(number);
        if (timeline && clickAboveContent(held.get(), timeline))
            handleMenuClicksInTimeLineToolbar_stage2(held.get(), timeline);
    });
    return true;
}

void NSApplication__::handleMenuClicksInTimeLineToolbar_stage2(NSEvent*, NSWindow* timeline)
{
    NSToolbar* toolbar = timeline ? timeline->toolbar() : nullptr;
    if (!toolbar)
        return;
    const CFRef<NSToolbar*> keepToolbar = CFRef<NSToolbar*>::retain(toolbar);
    const auto menu = CFRef<Popup_Menu_YL*>::adopt(new Popup_Menu_YL);
    menu->set_Up_Menu(mouseFromBottomLeft());
    popUpMenuForCustomToolbarExists = true;
    fillToolbarMenu(*menu, toolbar);
    menu->performClickWithFrame_(0);
    if (CFStringRef chosen = menu->get_menu_selected_nsStr()) {
        for (const ToolbarChoice& choice : kToolbarChoices) {
            if (CFEqual(chosen, TRANSLATE_NSString(choice.title)))
                choice.apply(toolbar);
        }
    }
    popUpMenuForCustomToolbarExists = false;
}
