#include "ui/dialogs/progress_window_controller.h"

#include "ui/translation.h"

#include <algorithm>

namespace {

// The window as its interface description lays it out: the text above the bar, the bar ending 5
// points left of the Cancel button.
constexpr NSRect kContentRect{{0, 0}, {420, 90}};
constexpr NSRect kTextFrame{{20, 54}, {380, 17}};
constexpr NSRect kBarFrame{{20, 20}, {290, 20}};
constexpr NSRect kCancelFrame{{315, 14}, {85, 32}};
constexpr CGFloat kBarToButtonGap = 5;

template <typename View>
View* addView(NSView* content, View* view)
{
    content->addSubview(view);
    view->release();   // the content view holds it
    return view;
}

}  // namespace

void ProgressWindowController_XB::loadWindow()
{
    auto* window = new KQWindow(kContentRect, NSWindowStyleMaskTitled);
    window->setTitle(CFSTR("Progress"));
    auto* content = new NSView(NSMakeRect(0, 0, kContentRect.size.width, kContentRect.size.height));
    NSWindow_setContentView(window, content);
    content->release();

    m_customTextField = addView(content, new NSTextField(kTextFrame));
    m_customTextField->setBezeled(false);
    m_customTextField->setDrawsBackground(false);
    m_progressIndicator = addView(content, new NSProgressIndicator(kBarFrame));
    m_progressIndicator->setIndeterminate(false);
    m_progressIndicator->setMinValue(0);
    m_progressIndicator->setMaxValue(1);
    m_cancelButton = addView(content, new NSButton(kCancelFrame));
    m_cancelButton->setTitle(CFSTR("Cancel"));

    setWindow(window);
    window->release();   // the controller holds it
}

void ProgressWindowController_XB::windowDidLoad()
{
    KQWindowController::windowDidLoad();
    m_customTextField->setStringValue(CFSTR(""));
    m_progressIndicator->setUsesThreadedAnimation(true);
    m_progressIndicator->startAnimation(this);
    m_cancelButton->setTarget(this);
    m_cancelButton->setAction(CFSTR("cancel:"));
}

void ProgressWindowController_XB::translate()
{
    if (NSWindow* shown = window())
        shown->setTitle(f_localize(shown->title()));
}

void ProgressWindowController_XB::setCustomText(CFStringRef text)
{
    if (window())
        m_customTextField->setStringValue(text ? text : CFSTR(""));
}

void ProgressWindowController_XB::setPercentDone(double fraction)
{
    if (window())
        m_progressIndicator->setDoubleValue(std::clamp(fraction, 0.0, 1.0));
}

void ProgressWindowController_XB::setIndeterminate(bool indeterminate)
{
    if (window())
        m_progressIndicator->setIndeterminate(indeterminate);
}

void ProgressWindowController_XB::setCancellable(bool cancellable)
{
    if (!window())
        return;
    m_cancelButton->setHidden(!cancellable);
    const NSRect button = m_cancelButton->frame();
    NSRect bar = m_progressIndicator->frame();
    const CGFloat width = button.origin.x + (cancellable ? -kBarToButtonGap : button.size.width) - bar.origin.x;
    if (width != bar.size.width) {
        bar.size.width = width;
        m_progressIndicator->setFrame(bar);
    }
}

void ProgressWindowController_XB::setCancelAction(CFStringRef action)
{
    cancelAction = CFRef<CFStringRef>::adopt(action ? CFStringCreateCopy(kCFAllocatorDefault, action) : nullptr);
}

void ProgressWindowController_XB::cancel(NSObject* sender)
{
    if (cancelTarget && cancelAction)
        cancelTarget->tryToPerform_with(cancelAction.get(), sender);
}

bool ProgressWindowController_XB::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (!action || !CFEqual(action, CFSTR("cancel:")))
        return KQWindowController::tryToPerform_with(action, sender);
    cancel(sender);
    return true;
}
