#include "timeline/window/timeline_text_window.h"

#include "platform/appkit/services/notification_center.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/appkit/views/window.h"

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
