#include "stack_arrangement_panel.h"

#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/panel.h"
#include "platform/appkit/views/view.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <iterator>

namespace {

constexpr double kWidth = 520;
constexpr double kLineHeight = 22;
constexpr double kMargin = 15;

// The keys are named as the menus name them.
constexpr const char* kLines[] = {
    "Drag an angle onto another cell: Shift-Alt-click on the picture.",
    "Choose the grid: Meta-click on the picture.",
    "Zoom into one angle and back out: Ctrl-Alt double click.",
    "Shift one angle in time: Ctrl-Meta and the mouse wheel over it.",
};

CFRef<CFStringRef> translated(const char* english)
{
    return CFRef<CFStringRef>::retain(KQTranslate(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english)).get(), CFSTR("panel text")));
}

}  // namespace

NSPanel_stack_arrangement_Y::NSPanel_stack_arrangement_Y()
{
    const double height = 2 * kMargin + kLineHeight * static_cast<double>(std::size(kLines));
    auto* panel = new NSPanel(NSMakeRect(200, 200, kWidth, height),
                              NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskUtilityWindow);
    panel->setReleasedWhenClosed(true);
    panel->setTitle(translated("Arrange stacked movies").get());
    const auto content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, kWidth, height)));
    NSWindow_setContentView(panel, content.get());
    double top = height - kMargin;
    for (const char* line : kLines) {
        top -= kLineHeight;
        NSTextField* label = NSTextField::labelWithString(translated(line).get());
        label->setFrameOrigin(NSMakePoint(kMargin, top));
        content.get()->addSubview(label);
    }
    panel->setDelegate(this);
    c_stack_nsWindow_nib = panel;
    WINDOW_LIST_PRV__Add_Window(panel, STACK_ARRANGEMENT_WINDOW, this, STACK_ARRANGEMENT_WINDOW);
}

void NSPanel_stack_arrangement_Y::windowWillClose(NSWindow* window)
{
    WINDOW_LIST_PRV__Remove_Window(window);
    window->setDelegate(nullptr);
    c_stack_nsWindow_nib = nullptr;
    delete this;
}

SInt32 STACK_Arrangement_Create_Window()
{
    NSWindow* panel = Front_NSWindow_Of_Type(STACK_ARRANGEMENT_WINDOW);
    if (!panel)
        panel = (new NSPanel_stack_arrangement_Y())->c_stack_nsWindow_nib;
    WINDOW__SelectWindow(panel, panel->windowRef_());
    return 0;
}
