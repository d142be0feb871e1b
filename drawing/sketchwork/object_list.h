// Small helpers for the lists of objects the drawing library keeps in CF arrays (elements retained,
// stored as NSObject pointers) and for posting notifications that carry one list.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"

namespace sketchwork {

// The element at the index as the class, or null when it is of another class.
template <typename T>
T* objectAt(CFArrayRef list, CFIndex index)
{
    return dynamic_cast<T*>(static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(list, index))));
}

inline CFRef<CFMutableArrayRef> newList()
{
    return CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
}

inline CFRef<CFArrayRef> listOf(const NSObject* object)
{
    const void* value = object;
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &value, 1, &kCFTypeArrayCallBacks));
}

inline CFRef<CFArrayRef> copyOfList(CFArrayRef list)
{
    return CFRef<CFArrayRef>::adopt(list ? CFArrayCreateCopy(nullptr, list)
                                         : CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
}

inline bool listContains(CFArrayRef list, const NSObject* object)
{
    return CFArrayContainsValue(list, CFRangeMake(0, CFArrayGetCount(list)), object);
}

// Removes every occurrence of the object; whether there was one.
inline bool removeFromList(CFMutableArrayRef list, const NSObject* object)
{
    bool removed = false;
    for (CFIndex i = CFArrayGetCount(list) - 1; i >= 0; --i)
        if (CFArrayGetValueAtIndex(list, i) == object) {
            CFArrayRemoveValueAtIndex(list, i);
            removed = true;
        }
    return removed;
}

// Posts the notification on the default centre; with a key, the user information holds the value
// under it.
inline void postNotification(CFStringRef name, const NSObject* sender, CFStringRef key = nullptr,
                             CFTypeRef value = nullptr)
{
    CFRef<CFDictionaryRef> info;
    if (key) {
        const void* keys[] = {key};
        const void* values[] = {value};
        info = CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(name, sender, info.get());
}

}  // namespace sketchwork
