// The instances of one row of a timeline file as they are read, in place of the row's "instances"
// array: per entry only what a timeline takes from it (times, id, note, drawing, label entries),
// with no dictionary of its own, so that a file opens without its instances held as objects.
// The fields of an instance entry are read here for both forms.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace timeline {

// The values of an instance entry, each null when missing.
struct InstanceFields {
    const void* start = nullptr;
    const void* end = nullptr;
    const void* id = nullptr;
    const void* note = nullptr;
    const void* drawing = nullptr;
    const void* labels = nullptr;
};

using InstanceField = const void* InstanceFields::*;

// Reads the fields of instance entries. The entries of a document share their key strings, so the
// keys met first are known after by address; it holds them, so that no address is reused meanwhile.
class InstanceFieldReader {
public:
    // One pass over the entry's keys instead of one lookup per key.
    InstanceFields read(CFDictionaryRef entry);
    // The same of an entry's keys and values (a key that repeats: the last holds).
    InstanceFields read(std::span<const void* const> keys, std::span<const void* const> values);

private:
    InstanceField fieldFor(const void* key);

    std::vector<std::pair<CFRef<CFTypeRef>, InstanceField>> known_;
};

// The value when it is of the type, else null.
const void* ofType(const void* value, CFTypeID type);
// The number as a double; 0 for anything else.
double realOf(const void* value);
// An id as a byte string of at most 255 bytes.
void copyUniqueID(CFStringRef text, Str255 out);
void copyUniqueID(std::string_view utf8, Str255 out);

class StreamedInstances final : public NSObject {
public:
    // What an entry that is a dictionary gives; the values of the wrong type are left out. Its
    // times lie in the entry itself, the rest apart, so that the entries of instances with no id,
    // note, drawing or labels take no more than their times.
    struct Entry {
        static constexpr std::uint32_t kNone = UINT32_MAX;
        double start = 0;
        double end = 0;
        std::uint32_t idAt = kNone;       // where its id (length byte first) starts in ids_
        std::uint32_t valuesAt = kNone;   // its values in values_
    };
    // The note, drawing and labels of an entry, each null when missing.
    struct Values {
        CFRef<CFStringRef> note;
        CFRef<CFDataRef> drawing;
        CFRef<CFArrayRef> labels;
    };

    // The value as streamed instances, or null when it is something else.
    static const StreamedInstances* of(CFTypeRef value);
    // The arrays of "instances" in the rows of a timeline file, each read into streamed instances.
    static platform::PropertyListStreamedArrays rowsOfAFile();

    // Every element the array held, dictionaries or not.
    CFIndex count() const { return count_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // The entry's id; empty when it has none.
    ConstStr255Param uniqueID(const Entry& entry) const
    {
        static constexpr unsigned char kNoID[1] = {0};
        return entry.idAt == Entry::kNone ? kNoID : reinterpret_cast<ConstStr255Param>(ids_.data() + entry.idAt);
    }
    const Values& values(const Entry& entry) const
    {
        static const Values kNoValues;
        return entry.valuesAt == Entry::kNone ? kNoValues : values_[entry.valuesAt];
    }

    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override { return other == this; }
    CFHashCode hash() const override { return entries_.size(); }

private:
    class Sink;
    StreamedInstances() = default;

    CFIndex count_ = 0;
    std::vector<Entry> entries_;
    std::vector<Values> values_;
    std::string ids_;
};

}  // namespace timeline
