#include "timeline/window/timeline_text_window.h"

#include "core/window_types.h"
#include "platform/appkit/notification_center.h"
#include "platform/appkit/view.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "ui/window_registry.h"

#include <algorithm>

Timeline_Text_Window Make_Timeline_Text_Window(const Rect& bounds, SInt32 fullType, void* object,
                                               NSWindowDelegate* delegate, CFStringRef title, CGFloat ribbonHeight,
                                               const std::function<NSView*(NSRect frame)>& makeRibbon)
{
    Timeline_Text_Window made;
    CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowResizableAttribute, &bounds, &made.window);
    NSWindow* host = NSWindow::fromWindowRef(made.window);
    if (!host)
        return {};
    host->setDelegate(delegate);
    WINDOW_LIST_PRV__Add_Window(made.window, BASE_TEXT_WINDOW, object, fullType);
    SetWindowTitleWithCFString(made.window, title);

    const CGFloat width = bounds.right - bounds.left;
    const CGFloat height = bounds.bottom - bounds.top;
    const auto content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, width, height)));
    content->setAutoresizesSubviews(true);
    made.ribbon = CFRef<NSView*>::adopt(makeRibbon(NSMakeRect(0, height - ribbonHeight, width, ribbonHeight)));
    made.ribbon->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
    content->addSubview(made.ribbon.get());
    made.text = CFRef<NSTextView*>::adopt(new NSTextView(NSMakeRect(0, 0, width, std::max<CGFloat>(height - ribbonHeight, 0))));
    made.text->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    content->addSubview(made.text.get());
    NSWindow_setContentView(host, content.get());
    return made;
}

UInt64 Close_Window_With_Timeline(const WindowRef* window, SInt32 timelineNumber)
{
    return NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("KQTimelineWillCloseNotification"), nullptr, [window, timelineNumber](const NSNotification& notification) {
            const auto* closing = notification.userInfo()
                                      ? static_cast<CFNumberRef>(CFDictionaryGetValue(notification.userInfo(), CFSTR("KQTimeline")))
                                      : nullptr;
            SInt64 closingNumber = 0;
            if (closing && CFNumberGetValue(closing, kCFNumberSInt64Type, &closingNumber) && closingNumber == timelineNumber &&
                *window)
                NSWindow::fromWindowRef(*window)->close();
        });
}
