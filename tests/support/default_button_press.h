// Return sent to a window while a view that is not a button has the focus: how many times the
// window's default button (key equivalent Return) sent its action. The button's target is a
// counter for the duration, so the window stays as it was.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/event.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"

namespace testsupport {

class ActionCounter : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x41435453; }   // 'ACTS'
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        ++count;
        return action != nullptr;
    }
    int count = 0;
};

template <class T>
T* firstViewIn(NSView* view, bool (*fits)(NSView*))
{
    if (!view)
        return nullptr;
    if (fits(view))
        return static_cast<T*>(view);
    for (NSView* subview : view->subviews())
        if (T* found = firstViewIn<T>(subview, fits))
            return found;
    return nullptr;
}

inline NSButton* defaultButtonOf(NSWindow* window)
{
    return firstViewIn<NSButton>(NSWindow_contentView(window), [](NSView* view) {
        auto* button = dynamic_cast<NSButton*>(view);
        return button && CFEqual(button->keyEquivalent(), CFSTR("\r"));
    });
}

// The first view that takes the focus and is not a button; the content view when there is none.
inline NSView* nonButtonFocusOf(NSWindow* window)
{
    NSView* content = NSWindow_contentView(window);
    NSView* view = firstViewIn<NSView>(content, [](NSView* candidate) {
        return !dynamic_cast<NSButton*>(candidate) && candidate->acceptsFirstResponder();
    });
    return view ? view : content;
}

// -1 when the window has no default button.
inline int actionsSentByReturn(NSWindow* window, UInt16 keyCode)
{
    NSButton* button = defaultButtonOf(window);
    if (!button)
        return -1;
    NSResponder* target = button->target();
    ActionCounter counter;
    button->setTarget(&counter);
    window->makeKeyAndOrderFront();
    NSWindow_makeFirstResponder(window, nonButtonFocusOf(window));
    const NSEvent* key = NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("\r"), CFSTR("\r"), false, keyCode);
    window->sendEvent(key);
    button->setTarget(target);
    return counter.count;
}

}  // namespace testsupport
