// Property lists: strings, numbers (integers and reals kept apart), booleans, dates, data, arrays
// and dictionaries, read and written as XML or binary (XML is parsed by libplist; plist.cpp says
// why the rest is our own). Reals round-trip exactly, -0.0, infinities and NaN included.
// Reading is bounded: nesting deeper than kPropertyListMaxDepth or input larger than
// platform::propertyListMaxBytes() is refused with an error.
// Errors: reading fails with kCFPropertyListReadCorruptError, writing (a key that is not a string, a
// value of another type, nesting beyond the limit) with kCFPropertyListWriteInvalidError, both in
// kCFErrorDomainCocoa. Integers above INT64_MAX are read as reals. Keyed archive UIDs are read as
// the dictionary {"CF$UID" = n}, which is written back to the binary format as a UID. The OpenStep
// text format is not read.
#pragma once

#include "platform/cf/data.h"
#include "platform/cf/error.h"

using CFPropertyListRef = CFTypeRef;

enum CFPropertyListFormat : CFIndex {
    kCFPropertyListOpenStepFormat = 1,
    kCFPropertyListXMLFormat_v1_0 = 100,
    kCFPropertyListBinaryFormat_v1_0 = 200,
};

enum : CFOptionFlags {
    kCFPropertyListImmutable = 0,
    kCFPropertyListMutableContainers = 1,
    kCFPropertyListMutableContainersAndLeaves = 2,
};

inline constexpr CFIndex kPropertyListMaxDepth = 512;
// The bound of small property list files (settings, information files), and the least bound of any.
inline constexpr CFIndex kPropertyListMaxBytes = 256L * 1024 * 1024;
inline constexpr CFIndex kCFPropertyListReadCorruptError = 3840;   // code in kCFErrorDomainCocoa
inline constexpr CFIndex kCFPropertyListWriteInvalidError = 3851;

Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format);
// New data holding the property list, or null with *error set (when error is not null).
CFDataRef CFPropertyListCreateData(CFAllocatorRef, CFPropertyListRef plist, CFPropertyListFormat format,
                                   CFOptionFlags options, CFErrorRef* error);
// New property list read from XML or binary data; *format receives which it was.
CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef, CFDataRef data, CFOptionFlags options,
                                               CFPropertyListFormat* format, CFErrorRef* error);
CFPropertyListRef CFPropertyListCreateDeepCopy(CFAllocatorRef, CFPropertyListRef plist, CFOptionFlags options);

namespace platform {
// Whether data starting with these bytes may be a property list CFPropertyListCreateWithData reads
// (binary, or XML after a byte-order mark and white space); true when they are too few to tell.
bool propertyListMayStartWith(const UInt8* bytes, std::size_t count);
}  // namespace platform

namespace platform {

// The most bytes a property list may hold to be read: a quarter of the machine's memory, so that a
// large document opens where there is room to build it, and never less than kPropertyListMaxBytes.
CFIndex propertyListMaxBytes();

}  // namespace platform
