// The first responder kept among the window's attached values; the keyboard focus follows it, and
// leaves the former responder's widget when the window keeps none.
#include "platform/appkit/first_responder.h"

#include <QWidget>

namespace {

const char kFirstResponderKey = 0;

void focusWidgetOf(NSView* view)
{
    QWidget* widget = view ? view->widget_() : nullptr;
    if (widget && !widget->hasFocus() && widget->isVisible())
        widget->setFocus(Qt::OtherFocusReason);
}

}  // namespace

NSWindow* NSView_window(const NSView* view)
{
    return view ? view->window() : nullptr;
}

NSView* NSWindow_firstResponder(const NSWindow* window)
{
    return window ? static_cast<NSView*>(const_cast<void*>(window->associatedObject(&kFirstResponderKey))) : nullptr;
}

bool NSWindow_makeFirstResponder(NSWindow* window, NSView* view)
{
    if (!window || (view && NSView_window(view) != window))
        return false;
    NSView* former = NSWindow_firstResponder(window);
    if (former == view) {
        focusWidgetOf(view);
        return true;
    }
    if (former && !former->resignFirstResponder())
        return false;
    const CFRef<NSView*> keep = CFRef<NSView*>::retain(former);
    window->setAssociatedObject(&kFirstResponderKey, nullptr);
    // With no first responder the window itself takes the keys.
    if (QWidget* widget = !view && former ? former->widget_() : nullptr; widget && widget->hasFocus())
        widget->clearFocus();
    if (view && (!view->acceptsFirstResponder() || !view->becomeFirstResponder()))
        return false;
    window->setAssociatedObject(&kFirstResponderKey, view);
    focusWidgetOf(view);
    return true;
}
