// Keyed collections. With the type callbacks keys and values are retained and keys compared with
// CFEqual and CFHash; kCFCopyStringDictionaryKeyCallBacks copies string keys. Null callbacks hold
// plain pointers compared by identity.
#pragma once

#include "platform/cf/base.h"

#include <memory>

struct CFDictionaryKeyCallBacks {
    CFIndex version;
    bool retainsKeys;
    bool copiesStringKeys;
};
struct CFDictionaryValueCallBacks {
    CFIndex version;
    bool retainsValues;
};
extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

class NSDictionary : public NSObject {
public:
    NSDictionary(const CFDictionaryKeyCallBacks* keyCallBacks, const CFDictionaryValueCallBacks* valueCallBacks);
    ~NSDictionary() override;
    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    NSString* copyDescription() const override;

    struct Storage;   // insertion-ordered entries with a hash index, defined in dictionary.cpp
    Storage& storage() const { return *storage_; }

private:
    std::unique_ptr<Storage> storage_;
};

class NSMutableDictionary : public NSDictionary {
public:
    using NSDictionary::NSDictionary;
};

using CFDictionaryRef = const NSDictionary*;
using CFMutableDictionaryRef = NSMutableDictionary*;
using CFDictionaryApplierFunction = void (*)(const void* key, const void* value, void* context);

CFTypeID CFDictionaryGetTypeID();
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks);
CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef, CFDictionaryRef dictionary);
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks);
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFDictionaryRef dictionary);

CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary);                  // 0 for null
const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key);   // null when absent
Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dictionary, const void* key, const void** value);
Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, const void* key);
// Keys and values in insertion order (the order in which property lists were read or built).
void CFDictionaryGetKeysAndValues(CFDictionaryRef dictionary, const void** keys, const void** values);
void CFDictionaryApplyFunction(CFDictionaryRef dictionary, CFDictionaryApplierFunction applier, void* context);

void CFDictionarySetValue(CFMutableDictionaryRef dictionary, const void* key, const void* value);
void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, const void* key, const void* value);     // only when absent
void CFDictionaryReplaceValue(CFMutableDictionaryRef dictionary, const void* key, const void* value); // only when present
void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, const void* key);
void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dictionary);
