// The notification centre: a list of observers in registration order, copied for each post so
// that observers may add and remove observers while they are called.
#include "platform/appkit/notification_center.h"

#include "platform/cf/developer_log.h"

#include <algorithm>
#include <atomic>

struct NSNotificationCenter::Observer {
    Token token;
    CFRef<CFStringRef> name;
    const void* object;
    Callback callback;
    std::atomic<bool> removed{false};

    bool matches(CFStringRef postedName, const void* postedObject) const
    {
        return (!name || CFEqual(name.get(), postedName)) && (!object || object == postedObject);
    }
};

NSNotificationCenter::NSNotificationCenter() = default;
NSNotificationCenter::~NSNotificationCenter() = default;

NSNotificationCenter* NSNotificationCenter::defaultCenter()
{
    // Never destroyed, so that observers removed during static destruction find it.
    static NSNotificationCenter* const center = new NSNotificationCenter;
    return center;
}

NSNotificationCenter::Token NSNotificationCenter::addObserver(CFStringRef name, const void* object, Callback callback)
{
    if (!callback)
        return 0;
    auto observer = std::make_shared<Observer>();
    observer->name = CFRef<CFStringRef>::retain(name);
    observer->object = object;
    observer->callback = std::move(callback);
    std::lock_guard lock(mutex_);
    observer->token = ++lastToken_;
    observers_.push_back(observer);
    return observer->token;
}

void NSNotificationCenter::removeObserver(Token token)
{
    std::lock_guard lock(mutex_);
    auto found = std::find_if(observers_.begin(), observers_.end(),
                              [token](const auto& observer) { return observer->token == token; });
    if (found == observers_.end())
        return;
    (*found)->removed = true;
    observers_.erase(found);
}

void NSNotificationCenter::postNotificationName(CFStringRef name, const void* object, CFDictionaryRef userInfo)
{
    if (!name) {
        platform::developerLog(platform::LogLevel::Warning, "appkit/notification_center", "notification posted without a name");
        return;
    }
    std::vector<std::shared_ptr<Observer>> called;
    {
        std::lock_guard lock(mutex_);
        for (const auto& observer : observers_) {
            if (observer->matches(name, object))
                called.push_back(observer);
        }
    }
    const NSNotification notification(name, object, userInfo);
    for (const auto& observer : called) {
        if (!observer->removed)
            observer->callback(notification);
    }
}
