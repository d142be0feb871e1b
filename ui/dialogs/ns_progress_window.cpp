// The Cocoa progress window and its controller.
#include "ui/dialogs/ns_progress_window.h"

#include "core/console.h"
#include "platform/appkit/services/timer.h"

namespace {

constexpr double kSecondsBeforeShowing = 1.0;

}  // namespace

bool Controller__NS_Progress_Window__::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && (CFEqual(action, CFSTR("cancel:")) || CFEqual(action, CFSTR("action_Cancel_button:")))) {
        action_Cancel_button(sender);
        return true;
    }
    return ProgressWindowController_XB::tryToPerform_with(action, sender);
}

void Controller__NS_Progress_Window__::action_Cancel_button(NSObject*)
{
    progress_cancelled = 1;
}

NS_Progress_Window__::NS_Progress_Window__() : controller_(new Controller__NS_Progress_Window__)
{
    NSWindow* shown = controller_->window();
    if (!shown) {
        Show(CFSTR("Failed to open 'progress_window_YL'"), -1);
        return;
    }
    shown->setAlphaValue(0);
    shown->makeKeyAndOrderFront();
    shown->orderOut();
    NSInteger number = shown->windowNumber();
    NSTimer::scheduledTimerWithTimeInterval(kSecondsBeforeShowing, false, [number](NSTimer*) {
        if (NSWindow* later = NSWindow::windowWithWindowNumber(number))
            later->setAlphaValue(1);
    });
    Set_Progress_Indicator_value(0);
}

NS_Progress_Window__::~NS_Progress_Window__()
{
    if (NSWindow* shown = controller_->window())
        shown->close();
    controller_->release();
}

void NS_Progress_Window__::Set_Progress_Indicator_value(double value)
{
    controller_->setPercentDone(value);
}

NSWindow* NS_Progress_Window__::window() const
{
    return controller_->window();
}
