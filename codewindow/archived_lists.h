// Lists of one class of object in keyed archives.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/keyed_archive.h"

#include <unordered_set>

// A new array (the caller releases it) of the objects of class T that the list under the key
// holds; empty when the key is missing or holds something else. Nested lists and repeats of an
// object already in the list are left out.
template <typename T>
CFArrayRef CWArrayCreateFromDecoder(NSCoder* coder, CFStringRef key, const NSKeyedArchiveClass& elementClass)
{
    CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    CFTypeRef decoded = coder ? coder->decodeObjectOfClasses_forKey({&kNSArrayArchiveClass, &elementClass}, key) : nullptr;
    if (!decoded || CFGetTypeID(decoded) != CFArrayGetTypeID())
        return list;
    auto* array = static_cast<CFArrayRef>(decoded);
    std::unordered_set<const void*> listed;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        const void* element = CFArrayGetValueAtIndex(array, i);
        if (dynamic_cast<const T*>(static_cast<const NSObject*>(element)) && listed.insert(element).second)
            CFArrayAppendValue(list, element);
    }
    return list;
}
