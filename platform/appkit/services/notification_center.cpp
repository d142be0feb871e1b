// The notification centre: observers kept in lists by the object and the name they observe, each
// list in registration order, so that a post reads only the lists that can match and copies only
// the observers it calls.
#include "platform/appkit/services/notification_center.h"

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

std::size_t NSNotificationCenter::KeyHash::operator()(const Key& key) const
{
    return std::hash<const void*>()(key.object) ^ (key.anyName ? 0x9e3779b9u : key.nameHash * 31);
}

NSNotificationCenter::NSNotificationCenter() = default;
NSNotificationCenter::~NSNotificationCenter() = default;

NSNotificationCenter* NSNotificationCenter::defaultCenter()
{
    // Never destroyed, so that observers removed during static destruction find it.
    static NSNotificationCenter* const center = new NSNotificationCenter;
    return center;
}

NSNotificationCenter::Key NSNotificationCenter::keyOf(CFStringRef name, const void* object)
{
    return Key{object, name ? CFHash(name) : 0, !name};
}

NSNotificationCenter::Token NSNotificationCenter::addObserver(CFStringRef name, const void* object, Callback callback)
{
    if (!callback)
        return 0;
    auto observer = std::make_shared<Observer>();
    observer->name = CFRef<CFStringRef>::retain(name);
    observer->object = object;
    observer->callback = std::move(callback);
    const Key key = keyOf(name, object);
    std::lock_guard lock(mutex_);
    observer->token = ++lastToken_;
    lists_[key].push_back(observer);
    keys_.emplace(observer->token, key);
    return observer->token;
}

void NSNotificationCenter::removeObserver(Token token)
{
    std::lock_guard lock(mutex_);
    const auto key = keys_.find(token);
    if (key == keys_.end())
        return;
    const auto list = lists_.find(key->second);
    auto& observers = list->second;
    const auto found = std::lower_bound(observers.begin(), observers.end(), token,
                                        [](const auto& observer, Token t) { return observer->token < t; });
    (*found)->removed = true;
    observers.erase(found);
    if (observers.empty())
        lists_.erase(list);
    keys_.erase(key);
}

void NSNotificationCenter::postNotificationName(CFStringRef name, const void* object, CFDictionaryRef userInfo)
{
    if (!name) {
        platform::developerLog(platform::LogLevel::Warning, "appkit/notification_center", "notification posted without a name");
        return;
    }
    const CFHashCode hash = CFHash(name);
    const Key lists[] = {{object, hash, false}, {object, 0, true}, {nullptr, hash, false}, {nullptr, 0, true}};
    std::vector<std::shared_ptr<Observer>> called;
    {
        std::lock_guard lock(mutex_);
        // Without an object only the observers of any object can match.
        for (std::size_t k = object ? 0 : 2; k < std::size(lists); ++k) {
            const auto list = lists_.find(lists[k]);
            if (list == lists_.end())
                continue;
            for (const auto& observer : list->second) {
                if (observer->matches(name, object))
                    called.push_back(observer);
            }
        }
    }
    std::sort(called.begin(), called.end(), [](const auto& a, const auto& b) { return a->token < b->token; });
    const NSNotification notification(name, object, userInfo);
    for (const auto& observer : called) {
        if (!observer->removed)
            observer->callback(notification);
    }
}
