// Key-value observing: an observer is told when the value at a key path of an object changes.
//
// - A key path runs through relationships ("fromButton.p_frame"): the observation follows each
//   object on the way, and when an object in the middle changes (fromButton is replaced), it moves
//   to the new one and the observer is told, as for a change of the last key.
// - Changes are announced by willChangeValueForKey and didChangeValueForKey (or a scope holding
//   both); key-value coding's setters announce theirs (key_value_coding.h). A nested announcement
//   of the same key of the same object while one is open counts once. Keys declared as affected by
//   other key paths (NSKeyValueKeys::affectedBy) change with them.
// - Options: New and Old put the values into the change (the null object for no value); Initial
//   tells the observer once at once; Prior tells it a second time, before the change, with
//   NSKeyValueChangeNotificationIsPriorKey (and the old value when asked for).
// - Neither the observer nor the observed object is retained. An observer's observations end
//   with it (NSKeyValueObserver's destructor); the observations of a freed object end with it and
//   its observers are told (observedObjectWasFreed). The objects in the middle of a path are
//   retained while the path goes through them (computed values included); one destroyed all the
//   same breaks the path until a new one takes its place.
// The observer is called on the thread that announced the change; observers may add and remove
// observations while they are called.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

using NSKeyValueObservingOptions = NSUInteger;
enum : NSKeyValueObservingOptions {
    NSKeyValueObservingOptionNew = 0x01,
    NSKeyValueObservingOptionOld = 0x02,
    NSKeyValueObservingOptionInitial = 0x04,
    NSKeyValueObservingOptionPrior = 0x08,
};

// The kind of every change made here.
enum : NSUInteger { NSKeyValueChangeSetting = 1 };

// Keys of the change dictionary.
extern const CFStringRef NSKeyValueChangeKindKey;
extern const CFStringRef NSKeyValueChangeNewKey;
extern const CFStringRef NSKeyValueChangeOldKey;
extern const CFStringRef NSKeyValueChangeNotificationIsPriorKey;

class NSKeyValueObserver {
public:
    NSKeyValueObserver() = default;
    NSKeyValueObserver(const NSKeyValueObserver&) = delete;
    NSKeyValueObserver& operator=(const NSKeyValueObserver&) = delete;
    // Ends every observation of this observer.
    virtual ~NSKeyValueObserver();

    // keyPath: as registered. change: the kind and the values asked for; valid during the call.
    virtual void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object,
                                                               CFDictionaryRef change, void* context) = 0;
    // The object observed (as the start of a key path) was freed; those observations are gone.
    virtual void observedObjectWasFreed(const NSObject* object) {}
};

// Observes the key path of self. Null arguments are refused with a developer log line.
void addObserver_forKeyPath_options_context(NSObject* self, NSKeyValueObserver* observer, CFStringRef keyPath,
                                            NSKeyValueObservingOptions options, void* context);
// Ends the latest matching observation; one that does not exist is reported with a developer log line.
void removeObserver_forKeyPath(NSObject* self, NSKeyValueObserver* observer, CFStringRef keyPath);
void removeObserver_forKeyPath_context(NSObject* self, NSKeyValueObserver* observer, CFStringRef keyPath,
                                       void* context);

// Announce a change of the key of self; every will has its did. A did without a will is reported.
void willChangeValueForKey(NSObject* self, CFStringRef key);
void didChangeValueForKey(NSObject* self, CFStringRef key);

// A change of the key for the life of the scope.
class NSKeyValueChangeScope {
public:
    NSKeyValueChangeScope(NSObject* object, CFStringRef key) : object_(object), key_(key) { willChangeValueForKey(object_, key_); }
    ~NSKeyValueChangeScope() { didChangeValueForKey(object_, key_); }
    NSKeyValueChangeScope(const NSKeyValueChangeScope&) = delete;
    NSKeyValueChangeScope& operator=(const NSKeyValueChangeScope&) = delete;

private:
    NSObject* object_;
    CFStringRef key_;
};
