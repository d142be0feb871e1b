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

#include <functional>
#include <memory>
#include <span>
#include <string_view>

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

// A value of a dictionary element handed to a sink raw: a number or a text as the property list
// holds it, with no object made; any other value made, as an object.
struct PropertyListRawValue {
    enum class Kind { real, integer, text, object };
    Kind kind = Kind::object;
    double real = 0;
    SInt64 integer = 0;
    std::string_view text;        // checked UTF-8
    CFTypeRef object = nullptr;   // lent for the call
};

// Takes the elements of one array of a property list being read, one at a time, in place of the
// array: the elements are never held together.
class PropertyListArraySink {
public:
    virtual ~PropertyListArraySink() = default;
    // One element, lent for the call; false refuses the property list as corrupt.
    virtual bool take(CFTypeRef element) = 0;
    // One element that is a dictionary, as the keys and values read, in order (a key may repeat:
    // the last holds), lent for the call. By default made into a dictionary for take().
    virtual bool takeEntries(std::span<const void* const> keys, std::span<const void* const> values);
    // The keys of a sink that takes its dictionary elements raw: each entry of one of them is handed
    // to rawEntry() as it is read (with the key's place in this list), in order (a key may repeat:
    // the last holds), then endRawEntries() once the element is read; the values of other keys are
    // read, checked and left out. take() and takeEntries() then receive no dictionary.
    virtual std::span<const std::string_view> rawKeys() const { return {}; }
    virtual void rawEntry(std::size_t /*key*/, const PropertyListRawValue& /*value*/) {}
    // False refuses the property list as corrupt.
    virtual bool endRawEntries() { return true; }
    // What stands in the array's place once its elements are taken, a new reference.
    virtual CFTypeRef finish() = 0;
};

// The arrays that are the value of key in the dictionaries at level (the root is level 0, the
// dictionaries in an array it holds are level 2) are each read into a new sink of make.
struct PropertyListStreamedArrays {
    std::string_view key;
    CFIndex level = 0;
    std::function<std::unique_ptr<PropertyListArraySink>()> make;
};

// An immutable property list read from XML or binary data as CFPropertyListCreateWithData reads
// it, but for the streamed arrays, which hold what their sinks finished with.
CFPropertyListRef createPropertyListStreaming(CFDataRef data, const PropertyListStreamedArrays& streamed, CFErrorRef* error);
// The same read from the open file, from its current position, block by block and never held
// whole: XML in order, binary (of a regular file) where its objects stand, its offset table beside.
CFPropertyListRef createPropertyListStreaming(int descriptor, const PropertyListStreamedArrays& streamed, CFErrorRef* error);

// Where a PropertyListXMLValue writes itself: XML property list text exactly as the values it names
// would be written, at the place the value stands.
class PropertyListXMLOut {
public:
    virtual ~PropertyListXMLOut() = default;
    // "<dict>" or "<array>", whose entries or elements follow up to close(); an empty one is
    // written whole ("<dict/>", "<array/>"), with no close().
    virtual void openDictionary(bool empty) = 0;
    virtual void openArray(bool empty) = 0;
    virtual void close() = 0;
    // A key or string of ASCII text.
    virtual void key(std::string_view ascii) = 0;
    virtual void asciiString(std::string_view ascii) = 0;
    virtual void string(CFStringRef text) = 0;
    virtual void real(double value) = 0;
    virtual void integer(SInt64 value) = 0;
    // Any property list value, as it would be written where it stands; false when it cannot be.
    virtual bool value(CFTypeRef value) = 0;
    // The same of a value that stands unchanged at many places of the document: its text is made
    // once at each depth and copied at the others.
    virtual bool sharedValue(CFTypeRef value) = 0;
};

// A value that writes itself when the property list holding it is written as XML (the binary
// format and the checks of CFPropertyListIsValid refuse it): what it writes stands in its place.
class PropertyListXMLValue : public NSObject {
public:
    // False when it cannot be written.
    virtual bool writeXML(PropertyListXMLOut& out) const = 0;
};

// Takes the text of a property list being written, one block after the other; false refuses it.
using PropertyListXMLBlocks = std::function<bool(std::string_view block)>;

// Writes the property list as the XML CFPropertyListCreateData makes of it, handing it to out block
// by block as it is written: the text is never held whole. False, with *error set (when error is
// not null), when it cannot be written or out refuses a block (then no more is handed out).
bool writePropertyListXML(CFPropertyListRef plist, const PropertyListXMLBlocks& out, CFErrorRef* error);

// The most bytes a property list may hold to be read: a quarter of the machine's memory, so that a
// large document opens where there is room to build it, and never less than kPropertyListMaxBytes.
CFIndex propertyListMaxBytes();

}  // namespace platform
