// A worker thread's wait for a notification of the default notification centre: the capturer keeps
// the first notification of its name and sender (null: any) that its predicate accepts (null: any),
// and wait() blocks until there is one. The notification is taken on the thread that posts it;
// wait() must not run on that thread. Any thread.
#pragma once

#include "platform/appkit/notification_center.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

// A notification kept past its delivery: its name and user info retained.
struct XBCapturedNotification {
    CFRef<CFStringRef> name;
    const void* object = nullptr;
    CFRef<CFDictionaryRef> userInfo;
};

class XBNotificationCapturer {
public:
    using Predicate = std::function<bool(const NSNotification& notification)>;

    XBNotificationCapturer(CFStringRef name, const void* sender, Predicate predicate);
    ~XBNotificationCapturer();
    XBNotificationCapturer(const XBNotificationCapturer&) = delete;
    XBNotificationCapturer& operator=(const XBNotificationCapturer&) = delete;

    // The captured notification, waiting for it first; every later call answers the same one.
    XBCapturedNotification wait();
    // Whether one has been captured, without waiting.
    bool hasCaptured();

private:
    void notificationReceived(const NSNotification& notification);

    std::mutex m_lock;
    std::condition_variable m_condition;
    std::optional<XBCapturedNotification> m_capturedNotification;
    Predicate m_predicate;
    NSNotificationCenter::Token m_observer = 0;
};
