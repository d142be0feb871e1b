// Counts the notifications of one name from one object while alive.
#pragma once

#include "platform/appkit/services/notification_center.h"

namespace sketchworktest {

struct NotificationCounter {
    NotificationCounter(CFStringRef name, const void* object)
        : token(NSNotificationCenter::defaultCenter()->addObserver(name, object, [this](const NSNotification&) { ++count; }))
    {
    }
    ~NotificationCounter() { NSNotificationCenter::defaultCenter()->removeObserver(token); }
    NotificationCounter(const NotificationCounter&) = delete;
    NotificationCounter& operator=(const NotificationCounter&) = delete;
    int count = 0;
    NSNotificationCenter::Token token;
};

}  // namespace sketchworktest
