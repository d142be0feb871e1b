// Notifications within the process. Posting is synchronous: the observers that match are called
// on the posting thread, in the order they were added, before postNotificationName returns.
// Observers added during a post wait for the next post; observers removed during a post are not
// called by it afterwards. Removing an observer while another thread is calling it does not wait
// for that call to end.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class NSNotification {
public:
    NSNotification(CFStringRef name, const void* object, CFDictionaryRef userInfo)
        : name_(name), object_(object), userInfo_(userInfo)
    {
    }
    CFStringRef name() const { return name_; }
    const void* object() const { return object_; }
    CFDictionaryRef userInfo() const { return userInfo_; }   // may be null

private:
    CFStringRef name_;
    const void* object_;
    CFDictionaryRef userInfo_;
};

class NSNotificationCenter {
public:
    using Callback = std::function<void(const NSNotification& notification)>;
    using Token = UInt64;   // never 0

    NSNotificationCenter();
    ~NSNotificationCenter();
    NSNotificationCenter(const NSNotificationCenter&) = delete;
    NSNotificationCenter& operator=(const NSNotificationCenter&) = delete;

    // The process-wide centre.
    static NSNotificationCenter* defaultCenter();

    // Calls the callback for every notification whose name is equal to name (null: every name)
    // and whose object is object (null: any object). The name is retained; the object is only
    // compared. Returns the token that removes the observer; 0 for an empty callback.
    Token addObserver(CFStringRef name, const void* object, Callback callback);
    // Unknown or already removed tokens are ignored.
    void removeObserver(Token token);
    // A null name is refused with a developer log line. Name, object and userInfo belong to the
    // caller and only need to live during the call.
    void postNotificationName(CFStringRef name, const void* object, CFDictionaryRef userInfo = nullptr);

private:
    struct Observer;
    // Names the list of the observers of one object (null: any object) and one name (anyName:
    // every name; else the name's hash).
    struct Key {
        const void* object;
        CFHashCode nameHash;
        bool anyName;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    static Key keyOf(CFStringRef name, const void* object);

    std::mutex mutex_;
    std::unordered_map<Key, std::vector<std::shared_ptr<Observer>>, KeyHash> lists_;   // each in token order
    std::unordered_map<Token, Key> keys_;
    Token lastToken_ = 0;
};
