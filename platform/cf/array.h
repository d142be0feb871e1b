// Ordered collections. With the type callbacks (kCFTypeArrayCallBacks) values are retained while
// held and compared with CFEqual; with null callbacks they are plain pointers, neither retained
// nor released, compared by identity.
#pragma once

#include "platform/cf/base.h"

#include <vector>

struct CFArrayCallBacks {
    CFIndex version;
    bool retainsValues;
};
extern const CFArrayCallBacks kCFTypeArrayCallBacks;

class NSArray : public NSObject {
public:
    NSArray(std::vector<const void*> values, const CFArrayCallBacks* callBacks);   // takes references as the callbacks say
    ~NSArray() override;
    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    NSString* copyDescription() const override;

    const std::vector<const void*>& values() const { return values_; }
    bool retainsValues() const { return retains_; }

protected:
    std::vector<const void*> values_;
    bool retains_;
};

class NSMutableArray : public NSArray {
public:
    using NSArray::NSArray;
};

using CFArrayRef = const NSArray*;
using CFMutableArrayRef = NSMutableArray*;

CFTypeID CFArrayGetTypeID();
CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex count, const CFArrayCallBacks* callBacks);
CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef array);
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity, const CFArrayCallBacks* callBacks);
CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFArrayRef array);

CFIndex CFArrayGetCount(CFArrayRef array);                         // 0 for null
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index); // null (and a developer log line) out of range
void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values);
Boolean CFArrayContainsValue(CFArrayRef array, CFRange range, const void* value);
CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef array, CFRange range, const void* value);   // kCFNotFound when absent
CFIndex CFArrayGetCountOfValue(CFArrayRef array, CFRange range, const void* value);

void CFArrayAppendValue(CFMutableArrayRef array, const void* value);
void CFArrayAppendArray(CFMutableArrayRef array, CFArrayRef other, CFRange range);
void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value);
void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value);
void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index);
void CFArrayRemoveAllValues(CFMutableArrayRef array);
void CFArrayExchangeValuesAtIndices(CFMutableArrayRef array, CFIndex a, CFIndex b);
void CFArraySortValues(CFMutableArrayRef array, CFRange range, CFComparatorFunction comparator, void* context);  // stable
