// A worker thread's wait for a notification of the default notification centre: the capturer keeps
// the first notification of its name and sender (null: any) that its predicate accepts (null: any),
// and wait() blocks until there is one. The notification is taken on the thread that posts it;
// wait() must not run on that thread. Any thread; the capturer may be destroyed on any thread, also
// while a notification is being delivered to it.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// A notification kept past its delivery: its name and user info retained, its object only as an
// address.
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
    // Held by the observer as well, so that a delivery under way when the capturer goes keeps it.
    struct State {
        std::mutex lock;
        std::condition_variable condition;
        std::optional<XBCapturedNotification> captured;
        Predicate predicate;

        void received(const NSNotification& notification);
    };

    std::shared_ptr<State> m_state;
    NSNotificationCenter::Token m_observer = 0;
};
