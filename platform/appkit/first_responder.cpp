// The first responder kept among the window's attached values.
#include "platform/appkit/first_responder.h"

namespace {

const char kFirstResponderKey = 0;

const NSView* rootOf(const NSView* view)
{
    while (view->superview())
        view = view->superview();
    return view;
}

}  // namespace

NSWindow* NSView_window(const NSView* view)
{
    if (!view)
        return nullptr;
    const NSView* root = rootOf(view);
    for (NSWindow* window : NSWindow::windows())
        if (NSWindow_contentView(window) == root)
            return window;
    return nullptr;
}

NSView* NSWindow_firstResponder(const NSWindow* window)
{
    return window ? static_cast<NSView*>(const_cast<void*>(window->associatedObject(&kFirstResponderKey))) : nullptr;
}

bool NSWindow_makeFirstResponder(NSWindow* window, NSView* view)
{
    if (!window || (view && NSView_window(view) != window))
        return false;
    window->setAssociatedObject(&kFirstResponderKey, view);
    return true;
}
