// Byte buffers, immutable and mutable.
#include "platform/cf/data.h"

#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr CFTypeID kDataTypeID = 20;
constexpr CFIndex kMaxDataLength = CFIndex(1) << 40;   // a length beyond this is a caller's bug

bool validRange(CFDataRef data, CFRange range)
{
    CFIndex length = CFDataGetLength(data);
    return range.location >= 0 && range.length >= 0 && range.location <= length &&
           range.length <= length - range.location;
}

}  // namespace

CFTypeID NSData::typeID() const { return kDataTypeID; }

bool NSData::isEqual(const NSObject* other) const
{
    if (other == this)
        return true;
    auto* data = dynamic_cast<const NSData*>(other);
    return data && data->bytes_ == bytes_;
}

CFHashCode NSData::hash() const
{
    // The length and the first 80 bytes, as the platform does.
    UInt64 h = 14695981039346656037ULL ^ bytes_.size();
    size_t count = std::min<size_t>(bytes_.size(), 80);
    for (size_t i = 0; i < count; ++i) {
        h ^= bytes_[i];
        h *= 1099511628211ULL;
    }
    return static_cast<CFHashCode>(h);
}

NSString* NSData::copyDescription() const
{
    // "<0a1b2c3d 4e>": hex in groups of four bytes.
    std::string text = "<";
    char hex[3];
    for (size_t i = 0; i < bytes_.size(); ++i) {
        if (i && i % 4 == 0)
            text += ' ';
        std::snprintf(hex, sizeof hex, "%02x", bytes_[i]);
        text += hex;
    }
    text += '>';
    return const_cast<NSString*>(CFStringCreateWithUTF8(text));
}

CFTypeID CFDataGetTypeID() { return kDataTypeID; }

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length)
{
    if (length < 0 || length > kMaxDataLength || (!bytes && length > 0))
        return nullptr;
    return new NSData(std::vector<UInt8>(bytes, bytes + length));
}

CFDataRef CFDataCreateCopy(CFAllocatorRef, CFDataRef data)
{
    if (!data)
        return nullptr;
    if (!dynamic_cast<const NSMutableData*>(data)) {
        CFRetain(data);
        return data;
    }
    return new NSData(data->bytes());
}

CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex capacity)
{
    auto* data = new NSMutableData();
    if (capacity > 0 && capacity < (1 << 24))
        data->mutableBytes().reserve(static_cast<size_t>(capacity));
    return data;
}

CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef, CFIndex, CFDataRef data)
{
    return new NSMutableData(data ? data->bytes() : std::vector<UInt8>());
}

CFIndex CFDataGetLength(CFDataRef data) { return data ? static_cast<CFIndex>(data->bytes().size()) : 0; }

const UInt8* CFDataGetBytePtr(CFDataRef data) { return data ? data->bytes().data() : nullptr; }

UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data) { return data ? data->mutableBytes().data() : nullptr; }

void CFDataGetBytes(CFDataRef data, CFRange range, UInt8* buffer)
{
    if (!data || !buffer || !validRange(data, range)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/data", "CFDataGetBytes: range out of bounds");
        return;
    }
    if (range.length)
        std::memcpy(buffer, data->bytes().data() + range.location, static_cast<size_t>(range.length));
}

void CFDataSetLength(CFMutableDataRef data, CFIndex length)
{
    if (!data || length < 0 || length > kMaxDataLength)
        return;
    data->mutableBytes().resize(static_cast<size_t>(length), 0);
}

void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length)
{
    if (!data || !bytes || length <= 0)
        return;
    std::vector<UInt8> copy(bytes, bytes + length);   // bytes may point into the data itself
    data->mutableBytes().insert(data->mutableBytes().end(), copy.begin(), copy.end());
}

void CFDataReplaceBytes(CFMutableDataRef data, CFRange range, const UInt8* bytes, CFIndex length)
{
    if (!data || !validRange(data, range) || length < 0 || (!bytes && length > 0)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/data", "CFDataReplaceBytes: range out of bounds");
        return;
    }
    std::vector<UInt8> copy(bytes, bytes + length);
    auto& storage = data->mutableBytes();
    storage.erase(storage.begin() + range.location, storage.begin() + range.location + range.length);
    storage.insert(storage.begin() + range.location, copy.begin(), copy.end());
}

void CFDataDeleteBytes(CFMutableDataRef data, CFRange range)
{
    CFDataReplaceBytes(data, range, nullptr, 0);
}
