// Byte buffers, immutable and mutable.
#pragma once

#include "platform/cf/base.h"

#include <vector>

class NSData : public NSObject {
public:
    explicit NSData(std::vector<UInt8> bytes = {}) : bytes_(std::move(bytes)) {}
    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    NSString* copyDescription() const override;
    const std::vector<UInt8>& bytes() const { return bytes_; }

protected:
    std::vector<UInt8> bytes_;
};

class NSMutableData : public NSData {
public:
    using NSData::NSData;
    std::vector<UInt8>& mutableBytes() { return bytes_; }
};

using CFDataRef = const NSData*;
using CFMutableDataRef = NSMutableData*;

CFTypeID CFDataGetTypeID();
CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length);
CFDataRef CFDataCreateCopy(CFAllocatorRef, CFDataRef data);
CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex capacity);
CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFDataRef data);
CFIndex CFDataGetLength(CFDataRef data);
const UInt8* CFDataGetBytePtr(CFDataRef data);
UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data);
void CFDataGetBytes(CFDataRef data, CFRange range, UInt8* buffer);
void CFDataSetLength(CFMutableDataRef data, CFIndex length);     // new bytes are zero
void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length);
void CFDataReplaceBytes(CFMutableDataRef data, CFRange range, const UInt8* bytes, CFIndex length);
void CFDataDeleteBytes(CFMutableDataRef data, CFRange range);
